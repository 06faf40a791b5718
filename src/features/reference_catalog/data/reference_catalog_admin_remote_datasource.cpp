/*
 * Talks to the administration endpoints of the reference catalogue: each method builds a URL and
 * its parameters or body, awaits the client's JSON answer and turns it into a model. Creations and
 * actions sent by POST carry the caller's idempotency key in their options, while reads and the
 * PUT correction take none. Nothing is caught here, so a failed request or an answer that does not
 * parse reaches whoever awaits the task. Import and bootstrap execution run under their own,
 * configurable time limits.
 */
#include "features/reference_catalog/data/reference_catalog_admin_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/util/json_read.h"
#include "features/reference_catalog/data/reference_catalog_endpoints.h"

#include <QJsonArray>

namespace zantiro {

namespace {

// Sent as the sector filter when products are searched and categories listed, so both stay within
// one sector.
const QString kSector = QStringLiteral("FOOD");

// Rebuilt at every call, so a new base URL applies to the next one.
QString productUrl(qint64 id, const QString& tail = {})
{
    // For id 42 and the tail "/approve" this ends in "/products/42/approve"; the tail must bring
    // its own leading slash.
    return ReferenceCatalogEndpoints::adminUrl() + QStringLiteral("/products/") + QString::number(id) + tail;
}

// Sending and receiving each get `limit`, while connecting has a separate one, so a long-running
// job does not also mean a long wait for a server that cannot be reached.
HttpOptions longRequest(std::chrono::milliseconds limit, std::chrono::milliseconds connect)
{
    HttpOptions options;
    options.sendTimeout = limit;
    options.receiveTimeout = limit;
    options.connectTimeout = connect;
    return options;
}

} // namespace

// The client is held by reference and must outlive this object; the timeouts are copied.
ReferenceCatalogAdminRemoteDatasource::ReferenceCatalogAdminRemoteDatasource(
    DioClient& client, ReferenceAdminTimeouts timeouts)
    : m_client(client)
    , m_timeouts(timeouts)
{
}

// The arguments are taken by value, here as in the other methods, because a coroutine goes on
// after its caller's expression has ended and a reference could dangle by then.
QCoro::Task<PaginatedResponse<ReferenceProductAdminModel>>
ReferenceCatalogAdminRemoteDatasource::searchProducts(
    int page, int size, std::optional<ReferenceStatus> status, std::optional<QString> name)
{
    QueryParameters query;
    if (status)
        query.append({ QStringLiteral("status"), wireName(*status) });
    query.append({ QStringLiteral("sector"), kSector });
    // An absent and an empty name both leave the filter out, so clearing a search box lists
    // products whatever their name. A name of spaces is not trimmed and is sent.
    if (name && !name->isEmpty())
        query.append({ QStringLiteral("name"), *name });
    query.append({ QStringLiteral("page"), page });
    query.append({ QStringLiteral("size"), size });
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(
        ReferenceCatalogEndpoints::adminUrl() + QStringLiteral("/products"), std::move(query));
    const QJsonObject answer = co_await pending;
    // The page's envelope is read by PaginatedResponse, which is handed the model's fromJson to
    // read the entries.
    co_return PaginatedResponse<ReferenceProductAdminModel>::fromJson(
        answer, &ReferenceProductAdminModel::fromJson);
}

QCoro::Task<ReferenceProductAdminDetailModel> ReferenceCatalogAdminRemoteDatasource::getDetail(qint64 id)
{
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(productUrl(id));
    co_return ReferenceProductAdminDetailModel::fromJson(co_await pending);
}

QCoro::Task<ReferenceProductAdminDetailModel> ReferenceCatalogAdminRemoteDatasource::approve(
    qint64 id, IdempotencyKey key)
{
    HttpOptions options;
    // The key is written into the options before they are moved into the call; after the move it
    // would no longer reach the request. It comes from the caller so that a retry of the same
    // intent can carry the same key.
    key.applyTo(options);
    // The two empty arguments stand for the body and the query: the id in the path says what to
    // approve.
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        productUrl(id, QStringLiteral("/approve")), {}, {}, std::move(options));
    co_return ReferenceProductAdminDetailModel::fromJson(co_await pending);
}

QCoro::Task<ReferenceProductAdminDetailModel> ReferenceCatalogAdminRemoteDatasource::reject(
    qint64 id, ReferenceProductRejectRequestModel request, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        productUrl(id, QStringLiteral("/reject")), request.toJson(), {}, std::move(options));
    // The answer is read as the product's full detail, as getDetail reads it, so the caller gets
    // the product after the change without a second request.
    co_return ReferenceProductAdminDetailModel::fromJson(co_await pending);
}

QCoro::Task<ReferenceProductAdminDetailModel> ReferenceCatalogAdminRemoteDatasource::correct(
    qint64 id, ReferenceProductCorrectionRequestModel request)
{
    // Sent to the product's own URL with no action tail, the address getDetail reads from.
    QCoro::Task<QJsonObject> pending = m_client.putJson<QJsonObject>(productUrl(id), request.toJson());
    co_return ReferenceProductAdminDetailModel::fromJson(co_await pending);
}

QCoro::Task<QList<ReferenceCategoryAdminModel>> ReferenceCatalogAdminRemoteDatasource::listCategories()
{
    QCoro::Task<QJsonArray> pending
        = m_client.getJson<QJsonArray>(ReferenceCatalogEndpoints::adminUrl() + QStringLiteral("/categories"),
            { { QStringLiteral("sector"), kSector } });
    const QJsonArray answer = co_await pending;
    QList<ReferenceCategoryAdminModel> categories;
    for (const QJsonValue& element : answer) {
        // One bad element fails the whole list instead of being skipped. Without this check
        // toObject() would turn it into an empty object and hide what was wrong with the answer.
        if (!element.isObject())
            throw JsonTypeError(QStringLiteral("a category is not an object"));
        categories.append(ReferenceCategoryAdminModel::fromJson(element.toObject()));
    }
    co_return categories;
}

QCoro::Task<ReferenceCategoryAdminModel> ReferenceCatalogAdminRemoteDatasource::createCategory(
    ReferenceCategoryCreateRequestModel request, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        ReferenceCatalogEndpoints::adminUrl() + QStringLiteral("/categories"), request.toJson(), {},
        std::move(options));
    co_return ReferenceCategoryAdminModel::fromJson(co_await pending);
}

QCoro::Task<PaginatedResponse<ReferenceProductPriceModel>> ReferenceCatalogAdminRemoteDatasource::listPrices(
    qint64 id)
{
    // Asks for page 0 with 100 entries and nothing further: for a product with 130 prices, the
    // last 30 are not requested here.
    QCoro::Task<QJsonObject> pending
        = m_client.getJson<QJsonObject>(productUrl(id, QStringLiteral("/prices")),
            { { QStringLiteral("page"), 0 }, { QStringLiteral("size"), 100 } });
    const QJsonObject answer = co_await pending;
    co_return PaginatedResponse<ReferenceProductPriceModel>::fromJson(
        answer, &ReferenceProductPriceModel::fromJson);
}

QCoro::Task<ReferenceProductPriceModel> ReferenceCatalogAdminRemoteDatasource::addPrice(
    qint64 id, ReferenceProductPriceCreateRequestModel request, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        productUrl(id, QStringLiteral("/prices")), request.toJson(), {}, std::move(options));
    // Gives back the price alone, not the product, so a detail already loaded by the caller is not
    // refreshed by this call.
    co_return ReferenceProductPriceModel::fromJson(co_await pending);
}

QCoro::Task<ReferenceImportResultModel> ReferenceCatalogAdminRemoteDatasource::importCatalog(
    ReferenceImportRequestModel request, IdempotencyKey key)
{
    // The long limits come first and the key is added to the same options, so the request carries
    // both.
    HttpOptions options = longRequest(m_timeouts.import, m_timeouts.connect);
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        ReferenceCatalogEndpoints::adminUrl() + QStringLiteral("/products/import"), request.toJson(), {},
        std::move(options));
    co_return ReferenceImportResultModel::fromJson(co_await pending);
}

QCoro::Task<ReferenceBootstrapPreviewModel> ReferenceCatalogAdminRemoteDatasource::previewBootstrap()
{
    // A plain read with the client's usual limits and no key, unlike the execution below, which
    // posts to the same path without "/preview".
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(
        ReferenceCatalogEndpoints::adminUrl() + QStringLiteral("/bootstrap-from-current-tenant/preview"));
    co_return ReferenceBootstrapPreviewModel::fromJson(co_await pending);
}

QCoro::Task<ReferenceBootstrapResultModel> ReferenceCatalogAdminRemoteDatasource::executeBootstrap(
    IdempotencyKey key)
{
    HttpOptions options = longRequest(m_timeouts.bootstrap, m_timeouts.connect);
    key.applyTo(options);
    // No body is sent: the path and the key are what this method gives the server, and nothing
    // from the preview is passed along.
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        ReferenceCatalogEndpoints::adminUrl() + QStringLiteral("/bootstrap-from-current-tenant"), {}, {},
        std::move(options));
    co_return ReferenceBootstrapResultModel::fromJson(co_await pending);
}

} // namespace zantiro
