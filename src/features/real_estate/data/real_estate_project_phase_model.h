#pragma once

#include "features/real_estate/domain/real_estate_project_phase.h"

#include <QJsonObject>

namespace zantiro {

// A phase's JSON both ways. Reading throws JsonTypeError naming the member that refuses it (a
// phase always names its project).
class RealEstateProjectPhaseModel {
public:
    RealEstateProjectPhaseModel() = delete;

    static RealEstateProjectPhase fromJson(const QJsonObject& json);
    // "id" only when set, then every member but "late" (the server's); absent values as null,
    // dates as YYYY-MM-DD.
    static QJsonObject toJson(const RealEstateProjectPhase& phase);
};

} // namespace zantiro
