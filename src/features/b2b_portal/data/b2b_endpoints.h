#pragma once

#include <QString>
#include <QUrl>

namespace zantiro::b2b::endpoints {

// Paths after the portal client's base URL.
inline QString prefix() { return QStringLiteral("/api/v1/b2b"); }
inline QString authLogin() { return prefix() + QStringLiteral("/auth/login"); }
inline QString authRefresh() { return prefix() + QStringLiteral("/auth/refresh"); }
inline QString authLogout() { return prefix() + QStringLiteral("/auth/logout"); }
inline QString authExchange() { return prefix() + QStringLiteral("/auth/exchange"); }
inline QString accounts() { return prefix() + QStringLiteral("/accounts"); }
inline QString me() { return prefix() + QStringLiteral("/me"); }
inline QString dashboard() { return prefix() + QStringLiteral("/dashboard"); }
inline QString orders() { return prefix() + QStringLiteral("/orders"); }
inline QString supplierDirectory() { return prefix() + QStringLiteral("/suppliers/directory"); }

// An id as exactly one path segment: "a/b" or "x?y" can never point the request elsewhere. An id
// that is "." or ".." fails with an ApiException before anything is sent: the URL layer reads
// those as steps up the path, even percent-encoded.
QString segment(const QString& id);

inline QString supplier(const QString& tenant)
{
    return prefix() + QStringLiteral("/suppliers/") + segment(tenant);
}
inline QString order(const QString& id) { return orders() + QLatin1Char('/') + segment(id); }
inline QString invoice(const QString& id) { return prefix() + QStringLiteral("/invoices/") + segment(id); }

} // namespace zantiro::b2b::endpoints
