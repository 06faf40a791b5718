/*
 * Passes the company's reads and writes to the datasource and returns plain Company values. Each
 * call holds the datasource itself for as long as it waits.
 */
#include "features/company/data/company_repository_impl.h"

namespace zantiro {

CompanyRepositoryImpl::CompanyRepositoryImpl(std::shared_ptr<CompanyRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<Company> CompanyRepositoryImpl::fetchCurrent()
{
    // The datasource outlives this wait even when the repository does not.
    std::shared_ptr<CompanyRemoteDatasource> datasource = m_datasource;
    QCoro::Task<CompanyModel> pending = datasource->fetchCurrent();
    // The model is reduced to its Company base here; nothing is lost, as CompanyModel adds no
    // fields.
    co_return co_await pending;
}

QCoro::Task<Company> CompanyRepositoryImpl::updateCurrent(Company company, IdempotencyKey key)
{
    std::shared_ptr<CompanyRemoteDatasource> datasource = m_datasource;
    // The datasource takes a model, so the entity is wrapped first, with all its fields.
    QCoro::Task<CompanyModel> pending
        = datasource->updateCurrent(CompanyModel::fromEntity(company), std::move(key));
    co_return co_await pending;
}

QCoro::Task<Company> CompanyRepositoryImpl::uploadLogo(PickedFile file, IdempotencyKey key)
{
    std::shared_ptr<CompanyRemoteDatasource> datasource = m_datasource;
    QCoro::Task<CompanyModel> pending = datasource->uploadLogo(std::move(file), std::move(key));
    co_return co_await pending;
}

} // namespace zantiro
