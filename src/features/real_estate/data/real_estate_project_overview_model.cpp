/*
 * Reads the overview and the alerts of one project from JSON; nothing is written back. An overview
 * passes through checkUnkept() first, which runs readers over members the record has no place for
 * and discards the results, and then its fields are filled one by one. A refusal in either step
 * leaves as JsonTypeError, so the caller gets a complete record or none.
 */
#include "features/real_estate/data/real_estate_project_overview_model.h"

#include "features/real_estate/data/real_estate_json.h"

namespace zantiro {

namespace {

// Members the sheet does not keep, read only so that a wrong type refuses the overview.
void checkUnkept(const QJsonObject& json)
{
    using namespace rejson;
    // The call matters for its refusal alone: a projectId that is missing, null or no number ends
    // the reading here.
    requiredInteger(json, QStringLiteral("projectId"));
    optionalText(json, QStringLiteral("projectCode"));
    optionalText(json, QStringLiteral("photoUrl"));
    text(json, QStringLiteral("projectName"));
    date(json, QStringLiteral("startDate"));
    date(json, QStringLiteral("plannedEndDate"));
    decimal(json, QStringLiteral("materialCost"));
    decimal(json, QStringLiteral("serviceCost"));
    decimal(json, QStringLiteral("laborCost"));
    optionalDecimal(json, QStringLiteral("nextDueAmount"));
    // A missing or null list passes as empty. A member that is no list, an item that is no object,
    // or a count sent as "3" refuses the overview; for the second item the message starts with
    // "unitTypeBreakdown"[1].
    readMemberItems(json, QStringLiteral("unitTypeBreakdown"), [](const QJsonObject& item) {
        text(item, QStringLiteral("unitType"));
        optionalCount(item, QStringLiteral("count"));
        decimal(item, QStringLiteral("percent"));
        // readItems() collects the reader's results in a QList, so the lambda has to return some
        // value; the list of true values is thrown away.
        return true;
    });
}

} // namespace

RealEstateProjectOverview RealEstateProjectOverviewModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    checkUnkept(json);
    RealEstateProjectOverview o;
    o.address = optionalText(json, QStringLiteral("address"));
    o.projectType = optionalText(json, QStringLiteral("projectType"));
    o.ownerName = optionalText(json, QStringLiteral("ownerName"));
    o.architect = optionalText(json, QStringLiteral("architect"));
    o.studyOffice = optionalText(json, QStringLiteral("studyOffice"));
    o.generalContractor = optionalText(json, QStringLiteral("generalContractor"));
    o.manager = optionalText(json, QStringLiteral("manager"));
    o.commercialAgent = optionalText(json, QStringLiteral("commercialAgent"));
    o.description = optionalText(json, QStringLiteral("description"));
    o.notes = optionalText(json, QStringLiteral("notes"));
    o.currency = text(json, QStringLiteral("currency"), QStringLiteral("TND"));
    o.status = text(json, QStringLiteral("status"), QStringLiteral("PLANNED"));
    // Counts must be JSON numbers: missing gives 0, 12.9 gives 12, and the text "12" refuses the
    // overview.
    o.constructionProgressPercent = count(json, QStringLiteral("constructionProgressPercent"));
    // Kept optional so that a missing budget differs from one of 0. The amounts read with
    // decimal() make no such difference: missing, null and unreadable all give 0.
    o.estimatedBudget = optionalDecimal(json, QStringLiteral("estimatedBudget"));
    o.totalRealCost = decimal(json, QStringLiteral("totalRealCost"));
    o.salesTotal = decimal(json, QStringLiteral("salesTotal"));
    o.collectedAmount = decimal(json, QStringLiteral("collectedAmount"));
    o.remainingToCollect = decimal(json, QStringLiteral("remainingToCollect"));
    o.estimatedMargin = decimal(json, QStringLiteral("estimatedMargin"));
    o.marginPercent = optionalDecimal(json, QStringLiteral("marginPercent"));
    o.budgetOverrun = optionalDecimal(json, QStringLiteral("budgetOverrun"));
    o.unitsSold = count(json, QStringLiteral("unitsSold"));
    o.unitsAvailable = count(json, QStringLiteral("unitsAvailable"));
    o.unitsReserved = count(json, QStringLiteral("unitsReserved"));
    o.totalUnits = count(json, QStringLiteral("totalUnits"));
    o.totalSurfaceArea = decimal(json, QStringLiteral("totalSurfaceArea"));
    o.salesRatePercent = optionalDecimal(json, QStringLiteral("salesRatePercent"));
    o.nextDueDate = date(json, QStringLiteral("nextDueDate"));
    return o;
}

RealEstateProjectAlerts RealEstateProjectAlertsModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    // Missing or null passes as false; only a value that is no boolean, such as 1 or "true",
    // refuses the alerts.
    flag(json, QStringLiteral("lowStockWarehouse")); // not kept, still checked
    // Designated initialisers must follow the order in which the struct declares its fields, and
    // the readers run in that order, so with two bad members the first one is named.
    return RealEstateProjectAlerts {
        .lateScheduleCount = count(json, QStringLiteral("lateScheduleCount")),
        .lateScheduleAmount = decimal(json, QStringLiteral("lateScheduleAmount")),
        .dueTomorrowCount = count(json, QStringLiteral("dueTomorrowCount")),
    };
}

} // namespace zantiro
