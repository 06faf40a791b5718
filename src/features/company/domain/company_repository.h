/*
 * Defines the storage interface for the company and one use case for each of its operations: read,
 * update and logo upload. Each use case shares ownership of the repository and forwards its
 * arguments unchanged, so validation belongs to the callers and conversion to the implementation.
 */
#pragma once

#include "core/platform/picked_file.h"
#include "features/company/domain/company.h"

#include <QCoroTask>

#include <memory>

namespace zantiro {

// Where the signed-in company's record is kept.
class CompanyRepository {
public:
    // Lets an implementation be destroyed through a pointer to this interface.
    virtual ~CompanyRepository() = default;

    virtual QCoro::Task<Company> fetchCurrent() = 0;
    // The company as the server stored it.
    virtual QCoro::Task<Company> updateCurrent(Company company, IdempotencyKey key) = 0;
    // The company with its new logo.
    virtual QCoro::Task<Company> uploadLogo(PickedFile file, IdempotencyKey key) = 0;
};

class GetCompanyUseCase {
public:
    explicit GetCompanyUseCase(std::shared_ptr<CompanyRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    // The task returned is the repository's own; it does not keep this use case alive.
    QCoro::Task<Company> call() { return m_repository->fetchCurrent(); }

private:
    std::shared_ptr<CompanyRepository> m_repository;
};

class UpdateCompanyUseCase {
public:
    explicit UpdateCompanyUseCase(std::shared_ptr<CompanyRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Company> call(Company company, IdempotencyKey key)
    {
        // The key comes from the caller; none is made here.
        return m_repository->updateCurrent(std::move(company), std::move(key));
    }

private:
    std::shared_ptr<CompanyRepository> m_repository;
};

class UploadCompanyLogoUseCase {
public:
    explicit UploadCompanyLogoUseCase(std::shared_ptr<CompanyRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Company> call(PickedFile file, IdempotencyKey key)
    {
        // Moved, so the picked file's contents are not copied again at this step.
        return m_repository->uploadLogo(std::move(file), std::move(key));
    }

private:
    std::shared_ptr<CompanyRepository> m_repository;
};

} // namespace zantiro
