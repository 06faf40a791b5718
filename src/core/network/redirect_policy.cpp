/*
 * Decides whether a redirect may be followed, and words each refusal as a French sentence. The
 * target must be a valid http or https address, and for a request with a body it must also share
 * the base URL's origin.
 */
#include "core/network/redirect_policy.h"

#include "core/network/request_options.h"

namespace zantiro {

namespace {

// Scheme, host and port only: the rest of the address may hold secrets.
QString originText(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

} // namespace

std::optional<QString> RedirectPolicy::refusal(const RequestOptions& request, const QUrl& next)
{
    const QString scheme = next.scheme().toLower();
    if (!next.isValid() || (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https"))) {
        return QStringLiteral(
            "Redirection refusée : le serveur renvoie vers une adresse « %1 » qui n'est pas "
            "une adresse web (http ou https).")
            .arg(scheme.isEmpty() ? QStringLiteral("?") : scheme);
    }
    // Compared with the base URL, not with the address that redirected. With a body and an https
    // base, http on the same host is refused too, because the scheme differs.
    if (!request.data.isEmpty() && !sameOrigin(next, QUrl(request.baseUrl, QUrl::TolerantMode))) {
        return QStringLiteral(
            "Redirection refusée : le serveur renvoie cette requête vers un autre serveur (%1).")
            .arg(originText(next));
    }
    return std::nullopt;
}

} // namespace zantiro
