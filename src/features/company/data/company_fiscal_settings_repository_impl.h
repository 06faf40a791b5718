/*
 * Declares the server-backed implementation of the fiscal settings repository, which delegates
 * both operations to a datasource.
 */
#pragma once

#include "features/company/domain/company_fiscal_settings_repository.h"

namespace zantiro {

class CompanyFiscalSettingsRemoteDatasource;

class CompanyFiscalSettingsRepositoryImpl final : public CompanyFiscalSettingsRepository {
public:
    explicit CompanyFiscalSettingsRepositoryImpl(
        std::shared_ptr<CompanyFiscalSettingsRemoteDatasource> remote);

    QCoro::Task<CompanyFiscalSettings> fetchSettings() override;
    QCoro::Task<CompanyFiscalSettings> updateSettings(
        CompanyFiscalSettings settings, IdempotencyKey key) override;

private:
    // Shared so that a running call can hold its own reference and finish after this object is
    // gone.
    std::shared_ptr<CompanyFiscalSettingsRemoteDatasource> m_remote;
};

} // namespace zantiro
