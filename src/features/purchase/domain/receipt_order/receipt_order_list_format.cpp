#include "features/purchase/domain/receipt_order/receipt_order_list_format.h"

#include <QTime>

namespace zantiro::ReceiptOrderListFormat {

QString dateOnly(const QDate& date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

QString startOfDayIso(const QDate& date)
{
    return date.toString(Qt::ISODate) + QStringLiteral("T00:00:00.000");
}

QString endOfDayIso(const QDate& date)
{
    return date.toString(Qt::ISODate) + QStringLiteral("T23:59:59.000");
}

QString amount(double value)
{
    QString text = QString::number(value, 'f', 3);
    if (text == u"-0.000")
        text.remove(0, 1);
    return text;
}

std::pair<QDate, QDate> pickerBounds(const QDate& today)
{
    return { QDate(today.year() - 10, 1, 1), QDate(today.year() + 5, 1, 1) };
}

std::optional<QString> statusLabel(const std::optional<QString>& status)
{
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
