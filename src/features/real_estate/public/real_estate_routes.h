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

} // namespace zantiro
