/*
 * Gives callers one object for the two anomaly queries, the paged search and the summary. It
 * shares ownership of the repository, which therefore lives at least as long as this object.
 */
#pragma once

#include "features/purchase/purchase_control/domain/purchase_control_repository.h"

#include <memory>

namespace zantiro {

class GetPurchaseAnomaliesUseCase {
public:
    explicit GetPurchaseAnomaliesUseCase(std::shared_ptr<PurchaseControlRepository> repository);

    QCoro::Task<PaginatedResponse<PurchaseAnomaly>> search(
        std::optional<QString> anomalyType, QDateTime fromDate, int page, QDateTime toDate);
    QCoro::Task<PurchaseAnomalySummary> summary(
        std::optional<QString> anomalyType, QDateTime fromDate, QDateTime toDate);

private:
    std::shared_ptr<PurchaseControlRepository> m_repository;
};

} // namespace zantiro
