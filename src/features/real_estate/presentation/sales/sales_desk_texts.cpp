/*
 * Turns units, contracts, reservations and instalments into the titles, subtitles, chip texts and
 * colours that the sales lists display. The functions keep no state between calls: each works from
 * its arguments, and the time used for the expiry warning is passed in by the caller. Status codes
 * are matched by exact text, and a code without a case of its own gets the function's last colour.
 * Two helpers work on whole lists, one picking the open reservations and one ordering instalments
 * by due date.
 */
#include "features/real_estate/presentation/sales/sales_desk_texts.h"

#include "common/dates/day_text.h"
#include "common/money/money3.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"

#include <algorithm>

namespace zantiro::sales_desk {

using namespace real_estate_ui;

namespace {

// The shortest exact form, a whole number keeping ".0" (85 -> 85.0).
QString shortestDecimal(double value)
{
    // 17 significant digits read back as the same double but can show noise: 0.1 gives
    // 0.10000000000000001. The 15-digit form gives 0.1, and it replaces the long one only when it
    // parses back to the very same value.
    QString text = QString::number(value, 'g', 17);
    const QString shorter = QString::number(value, 'g', 15);
    if (shorter.toDouble() == value)
        text = shorter;
    // A text with an exponent, such as 1e+20, is left alone, since ".0" after it would no longer
    // be a number.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

const QColor kSlate = AppTheme::colors().slateDeep;

} // namespace

QString unitSubtitle(const RealEstateUnit& unit)
{
    // The separator belongs to the area part, so a unit without an area starts directly with its
    // price, and one with neither shows just "-".
    QString text;
    if (unit.surfaceArea)
        text = shortestDecimal(*unit.surfaceArea) + QStringLiteral(" m² · ");
    return text + (unit.salePrice ? moneyTnd(*unit.salePrice) : QStringLiteral("-"));
}

QColor unitStatusColour(const QString& status)
{
    if (status == u"AVAILABLE")
        return kGreen;
    if (status == u"RESERVED")
        return kAmber;
    if (status == u"SOLD")
        return kBlue;
    if (status == u"DELIVERED")
        return kViolet;
    return kGrey;
}

QString contractTitle(const RealEstateClientContract& contract)
{
    // An empty number counts as missing. The fallback uses the id, so id 7 gives "Contrat #7";
    // without an id the text stops after the "#".
    if (contract.contractNumber && !contract.contractNumber->isEmpty())
        return *contract.contractNumber;
    return QStringLiteral("Contrat #") + (contract.id ? QString::number(*contract.id) : QString());
}

QString contractSubtitle(const RealEstateClientContract& contract)
{
    return DayText::slashed(contract.contractDate) + QStringLiteral("  ·  Total : ")
        + moneyTnd(contract.totalAmount) + QStringLiteral("  ·  Reste : ")
        + moneyTnd(contract.remainingAmount) + QStringLiteral("  ·  ") + contract.paymentModeLabel();
}

QColor contractStatusColour(const QString& status)
{
    if (status == u"SIGNED")
        return kBlue;
    if (status == u"COMPLETED")
        return kGreen;
    if (status == u"CANCELED")
        return kRed;
    return kSlate;
}

bool expiresSoon(const RealEstateReservation& reservation, const QDateTime& now)
{
    // Whole days toward zero: 3 d 23 h is 3, -1 d 5 h is -1.
    const qint64 seconds = now.secsTo(reservation.expirationDate);
    // The division drops the part day, so the limit is really just under four days: 3 d 23 h is
    // 342000 s, which gives 3 and is soon, while exactly 4 d is 345600 s, which gives 4 and is
    // not.
    return seconds / 86400 <= 3;
}

QString reservationTitle(const RealEstateReservation& reservation)
{
    return reservation.unitDisplayLabel() + QStringLiteral(" — ") + reservation.contactLabel();
}

QString reservationSubtitle(const RealEstateReservation& r, const QDateTime& now)
{
    QString text = QStringLiteral("Acompte : ") + moneyTnd(r.depositAmount);
    if (const std::optional<QString> mode = r.depositPaymentModeLabel())
        text += QStringLiteral(" (") + *mode + QStringLiteral(")");
    // Reference, bank and due date are added only for a deposit paid by "check or traite", and
    // each is left out on its own when absent.
    if (r.depositIsCheckOrTraite()) {
        if (r.depositReference && !r.depositReference->isEmpty())
            text += QStringLiteral(" n°") + *r.depositReference;
        if (r.depositBank && !r.depositBank->isEmpty())
            text += QStringLiteral(" — ") + *r.depositBank;
        if (r.depositDueDate)
            text += QStringLiteral(" (éch. ") + DayText::slashed(*r.depositDueDate) + QStringLiteral(")");
    }
    text += QStringLiteral("  ·  Expire le ") + DayText::slashed(r.expirationDate);
    if (expiresSoon(r, now))
        text += QStringLiteral("  ⚠ bientôt");
    return text + QStringLiteral("  ·  ") + r.statusLabel();
}

QList<RealEstateReservation> openReservations(const QList<RealEstateReservation>& reservations)
{
    // canCancel() alone decides what counts as open; no status text is compared here.
    QList<RealEstateReservation> open;
    for (const RealEstateReservation& r : reservations)
        if (r.canCancel())
            open.append(r);
    return open;
}

QString scheduleTitle(const RealEstatePaymentSchedule& s)
{
    return QStringLiteral("Échéance n°") + QString::number(s.installmentNumber)
        + QStringLiteral(" — Contrat #") + QString::number(s.contractId);
}

QString scheduleSubtitle(const RealEstatePaymentSchedule& s)
{
    QString text = QStringLiteral("Échéance : ") + DayText::slashed(s.dueDate)
        + QStringLiteral("  ·  Prévu : ") + moneyTnd(s.plannedAmount) + QStringLiteral("  ·  Payé : ")
        + moneyTnd(s.paidAmount);
    // A remainder of zero or below drops the whole part, so a settled instalment ends at the paid
    // amount.
    if (s.remainingAmount > 0)
        text += QStringLiteral("  ·  Reste : ") + moneyTnd(s.remainingAmount);
    return text;
}

QString scheduleChip(const RealEstatePaymentSchedule& s)
{
    // Lateness replaces the status label. scheduleChipColour tests it first as well, so text and
    // colour must change together.
    return s.late ? QStringLiteral("En retard") : s.statusLabel();
}

QColor scheduleChipColour(const RealEstatePaymentSchedule& s)
{
    // Must stay ahead of the status tests: a late instalment that is PARTIAL is red, not amber.
    if (s.late)
        return kRed;
    if (s.status == u"PAID")
        return kGreen;
    if (s.status == u"PARTIAL")
        return kAmber;
    if (s.status == u"CANCELED")
        return kSlate;
    return kBlue;
}

QList<RealEstatePaymentSchedule> byDueDate(QList<RealEstatePaymentSchedule> schedule)
{
    // The stable sort keeps instalments due on the same day in the order they came. The list is
    // taken by value, so the caller's own order is untouched.
    std::ranges::stable_sort(schedule, {}, &RealEstatePaymentSchedule::dueDate);
    return schedule;
}

} // namespace zantiro::sales_desk
