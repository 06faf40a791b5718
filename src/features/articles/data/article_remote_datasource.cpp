/*
 * Sends the product requests through the HTTP client and turns the JSON answers into models. Each
 * method builds its URL from ArticleEndpoints, awaits the client's task and parses what came back;
 * errors pass through to the caller as exceptions. Writes also carry an idempotency key, put into
 * the request's options before sending. The client is held by reference, so it must outlive this
 * object and its running requests.
 */
#include "features/articles/data/article_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/util/json_read.h"
#include "features/articles/data/article_endpoints.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro {

namespace {

// For id 42 this is the products URL followed by "/42"; reading, updating and deleting one product
// share it.
QString productUrl(qint64 id)
{
    return ArticleEndpoints::productsUrl() + QLatin1Char('/') + QString::number(id);
}

// Keeps the server's order, and an empty array gives an empty list. One element of another type
// fails the whole list rather than being skipped.
QList<ArticleModel> modelsOf(const QJsonArray& array)
{
    QList<ArticleModel> models;
    models.reserve(array.size());
    for (const QJsonValue element : array) {
        // toObject() answers an empty object for any other type, so without this test a stray null
        // would reach fromJson looking like a product without fields.
        if (!element.isObject())
            throw JsonTypeError(QStringLiteral("expected an array of products"));
        models.append(ArticleModel::fromJson(element.toObject()));
    }
    return models;
}

} // namespace

ArticleRemoteDatasource::ArticleRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<PaginatedResponse<ArticleModel>> ArticleRemoteDatasource::searchArticles(
    std::optional<ArticleFilterRequest> filter, int page, int size)
{
    // Paging travels in the URL while the filter is the body. The arg() calls bind to the literal
    // alone, before the base URL is prepended: page 0 and size 20 give "/search?page=0&size=20".
    const QString path
        = ArticleEndpoints::productsUrl() + QStringLiteral("/search?page=%1&size=%2").arg(page).arg(size);
    const QJsonObject body = filter ? filter->toJson() : QJsonObject {};
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(path, RequestData(body));
    const QJsonObject answer = co_await pending;
    co_return PaginatedResponse<ArticleModel>::fromJson(answer, &ArticleModel::fromJson);
}

QCoro::Task<PaginatedResponse<ArticleModel>> ArticleRemoteDatasource::searchByReferenceOrName(
    QString value, int page, int size)
{
    // The search text is passed as a query parameter, not joined into the path by hand as the
    // numeric ids are.
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(
        ArticleEndpoints::productsUrl() + QStringLiteral("/searchByReferenceOrName"),
        QueryParameters { { QStringLiteral("value"), value }, { QStringLiteral("page"), page },
            { QStringLiteral("size"), size } });
    const QJsonObject answer = co_await pending;
    co_return PaginatedResponse<ArticleModel>::fromJson(answer, &ArticleModel::fromJson);
}

QCoro::Task<ProductDetailsModel> ArticleRemoteDatasource::getArticleById(
    qint64 id, std::optional<QString> costBasis, std::optional<qint64> warehouseId)
{
    // Absent options are left out of the query instead of being sent empty: warehouse 7 without a
    // cost basis sends warehouseId=7 alone.
    QueryParameters query;
    if (costBasis)
        query.append({ QStringLiteral("costBasis"), *costBasis });
    if (warehouseId)
        query.append({ QStringLiteral("warehouseId"), *warehouseId });
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(productUrl(id), query);
    const QJsonObject answer = co_await pending;
    co_return ProductDetailsModel::fromJson(answer);
}

QCoro::Task<ArticleModel> ArticleRemoteDatasource::addArticleUpsert(
    ProductUpsertModel body, IdempotencyKey key)
{
    // The key must be applied before the options are moved into the request. Header and body then
    // leave together.
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        ArticleEndpoints::productsUrl(), RequestData(body.toJson()), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    // The editor goes on with the product made: without its id the write reads back instead.
    json::reqInt(answer, QStringLiteral("id"));
    co_return ArticleModel::fromJson(answer);
}

// Asks for a JSON object as the answer but drops its content, so a caller that needs the stored
// state has to read the product again.
QCoro::Task<> ArticleRemoteDatasource::updateArticleUpsert(
    qint64 id, ProductUpsertModel body, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending
        = m_client.putJson<QJsonObject>(productUrl(id), RequestData(body.toJson()), {}, std::move(options));
    co_await pending;
}

// Expects no body in the answer, hence deleteVoid; completing without an exception is the sign of
// success.
QCoro::Task<> ArticleRemoteDatasource::deleteArticle(qint64 id, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<> pending = m_client.deleteVoid(productUrl(id), std::move(options));
    co_await pending;
}

// The answer is a bare array without page counts, so the whole category comes in one list.
QCoro::Task<QList<ArticleModel>> ArticleRemoteDatasource::getArticlesByCategoryId(qint64 categoryId)
{
    QCoro::Task<QJsonArray> pending = m_client.getJson<QJsonArray>(
        ArticleEndpoints::productsUrl() + QStringLiteral("/category/") + QString::number(categoryId));
    const QJsonArray answer = co_await pending;
    co_return modelsOf(answer);
}

QCoro::Task<QList<ArticleModel>> ArticleRemoteDatasource::matchSuggestions(QString query)
{
    // The limit is fixed by kMatchSuggestionLimit, so the server is asked for 30 suggestions at
    // most.
    QCoro::Task<QJsonArray> pending
        = m_client.getJson<QJsonArray>(ArticleEndpoints::productsUrl() + QStringLiteral("/match-suggestions"),
            QueryParameters {
                { QStringLiteral("query"), query }, { QStringLiteral("limit"), kMatchSuggestionLimit } });
    const QJsonArray answer = co_await pending;
    co_return modelsOf(answer);
}

} // namespace zantiro
