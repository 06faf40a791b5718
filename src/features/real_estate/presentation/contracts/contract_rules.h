#pragma once

#include "core/theme/theme_roles.h"
#include "features/real_estate/domain/real_estate_sale.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>

namespace zantiro {

// What the contract pages write and check, the same on the sheet, the contracts page and the
// contract form.

// The most instalments a signature asks for.
inline constexpr int kMaxInstallmentCount = 360;

// A typed instalment count: blanks around it ignored, Arabic digits read as Latin ones.
struct InstallmentCountReading {
    enum class Outcome {
        none, // not a whole number: nothing happens, nothing is said
        negative,
        tooMany,
        count, // 0 to 360: signed with it
    };
    Outcome outcome = Outcome::none;
    int count = 0;

    // The refusal for negative and tooMany; empty otherwise.
    QString message() const;
};
InstallmentCountReading readInstallmentCount(const QString& text);

// An amount in the real-estate money format with the contract's currency code after it ("TND"
// when it names none): 125 000,000 EUR.
QString contractMoney(double amount, const QString& currency);
// 2025-03-05.
QString contractDay(const QDateTime& date);

// The badge tone of a contract status (a draft's for any other code).
Tone contractStatusTone(const QString& status);
// The chip colour of an instalment status (grey for any other code).
QColor installmentStatusColor(const QString& status);

// A payment may be recorded on the instalment: the contract is signed and the instalment is
// neither paid nor cancelled.
bool isInstallmentPayable(const QString& contractStatus, const QString& installmentStatus);

// The tile's line under its title: planned, paid, remaining, the last payment's date for a paid or
// partial instalment, the reference and the bank.
QString installmentSubtitle(const RealEstatePaymentSchedule& installment, const QString& currency);

// Why a payment typed in the dialog is refused, checked in this order.
enum class PaymentProblem { none, notPositive, aboveRemaining, future };
// The amount is compared with the remaining one exactly; the date with the clock's now.
PaymentProblem checkPayment(double amount, double remaining, const QDateTime& date, const QDateTime& now);
QString paymentProblemMessage(PaymentProblem problem);

// A failed write the server did not answer (lost connection, cut answer): it may have been carried
// out, so the page reads what the server holds instead of assuming nothing changed.
bool isOutcomeUnknown(const std::exception_ptr& failure);

// A decimal with a point and three decimals, as the payment and leasing fields start: 40000.000.
QString fieldAmount(double amount);

} // namespace zantiro
