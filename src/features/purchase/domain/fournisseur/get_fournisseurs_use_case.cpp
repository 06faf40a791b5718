/*
 * Forwards the supplier operations to the repository without adding checks or state. None of the
 * methods is a coroutine: each returns the repository's own task, so results and errors reach the
 * caller unchanged.
 */
#include "features/purchase/domain/fournisseur/get_fournisseurs_use_case.h"

#include <utility>

namespace zantiro {

GetFournisseursUseCase::GetFournisseursUseCase(std::shared_ptr<FournisseurRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<PaginatedResponse<Fournisseur>> GetFournisseursUseCase::call(int page, int size) const
{
    // No query is passed, so the repository's default for it applies.
    return m_repository->getFournisseurs(page, size);
}

QCoro::Task<PaginatedResponse<Fournisseur>> GetFournisseursUseCase::search(
    int page, QString query, int size) const
{
    // The argument order differs: the query comes before the size here but last in the repository.
    return m_repository->getFournisseurs(page, size, std::move(query));
}

QCoro::Task<Fournisseur> GetFournisseursUseCase::addSupplier(
    Fournisseur fournisseur, IdempotencyKey key) const
{
    return m_repository->addSupplier(std::move(fournisseur), key);
}

QCoro::Task<> GetFournisseursUseCase::updateSupplier(Fournisseur fournisseur, IdempotencyKey key) const
{
    return m_repository->updateSupplier(std::move(fournisseur), std::move(key));
}

QCoro::Task<QString> GetFournisseursUseCase::getNextCode() const { return m_repository->getNextCode(); }

} // namespace zantiro
