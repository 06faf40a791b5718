/*
 * Wires the sign-in: the repository is built on the session store and the network client, the use
 * case on the repository, and the controller runs the use case for one LoginAttempt. The attempt's
 * serial is what keeps two runs apart.
 */
#include "features/auth/providers.h"

#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "core/session/session_service.h"
#include "features/app_context/public/providers.h"
#include "features/auth/data/auth_remote_datasource.h"
#include "features/auth/data/auth_repository_impl.h"
#include "features/auth/domain/login_use_case.h"

namespace zantiro {

namespace {

// A new sign-in reloads the menu and permissions; the current user follows the context.
void invalidateSignedInUserProviders(Ref& ref) { ref.invalidate(appContextProvider); }

} // namespace

LoginAttempt LoginAttempt::next(LoginRequestModel request)
{
    // Incremented before use, so the first attempt gets 1 and the second 2; the 0 of a
    // default-made attempt is not handed out first.
    static quint64 serial = 0;
    return LoginAttempt { ++serial, std::move(request) };
}

const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<AuthRepository> {
        SessionService session(*ref.watch(preferencesProvider), *ref.watch(secureStoreProvider));
        return std::make_shared<AuthRepositoryImpl>(
            AuthRemoteDatasource(*ref.watch(dioClientProvider), session));
    });

const Provider<std::shared_ptr<LoginUseCase>> loginUseCaseProvider(
    [](Ref& ref) { return std::make_shared<LoginUseCase>(ref.watch(authRepositoryProvider)); });

const FutureProviderFamily<User, LoginAttempt> authControllerProvider(
    // The attempt by value: a coroutine keeps only a reference to a reference parameter.
    autoDispose, [](Ref& ref, LoginAttempt attempt) -> QCoro::Task<User> {
        // Held in the coroutine frame, so the use case stays alive while the sign-in is awaited.
        const std::shared_ptr<LoginUseCase> useCase = ref.watch(loginUseCaseProvider);
        QCoro::Task<User> pending = useCase->execute(attempt.request);
        const User user = co_await pending;
        // Reached only on success: a failed sign-in throws out of the await above and leaves the
        // app context as it was.
        invalidateSignedInUserProviders(ref);
        co_return user;
    });

} // namespace zantiro
