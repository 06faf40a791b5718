/*
 * Builds the cash feature from the network client upward: the datasource feeds the repository, the
 * repository and the preferences feed the use case, and the use case feeds one controller for each
 * key, which holds the signed-in user's id.
 */
#include "features/cash/public/cash_providers.h"

#include "core/async/fire_and_forget.h"
#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "core/session/signed_in_user.h"
#include "features/cash/data/cash_me_remote_datasource.h"
#include "features/cash/data/cash_repository_impl.h"
#include "features/cash/domain/cash_use_case.h"
#include "features/cash/public/cash_controller.h"

namespace zantiro {

CashControllerKey signedInCashControllerKey(const Preferences& preferences)
{
    return CashControllerKey { requireSignedInUserId(preferences) };
}

const Provider<std::shared_ptr<CashMeRemoteDatasource>> cashMeRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<CashMeRemoteDatasource>(*ref.watch(dioClientProvider)); });

const Provider<std::shared_ptr<CashRepository>> cashRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<CashRepository> {
        return std::make_shared<CashRepositoryImpl>(ref.watch(cashMeRemoteDatasourceProvider));
    });

const Provider<std::shared_ptr<CashUseCase>> cashUseCaseProvider([](Ref& ref) {
    return std::make_shared<CashUseCase>(ref.watch(cashRepositoryProvider), *ref.watch(preferencesProvider));
});

const StateNotifierProviderFamily<CashController, CashControllerKey> cashControllerProvider(
    userScoped, [](Ref& ref, const CashControllerKey& key) {
        // The user id comes from the key, not from the preferences, so the controller keeps the
        // user it was built for.
        auto controller = std::make_unique<CashController>(ref.watch(cashUseCaseProvider), key.userId);
        // Nothing waits for the server's status here, so a reader may see the controller's state
        // before the restore has finished.
        fireAndForget(controller->restore()); // never fails
        return controller;
    });

} // namespace zantiro
