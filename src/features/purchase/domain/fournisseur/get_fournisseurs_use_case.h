/*
 * Declares a thin layer whose const methods hold no data between calls. Both writes take an
 * idempotency key from the caller, but only addSupplier gives a supplier back.
 */
#pragma once

#include "core/network/write_intent.h"
#include "features/purchase/public/fournisseur_repository.h"

#include <memory>

namespace zantiro {

// The supplier operations the pages and pickers use, over the repository.
class GetFournisseursUseCase {
public:
    explicit GetFournisseursUseCase(std::shared_ptr<FournisseurRepository> repository);

    QCoro::Task<PaginatedResponse<Fournisseur>> call(int page, int size) const;
    QCoro::Task<PaginatedResponse<Fournisseur>> search(int page, QString query, int size) const;
    QCoro::Task<Fournisseur> addSupplier(Fournisseur fournisseur, IdempotencyKey key) const;
    QCoro::Task<> updateSupplier(Fournisseur fournisseur, IdempotencyKey key) const;
    QCoro::Task<QString> getNextCode() const;

private:
    // Shared with whoever else holds it; it must not be null, since the methods use it unchecked.
    std::shared_ptr<FournisseurRepository> m_repository;
};

} // namespace zantiro
