/*
 * Implements the supplier repository interface on top of the HTTP datasource, so callers see
 * entities and not wire models.
 */
#pragma once

#include "core/network/write_intent.h"
#include "features/purchase/data/fournisseur/fournisseur_remote_datasource.h"
#include "features/purchase/public/fournisseur_repository.h"

#include <memory>

namespace zantiro {

class FournisseurRepositoryImpl final : public FournisseurRepository {
public:
    explicit FournisseurRepositoryImpl(std::shared_ptr<FournisseurRemoteDatasource> datasource);

    QCoro::Task<PaginatedResponse<Fournisseur>> getFournisseurs(
        int page, int size, std::optional<QString> query) override;
    QCoro::Task<Fournisseur> addSupplier(Fournisseur fournisseur, IdempotencyKey key) override;
    QCoro::Task<> updateSupplier(Fournisseur fournisseur, IdempotencyKey key) override;
    QCoro::Task<QString> getNextCode() override;

private:
    // Shared, so that a running operation can hold its own copy. It must not be null, for the
    // methods call straight through it.
    std::shared_ptr<FournisseurRemoteDatasource> m_datasource;
};

} // namespace zantiro
