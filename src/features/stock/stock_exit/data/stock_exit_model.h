#pragma once

#include "features/stock/stock_exit/domain/stock_exit.h"

#include <QJsonObject>

namespace zantiro {

// A stock-exit line as it travels. Numbers must be JSON numbers: a number sent as text fails.
struct StockExitLineModel {
    StockExitLine line;

    static StockExitLineModel fromJson(const QJsonObject& json);
    // Only what the server takes: "id", "productId", "quantity", "numberPiece", "unitCostHt".
    QJsonObject toJson() const;
    StockExitLine toEntity() const { return line; }
    static StockExitLineModel fromEntity(const StockExitLine& line) { return { line }; }
};

// A stock exit as it travels. "orderDate" is required; the warehouse id comes from the
// "warehouse" object first, then from "warehouseId".
struct StockExitModel {
    StockExit exit;

    static StockExitModel fromJson(const QJsonObject& json);
    // Every key present, absent values as null; the "warehouse" object is not written.
    QJsonObject toJson() const;
    StockExit toEntity() const { return exit; }
    static StockExitModel fromEntity(const StockExit& exit) { return { exit }; }
};

} // namespace zantiro
