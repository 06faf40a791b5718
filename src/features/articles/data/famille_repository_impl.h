/*
 * Declares the repository that serves families to the domain from the remote datasource, so that
 * callers handle entities and never the models of the wire format.
 */
#pragma once

#include "features/articles/data/famille_remote_datasource.h"
#include "features/articles/domain/famille_repository.h"

#include <memory>

namespace zantiro {

class FamilleRepositoryImpl : public FamilleRepository {
public:
    explicit FamilleRepositoryImpl(std::shared_ptr<FamilleRemoteDatasource> datasource);

    QCoro::Task<PaginatedResponse<Famille>> getFamilles(int page, int size) override;
    QCoro::Task<PaginatedResponse<Famille>> searchFamilles(int page, QString query, int size) override;
    QCoro::Task<Famille> addFamille(Famille famille, IdempotencyKey key) override;
    QCoro::Task<> updateFamille(Famille famille, IdempotencyKey key) override;
    QCoro::Task<> deleteFamilyArticle(qint64 id, IdempotencyKey key) override;
    QCoro::Task<QString> getNextCode() override;

private:
    // Shared because running operations take their own copy of this pointer and may still need the
    // datasource after the repository is destroyed.
    std::shared_ptr<FamilleRemoteDatasource> m_datasource;
};

} // namespace zantiro
