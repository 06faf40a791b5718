#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

namespace zantiro::standin {

// Each company's fiscal settings record, and the stamp its invoices get from it. Every company
// starts with a sales stamp of 1.000 dinar and no purchase stamp.
class FiscalSettingsBook {
public:
    struct Stamp {
        bool enabled = true;
        double amount = 1.0;
    };

    // The sales stamp the record gives.
    Stamp stamp(const QString& tenant) const;
    void setStamp(const QString& tenant, Stamp stamp);

    // The record with its eleven values (camelCase) and "id".
    QJsonObject settingsJson(const QString& tenant, qint64 companyId) const;
    // Takes the values the body carries (by their camelCase names, as sent) and returns the record
    // stored.
    QJsonObject store(const QString& tenant, qint64 companyId, const QJsonObject& body);
    // An invoice's record with the company's stamp set as the server applies it; other documents
    // carry none.
    QJsonObject withStamp(const QString& tenant, QJsonObject record) const;

private:
    QJsonObject record(const QString& tenant) const;

    QHash<QString, QJsonObject> m_records;
};

} // namespace zantiro::standin
