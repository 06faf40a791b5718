#include "features/company/public/providers.h"

#include "core/network/dio_client.h"
#include "core/network/dio_client_provider.h"
#include "features/company/data/company_endpoints.h"

namespace zantiro {

const FutureProvider<ProfitabilitySettings> profitabilitySettingsProvider(
    autoDispose, [](Ref& ref) -> QCoro::Task<ProfitabilitySettings> {
        DioClient* client = ref.read(dioClientProvider);
        QCoro::Task<QJsonObject> pending
            = client->getJson<QJsonObject>(CompanyEndpoints::profitabilitySettingsUrl());
        co_return ProfitabilitySettings::fromJson(co_await pending);
    });

const StateNotifierProvider<CompanyFiscalSettingsController> companyFiscalSettingsControllerProvider(
    userScoped,
    [](Ref& ref) { return std::make_unique<CompanyFiscalSettingsController>(*ref.read(dioClientProvider)); });

} // namespace zantiro
