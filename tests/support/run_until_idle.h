#pragma once

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QObject>

namespace zantiro::test {

// Runs the event loop until it has nothing left to do (no event waiting, no timer due): for "nothing
// more happens", what the last action started has then run out.
inline void runUntilIdle()
{
    QEventLoop loop;
    const QMetaObject::Connection dry = QObject::connect(QAbstractEventDispatcher::instance(),
        &QAbstractEventDispatcher::aboutToBlock, &loop, &QEventLoop::quit, Qt::DirectConnection);
    loop.exec();
    QObject::disconnect(dry);
}

} // namespace zantiro::test
