#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One instrument of a supplier payment: cash, a cheque, a bill of exchange, a transfer or a card.
struct SupplierPaymentLine {
    std::optional<qint64> id;
    QString paymentType; // "CASH", "CHECK", "TRAITE", "BANK_TRANSFER", "CREDIT_CARD"
    double amount = 0;
    std::optional<double> givenAmount; // cash handed over
    std::optional<double> renderedAmount; // change given back
    std::optional<QString> bank;
    std::optional<QString> numberInstrument; // cheque or bill number
    std::optional<QString> dueDate;

    bool operator==(const SupplierPaymentLine&) const = default;
};

// The part of a payment set against one receipt order.
struct SupplierPaymentAllocation {
    std::optional<qint64> id;
    std::optional<qint64> supplierPaymentLineId; // none: tied to no line
    qint64 receiptOrderId = 0;
    std::optional<QString> receiptOrderNumber;
    double allocatedAmount = 0;

    bool operator==(const SupplierPaymentAllocation&) const = default;
};

// Money paid to one supplier, as the server holds it.
struct SupplierPayment {
    std::optional<qint64> id;
    std::optional<QString> code; // the server's payment number
    qint64 supplierId = 0;
    std::optional<QString> supplierName;
    std::optional<QString> status; // "DRAFT", "VALIDATED", "CANCELED"
    QString paymentDate; // ISO-8601 date or date-time as sent; "" when none
    double amount = 0;
    double allocatedAmount = 0;
    std::optional<QString> note;
    QList<SupplierPaymentAllocation> allocations;
    QList<SupplierPaymentLine> paymentLines;

    // What is paid and set against no document yet, to 3 decimals.
    double advance() const;
    // The status upper-cased, "" when none.
    QString statusCode() const;

    bool operator==(const SupplierPayment&) const = default;
};

// A validated receipt order of the supplier that still has something to pay.
struct OpenReceiptOrder {
    qint64 id = 0;
    std::optional<QString> numberBE;
    double totalAmount = 0;
    double paidAmount = 0;
    double remainingAmount = 0;

    bool operator==(const OpenReceiptOrder&) const = default;
};

// What stands between the company and one supplier, in dinars, as the server computes it.
struct SupplierBalance {
    double totalPurchases = 0;
    double totalPaid = 0;
    double remainingDue = 0;
    double advanceAvailable = 0; // paid and not yet allocated
    double netBalance = 0; // above 0 owed to the supplier, below 0 an advance
    int openReceiptOrdersCount = 0;

    bool operator==(const SupplierBalance&) const = default;
};

// The written forms below round every amount to 3 decimals and leave out what the server takes as
// absent.

// One instrument of a new payment; allocations name it by its key.
struct SupplierPaymentLineRequestModel {
    std::optional<QString> lineKey;
    std::optional<QString> paymentType; // written null when missing
    double amount = 0;
    std::optional<double> givenAmount;
    std::optional<double> renderedAmount;
    std::optional<QString> bank; // trimmed; a blank one is left out
    std::optional<QString> numberInstrument; // trimmed; a blank one is left out
    std::optional<QString> dueDate; // as the caller formats it

    QJsonObject toJson() const;
    bool operator==(const SupplierPaymentLineRequestModel&) const = default;
};

// One allocation of a new payment: to a receipt order, or to a project's service expense.
struct SupplierPaymentAllocationRequestModel {
    std::optional<qint64> receiptOrderId;
    std::optional<qint64> serviceExpenseId;
    double allocatedAmount = 0;
    std::optional<QString> paymentLineKey; // the line the money comes from, written as is

    QJsonObject toJson() const;
    bool operator==(const SupplierPaymentAllocationRequestModel&) const = default;
};

// The body of a payment creation; the server makes it a draft.
struct SupplierPaymentRequestModel {
    qint64 supplierId = 0;
    double amount = 0;
    std::optional<QString> note; // trimmed; a blank one is left out
    QList<SupplierPaymentAllocationRequestModel> allocations;
    QList<SupplierPaymentLineRequestModel> paymentLines;

    QJsonObject toJson() const;
};

// The criteria of a payment search.
struct SupplierPaymentFilterRequest {
    std::optional<QString> status; // a blank one is left out
    std::optional<QString> dateFrom; // local ISO-8601 date-times
    std::optional<QString> dateTo;
    std::optional<QString> keyword; // trimmed; a blank one is left out
    bool excludeCanceled = false;

    QJsonObject toJson() const;
    bool operator==(const SupplierPaymentFilterRequest&) const = default;
};

namespace SupplierPaymentCodes {

inline const QString kDraft = QStringLiteral("DRAFT");
inline const QString kValidated = QStringLiteral("VALIDATED");
inline const QString kCanceled = QStringLiteral("CANCELED");

// "Brouillon", "Validé", "Annulé" whatever the case; "-" for any other status or none.
QString statusLabel(const std::optional<QString>& status);
// "Espèces", "Chèque", "Traite", "Virement", "Carte"; the code itself for any other.
QString paymentTypeLabel(const QString& code);

} // namespace SupplierPaymentCodes

} // namespace zantiro
