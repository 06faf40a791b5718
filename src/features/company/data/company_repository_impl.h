/*
 * Declares the company repository that works through the remote datasource, turning its models
 * into domain values.
 */
#pragma once

#include "features/company/data/company_remote_datasource.h"
#include "features/company/domain/company_repository.h"

#include <memory>

namespace zantiro {

class CompanyRepositoryImpl final : public CompanyRepository {
public:
    explicit CompanyRepositoryImpl(std::shared_ptr<CompanyRemoteDatasource> datasource);

    QCoro::Task<Company> fetchCurrent() override;
    QCoro::Task<Company> updateCurrent(Company company, IdempotencyKey key) override;
    QCoro::Task<Company> uploadLogo(PickedFile file, IdempotencyKey key) override;

private:
    // Shared, because a call in progress keeps its own reference and may outlast the repository.
    std::shared_ptr<CompanyRemoteDatasource> m_datasource;
};

} // namespace zantiro
