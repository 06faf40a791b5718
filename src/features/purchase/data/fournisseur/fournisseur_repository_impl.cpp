/*
 * Carries out supplier operations by passing them to the remote datasource and cutting the wire
 * models down to plain entities. Members are read only before the first await; after it a
 * coroutine works on its own locals, and new code here has to keep to that.
 */
#include "features/purchase/data/fournisseur/fournisseur_repository_impl.h"

#include <utility>

namespace zantiro {

FournisseurRepositoryImpl::FournisseurRepositoryImpl(std::shared_ptr<FournisseurRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

// Each operation keeps its own share of the datasource: it outlives a rebuilt repository.
QCoro::Task<PaginatedResponse<Fournisseur>> FournisseurRepositoryImpl::getFournisseurs(
    int page, int size, std::optional<QString> query)
{
    const std::shared_ptr<FournisseurRemoteDatasource> datasource = m_datasource;
    // Blank text becomes no query at all, so "  ab " is searched as "ab" and "   " lists the
    // suppliers without a search.
    const QString text = query.value_or(QString()).trimmed();
    QCoro::Task<PaginatedResponse<FournisseurModel>> pending = datasource->fetchFournisseurs(
        page, size, text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    const PaginatedResponse<FournisseurModel> models = co_await pending;
    co_return models.map([](const FournisseurModel& model) { return model.toEntity(); });
}

QCoro::Task<Fournisseur> FournisseurRepositoryImpl::addSupplier(Fournisseur fournisseur, IdempotencyKey key)
{
    const std::shared_ptr<FournisseurRemoteDatasource> datasource = m_datasource;
    // Clears an id left over from a copied supplier, so a create never carries one. If the server
    // answers with no object, the returned entity has no id either.
    fournisseur.id.reset();
    QCoro::Task<FournisseurModel> pending
        = datasource->addSupplier(FournisseurModel::fromEntity(fournisseur), key);
    co_return (co_await pending).toEntity();
}

QCoro::Task<> FournisseurRepositoryImpl::updateSupplier(Fournisseur fournisseur, IdempotencyKey key)
{
    const std::shared_ptr<FournisseurRemoteDatasource> datasource = m_datasource;
    QCoro::Task<FournisseurModel> pending
        = datasource->updateSupplier(FournisseurModel::fromEntity(fournisseur), std::move(key));
    // The answered supplier is dropped, but the await is still needed: it delivers a failure to
    // the caller and holds completion back until the server has answered.
    co_await pending;
}

QCoro::Task<QString> FournisseurRepositoryImpl::getNextCode()
{
    const std::shared_ptr<FournisseurRemoteDatasource> datasource = m_datasource;
    QCoro::Task<QString> pending = datasource->getNextCode();
    co_return co_await pending;
}

} // namespace zantiro
