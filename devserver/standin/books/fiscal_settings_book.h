#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

namespace zantiro::standin {

// The fiscal stamp of each company's invoices, as its fiscal settings give it. Every company starts
// with a stamp of 1.000 dinar on its invoices.
class FiscalSettingsBook {
public:
    struct Stamp {
        bool enabled = true;
        double amount = 1.0;
    };

    Stamp stamp(const QString& tenant) const { return m_stamps.value(tenant, Stamp {}); }
    void setStamp(const QString& tenant, Stamp stamp) { m_stamps.insert(tenant, stamp); }

    QJsonObject settingsJson(const QString& tenant, qint64 companyId) const;
    // An invoice's record with the company's stamp set as the server applies it; other documents
    // carry none.
    QJsonObject withStamp(const QString& tenant, QJsonObject record) const;

private:
    QHash<QString, Stamp> m_stamps;
};

} // namespace zantiro::standin
