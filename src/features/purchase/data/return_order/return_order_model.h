#pragma once

#include "features/purchase/public/return_order.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>

#include <optional>

namespace zantiro {

// The wire forms of returns. Numbers must be JSON numbers (absent or null is 0), ids JSON
// integers and dates ISO-8601 texts: anything else throws a JsonTypeError naming the member, so
// the whole answer fails.
struct ReturnOrderLineModel : ReturnOrderLine {
    // The product id flat, else the nested product's: one of them is required.
    static ReturnOrderLineModel fromJson(const QJsonObject& json);
    // The product itself is not written.
    QJsonObject toJson() const;
    static ReturnOrderLineModel fromDomain(const ReturnOrderLine& line) { return { line }; }
    ReturnOrderLine toDomain() const { return *this; }
};

struct ReturnOrderModel {
    std::optional<qint64> id;
    std::optional<QString> number;
    std::optional<QDateTime> returnDate;
    QString status = QStringLiteral("DRAFT");
    double totalAmount = 0;
    qint64 supplierId = 0;
    qint64 warehouseId = 0;
    std::optional<QString> supplierName;
    std::optional<QString> warehouseName;
    QList<ReturnOrderLineModel> lines;
    std::optional<qint64> receiptOrderId;
    std::optional<QString> returnReason;

    // The supplier and warehouse ids flat or nested are required; "numberRET" and
    // "totalAmountTtc" stand in for "number" and "totalAmount".
    static ReturnOrderModel fromJson(const QJsonObject& json);
    // Never the total nor the names; the optional members only when set.
    QJsonObject toJson() const;
    // A date text that does not read gives no date; the names are not carried.
    static ReturnOrderModel fromDomain(const ReturnOrder& order);
    ReturnOrder toDomain() const;
};

struct ReturnableLineModel : ReturnableLine {
    // Camel-case keys first, then their snake-case forms.
    static ReturnableLineModel fromJson(const QJsonObject& json);
    ReturnableLine toDomain() const { return *this; }
};

} // namespace zantiro
