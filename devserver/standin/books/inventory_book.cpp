/*
 * Holds stock counts in memory per tenant and turns them into JSON. Access goes through
 * inventories(), which fills the demo company's list on its first call, so the catalogue source
 * must be set before then. Lines are built by lineFor(), which copies the product's code, name and
 * quantity at that moment; later catalogue changes do not reach them.
 */
#include "standin/books/inventory_book.h"

#include "standin/books/article_book.h"
#include "standin/books/book_helpers.h"
#include "standin/demo_data.h"

#include <QDate>
#include <QJsonArray>

#include <cmath>

namespace zantiro::standin {

namespace {

// The demo company's counts: newest first a few drafts and counts under way, then mostly
// validated ones, every sixth cancelled.
QString demoStatus(int index)
{
    if (index < 2)
        return QStringLiteral("DRAFT");
    if (index < 4)
        return QStringLiteral("IN_PROGRESS");
    // Indexes 5, 11, 17 and 23 give a remainder of 5 and are cancelled; with 25 counts that leaves
    // 17 validated.
    return index % 6 == 5 ? QStringLiteral("CANCELLED") : QStringLiteral("VALIDATED");
}

} // namespace

QJsonObject StandinInventoryLine::toJson() const
{
    return QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("productId"), productId },
        { QStringLiteral("productCode"), productCode }, { QStringLiteral("productName"), productName },
        { QStringLiteral("theoreticalQty"), theoreticalQty }, { QStringLiteral("realQty"), realQty },
        { QStringLiteral("differenceQty"), r3(realQty - theoreticalQty) } };
}

bool StandinInventory::isOpen() const
{
    return status == QLatin1StringView("DRAFT") || status == QLatin1StringView("IN_PROGRESS");
}

QJsonObject StandinInventory::toJson() const
{
    QJsonArray rows;
    for (const StandinInventoryLine& line : lines)
        rows.append(line.toJson());
    return QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("code"), code },
        { QStringLiteral("inventoryDate"), inventoryDate }, { QStringLiteral("status"), status },
        { QStringLiteral("warehouseId"), warehouseId }, { QStringLiteral("lines"), rows } };
}

QList<StandinInventory>& InventoryBook::inventories(const QString& tenant)
{
    if (tenant == demo::companyCode && !m_seeded.contains(tenant)) {
        // Marked before seeding, so the demo data is tried once only: a list emptied later, or a
        // catalogue that was empty at first, does not bring it back.
        m_seeded.insert(tenant);
        seedDemo(tenant);
    }
    return m_inventories[tenant];
}

StandinInventory* InventoryBook::inventory(const QString& tenant, qint64 id)
{
    for (StandinInventory& inventory : inventories(tenant))
        if (inventory.id == id)
            return &inventory;
    return nullptr;
}

StandinInventoryLine InventoryBook::lineFor(const QString& tenant, qint64 productId)
{
    StandinInventoryLine line;
    // Line ids come from one counter for all tenants, and the demo lines use it too.
    line.id = ++m_lastLineId;
    line.productId = productId;
    // An unknown product still gives a line, with its id but blank names and a zero expected
    // quantity.
    if (const StandinProduct* p = m_catalogueOf(tenant).product(productId)) {
        line.productCode = p->code;
        line.productName = p->name;
        line.theoreticalQty = p->quantity;
    }
    return line;
}

void InventoryBook::seedDemo(const QString& tenant)
{
    const QList<StandinProduct>& catalogue = m_catalogueOf(tenant).products;
    const qint64 products = catalogue.size();
    // Leaves before the modulo below, which would otherwise divide by zero.
    if (products == 0)
        return;
    const QDate newest(2026, 3, 2);
    qint64 nextDemoId = kFirstDemoId;
    const auto add = [&](int index, qint64 warehouseId, const QString& status) {
        StandinInventory count;
        count.id = nextDemoId++;
        count.code = QStringLiteral("INV-%1").arg(count.id, 5, 10, QLatin1Char('0'));
        // Each index goes nine days further back: index 1 is 2026-02-21.
        count.inventoryDate = newest.addDays(-9 * index).toString(Qt::ISODate) + QStringLiteral("T09:30:00");
        count.status = status;
        count.warehouseId = warehouseId;
        for (int k = 0; k < 4 + index % 5; ++k) {
            StandinInventoryLine line = lineFor(tenant, catalogue[(index * 7 + k * 13) % products].id);
            // Counts under way have their first lines counted; closed ones all, a few off by some.
            if (status != QLatin1StringView("DRAFT") && (status != QLatin1StringView("IN_PROGRESS") || k < 2))
                line.realQty = std::max(0.0, line.theoreticalQty + double((index + k) % 3 - 1));
            count.lines.append(line);
        }
        m_inventories[tenant].append(count);
    };
    for (int i = 0; i < 25; ++i)
        add(i, 1, demoStatus(i));
    // These two follow the 25 others as ids 9026 and 9027, reusing the dates and products of
    // indexes 1 and 6.
    add(1, 28, QStringLiteral("DRAFT"));
    add(6, 28, QStringLiteral("VALIDATED"));
}

} // namespace zantiro::standin
