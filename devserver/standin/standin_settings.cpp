#include "standin/standin_settings.h"

#include <QtGlobal>

namespace zantiro::standin {

StandinSettings StandinSettings::fromEnvironment()
{
    StandinSettings settings;
    const QString password = qEnvironmentVariable(demoPasswordVariable);
    if (!password.isEmpty())
        settings.demoPassword = password;
    return settings;
}

QString StandinSettings::normalizedBasePath(const QString& path)
{
    QString result = path.trimmed();
    while (result.endsWith(QLatin1Char('/')))
        result.chop(1);
    if (!result.isEmpty() && !result.startsWith(QLatin1Char('/')))
        result.prepend(QLatin1Char('/'));
    return result;
}

} // namespace zantiro::standin
