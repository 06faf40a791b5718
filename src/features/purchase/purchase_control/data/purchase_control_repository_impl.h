/*
 * Declares the purchase-control repository that stands between the domain interface and the HTTP
 * datasource.
 */
#pragma once

#include "features/purchase/purchase_control/domain/purchase_control_repository.h"

#include <memory>

namespace zantiro {

// A forward declaration is enough for a shared_ptr member, so includers do not pull in the
// datasource's header.
class PurchaseControlRemoteDatasource;

// Forwards both calls unchanged: the models are the entities.
class PurchaseControlRepositoryImpl final : public PurchaseControlRepository {
public:
    explicit PurchaseControlRepositoryImpl(std::shared_ptr<PurchaseControlRemoteDatasource> datasource);

    QCoro::Task<PaginatedResponse<PurchaseAnomaly>> searchAnomalies(
        std::optional<QString> anomalyType, QDateTime fromDate, int page, QDateTime toDate) override;
    QCoro::Task<PurchaseAnomalySummary> getSummary(
        std::optional<QString> anomalyType, QDateTime fromDate, QDateTime toDate) override;

private:
    // The only state; sharing ownership keeps the datasource alive as long as this repository.
    std::shared_ptr<PurchaseControlRemoteDatasource> m_datasource;
};

} // namespace zantiro
