/*
 * Defines the storage interface for the fiscal settings and the two use cases callers go through.
 * The use cases hold the repository and forward to it, adding no checks of their own.
 */
#pragma once

#include "core/network/write_intent.h"
#include "features/company/public/company_fiscal_settings.h"

#include <QCoroTask>

#include <memory>

namespace zantiro {

// Where the company's fiscal settings are kept.
class CompanyFiscalSettingsRepository {
public:
    // Virtual, so deleting through the interface runs the implementation's destructor.
    virtual ~CompanyFiscalSettingsRepository() = default;

    virtual QCoro::Task<CompanyFiscalSettings> fetchSettings() = 0;
    // The record as the server stored it; under the key of the user's intent.
    virtual QCoro::Task<CompanyFiscalSettings> updateSettings(
        CompanyFiscalSettings settings, IdempotencyKey key)
        = 0;
};

class GetCompanyFiscalSettingsUseCase {
public:
    explicit GetCompanyFiscalSettingsUseCase(std::shared_ptr<CompanyFiscalSettingsRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    // Returns the repository's task as it is. The task does not hold this use case or the
    // repository, so an implementation must itself keep whatever it needs across a wait.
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
    QCoro::Task<CompanyFiscalSettings> call(CompanyFiscalSettings settings, IdempotencyKey key)
    {
        // Both arguments are owned here and handed on without another copy.
        return m_repository->updateSettings(std::move(settings), std::move(key));
    }

private:
    std::shared_ptr<CompanyFiscalSettingsRepository> m_repository;
};

} // namespace zantiro
