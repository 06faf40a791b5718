#include "standin/standin_settings.h"

#include <QtGlobal>

namespace zantiro::standin {

StandinSettings StandinSettings::fromEnvironment()
{
    StandinSettings settings;
    const QString password = qEnvironmentVariable(demoPasswordVariable);
    if (!password.isEmpty())
        settings.demoPassword = password;
    // An unset variable reads as an empty string, which here is itself an answer (up to date), so
    // unlike the password it needs no check.
    settings.appVersionAnswer = qEnvironmentVariable(appVersionVariable).trimmed();
    return settings;
}

QStringList StandinSettings::appVersionAnswers()
{
    return { QStringLiteral("required"), QStringLiteral("required-no-url"), QStringLiteral("grace"),
        QStringLiteral("available") };
}

QString StandinSettings::normalizedBasePath(const QString& path)
{
    QString result = path.trimmed();
    // Slashes go from the end first, so "/" is already empty below and gets no slash back;
    // "parameters//" ends as "/parameters".
    while (result.endsWith(QLatin1Char('/')))
        result.chop(1);
    if (!result.isEmpty() && !result.startsWith(QLatin1Char('/')))
        result.prepend(QLatin1Char('/'));
    return result;
}

} // namespace zantiro::standin
