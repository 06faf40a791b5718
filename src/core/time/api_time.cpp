/*
 * Reads date-times as wall-clock values by keeping the digits as written: a zone at the end of the
 * usual form is matched but not applied. A variant holding a QDateTime passes straight through,
 * and other values go by their text. Text outside the usual form falls back to Qt's ISO readers,
 * whose result is converted to local time.
 */
#include "core/time/api_time.h"

#include <QRegularExpression>

namespace zantiro {

namespace {

const QRegularExpression& isoDateTime()
{
    static const QRegularExpression re(
        QStringLiteral(
            R"(^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?(Z|[+-]\d{2}(?::?\d{2})?)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

std::optional<ApiTime::WallTime> ApiTime::businessWallTime(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return WallTime { value.toDateTime(), 0 };
    return businessWallTime(value.toString());
}

std::optional<ApiTime::WallTime> ApiTime::businessWallTime(const QString& raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;

    const QRegularExpressionMatch m = isoDateTime().match(text);
    if (m.hasMatch()) {
        // Pads or cuts the fraction to six digits: "5" becomes "500000", so 500 ms and 0 µs, and
        // "1234567" becomes "123456", so 123 ms and 456 µs.
        const QString fraction = QString(m.captured(7) + QStringLiteral("000000")).left(6);
        const int ms = fraction.left(3).toInt();
        const int us = fraction.mid(3, 3).toInt();
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // Seconds left out are captured as an empty string, which toInt() reads as 0.
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
        // A well-formed but impossible value, such as 30 February, ends here without trying the
        // fallback.
        if (!date.isValid() || !time.isValid())
            return std::nullopt;
        return WallTime { QDateTime(date, time, Qt::LocalTime), us };
    }

    // Not the server's usual form: standard ISO-8601 reading, which honours a zone.
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            parsed = QDateTime(date, QTime(0, 0), Qt::LocalTime);
    }
    if (!parsed.isValid())
        return std::nullopt;
    return WallTime { parsed.toLocalTime(), 0 };
}

} // namespace zantiro
