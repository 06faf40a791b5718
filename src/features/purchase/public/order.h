#pragma once

#include "features/articles/public/article.h"
#include "features/purchase/public/fournisseur.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One line of a purchase order. The discount is a percentage (10 is 10 %), unlike the fractions
// of receipt-order lines.
struct OrderLine {
    std::optional<qint64> id;
    std::optional<int> lineIndex; // from 1
    qint64 productId = 0; // read only from the nested product
    std::optional<Article> product;
    double quantity = 0;
    double remainingQuantity = 0; // not yet received
    double unitPrice = 0; // excluding tax
    double discount = 0;

    // Strict for ids and the product's shape, lenient for the figures (a decimal comma reads).
    static OrderLine fromJson(const QJsonObject& json);
    // "id" and "lineIndex" only when set.
    QJsonObject toJson() const;
};

// A purchase order ("bon de commande", BC). The client creates drafts; the server numbers them,
// totals them and moves them on: "DRAFT", "CONFIRMED", "PARTIALLY_RECEIVED", "RECEIVED",
// "CANCELED".
struct Order {
    std::optional<qint64> id;
    std::optional<QString> code;
    QString orderDate; // ISO-8601 date or date-time
    double totalAmount = 0;
    qint64 supplierId = 0;
    std::optional<Fournisseur> supplier;
    std::optional<QString> status;
    QList<OrderLine> orderDetails;
};

// The body of the purchase-order search: the list's search text, matched on the order date.
struct OrderFilterRequest {
    QString orderDate;

    // {} for a blank text, else the text as held.
    QJsonObject toJson() const;
};

} // namespace zantiro
