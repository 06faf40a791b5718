/*
 * Fetches the entries of the analytics pickers by posting to an entity's search endpoint and
 * reading the answer into RefItem records. The public methods only choose the path and the body;
 * searchPaged sends the request and readItems decodes what comes back. The client is held by
 * reference and must outlive this object.
 */
#include "features/analytics/data/analytics_reference_datasource.h"

#include "core/network/api_constants.h"
#include "core/network/dio_client.h"
#include "core/util/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zantiro {

namespace {

// Search body asking for active entries. Categories, families, sub-families and brands send it;
// warehouses, clients and suppliers send an empty body.
const QJsonObject kActive { { QStringLiteral("active"), true } };

// Text that does not parse comes back as the original string, which readItems then refuses with a
// JsonTypeError.
QJsonValue parsedText(const QJsonValue& body)
{
    if (!body.isString())
        return body;
    const QJsonDocument document = QJsonDocument::fromJson(body.toString().toUtf8());
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return body;
}

} // namespace

AnalyticsReferenceDatasource::AnalyticsReferenceDatasource(DioClient& client)
    : m_client(client)
{
}

QList<RefItem> AnalyticsReferenceDatasource::readItems(const QJsonValue& body)
{
    QJsonValue list = parsedText(body);
    // A page {"content": [...]} is reduced to its array; an object without "content" gives an
    // undefined value and so no items, not an error.
    if (list.isObject())
        list = list.toObject().value(QStringLiteral("content"));
    if (list.isUndefined() || list.isNull())
        return {};
    if (!list.isArray())
        throw JsonTypeError(QStringLiteral("a reference list must be a list"));
    QList<RefItem> items;
    for (const QJsonValue& element : list.toArray()) {
        if (!element.isObject())
            throw JsonTypeError(QStringLiteral("a reference entry must be an object"));
        items.append(RefItem::fromErp(element.toObject()));
    }
    return items;
}

// The path and body are taken by value so that the coroutine's frame owns them while the request
// is under way.
QCoro::Task<QList<RefItem>> AnalyticsReferenceDatasource::searchPaged(QString path, QJsonObject body)
{
    const QString url = ApiConstants::baseUrl() + path + QStringLiteral("/search");
    QCoro::Task<QJsonValue> pending = m_client.postJson<QJsonValue>(
        url, body, { { QStringLiteral("page"), 0 }, { QStringLiteral("size"), 500 } });
    co_return readItems(co_await pending);
}

QCoro::Task<QList<RefItem>> AnalyticsReferenceDatasource::warehouses()
{
    return searchPaged(QStringLiteral("/api/warehouses"));
}

QCoro::Task<QList<RefItem>> AnalyticsReferenceDatasource::clients()
{
    return searchPaged(QStringLiteral("/api/clients"));
}

QCoro::Task<QList<RefItem>> AnalyticsReferenceDatasource::suppliers()
{
    return searchPaged(QStringLiteral("/api/suppliers"));
}

QCoro::Task<QList<RefItem>> AnalyticsReferenceDatasource::categories()
{
    return searchPaged(QStringLiteral("/api/categories"), kActive);
}

QCoro::Task<QList<RefItem>> AnalyticsReferenceDatasource::families()
{
    return searchPaged(QStringLiteral("/api/families"), kActive);
}

QCoro::Task<QList<RefItem>> AnalyticsReferenceDatasource::subFamilies()
{
    return searchPaged(QStringLiteral("/api/sub-families"), kActive);
}

QCoro::Task<QList<RefItem>> AnalyticsReferenceDatasource::brands()
{
    return searchPaged(QStringLiteral("/api/brands"), kActive);
}

} // namespace zantiro
