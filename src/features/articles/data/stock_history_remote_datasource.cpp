/*
 * Asks the server for a product's stock movements and decodes the answer, whether it comes as a
 * JSON object or as text holding one.
 */
#include "features/articles/data/stock_history_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/util/json_read.h"
#include "features/articles/data/article_endpoints.h"

#include <QJsonDocument>

namespace zantiro {

namespace {

// Sent as the page size along with page 0, so a larger value lengthens the history returned.
constexpr int kHistorySize = 200;

} // namespace

StockHistoryRemoteDatasource::StockHistoryRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<ProductStockHistory> StockHistoryRemoteDatasource::getStockHistory(qint64 productId)
{
    const QString path = ArticleEndpoints::productsUrl() + QStringLiteral("/%1/stock-history").arg(productId);
    QCoro::Task<QJsonValue> pending = m_client.getJson<QJsonValue>(
        path, QueryParameters { { QStringLiteral("page"), 0 }, { QStringLiteral("size"), kHistorySize } });
    QJsonValue answer = co_await pending;
    if (answer.isString()) {
        const QJsonDocument decoded = QJsonDocument::fromJson(answer.toString().toUtf8());
        // Text that does not parse, or that holds an array, becomes a null value here and is then
        // rejected by the object check below.
        answer = decoded.isObject() ? QJsonValue(decoded.object()) : QJsonValue();
    }
    if (!answer.isObject())
        throw JsonTypeError(QStringLiteral("the stock history is not an object"));
    co_return ProductStockHistory::fromJson(answer.toObject());
}

} // namespace zantiro
