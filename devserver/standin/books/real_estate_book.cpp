/*
 * Keeps JSON records in memory, one list per company and kind, and numbers each record from that
 * list's own counter. Reads go through all(), which hands out copies and adds nothing for an
 * unknown company. Writes reach the stored list through operator[], which creates it when absent.
 */
#include "standin/books/real_estate_book.h"

#include "standin/books/book_helpers.h"
#include "standin/books/records.h"

namespace zantiro::standin {

RealEstateBook::RealEstateBook(QDate today)
    : m_today(today)
{
    // Every demo date counts from m_today, so it has to be set before this runs.
    seedDemo();
}

QList<QJsonObject> RealEstateBook::all(const QString& tenant, Kind kind) const
{
    return m_companies.value(tenant).value(int(kind)).items;
}

QList<QJsonObject> RealEstateBook::where(
    const QString& tenant, Kind kind, const QString& member, qint64 id) const
{
    QList<QJsonObject> found;
    // A record without the member reads as -1, so it is not taken for one holding id 0.
    for (const QJsonObject& record : all(tenant, kind))
        if (record.value(member).toInteger(-1) == id)
            found.append(record);
    return found;
}

std::optional<QJsonObject> RealEstateBook::find(const QString& tenant, Kind kind, qint64 id) const
{
    return recordWithId(all(tenant, kind), id);
}

QJsonObject RealEstateBook::create(const QString& tenant, Kind kind, QJsonObject record)
{
    Records& records = m_companies[tenant][int(kind)];
    // The counter never goes back: after record 3 is removed, the next one gets 4.
    record.insert(key("id"), ++records.lastId);
    records.items.append(record);
    return record;
}

std::optional<QJsonObject> RealEstateBook::replace(
    const QString& tenant, Kind kind, qint64 id, QJsonObject record)
{
    for (QJsonObject& stored : m_companies[tenant][int(kind)].items) {
        if (stored.value(key("id")).toInteger() != id)
            continue;
        // Set after the caller's members, so an id sent in the record cannot replace the stored
        // one.
        record.insert(key("id"), id);
        stored = record;
        return stored;
    }
    return std::nullopt;
}

std::optional<QJsonObject> RealEstateBook::merge(
    const QString& tenant, Kind kind, qint64 id, const QJsonObject& members)
{
    for (QJsonObject& stored : m_companies[tenant][int(kind)].items) {
        if (stored.value(key("id")).toInteger() != id)
            continue;
        // Members not given keep their value; a given null is stored as null and does not remove
        // the member.
        for (auto it = members.begin(); it != members.end(); ++it)
            stored.insert(it.key(), it.value());
        return stored;
    }
    return std::nullopt;
}

bool RealEstateBook::remove(const QString& tenant, Kind kind, qint64 id)
{
    QList<QJsonObject>& items = m_companies[tenant][int(kind)].items;
    return items.removeIf([&](const QJsonObject& record) {
        return record.value(key("id")).toInteger() == id;
    }) > 0;
}

void RealEstateBook::removeWhere(
    const QString& tenant, Kind kind, const std::function<bool(const QJsonObject&)>& test)
{
    m_companies[tenant][int(kind)].items.removeIf(test);
}

} // namespace zantiro::standin
