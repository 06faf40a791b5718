#pragma once

namespace zantiro {

class FeatureContext;

// The employee list on the page key "employees", and the employee sheet's route.
void registerPayrollFeature(FeatureContext& context);

} // namespace zantiro
