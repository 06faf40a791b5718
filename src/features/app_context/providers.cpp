/*
 * Wires the feature together: the network client goes into the datasource, that into the
 * repository, and that into the use case. appContextProvider runs the use case and fails when it
 * fails. currentUserProvider waits for that result, takes only the permissions from it and adds
 * the name, company and roles kept in the preferences.
 */
#include "features/app_context/public/providers.h"

#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/session/session_service.h"
#include "features/app_context/data/app_context_repository_impl.h"
#include "features/app_context/domain/get_app_context_use_case.h"

namespace zantiro {

const Provider<std::shared_ptr<AppContextRepository>> appContextRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<AppContextRepository> {
        return std::make_shared<AppContextRepositoryImpl>(
            AppContextRemoteDatasource(*ref.watch(dioClientProvider)));
    });

const Provider<std::shared_ptr<GetAppContextUseCase>> getAppContextUseCaseProvider(
    [](Ref& ref) { return std::make_shared<GetAppContextUseCase>(ref.watch(appContextRepositoryProvider)); });

const FutureProvider<AppContext> appContextProvider(autoDispose, [](Ref& ref) -> QCoro::Task<AppContext> {
    const std::shared_ptr<GetAppContextUseCase> useCase = ref.watch(getAppContextUseCaseProvider);
    QCoro::Task<AppContext> pending = useCase->call();
    AppContext context = co_await pending;
    co_return context;
});

const FutureProvider<CurrentUser> currentUserProvider(autoDispose, [](Ref& ref) -> QCoro::Task<CurrentUser> {
    // Watched for the dependency alone; the pointer itself is fetched after the wait.
    ref.watch(preferencesProvider);
    // Declared outside the try so that it is simply empty when the context fails.
    QSet<QString> permissions;
    try {
        QCoro::Task<AppContext> pending = ref.watchFuture(appContextProvider);
        const AppContext context = co_await pending;
        permissions = context.permissions;
    } catch (...) {
        // A user without a context still exists; every permission test answers no.
    }
    // No need to re-read after the wait in case this build went meanwhile: a gone build is not resumed.
    Preferences* preferences = ref.read(preferencesProvider);
    // Filled from the preferences even when the context failed: a stored ADMIN role then still
    // passes hasRole, while hasPermission answers no.
    CurrentUser user;
    user.username = preferences->getString(SessionService::kUsername).value_or(QString()).trimmed();
    user.companyName = preferences->getString(SessionService::kCompanyName).value_or(QString()).trimmed();
    // Kept as stored, since hasRole trims and upper-cases at each call.
    user.roles = preferences->getStringList(SessionService::kRoles).value_or(QStringList());
    user.permissions = std::move(permissions);
    co_return user;
});

} // namespace zantiro
