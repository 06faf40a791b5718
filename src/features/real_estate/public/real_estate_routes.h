#pragma once

namespace zantiro {

// The real-estate pages opened by route name.

// The project wizard: argument "project" (the project's JSON) edits it; without it, a new project.
// Its page leaves the saved project's JSON under the pop result (untilPoppedWithResult) when it
// closes after a save, nothing when cancelled.
inline constexpr char kRealEstateProjectCreateRoute[] = "realEstateProjectCreate";
// The unit form: argument "projectId"; "unit" (the unit's JSON) edits it.
inline constexpr char kRealEstateUnitFormRoute[] = "realEstateUnitForm";
// A project's sheet: argument "project" (the project's JSON), "initialTab" optional.
inline constexpr char kRealEstateProjectDetailRoute[] = "realEstateProjectDetail";
// A sale contract's sheet: argument "contract", a RealEstateClientContract or the contract's JSON
// as the server answers it.
inline constexpr char kRealEstateContractDetailRoute[] = "realEstateContractDetail";
// The contract form: argument "projectId" (required); optional "projectName" (the banner's name),
// "reservation" (a RealEstateReservation or its JSON, imported silently at start: the prospect
// sheet) and "unitId" (a unit pre-selected at start, ignored with a reservation: the units
// browser). Closes with nothing; after a save the contract's sheet takes its place, which ends
// the opener's wait as a close does.
inline constexpr char kRealEstateContractFormRoute[] = "realEstateContractForm";

// The prospect form: argument "prospect" (the prospect's JSON) edits it; without it, a new
// prospect. Its caller reloads when it closes, whatever it did.
inline constexpr char kRealEstateProspectFormRoute[] = "realEstateProspectForm";
// The units matching a prospect's requirement: argument "prospect" (the prospect's JSON with its
// "active" flag, RealEstateProspectModel::toPageJson). Closes with nothing.
inline constexpr char kRealEstateMatchingUnitsRoute[] = "realEstateMatchingUnits";
// A prospect's sheet: argument "prospectId".
inline constexpr char kRealEstateProspectDetailRoute[] = "realEstateProspectDetail";
// The floor-plan editor of one block and floor: arguments "blockLabel", "floorLabel" and "units",
// the units as the browser's JSON array. Closes with nothing.
inline constexpr char kRealEstateFloorPlanEditorRoute[] = "realEstateFloorPlanEditor";
// Materials sent from a warehouse to a project's site: argument "projectId"; closes without result.
inline constexpr char kRealEstateStockAllocationFormRoute[] = "realEstateStockAllocationForm";
// One stock allocation, read only: argument "allocation" (its JSON).
inline constexpr char kRealEstateStockAllocationDetailRoute[] = "realEstateStockAllocationDetail";

} // namespace zantiro
