#pragma once

namespace zantiro {

// Pages opened above the shell whose screens are not built yet: each shows its title and a way
// back until its feature registers the real page.
void registerPendingPages();
void unregisterPendingPages();

} // namespace zantiro
