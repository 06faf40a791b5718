/*
 * Reads members of a QJsonObject under rules of graded strictness and writes values back as JSON.
 * The readers lean on the json:: helpers and differ in what an absent, mistyped or unreadable
 * member gives: a default, nothing, or a thrown JsonTypeError. The date readers all end in
 * readIsoDateTime(), which matches one pattern and then checks the numbers. For lists of objects,
 * readItems() takes each item through itemObject() and hands a refusal to refuseItem(), which puts
 * the item's place in front of the message.
 */
#include "features/real_estate/data/real_estate_json.h"

#include "core/platform/clock.h"

#include <QDate>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTime>

#include <utility>

namespace zantiro::rejson {

namespace {

// Digits are ASCII only: \d would also take Arabic-Indic digits.
const QRegularExpression& isoPattern()
{
    // Compiled once, on first use. The year group is greedy but gives digits back: 20240105 is
    // first tried with the year 202401 and ends as 2024, 01, 05. The zone sits inside the optional
    // time part, so a zone straight after a date, as in 2024-01-05Z, does not match.
    static const QRegularExpression re(
        QStringLiteral(R"(^([+-]?[0-9]{4,6})-?([0-9]{2})-?([0-9]{2}))" // date
                       R"((?:[T ]([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,]([0-9]+))?)?)?)" // time
                       R"(( ?[zZ]| ?([+-])([0-9]{2})(?::?([0-9]{2}))?)?)?$)")); // zone
    return re;
}

// Numbers of the capturing groups in isoPattern(), counted from 1 by opening bracket. A capturing
// group added to the pattern shifts those after it, so both must change together; (?:...) groups
// do not count.
enum Group {
    Year = 1,
    Month,
    Day,
    Hour,
    Minute,
    Second,
    Fraction,
    Zone,
    OffsetSign,
    OffsetHours,
    OffsetMinutes
};

// A group that took no part in the match is captured as a null string, which toInt() turns into 0:
// 2024-01-05T10 gets minute 0 and second 0.
int number(const QRegularExpressionMatch& m, int group) { return m.captured(group).toInt(); }

// The text form of any value; nothing for missing and null.
std::optional<QString> textOf(const QJsonValue& value)
{
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return json::lenientText(value);
}

std::optional<int> fitsInt(std::optional<qint64> value)
{
    // The range is tested before the cast, so 3000000000 gives nothing instead of a wrapped
    // number.
    if (!value || !std::in_range<int>(*value))
        return std::nullopt;
    return static_cast<int>(*value);
}

QString yearText(int year)
{
    // 987 becomes 0987, 12024 becomes +012024 and -44 becomes -000044; qAbs keeps the minus sign
    // out of the padded digits, as it is already written in front.
    if (year >= 0 && year <= 9999)
        return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    // Expanded years carry their sign and six digits, as the reader takes them.
    return (year < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        + QStringLiteral("%1").arg(qAbs(year), 6, 10, QLatin1Char('0'));
}

} // namespace

double decimal(const QJsonObject& obj, const QString& key) { return optionalDecimal(obj, key).value_or(0); }

std::optional<double> optionalDecimal(const QJsonObject& obj, const QString& key)
{
    return json::toDoubleOrNull(obj.value(key));
}

std::optional<double> optionalDecimalIfReadable(const QJsonObject& obj, const QString& key)
{
    if (json::isAbsent(obj, key))
        return std::nullopt;
    // Unlike optionalDecimal(), unreadable text stays absent here and can be told from a real 0.
    return json::lenientNumber(obj.value(key));
}

std::optional<int> optionalInteger(const QJsonObject& obj, const QString& key)
{
    if (json::isAbsent(obj, key))
        return std::nullopt;
    return fitsInt(json::lenientInt(obj.value(key)));
}

int count(const QJsonObject& obj, const QString& key) { return optionalCount(obj, key).value_or(0); }

std::optional<int> optionalCount(const QJsonObject& obj, const QString& key)
{
    const std::optional<qint64> value = json::optIntegerPart(obj, key);
    if (!value)
        return std::nullopt;
    return json::narrowed<int>(*value, key);
}

qint64 requiredInteger(const QJsonObject& obj, const QString& key) { return json::reqIntegerPart(obj, key); }

std::optional<qint64> id(const QJsonObject& obj, const QString& key) { return json::optInt(obj, key); }

QString text(const QJsonObject& obj, const QString& key, const QString& defaultText)
{
    return textOf(obj.value(key)).value_or(defaultText);
}

std::optional<QString> optionalText(const QJsonObject& obj, const QString& key)
{
    return json::optText(obj, key);
}

QString optionalTextOr(const QJsonObject& obj, const QString& key, const QString& defaultText)
{
    return json::optText(obj, key).value_or(defaultText);
}

bool flag(const QJsonObject& obj, const QString& key) { return flagOr(obj, key, false); }

bool flagOr(const QJsonObject& obj, const QString& key, bool defaultValue)
{
    return json::optBool(obj, key).value_or(defaultValue);
}

std::optional<double> strictNumber(const QJsonObject& obj, const QString& key)
{
    return json::optNumber(obj, key);
}

QStringList textList(const QJsonObject& obj, const QString& key)
{
    QStringList texts;
    // A null item still takes its place, so ["a", null, 3] gives three texts and the indexes match
    // those of the JSON list.
    for (const QJsonValue& item : optionalArray(obj, key).value_or(QJsonArray()))
        texts.append(textOf(item).value_or(QString()));
    return texts;
}

std::optional<QDateTime> date(const QJsonObject& obj, const QString& key)
{
    const std::optional<QString> written = textOf(obj.value(key));
    if (!written)
        return std::nullopt;
    return readIsoDateTime(*written);
}

QDateTime strictDate(const QJsonObject& obj, const QString& key)
{
    const QString written = json::reqText(obj, key);
    const std::optional<QDateTime> value = readIsoDateTime(written);
    // Both texts go in through a single arg() call, so a %1 inside the received text is not
    // replaced in turn.
    if (!value)
        throw JsonTypeError(QStringLiteral("\"%1\": \"%2\" is no ISO-8601 date").arg(key, written));
    return *value;
}

std::optional<QDateTime> optionalStrictDate(const QJsonObject& obj, const QString& key)
{
    if (json::isAbsent(obj, key))
        return std::nullopt;
    return strictDate(obj, key);
}

QDateTime strictDateOrNow(const QJsonObject& obj, const QString& key, const Clock& clock)
{
    return optionalStrictDate(obj, key).value_or(clock.now());
}

std::optional<QDateTime> readIsoDateTime(const QString& text)
{
    const QRegularExpressionMatch m = isoPattern().match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate day(number(m, Year), number(m, Month), number(m, Day));
    // Milliseconds are what QDateTime keeps; further digits are cut.
    const int millisecond = QString(m.captured(Fraction) + QStringLiteral("00")).left(3).toInt();
    // The two zeros added before the cut scale short fractions: .5 gives 500, .25 gives 250,
    // .123456 gives 123, and no fraction gives 0.
    const QTime time(number(m, Hour), number(m, Minute), number(m, Second), millisecond);
    // The pattern only counts digits; QDate refuses month 13, 30 February and year 0, QTime hour
    // 24 and second 60.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    if (!m.hasCaptured(Zone)) {
        const QDateTime local(day, time, Qt::LocalTime);
        return local.isValid() ? std::optional<QDateTime>(local) : std::nullopt;
    }
    int offsetSeconds = 0;
    if (m.hasCaptured(OffsetSign)) {
        const int hours = number(m, OffsetHours);
        const int minutes = number(m, OffsetMinutes);
        // The pattern lets any two digits through, so +25:00 and +01:75 are turned away here.
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offsetSeconds = (hours * 3600 + minutes * 60) * (m.captured(OffsetSign) == u"-" ? -1 : 1);
    }
    // The fields are taken as UTC, then the offset is subtracted: 10:00+01:00 has offsetSeconds
    // 3600 and gives 09:00, 10:00-01:30 has -5400 and gives 11:30. Z leaves the offset at 0.
    return QDateTime(day, time, Qt::UTC).addSecs(-offsetSeconds);
}

QJsonValue writtenDate(const std::optional<QDateTime>& value)
{
    if (!value || !value->isValid())
        return QJsonValue::Null;
    // Time and zone are dropped here. A value read with an offset is held in UTC, so
    // 2024-01-05T23:30-02:00 is written as 2024-01-06.
    const QDate day = value->date();
    const QLatin1Char zero('0');
    return QString(yearText(day.year())
        + QStringLiteral("-%1-%2").arg(day.month(), 2, 10, zero).arg(day.day(), 2, 10, zero));
}

QJsonValue writtenValue(const std::optional<QString>& value)
{
    // Null and not Undefined: inserting an Undefined value into a QJsonObject removes the key, and
    // the member would vanish from the output.
    return value ? QJsonValue(*value) : QJsonValue::Null;
}
QJsonValue writtenValue(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue::Null;
}
QJsonValue writtenValue(const std::optional<int>& value)
{
    return value ? QJsonValue(*value) : QJsonValue::Null;
}
QJsonValue writtenValue(const std::optional<qint64>& value)
{
    return value ? QJsonValue(*value) : QJsonValue::Null;
}

QJsonObject itemObject(const QJsonArray& items, qsizetype index)
{
    // at() gives Undefined for an index outside the array, which is refused like any other value
    // that is no object.
    const QJsonValue item = items.at(index);
    if (!item.isObject())
        throw JsonTypeError(QStringLiteral("expected an object"));
    return item.toObject();
}

void refuseItem(const QString& listName, qsizetype index, const JsonTypeError& error)
{
    // Index 2 of projectStates gives "projectStates"[2]: and then the inner message; with nested
    // lists each level adds its own part in front.
    QString where = QStringLiteral("[%1]").arg(index);
    if (!listName.isEmpty())
        where.prepend(QStringLiteral("\"%1\"").arg(listName));
    throw JsonTypeError(where + QStringLiteral(": ") + error.message());
}

std::optional<QJsonArray> optionalArray(const QJsonObject& obj, const QString& key)
{
    if (json::isAbsent(obj, key))
        return std::nullopt;
    const QJsonValue value = obj.value(key);
    if (!value.isArray())
        throw JsonTypeError(QStringLiteral("\"%1\": expected a list").arg(key));
    return value.toArray();
}

} // namespace zantiro::rejson
