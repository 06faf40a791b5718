#pragma once

#include "features/real_estate/domain/real_estate_site_costs.h"

#include <QJsonObject>

namespace zantiro {

class Clock;

// The JSON of a project's site costs. Reading throws JsonTypeError naming the member that refuses
// the record; a refused item refuses the list that holds it.
class RealEstateProjectServiceExpenseModel {
public:
    RealEstateProjectServiceExpenseModel() = delete;
    // An expense always names its project; one without a date is dated now, by the clock.
    static RealEstateProjectServiceExpense fromJson(const QJsonObject& json, const Clock& clock);
    // The request body. The status goes only for a carried-out expense: a planned one is sent
    // without, and the server keeps a cancellation to its own action. No supplier name and no
    // payment figures (the server's).
    static QJsonObject toJson(const RealEstateProjectServiceExpense& expense);
};

class ServiceExpensePaymentHistoryEntryModel {
public:
    ServiceExpensePaymentHistoryEntryModel() = delete;
    static ServiceExpensePaymentHistoryEntry fromJson(const QJsonObject& json);
};

class RealEstateStockAllocationLineModel {
public:
    RealEstateStockAllocationLineModel() = delete;
    // Quantities and costs must be numbers: a quantity in text refuses the line.
    static RealEstateStockAllocationLine fromJson(const QJsonObject& json);
    // "productId" and "quantity".
    static QJsonObject toJson(const RealEstateStockAllocationLine& line);
    // Every member fromJson reads, for a page handed the line.
    static QJsonObject toPageJson(const RealEstateStockAllocationLine& line);
};

class RealEstateStockAllocationModel {
public:
    RealEstateStockAllocationModel() = delete;
    // An allocation always names its project and its source warehouse.
    static RealEstateStockAllocation fromJson(const QJsonObject& json);
    // The request body: no warehouse name and no date (the server's).
    static QJsonObject toJson(const RealEstateStockAllocation& allocation);
    // Every member fromJson reads (names, date, costs), for a page handed the allocation: the
    // request body would lose what its sheet shows.
    static QJsonObject toPageJson(const RealEstateStockAllocation& allocation);
};

} // namespace zantiro
