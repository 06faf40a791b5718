#pragma once

namespace zantiro {

// Registers the packaged assets (":/assets/..."). They live in a static library, so their
// registration must be asked for before the first read; calling it again does nothing.
void ensureAssets();

} // namespace zantiro
