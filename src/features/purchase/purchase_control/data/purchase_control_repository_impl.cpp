/*
 * Passes anomaly searches and summaries from the domain interface to the remote datasource.
 * Nothing is cached, converted or caught here, so results and failures are the datasource's own.
 */
#include "features/purchase/purchase_control/data/purchase_control_repository_impl.h"

#include "features/purchase/purchase_control/data/purchase_control_remote_datasource.h"

#include <utility>

namespace zantiro {

PurchaseControlRepositoryImpl::PurchaseControlRepositoryImpl(
    std::shared_ptr<PurchaseControlRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<PaginatedResponse<PurchaseAnomaly>> PurchaseControlRepositoryImpl::searchAnomalies(
    std::optional<QString> anomalyType, QDateTime fromDate, int page, QDateTime toDate)
{
    // Not a coroutine: the datasource's task is returned directly, and it takes no share in the
    // datasource's ownership. Moving the arguments avoids copying them a second time.
    return m_datasource->searchAnomalies(
        std::move(anomalyType), std::move(fromDate), page, std::move(toDate));
}

QCoro::Task<PurchaseAnomalySummary> PurchaseControlRepositoryImpl::getSummary(
    std::optional<QString> anomalyType, QDateTime fromDate, QDateTime toDate)
{
    return m_datasource->getSummary(std::move(anomalyType), std::move(fromDate), std::move(toDate));
}

} // namespace zantiro
