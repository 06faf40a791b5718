/*
 * Wires the users feature together: the HTTP client goes into the data sources, these into
 * repositories, the repositories into use cases, and the account use cases into the controller.
 * Each provider holds a function that runs when it is read, so the order of definitions here does
 * not have to follow the dependencies. Account management and access profiles have separate
 * repositories, while assignable roles are read straight from their data source.
 */
#include "features/company/users/users_providers.h"

#include "core/async/fire_and_forget.h"
#include "core/network/dio_client.h"
#include "core/network/dio_client_provider.h"
#include "features/company/users/data/access_profile_remote_datasources.h"
#include "features/company/users/data/users_repositories_impl.h"
#include "features/company/users/data/utilisateur_remote_datasource.h"
#include "features/company/users/domain/access_profile_use_cases.h"
#include "features/company/users/domain/utilisateur_use_cases.h"
#include "features/company/users/utilisateur_controller.h"

namespace zantiro {

// These constants are visible to other files only because the included header declares them
// extern; a namespace-scope const is otherwise private to its file.
const Provider<std::shared_ptr<UtilisateurRepository>> utilisateurRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<UtilisateurRepository> {
        return std::make_shared<UtilisateurRepositoryImpl>(
            std::make_shared<UtilisateurRemoteDatasource>(*ref.read(dioClientProvider)));
    });

const Provider<std::shared_ptr<GetUtilisateursUseCase>> getUtilisateursUseCaseProvider([](Ref& ref) {
    return std::make_shared<GetUtilisateursUseCase>(ref.read(utilisateurRepositoryProvider));
});

const Provider<std::shared_ptr<CreateUtilisateurUseCase>> createUtilisateurUseCaseProvider([](Ref& ref) {
    return std::make_shared<CreateUtilisateurUseCase>(ref.read(utilisateurRepositoryProvider));
});

const Provider<std::shared_ptr<UpdateUtilisateurStatusUseCase>> updateUtilisateurStatusUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<UpdateUtilisateurStatusUseCase>(ref.read(utilisateurRepositoryProvider));
    });

// The unconfirmed writes come from their own provider, not from the controller, so a creation
// whose answer was lost can still be recognised by createOnce().
const StateNotifierProvider<UtilisateurController> utilisateurControllerProvider(userScoped, [](Ref& ref) {
    auto controller = std::make_unique<UtilisateurController>(ref.read(getUtilisateursUseCaseProvider),
        ref.read(createUtilisateurUseCaseProvider), ref.read(updateUtilisateurStatusUseCaseProvider),
        ref.read(unconfirmedWritesProvider));
    // The load starts without being awaited, so the reader gets the controller at once. Returning
    // the unique_ptr moves only the pointer: the controller stays at the address the running load
    // uses.
    fireAndForget(controller->loadPage());
    return controller;
});

// Only a change of value matters to the list: each reload adds one to the current number, going
// from 0 to 1, then 2.
const StateProvider<int> utilisateurReloadTriggerProvider(userScoped, [](Ref&) { return 0; });

const Provider<std::shared_ptr<RoleRemoteDatasource>> roleRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<RoleRemoteDatasource>(*ref.read(dioClientProvider)); });

const FutureProvider<QList<AssignableRole>> assignableRolesProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<QList<AssignableRole>> {
        // The shared pointer lives in the coroutine and keeps the data source alive during the
        // wait. The ref is used only before the first suspension.
        const std::shared_ptr<RoleRemoteDatasource> remote = ref.read(roleRemoteDatasourceProvider);
        QCoro::Task<QList<AssignableRoleModel>> pending = remote->fetchAssignableRolesWithPermissions();
        const QList<AssignableRoleModel> models = co_await pending;
        QList<AssignableRole> roles;
        roles.reserve(models.size());
        // Models become domain entities here, in the order received, so the dialogs do not depend
        // on the data layer's type. A failed fetch leaves through co_await as an exception.
        for (const AssignableRoleModel& model : models)
            roles.append(model.toEntity());
        co_return roles;
    });

const Provider<std::shared_ptr<AccessProfileRepository>> accessProfileRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<AccessProfileRepository> {
        return std::make_shared<AccessProfileRepositoryImpl>(
            std::make_shared<AccessProfileRemoteDatasource>(*ref.read(dioClientProvider)));
    });

const Provider<std::shared_ptr<GetAccessProfileUseCase>> getAccessProfileUseCaseProvider([](Ref& ref) {
    return std::make_shared<GetAccessProfileUseCase>(ref.read(accessProfileRepositoryProvider));
});

const Provider<std::shared_ptr<UpdateAccessProfileUseCase>> updateAccessProfileUseCaseProvider([](Ref& ref) {
    return std::make_shared<UpdateAccessProfileUseCase>(ref.read(accessProfileRepositoryProvider));
});

const Provider<std::shared_ptr<ResetAccessProfileUseCase>> resetAccessProfileUseCaseProvider([](Ref& ref) {
    return std::make_shared<ResetAccessProfileUseCase>(ref.read(accessProfileRepositoryProvider));
});

} // namespace zantiro
