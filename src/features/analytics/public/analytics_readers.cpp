#include "features/analytics/public/analytics_readers.h"

#include "core/util/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace zantiro::analytics {

namespace {

bool isAbsent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

QString textOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (number == std::trunc(number) && std::abs(number) <= 9007199254740992.0)
            return QString::number(static_cast<qint64>(number));
        return QString::number(number, 'g', 16);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

// A figure written in dot notation; "NaN", "Infinity" and what reads past json::kMaxFigure are no
// figures and refuse, so a tab never shows "inf" nor sums one into a total.
std::optional<double> parseDouble(const QString& raw)
{
    static const QRegularExpression form(QStringLiteral(R"(^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$)"));
    const QString text = raw.trimmed();
    if (json::spellsNonFinite(text))
        return json::figure(std::numeric_limits<double>::quiet_NaN());
    if (!form.match(text).hasMatch())
        return std::nullopt;
    // Past the range of a double the text does not convert, and refuses as any other non-figure.
    bool ok = false;
    const double number = text.toDouble(&ok);
    return json::figure(ok ? number : std::numeric_limits<double>::infinity());
}

std::optional<qint64> parseInt(const QString& raw)
{
    static const QRegularExpression form(QStringLiteral(R"(^([+-]?)(?:0[xX]([0-9a-fA-F]+)|(\d+))$)"));
    const QRegularExpressionMatch match = form.match(raw.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const bool hex = match.capturedLength(2) > 0;
    const QString digits = hex ? match.captured(2) : match.captured(3);
    const bool negative = match.captured(1) == QLatin1String("-");
    const qint64 number = (negative ? QStringLiteral("-") + digits : digits).toLongLong(&ok, hex ? 16 : 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// The integer part of a number; a number past 64 bits is no count nor id and refuses.
qint64 truncated(const QJsonValue& value)
{
    const std::optional<qint64> whole = json::integerPart(value);
    if (!whole)
        json::figure(value.toDouble());
    return whole.value_or(0);
}

} // namespace

double toDouble(const QJsonValue& value)
{
    if (isAbsent(value))
        return 0;
    if (value.isDouble())
        return json::figure(value.toDouble());
    return parseDouble(textOf(value)).value_or(0);
}

qint64 toInt(const QJsonValue& value)
{
    if (isAbsent(value))
        return 0;
    if (value.isDouble())
        return truncated(value);
    const QString text = textOf(value);
    if (json::spellsNonFinite(text))
        json::figure(std::numeric_limits<double>::quiet_NaN());
    return parseInt(text).value_or(0);
}

namespace {

// The digits at [from, from + count) as a number; -1 when one is not a digit.
int digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    int number = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c - u'0');
    }
    return number;
}

// The forms answers carry most, "2025-03-01" and "2025-03-01T10:15:30" (local), read by hand: the
// expression below cost a payroll of thousands of runs more than the rest of its reading. Absent:
// another form, for the expression.
std::optional<std::optional<QDateTime>> plainLocalDateTime(QStringView text)
{
    if ((text.size() != 10 && text.size() != 19) || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    if (text.size() == 19) {
        if (text[10] != u'T' || text[13] != u':' || text[16] != u':')
            return std::nullopt;
        hours = digitsAt(text, 11, 2);
        minutes = digitsAt(text, 14, 2);
        seconds = digitsAt(text, 17, 2);
    }
    if (year < 0 || month < 0 || day < 0 || hours < 0 || minutes < 0 || seconds < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime time(hours, minutes, seconds);
    if (!date.isValid() || !time.isValid())
        return std::optional<QDateTime>();
    return std::optional<QDateTime>(QDateTime(date, time, Qt::LocalTime));
}

} // namespace

std::optional<QDateTime> toDateTime(const QJsonValue& value)
{
    if (isAbsent(value))
        return std::nullopt;
    const QString text = textOf(value);
    if (const std::optional<std::optional<QDateTime>> plain = plainLocalDateTime(text))
        return *plain;
    // Date, then an optional time (minutes, seconds and fraction optional) and zone.
    static const QRegularExpression form(
        QStringLiteral(R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
                       R"((?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
                       R"(( ?[zZ]|([+-])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    int msec = 0;
    if (m.capturedLength(7) > 0)
        msec = QString(m.captured(7) + QStringLiteral("00")).left(3).toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), msec);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (m.capturedLength(8) == 0)
        return QDateTime(date, time, Qt::LocalTime);
    int offsetSeconds = 0;
    if (m.capturedLength(9) > 0) {
        offsetSeconds = (m.captured(10).toInt() * 60 + m.captured(11).toInt()) * 60;
        if (m.captured(9) == QLatin1String("-"))
            offsetSeconds = -offsetSeconds;
    }
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

QString toStr(const QJsonValue& value)
{
    if (isAbsent(value))
        return {};
    return textOf(value);
}

} // namespace zantiro::analytics
