/*
 * Turns contract data into the words, colours and verdicts the pages show, and checks what the
 * user types before it is sent. The functions keep no state: an input goes in, and a text, a tone
 * or an outcome comes out. Checks and their messages are separate steps, so a caller first reads
 * the outcome and then asks for its wording, which is empty when there is nothing to refuse.
 * Status codes are compared exactly, and an unlisted code falls to the last return of its
 * function.
 */
#include "features/real_estate/presentation/contracts/contract_rules.h"

#include "common/money/fixed_decimals.h"
#include "common/money/money3.h"
#include "common/money/parse_amount.h"
#include "core/network/api_error.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/real_estate_format.h"

#include <QStringList>

#include <cmath>

namespace zantiro {

QString InstallmentCountReading::message() const
{
    switch (outcome) {
    case Outcome::negative:
        return QStringLiteral("Le nombre d'échéances doit être positif ou nul (0 = pas d'échéancier).");
    case Outcome::tooMany:
        return QStringLiteral("Le nombre d'échéances ne peut pas dépasser %1.").arg(kMaxInstallmentCount);
    case Outcome::none:
    case Outcome::count:
        break;
    }
    return {};
}

InstallmentCountReading readInstallmentCount(const QString& text)
{
    // Negative numbers are let through the reader so that -3 can be refused with its own message
    // instead of passing for unreadable text.
    const AmountRule whole { .decimals = 0, .allowNegative = true, .kind = AmountKind::quantity };
    const AmountReading reading = readAmount(text, whole);
    if (!reading.ok()) {
        // A whole number too long to read is still far above the limit.
        if (reading.problem == AmountProblem::tooLarge || reading.problem == AmountProblem::tooManyDigits)
            return { text.trimmed().startsWith(QLatin1Char('-'))
                    ? InstallmentCountReading::Outcome::negative
                    : InstallmentCountReading::Outcome::tooMany };
        return {};
    }
    const double value = *reading.value;
    if (value < 0)
        return { InstallmentCountReading::Outcome::negative };
    if (value > kMaxInstallmentCount)
        return { InstallmentCountReading::Outcome::tooMany };
    // The value now lies between 0 and 360, so the conversion to int cannot overflow; 360 itself
    // is accepted and 361 was refused above.
    return { InstallmentCountReading::Outcome::count, int(value) };
}

QString contractMoney(double amount, const QString& currency)
{
    QString written = moneyTnd(amount);
    const QString code = currency.trimmed().isEmpty() ? QStringLiteral("TND") : currency.trimmed();
    // Just the three letters are cut, so the space before them stays to separate the amount from
    // the contract's code. A text with another ending is left whole.
    if (written.endsWith(QLatin1String("TND")))
        written.chop(3);
    return written + code;
}

// The day is taken in the date's own time zone, without conversion; an invalid date gives an empty
// text.
QString contractDay(const QDateTime& date) { return date.date().toString(QStringLiteral("yyyy-MM-dd")); }

Tone contractStatusTone(const QString& status)
{
    if (status == u"SIGNED")
        return Tone::success;
    if (status == u"CANCELED")
        return Tone::neutral;
    if (status == u"COMPLETED")
        return Tone::info;
    return Tone::warning;
}

QColor installmentStatusColor(const QString& status)
{
    const AppColors& colors = AppTheme::colors();
    if (status == u"PARTIAL")
        return colors.draftChip;
    if (status == u"PAID")
        return colors.toneSuccess;
    if (status == u"LATE")
        return colors.alertRed;
    return colors.mutedText;
}

bool isInstallmentPayable(const QString& contractStatus, const QString& installmentStatus)
{
    // Refuses by exclusion on the instalment's side: LATE, PARTIAL or a code not known here stay
    // payable as long as the contract is signed.
    return contractStatus == u"SIGNED" && installmentStatus != u"PAID" && installmentStatus != u"CANCELED";
}

QString installmentSubtitle(const RealEstatePaymentSchedule& s, const QString& currency)
{
    QString line = QStringLiteral("Prévu : ") + contractMoney(s.plannedAmount, currency)
        + QStringLiteral("  ·  Payé : ") + contractMoney(s.paidAmount, currency)
        + QStringLiteral("  ·  Reste : ") + contractMoney(s.remainingAmount, currency);
    // A payment date on an instalment with another status, LATE for example, is left out of the
    // line.
    if (s.paidDate) {
        if (s.status == u"PAID")
            line += QStringLiteral("  ·  Payée le ") + contractDay(*s.paidDate);
        else if (s.status == u"PARTIAL")
            line += QStringLiteral("  ·  Dernier paiement le ") + contractDay(*s.paidDate);
    }
    if (s.paymentReference && !s.paymentReference->isEmpty())
        line += QStringLiteral("  ·  n°") + *s.paymentReference;
    if (s.paymentBank && !s.paymentBank->isEmpty())
        line += QStringLiteral(" — ") + *s.paymentBank;
    return line;
}

PaymentProblem checkPayment(double amount, double remaining, const QDateTime& date, const QDateTime& now)
{
    // Written as a negation so that NaN, which compares false with everything, is refused as well.
    if (!(amount > 0))
        return PaymentProblem::notPositive;
    // Paying exactly what remains is accepted: with 500 left, 500 passes and 500.001 is refused.
    if (amount > remaining)
        return PaymentProblem::aboveRemaining;
    if (date > now)
        return PaymentProblem::future;
    return PaymentProblem::none;
}

QString paymentProblemMessage(PaymentProblem problem)
{
    switch (problem) {
    case PaymentProblem::notPositive:
        return QStringLiteral("Indiquez un montant supérieur à zéro.");
    case PaymentProblem::aboveRemaining:
        return QStringLiteral("Le montant saisi dépasse le reste à payer de cette échéance.");
    case PaymentProblem::future:
        return QStringLiteral("La date de paiement ne peut pas être dans le futur.");
    case PaymentProblem::none:
        break;
    }
    return {};
}

bool isOutcomeUnknown(const std::exception_ptr& failure)
{
    // No failure means there is no doubt to settle.
    if (!failure)
        return false;
    try {
        // Rethrowing is how the type held by an exception_ptr is examined. An ApiError with status
        // 409 gives false, one without a status gives true.
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        // A status is the server's answer; without one the request got no answer.
        return error.status().value_or(0) <= 0;
    } catch (...) {
        // Another kind of exception says nothing of what the server did, so the outcome counts as
        // unknown.
        return true;
    }
}

QString fieldAmount(double amount) { return fixedDecimals(amount, 3); }

} // namespace zantiro
