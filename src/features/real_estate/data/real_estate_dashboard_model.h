#pragma once

#include "features/real_estate/domain/real_estate_dashboard.h"

#include <QJsonObject>

namespace zantiro {

class Clock;

// Readers of the dashboard's read-only records. Members a record does not keep are still checked:
// a wrong type anywhere throws JsonTypeError naming the member (a row of a list by its index).
class RealEstateDashboardModel {
public:
    RealEstateDashboardModel() = delete;
    // "projectsByStatus", when present, must map each status to a number.
    static RealEstateDashboard fromJson(const QJsonObject& json);
};

class RealEstateProjectStateModel {
public:
    RealEstateProjectStateModel() = delete;
    // A row always names its project ("projectId").
    static RealEstateProjectState fromJson(const QJsonObject& json);
};

class RealEstateKpiDeltasModel {
public:
    RealEstateKpiDeltasModel() = delete;
    static RealEstateKpiDeltas fromJson(const QJsonObject& json);
};

class RealEstateCaByProjectModel {
public:
    RealEstateCaByProjectModel() = delete;
    static RealEstateCaByProject fromJson(const QJsonObject& json);
};

class RealEstateActivityModel {
public:
    RealEstateActivityModel() = delete;
    // An activity without "date" happened now, by the clock; a date that does not read refuses it.
    static RealEstateActivity fromJson(const QJsonObject& json, const Clock& clock);
};

} // namespace zantiro
