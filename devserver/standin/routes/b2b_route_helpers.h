/*
 * Holds what the portal's routes share: the path prefix, the error body, and the way from a
 * request's bearer to a portal account. A protected handler calls accountOf first and returns
 * unauthorized when it gets nothing back.
 */
#pragma once

#include "standin/answer.h"
#include "standin/books/b2b_portal_book.h"
#include "standin/http_request.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro::standin {

inline const QString kB2BPrefix = QStringLiteral("/api/v1/b2b");

// The portal's own error body: {"status", "error", "message", "path"}.
inline Answer failure(const HttpRequest& request, int status, const QString& code, const QString& message)
{
    return Answer::json(status,
        QJsonObject {
            { QStringLiteral("status"), status },
            { QStringLiteral("error"), code },
            { QStringLiteral("message"), message },
            { QStringLiteral("path"), request.rawPath },
        });
}

// The portal account of the request's bearer.
inline std::optional<B2BAccountRecord> accountOf(const B2BPortalBook& portal, const HttpRequest& request)
{
    // The prefix must match exactly, so a missing header or "bearer abc" ends here without asking
    // the book. The token itself starts after the 7 characters of "Bearer ".
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("Bearer "))
        return std::nullopt;
    return portal.accountForAccessToken(QString::fromUtf8(authorization.mid(7)));
}

inline Answer unauthorized(const HttpRequest& request)
{
    return failure(
        request, 401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("Session expirée, reconnectez-vous."));
}

} // namespace zantiro::standin
