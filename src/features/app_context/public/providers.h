#pragma once

#include "core/state/providers.h"
#include "features/app_context/public/app_context.h"
#include "features/app_context/public/current_user.h"

#include <memory>

namespace zantiro {

class AppContextRepository;
class GetAppContextUseCase;

extern const Provider<std::shared_ptr<AppContextRepository>> appContextRepositoryProvider;
extern const Provider<std::shared_ptr<GetAppContextUseCase>> getAppContextUseCaseProvider;
// The server menu and permissions of the signed-in user; loaded again when invalidated.
extern const FutureProvider<AppContext> appContextProvider;
// Rebuilt with every context load; never fails: without a context it has no permissions.
extern const FutureProvider<CurrentUser> currentUserProvider;

} // namespace zantiro
