#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace zantiro {

// One real-estate development project: identity and status, address and map position, the people
// and firms involved, the planned programme, the budgets, the technical characteristics and the
// key dates of the works. Codes (type, phase, usages, standards) are kept as the server sends them.
struct RealEstateProject {
    std::optional<qint64> id;
    QString name;
    std::optional<QString> address;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> plannedEndDate;
    std::optional<double> estimatedBudget;
    // Computed by the server, never sent back.
    double totalRealCost = 0;
    QString status = QStringLiteral("PLANNED");
    std::optional<QString> manager;
    std::optional<QString> commercialAgent;
    std::optional<QString> notes;
    std::optional<QString> projectType;
    std::optional<QString> ownerName;
    std::optional<QString> architect;
    std::optional<QString> studyOffice;
    std::optional<QString> generalContractor;
    QString currency = QStringLiteral("TND");
    std::optional<QString> photoUrl;
    std::optional<QString> description;
    int constructionProgressPercent = 0;
    std::optional<double> vatRate;
    std::optional<QString> city;
    std::optional<QString> delegation;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<QString> technicalDirector;
    std::optional<QString> currentPhase;
    std::optional<double> landArea;
    std::optional<double> buildableArea;
    std::optional<int> blockCount;
    std::optional<int> maxFloors;
    std::optional<QString> primaryUsage;
    std::optional<QString> secondaryUsage;
    std::optional<int> plannedUnitsCount;
    std::optional<int> plannedCommercialUnitsCount;
    std::optional<int> plannedParkingCount;
    std::optional<int> plannedCellarCount;
    std::optional<double> averageUnitSurface;
    std::optional<double> density;
    std::optional<QString> internalReference;
    std::optional<double> plannedLandBudget;
    std::optional<double> plannedConstructionBudget;
    std::optional<double> plannedMiscBudget;
    std::optional<QString> developerRepresentative;
    std::optional<QString> developerEmail;
    std::optional<QString> developerPhone;
    std::optional<QString> managerRole;
    std::optional<QString> managerEmail;
    std::optional<QString> managerPhone;
    std::optional<int> plannedVillasCount;
    std::optional<int> plannedOfficesCount;
    std::optional<int> plannedTechnicalRoomsCount;
    std::optional<int> plannedGreenSpacesCount;
    std::optional<int> plannedElevatorsCount;
    std::optional<int> plannedPoolsCount;
    std::optional<int> plannedBasementsCount;
    std::optional<double> sellableSurface;
    std::optional<double> commonAreaSurface;
    std::optional<double> commercialSurface;
    std::optional<double> landUseCoefficient;
    std::optional<int> buildingCount;
    std::optional<double> maxHeight;
    std::optional<QString> energyStandard;
    std::optional<QString> constructionType;
    std::optional<QString> finishStandard;
    std::optional<QDateTime> salesLaunchDate;
    std::optional<QDateTime> landAcquisitionDate;
    std::optional<QDateTime> buildingPermitDate;
    std::optional<QDateTime> structuralWorkEndDate;
    std::optional<QDateTime> secondWorkStartDate;
    std::optional<QDateTime> secondWorkEndDate;
    std::optional<QDateTime> finishingStartDate;
    std::optional<QDateTime> keyHandoverDate;

    // "Planifié", "En cours", "Livré", "Clôturé"; another code shows as itself.
    QString statusLabel() const;

    // The same project when the ids are set and equal; a project without id equals only itself.
    bool operator==(const RealEstateProject& other) const { return this == &other || (id && id == other.id); }
};

// The hash is the id's (projects without id are equal only to themselves, any hash does).
inline size_t qHash(const RealEstateProject& project, size_t seed = 0) noexcept
{
    return project.id ? ::qHash(*project.id, seed) : seed;
}

} // namespace zantiro
