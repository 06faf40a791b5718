#pragma once

#include "features/articles/public/article.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One product sent back to the supplier. The editor changes it in place. Rates are percentages
// (19 is 19 %) here and on the wire, unlike the fractions of receipt-order lines.
struct ReturnOrderLine {
    std::optional<qint64> id;
    std::optional<Article> product;
    qint64 productId = 0; // 0 while no product is picked
    double quantity = 0;
    int numberPiece = 1; // never shown
    double unitCostHt = 0;
    double discountRate = 0;
    double tvaRate = 0;
    double fodecRate = 0;
    std::optional<QString> lotNumber;
    std::optional<QDateTime> expiryDate;

    // A new line: quantity 1, one piece, no product, every rate 0.
    static ReturnOrderLine empty();
};

// The fields ReturnOrder::copyWith may change; an empty one keeps the old value.
struct ReturnOrderChanges {
    std::optional<QString> number = {};
    std::optional<QString> returnReason = {};
    std::optional<qint64> supplierId = {};
    std::optional<QString> supplierName = {};
    std::optional<qint64> warehouseId = {};
    std::optional<QString> warehouseName = {};
};

// A supplier return ("bon de retour"). The server numbers it, totals it and moves its stock;
// statuses are "DRAFT", "VALIDATED" and "CANCELED", and a missing one reads as a draft.
struct ReturnOrder {
    std::optional<qint64> id;
    std::optional<QString> number;
    QString returnDate; // ISO-8601; empty when the server sent none
    QString status = QStringLiteral("DRAFT");
    double totalAmount = 0;
    qint64 supplierId = 0;
    qint64 warehouseId = 0;
    std::optional<QString> supplierName;
    std::optional<QString> warehouseName;
    QList<ReturnOrderLine> lines;
    std::optional<qint64> receiptOrderId; // none for a free return
    std::optional<QString> returnReason;

    bool isReadonly() const;

    static ReturnOrder draft();

    // The record the editor saves: these lines and changes, the same id and receipt order, but no
    // date, status "DRAFT" and total 0 whatever this one held.
    ReturnOrder copyWith(QList<ReturnOrderLine> newLines, const ReturnOrderChanges& changes = {}) const;
};

// What remains returnable of one line of a validated receipt order.
struct ReturnableLine {
    qint64 receiptOrderLineId = 0;
    qint64 productId = 0;
    std::optional<Article> product;
    std::optional<QString> productName;
    std::optional<QString> productReference;
    double receivedQty = 0;
    double alreadyReturnedQty = 0;
    double returnableQty = 0;
    std::optional<QString> lotNumber;
    std::optional<QDateTime> expiryDate;
    std::optional<double> quantityToReturn; // what the operator chose; none when read
};

} // namespace zantiro
