#pragma once

#include "features/company/public/company_fiscal_settings.h"

#include <QCoroTask>

#include <memory>

namespace zantiro {

// Where the company's fiscal settings are kept.
class CompanyFiscalSettingsRepository {
public:
    virtual ~CompanyFiscalSettingsRepository() = default;

    virtual QCoro::Task<CompanyFiscalSettings> fetchSettings() = 0;
    // The record as the server stored it.
    virtual QCoro::Task<CompanyFiscalSettings> updateSettings(CompanyFiscalSettings settings) = 0;
};

class GetCompanyFiscalSettingsUseCase {
public:
    explicit GetCompanyFiscalSettingsUseCase(std::shared_ptr<CompanyFiscalSettingsRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<CompanyFiscalSettings> call() { return m_repository->fetchSettings(); }

private:
    std::shared_ptr<CompanyFiscalSettingsRepository> m_repository;
};

class UpdateCompanyFiscalSettingsUseCase {
public:
    explicit UpdateCompanyFiscalSettingsUseCase(std::shared_ptr<CompanyFiscalSettingsRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<CompanyFiscalSettings> call(CompanyFiscalSettings settings)
    {
        return m_repository->updateSettings(std::move(settings));
    }

private:
    std::shared_ptr<CompanyFiscalSettingsRepository> m_repository;
};

} // namespace zantiro
