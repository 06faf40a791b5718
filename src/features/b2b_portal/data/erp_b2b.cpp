/*
 * Finds the company's tenant id and enables it as a portal supplier through the main application's
 * client. enableForLoad() wraps enableSupplier() in writeOnce, which supplies the idempotency key.
 * objectsOf() and integerOf() pick the usable values out of loosely typed JSON.
 */
#include "features/b2b_portal/data/erp_b2b.h"

#include "core/network/dio_client.h"
#include "core/platform/preferences.h"
#include "core/session/session_service.h"

#include <QJsonArray>

#include <cmath>

namespace zantiro::b2b::erp {

QString currentTenantId(const Preferences& preferences)
{
    const QString tenant = preferences.getString(SessionService::kTenantId).value_or(QString()).trimmed();
    if (tenant.isEmpty())
        throw UnknownTenantError();
    return tenant;
}

QCoro::Task<SupplierTenant> enableSupplier(
    DioClient& client, QString tenantId, std::optional<QString> displayName, IdempotencyKey key)
{
    RequestData body;
    // Without a name the body stays empty; an empty name that was given is still sent.
    if (displayName)
        body = RequestData(QJsonObject { { QStringLiteral("displayName"), *displayName } });
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = client.postJson<QJsonObject>(
        tenant(tenantId, QStringLiteral("enable")), body, {}, std::move(options));
    const QJsonObject answer = co_await pending;
    // A missing or wrongly typed field becomes unset and does not fail an enable that went
    // through.
    const auto textOf = [&answer](const char* key) {
        const QJsonValue value = answer.value(QLatin1StringView(key));
        return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
    };
    co_return SupplierTenant { textOf("supplierTenantId"), textOf("displayName") };
}

QCoro::Task<SupplierTenant> enableForLoad(DioClient& client, WriteIntent intent, QString tenantId)
{
    QCoro::Task<WriteResult<SupplierTenant>> enabling
        = writeOnce(intent, [&client, tenantId](IdempotencyKey key) {
              // The tenant id is copied but the client is held by reference, so it must outlive
              // the task.
              return enableSupplier(client, tenantId, std::nullopt, key);
          });
    WriteResult<SupplierTenant> result = co_await enabling;
    // A saved result without a record also counts as a failure; EmptyAnswerError stands in when no
    // exception was stored.
    if (!result.isSaved() || !result.record)
        std::rethrow_exception(
            result.failure ? result.failure : std::make_exception_ptr(EmptyAnswerError(QString())));
    co_return std::move(*result.record);
}

QList<QJsonObject> objectsOf(const QJsonValue& value)
{
    QList<QJsonObject> objects;
    for (const QJsonValue& element : value.toArray())
        if (element.isObject())
            objects.append(element.toObject());
    return objects;
}

std::optional<qint64> integerOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The bound lies below 2^53, so whole numbers within it are exact in a double and fit qint64:
    // 3.0 gives 3, 3.5 gives none.
    if (!std::isfinite(number) || number != std::trunc(number) || std::abs(number) > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

} // namespace zantiro::b2b::erp
