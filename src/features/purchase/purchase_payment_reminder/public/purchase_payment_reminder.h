#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace zantiro {

// One cheque or bill of exchange handed to a supplier, as the server follows it. The server alone
// decides its due status from the date; the client shows it and never computes one.
struct PurchasePaymentReminderLine {
    qint64 id = 0;
    QString supplierName {};
    QString paymentType {}; // "CHECK" or "TRAITE"
    double amount = 0;
    std::optional<QString> bank {};
    std::optional<QString> numberInstrument {}; // the cheque or bill number
    std::optional<QDateTime> dueDate {};
    // The instrument's own status: "PENDING", "CLEARED", "REJECTED" or "CANCELED" (one L).
    std::optional<QString> status {};
    // "DUE_TODAY", "OVERDUE", "COMPLETED", "CANCELLED" (two Ls), "REJECTED", anything else for one
    // still to come.
    QString dueStatus {};
    // What a clearing or a rejection recorded, when the server's line tells it.
    std::optional<QDate> actualPaymentDate {};
    std::optional<QString> rejectionReason {};

    // Every type but exactly "CHECK" counts as a bill of exchange.
    bool isCheck() const;
    // Completed, cancelled or rejected: no action is offered any more.
    bool isFinalized() const;

    bool operator==(const PurchasePaymentReminderLine&) const = default;
};

// The figures of the schedule's header, counted by the server.
struct PurchasePaymentReminderSummary {
    qint64 checksDueNext7Days = 0;
    qint64 traitesDueNext7Days = 0;
    double totalAmountDueSoon = 0;
    qint64 dueTodayCount = 0;
    double dueTodayAmount = 0;
    qint64 overdueCount = 0;
    double overdueAmount = 0;

    bool operator==(const PurchasePaymentReminderSummary&) const = default;
};

// The filters of a search; an absent one is not sent at all, a false flag is sent as false.
struct PurchasePaymentReminderFilters {
    std::optional<QString> paymentType {};
    std::optional<QString> status {};
    std::optional<bool> dueToday {};
    std::optional<bool> overdueOnly {};
    std::optional<bool> finalized {};
    std::optional<qint64> receiptOrderId {};

    bool operator==(const PurchasePaymentReminderFilters&) const = default;
};

} // namespace zantiro
