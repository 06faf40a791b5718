#pragma once

#include "core/state/providers.h"

namespace zantiro {

class NavService;

// The navigation pages use to open routes and find the root window. A container that provides
// none gets its own, living as long as the container; the app and the tests set theirs.
extern const Provider<NavService*> navServiceProvider;

} // namespace zantiro
