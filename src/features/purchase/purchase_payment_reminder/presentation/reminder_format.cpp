/*
 * Turns the raw fields of one instrument into the French words, figures and tones that the table,
 * the cards and the dialogs show. The functions keep no state and compare the server's codes
 * exactly, case included. An absent value becomes a dash, an empty number or a day the caller
 * supplies, so a line with gaps can still be shown.
 */
#include "features/purchase/purchase_payment_reminder/presentation/reminder_format.h"

#include "common/dates/day_text.h"
#include "common/money/money3.h"
#include "core/theme/app_theme.h"

namespace zantiro::reminder {

QString amountText(double amount) { return money3(amount); }

QString dateText(const std::optional<QDateTime>& date)
{
    return date ? DayText::slashed(date->date()) : QStringLiteral("-");
}

QString paymentTypeLabel(const QString& type)
{
    return type == QLatin1String("CHECK") ? QStringLiteral("Chèque") : QStringLiteral("Traite");
}

// A status added here needs its case in dueStatusTone() too: the two chains are separate, and a
// code neither knows reads "À venir" in the info tone. "CANCELED" with one L, the instrument's own
// status, would end there as well.
QString dueStatusLabel(const QString& dueStatus)
{
    if (dueStatus == QLatin1String("DUE_TODAY"))
        return QStringLiteral("Échéance aujourd’hui");
    if (dueStatus == QLatin1String("OVERDUE"))
        return QStringLiteral("En retard");
    if (dueStatus == QLatin1String("COMPLETED"))
        return QStringLiteral("Payé");
    if (dueStatus == QLatin1String("CANCELLED"))
        return QStringLiteral("Annulé");
    if (dueStatus == QLatin1String("REJECTED"))
        return QStringLiteral("Rejeté");
    return QStringLiteral("À venir");
}

Tone dueStatusTone(const QString& dueStatus)
{
    if (dueStatus == QLatin1String("DUE_TODAY"))
        return Tone::warning;
    if (dueStatus == QLatin1String("OVERDUE"))
        return Tone::danger;
    if (dueStatus == QLatin1String("COMPLETED"))
        return Tone::success;
    if (dueStatus == QLatin1String("CANCELLED") || dueStatus == QLatin1String("REJECTED"))
        return Tone::neutral;
    return Tone::info;
}

QString instrumentTitle(const PurchasePaymentReminderLine& line)
{
    return paymentTypeLabel(line.paymentType) + QLatin1Char(' ') + line.numberInstrument.value_or(QString());
}

namespace {

// "chèque 0123", "traite " without a number: the type in lower case, the number as it is.
QString inSentence(const PurchasePaymentReminderLine& line)
{
    return paymentTypeLabel(line.paymentType).toLower() + QLatin1Char(' ')
        + line.numberInstrument.value_or(QString());
}

} // namespace

// A "CHECK" numbered 0123 gives "Ce chèque 0123 sera marqué comme rejeté par la banque."
QString rejectMessage(const PurchasePaymentReminderLine& line)
{
    return QStringLiteral("Ce ") + inSentence(line)
        + QStringLiteral(" sera marqué comme rejeté par la banque.");
}

QString cancelText(const PurchasePaymentReminderLine& line)
{
    return QStringLiteral("Voulez-vous vraiment annuler ce ") + inSentence(line)
        + QStringLiteral(" ? Plus aucun rappel ne sera généré.");
}

// Only the day of the due date is kept, its time is dropped. `today` comes from the caller, so the
// result depends on the arguments alone.
QDate rescheduleStart(const PurchasePaymentReminderLine& line, QDate today)
{
    return line.dueDate ? line.dueDate->date() : today;
}

} // namespace zantiro::reminder
