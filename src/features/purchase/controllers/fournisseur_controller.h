#pragma once

#include "common/paging/generic_controller.h"
#include "core/network/write_intent.h"
#include "features/purchase/public/fournisseur.h"

#include <QString>

#include <memory>

namespace zantiro {

class GetFournisseursUseCase;

// The suppliers' paged holder: its own page gates the supplier list, and every supplier picker
// calls its fetches, which hand their page to the caller and leave the state alone. A change
// reloads the holder's page once it succeeded; a failure reaches the caller and skips the reload.
class FournisseurController final : public GenericController<Fournisseur> {
public:
    // Starts the first load at once.
    explicit FournisseurController(std::shared_ptr<GetFournisseursUseCase> useCase);

    QCoro::Task<Page> fetchPage(int page, int size) override;
    QCoro::Task<Page> fetchPageWithQuery(int page, int size, QString query);
    // Always page 0 of 20 without query. Never fails: a failure ends in the error state. When
    // loads overlap, the one asked last publishes.
    QCoro::Task<> loadPage() override;

    // The supplier made, with its id.
    QCoro::Task<Fournisseur> addSupplier(Fournisseur fournisseur, IdempotencyKey key);
    QCoro::Task<> updateSupplier(Fournisseur fournisseur, IdempotencyKey key);
    QCoro::Task<QString> getNextCode();

    static constexpr int kPageSize = 20;

private:
    // Awaits the change, then this holder's reload.
    QCoro::Task<> reloadAfter(QCoro::Task<> change);

    std::shared_ptr<GetFournisseursUseCase> m_useCase;
    quint64 m_generation = 0;
};

} // namespace zantiro
