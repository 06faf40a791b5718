/*
 * Turns raw ledger values into the French labels, amounts, dates and tones that the ledger page
 * shows. The functions keep no state; the tone choosers return an abstract tone, which is mapped
 * separately to a theme colour or to a stable name.
 */
#include "features/purchase/supplier_payment/presentation/supplier_ledger_format.h"

#include "common/dates/day_text.h"
#include "common/money/fixed_decimals.h"
#include "core/theme/app_theme.h"

#include <QDateTime>

namespace zantiro::ledger {

QColor toneColor(Tone tone)
{
    const AppColors& c = AppTheme::colors();
    switch (tone) {
    case Tone::danger:
        return c.figureRed;
    case Tone::warning:
        return c.figureOrange;
    case Tone::success:
        return c.figureGreen;
    case Tone::neutral:
        break;
    }
    return c.slate;
}

QString toneName(Tone tone)
{
    switch (tone) {
    case Tone::danger:
        return QStringLiteral("danger");
    case Tone::warning:
        return QStringLiteral("warning");
    case Tone::success:
        return QStringLiteral("success");
    case Tone::neutral:
        break;
    }
    return QStringLiteral("neutral");
}

QString money(double amount) { return fixedDecimals(amount, 3) + QStringLiteral(" DT"); }

QString formatDate(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return QStringLiteral("-");
    // The date is read in the text's own offset, with no shift to local time:
    // "2024-03-05T23:30:00Z" gives 05/03/2024 in any time zone.
    QDateTime moment = QDateTime::fromString(*text, Qt::ISODateWithMs);
    QDate day = moment.isValid() ? moment.date() : QDate::fromString(*text, Qt::ISODate);
    if (day.isValid())
        return DayText::slashed(day);
    return text->left(10);
}

QString typeLabel(const std::optional<QString>& type)
{
    if (!type)
        return QStringLiteral("-");
    const QString upper = type->toUpper();
    if (upper == u"RECEIPT_ORDER")
        return QStringLiteral("BE");
    if (upper == u"DIRECT_PAYMENT")
        return QStringLiteral("Paiement");
    if (upper == u"SUPPLIER_PAYMENT_ALLOCATION")
        return QStringLiteral("Règlement");
    if (upper == u"SUPPLIER_ADVANCE")
        return QStringLiteral("Avance");
    // Returned in its original case, as the upper-cased copy serves the comparisons alone.
    return *type;
}

Tone statusTone(const std::optional<QString>& status)
{
    // A missing status becomes an empty text, matches nothing below and ends as a warning.
    const QString upper = status.value_or(QString()).toUpper();
    if (upper == u"VALIDATED" || upper == u"PAID")
        return Tone::success;
    if (upper == u"CANCELED")
        return Tone::danger;
    return Tone::warning;
}

Tone dueTone(double amount) { return amount > 0 ? Tone::danger : Tone::neutral; }
Tone advanceTone(double amount) { return amount > 0 ? Tone::warning : Tone::neutral; }
// Differs from dueTone() at zero and below: a settled balance of 0 is a success here, where a due
// amount of 0 is neutral.
Tone balanceTone(double balance) { return balance > 0 ? Tone::danger : Tone::success; }

} // namespace zantiro::ledger
