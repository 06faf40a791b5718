/*
 * Gives the family screens one object for listing, searching, writing and numbering families, over
 * a repository shared by pointer. It holds no page, query or key between calls, so the caller
 * supplies them each time.
 */
#pragma once

#include "features/articles/domain/famille_repository.h"

#include <memory>

namespace zantiro {

// The one use case of families; each operation forwards to the repository.
class GetFamillesUseCase {
public:
    explicit GetFamillesUseCase(std::shared_ptr<FamilleRepository> repository);
    QCoro::Task<PaginatedResponse<Famille>> call(int page, int size) const;
    QCoro::Task<PaginatedResponse<Famille>> search(int page, QString query, int size) const;
    QCoro::Task<Famille> addFamille(Famille famille, IdempotencyKey key) const;
    QCoro::Task<> updateFamille(Famille famille, IdempotencyKey key) const;
    QCoro::Task<> deleteFamilyArticle(qint64 id, IdempotencyKey key) const;
    QCoro::Task<QString> getNextCode() const;

private:
    std::shared_ptr<FamilleRepository> m_repository;
};

} // namespace zantiro
