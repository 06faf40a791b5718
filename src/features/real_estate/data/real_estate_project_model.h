#pragma once

#include "features/real_estate/public/real_estate_project.h"

#include <QJsonObject>

namespace zantiro {

// A project's JSON, as the server sends and takes it and as the wizard keeps its local draft: the
// reader takes everything the writer writes.
class RealEstateProjectModel {
public:
    RealEstateProjectModel() = delete;

    // Every field by its reading rule; members the record does not know are ignored. Throws
    // JsonTypeError naming the member that refuses the record.
    static RealEstateProject fromJson(const QJsonObject& json);
    // "id" only when set, then every field but totalRealCost (the server's); absent values as null,
    // dates as YYYY-MM-DD.
    static QJsonObject toJson(const RealEstateProject& project);
};

} // namespace zantiro
