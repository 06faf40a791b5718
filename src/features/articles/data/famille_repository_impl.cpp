/*
 * Adapts the families datasource to the domain's repository interface: entities become models on
 * the way in, and models become entities on the way out. Each method copies the shared pointer,
 * starts one datasource call and awaits it. Nothing is caught here, so a datasource failure
 * reaches the caller through the awaited task.
 */
#include "features/articles/data/famille_repository_impl.h"

#include <utility>

namespace zantiro {

namespace {

Famille toFamille(const FamilleModel& model) { return model.toEntity(); }

} // namespace

FamilleRepositoryImpl::FamilleRepositoryImpl(std::shared_ptr<FamilleRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

// Each operation keeps its own hold on the datasource: it outlives a rebuilt repository.

QCoro::Task<PaginatedResponse<Famille>> FamilleRepositoryImpl::getFamilles(int page, int size)
{
    const std::shared_ptr<FamilleRemoteDatasource> datasource = m_datasource;
    QCoro::Task<PaginatedResponse<FamilleModel>> pending = datasource->fetchFamilles(page, size);
    const PaginatedResponse<FamilleModel> models = co_await pending;
    // Converts the page's models to entities with toFamille.
    co_return models.map(&toFamille);
}

QCoro::Task<PaginatedResponse<Famille>> FamilleRepositoryImpl::searchFamilles(
    int page, QString query, int size)
{
    const std::shared_ptr<FamilleRemoteDatasource> datasource = m_datasource;
    // Shares fetchFamilles with the plain listing, so a blank query returns the same page as
    // getFamilles would.
    QCoro::Task<PaginatedResponse<FamilleModel>> pending
        = datasource->fetchFamilles(page, size, std::move(query));
    const PaginatedResponse<FamilleModel> models = co_await pending;
    co_return models.map(&toFamille);
}

QCoro::Task<Famille> FamilleRepositoryImpl::addFamille(Famille famille, IdempotencyKey key)
{
    const std::shared_ptr<FamilleRemoteDatasource> datasource = m_datasource;
    FamilleModel model = FamilleModel::fromEntity(famille);
    // Whatever id the caller's entity held is reset before the call; the entity returned is built
    // from the server's answer, not from the one passed in.
    model.id = 0;
    QCoro::Task<FamilleModel> pending = datasource->addFamille(std::move(model), std::move(key));
    co_return toFamille(co_await pending);
}

QCoro::Task<> FamilleRepositoryImpl::updateFamille(Famille famille, IdempotencyKey key)
{
    const std::shared_ptr<FamilleRemoteDatasource> datasource = m_datasource;
    QCoro::Task<FamilleModel> pending
        = datasource->updateFamille(FamilleModel::fromEntity(famille), std::move(key));
    // The updated model in the answer is dropped, but the wait is still needed: it is what
    // delivers a failure and delays completion until the server has replied.
    co_await pending;
}

QCoro::Task<> FamilleRepositoryImpl::deleteFamilyArticle(qint64 id, IdempotencyKey key)
{
    const std::shared_ptr<FamilleRemoteDatasource> datasource = m_datasource;
    QCoro::Task<> pending = datasource->deleteFamille(id, std::move(key));
    co_await pending;
}

QCoro::Task<QString> FamilleRepositoryImpl::getNextCode()
{
    const std::shared_ptr<FamilleRemoteDatasource> datasource = m_datasource;
    QCoro::Task<QString> pending = datasource->getNextCode();
    co_return co_await pending;
}

} // namespace zantiro
