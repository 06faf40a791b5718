#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One component of a manufacturing order, as the server valued it.
struct ManufacturingOrderLine {
    std::optional<qint64> id;
    qint64 componentProductId = 0;
    std::optional<QString> componentProductName;
    double plannedQuantity = 0;
    double consumedQuantity = 0;
    std::optional<QString> unit;
    double unitCostHt = 0;
    double totalCostHt = 0;
    std::optional<qint64> lineIndex;

    bool operator==(const ManufacturingOrderLine&) const = default;
};

// One production run of one finished product ("OF"). The server numbers it, builds its lines
// from the product's bill of materials and computes every cost; the client carries them.
struct ManufacturingOrder {
    std::optional<qint64> id;
    std::optional<QString> number;
    std::optional<qint64> quotationId;
    qint64 productId = 0;
    std::optional<QString> productName;
    qint64 warehouseId = 0;
    std::optional<QString> warehouseName;
    double quantityToProduce = 0;
    double quantityProduced = 0;
    QString status = QStringLiteral("DRAFT"); // compared as received, without case folding
    std::optional<QString> plannedStartDate;
    std::optional<QString> startedAt;
    std::optional<QString> finishedAt;
    double plannedMaterialCostHt = 0;
    double actualMaterialCostHt = 0;
    double laborCostHt = 0;
    double overheadCostHt = 0;
    double totalProductionCostHt = 0;
    double unitProductionCostHt = 0;
    std::optional<QString> note;
    QList<ManufacturingOrderLine> lines;

    bool operator==(const ManufacturingOrder&) const = default;
};

} // namespace zantiro
