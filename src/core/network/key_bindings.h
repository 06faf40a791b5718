#pragma once

#include "core/network/request_options.h"
#include "core/network/transport_error.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The code a server gives (with 422), and this client before sending, to a request carrying the
// key of another request.
inline constexpr QLatin1StringView kKeyReusedCode("IDEMPOTENCY_KEY_REUSED");
// The code a server gives (with 409) to a request whose key's first attempt is still being answered.
inline constexpr QLatin1StringView kKeyInProgressCode("IDEMPOTENCY_KEY_IN_PROGRESS");

// The request each "Idempotency-Key" went out with, as the server binds it: a key is the promise
// of one request, so a write under a key already sent with another method, address or body is
// refused before it goes (the caller settles the first request instead, see writeOnce). Keeps a
// digest of each request, never its body; the oldest keys are forgotten past a few thousand.
class KeyBindings {
public:
    static constexpr qsizetype kKept = 4096;

    // The refusal of a request whose key went with another request; none when it may go (and its
    // key is then bound to it). Requests without a key always go.
    std::optional<TransportError> bind(const RequestOptions& options);

    // The digest a key is bound to: method, address with its query, body.
    static QByteArray printOf(const RequestOptions& options);

private:
    QHash<QString, QByteArray> m_prints;
    QList<QString> m_order;
};

} // namespace zantiro
