#pragma once

#include "features/debts/public/debt_status.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zantiro {

// What a customer still owes on one credit sale.
struct Debt {
    qint64 id = 0;
    qint64 saleId = 0;
    QString saleCode;
    QString documentNumber;
    std::optional<QDateTime> saleDate; // the business's wall-clock time
    qint64 customerId = 0;
    QString customerName;
    double totalAmount = 0;
    double paidAmount = 0;
    double remainingAmount = 0;
    // The server sent a remaining amount that reads as no number ("1,5"): it is said unreadable,
    // and the debt is kept where it would show, never taken as settled.
    bool remainingUnreadable = false;
    DebtStatus status = DebtStatus::OPEN;
    std::optional<QDateTime> dueDate;

    bool operator==(const Debt&) const = default;
};

// One customer's totals over its debts of the statuses asked for.
struct ClientDebtSummary {
    qint64 customerId = 0;
    QString customerName;
    double totalDebt = 0;
    double totalPaid = 0;
    double totalRemaining = 0;
    int debtsCount = 0;

    bool operator==(const ClientDebtSummary&) const = default;
};

} // namespace zantiro
