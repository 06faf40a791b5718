#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::standin {

// The receipt configurations kept per tenant, company and store, and the printed-sale snapshots.
class ReceiptPrintBook {
public:
    struct Scope {
        QString tenant;
        qint64 companyId = 0;
        std::optional<qint64> storeId;
    };
    struct Snapshot {
        QString tenant;
        qint64 saleId = 0;
        qint64 companyId = 0;
        std::optional<qint64> storeId;
    };

    ReceiptPrintBook();

    // The store's own configuration, else its company's, else an empty header on 80 mm paper.
    QJsonObject config(const Scope& scope) const;
    void setConfig(const Scope& scope, const QJsonObject& config);

    void addSnapshot(const Snapshot& snapshot) { m_snapshots.append(snapshot); }
    const QList<Snapshot>& snapshots() const { return m_snapshots; }

private:
    static QString key(const Scope& scope);

    QHash<QString, QJsonObject> m_configs;
    QList<Snapshot> m_snapshots;
};

} // namespace zantiro::standin
