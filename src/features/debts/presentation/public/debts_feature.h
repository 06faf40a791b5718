#pragma once

namespace zantiro {

class FeatureContext;

// The debts list and the debts by customer, as pages of the work shell.
void registerDebtsFeature(FeatureContext& context);

} // namespace zantiro
