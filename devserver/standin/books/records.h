#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

// A book's records are JSON objects in a list per tenant, each with a whole "id": the one way its
// books find, add, replace and remove one by that id.
namespace zantiro::standin {

inline qint64 recordId(const QJsonObject& record)
{
    return record.value(QLatin1StringView("id")).toInteger();
}

// The record of a book's list whose "id" is `id`, to change in place; null when there is none.
inline QJsonObject* recordWithId(QList<QJsonObject>& records, qint64 id)
{
    for (QJsonObject& record : records)
        if (recordId(record) == id)
            return &record;
    return nullptr;
}

// The same, as a copy.
inline std::optional<QJsonObject> recordWithId(const QList<QJsonObject>& records, qint64 id)
{
    for (const QJsonObject& record : records)
        if (recordId(record) == id)
            return record;
    return std::nullopt;
}

// The id a new record of the list takes: one past the highest, 1 for an empty list.
inline qint64 nextRecordId(const QList<QJsonObject>& records)
{
    qint64 next = 1;
    for (const QJsonObject& record : records)
        next = std::max(next, recordId(record) + 1);
    return next;
}

// `record` added under the next id, as stored.
inline QJsonObject addRecord(QList<QJsonObject>& records, QJsonObject record)
{
    record.insert(QStringLiteral("id"), nextRecordId(records));
    records.append(record);
    return record;
}

// `record` stored in place of the one with that id, keeping the id; none when there is none.
inline std::optional<QJsonObject> replaceRecord(QList<QJsonObject>& records, qint64 id, QJsonObject record)
{
    QJsonObject* stored = recordWithId(records, id);
    if (!stored)
        return std::nullopt;
    record.insert(QStringLiteral("id"), id);
    *stored = record;
    return record;
}

// Whether a record with that id was there to remove.
inline bool removeRecord(QList<QJsonObject>& records, qint64 id)
{
    return records.removeIf([id](const QJsonObject& record) { return recordId(record) == id; }) > 0;
}

// The record with that id in a tenant's list (`list` a member of the tenant's book), to change in
// place; null when the tenant or the record is absent. A lookup never adds a tenant.
template <class Tenants, class Book>
QJsonObject* tenantRecordWithId(
    Tenants& tenants, const QString& tenant, QList<QJsonObject> Book::*list, qint64 id)
{
    const auto found = tenants.find(tenant);
    return found == tenants.end() ? nullptr : recordWithId((*found).*list, id);
}

// The same, as a copy.
template <class Tenants, class Book>
std::optional<QJsonObject> tenantRecordWithId(
    const Tenants& tenants, const QString& tenant, QList<QJsonObject> Book::*list, qint64 id)
{
    const auto found = tenants.constFind(tenant);
    return found == tenants.cend() ? std::nullopt : recordWithId((*found).*list, id);
}

} // namespace zantiro::standin
