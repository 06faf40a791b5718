/*
 * Translates payment types to backend names, to French display labels, and from backend text back
 * to the enum. Reading accepts more names than writing produces, so a round trip may change the
 * text: "GIFT_CARD" reads as ON_ACCOUNT and is written back as "ON_ACCOUNT".
 */
#include "features/debts/public/payment_type.h"

namespace zantiro::PaymentTypeBackend {

QString toBackend(PaymentType type)
{
    switch (type) {
    case PaymentType::CASH:
        return QStringLiteral("CASH");
    case PaymentType::CARD:
        return QStringLiteral("CREDIT_CARD");
    case PaymentType::TRANSFER:
        return QStringLiteral("BANK_TRANSFER");
    case PaymentType::CHEQUE:
        return QStringLiteral("CHECK");
    case PaymentType::ON_ACCOUNT:
        return QStringLiteral("ON_ACCOUNT");
    }
    // Reached only for a value outside the enum; label() falls back to cash in the same way.
    return QStringLiteral("CASH");
}

QString label(PaymentType type)
{
    switch (type) {
    case PaymentType::CASH:
        return QStringLiteral("Espèces");
    case PaymentType::CARD:
        return QStringLiteral("Carte bancaire");
    case PaymentType::TRANSFER:
        return QStringLiteral("Virement");
    case PaymentType::CHEQUE:
        return QStringLiteral("Chèque");
    case PaymentType::ON_ACCOUNT:
        return QStringLiteral("À crédit");
    }
    return QStringLiteral("Espèces");
}

PaymentType fromBackend(const QString& text)
{
    // Spaces around the name and letter case do not matter: " cheque " gives CHEQUE.
    const QString name = text.trimmed().toUpper();
    if (name == u"CREDIT_CARD" || name == u"CARD")
        return PaymentType::CARD;
    if (name == u"CHECK" || name == u"CHEQUE" || name == u"TRAITE")
        return PaymentType::CHEQUE;
    if (name == u"BANK_TRANSFER" || name == u"TRANSFER")
        return PaymentType::TRANSFER;
    if (name == u"ON_ACCOUNT" || name == u"GIFT_CARD" || name == u"MEAL_TICKET")
        return PaymentType::ON_ACCOUNT;
    // Empty and unknown names end here too, not only "CASH".
    return PaymentType::CASH;
}

} // namespace zantiro::PaymentTypeBackend
