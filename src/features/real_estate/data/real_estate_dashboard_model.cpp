/*
 * Turns the dashboard's JSON objects into domain records, one reader per record. Each reader
 * passes the object and a member name to the helpers in rejson, which do the reading and the type
 * checks. Members the record has no field for are read as well and their results dropped, so the
 * call matters only for its check. The dashboard reader hands its "projectStates" rows to the
 * project state reader, and the other readers stand alone.
 */
#include "features/real_estate/data/real_estate_dashboard_model.h"

#include "core/platform/clock.h"
#include "features/real_estate/data/real_estate_json.h"

namespace zantiro {

namespace {

// "projectsByStatus": missing, or an object of numbers.
void checkProjectsByStatus(const QJsonObject& json)
{
    // Kept in a variable because both error messages name it too.
    const QString key = QStringLiteral("projectsByStatus");
    if (json::isAbsent(json, key))
        return;
    const QJsonValue value = json.value(key);
    // An empty object passes, since the loop below then has nothing to refuse.
    if (!value.isObject())
        throw JsonTypeError(QStringLiteral("\"%1\": expected an object").arg(key));
    const QJsonObject byStatus = value.toObject();
    for (auto it = byStatus.begin(); it != byStatus.end(); ++it) {
        // The message names both levels: for {"A": "3"} it reads "projectsByStatus"."A": expected
        // a number. The two-argument arg() fills both places in one pass, so a status name that
        // itself contains %1 is inserted unchanged.
        if (!it.value().isDouble())
            throw JsonTypeError(QStringLiteral("\"%1\".\"%2\": expected a number").arg(key, it.key()));
    }
}

} // namespace

RealEstateDashboard RealEstateDashboardModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    // Not kept, still checked.
    checkProjectsByStatus(json);
    // These calls look idle because their results are dropped, but removing one would let a
    // wrongly typed member through. They run before the kept members, so when both kinds are
    // wrong, the error names one of these.
    optionalDecimal(json, QStringLiteral("totalEstimatedBudget"));
    optionalDecimal(json, QStringLiteral("averageMarginPercent"));
    decimal(json, QStringLiteral("totalMaterialCost"));
    decimal(json, QStringLiteral("totalServiceCost"));
    decimal(json, QStringLiteral("totalLaborCost"));
    decimal(json, QStringLiteral("totalRealCost"));

    RealEstateDashboard d;
    d.projectCount = count(json, QStringLiteral("projectCount"));
    d.totalSalesTotal = decimal(json, QStringLiteral("totalSalesTotal"));
    d.totalCollectedAmount = decimal(json, QStringLiteral("totalCollectedAmount"));
    d.totalRemainingToCollect = decimal(json, QStringLiteral("totalRemainingToCollect"));
    d.totalEstimatedMargin = decimal(json, QStringLiteral("totalEstimatedMargin"));
    d.unitsSoldCount = count(json, QStringLiteral("unitsSoldCount"));
    d.unitsAvailableCount = count(json, QStringLiteral("unitsAvailableCount"));
    d.unitsReservedCount = count(json, QStringLiteral("unitsReservedCount"));
    d.lateScheduleCount = count(json, QStringLiteral("lateScheduleCount"));
    d.lateAmountTotal = decimal(json, QStringLiteral("lateAmountTotal"));
    d.dueTomorrowScheduleCount = count(json, QStringLiteral("dueTomorrowScheduleCount"));
    d.lowStockWarehouse = flag(json, QStringLiteral("lowStockWarehouse"));
    d.prospectCount = count(json, QStringLiteral("prospectCount"));
    d.activeProjectCount = count(json, QStringLiteral("activeProjectCount"));
    // The reader is passed as a function and applied to the rows, so a project row that it refuses
    // makes the whole dashboard fail.
    d.projectStates
        = readMemberItems(json, QStringLiteral("projectStates"), RealEstateProjectStateModel::fromJson);
    return d;
}

// Reads one row of "projectStates". The project id and most amounts are checked and dropped; the
// record keeps the name, status, margin figures and construction progress.
RealEstateProjectState RealEstateProjectStateModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    // Not kept, still checked.
    requiredInteger(json, QStringLiteral("projectId"));
    // The keys are plain ASCII literals, so fromLatin1 converts them exactly. A member added to
    // the answer but not to the record belongs in the loop whose helper matches its type and
    // whether it may be missing.
    for (const char* key : { "estimatedBudget", "budgetOverrun" })
        optionalDecimal(json, QString::fromLatin1(key));
    for (const char* key : { "materialCost", "serviceCost", "laborCost", "totalRealCost", "salesTotal",
             "collectedAmount", "remainingToCollect" })
        decimal(json, QString::fromLatin1(key));
    for (const char* key : { "unitsSold", "unitsAvailable", "unitsReserved" })
        optionalCount(json, QString::fromLatin1(key));

    // Designated initializers must follow the order of the struct's fields, and they are evaluated
    // in that order, so the first bad member listed here is the one reported.
    return RealEstateProjectState {
        .projectName = text(json, QStringLiteral("projectName")),
        .status = optionalText(json, QStringLiteral("status")),
        .estimatedMargin = decimal(json, QStringLiteral("estimatedMargin")),
        .marginPercent = optionalDecimal(json, QStringLiteral("marginPercent")),
        .constructionProgressPercent = optionalCount(json, QStringLiteral("constructionProgressPercent")),
    };
}

// All four deltas go through optionalDecimalIfReadable, which no other reader here uses. Nothing
// is read that the record does not keep.
RealEstateKpiDeltas RealEstateKpiDeltasModel::fromJson(const QJsonObject& json)
{
    using rejson::optionalDecimalIfReadable;
    return RealEstateKpiDeltas {
        .caDeltaPercent = optionalDecimalIfReadable(json, QStringLiteral("caDeltaPercent")),
        .collectedDeltaPercent = optionalDecimalIfReadable(json, QStringLiteral("collectedDeltaPercent")),
        .remainingToCollectDeltaPercent
        = optionalDecimalIfReadable(json, QStringLiteral("remainingToCollectDeltaPercent")),
        .marginDeltaPercent = optionalDecimalIfReadable(json, QStringLiteral("marginDeltaPercent")),
    };
}

RealEstateCaByProject RealEstateCaByProjectModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    requiredInteger(json, QStringLiteral("projectId")); // not kept, still checked
    // Reached only once the project id has passed, so a row with both a bad id and a bad "ca" is
    // refused for the id.
    return RealEstateCaByProject {
        .projectName = text(json, QStringLiteral("projectName")),
        .ca = decimal(json, QStringLiteral("ca")),
        .sharePercent = decimal(json, QStringLiteral("sharePercent")),
    };
}

// The clock is a parameter because a missing date is filled from it, which lets the caller decide
// what "now" is. With two parameters this reader cannot be passed as it stands where a
// one-argument reader is expected, as "projectStates" does above; the clock has to be bound first.
RealEstateActivity RealEstateActivityModel::fromJson(const QJsonObject& json, const Clock& clock)
{
    using namespace rejson;
    return RealEstateActivity {
        .date = strictDateOrNow(json, QStringLiteral("date"), clock),
        .type = text(json, QStringLiteral("type")),
        .description = text(json, QStringLiteral("description")),
        .user = optionalText(json, QStringLiteral("user")),
        .projectName = optionalText(json, QStringLiteral("projectName")),
    };
}

} // namespace zantiro
