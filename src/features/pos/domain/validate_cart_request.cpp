/*
 * Turns the amounts entered at payment into the lines of a sale request, and writes that request
 * as a JSON body. fromPaymentResult builds the lines; toSaleDtoJson then writes the request,
 * calling PaymentLineDto::toJson for each line, which calls GiftCardLineDto::toJson for each
 * voucher. Line amounts are rounded with r3 when they are built and again when they are written,
 * while the global discount is rounded only when written.
 */
#include "features/pos/domain/validate_cart_request.h"

#include "common/money/decimal_money.h"
#include "common/money/receipt_math.h"

#include <QJsonArray>

namespace zantiro {

namespace {

// Describes a single voucher worth the whole amount: with an availability of 1, the unit price and
// the total are the same figure.
GiftCardLineDto voucher(const QString& type, double amount, double discount)
{
    return GiftCardLineDto { type, amount, amount, 1, discount };
}

PaymentLineDto payment(const QString& type, double amount)
{
    PaymentLineDto line;
    line.paymentType = type;
    line.amount = amount;
    return line;
}

} // namespace

QJsonObject GiftCardLineDto::toJson() const
{
    return QJsonObject {
        { QStringLiteral("ticketType"), ticketType },
        { QStringLiteral("ticketPrice"), ReceiptMath::r3(ticketPrice) },
        { QStringLiteral("ticketPriceTotal"), ReceiptMath::r3(ticketPriceTotal) },
        { QStringLiteral("ticketAvailability"), ticketAvailability },
        { QStringLiteral("discount"), ReceiptMath::r3(discount) },
    };
}

QJsonObject PaymentLineDto::toJson() const
{
    QJsonObject json { { QStringLiteral("paymentType"), paymentType } };
    // Presence decides here, not content: an optional that is set is written even when it holds 0
    // or an empty text.
    if (status)
        json.insert(QStringLiteral("status"), *status);
    json.insert(QStringLiteral("amount"), ReceiptMath::r3(amount));
    if (givenAmount)
        json.insert(QStringLiteral("givenAmount"), ReceiptMath::r3(*givenAmount));
    if (!giftCards.isEmpty()) {
        QJsonArray cards;
        for (const GiftCardLineDto& card : giftCards)
            cards.append(card.toJson());
        json.insert(QStringLiteral("giftCards"), cards);
    }
    return json;
}

// Zero or negative amounts give no line, so a payment without any positive amount yields an empty
// list rather than an error. No check is made here that the lines add up to the sale.
ValidateCartRequest ValidateCartRequest::fromPaymentResult(qint64 shoppingCartId, const PaymentModels& models,
    std::optional<qint64> clientId, const QString& idempotencyKey, std::optional<qint64> originalSaleId,
    const QString& type, double globalDiscountAmount)
{
    using R = ReceiptMath;
    QList<PaymentLineDto> lines;
    // The line's amount is the cash applied to the sale, not the cash received. With 40 applied
    // and 50 given, it carries amount 40 and givenAmount 50.
    if (const double cash = models.cashApplied(); cash > 0) {
        PaymentLineDto line = payment(QStringLiteral("CASH"), R::r3(cash));
        line.givenAmount = R::r3(models.cashGiven);
        lines.append(line);
    }
    if (models.cardAmount > 0)
        lines.append(payment(QStringLiteral("CREDIT_CARD"), R::r3(models.cardAmount)));
    if (models.chequeAmount > 0)
        lines.append(payment(QStringLiteral("CHECK"), R::r3(models.chequeAmount)));
    if (models.giftCardAmount > 0) {
        PaymentLineDto line = payment(QStringLiteral("GIFT_CARD"), R::r3(models.giftCardAmount));
        // The voucher takes the line's rounded amount, not the raw model value, so that the two
        // figures cannot differ.
        line.giftCards = { voucher(QStringLiteral("GIFT_CARD"), line.amount, 0) };
        lines.append(line);
    }
    if (models.mealTicketGross > 0) {
        // The face value, not the net: the 10 % travels as the voucher's discount.
        PaymentLineDto line = payment(QStringLiteral("MEAL_TICKET"), R::r3(models.mealTicketGross));
        // The discount is taken from the rounded face value: a gross of 20 gives a line of 20
        // holding one voucher of 20 with a discount of 2.
        line.giftCards
            = { voucher(QStringLiteral("MEAL_TICKET"), line.amount, moneyTimes(line.amount, 0.1)) };
        lines.append(line);
    }
    if (models.onAccountAmount > 0) {
        PaymentLineDto line = payment(QStringLiteral("ON_ACCOUNT"), R::r3(models.onAccountAmount));
        line.status = QStringLiteral("PENDING");
        lines.append(line);
    }

    // Designated initializers must follow the order in which the struct declares its members;
    // moving a member there means moving it here too, or this no longer compiles.
    return ValidateCartRequest { .shoppingCartId = shoppingCartId,
        .payments = lines,
        .clientId = clientId,
        .pointOfSale = 1,
        .globalDiscountAmount = globalDiscountAmount,
        .type = type,
        .originalSaleId = originalSaleId,
        .idempotencyKey = idempotencyKey };
}

QJsonObject ValidateCartRequest::toSaleDtoJson() const
{
    QJsonObject json;
    if (clientId)
        json.insert(QStringLiteral("clientId"), *clientId);
    json.insert(QStringLiteral("pointOfSale"), pointOfSale);
    json.insert(QStringLiteral("globalDiscountAmount"), ReceiptMath::r3(globalDiscountAmount));
    json.insert(QStringLiteral("type"), type);
    if (originalSaleId)
        json.insert(QStringLiteral("originalSaleId"), *originalSaleId);
    QJsonArray lines;
    for (const PaymentLineDto& line : payments)
        lines.append(line.toJson());
    json.insert(QStringLiteral("payments"), lines);
    return json;
}

} // namespace zantiro
