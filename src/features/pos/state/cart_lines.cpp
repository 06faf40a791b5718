/*
 * Finds a line in a cart and joins a saved line to its local counterpart. The searches scan from
 * the front and return an index, or -1.
 */
#include "features/pos/state/cart_lines.h"

namespace zantiro::cart_lines {

qsizetype indexOfLine(const QList<PosLine>& cart, qint64 productId, PosLineType kind)
{
    for (qsizetype i = 0; i < cart.size(); ++i) {
        if (cart[i].productId == productId && cart[i].lineType == kind)
            return i;
    }
    return -1;
}

qsizetype indexOfSame(const QList<PosLine>& cart, const PosLine& line)
{
    if (!line.id)
        return indexOfLine(cart, line.productId, line.lineType);
    // A line with an id is matched by id alone, with no second try by product and kind.
    for (qsizetype i = 0; i < cart.size(); ++i) {
        if (cart[i].id == line.id)
            return i;
    }
    return -1;
}

// The result is built field by field, so a field added to PosLine is lost here until it is copied
// too.
PosLine withHistory(const PosLine& saved, const PosLine& local)
{
    PosLine line;
    line.id = saved.id;
    line.name = saved.name;
    line.productId = saved.productId;
    line.quantity = saved.quantity;
    line.unitPrice = saved.unitPrice;
    line.numberPiece = saved.numberPiece;
    line.discount = saved.discount;
    line.totalPrice = saved.totalPrice;
    line.soldQuantity = local.soldQuantity;
    line.alreadyReturnedQuantity = local.alreadyReturnedQuantity;
    line.lineType = local.lineType;
    return line;
}

} // namespace zantiro::cart_lines
