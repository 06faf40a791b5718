#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace zantiro {

struct RequestOptions;

// Which redirects the transport follows. Only to http and https; a request with a body (the
// sign-in's password among them) only within the origin of the base URL, so neither the body nor
// an answer from elsewhere (a token) crosses to another server. Whatever the status asks: a 303
// turned into a GET would still take the other server's answer for this request's.
class RedirectPolicy {
public:
    // Why the redirect of this request to next is not followed (a French sentence); none when it is.
    static std::optional<QString> refusal(const RequestOptions& request, const QUrl& next);
};

} // namespace zantiro
