/*
 * Keeps the first page of suppliers as state and forwards other reads to the use case without
 * touching it. Both changes end in loadPage, which numbers each load so that overlapping ones
 * cannot publish out of order. Code that resumes after an await first checks that the holder still
 * exists.
 */
#include "features/purchase/controllers/fournisseur_controller.h"

#include "features/purchase/domain/fournisseur/get_fournisseurs_use_case.h"

#include <QPointer>

#include <utility>

namespace zantiro {

FournisseurController::FournisseurController(std::shared_ptr<GetFournisseursUseCase> useCase)
    : m_useCase(std::move(useCase))
{
    // Has to come after m_useCase is set: the task runs at once, up to its first suspension, and
    // already calls the use case.
    loadPage(); // runs on by itself; the answer is dropped if the holder is gone
}

QCoro::Task<FournisseurController::Page> FournisseurController::fetchPage(int page, int size)
{
    return m_useCase->call(page, size);
}

QCoro::Task<FournisseurController::Page> FournisseurController::fetchPageWithQuery(
    int page, int size, QString query)
{
    // The use case takes the query between page and size, unlike this method.
    return m_useCase->search(page, std::move(query), size);
}

QCoro::Task<> FournisseurController::loadPage()
{
    // With two loads under way, the first holds 1 and the second 2. m_generation is then 2, so the
    // first one's answer or failure is dropped whenever it arrives, and the second one's is
    // published.
    const quint64 asked = ++m_generation;
    QPointer<StateNotifierBase> self = this;
    setState(State::loading());
    std::exception_ptr error;
    try {
        paging::logLoading(0, kPageSize);
        QCoro::Task<Page> pending = m_useCase->call(0, kPageSize);
        Page received = co_await pending;
        // self is tested first because m_generation belongs to the holder and cannot be read once
        // that is gone.
        if (!self || asked != m_generation)
            co_return;
        paging::logReceived(received.content.size(), received.totalPages);
        setState(State::data(std::move(received)));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    if (!self || asked != m_generation)
        co_return;
    paging::logFailed(error);
    setState(State::failure(error));
}

QCoro::Task<Fournisseur> FournisseurController::addSupplier(Fournisseur fournisseur, IdempotencyKey key)
{
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<GetFournisseursUseCase> useCase = m_useCase;
    QCoro::Task<Fournisseur> adding = useCase->addSupplier(std::move(fournisseur), key);
    const Fournisseur made = co_await adding;
    // The supplier exists on the server by now, so it is returned whether or not the holder is
    // left to reload. A reload whose fetch fails ends in the error state and does not hide it.
    if (self) {
        QCoro::Task<> reload = loadPage();
        co_await reload;
    }
    co_return made;
}

QCoro::Task<> FournisseurController::updateSupplier(Fournisseur fournisseur, IdempotencyKey key)
{
    // The request is made here and its task handed over; reloadAfter only waits for it.
    return reloadAfter(m_useCase->updateSupplier(std::move(fournisseur), std::move(key)));
}

QCoro::Task<QString> FournisseurController::getNextCode() { return m_useCase->getNextCode(); }

QCoro::Task<> FournisseurController::reloadAfter(QCoro::Task<> change)
{
    QPointer<StateNotifierBase> self = this;
    co_await change;
    if (!self)
        co_return; // the holder went meanwhile: nothing to reload
    QCoro::Task<> reload = loadPage();
    co_await reload;
}

} // namespace zantiro
