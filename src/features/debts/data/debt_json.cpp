/*
 * Turns loosely typed JSON values into amounts, dates, payment types and text, falling back to a
 * default or nullopt where a value does not read. Dates go through one pattern whose capture
 * groups isoDateTime() picks apart by number, so a change to the groups must be matched there.
 */
#include "features/debts/public/debt_json.h"

#include "core/util/json_read.h"

#include <QRegularExpression>

#include <cmath>

namespace zantiro::DebtJson {

namespace {

// Date, optional time with optional seconds and fraction, optional zone; separators optional.
const QRegularExpression& isoPattern()
{
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    return re;
}

} // namespace

std::optional<double> optionalAmount(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    // Present but unreadable gives 0.0, while nullopt is kept for absent or null; callers can tell
    // only those two cases apart.
    return json::pointNumber(value).value_or(0.0);
}

double amount(const QJsonValue& value) { return optionalAmount(value).value_or(0.0); }

std::optional<QDateTime> isoDateTime(const QString& text)
{
    const QRegularExpressionMatch m = isoPattern().match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Padding then cutting gives milliseconds: "5" becomes 500, "1234567" becomes 123, and no
    // fraction becomes 0.
    const int ms = QString(m.captured(7) + QStringLiteral("000")).left(3).toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // Without a zone the fields are taken as local time.
    if (m.captured(8).isEmpty())
        return QDateTime(date, time, Qt::LocalTime);
    const QDateTime utc(date, time, Qt::UTC);
    if (m.captured(9).isEmpty())
        return utc;
    const int offset = m.captured(10).toInt() * 3600 + m.captured(11).toInt() * 60;
    // The fields were read as UTC, so the offset is undone: 10:00+02:00 loses 7200 seconds and
    // gives 08:00 UTC.
    return utc.addSecs(m.captured(9) == u"+" ? -offset : offset);
}

std::optional<QDateTime> optionalDateTime(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return isoDateTime(json::lenientText(value).value_or(QString()));
}

PaymentType paymentType(const QJsonValue& value) { return PaymentTypeBackend::fromBackend(freeText(value)); }

QString freeText(const QJsonValue& value) { return json::lenientText(value).value_or(QString()); }

} // namespace zantiro::DebtJson
