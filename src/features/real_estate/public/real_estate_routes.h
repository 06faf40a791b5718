#pragma once

namespace zantiro {

// The real-estate pages opened by route name. Until the wizard and the unit form register their
// own pages, the application shows pages that only name them.

// The project wizard: argument "project" (the project's JSON) edits it; without it, a new project.
// Its page leaves the saved project's JSON under the pop result (untilPoppedWithResult) when it
// closes after a save, nothing when cancelled.
inline constexpr char kRealEstateProjectCreateRoute[] = "realEstateProjectCreate";
// The unit form: argument "projectId"; "unit" (the unit's JSON) edits it.
inline constexpr char kRealEstateUnitFormRoute[] = "realEstateUnitForm";
// A project's sheet: argument "project" (the project's JSON), "initialTab" optional.
inline constexpr char kRealEstateProjectDetailRoute[] = "realEstateProjectDetail";
// Materials sent from a warehouse to a project's site: argument "projectId"; closes without result.
inline constexpr char kRealEstateStockAllocationFormRoute[] = "realEstateStockAllocationForm";
// One stock allocation, read only: argument "allocation" (its JSON).
inline constexpr char kRealEstateStockAllocationDetailRoute[] = "realEstateStockAllocationDetail";

} // namespace zantiro
