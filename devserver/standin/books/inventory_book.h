#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace zantiro::standin {

struct Catalogue;

struct StandinInventoryLine {
    qint64 id = 0;
    qint64 productId = 0;
    QString productCode;
    QString productName;
    double theoreticalQty = 0;
    double realQty = 0;

    // With "differenceQty", counted minus expected.
    QJsonObject toJson() const;
};

struct StandinInventory {
    qint64 id = 0;
    QString code;
    QString inventoryDate; // ISO date-time
    QString status = QStringLiteral("DRAFT");
    qint64 warehouseId = 0;
    QList<StandinInventoryLine> lines;

    bool isOpen() const;
    QJsonObject toJson() const;
};

// Stock counts, one list per tenant, as the "/api/inventory" routes keep them. The demo company's
// first look finds 25 counts of warehouse 1 in the four statuses and two of warehouse 28, numbered
// from kFirstDemoId so that the counts a run creates are numbered 1, 2, ...
class InventoryBook {
public:
    static constexpr qint64 kFirstDemoId = 9001;

    // Where the products of a company are, for the lines.
    void setCatalogues(std::function<Catalogue&(const QString& tenant)> catalogueOf)
    {
        m_catalogueOf = std::move(catalogueOf);
    }
    QList<StandinInventory>& inventories(const QString& tenant);
    StandinInventory* inventory(const QString& tenant, qint64 id);
    qint64 nextId() { return ++m_lastId; }

    // A line of the product as its company's catalogue knows it, nothing counted yet.
    StandinInventoryLine lineFor(const QString& tenant, qint64 productId);

private:
    void seedDemo(const QString& tenant);

    std::function<Catalogue&(const QString& tenant)> m_catalogueOf;
    QHash<QString, QList<StandinInventory>> m_inventories;
    QSet<QString> m_seeded;
    qint64 m_lastId = 0;
    qint64 m_lastLineId = 0;
};

} // namespace zantiro::standin
