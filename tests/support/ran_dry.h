#pragma once

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QList>
#include <QObject>

#include <algorithm>

namespace zantiro::test {

// Counts every event this thread delivers, to any object, while it lives.
class DeliveredEvents : public QObject {
public:
    DeliveredEvents() { QCoreApplication::instance()->installEventFilter(this); }
    ~DeliveredEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// "Nothing more happens" for what this thread does: turns of the event loop until `quietTurns` in
// a row deliver no event (what was posted, queued, resumed, read or deleted later has run and
// nothing else is ready), at most `maxTurns`. False when it never ran dry. A timer not yet due and
// what another thread still brings are not waited for: a request is waited for at the stand-in
// (HttpFixture::waitForWhatWasSent).
inline bool runUntilDry(int maxTurns = 10'000, int quietTurns = 3)
{
    DeliveredEvents events;
    int quiet = 0;
    for (int turn = 0; turn < maxTurns; ++turn) {
        const int before = events.count();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quiet = events.count() == before ? quiet + 1 : 0;
        if (quiet == quietTurns)
            return true;
    }
    return false;
}

// No animation under `root` is running: a slide or a fade has reached its end, for a picture.
inline bool animationsEnded(const QObject* root)
{
    const QList<QAbstractAnimation*> animations = root->findChildren<QAbstractAnimation*>();
    return std::none_of(animations.begin(), animations.end(),
        [](const QAbstractAnimation* a) { return a->state() == QAbstractAnimation::Running; });
}

} // namespace zantiro::test
