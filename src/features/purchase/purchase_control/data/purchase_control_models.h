#pragma once

#include "common/paging/paginated_response.h"
#include "features/purchase/purchase_control/domain/purchase_anomaly.h"

#include <QJsonObject>

namespace zantiro {

// Models are the entities: the readers below fill them.
struct PurchaseAnomalyModel {
    // Texts from any scalar, decimals with a decimal comma, a date that does not read as none.
    static PurchaseAnomaly fromJson(const QJsonObject& json);
};

struct PurchaseAnomalySummaryModel {
    // Integers truncated toward zero, from integer texts too; anything else 0. A figure no
    // summary reaches (1e20 anomalies, "NaN", a gap of 1e308) fails the answer (JsonTypeError).
    static PurchaseAnomalySummary fromJson(const QJsonObject& json);
};

// A search answer: "content" a list of objects (null: none), the three counts integers or null
// (null: 0); anything else is a JsonTypeError.
PaginatedResponse<PurchaseAnomaly> purchaseAnomalyPageFromJson(const QJsonObject& json);

} // namespace zantiro
