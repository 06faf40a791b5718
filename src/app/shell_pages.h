#pragma once

namespace zantiro {

class ProviderContainer;

// The features' entry pages, by page key, for the work shell.
void registerShellPages(ProviderContainer& container);
void unregisterShellPages();

} // namespace zantiro
