/*
 * Turns the raw values of a receipt order into the French texts of its list. Each function depends
 * on its argument alone, and a missing or unknown value gets a fallback instead of an error.
 */
#include "features/purchase/domain/receipt_order/receipt_order_list_format.h"

#include "common/dates/day_text.h"
#include "common/money/fixed_decimals.h"

#include <QDate>
#include <QDateTime>

namespace zantiro::ReceiptOrderListFormat {

QString dateText(const QString& serverDate)
{
    const QString text = serverDate.trimmed();
    if (text.isEmpty())
        return QStringLiteral("-");
    // Only a text of exactly ten characters, such as "2025-11-06", is tried as a day alone. Longer
    // texts go to the date and time parser below, so their time is not lost.
    const QDate day = text.size() == 10 ? QDate::fromString(text, Qt::ISODate) : QDate();
    if (day.isValid())
        return DayText::slashed(day);
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        return QStringLiteral("Date illisible");
    return DayText::slashedWithTime(moment);
}

QString amount(double value) { return fixedDecimals(value, 3); }

std::optional<QString> statusLabel(const std::optional<QString>& status)
{
    // Upper-casing makes "draft" and "DRAFT" equal; a missing status becomes an empty text, which
    // matches no code and ends in the empty result.
    const QString code = status.value_or(QString()).toUpper();
    if (code == u"DRAFT")
        return QStringLiteral("Brouillon");
    if (code == u"VALIDATED")
        return QStringLiteral("Validé");
    if (code == u"CANCELED")
        return QStringLiteral("Annulé");
    return std::nullopt;
}

QString paymentLabel(const std::optional<QString>& paymentStatus)
{
    const QString code = paymentStatus.value_or(QString()).toUpper();
    if (code == u"PAID")
        return QStringLiteral("Réglé");
    if (code == u"PARTIALLY_PAID")
        return QStringLiteral("Partiellement réglé");
    if (code == u"UNPAID")
        return QStringLiteral("Non réglé");
    if (code == u"CANCELED")
        return QStringLiteral("Annulé");
    return QStringLiteral("-");
}

} // namespace zantiro::ReceiptOrderListFormat
