#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class FinanceController;
class FinanceRemoteDatasource;
class FinanceRepository;

// Plain, kept while the application runs; they hold no user data.
extern const Provider<std::shared_ptr<FinanceRemoteDatasource>> financeRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<FinanceRepository>> financeRepositoryProvider;
// The section's state holder: it outlives the page, so it ends with the signed-in user's session
// (a logout, a forced re-login) and the next user starts from loading slices.
extern const StateNotifierProvider<FinanceController> financeControllerProvider;

} // namespace zantiro
