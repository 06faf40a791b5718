#include "features/company/data/settings_requests.h"

#include "core/network/dio_client.h"
#include "features/company/data/company_endpoints.h"

namespace zantiro::SettingsRequests {

QCoro::Task<> saveProfitability(DioClient& client, ProfitabilityCostBasis basis)
{
    const QJsonObject body { { QStringLiteral("profitabilityCostBasis"), costBasisName(basis) } };
    QCoro::Task<QJsonValue> pending
        = client.putJson<QJsonValue>(CompanyEndpoints::profitabilitySettingsUrl(), body);
    co_await pending;
}

QCoro::Task<ExternalNotificationSettings> fetchExternalNotifications(DioClient& client)
{
    QCoro::Task<QJsonObject> pending
        = client.getJson<QJsonObject>(CompanyEndpoints::externalNotificationSettingsUrl());
    const QJsonObject answer = co_await pending;
    co_return ExternalNotificationSettings::fromJson(answer);
}

QCoro::Task<> saveExternalNotifications(DioClient& client, ExternalNotificationSettings settings)
{
    QCoro::Task<QJsonValue> pending
        = client.putJson<QJsonValue>(CompanyEndpoints::externalNotificationSettingsUrl(), settings.toJson());
    co_await pending;
}

} // namespace zantiro::SettingsRequests
