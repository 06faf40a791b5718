/*
 * Computes the signed totals of lines and tickets and writes both as JSON. A ticket's total and
 * its JSON are built from those of its lines, so a change to a line's sign or members shows in
 * both.
 */
#include "features/pos/public/pos_line.h"

#include "common/money/decimal_money.h"
#include "common/money/receipt_math.h"
#include "common/money/sale_line_math.h"
#include "features/pos/domain/pos_json.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace zantiro {

namespace {

using pos_json::orNull;

} // namespace

// The word written to JSON for the line type, unlike textForm; a type other than returnLine gives
// "SALE".
QString wireName(PosLineType type)
{
    return type == PosLineType::returnLine ? QStringLiteral("RETURN") : QStringLiteral("SALE");
}

QString textForm(PosLineType type)
{
    return type == PosLineType::returnLine ? QStringLiteral("PosLineType.returnLine")
                                           : QStringLiteral("PosLineType.sale");
}

// A stored total price wins over the one computed from quantity, price and discount. Only the line
// type sets the sign: a stored 9 or -9 gives 9 on a sale line and -9 on a return.
double PosLine::total() const
{
    const double percent = discount.value_or(0);
    double amount
        = Money::of(lineNet(Decimal::of(quantity), Decimal::of(unitPrice), Decimal::percent(percent)))
              .toDouble();
    if (totalPrice)
        amount = *totalPrice;
    amount = std::fabs(amount); // -0.0 becomes 0 too
    return lineType == PosLineType::returnLine ? -amount : amount;
}

// Absent values are written as null, so the set of members stays the same for each line.
QJsonObject PosLine::toJson() const
{
    return QJsonObject {
        { QStringLiteral("id"), orNull(id) },
        { QStringLiteral("quantity"), quantity },
        { QStringLiteral("unitPrice"), unitPrice },
        { QStringLiteral("productId"), productId },
        { QStringLiteral("name"), orNull(name) },
        { QStringLiteral("numberPiece"), orNull(numberPiece) },
        { QStringLiteral("discount"), orNull(discount) },
        { QStringLiteral("totalPrice"), orNull(totalPrice) },
        { QStringLiteral("soldQuantity"), orNull(soldQuantity) },
        { QStringLiteral("alreadyReturnedQuantity"), orNull(alreadyReturnedQuantity) },
        { QStringLiteral("lineType"), wireName(lineType) },
    };
}

// Returns lower the sum: a sale of 30 and a return of 10 give 20. It falls below 0 when returns
// outweigh sales, is 0 for an empty ticket, and is not rounded here.
double PosTicket::total() const
{
    double sum = 0;
    for (const PosLine& line : cartItems)
        sum += line.total();
    return sum;
}

QJsonObject PosTicket::toJson() const
{
    QJsonArray lines;
    for (const PosLine& line : cartItems)
        lines.append(line.toJson());
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("documentNumber"), orNull(documentNumber) },
        { QStringLiteral("createdAt"), createdAt.toString(Qt::ISODateWithMs) },
        { QStringLiteral("cartItems"), lines },
        { QStringLiteral("clientName"), orNull(clientName) },
        { QStringLiteral("paymentMode"), orNull(paymentMode) },
    };
}

} // namespace zantiro
