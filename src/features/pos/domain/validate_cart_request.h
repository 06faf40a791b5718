#pragma once

#include "features/pos/public/payment_models.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The voucher detail of a gift-card or meal-ticket payment line.
struct GiftCardLineDto {
    QString ticketType; // "GIFT_CARD" or "MEAL_TICKET"
    double ticketPrice = 0;
    double ticketPriceTotal = 0;
    int ticketAvailability = 1;
    double discount = 0; // meal tickets: the 10 % that does not settle the sale

    QJsonObject toJson() const;
};

struct PaymentLineDto {
    QString paymentType;
    double amount = 0;
    std::optional<double> givenAmount; // the cash line: what was handed over
    std::optional<QString> status; // the amount on account: "PENDING"
    QList<GiftCardLineDto> giftCards;

    // Amounts rounded to 3 decimals; "status", "givenAmount" and "giftCards" only when the line has them.
    QJsonObject toJson() const;
};

// The request that turns the server cart into a sale.
struct ValidateCartRequest {
    qint64 shoppingCartId = 0; // goes into the path, not the body
    QList<PaymentLineDto> payments;
    std::optional<qint64> clientId;
    int pointOfSale = 1;
    double globalDiscountAmount = 0; // dinars
    QString type = QStringLiteral("SALE"); // or "RETURN"
    std::optional<qint64> originalSaleId;
    QString idempotencyKey; // sent as a header, never in the body

    // Lines in a fixed order (cash, card, cheque, gift card, meal tickets, on account), each only
    // for a positive amount.
    static ValidateCartRequest fromPaymentResult(qint64 shoppingCartId, const PaymentModels& models,
        std::optional<qint64> clientId, const QString& idempotencyKey, std::optional<qint64> originalSaleId,
        const QString& type, double globalDiscountAmount);

    // "clientId" and "originalSaleId" are left out, not null, when absent; "payments" is always there.
    QJsonObject toSaleDtoJson() const;
};

} // namespace zantiro
