#pragma once

#include <QList>
#include <QString>

namespace zantiro {

// The mode of a debt payment.
enum class PaymentType { CASH, CARD, TRANSFER, CHEQUE, ON_ACCOUNT };

// Every mode, in the order every mode picker lists them.
inline const QList<PaymentType> kPaymentTypes = { PaymentType::CASH, PaymentType::CARD, PaymentType::TRANSFER,
    PaymentType::CHEQUE, PaymentType::ON_ACCOUNT };

namespace PaymentTypeBackend {

// The name the server is sent ("CREDIT_CARD", "BANK_TRANSFER", "CHECK"...).
QString toBackend(PaymentType type);
// The French label ("Espèces", "Carte bancaire"...).
QString label(PaymentType type);
// Trimmed and upper-cased, then matched against the server's names and their older forms
// ("CHEQUE", "TRAITE"; gift cards and meal tickets count as on account). Never fails: anything
// unknown, the empty text included, is cash.
PaymentType fromBackend(const QString& text);

} // namespace PaymentTypeBackend

} // namespace zantiro
