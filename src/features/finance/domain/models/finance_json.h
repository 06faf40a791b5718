#pragma once

#include "core/util/json_read.h"
#include "features/finance/domain/models/finance_enums.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zantiro::finance_json {

// The reading rules of the finance records, one per kind of field. Texts, enumerations and lists
// are strict (a member of another JSON type throws JsonTypeError, failing the whole answer);
// numbers are lenient.

qint64 integer(const QJsonObject& json, const char* key);
double decimal(const QJsonObject& json, const char* key);
std::optional<qint64> optionalInteger(const QJsonObject& json, const char* key);
std::optional<double> optionalDecimal(const QJsonObject& json, const char* key);
// A JSON string or null; nothing for null or missing.
std::optional<QString> text(const QJsonObject& json, const char* key);
// True only for the JSON literal true.
bool flag(const QJsonObject& json, const char* key);
// The server's wall-clock date and time, its zone ignored; nothing for missing, null or blank.
std::optional<QDateTime> wallClockDate(const QJsonObject& json, const char* key);
// An ISO-8601 date-time; nothing when missing, null or not readable.
std::optional<QDateTime> isoDate(const QJsonObject& json, const char* key);

template <class E> E enumeration(const QJsonObject& json, const char* key, E fallback)
{
    return enumFromString(enumValues<E>(), text(json, key), fallback);
}

// Every element an object, read with `read`; missing or null is an empty list.
template <class T>
QList<T> list(const QJsonObject& json, const char* key, const std::function<T(const QJsonObject&)>& read)
{
    const QJsonValue value = json.value(QLatin1StringView(key));
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw JsonTypeError(QStringLiteral("\"%1\" is not a list").arg(QLatin1StringView(key)));
    QList<T> out;
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            throw JsonTypeError(
                QStringLiteral("an element of \"%1\" is not an object").arg(QLatin1StringView(key)));
        out.append(read(element.toObject()));
    }
    return out;
}

// The date as the tabs write it: "2025-03-01 14:05:00.000"; empty for none.
QString plainDateTime(const std::optional<QDateTime>& value);

} // namespace zantiro::finance_json
