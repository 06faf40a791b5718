/*
 * Turns a sale record of the server into what the till needs to print it again: a ticket, the
 * payments summed by kind, and the amounts paid and given back. The ticket is built only after
 * every figure has passed a range check, and a sale that fails it raises UnreadableSale instead of
 * giving a partial ticket. The payment sums feed both the payment label on the ticket and, passed
 * in by the caller, the settlement. Nothing is kept between calls, and the sale is only read.
 */
#include "features/pos/state/sale_ticket.h"

#include "common/money/decimal_money.h"
#include "common/money/receipt_math.h"
#include "core/util/json_read.h"
#include "features/pos/public/pos_line_model.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <cmath>

namespace zantiro::sale_ticket {

namespace {

// A payment's figure: a number, or a text read as one; anything else is 0.
double amountOf(const QJsonObject& payment, QLatin1StringView key)
{
    const QJsonValue value = payment.value(key);
    if (!value.isDouble() && !value.isString())
        return 0;
    try {
        return json::pointNumber(value).value_or(0);
    } catch (const JsonTypeError&) {
        throw UnreadableSale(); // a figure no till holds: the sale prints nothing
    }
}

// The key "paymentType" wins as soon as it is present, even when its value is not a text; the type
// is then empty and matches no kind. Upper case lets "cash" and "CASH" count alike.
QString typeOf(const QJsonObject& payment)
{
    const QJsonValue type = payment.contains(QLatin1StringView("paymentType"))
        ? payment.value(QLatin1StringView("paymentType"))
        : payment.value(QLatin1StringView("type"));
    return type.toString().toUpper();
}

bool isReturn(const Sale& sale) { return sale.type == SaleType::returnSale; }

bool within(double value, double limit) { return std::fabs(value) <= limit; } // NaN is not

// Amounts the sale does not carry pass. The limits are inclusive and apply to the absolute value,
// so negative figures are accepted within the same range. Each payment is checked alone, not their
// sum. A payment figure can also end the check through the exception of amountOf, which callers
// see as the same UnreadableSale.
bool readable(const Sale& sale)
{
    constexpr double money = PosLineModel::kMaxAmount;
    const std::optional<double> amounts[]
        = { sale.totalAmount, sale.paidAmount, sale.remainingAmount, sale.renderedAmount };
    for (const std::optional<double>& amount : amounts) {
        if (amount && !within(*amount, money))
            return false;
    }
    for (const Saleligne& line : sale.saleDetails) {
        if (!within(line.quantity, PosLineModel::kMaxQuantity) || !within(line.totalTtc, money))
            return false;
    }
    for (const QJsonObject& payment : sale.payments.value_or(QList<QJsonObject> {})) {
        for (const QLatin1StringView key :
            { QLatin1StringView("amount"), QLatin1StringView("givenAmount") }) {
            if (!within(amountOf(payment, key), money))
                return false;
        }
    }
    return true;
}

} // namespace

UnreadableSale::UnreadableSale()
    : std::runtime_error("Vente illisible : un montant ou une quantité dépasse ce qu'une caisse enregistre.")
{
}

// No payments, or an empty list, gives nothing rather than zeros, so callers can fall back on the
// sale's own amounts. A payment of another type adds to no sum.
std::optional<PaymentModels> paymentsFromSale(const Sale& sale)
{
    if (!sale.payments || sale.payments->isEmpty())
        return std::nullopt;
    double cash = 0, card = 0, cheque = 0, gift = 0, meal = 0, onAccount = 0;
    for (const QJsonObject& payment : *sale.payments) {
        const QString type = typeOf(payment);
        const double amount = amountOf(payment, QLatin1StringView("amount"));
        if (type == QLatin1StringView("CASH")) {
            const double given = amountOf(payment, QLatin1StringView("givenAmount"));
            // Cash counts what was handed over, not what was due: amount 17.5 with givenAmount 20
            // adds 20. Without a positive givenAmount the amount itself is added.
            cash += given > 0 ? given : amount;
        } else if (type == QLatin1StringView("CREDIT_CARD") || type == QLatin1StringView("CARD")) {
            card += amount;
        } else if (type == QLatin1StringView("CHECK")) {
            cheque += amount;
        } else if (type == QLatin1StringView("GIFT_CARD")) {
            gift += amount;
        } else if (type == QLatin1StringView("MEAL_TICKET")) {
            meal += amount;
        } else if (type == QLatin1StringView("ON_ACCOUNT") || type == QLatin1StringView("CREDIT")) {
            onAccount += amount;
        }
    }
    using M = ReceiptMath;
    return PaymentModels { sale.totalAmount, M::r3(cash), M::r3(card), M::r3(cheque), M::r3(gift),
        M::r3(meal), M::r3(onAccount) };
}

QString paymentModeLabelFromSale(const Sale& sale)
{
    const std::optional<PaymentModels> p = paymentsFromSale(sale);
    if (!p)
        return QStringLiteral("Non precise");
    QStringList parts;
    const std::pair<double, const char*> sums[] = { { p->cashGiven, "Especes" }, { p->cardAmount, "Carte" },
        { p->chequeAmount, "Cheque" }, { p->giftCardAmount, "Carte cadeau" },
        { p->mealTicketGross, "Carte resto" }, { p->onAccountAmount, "Credit" } };
    // The order is that of the table, not of the payments, and two card payments give one "Carte".
    // Cash and card together read "Especes + Carte".
    for (const auto& [sum, label] : sums) {
        if (sum > 0)
            parts << QString::fromLatin1(label);
    }
    return parts.isEmpty() ? QStringLiteral("Non precise") : parts.join(QStringLiteral(" + "));
}

Settlement settlementOf(const Sale& sale, const std::optional<PaymentModels>& payments)
{
    Settlement s;
    s.paid = sale.paidAmount ? *sale.paidAmount : payments ? payments->totalToPay : sale.totalAmount;
    // A recorded change wins, even when it is 0. Otherwise it is the excess paid: 20 paid on 17.5
    // gives 2.5, and an underpaid sale never yields a negative change.
    if (sale.renderedAmount)
        s.change = *sale.renderedAmount;
    else if (s.paid - sale.totalAmount > 0)
        s.change = s.paid - sale.totalAmount;
    return s;
}

PosTicket ticketFromSale(const Sale& sale)
{
    // Must come before any line is built, since the figures are copied below without further
    // checks.
    if (!readable(sale))
        throw UnreadableSale();
    PosTicket ticket;
    ticket.id = sale.id.value_or(0);
    ticket.documentNumber = sale.documentNumber ? sale.documentNumber : sale.code;
    ticket.createdAt = sale.saleDate.dateTime;
    ticket.clientName = sale.client ? sale.client->fullName() : QStringLiteral("Client Comptoir");
    ticket.paymentMode = paymentModeLabelFromSale(sale);
    const PosLineType kind = isReturn(sale) ? PosLineType::returnLine : PosLineType::sale;
    for (const Saleligne& l : sale.saleDetails) {
        PosLine line;
        line.quantity = l.quantity;
        // The unit price is worked back from the line total: 10 for a quantity of 4 gives 2.5. A
        // quantity of 0 or less gives 0, which avoids the division.
        line.unitPrice = l.quantity > 0 ? moneyDivided(l.totalTtc, l.quantity) : 0;
        line.productId = l.productId.value_or(0);
        const QString name = l.productName.value_or(QString()).trimmed();
        line.name = name.isEmpty()
            ? QStringLiteral("Article ") + (l.productId ? QString::number(*l.productId) : QString())
            : name;
        line.numberPiece = l.numberPiece;
        line.discount = 0.0;
        // The total loses its sign here; the line type, the same for all lines of the sale, tells
        // a return from a sale.
        line.totalPrice = std::fabs(l.totalTtc);
        line.lineType = kind;
        ticket.cartItems.append(line);
    }
    return ticket;
}

} // namespace zantiro::sale_ticket
