#pragma once

#include "features/b2b_portal/public/b2b_records.h"

#include <QCoroTask>

#include <memory>

namespace zantiro {
class HttpPipeline;
}

namespace zantiro::b2b {

// A supplier's catalogue and promotions.
class CatalogRepository {
public:
    static constexpr int kPageSize = 20;

    explicit CatalogRepository(std::shared_ptr<HttpPipeline> client)
        : m_client(std::move(client))
    {
    }

    // Sends "q" only for a search text, each flag only when set, then "page" and "size".
    QCoro::Task<Paged<Product>> catalog(
        QString supplierTenantId, bool onlyAvailable, bool onlyPromotions, int page, QString q);
    QCoro::Task<Product> product(QString supplierTenantId, QString productId);
    QCoro::Task<QList<Promotion>> promotions(QString supplierTenantId);

private:
    std::shared_ptr<HttpPipeline> m_client;
};

} // namespace zantiro::b2b
