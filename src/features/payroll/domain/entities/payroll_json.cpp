/*
 * Applies one set of reading rules to the members of a JSON object, so that the payroll records
 * agree on defaults and failures. The work is done by the json and analytics helpers; JsonReader
 * picks the helper and adds the fallback.
 */
#include "features/payroll/domain/entities/payroll_json.h"

#include "core/util/json_read.h"
#include "features/analytics/public/analytics_readers.h"

namespace zantiro::payroll {

namespace {
// Makes a string for the helpers that look the member up themselves.
QString keyOf(const char* key) { return QString::fromLatin1(key); }
// A member looked up without a text made for its name: a long list reads thousands.
QLatin1StringView nameOf(const char* key) { return QLatin1StringView(key); }
} // namespace

QString JsonReader::text(const char* key, const QString& fallback) const
{
    const QJsonValue value = m_json.value(nameOf(key));
    if (value.isNull() || value.isUndefined())
        return fallback;
    // The fallback also covers a value for which lenientText has no text.
    return json::lenientText(value).value_or(fallback);
}

std::optional<QString> JsonReader::optText(const char* key) const
{
    return json::optText(m_json, keyOf(key));
}

std::optional<qint64> JsonReader::optInt(const char* key) const { return json::optInt(m_json, keyOf(key)); }

qint64 JsonReader::reqNumber(const char* key) const { return json::reqIntegerPart(m_json, keyOf(key)); }

std::optional<qint64> JsonReader::optNumber(const char* key) const
{
    return json::optIntegerPart(m_json, keyOf(key));
}

bool JsonReader::flag(const char* key, bool fallback) const
{
    // The fallback replaces only a missing result: a false in the JSON stays false even when the
    // fallback is true.
    return json::optBool(m_json, keyOf(key)).value_or(fallback);
}

double JsonReader::decimal(const char* key) const { return json::toDouble(m_json.value(nameOf(key))); }

std::optional<double> JsonReader::optDecimal(const char* key) const
{
    return json::toDoubleOrNull(m_json.value(nameOf(key)));
}

std::optional<QDateTime> JsonReader::date(const char* key) const
{
    // Returns none instead of a default, leaving dateOr to supply now where a record needs a date.
    return analytics::toDateTime(m_json.value(nameOf(key)));
}

} // namespace zantiro::payroll
