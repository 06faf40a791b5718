/*
 * Stands between the domain's fiscal settings and the datasource's transport model: entities
 * become models on the way out, and replies become plain settings on the way back.
 */
#include "features/company/data/company_fiscal_settings_repository_impl.h"

#include "features/company/data/company_fiscal_settings_remote_datasource.h"

namespace zantiro {

CompanyFiscalSettingsRepositoryImpl::CompanyFiscalSettingsRepositoryImpl(
    std::shared_ptr<CompanyFiscalSettingsRemoteDatasource> remote)
    : m_remote(std::move(remote))
{
}

QCoro::Task<CompanyFiscalSettings> CompanyFiscalSettingsRepositoryImpl::fetchSettings()
{
    // This copy keeps the datasource alive through the wait, even if the repository is destroyed
    // meanwhile.
    std::shared_ptr<CompanyFiscalSettingsRemoteDatasource> remote = m_remote;
    QCoro::Task<CompanyFiscalSettingsModel> pending = remote->fetchSettings();
    const CompanyFiscalSettings settings = co_await pending;
    co_return settings;
}

QCoro::Task<CompanyFiscalSettings> CompanyFiscalSettingsRepositoryImpl::updateSettings(
    CompanyFiscalSettings settings, IdempotencyKey key)
{
    std::shared_ptr<CompanyFiscalSettingsRemoteDatasource> remote = m_remote;
    // The key is passed on unchanged, so the request carries the one the caller chose.
    QCoro::Task<CompanyFiscalSettingsModel> pending
        = remote->updateSettings(CompanyFiscalSettingsModel::fromEntity(settings), std::move(key));
    const CompanyFiscalSettings stored = co_await pending;
    co_return stored;
}

} // namespace zantiro
