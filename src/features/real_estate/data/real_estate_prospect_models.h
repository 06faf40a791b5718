#pragma once

#include "features/real_estate/domain/real_estate_prospect.h"

#include <QJsonObject>

namespace zantiro {

// The JSON of the prospect records. Reading throws JsonTypeError naming the member that refuses
// the record; a refused item refuses the list that holds it.
class RealEstateProspectModel {
public:
    RealEstateProspectModel() = delete;
    static RealEstateProspect fromJson(const QJsonObject& json);
    // The body of a create or update: no audit members, no archive flag, no requirement summary.
    static QJsonObject toJson(const RealEstateProspect& prospect);
    // The body with the archive flag and the project's name, as a page opened by route needs the
    // prospect; fromJson reads it back.
    static QJsonObject toPageJson(const RealEstateProspect& prospect);
};

class RealEstateProspectRequirementModel {
public:
    RealEstateProspectRequirementModel() = delete;
    // The answer always names its prospect ("prospectId").
    static RealEstateProspectRequirement fromJson(const QJsonObject& json);
    // Every member but the id and the project name; the purchase date as YYYY-MM-DD.
    static QJsonObject toJson(const RealEstateProspectRequirement& requirement);
};

class RealEstateProspectActivityModel {
public:
    RealEstateProspectActivityModel() = delete;
    // The answer always names its prospect ("prospectId").
    static RealEstateProspectActivity fromJson(const QJsonObject& json);
    // The two moments as full date-times ("2025-05-02T14:30:00.000"; "Z" only for UTC); no id.
    static QJsonObject toJson(const RealEstateProspectActivity& activity);
};

class RealEstateProspectStatusHistoryModel {
public:
    RealEstateProspectStatusHistoryModel() = delete;
    // An entry without a readable "changedAt" is refused.
    static RealEstateProspectStatusHistoryEntry fromJson(const QJsonObject& json);
};

} // namespace zantiro
