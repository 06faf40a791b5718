/*
 * Sets the contract for fetching purchase anomalies as awaitable tasks, either one page of lines
 * or the totals. Both queries take the same type and dates, so a caller can ask for matching
 * answers.
 */
#pragma once

#include "common/paging/paginated_response.h"
#include "features/purchase/purchase_control/domain/purchase_anomaly.h"

#include <QCoroTask>
#include <QDateTime>

#include <optional>

namespace zantiro {

class PurchaseControlRepository {
public:
    virtual ~PurchaseControlRepository() = default;
    virtual QCoro::Task<PaginatedResponse<PurchaseAnomaly>> searchAnomalies(
        std::optional<QString> anomalyType, QDateTime fromDate, int page, QDateTime toDate)
        = 0;
    virtual QCoro::Task<PurchaseAnomalySummary> getSummary(
        std::optional<QString> anomalyType, QDateTime fromDate, QDateTime toDate)
        = 0;
};

} // namespace zantiro
