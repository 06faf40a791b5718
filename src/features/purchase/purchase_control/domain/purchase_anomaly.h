#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace zantiro {

// One receipt-order line whose figures do not hold together, as the server found it.
struct PurchaseAnomaly {
    QString receiptNumber;
    std::optional<QDateTime> receiptDate;
    QString productReference;
    QString productName;
    QString warehouseName;
    double quantity = 0;
    double unitCostHt = 0;
    double lineTotalHt = 0;
    double expectedLineTotalHt = 0;
    double gapAmount = 0;
    QString anomalyType; // "UNIT_COST_ZERO", "LINE_TOTAL_ZERO", "TOTAL_MISMATCH"
    QString severity; // "HIGH", "MEDIUM", "LOW"

    bool operator==(const PurchaseAnomaly&) const = default;
};

struct PurchaseAnomalySummary {
    qint64 totalAnomalies = 0;
    qint64 unitCostZeroCount = 0;
    qint64 lineTotalZeroCount = 0;
    double totalGapAmount = 0;

    bool operator==(const PurchaseAnomalySummary&) const = default;
};

} // namespace zantiro
