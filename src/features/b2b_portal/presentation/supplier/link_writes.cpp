/*
 * Sends the supplier page's link and catalogue writes, each under the idempotency key its caller
 * passes in, and reads a link back. The session's list of approved links is kept apart from these
 * requests: none of them changes it, so a caller records the outcome through SupplierLinks.
 */
#include "features/b2b_portal/presentation/supplier/link_writes.h"

#include "core/network/dio_client.h"
#include "core/state/ref.h"
#include "features/b2b_portal/data/erp_b2b.h"

namespace zantiro::b2b {

// The texts are copied into the coroutine, but `client` is held by reference and must outlive the
// task.
QCoro::Task<QJsonValue> postLinkAction(DioClient& client, QString linkId, QString action, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonValue> sending
        = client.postJson<QJsonValue>(erp::link(linkId, action), {}, {}, std::move(options));
    co_return co_await sending;
}

QCoro::Task<QJsonValue> patchLinkTerms(
    DioClient& client, QString linkId, QJsonObject body, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonValue> sending = client.patchJson<QJsonValue>(
        erp::link(linkId, QStringLiteral("terms")), body, {}, std::move(options));
    co_return co_await sending;
}

QCoro::Task<QString> postCatalogResync(DioClient& client, QString tenantId, IdempotencyKey key)
{
    HttpOptions options;
    // The answer is read as text rather than as a JSON object.
    options.responseType = ResponseType::plain;
    key.applyTo(options);
    QCoro::Task<QString> publishing = client.postJson<QString>(
        erp::tenant(tenantId, QStringLiteral("resync-catalog")), {}, {}, std::move(options));
    co_return co_await publishing;
}

QCoro::Task<QJsonObject> readLink(DioClient& client, QString linkId)
{
    QCoro::Task<QJsonObject> reading = client.getJson<QJsonObject>(erp::linkRecord(linkId));
    co_return co_await reading;
}

} // namespace zantiro::b2b

namespace zantiro::b2b {

void SupplierLinks::approve(const QString& linkId, const QString& clientName)
{
    // Dropping the old entry first keeps one row per link: approving A, B, then A again lists A,
    // B, with A active.
    approved.removeIf([&linkId](const ApprovedLink& link) { return link.linkId == linkId; });
    approved.prepend(ApprovedLink { linkId, clientName, ApprovedLink::State::active });
}

void SupplierLinks::setState(const QString& linkId, ApprovedLink::State state)
{
    // An unknown link changes nothing, and the order stays.
    for (ApprovedLink& link : approved)
        if (link.linkId == linkId)
            link.state = state;
}

const Provider<std::shared_ptr<SupplierLinks>> supplierLinksProvider(
    userScoped, [](Ref&) { return std::make_shared<SupplierLinks>(); });

} // namespace zantiro::b2b
