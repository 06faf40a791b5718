#pragma once

#include "core/state/providers.h"

namespace zantiro {

class WithholdingTaxTypeController;

// The administration page's list, kept while the user is signed in; the page reloads it each time
// it opens.
extern const StateNotifierProvider<WithholdingTaxTypeController> withholdingTaxTypeControllerProvider;

} // namespace zantiro
