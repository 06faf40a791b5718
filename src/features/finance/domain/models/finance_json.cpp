/*
 * Turns single members of a JSON object into C++ values, handing numbers and ISO dates to the
 * analytics readers and texts to json::optText. The optional variants test for absence before
 * converting, while the plain ones pass even an absent value on to the reader.
 */
#include "features/finance/domain/models/finance_json.h"

#include "core/time/api_time.h"
#include "features/analytics/public/analytics_readers.h"

namespace zantiro::finance_json {

namespace {

QJsonValue member(const QJsonObject& json, const char* key) { return json.value(QLatin1StringView(key)); }

// QJsonObject::value gives Undefined for a missing key and Null for an explicit null; the optional
// readers treat both alike.
bool absent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

} // namespace

qint64 integer(const QJsonObject& json, const char* key) { return analytics::toInt(member(json, key)); }

double decimal(const QJsonObject& json, const char* key) { return analytics::toDouble(member(json, key)); }

std::optional<qint64> optionalInteger(const QJsonObject& json, const char* key)
{
    // Testing before converting keeps "no value" apart from zero: a member holding 0 gives 0, a
    // null gives nothing.
    const QJsonValue value = member(json, key);
    if (absent(value))
        return std::nullopt;
    return analytics::toInt(value);
}

std::optional<double> optionalDecimal(const QJsonObject& json, const char* key)
{
    const QJsonValue value = member(json, key);
    if (absent(value))
        return std::nullopt;
    return analytics::toDouble(value);
}

std::optional<QString> text(const QJsonObject& json, const char* key)
{
    return json::optText(json, QString::fromLatin1(key));
}

bool flag(const QJsonObject& json, const char* key)
{
    const QJsonValue value = member(json, key);
    // A number 1 or the string "true" gives false and does not throw.
    return value.isBool() && value.toBool();
}

std::optional<QDateTime> wallClockDate(const QJsonObject& json, const char* key)
{
    const QJsonValue value = member(json, key);
    if (absent(value))
        return std::nullopt;
    const QString written = value.isString() ? value.toString() : analytics::toStr(value);
    if (written.trimmed().isEmpty())
        return std::nullopt;
    // A text that cannot be read as a date gives nothing, so one bad date does not fail the
    // record.
    const std::optional<ApiTime::WallTime> wall = ApiTime::businessWallTime(written);
    if (!wall)
        return std::nullopt;
    return wall->dateTime;
}

std::optional<QDateTime> isoDate(const QJsonObject& json, const char* key)
{
    return analytics::toDateTime(member(json, key));
}

QString plainDateTime(const std::optional<QDateTime>& value)
{
    return value ? value->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : QString();
}

} // namespace zantiro::finance_json
