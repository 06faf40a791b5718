#pragma once

#include "features/debts/public/debt_payment.h"
#include "features/debts/public/debt_status.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// What one customer bought and paid, over every page of its sales documents (dinars).
struct ClientSummary {
    double totalPurchase = 0;
    double totalPaid = 0;
    double totalRemaining = 0;
    int salesCount = 0;
    std::optional<QDateTime> lastPurchaseDate;

    bool operator==(const ClientSummary&) const = default;
};

// One sales document of the customer.
struct ClientPurchaseHistory {
    qint64 saleId = 0;
    QString saleCode;
    QString documentNumber; // may be empty
    std::optional<QDateTime> saleDate; // the business's wall-clock time
    double totalAmount = 0;
    double paidAmount = 0;
    double remainingAmount = 0;
    // As the server sent it: "PAID", "UNPAID", "PARTIAL_PAID", "CANCELED" or anything else.
    QString paymentStatus;

    bool operator==(const ClientPurchaseHistory&) const = default;
};

// One debt of the customer, open or closed.
struct ClientDebtHistory {
    qint64 debtId = 0;
    qint64 saleId = 0;
    QString saleCode;
    QString documentNumber; // may be empty
    std::optional<QDateTime> saleDate; // the business's wall-clock time
    double totalAmount = 0;
    double paidAmount = 0;
    double remainingAmount = 0;
    DebtStatus status = DebtStatus::OPEN;
    std::optional<QDateTime> dueDate;

    bool operator==(const ClientDebtHistory&) const = default;
};

// The client file's data: the summary, one page of sales documents, and every debt and payment of
// the customer, each list in the order received.
struct ClientHistory {
    ClientSummary summary;
    QList<ClientPurchaseHistory> purchases;
    QList<ClientDebtHistory> debts;
    QList<DebtPayment> debtPayments;
    int totalElements = 0; // sales documents matching the filter, over all pages
    int totalPages = 1;

    bool operator==(const ClientHistory&) const = default;
};

} // namespace zantiro
