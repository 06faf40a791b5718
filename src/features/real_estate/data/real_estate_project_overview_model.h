#pragma once

#include "features/real_estate/domain/real_estate_project_overview.h"

#include <QJsonObject>

namespace zantiro {

// Read-only records of one project's sheet. Members the record does not keep are still checked:
// a wrong type anywhere throws JsonTypeError naming the member.
class RealEstateProjectOverviewModel {
public:
    RealEstateProjectOverviewModel() = delete;
    // An overview always names its project ("projectId").
    static RealEstateProjectOverview fromJson(const QJsonObject& json);
};

class RealEstateProjectAlertsModel {
public:
    RealEstateProjectAlertsModel() = delete;
    static RealEstateProjectAlerts fromJson(const QJsonObject& json);
};

} // namespace zantiro
