/*
 * Builds the cart lines the tests feed to the till: plain sales, discounted lines and returns that
 * may know their past sale.
 */
#pragma once

#include "features/pos/public/pos_line.h"

#include <QString>

#include <optional>

namespace zantiro::test {

// The id is ten times the product id, so product 5 gives 50, while its return line gets 51: one
// cart can hold both.
inline PosLine saleLine(qint64 productId, double quantity, double unitPrice, std::optional<QString> name = {})
{
    PosLine line;
    line.id = productId * 10;
    line.productId = productId;
    line.quantity = quantity;
    line.unitPrice = unitPrice;
    line.name = std::move(name);
    return line;
}

// The percent is stored as given, so tests can pass 150 or -5.
inline PosLine withDiscount(PosLine line, double percent)
{
    line.discount = percent;
    return line;
}

// A line of a past sale being taken back: sold and returned before on that sale.
inline PosLine returnLine(qint64 productId, double quantity, double unitPrice,
    std::optional<double> sold = {}, double returnedBefore = 0)
{
    PosLine line = saleLine(productId, quantity, unitPrice, QStringLiteral("Retour %1").arg(productId));
    line.id = productId * 10 + 1;
    line.lineType = PosLineType::returnLine;
    // Without a sold quantity, the returned-before count keeps its default.
    line.soldQuantity = sold;
    if (sold)
        line.alreadyReturnedQuantity = returnedBefore;
    return line;
}

} // namespace zantiro::test
