#pragma once

#include "common/paging/paginated_response.h"
#include "features/purchase/purchase_control/domain/purchase_anomaly.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>

#include <optional>

namespace zantiro {

class DioClient;

// The anomaly search and summary, both POSTs saying their body is JSON. Failures reach the
// caller: the client's ApiError, or the JsonTypeError of an answer of another shape.
class PurchaseControlRemoteDatasource {
public:
    static constexpr int kPageSize = 20;

    explicit PurchaseControlRemoteDatasource(DioClient& client);

    QCoro::Task<PaginatedResponse<PurchaseAnomaly>> searchAnomalies(
        std::optional<QString> anomalyType, QDateTime fromDate, int page, QDateTime toDate);
    QCoro::Task<PurchaseAnomalySummary> getSummary(
        std::optional<QString> anomalyType, QDateTime fromDate, QDateTime toDate);

    // "fromDate" and "toDate" as local date-times without a zone, "anomalyType" only when it is
    // not blank (sent as given).
    static QJsonObject buildBody(
        const std::optional<QString>& anomalyType, const QDateTime& fromDate, const QDateTime& toDate);

private:
    DioClient& m_client;
};

} // namespace zantiro
