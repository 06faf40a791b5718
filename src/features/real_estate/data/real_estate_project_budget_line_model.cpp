/*
 * Converts one budget line between JSON and its record, choosing a rejson reading rule for each
 * member. Identifiers and free texts refuse a wrong type, while amounts and dates tolerate
 * unreadable input. Writing is not a mirror of what was received: a value that did not read goes
 * out as the 0 or null it became.
 */
#include "features/real_estate/data/real_estate_project_budget_line_model.h"

#include "features/real_estate/data/real_estate_json.h"

namespace zantiro {

RealEstateProjectBudgetLine RealEstateProjectBudgetLineModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    RealEstateProjectBudgetLine line;
    // A number is required here, so the text "12" refuses the line; a missing id stays unset, and
    // toJson() then leaves the key out.
    line.id = id(json, QStringLiteral("id"));
    line.projectId = requiredInteger(json, QStringLiteral("projectId"));
    line.category = text(json, QStringLiteral("category"), QStringLiteral("OTHER"));
    line.label = optionalText(json, QStringLiteral("label"));
    // Missing or unreadable gives 0 here, while the two amounts below stay absent in both cases,
    // so an unknown actual or committed amount is not taken for a real 0.
    line.plannedAmount = decimal(json, QStringLiteral("plannedAmount"));
    line.actualAmount = optionalDecimalIfReadable(json, QStringLiteral("actualAmount"));
    line.committedAmount = optionalDecimalIfReadable(json, QStringLiteral("committedAmount"));
    line.parentLineId = id(json, QStringLiteral("parentLineId"));
    line.internalCode = optionalText(json, QStringLiteral("internalCode"));
    // A date that does not read is dropped without a refusal, and toJson() then writes null for
    // it.
    line.startDate = date(json, QStringLiteral("startDate"));
    line.endDate = date(json, QStringLiteral("endDate"));
    line.responsible = optionalText(json, QStringLiteral("responsible"));
    line.department = optionalText(json, QStringLiteral("department"));
    line.notes = optionalText(json, QStringLiteral("notes"));
    line.lifecycleStatus = optionalText(json, QStringLiteral("lifecycleStatus"));
    return line;
}

QJsonObject RealEstateProjectBudgetLineModel::toJson(const RealEstateProjectBudgetLine& line)
{
    using rejson::writtenDate;
    using rejson::writtenValue;
    QJsonObject json {
        { QStringLiteral("projectId"), line.projectId },
        { QStringLiteral("category"), line.category },
        { QStringLiteral("label"), writtenValue(line.label) },
        { QStringLiteral("plannedAmount"), line.plannedAmount },
        { QStringLiteral("actualAmount"), writtenValue(line.actualAmount) },
        { QStringLiteral("committedAmount"), writtenValue(line.committedAmount) },
        { QStringLiteral("parentLineId"), writtenValue(line.parentLineId) },
        { QStringLiteral("internalCode"), writtenValue(line.internalCode) },
        { QStringLiteral("startDate"), writtenDate(line.startDate) },
        { QStringLiteral("endDate"), writtenDate(line.endDate) },
        { QStringLiteral("responsible"), writtenValue(line.responsible) },
        { QStringLiteral("department"), writtenValue(line.department) },
        { QStringLiteral("notes"), writtenValue(line.notes) },
        { QStringLiteral("lifecycleStatus"), writtenValue(line.lifecycleStatus) },
    };
    // Added apart from the list above because an unset id must leave no key at all, where the
    // other optional members are written as null.
    if (line.id)
        json.insert(QStringLiteral("id"), *line.id);
    return json;
}

} // namespace zantiro
