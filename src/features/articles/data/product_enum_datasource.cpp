/*
 * Fetches the option lists for product types and units. The two public methods differ only in
 * their URL and hand back the task of one shared coroutine, which reads the array and converts it
 * item by item.
 */
#include "features/articles/data/product_enum_datasource.h"

#include "core/network/dio_client.h"
#include "core/util/json_read.h"
#include "features/articles/data/article_endpoints.h"

#include <QJsonArray>

namespace zantiro {

ProductEnumDatasource::ProductEnumDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<QList<EnumOptionModel>> ProductEnumDatasource::getProductTypes()
{
    return options(ArticleEndpoints::productEnumsUrl() + QStringLiteral("/types"));
}

QCoro::Task<QList<EnumOptionModel>> ProductEnumDatasource::getProductUnits()
{
    return options(ArticleEndpoints::productEnumsUrl() + QStringLiteral("/units"));
}

// `path` is taken by value so that the coroutine's frame owns it; the callers' temporary strings
// are gone once they return the task.
QCoro::Task<QList<EnumOptionModel>> ProductEnumDatasource::options(QString path)
{
    QCoro::Task<QJsonArray> pending = m_client.getJson<QJsonArray>(path);
    const QJsonArray answer = co_await pending;
    QList<EnumOptionModel> options;
    for (const QJsonValue element : answer) {
        // A single entry of another shape fails the whole list.
        if (!element.isObject())
            throw JsonTypeError(QStringLiteral("expected an array of options"));
        options.append(EnumOptionModel::fromJson(element.toObject()));
    }
    co_return options;
}

} // namespace zantiro
