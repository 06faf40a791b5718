/*
 * Reads and stores the fiscal settings as JSON through the shared client. Both calls decode the
 * reply with the same fromJson, so a save returns what the server answered, not the model that was
 * sent.
 */
#include "features/company/data/company_fiscal_settings_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/company/data/company_endpoints.h"

namespace zantiro {

namespace {
constexpr qint64 kCompanyInPath = 1;
}

CompanyFiscalSettingsRemoteDatasource::CompanyFiscalSettingsRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<CompanyFiscalSettingsModel> CompanyFiscalSettingsRemoteDatasource::fetchSettings()
{
    QCoro::Task<QJsonObject> pending
        = m_client.getJson<QJsonObject>(CompanyEndpoints::fiscalSettingsUrl(kCompanyInPath));
    const QJsonObject answer = co_await pending;
    co_return CompanyFiscalSettingsModel::fromJson(answer);
}

QCoro::Task<CompanyFiscalSettingsModel> CompanyFiscalSettingsRemoteDatasource::updateSettings(
    CompanyFiscalSettingsModel model, IdempotencyKey key)
{
    HttpOptions options;
    // The key must be in the options before they are moved into the request, or the write would go
    // out without it.
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.putJson<QJsonObject>(
        CompanyEndpoints::fiscalSettingsUpdateUrl(kCompanyInPath), model.toJson(), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return CompanyFiscalSettingsModel::fromJson(answer);
}

} // namespace zantiro
