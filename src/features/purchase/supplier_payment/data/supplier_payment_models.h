#pragma once

#include "features/purchase/supplier_payment/public/supplier_payment.h"

#include <QJsonObject>

// The answers of the supplier-payment routes. Amounts are lenient (a number, or a text with a
// decimal point or comma; what does not read is 0), texts take numbers as text, identifiers and
// counts must be integers and nested lists arrays of objects: anything else throws JsonTypeError.

namespace zantiro {

struct SupplierPaymentLineModel {
    SupplierPaymentLine line;

    static SupplierPaymentLineModel fromJson(const QJsonObject& json);
    SupplierPaymentLine toEntity() const { return line; }
};

struct SupplierPaymentAllocationModel {
    SupplierPaymentAllocation allocation;
    std::optional<QString> note;

    // The number from "receiptOrderNumber", else from "numberBE".
    static SupplierPaymentAllocationModel fromJson(const QJsonObject& json);
    SupplierPaymentAllocation toEntity() const { return allocation; }
};

struct SupplierPaymentModel {
    SupplierPayment payment;
    double unallocatedAmount = 0;

    static SupplierPaymentModel fromJson(const QJsonObject& json);
    SupplierPayment toEntity() const { return payment; }
};

struct OpenReceiptOrderModel {
    OpenReceiptOrder order;
    std::optional<QString> paymentStatus;
    QString orderDate;

    // "orderDate" must be a text.
    static OpenReceiptOrderModel fromJson(const QJsonObject& json);
    OpenReceiptOrder toEntity() const { return order; }
};

struct SupplierBalanceModel {
    qint64 supplierId = 0;
    std::optional<QString> supplierName;
    SupplierBalance balance;

    static SupplierBalanceModel fromJson(const QJsonObject& json);
    SupplierBalance toEntity() const { return balance; }
};

} // namespace zantiro
