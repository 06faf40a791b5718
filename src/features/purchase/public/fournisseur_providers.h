#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class FournisseurRepository;

// The supplier repository over the app's HTTP client, built once on first read. Other features
// read it to page suppliers.
extern const Provider<std::shared_ptr<FournisseurRepository>> fournisseurRepositoryProvider;

} // namespace zantiro
