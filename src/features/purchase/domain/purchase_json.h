#pragma once

#include "core/util/json_read.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The JSON readers and writers the purchase records share.
namespace zantiro::purchase_json {

inline QString key(const char* name) { return QString::fromLatin1(name); }

// Absent, null and unreadable values give 0.
inline double decimal(const QJsonObject& json, const char* name)
{
    return json::toDouble(json.value(key(name)));
}

// The text form of any scalar; none for null, absent, lists and records.
inline std::optional<QString> text(const QJsonObject& json, const char* name)
{
    return json::lenientText(json.value(key(name)));
}

// None when absent or null, else it must be an integer.
inline std::optional<qint64> optionalId(const QJsonObject& json, const char* name)
{
    return json::optInt(json, key(name));
}

// A nested record: none when absent or null, else it must be an object.
inline std::optional<QJsonObject> objectOf(const QJsonObject& json, const char* name)
{
    const QString k = key(name);
    if (json::isAbsent(json, k))
        return std::nullopt;
    const QJsonValue value = json.value(k);
    if (!value.isObject())
        throw JsonTypeError(QStringLiteral("\"%1\": expected an object").arg(k));
    return value.toObject();
}

template <class T> QJsonValue orNull(const std::optional<T>& value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

} // namespace zantiro::purchase_json
