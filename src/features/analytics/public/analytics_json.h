#pragma once

#include "features/analytics/public/analytics_readers.h"

#include <QJsonObject>
#include <QLatin1StringView>

namespace zantiro::analytics {

// One answer object read member by member with the lenient readers.
class Members {
public:
    explicit Members(const QJsonObject& json)
        : m_json(json)
    {
    }
    double number(QLatin1StringView key) const { return toDouble(m_json.value(key)); }
    qint64 integer(QLatin1StringView key) const { return toInt(m_json.value(key)); }
    QString text(QLatin1StringView key) const { return toStr(m_json.value(key)); }
    std::optional<QDateTime> date(QLatin1StringView key) const { return toDateTime(m_json.value(key)); }
    // Only objects: absent, null or another kind give nothing.
    std::optional<QJsonObject> object(QLatin1StringView key) const
    {
        const QJsonValue member = m_json.value(key);
        return member.isObject() ? std::optional(member.toObject()) : std::nullopt;
    }
    const QJsonObject& json() const { return m_json; }

private:
    const QJsonObject& m_json;
};

} // namespace zantiro::analytics
