#pragma once

#include "core/network/api_constants.h"
#include "core/network/write_once.h"
#include "features/b2b_portal/data/b2b_endpoints.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

namespace zantiro {
class DioClient;
class Preferences;
} // namespace zantiro

// The company's own side of the portal, reached through the main application's client: its
// supplier pages and the purchase made from a delivered portal order. Every id goes into a path as
// exactly one segment.
namespace zantiro::b2b::erp {

inline QString base() { return ApiConstants::baseUrl() + QStringLiteral("/api/v1/erp/b2b"); }
inline QString tenant(const QString& id, const QString& step)
{
    return base() + QStringLiteral("/admin/tenants/") + endpoints::segment(id) + QLatin1Char('/') + step;
}
inline QString pendingLinks() { return base() + QStringLiteral("/links/pending"); }
inline QString link(const QString& id, const QString& step)
{
    return base() + QStringLiteral("/links/") + endpoints::segment(id) + QLatin1Char('/') + step;
}
inline QString linkRecord(const QString& id)
{
    return base() + QStringLiteral("/links/") + endpoints::segment(id);
}
inline QString orders() { return base() + QStringLiteral("/orders"); }
inline QString order(const QString& id, const QString& step)
{
    return orders() + QLatin1Char('/') + endpoints::segment(id) + QLatin1Char('/') + step;
}
inline QString clients() { return ApiConstants::baseUrl() + QStringLiteral("/api/clients"); }
inline QString supplierSearch()
{
    return ApiConstants::baseUrl() + QStringLiteral("/api/suppliers/searchByCodeOrName");
}
inline QString supplierNextCode()
{
    return ApiConstants::baseUrl() + QStringLiteral("/api/suppliers/nextCode");
}
inline QString suppliers() { return ApiConstants::baseUrl() + QStringLiteral("/api/suppliers"); }
inline QString productSearch()
{
    return ApiConstants::baseUrl() + QStringLiteral("/api/products/searchByReferenceOrName");
}
inline QString warehouseSearch()
{
    return ApiConstants::baseUrl() + QStringLiteral("/api/warehouses/searchByCodeOrName");
}

// No tenant stored for the signed-in company.
class UnknownTenantError : public std::runtime_error {
public:
    static inline const QString kMessage = QStringLiteral("Tenant courant inconnu (reconnectez-vous).");
    UnknownTenantError()
        : std::runtime_error(kMessage.toStdString())
    {
    }
};

// The preference "tenantId" trimmed, read now; raises UnknownTenantError when missing or blank.
QString currentTenantId(const Preferences& preferences);

// The company as a portal supplier, as the enable answer gives it.
struct SupplierTenant {
    std::optional<QString> supplierTenantId;
    std::optional<QString> displayName; // the trade name its customers see
};

// POST enable of the tenant (with {"displayName"} when given), under the key given.
QCoro::Task<SupplierTenant> enableSupplier(
    DioClient& client, QString tenantId, std::optional<QString> displayName, IdempotencyKey key);
// The enable a supplier page sends at each load, under its intent's key: its failure is the
// load's, and the load tried again goes under the same key after an unknown outcome (the server
// gives back its first answer) or a new one after any other end.
QCoro::Task<SupplierTenant> enableForLoad(DioClient& client, WriteIntent intent, QString tenantId);
// That enable's intent in the user's unconfirmed writes, shared by the supplier pages: a page left
// and opened again after a lost answer sends it under its key.
inline QString enableForLoadTarget() { return QStringLiteral("b2b/supplier/enable"); }

// What a request came to: its failure, or none when it succeeded.
struct Outcome {
    std::exception_ptr failure;
};

// Starts the request that `start` makes and awaits it; a failure to build its path counts too.
template <class Start> QCoro::Task<Outcome> outcomeOf(Start start)
{
    try {
        auto task = start();
        co_await task;
    } catch (const std::exception&) {
        co_return Outcome { std::current_exception() };
    }
    co_return Outcome {};
}

// The object elements of an array; anything else gives none.
QList<QJsonObject> objectsOf(const QJsonValue& value);
// A JSON number as a whole number; none for anything else.
std::optional<qint64> integerOf(const QJsonValue& value);

} // namespace zantiro::b2b::erp
