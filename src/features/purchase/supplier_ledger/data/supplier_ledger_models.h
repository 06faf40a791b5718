#pragma once

#include "features/purchase/supplier_ledger/domain/supplier_ledger.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace zantiro {

// The request body: "dateFrom" and "dateTo" only when set, "includeCanceled" always.
QJsonObject supplierLedgerFilterJson(const SupplierLedgerFilterRequest& filter);

// Amounts are read leniently; identifiers, when present, must be integers (JsonTypeError).
struct SupplierLedgerLineModel {
    std::optional<QString> date, type;
    std::optional<qint64> documentId;
    std::optional<QString> documentCode, label;
    double debitAmount = 0, creditAmount = 0, balance = 0;
    std::optional<QString> status;
    std::optional<qint64> receiptOrderId;
    std::optional<QString> numberBE;
    std::optional<qint64> supplierPaymentId;
    std::optional<QString> supplierPaymentCode, paymentType, bank, numberInstrument, dueDate;

    static SupplierLedgerLineModel fromJson(const QJsonObject& json);
    SupplierLedgerLine toEntity() const;
};

// "lines" must be a list of objects (empty when absent); "supplierId" an integer (0 when absent).
struct SupplierLedgerModel {
    qint64 supplierId = 0;
    std::optional<QString> supplierName;
    double totalDebit = 0, totalCredit = 0, balance = 0;
    double totalPurchases = 0, totalPaid = 0, advanceAvailable = 0, remainingDue = 0, netBalance = 0;
    QList<SupplierLedgerLineModel> lines;

    static SupplierLedgerModel fromJson(const QJsonObject& json);
    SupplierLedger toEntity() const;
};

} // namespace zantiro
