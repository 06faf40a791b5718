#pragma once

#include <QCoreApplication>
#include <QString>

namespace zantiro {

// The installed application's version as the server compares it: the version part only, without
// a "+build" suffix. Header-only, so the features that send it need no link to this one.
inline QString installedAppVersion()
{
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral(ZANTIRO_VERSION);
    const qsizetype build = version.indexOf(QLatin1Char('+'));
    return (build < 0 ? version : version.left(build)).trimmed();
}

} // namespace zantiro
