/*
 * Defines the family list's reload counter, which starts at 0.
 */
#include "features/articles/presentation/famille_page_providers.h"

namespace zantiro {

const StateProvider<int> familleReloadTriggerProvider([](Ref&) { return 0; });

} // namespace zantiro
