/*
 * Wires the company's settings to the network client: one provider fetches the profitability
 * settings directly, the others form a chain from the client through datasource, repository and
 * the two use cases to the fiscal settings controller. Each link asks for the one before it
 * through ref, so the objects are made from the bottom up when the controller is first needed.
 */
#include "features/company/public/providers.h"

#include "core/async/fire_and_forget.h"
#include "core/network/dio_client.h"
#include "core/network/dio_client_provider.h"
#include "features/company/data/company_endpoints.h"
#include "features/company/data/company_fiscal_settings_remote_datasource.h"
#include "features/company/data/company_fiscal_settings_repository_impl.h"

namespace zantiro {

const FutureProvider<ProfitabilitySettings> profitabilitySettingsProvider(
    autoDispose, [](Ref& ref) -> QCoro::Task<ProfitabilitySettings> {
        DioClient* client = ref.read(dioClientProvider);
        QCoro::Task<QJsonObject> pending
            = client->getJson<QJsonObject>(CompanyEndpoints::profitabilitySettingsUrl());
        co_return ProfitabilitySettings::fromJson(co_await pending);
    });

const Provider<std::shared_ptr<CompanyFiscalSettingsRepository>> companyFiscalSettingsRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<CompanyFiscalSettingsRepository> {
        // The client pointer is dereferenced here, so dioClientProvider has to give a non-null
        // one.
        return std::make_shared<CompanyFiscalSettingsRepositoryImpl>(
            std::make_shared<CompanyFiscalSettingsRemoteDatasource>(*ref.read(dioClientProvider)));
    });

const Provider<std::shared_ptr<GetCompanyFiscalSettingsUseCase>> getCompanyFiscalSettingsUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<GetCompanyFiscalSettingsUseCase>(
            ref.read(companyFiscalSettingsRepositoryProvider));
    });

const Provider<std::shared_ptr<UpdateCompanyFiscalSettingsUseCase>>
    updateCompanyFiscalSettingsUseCaseProvider([](Ref& ref) {
        return std::make_shared<UpdateCompanyFiscalSettingsUseCase>(
            ref.read(companyFiscalSettingsRepositoryProvider));
    });

const StateNotifierProvider<CompanyFiscalSettingsController> companyFiscalSettingsControllerProvider(
    userScoped, [](Ref& ref) {
        auto controller = std::make_unique<CompanyFiscalSettingsController>(
            ref.read(getCompanyFiscalSettingsUseCaseProvider),
            ref.read(updateCompanyFiscalSettingsUseCaseProvider), ref.watch(unconfirmedWritesProvider));
        // The factory does not wait for the load: the controller is handed out while still loading
        // and the answer reaches its state later. Moving the unique_ptr leaves the object's
        // address unchanged, so the running load keeps a valid target.
        fireAndForget(controller->load());
        return controller;
    });

} // namespace zantiro
