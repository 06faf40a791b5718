#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One dated line of a supplier's account; every figure, the running balance included, is the
// server's.
struct SupplierLedgerLine {
    std::optional<QString> date; // as sent, ISO-8601 expected
    // "RECEIPT_ORDER", "DIRECT_PAYMENT", "SUPPLIER_PAYMENT_ALLOCATION", "SUPPLIER_ADVANCE" or another.
    std::optional<QString> type;
    std::optional<QString> documentCode;
    std::optional<QString> label;
    double debitAmount = 0;
    double creditAmount = 0;
    double balance = 0;
    std::optional<QString> status;
    std::optional<QString> paymentType;
    std::optional<QString> dueDate;

    bool operator==(const SupplierLedgerLine&) const = default;
};

// A supplier's totals and lines over the period asked.
struct SupplierLedger {
    double totalPurchases = 0;
    double totalPaid = 0;
    double advanceAvailable = 0;
    double remainingDue = 0;
    double netBalance = 0;
    QList<SupplierLedgerLine> lines;

    bool operator==(const SupplierLedger&) const = default;
};

// The period and whether cancelled documents are listed; an absent date is not sent.
struct SupplierLedgerFilterRequest {
    std::optional<QString> dateFrom;
    std::optional<QString> dateTo;
    bool includeCanceled = false;

    bool operator==(const SupplierLedgerFilterRequest&) const = default;
};

} // namespace zantiro
