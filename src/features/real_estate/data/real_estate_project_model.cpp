/*
 * Converts a project between JSON and its record, mostly by walking four constant tables that pair
 * a JSON key with a pointer to an optional member. readAll() and writeAll() run a table with the
 * one reading or writing rule given for its type. The few members that are not optional, or that
 * need a default, are handled by hand in fromJson() and toJson(), so a change to one of those must
 * be made in both.
 */
#include "features/real_estate/data/real_estate_project_model.h"

#include "features/real_estate/data/real_estate_json.h"

namespace zantiro {

namespace {

using P = RealEstateProject;

// The optional members by kind, so reading and writing walk the same lists and cannot drift apart.
template <typename T> struct Field {
    // Converted with QString::fromLatin1(), so a key has to stay within Latin-1. It is the exact
    // JSON name, used for reading and writing alike.
    const char* key;
    // Only a member of type std::optional<T> fits, so a row put in the table of another type does
    // not compile.
    std::optional<T> P::*member;
};

// A row added here is read and written with no further change. A value of another type, such as
// the number 5 for "city", refuses the whole project.
constexpr Field<QString> kTextFields[] {
    { "address", &P::address },
    { "manager", &P::manager },
    { "commercialAgent", &P::commercialAgent },
    { "notes", &P::notes },
    { "projectType", &P::projectType },
    { "ownerName", &P::ownerName },
    { "architect", &P::architect },
    { "studyOffice", &P::studyOffice },
    { "generalContractor", &P::generalContractor },
    { "photoUrl", &P::photoUrl },
    { "description", &P::description },
    { "city", &P::city },
    { "delegation", &P::delegation },
    { "technicalDirector", &P::technicalDirector },
    { "currentPhase", &P::currentPhase },
    { "primaryUsage", &P::primaryUsage },
    { "secondaryUsage", &P::secondaryUsage },
    { "internalReference", &P::internalReference },
    { "developerRepresentative", &P::developerRepresentative },
    { "developerEmail", &P::developerEmail },
    { "developerPhone", &P::developerPhone },
    { "managerRole", &P::managerRole },
    { "managerEmail", &P::managerEmail },
    { "managerPhone", &P::managerPhone },
    { "energyStandard", &P::energyStandard },
    { "constructionType", &P::constructionType },
    { "finishStandard", &P::finishStandard },
};
// Read by optionalDecimal(): "19,5" for "vatRate" gives 19.5, a missing member stays absent, and
// text that does not read gives 0.
constexpr Field<double> kDecimalFields[] {
    { "estimatedBudget", &P::estimatedBudget },
    { "vatRate", &P::vatRate },
    { "latitude", &P::latitude },
    { "longitude", &P::longitude },
    { "landArea", &P::landArea },
    { "buildableArea", &P::buildableArea },
    { "averageUnitSurface", &P::averageUnitSurface },
    { "density", &P::density },
    { "plannedLandBudget", &P::plannedLandBudget },
    { "plannedConstructionBudget", &P::plannedConstructionBudget },
    { "plannedMiscBudget", &P::plannedMiscBudget },
    { "sellableSurface", &P::sellableSurface },
    { "commonAreaSurface", &P::commonAreaSurface },
    { "commercialSurface", &P::commercialSurface },
    { "landUseCoefficient", &P::landUseCoefficient },
    { "maxHeight", &P::maxHeight },
};
// Read by optionalInteger(): the number 12.9 gives 12 and the text "12" gives 12, but the text
// "12.5" gives absent, as text may hold no decimal separator. None of these refuses the project.
constexpr Field<int> kIntegerFields[] {
    { "blockCount", &P::blockCount },
    { "maxFloors", &P::maxFloors },
    { "plannedUnitsCount", &P::plannedUnitsCount },
    { "plannedCommercialUnitsCount", &P::plannedCommercialUnitsCount },
    { "plannedParkingCount", &P::plannedParkingCount },
    { "plannedCellarCount", &P::plannedCellarCount },
    { "plannedVillasCount", &P::plannedVillasCount },
    { "plannedOfficesCount", &P::plannedOfficesCount },
    { "plannedTechnicalRoomsCount", &P::plannedTechnicalRoomsCount },
    { "plannedGreenSpacesCount", &P::plannedGreenSpacesCount },
    { "plannedElevatorsCount", &P::plannedElevatorsCount },
    { "plannedPoolsCount", &P::plannedPoolsCount },
    { "plannedBasementsCount", &P::plannedBasementsCount },
    { "buildingCount", &P::buildingCount },
};
// Read by date(), so text that is no ISO-8601 date leaves the member absent instead of refusing
// the project.
constexpr Field<QDateTime> kDateFields[] {
    { "startDate", &P::startDate },
    { "plannedEndDate", &P::plannedEndDate },
    { "salesLaunchDate", &P::salesLaunchDate },
    { "landAcquisitionDate", &P::landAcquisitionDate },
    { "buildingPermitDate", &P::buildingPermitDate },
    { "structuralWorkEndDate", &P::structuralWorkEndDate },
    { "secondWorkStartDate", &P::secondWorkStartDate },
    { "secondWorkEndDate", &P::secondWorkEndDate },
    { "finishingStartDate", &P::finishingStartDate },
    { "keyHandoverDate", &P::keyHandoverDate },
};
// T and N are deduced from the table, so its length is written nowhere. read takes the object and
// the key, and its result must be assignable to std::optional<T>. Every row is assigned, absent
// ones included, so nothing from before remains in the listed members.
template <typename T, std::size_t N, typename Read>
void readAll(const QJsonObject& json, P& project, const Field<T> (&fields)[N], Read read)
{
    for (const Field<T>& field : fields)
        project.*field.member = read(json, QString::fromLatin1(field.key));
}

// write gets the whole optional, not its content, and so decides itself how an absent value looks;
// the key is inserted either way.
template <typename T, std::size_t N, typename Write>
void writeAll(QJsonObject& json, const P& project, const Field<T> (&fields)[N], Write write)
{
    for (const Field<T>& field : fields)
        json.insert(QString::fromLatin1(field.key), write(project.*field.member));
}

} // namespace

RealEstateProject RealEstateProjectModel::fromJson(const QJsonObject& json)
{
    RealEstateProject project;
    project.id = rejson::id(json, QStringLiteral("id"));
    project.name = rejson::text(json, QStringLiteral("name"));
    // toJson() does not write this member, so a project read back from its own output has 0 here.
    project.totalRealCost = rejson::decimal(json, QStringLiteral("totalRealCost"));
    project.status = rejson::text(json, QStringLiteral("status"), QStringLiteral("PLANNED"));
    project.currency = rejson::text(json, QStringLiteral("currency"), QStringLiteral("TND"));
    // Stricter than the integer table: 40.7 gives 40 and a missing member 0, but the text "40"
    // refuses the project. No range of 0 to 100 is enforced.
    project.constructionProgressPercent = rejson::count(json, QStringLiteral("constructionProgressPercent"));
    readAll(json, project, kTextFields, rejson::optionalText);
    readAll(json, project, kDecimalFields, rejson::optionalDecimal);
    readAll(json, project, kIntegerFields, rejson::optionalInteger);
    readAll(json, project, kDateFields, rejson::date);
    return project;
}

QJsonObject RealEstateProjectModel::toJson(const RealEstateProject& project)
{
    QJsonObject json;
    if (project.id)
        json.insert(QStringLiteral("id"), *project.id);
    json.insert(QStringLiteral("name"), project.name);
    json.insert(QStringLiteral("status"), project.status);
    json.insert(QStringLiteral("currency"), project.currency);
    json.insert(QStringLiteral("constructionProgressPercent"), project.constructionProgressPercent);
    // writtenValue() is overloaded, and an overloaded name cannot be passed where writeAll() has
    // to deduce the type of write. The lambda puts the choice off until the member's type is
    // known.
    const auto value = [](const auto& member) { return rejson::writtenValue(member); };
    writeAll(json, project, kTextFields, value);
    writeAll(json, project, kDecimalFields, value);
    writeAll(json, project, kIntegerFields, value);
    // writtenDate() has a single signature and can be passed directly. The time of day is lost: a
    // date written and read again comes back as local midnight.
    writeAll(json, project, kDateFields, rejson::writtenDate);
    return json;
}

} // namespace zantiro
