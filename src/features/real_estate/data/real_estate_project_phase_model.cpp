/*
 * Converts one project phase between JSON and its record. Text, number and flag members of the
 * wrong type mostly refuse the phase, while dates that do not read become absent.
 */
#include "features/real_estate/data/real_estate_project_phase_model.h"

#include "features/real_estate/data/real_estate_json.h"

namespace zantiro {

RealEstateProjectPhase RealEstateProjectPhaseModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    RealEstateProjectPhase phase;
    phase.id = id(json, QStringLiteral("id"));
    phase.projectId = requiredInteger(json, QStringLiteral("projectId"));
    // Missing or null gives the empty text, but a number refuses the phase, whereas text(), used
    // for the status, would turn it into text.
    phase.label = optionalText(json, QStringLiteral("label")).value_or(QString());
    phase.responsible = optionalText(json, QStringLiteral("responsible"));
    phase.startDate = date(json, QStringLiteral("startDate"));
    phase.endDate = date(json, QStringLiteral("endDate"));
    phase.status = text(json, QStringLiteral("status"), QStringLiteral("TODO"));
    phase.comments = optionalText(json, QStringLiteral("comments"));
    phase.position = count(json, QStringLiteral("position"));
    // Read only: toJson() leaves this member out, so a phase read back from its own output has
    // false here.
    phase.late = flag(json, QStringLiteral("late"));
    return phase;
}

QJsonObject RealEstateProjectPhaseModel::toJson(const RealEstateProjectPhase& phase)
{
    using rejson::writtenDate;
    using rejson::writtenValue;
    QJsonObject json {
        { QStringLiteral("projectId"), phase.projectId },
        { QStringLiteral("label"), phase.label },
        { QStringLiteral("responsible"), writtenValue(phase.responsible) },
        { QStringLiteral("startDate"), writtenDate(phase.startDate) },
        { QStringLiteral("endDate"), writtenDate(phase.endDate) },
        { QStringLiteral("status"), phase.status },
        { QStringLiteral("comments"), writtenValue(phase.comments) },
        { QStringLiteral("position"), phase.position },
    };
    // An unset id leaves no key, while the absent texts and dates above are written as null.
    if (phase.id)
        json.insert(QStringLiteral("id"), *phase.id);
    return json;
}

} // namespace zantiro
