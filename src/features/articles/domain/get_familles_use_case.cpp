/*
 * Passes each family operation to the shared FamilleRepository and hands back its task unawaited,
 * so results and failures reach the caller as the repository gives them. No input is checked on
 * the way.
 */
#include "features/articles/domain/get_familles_use_case.h"

#include <utility>

namespace zantiro {

GetFamillesUseCase::GetFamillesUseCase(std::shared_ptr<FamilleRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<PaginatedResponse<Famille>> GetFamillesUseCase::call(int page, int size) const
{
    return m_repository->getFamilles(page, size);
}

// The query sits between page and size, unlike the article search, where it comes last; swapping
// the two ints would still compile.
QCoro::Task<PaginatedResponse<Famille>> GetFamillesUseCase::search(int page, QString query, int size) const
{
    return m_repository->searchFamilles(page, std::move(query), size);
}

QCoro::Task<Famille> GetFamillesUseCase::addFamille(Famille famille, IdempotencyKey key) const
{
    return m_repository->addFamille(std::move(famille), std::move(key));
}

QCoro::Task<> GetFamillesUseCase::updateFamille(Famille famille, IdempotencyKey key) const
{
    return m_repository->updateFamille(std::move(famille), std::move(key));
}

QCoro::Task<> GetFamillesUseCase::deleteFamilyArticle(qint64 id, IdempotencyKey key) const
{
    return m_repository->deleteFamilyArticle(id, std::move(key));
}

QCoro::Task<QString> GetFamillesUseCase::getNextCode() const { return m_repository->getNextCode(); }

} // namespace zantiro
