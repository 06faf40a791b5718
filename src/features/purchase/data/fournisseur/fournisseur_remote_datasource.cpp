/*
 * Turns supplier calls into HTTP requests on the shared DioClient and their JSON answers into
 * models. The page list and the next code need a map and go through paging::ensureMap, while the
 * two writes also accept an answer that is no object. For a write the idempotency key goes into
 * the options first, then the options are moved into the call. No exception is caught here, so a
 * failure surfaces where the caller awaits the task.
 */
#include "features/purchase/data/fournisseur/fournisseur_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/network/write_intent.h"
#include "core/util/json_read.h"
#include "features/purchase/data/purchase_endpoints.h"

#include <QJsonArray>

namespace zantiro {

namespace {

// The sub-path must bring its own leading slash, since nothing is put between the parts:
// "/nextCode" ends as "/api/suppliers/nextCode".
QString suppliersPath(const QString& subPath) { return PurchaseEndpoints::suppliersUrl() + subPath; }

// The answer of a create or an update: the server's supplier, else the one sent.
FournisseurModel answeredOr(const QJsonValue& answer, const FournisseurModel& sent)
{
    // A null or a list falls back to the sent model, which then lacks anything the server would
    // have filled in. An object that fails to parse still throws; it does not fall back.
    return answer.isObject() ? FournisseurModel::fromJson(answer.toObject()) : sent;
}

} // namespace

FournisseurRemoteDatasource::FournisseurRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QJsonObject FournisseurRemoteDatasource::defaultSearchBody()
{
    // Newest is judged by id and not by a date: ids 3, 9 and 5 are asked for as 9, 5, 3.
    return QJsonObject {
        { QStringLiteral("term"), QString() },
        { QStringLiteral("filters"), QJsonArray {} },
        { QStringLiteral("sort"),
            QJsonArray { QJsonObject {
                { QStringLiteral("field"), QStringLiteral("id") },
                { QStringLiteral("direction"), QStringLiteral("DESC") },
            } } },
    };
}

QCoro::Task<PaginatedResponse<FournisseurModel>> FournisseurRemoteDatasource::fetchFournisseurs(
    int page, int size, std::optional<QString> query)
{
    // No query and a query of spaces both become empty here, so both take the listing branch
    // below.
    const QString value = query.value_or(QString()).trimmed();
    QJsonValue answer;
    if (!value.isEmpty()) {
        const QueryParameters parameters { { QStringLiteral("value"), value },
            { QStringLiteral("page"), page }, { QStringLiteral("size"), size } };
        QCoro::Task<QJsonValue> pending
            = m_client.getJson<QJsonValue>(suppliersPath(QStringLiteral("/searchByCodeOrName")), parameters);
        answer = co_await pending;
    } else {
        // The listing is a POST whose criteria sit in the body, but page and size stay in the
        // query string as they do for the text search.
        const QueryParameters parameters { { QStringLiteral("page"), page },
            { QStringLiteral("size"), size } };
        QCoro::Task<QJsonValue> pending = m_client.postJson<QJsonValue>(
            suppliersPath(QStringLiteral("/search")), RequestData(defaultSearchBody()), parameters);
        answer = co_await pending;
    }
    co_return PaginatedResponse<FournisseurModel>::fromJson(
        paging::ensureMap(answer), &FournisseurModel::fromJson);
}

QCoro::Task<FournisseurModel> FournisseurRemoteDatasource::addSupplier(
    FournisseurModel model, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonValue> pending = m_client.postJson<QJsonValue>(
        PurchaseEndpoints::suppliersUrl(), RequestData(model.toJson()), {}, std::move(options));
    const QJsonValue answer = co_await pending;
    co_return answeredOr(answer, model);
}

QCoro::Task<FournisseurModel> FournisseurRemoteDatasource::updateSupplier(
    FournisseurModel model, IdempotencyKey key)
{
    // The id names the record in the path, so the caller must have set it: id 12 gives "/12" after
    // the collection URL.
    const QString path = suppliersPath(QLatin1Char('/') + QString::number(model.id.value_or(0)));
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonValue> pending
        = m_client.putJson<QJsonValue>(path, RequestData(model.toJson()), {}, std::move(options));
    const QJsonValue answer = co_await pending;
    co_return answeredOr(answer, model);
}

QCoro::Task<QString> FournisseurRemoteDatasource::getNextCode()
{
    QCoro::Task<QJsonValue> pending
        = m_client.getJson<QJsonValue>(suppliersPath(QStringLiteral("/nextCode")));
    const QJsonObject answer = paging::ensureMap(co_await pending);
    co_return json::lenientText(answer.value(QStringLiteral("code"))).value_or(QString());
}

} // namespace zantiro
