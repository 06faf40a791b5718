/*
 * Asks the server for the margins of a period and turns the answer into days. The repository
 * forwards to the data source, which builds the query, awaits the body and hands it to readDays.
 * Errors are not caught here, so they reach whoever awaits the task.
 */
#include "features/finance/margin/margin_repository.h"

#include "core/network/body_decoding.h"
#include "core/network/dio_client.h"
#include "core/util/json_read.h"
#include "features/finance/data/finance_endpoints.h"

#include <QJsonArray>

namespace zantiro {

// The client is held by reference, so it must outlive this object and its running requests.
MarginRemoteDatasource::MarginRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<QList<MarginByDay>> MarginRemoteDatasource::fetchMarginsByDay(QDateTime from, QDateTime to)
{
    QueryParameters query { { QStringLiteral("from"), localIsoMillis(from) },
        { QStringLiteral("to"), localIsoMillis(to) },
        { QStringLiteral("costBasis"), costBasisWireName(CostBasis::historical) } };
    HttpOptions options;
    options.headers.set("Accept", "application/json");
    QCoro::Task<QJsonValue> pending
        = m_client.getJson<QJsonValue>(FinanceEndpoints::url(QStringLiteral("/pos/api/margins/by-day")),
            std::move(query), std::move(options));
    co_return readDays(co_await pending);
}

QList<MarginByDay> MarginRemoteDatasource::readDays(const QJsonValue& body)
{
    QJsonValue value = body;
    // A body may be JSON wrapped in a text. It is unwrapped once, and text that does not parse is
    // an error rather than an empty list.
    if (value.isString()) {
        const std::optional<QJsonValue> decoded = parseJson(value.toString().toUtf8());
        if (!decoded)
            throw JsonTypeError(QStringLiteral("the margins' text is not JSON"));
        value = *decoded;
    }
    QList<MarginByDay> days;
    // An object, a number or null gives no days and no error.
    if (!value.isArray())
        return days;
    const QJsonArray items = value.toArray();
    days.reserve(items.size());
    for (const QJsonValue& item : items) {
        // One bad item fails the whole list, so totals are never made from only some of the days.
        if (!item.isObject())
            throw JsonTypeError(QStringLiteral("a day of the margins is not an object"));
        days.append(MarginByDay::fromJson(item.toObject()));
    }
    return days;
}

MarginRepositoryImpl::MarginRepositoryImpl(std::shared_ptr<MarginRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<QList<MarginByDay>> MarginRepositoryImpl::fetchMarginsByDay(QDateTime from, QDateTime to)
{
    return m_datasource->fetchMarginsByDay(std::move(from), std::move(to));
}

} // namespace zantiro
