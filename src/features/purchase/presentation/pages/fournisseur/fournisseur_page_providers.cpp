/*
 * Starts the supplier list's reload counter at 0.
 */
#include "features/purchase/presentation/pages/fournisseur/fournisseur_page_providers.h"

namespace zantiro {

const StateProvider<int> fournisseurReloadTriggerProvider([](Ref&) { return 0; });

} // namespace zantiro
