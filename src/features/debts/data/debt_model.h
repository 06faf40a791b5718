#pragma once

#include "features/debts/public/debt.h"

#include <QJsonObject>

namespace zantiro {

// A debt as the server sends it: the entity's twelve values.
struct DebtModel : Debt {
    // Strict for the ids and texts (JsonTypeError), lenient for amounts, status and dates.
    static DebtModel fromJson(const QJsonObject& json);
    Debt toEntity() const { return *this; }
};

// One customer's totals as the summary answer sends them.
struct ClientDebtSummaryModel : ClientDebtSummary {
    // "customerId" and "debtsCount" required numbers, "customerName" text (JsonTypeError).
    static ClientDebtSummaryModel fromJson(const QJsonObject& json);
    ClientDebtSummary toEntity() const { return *this; }
};

} // namespace zantiro
