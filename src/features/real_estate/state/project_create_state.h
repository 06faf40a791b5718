#pragma once

#include "core/platform/picked_file.h"
#include "features/real_estate/public/real_estate_project.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>

namespace zantiro {

// The project's own fields of the wizard's working copy, by kind. Texts are never absent here; the
// record's optional texts come back empty.
// clang-format off
#define ZANTIRO_PROJECT_CREATE_PLAIN_TEXTS(X) \
    X(name) \
    X(status) \
    X(currency)
#define ZANTIRO_PROJECT_CREATE_TEXTS(X) \
    X(internalReference) \
    X(projectType) \
    X(currentPhase) \
    X(description) \
    X(address) \
    X(city) \
    X(delegation) \
    X(ownerName) \
    X(manager) \
    X(technicalDirector) \
    X(commercialAgent) \
    X(developerRepresentative) \
    X(developerEmail) \
    X(developerPhone) \
    X(managerRole) \
    X(managerEmail) \
    X(managerPhone) \
    X(notes) \
    X(primaryUsage) \
    X(secondaryUsage) \
    X(energyStandard) \
    X(constructionType) \
    X(finishStandard)
#define ZANTIRO_PROJECT_CREATE_DATES(X) \
    X(startDate) \
    X(plannedEndDate) \
    X(salesLaunchDate) \
    X(landAcquisitionDate) \
    X(buildingPermitDate) \
    X(structuralWorkEndDate) \
    X(secondWorkStartDate) \
    X(secondWorkEndDate) \
    X(finishingStartDate) \
    X(keyHandoverDate)
// Without averageUnitSurface: carried from the loaded project, never edited.
#define ZANTIRO_PROJECT_CREATE_DECIMALS(X) \
    X(latitude) \
    X(longitude) \
    X(landArea) \
    X(buildableArea) \
    X(density) \
    X(sellableSurface) \
    X(commonAreaSurface) \
    X(commercialSurface) \
    X(landUseCoefficient) \
    X(maxHeight) \
    X(plannedLandBudget) \
    X(plannedConstructionBudget) \
    X(plannedMiscBudget)
#define ZANTIRO_PROJECT_CREATE_INTEGERS(X) \
    X(blockCount) \
    X(maxFloors) \
    X(plannedUnitsCount) \
    X(plannedCommercialUnitsCount) \
    X(plannedParkingCount) \
    X(plannedCellarCount) \
    X(plannedVillasCount) \
    X(plannedOfficesCount) \
    X(plannedTechnicalRoomsCount) \
    X(plannedGreenSpacesCount) \
    X(plannedElevatorsCount) \
    X(plannedPoolsCount) \
    X(plannedBasementsCount) \
    X(buildingCount)
// clang-format on

// The number fields a form can erase (ProjectCreateState::cleared).
enum class ProjectCreateNumber {
#define ZANTIRO_ENUM_ENTRY(field) field,
    ZANTIRO_PROJECT_CREATE_DECIMALS(ZANTIRO_ENUM_ENTRY) ZANTIRO_PROJECT_CREATE_INTEGERS(ZANTIRO_ENUM_ENTRY)
#undef ZANTIRO_ENUM_ENTRY
};

struct ProjectCreateState;

// What a copyWith changes: a field left unset keeps the state's value, so a copy never erases.
struct ProjectCreatePatch {
#define ZANTIRO_PATCH_TEXT(field) std::optional<QString> field {};
#define ZANTIRO_PATCH_DATE(field) std::optional<QDateTime> field {};
#define ZANTIRO_PATCH_DECIMAL(field) std::optional<double> field {};
#define ZANTIRO_PATCH_INTEGER(field) std::optional<int> field {};
    ZANTIRO_PROJECT_CREATE_PLAIN_TEXTS(ZANTIRO_PATCH_TEXT)
    ZANTIRO_PROJECT_CREATE_TEXTS(ZANTIRO_PATCH_TEXT)
    ZANTIRO_PROJECT_CREATE_DATES(ZANTIRO_PATCH_DATE)
    ZANTIRO_PROJECT_CREATE_DECIMALS(ZANTIRO_PATCH_DECIMAL)
    ZANTIRO_PROJECT_CREATE_INTEGERS(ZANTIRO_PATCH_INTEGER)
#undef ZANTIRO_PATCH_TEXT
#undef ZANTIRO_PATCH_DATE
#undef ZANTIRO_PATCH_DECIMAL
#undef ZANTIRO_PATCH_INTEGER
    std::optional<QList<PickedFile>> stagedDocuments {};
    std::optional<qint64> draftProjectId {};
    std::optional<bool> dirty {};
    std::optional<bool> saving {};
};

// The wizard's working copy of one project, the files staged before it exists on the server, the
// server id once a save created it, and whether it changed since the last save.
struct ProjectCreateState {
#define ZANTIRO_STATE_TEXT(field) QString field {};
#define ZANTIRO_STATE_DATE(field) std::optional<QDateTime> field {};
#define ZANTIRO_STATE_DECIMAL(field) std::optional<double> field {};
#define ZANTIRO_STATE_INTEGER(field) std::optional<int> field {};
    ZANTIRO_PROJECT_CREATE_PLAIN_TEXTS(ZANTIRO_STATE_TEXT)
    ZANTIRO_PROJECT_CREATE_TEXTS(ZANTIRO_STATE_TEXT)
    ZANTIRO_PROJECT_CREATE_DATES(ZANTIRO_STATE_DATE)
    ZANTIRO_PROJECT_CREATE_DECIMALS(ZANTIRO_STATE_DECIMAL)
    ZANTIRO_PROJECT_CREATE_INTEGERS(ZANTIRO_STATE_INTEGER)
#undef ZANTIRO_STATE_TEXT
#undef ZANTIRO_STATE_DATE
#undef ZANTIRO_STATE_DECIMAL
#undef ZANTIRO_STATE_INTEGER
    std::optional<double> averageUnitSurface {};
    QList<PickedFile> stagedDocuments {};
    std::optional<qint64> draftProjectId {};
    bool dirty = false;
    bool saving = false;

    static ProjectCreateState initial();
    static ProjectCreateState fromProject(const RealEstateProject& project);
    RealEstateProject toProject() const;

    ProjectCreateState copyWith(const ProjectCreatePatch& patch) const;
    // The same state with the named numbers absent: how an erased entry leaves the working copy.
    ProjectCreateState cleared(std::initializer_list<ProjectCreateNumber> numbers) const;

    // Absent when the three planned budgets are; else their sum, an absent one counting 0.
    std::optional<double> estimatedBudget() const;
    std::optional<QString> nameError() const;
    bool isValid() const { return !nameError(); }

    // The same project fields and staged files, whatever the id and the flags: what a save took is
    // still what the wizard holds.
    bool sameContent(const ProjectCreateState& other) const;
    bool operator==(const ProjectCreateState& other) const;
};

// Two picked files are the same file when name and contents are.
bool sameFile(const PickedFile& a, const PickedFile& b);

} // namespace zantiro
