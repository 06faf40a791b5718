/*
 * Turns the server's JSON into unit records, browser rows, search matches and import reports, and
 * writes a unit back as a request body. A stored unit and a browser row share one reader for their
 * common members, and a match reads its nested unit through the unit reader, so a change there
 * reaches all three. Members are read in the order written, so with several faulty ones the first
 * read is the one the error names. No state is kept between calls.
 */
#include "features/real_estate/data/real_estate_unit_models.h"

#include "features/real_estate/data/real_estate_json.h"

namespace zantiro {

namespace {

// The members a unit and a browser row share, read alike.
template <typename Unit> void readPlacement(const QJsonObject& json, Unit& unit)
{
    using namespace rejson;
    // The last argument is the fallback code: a unit that comes without a type is taken as an
    // apartment, and further down one without a status as available.
    unit.unitType = text(json, QStringLiteral("unitType"), QStringLiteral("APARTMENT"));
    unit.block = optionalText(json, QStringLiteral("block"));
    // Floor and room count go through the same whole-number reader as the record ids, and stay
    // absent rather than becoming 0, since floor 0 is a real value.
    unit.floor = id(json, QStringLiteral("floor"));
    unit.unitNumber = optionalText(json, QStringLiteral("unitNumber"));
    unit.surfaceArea = optionalDecimalIfReadable(json, QStringLiteral("surfaceArea"));
    unit.totalSurfaceArea = optionalDecimalIfReadable(json, QStringLiteral("totalSurfaceArea"));
    unit.salePrice = optionalDecimalIfReadable(json, QStringLiteral("salePrice"));
    unit.orientation = optionalText(json, QStringLiteral("orientation"));
    unit.roomCount = id(json, QStringLiteral("roomCount"));
    unit.photoUrl = optionalText(json, QStringLiteral("photoUrl"));
    unit.positionX = optionalDecimalIfReadable(json, QStringLiteral("positionX"));
    unit.positionY = optionalDecimalIfReadable(json, QStringLiteral("positionY"));
    unit.positionWidth = optionalDecimalIfReadable(json, QStringLiteral("positionWidth"));
    unit.positionHeight = optionalDecimalIfReadable(json, QStringLiteral("positionHeight"));
    unit.status = text(json, QStringLiteral("status"), QStringLiteral("AVAILABLE"));
}

// Handed to readMemberItems as the reader of one entry of "errors".
RealEstateUnitImportError importErrorFromJson(const QJsonObject& json)
{
    using namespace rejson;
    optionalText(json, QStringLiteral("receivedValue")); // not kept, still checked
    return RealEstateUnitImportError {
        .line = count(json, QStringLiteral("line")),
        .reference = optionalText(json, QStringLiteral("reference")),
        .code = text(json, QStringLiteral("code")),
        .message = text(json, QStringLiteral("message")),
    };
}

} // namespace

// A unit's own "id" may be absent while its project may not. Members found in browser rows too
// belong in readPlacement; those read here are the unit's alone.
RealEstateUnit RealEstateUnitModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    RealEstateUnit unit;
    unit.id = id(json, QStringLiteral("id"));
    unit.projectId = requiredInteger(json, QStringLiteral("projectId"));
    readPlacement(json, unit);
    unit.parentUnitId = id(json, QStringLiteral("parentUnitId"));
    unit.saleDate = date(json, QStringLiteral("saleDate"));
    return unit;
}

// Written out by hand, separately from the reader: a member added to readPlacement is not sent
// until it is also listed here. Block, floor, prices, positions and the other optional members
// pass through writtenValue so that an absent one keeps its key, while project, type and status
// always have a value and go as they are.
QJsonObject RealEstateUnitModel::toJson(const RealEstateUnit& unit)
{
    using rejson::writtenValue;
    QJsonObject json {
        { QStringLiteral("projectId"), unit.projectId },
        { QStringLiteral("unitType"), unit.unitType },
        { QStringLiteral("block"), writtenValue(unit.block) },
        { QStringLiteral("floor"), writtenValue(unit.floor) },
        { QStringLiteral("unitNumber"), writtenValue(unit.unitNumber) },
        { QStringLiteral("surfaceArea"), writtenValue(unit.surfaceArea) },
        { QStringLiteral("totalSurfaceArea"), writtenValue(unit.totalSurfaceArea) },
        { QStringLiteral("salePrice"), writtenValue(unit.salePrice) },
        { QStringLiteral("orientation"), writtenValue(unit.orientation) },
        { QStringLiteral("roomCount"), writtenValue(unit.roomCount) },
        { QStringLiteral("photoUrl"), writtenValue(unit.photoUrl) },
        { QStringLiteral("positionX"), writtenValue(unit.positionX) },
        { QStringLiteral("positionY"), writtenValue(unit.positionY) },
        { QStringLiteral("positionWidth"), writtenValue(unit.positionWidth) },
        { QStringLiteral("positionHeight"), writtenValue(unit.positionHeight) },
        { QStringLiteral("status"), unit.status },
        { QStringLiteral("parentUnitId"), writtenValue(unit.parentUnitId) },
    };
    // A unit not yet saved carries no "id" key at all, unlike the other optional members, which
    // are written as null.
    if (unit.id)
        json.insert(QStringLiteral("id"), *unit.id);
    return json;
}

// Stricter than the unit reader about "id": a row stands for a unit that already exists, so one
// without it is refused. The price with tax, the occupant and the reservation or contract members
// exist only on rows, hence their place outside readPlacement.
RealEstateUnitListItem RealEstateUnitListItemModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    RealEstateUnitListItem item;
    item.id = requiredInteger(json, QStringLiteral("id"));
    item.projectId = requiredInteger(json, QStringLiteral("projectId"));
    item.projectName = text(json, QStringLiteral("projectName"));
    readPlacement(json, item);
    item.salePriceTtc = optionalDecimalIfReadable(json, QStringLiteral("salePriceTtc"));
    item.deliveryDate = date(json, QStringLiteral("deliveryDate"));
    item.occupantLabel = optionalText(json, QStringLiteral("occupantLabel"));
    item.occupantReference = optionalText(json, QStringLiteral("occupantReference"));
    item.activeReservationId = optionalCount(json, QStringLiteral("activeReservationId"));
    item.activeContractId = optionalCount(json, QStringLiteral("activeContractId"));
    item.reservationExpirationDate = date(json, QStringLiteral("reservationExpirationDate"));
    return item;
}

// Checks the shape of "unit" before anything else, reads it with the unit reader, then adds the
// match's own texts and lists. A missing category falls back to OUTSIDE_CRITERIA, so a match is
// not presented as fitting without the server saying so.
RealEstateUnitMatch RealEstateUnitMatchModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    const QString unitKey = QStringLiteral("unit");
    const QJsonValue unit = json.value(unitKey);
    // A missing key gives an undefined value, which is no object either, so missing, null and
    // array are all refused here.
    if (!unit.isObject())
        throw JsonTypeError(QStringLiteral("\"%1\": expected an object").arg(unitKey));
    flag(json, QStringLiteral("exactMatch")); // not kept, still checked
    RealEstateUnitMatch match;
    // The inner error names only the unit's member. Rethrown with the prefix "unit": in front, a
    // refused "projectId" reads as the nested unit's and not as one of the match itself. Other
    // exceptions pass through unchanged.
    try {
        match.unit = RealEstateUnitModel::fromJson(unit.toObject());
    } catch (const JsonTypeError& error) {
        throw JsonTypeError(QStringLiteral("\"%1\": ").arg(unitKey) + error.message());
    }
    match.projectName = text(json, QStringLiteral("projectName"));
    match.matchCategory = text(json, QStringLiteral("matchCategory"), QStringLiteral("OUTSIDE_CRITERIA"));
    match.matchedCriteria = textList(json, QStringLiteral("matchedCriteria"));
    match.unmatchedCriteria = textList(json, QStringLiteral("unmatchedCriteria"));
    match.warnings = textList(json, QStringLiteral("warnings"));
    return match;
}

RealEstateUnitImportResult RealEstateUnitImportResultModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    // Read before the choice below, so it is examined even when "allowed" is present and decides
    // alone.
    const std::optional<int> errorCount = optionalCount(json, QStringLiteral("errorCount"));
    const QString allowedKey = QStringLiteral("allowed");
    // Comparing an empty optional with 0 gives false. Without "allowed", an error count of 0
    // allows the import, while a count of 3 or no count at all holds it back.
    const bool allowed = json::isAbsent(json, allowedKey) ? errorCount == 0 : flag(json, allowedKey);
    return RealEstateUnitImportResult {
        .totalLines = count(json, QStringLiteral("totalLines")),
        .validLines = count(json, QStringLiteral("validLines")),
        .invalidLines = count(json, QStringLiteral("invalidLines")),
        .duplicateCount = count(json, QStringLiteral("duplicateCount")),
        .allowed = allowed,
        .successCount = count(json, QStringLiteral("successCount")),
        .errors = readMemberItems(json, QStringLiteral("errors"), importErrorFromJson),
    };
}

} // namespace zantiro
