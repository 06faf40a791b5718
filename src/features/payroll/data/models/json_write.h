#pragma once

#include "core/util/json_read.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace zantiro::payroll {

inline QJsonValue orNull(const std::optional<QString>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
inline QJsonValue orNull(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
inline QJsonValue orNull(const std::optional<qint64>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
inline QJsonValue dateOrNull(const std::optional<QDateTime>& value)
{
    const std::optional<QString> text = value ? json::dateOnly(*value) : std::nullopt;
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// A request body. Every key is written, absent values as null, so the server never keeps a value
// the user cleared.
class BodyWriter {
public:
    void add(const char* key, const QJsonValue& value) { m_object.insert(QString::fromLatin1(key), value); }
    QJsonObject object() const { return m_object; }

private:
    QJsonObject m_object;
};

} // namespace zantiro::payroll
