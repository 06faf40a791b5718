/*
 * Wires up the company settings page. A repository over the network client feeds three use cases,
 * and these feed the page's controller, which starts loading as it is made. The notification
 * settings and the users offered for them bypass that chain and are requested directly through the
 * client. These two and the controller are autoDispose and userScoped; the repository and the use
 * cases are not.
 */
#include "features/company/company_settings_providers.h"

#include "core/async/fire_and_forget.h"
#include "core/network/dio_client_provider.h"
#include "features/company/company_settings_controller.h"
#include "features/company/data/company_remote_datasource.h"
#include "features/company/data/company_repository_impl.h"
#include "features/company/data/settings_requests.h"
#include "features/company/users/data/utilisateur_remote_datasource.h"

namespace zantiro {

namespace {
// Also the ceiling of the list, since no second page is asked for.
constexpr int kNotifiedUsers = 200;
}

const Provider<std::shared_ptr<CompanyRepository>> companyRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<CompanyRepository> {
        return std::make_shared<CompanyRepositoryImpl>(
            std::make_shared<CompanyRemoteDatasource>(*ref.read(dioClientProvider)));
    });

const Provider<std::shared_ptr<GetCompanyUseCase>> getCompanyUseCaseProvider(
    [](Ref& ref) { return std::make_shared<GetCompanyUseCase>(ref.read(companyRepositoryProvider)); });

const Provider<std::shared_ptr<UpdateCompanyUseCase>> updateCompanyUseCaseProvider(
    [](Ref& ref) { return std::make_shared<UpdateCompanyUseCase>(ref.read(companyRepositoryProvider)); });

const Provider<std::shared_ptr<UploadCompanyLogoUseCase>> uploadCompanyLogoUseCaseProvider(
    [](Ref& ref) { return std::make_shared<UploadCompanyLogoUseCase>(ref.read(companyRepositoryProvider)); });

const StateNotifierProvider<CompanySettingsController> companySettingsControllerProvider(
    autoDispose, userScoped, [](Ref& ref) {
        auto controller = std::make_unique<CompanySettingsController>(ref.read(getCompanyUseCaseProvider),
            ref.read(updateCompanyUseCaseProvider), ref.read(uploadCompanyLogoUseCaseProvider),
            ref.read(unconfirmedWritesProvider));
        // Not awaited, so the page gets its controller without waiting for the server.
        fireAndForget(controller->load());
        return controller;
    });

const FutureProvider<ExternalNotificationSettings> externalNotificationSettingsProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<ExternalNotificationSettings> {
        // ref is a reference, so it is used before the wait and not after it.
        QCoro::Task<ExternalNotificationSettings> pending
            = SettingsRequests::fetchExternalNotifications(*ref.read(dioClientProvider));
        co_return co_await pending;
    });

const FutureProvider<QList<Utilisateur>> externalNotificationUsersProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<QList<Utilisateur>> {
        // Held by this coroutine until it ends, so the datasource outlives its own request.
        auto remote = std::make_shared<UtilisateurRemoteDatasource>(*ref.read(dioClientProvider));
        QCoro::Task<PaginatedResponse<UtilisateurModel>> pending
            = remote->fetchUtilisateurs(0, kNotifiedUsers);
        const PaginatedResponse<UtilisateurModel> page = co_await pending;
        QList<Utilisateur> users;
        for (const UtilisateurModel& model : page.content) {
            Utilisateur user = model.toEntity();
            // Blocked users are dropped after paging, and nothing refills the list: a page of 200
            // with 5 blocked gives 195.
            if (user.accountStatus != AccountStatus::blocked)
                users.append(std::move(user));
        }
        co_return users;
    });

} // namespace zantiro
