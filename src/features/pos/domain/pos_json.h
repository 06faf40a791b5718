#pragma once

#include "core/util/json_read.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace zantiro::pos_json {

// A member written as null when it holds nothing.
template <class T> QJsonValue orNull(const std::optional<T>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The text form of a scalar member (json::lenientText); empty for anything else.
inline QString textOf(const QJsonValue& value) { return json::lenientText(value).value_or(QString()); }

} // namespace zantiro::pos_json
