/*
 * Reads the support and installer settings, each with a fallback, and normalises the phone number
 * and the server address.
 */
#include "features/app_version/public/app_version_settings.h"

#include "core/network/api_constants.h"

namespace zantiro {

QString supportClickToChatHost()
{
    return ApiConstants::setting("SUPPORT_CHAT_HOST", QStringLiteral("wa.me"));
}

QString supportPhoneNumber()
{
    const QString written = ApiConstants::setting("SUPPORT_PHONE", QStringLiteral("21670000000"));
    QString digits;
    // Only ASCII digits are kept: "+216 70-000" becomes "21670000".
    for (const QChar c : written)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

QString installerPublisher()
{
    return ApiConstants::setting("INSTALLER_PUBLISHER", QStringLiteral("Zantiro"));
}

QString installerDownloadServer()
{
    QString server
        = ApiConstants::setting("INSTALLER_DOWNLOAD_SERVER", QStringLiteral("https://download.zantiro.tn"));
    // Removes every trailing slash, because helpInstallerUrl appends a path that begins with one.
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return server;
}

QString helpInstallerUrl()
{
    // The fallback follows the configured download server, so changing that server moves this
    // address too.
    return ApiConstants::setting("HELP_INSTALLER_URL",
        installerDownloadServer() + QStringLiteral("/windows/stable/Zantiro-Setup-latest.exe"));
}

} // namespace zantiro
