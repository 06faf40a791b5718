#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::standin {

struct StandinInventoryLine {
    qint64 id = 0;
    qint64 productId = 0;
    QString productName;
    double theoreticalQty = 0;
    std::optional<double> realQty;

    QJsonObject toJson() const;
};

struct StandinInventory {
    qint64 id = 0;
    QString code;
    QString inventoryDate;
    QString status = QStringLiteral("DRAFT");
    qint64 warehouseId = 0;
    QList<StandinInventoryLine> lines;

    QJsonObject toJson() const;
};

// Stock-count sessions, one list per tenant.
class InventoryBook {
public:
    QList<StandinInventory>& inventories(const QString& tenant) { return m_inventories[tenant]; }
    StandinInventory* inventory(const QString& tenant, qint64 id);
    qint64 nextId() { return ++m_lastId; }
    qint64 nextLineId() { return ++m_lastLineId; }

private:
    QHash<QString, QList<StandinInventory>> m_inventories;
    qint64 m_lastId = 0;
    qint64 m_lastLineId = 0;
};

} // namespace zantiro::standin
