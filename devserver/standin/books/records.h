#pragma once

#include <QJsonObject>
#include <QList>

#include <optional>

namespace zantiro::standin {

// The record of a book's list whose "id" is `id`, to change in place; null when there is none.
inline QJsonObject* recordWithId(QList<QJsonObject>& records, qint64 id)
{
    for (QJsonObject& record : records)
        if (record.value(QLatin1StringView("id")).toInteger() == id)
            return &record;
    return nullptr;
}

// The same, as a copy.
inline std::optional<QJsonObject> recordWithId(const QList<QJsonObject>& records, qint64 id)
{
    for (const QJsonObject& record : records)
        if (record.value(QLatin1StringView("id")).toInteger() == id)
            return record;
    return std::nullopt;
}

} // namespace zantiro::standin
