/*
 * Weighs the typed lines of a settlement against what a debt still owes. The functions here are
 * pure: the amount owed comes in with the call and no state is kept between calls.
 * settlementError() is to be asked before settlementPlan(), which passes over lines without an
 * amount and caps the rest but reports no problem. Both read a line's amount through
 * SettlementLine::amount(), so figures, checks and payments agree on what was typed.
 */
#include "features/debts/presentation/sheets/invoice_settlement.h"

#include "features/debts/presentation/sheets/debt_payment_sheet.h"

#include <QDateTime>

#include <algorithm>

namespace zantiro {

namespace {

// Slack for sums of typed amounts against what is owed.
constexpr double kTolerance = 0.000000001;
// Less than this still open counts as settled.
constexpr double kSettled = 0.0009;

// Text made of blanks alone counts as none, so the request's optional field stays unset instead of
// holding an empty string.
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

double SettlementLine::amount() const { return typedAmount(amountText); }

SettlementFigures settlementFigures(double remaining, const QList<SettlementLine>& lines)
{
    SettlementFigures figures;
    for (const SettlementLine& line : lines) {
        const double amount = line.amount();
        figures.total += amount;
        if (line.paymentType != PaymentType::CASH)
            figures.nonCashTotal += amount;
        else if (amount > 0)
            figures.hasCash = true;
    }
    // With 100 owed, 60 by card and 50 in cash, the total is 110, 100 is applied and the change is
    // 10. With 110 by card alone hasCash stays false, so the change is 0.
    figures.applied = std::min(figures.total, remaining);
    figures.change = figures.hasCash && figures.total > remaining ? figures.total - remaining : 0;
    return figures;
}

double settlementStillOpen(double remaining, const QList<SettlementLine>& lines, qsizetype except)
{
    double others = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i != except)
            others += lines.at(i).amount();
    }
    // With 100 owed, 30 on the other lines leaves 70 and 130 leaves 0. The upper bound is raised
    // to 0 because std::clamp is undefined when its high bound is under its low one, as a negative
    // remaining would make it.
    return std::clamp(remaining - others, 0.0, std::max(remaining, 0.0));
}

std::optional<QString> settlementError(double remaining, const QList<SettlementLine>& lines)
{
    const SettlementFigures figures = settlementFigures(remaining, lines);
    // Negated rather than written as <= 0, so that a NaN total is refused too.
    if (!(figures.total > 0))
        return QStringLiteral("Saisissez au moins un montant.");
    // Sums of binary fractions can land just above the exact value: 0.1 + 0.2 compares greater
    // than 0.3 without the slack.
    if (figures.nonCashTotal > remaining + kTolerance)
        return QStringLiteral("Le total hors espèces (%1) dépasse le reste à payer (%2).")
            .arg(debtAmountText(figures.nonCashTotal), debtAmountText(remaining));
    for (const SettlementLine& line : lines) {
        if (line.amount() > 0 && line.hasInstrument() && line.number.trimmed().isEmpty())
            return line.paymentType == PaymentType::CHEQUE
                ? QStringLiteral("Renseignez le numéro du chèque.")
                : QStringLiteral("Renseignez la référence du virement.");
    }
    return std::nullopt;
}

SettlementPlan settlementPlan(
    double remaining, const QList<SettlementLine>& lines, const PaymentContext& context)
{
    // The other modes never exceed what is owed, so each is recorded whole; cash covers the rest
    // and its change adds up to the change shown.
    QList<SettlementLine> ordered;
    std::copy_if(lines.cbegin(), lines.cend(), std::back_inserter(ordered),
        [](const SettlementLine& line) { return line.paymentType != PaymentType::CASH; });
    std::copy_if(lines.cbegin(), lines.cend(), std::back_inserter(ordered),
        [](const SettlementLine& line) { return line.paymentType == PaymentType::CASH; });

    SettlementPlan plan;
    double open = remaining;
    for (const SettlementLine& line : ordered) {
        const double amount = line.amount();
        if (!(amount > 0))
            continue;
        if (!(open > 0))
            break;
        // With 100 owed, 50 in cash and 60 by card, the card is recorded for 60 and the cash then
        // takes 40. putCash() gets both the 50 and the 40.
        const double take = std::min(amount, open);
        DebtPaymentRequest request;
        request.amount = debtAmountText(take);
        request.paymentType = line.paymentType;
        putContext(request, context);
        putCash(request, line.paymentType, amount, take);
        if (line.hasInstrument()) {
            request.bank = trimmedOrNone(line.bank);
            request.numberInstrument = trimmedOrNone(line.number);
            if (line.day)
                request.dueDate = settlementDayText(*line.day);
        }
        plan.payments.append(request);
        open -= take;
    }
    plan.leftOpen = open > kSettled ? open : 0;
    return plan;
}

QString settlementDayText(QDate day)
{
    // PayInvoiceDebtSheet reads this text back with Qt::ISODateWithMs, so the format must stay one
    // that it parses.
    return QDateTime(day, QTime(0, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace zantiro
