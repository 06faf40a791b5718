/*
 * Keeps one JSON settings record per tenant in memory and derives the sales stamp from it. Reads
 * go through record(), which falls back to the demo values, while setStamp() and store() change a
 * copy of that record and put it back whole. withStamp() reads the same record, so a stored change
 * shows on the next document passed through it.
 */
#include "standin/books/fiscal_settings_book.h"

#include <QStringList>

namespace zantiro::standin {

namespace {

QJsonObject demoRecord()
{
    return QJsonObject {
        { QStringLiteral("forfaitEnabled"), false },
        { QStringLiteral("forfaitRate"), 0.0 },
        { QStringLiteral("forfaitBase"), QStringLiteral("TTC") },
        { QStringLiteral("moneyScale"), 3 },
        { QStringLiteral("stampEnabled"), true },
        { QStringLiteral("stampAmount"), 1.0 },
        { QStringLiteral("purchaseStampEnabled"), false },
        { QStringLiteral("purchaseStampAmount"), 0.0 },
        { QStringLiteral("salesStampEnabled"), true },
        { QStringLiteral("salesStampAmount"), 1.0 },
    };
}

const QStringList kStoredKeys { QStringLiteral("forfaitEnabled"), QStringLiteral("forfaitRate"),
    QStringLiteral("forfaitBase"), QStringLiteral("moneyScale"), QStringLiteral("stampEnabled"),
    QStringLiteral("stampAmount"), QStringLiteral("purchaseStampEnabled"),
    QStringLiteral("purchaseStampAmount"), QStringLiteral("salesStampEnabled"),
    QStringLiteral("salesStampAmount") };

} // namespace

QJsonObject FiscalSettingsBook::record(const QString& tenant) const
{
    // A tenant without a record gets the demo values as a default that is not inserted; the hash
    // gains an entry only on a write.
    return m_records.value(tenant, demoRecord());
}

FiscalSettingsBook::Stamp FiscalSettingsBook::stamp(const QString& tenant) const
{
    const QJsonObject r = record(tenant);
    return { r.value(QLatin1StringView("salesStampEnabled")).toBool(),
        r.value(QLatin1StringView("salesStampAmount")).toDouble() };
}

void FiscalSettingsBook::setStamp(const QString& tenant, Stamp stamp)
{
    QJsonObject r = record(tenant);
    r.insert(QStringLiteral("salesStampEnabled"), stamp.enabled);
    r.insert(QStringLiteral("salesStampAmount"), stamp.amount);
    m_records.insert(tenant, r);
}

QJsonObject FiscalSettingsBook::settingsJson(const QString& tenant, qint64 companyId) const
{
    QJsonObject r = record(tenant);
    // The two ids are added to the returned copy only; the stored record holds just its settings.
    r.insert(QStringLiteral("id"), companyId);
    r.insert(QStringLiteral("companyId"), companyId);
    return r;
}

QJsonObject FiscalSettingsBook::store(const QString& tenant, qint64 companyId, const QJsonObject& body)
{
    QJsonObject r = record(tenant);
    // Only these keys are taken, so an "id" or unknown field in the body is dropped. A key left
    // out keeps its earlier value, whereas one sent as null overwrites it with null.
    for (const QString& key : kStoredKeys) {
        if (body.contains(key))
            r.insert(key, body.value(key));
    }
    m_records.insert(tenant, r);
    return settingsJson(tenant, companyId);
}

QJsonObject FiscalSettingsBook::withStamp(const QString& tenant, QJsonObject record) const
{
    const Stamp s = stamp(tenant);
    const bool applied = s.enabled
        && record.value(QLatin1StringView("documentType")).toString() == QLatin1StringView("INVOICE");
    record.insert(QStringLiteral("stampApplied"), applied);
    // A stamp that does not apply is written as null, not 0, and replaces whatever amount the
    // record came with.
    record.insert(QStringLiteral("stampAmount"), applied ? QJsonValue(s.amount) : QJsonValue());
    return record;
}

} // namespace zantiro::standin
