/*
 * Forwards both anomaly queries to the shared repository and adds no check or default of its own.
 * The by-value arguments are moved on, which spares a second copy of the strings and dates.
 */
#include "features/purchase/purchase_control/domain/get_purchase_anomalies_use_case.h"

#include <utility>

namespace zantiro {

GetPurchaseAnomaliesUseCase::GetPurchaseAnomaliesUseCase(
    std::shared_ptr<PurchaseControlRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<PaginatedResponse<PurchaseAnomaly>> GetPurchaseAnomaliesUseCase::search(
    std::optional<QString> anomalyType, QDateTime fromDate, int page, QDateTime toDate)
{
    // Not a coroutine itself: the repository's task goes straight to the caller.
    return m_repository->searchAnomalies(
        std::move(anomalyType), std::move(fromDate), page, std::move(toDate));
}

QCoro::Task<PurchaseAnomalySummary> GetPurchaseAnomaliesUseCase::summary(
    std::optional<QString> anomalyType, QDateTime fromDate, QDateTime toDate)
{
    return m_repository->getSummary(std::move(anomalyType), std::move(fromDate), std::move(toDate));
}

} // namespace zantiro
