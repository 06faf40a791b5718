/*
 * Takes the version set on the application, or the built-in one when that is empty, and cuts it at
 * the first plus sign: "2.3.1+45" gives "2.3.1".
 */
#include "core/app/installed_version.h"

#include <QCoreApplication>

namespace zantiro {

QString installedAppVersion()
{
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral(ZANTIRO_VERSION);
    const qsizetype build = version.indexOf(QLatin1Char('+'));
    return (build < 0 ? version : version.left(build)).trimmed();
}

} // namespace zantiro
