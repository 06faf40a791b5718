#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class QuotationController;
class QuotationRepository;

// Both alive for the application's life: the repository over the shared client, and the one
// controller over it, which asks nothing before its first load.
extern const Provider<std::shared_ptr<QuotationRepository>> quotationRepositoryProvider;
extern const StateNotifierProvider<QuotationController> quotationControllerProvider;

} // namespace zantiro
