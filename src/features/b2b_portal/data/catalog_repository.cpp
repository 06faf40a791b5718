/*
 * Fetches a supplier's catalogue pages, single products and promotions. Each method builds its
 * path from escaped ids, awaits send() on the shared client, then passes the body to the matching
 * record reader. An id the escaping rejects ends the call before a request exists.
 */
#include "features/b2b_portal/domain/catalog_repository.h"

#include "features/b2b_portal/data/b2b_endpoints.h"
#include "features/b2b_portal/data/b2b_request.h"

namespace zantiro::b2b {

QCoro::Task<Paged<Product>> CatalogRepository::catalog(
    QString supplierTenantId, bool onlyAvailable, bool onlyPromotions, int page, QString q)
{
    QueryParameters query;
    // Filters are sent only when set, while page and size go with each request.
    if (!q.isEmpty())
        query.append({ QStringLiteral("q"), q });
    if (onlyAvailable)
        query.append({ QStringLiteral("onlyAvailable"), true });
    if (onlyPromotions)
        query.append({ QStringLiteral("onlyPromotions"), true });
    query.append({ QStringLiteral("page"), page });
    query.append({ QStringLiteral("size"), kPageSize });
    const Response response = co_await send(
        *m_client, "GET", endpoints::supplier(supplierTenantId) + QStringLiteral("/catalog"), query);
    co_return productPageFromJson(recordBody(response));
}

QCoro::Task<Product> CatalogRepository::product(QString supplierTenantId, QString productId)
{
    const QString path
        = endpoints::supplier(supplierTenantId) + QStringLiteral("/catalog/") + endpoints::segment(productId);
    const Response response = co_await send(*m_client, "GET", path);
    co_return Product::fromJson(recordBody(response));
}

QCoro::Task<QList<Promotion>> CatalogRepository::promotions(QString supplierTenantId)
{
    const Response response = co_await send(
        *m_client, "GET", endpoints::supplier(supplierTenantId) + QStringLiteral("/promotions"));
    // An answer that is not an array gives no promotions, whereas product() fails on one.
    co_return readObjects<Promotion>(listBody(response), Promotion::fromJson);
}

} // namespace zantiro::b2b
