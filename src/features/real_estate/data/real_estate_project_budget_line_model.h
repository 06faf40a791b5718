#pragma once

#include "features/real_estate/domain/real_estate_project_budget_line.h"

#include <QJsonObject>

namespace zantiro {

// A budget line's JSON both ways. Reading throws JsonTypeError naming the member that refuses it
// (a line always names its project).
class RealEstateProjectBudgetLineModel {
public:
    RealEstateProjectBudgetLineModel() = delete;

    static RealEstateProjectBudgetLine fromJson(const QJsonObject& json);
    // "id" only when set, then every member; absent values as null, dates as YYYY-MM-DD.
    static QJsonObject toJson(const RealEstateProjectBudgetLine& line);
};

} // namespace zantiro
