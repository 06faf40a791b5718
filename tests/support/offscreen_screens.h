#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QTemporaryDir>

namespace zantiro::test {

// Gives the offscreen platform these screens instead of its one 800 x 800 screen, so windows,
// dialogs and pop-up lists are placed as on a real laptop. Call before the application is made;
// it does nothing when the tests run on another platform.
inline void useOffscreenScreens(const QList<QRect>& screens)
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    static QTemporaryDir folder;
    QJsonArray list;
    int index = 0;
    for (const QRect& screen : screens) {
        list.append(QJsonObject { { QStringLiteral("name"), QStringLiteral("screen%1").arg(index++) },
            { QStringLiteral("x"), screen.x() }, { QStringLiteral("y"), screen.y() },
            { QStringLiteral("width"), screen.width() }, { QStringLiteral("height"), screen.height() },
            { QStringLiteral("logicalDpi"), 96 } });
    }
    const QString path = folder.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(QJsonObject { { QStringLiteral("screens"), list } }).toJson());
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + path.toLocal8Bit());
}

} // namespace zantiro::test
