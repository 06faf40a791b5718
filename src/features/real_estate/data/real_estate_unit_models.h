#pragma once

#include "features/real_estate/domain/real_estate_unit.h"

#include <QJsonObject>

namespace zantiro {

// The JSON of the unit records. Reading throws JsonTypeError naming the member that refuses the
// record; a refused row refuses the list that holds it.
class RealEstateUnitModel {
public:
    RealEstateUnitModel() = delete;
    // A unit always names its project ("projectId", a number).
    static RealEstateUnit fromJson(const QJsonObject& json);
    // "id" only when set, then every member but the sale date (the server's); absent values as null.
    static QJsonObject toJson(const RealEstateUnit& unit);
};

class RealEstateUnitListItemModel {
public:
    RealEstateUnitListItemModel() = delete;
    // A row always has its "id" and "projectId".
    static RealEstateUnitListItem fromJson(const QJsonObject& json);
};

class RealEstateUnitMatchModel {
public:
    RealEstateUnitMatchModel() = delete;
    // "unit" must be an object.
    static RealEstateUnitMatch fromJson(const QJsonObject& json);
};

class RealEstateUnitImportResultModel {
public:
    RealEstateUnitImportResultModel() = delete;
    // Without "allowed", the import may go ahead only when "errorCount" says 0.
    static RealEstateUnitImportResult fromJson(const QJsonObject& json);
};

} // namespace zantiro
