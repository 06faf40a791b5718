/*
 * Turns the texts typed for a new contract into totals, a simulated payment schedule and messages
 * saying what blocks it. The functions keep no state, so the caller runs them again after a
 * change. Sums go through the decimal money helpers instead of plain double arithmetic, which
 * keeps them exact to the millime. An instalment count over the limit is not capped: it becomes 0,
 * yields no rows, and is explained in an error text beside the field being typed in.
 */
#include "features/real_estate/presentation/contracts/contract_form_math.h"

#include "common/money/decimal_money.h"
#include "common/money/instalments.h"
#include "common/money/parse_amount.h"
#include "features/real_estate/domain/real_estate_sale.h"
#include "features/real_estate/presentation/contracts/contract_rules.h"
#include "features/real_estate/presentation/real_estate_format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zantiro {

double roundToMillime(double amount) { return Money::of(amount).toDouble(); }

// VAT is taken on the net amount and leaves the remaining amount alone. Prices of 100000 and 50000
// with a discount of 10000 give a net of 140000; a down payment of 40000 leaves 100000; VAT at 19
// is 26600, for a total of 166600.
ContractTotals contractTotals(const QList<QString>& priceTexts, const QString& discountText,
    const QString& downPaymentText, const QString& vatRateText)
{
    ContractTotals t;
    for (const QString& text : priceTexts)
        t.totalUnits = moneySum(t.totalUnits, parseAmount(text));
    t.discount = parseAmount(discountText);
    t.netAmount = std::max(0.0, moneySum(t.totalUnits, -t.discount));
    // Kept as typed even when it exceeds the net amount. Only the remaining amount is held at 0,
    // so contractDraftProblem() can still see the excess.
    t.downPayment = parseAmount(downPaymentText);
    t.remaining = std::max(0.0, moneySum(t.netAmount, -t.downPayment));
    t.vatRate = parseAmount(vatRateText);
    t.vatAmount = t.vatRate > 0 ? moneyPercent(t.netAmount, t.vatRate) : 0;
    t.totalWithVat = moneySum(t.netAmount, t.vatAmount);
    return t;
}

// Any other code, "MONTHLY" included, counts as one month. The result is thus at least 1, which
// simulateSchedule() relies on when it divides by it.
int frequencyMonths(const QString& frequency)
{
    if (frequency == u"QUARTERLY")
        return 3;
    if (frequency == u"SEMIANNUAL")
        return 6;
    if (frequency == u"ANNUAL")
        return 12;
    return 1;
}

QDate addCalendarMonths(const QDate& start, int months)
{
    if (!start.isValid())
        return {};
    // Year and month first, then the day counted from the first of that month (addMonths would
    // clamp the day to the month's end instead).
    const qint64 monthIndex = qint64(start.month() - 1) + months;
    const int year = start.year() + int(monthIndex / 12);
    const int month = int(monthIndex % 12) + 1;
    // A day the month lacks runs on into the next: 31 January plus 1 month is 1 February plus 30
    // days, so 3 March, or 2 March in a leap year.
    return QDate(year, month, 1).addDays(start.day() - 1);
}

// Gives the figure even when readInstallmentCount() finds it out of range, so that callers can
// compare it with the limit and quote it. Text that is no whole number gives 0, just like a typed
// 0.
int wholeNumberOf(const QString& text)
{
    const InstallmentCountReading reading = readInstallmentCount(text);
    switch (reading.outcome) {
    case InstallmentCountReading::Outcome::count:
        return reading.count;
    case InstallmentCountReading::Outcome::negative: {
        const AmountReading whole = readAmount(text, { .decimals = 0, .allowNegative = true });
        // Both branches stay below 0, so a negative entry is never mistaken for an empty one.
        return whole.ok() ? int(std::max(*whole.value, double(std::numeric_limits<int>::min()))) : -1;
    }
    case InstallmentCountReading::Outcome::tooMany: {
        const AmountReading whole = readAmount(text, { .decimals = 0 });
        // Held at the largest int, since converting a bigger double to int is undefined.
        return whole.ok() ? int(std::min(*whole.value, double(std::numeric_limits<int>::max())))
                          : std::numeric_limits<int>::max();
    }
    case InstallmentCountReading::Outcome::none:
        break;
    }
    return 0;
}

namespace {

// Rounds up, for a of 0 or more and b above 0: 7 by 3 gives (7 + 2) / 3 = 3, and 6 by 3 gives 2.
qint64 ceilDiv(qint64 a, qint64 b) { return (a + b - 1) / b; }

} // namespace

ScheduleResult simulateSchedule(const ScheduleInputs& in, const QString& currency)
{
    ScheduleResult r;
    const double amount = parseAmount(in.amountText);
    // In millimes, so that 2,1 at 0,3 each is 7 and not the 8 a binary quotient gives.
    const qint64 remainingMillimes = Money::of(in.remaining).millimes();
    if (amount > 0 && remainingMillimes > 0) {
        const qint64 amountMillimes = Money::of(amount).millimes();
        // An amount above 0 may still come to no whole millime and cannot divide. The largest
        // qint64 stands in, which is over the limit and so ends as too many.
        r.rawFromAmount = amountMillimes > 0 ? ceilDiv(remainingMillimes, amountMillimes)
                                             : std::numeric_limits<qint64>::max();
    }
    // Months are read with the instalment reader, but a figure over its limit still comes back
    // whole: 480 months paid quarterly make 160 instalments.
    const int months = wholeNumberOf(in.durationText);
    const int period = frequencyMonths(in.frequency);
    // A part period counts as a full one: 7 months paid quarterly give 3 instalments, the last due
    // at month 9.
    r.rawFromDuration = months < 1 ? 0 : ceilDiv(months, period);

    qint64 raw = 0;
    switch (in.mode) {
    case ScheduleInputMode::count:
        raw = wholeNumberOf(in.countText);
        break;
    case ScheduleInputMode::amount:
        raw = r.rawFromAmount;
        break;
    case ScheduleInputMode::duration:
        raw = r.rawFromDuration;
        break;
    }
    // A negative typed count passes through unchanged; the tests below treat it as no schedule.
    r.count = raw > kMaxInstallmentCount ? 0 : int(raw);

    const auto tooMany = [](const char* start, qint64 count) -> QString {
        return QString::fromUtf8(start) + QString::number(count) + QStringLiteral(" échéances (max ")
            + QString::number(kMaxInstallmentCount) + QLatin1Char(')');
    };
    // Reads the text again because r.count is already 0 when the limit is passed.
    if (in.mode == ScheduleInputMode::count && wholeNumberOf(in.countText) > kMaxInstallmentCount)
        r.countError = QStringLiteral("Maximum %1 échéances").arg(kMaxInstallmentCount);
    else if (in.mode != ScheduleInputMode::count && r.count >= 1)
        r.countHint = QStringLiteral("Calculé : %1 échéance").arg(r.count) + plural(r.count);
    if (in.mode == ScheduleInputMode::amount && r.rawFromAmount > kMaxInstallmentCount)
        r.amountError = tooMany("Trop faible : ", r.rawFromAmount);
    else if (in.mode != ScheduleInputMode::amount && in.remaining > 0 && r.count > 0)
        r.amountHint = QStringLiteral("Calculé : ")
            + contractMoney(moneyDivided(in.remaining, r.count), currency) + QStringLiteral(" / échéance");
    if (in.mode == ScheduleInputMode::duration && r.rawFromDuration > kMaxInstallmentCount) {
        r.durationError = tooMany("Trop long : ", r.rawFromDuration);
    } else if (in.mode == ScheduleInputMode::duration && r.count > 0) {
        // An otherwise empty contract, made only to borrow its wording for the frequency.
        RealEstateClientContract named;
        named.paymentFrequency = in.frequency;
        r.durationHint = QStringLiteral("Soit %1 échéance").arg(r.count) + plural(r.count)
            + QStringLiteral(" en périodicité ") + named.paymentFrequencyLabel().toLower();
    }

    const int n = r.count;
    if (n <= 0 || in.remaining <= 0)
        return r;
    r.rows.reserve(n);
    if (in.mode != ScheduleInputMode::amount) {
        // The schedule signing will generate, to the millime.
        const QList<Money> shares = evenInstalments(Money::of(in.remaining), n);
        // Counting from 1 puts the first due date one period after the contract date, not on it.
        for (int i = 1; i <= n; ++i)
            r.rows.append({ i, addCalendarMonths(in.contractDate, period * i), shares.at(i - 1).toDouble() });
        return r;
    }
    for (int i = 1; i <= n; ++i) {
        // The last row takes what is left: 1000 at 300 each gives 4 rows, three of 300 and one of
        // 100. As the count was rounded up, that rest is above 0 and no more than one full amount.
        const double share = i < n
            ? amount
            : (Money::of(in.remaining) - Money::of(amount) * Decimal::of(std::int64_t(n - 1), 0)).toDouble();
        r.rows.append({ i, addCalendarMonths(in.contractDate, period * i), share });
    }
    return r;
}

// Returns the first problem found, or an empty string when there is none. A down payment equal to
// the net amount passes.
QString contractDraftProblem(bool hasBuyer, qsizetype unitCount, const ContractTotals& totals)
{
    if (!hasBuyer)
        return QStringLiteral("Sélectionnez ou créez un client acheteur.");
    if (unitCount == 0)
        return QStringLiteral("Ajoutez au moins une unité au contrat.");
    if (totals.downPayment > totals.netAmount)
        return QStringLiteral("L'acompte ne peut pas dépasser le montant net du contrat.");
    return {};
}

// A negative count is refused even when nothing remains to pay. Otherwise a count below 1, such as
// the 0 simulateSchedule() gives for too many, matters only while an amount remains.
QString contractSigningProblem(ScheduleInputMode mode, const QString& countText, int count, double remaining)
{
    if (mode == ScheduleInputMode::count) {
        const InstallmentCountReading reading = readInstallmentCount(countText);
        if (reading.outcome == InstallmentCountReading::Outcome::negative)
            return reading.message();
    }
    if (count < 1 && remaining > 0)
        return QStringLiteral(
            "Indiquez un nombre d'échéances valide dans l'onglet \"Échéancier & Paiements\".");
    return {};
}

} // namespace zantiro
