#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace zantiro {

// One product of a stock count: what the system expected, what was counted and the gap, as the
// server computes it. Within a count a line is addressed by its product id.
struct InventoryLine {
    qint64 id = 0;
    qint64 productId = 0;
    QString productCode;
    QString productName;
    double theoreticalQty = 0;
    double realQty = 0;
    double differenceQty = 0;

    bool operator==(const InventoryLine&) const = default;
};

// A stock count of one warehouse. Its status travels as text ("DRAFT", "IN_PROGRESS",
// "VALIDATED", "CANCELLED"; another value passes unchanged); the server moves it.
struct Inventory {
    qint64 id = 0;
    QString code;
    QDateTime inventoryDate; // a date-time sent with a zone offset is kept in UTC
    QString status;
    qint64 warehouseId = 0;
    QList<InventoryLine> lines;

    bool operator==(const Inventory&) const = default;
};

} // namespace zantiro
