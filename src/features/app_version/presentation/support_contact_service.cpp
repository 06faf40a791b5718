/*
 * Writes the support message, wraps it in a click-to-chat address and hands that to an opener. The
 * footer calls buildMessage, buildWhatsAppUri and openWhatsApp in that order, passing each result
 * on. The opener can be replaced through the constructor, and a failed opening comes back as false
 * for the caller to show.
 */
#include "features/app_version/presentation/public/support_contact_service.h"

#include "core/app/installed_version.h"
#include "core/platform/host_platform.h"
#include "features/app_version/public/app_version_settings.h"

#include <QDesktopServices>
#include <QUrlQuery>

#include <exception>

namespace zantiro {

// An empty opener is replaced here, so openWhatsApp can call m_opener without testing it.
SupportContactService::SupportContactService(UrlOpener opener)
    : m_opener(opener ? std::move(opener)
                      : UrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); }))
{
}

QString SupportContactService::buildMessage(
    const std::optional<QString>& appVersion, const QString& companyName, const QString& username)
{
    const QString version = appVersion.value_or(QString()).trimmed();
    const QString company = companyName.trimmed();
    const QString user = username.trimmed();
    QString message = QStringLiteral("Bonjour, j'utilise Zantiro et j'ai besoin d'aide concernant :\n\n");
    // Blank details are left out together with their label; the platform line is always written.
    if (!company.isEmpty())
        message += QStringLiteral("Commerce : ") + company + QLatin1Char('\n');
    if (!user.isEmpty())
        message += QStringLiteral("Utilisateur : ") + user + QLatin1Char('\n');
    if (!version.isEmpty())
        message += QStringLiteral("Version : ") + version + QLatin1Char('\n');
    message += QStringLiteral("Plateforme : ") + hostPlatformName()
        + QStringLiteral("\n\nMon problème / ma question :\n");
    return message;
}

QUrl SupportContactService::buildWhatsAppUri(const QString& message)
{
    QUrl uri;
    uri.setScheme(QStringLiteral("https"));
    uri.setHost(supportClickToChatHost());
    uri.setPath(QLatin1Char('/') + supportPhoneNumber());
    QUrlQuery query;
    // Encoded beforehand so the text stays one parameter: an "&" in a company name becomes %26
    // instead of starting a new one, and line breaks become %0A.
    query.addQueryItem(QStringLiteral("text"), QString::fromUtf8(QUrl::toPercentEncoding(message)));
    uri.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return uri;
}

std::optional<QString> SupportContactService::appVersion()
{
    const QString version = installedAppVersion().trimmed();
    return version.isEmpty() ? std::nullopt : std::optional<QString>(version);
}

bool SupportContactService::openWhatsApp(const QUrl& uri) const
{
    try {
        return m_opener(uri);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace zantiro
