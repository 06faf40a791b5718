/*
 * Keeps an observable list of bills of materials and reloads it after each successful change. Both
 * load() and searchPage() read the complete list with findAll(); the first puts it in the state,
 * the second filters it and returns it. Changes differ only in what they hand back: create()
 * returns the stored bill, the others nothing.
 */
#include "features/manufacturing/controllers/product_bom_controller.h"

#include "core/state/latest_read.h"
#include "features/manufacturing/domain/product_bom_repository.h"

#include <QPointer>

namespace zantiro {

ProductBomController::ProductBomController(std::shared_ptr<ProductBomRepository> repository)
    : StateNotifier<State>(State::loading())
    , m_repository(std::move(repository))
{
}

QCoro::Task<> ProductBomController::load()
{
    setState(State::loading());
    return readLatest<QList<ProductBom>>(
        m_loads.take(), this, m_repository->findAll(), [this](State state) { setState(std::move(state)); });
}

QCoro::Task<PaginatedResponse<ProductBom>> ProductBomController::searchPage(std::optional<bool> active)
{
    // The local pointer keeps the repository alive across the wait, and nothing after the wait
    // touches a member, so the controller may go meanwhile.
    const std::shared_ptr<ProductBomRepository> repository = m_repository;
    QCoro::Task<QList<ProductBom>> pending = repository->findAll();
    const QList<ProductBom> all = co_await pending;
    PaginatedResponse<ProductBom> page;
    // Of three bills, two of them active, true keeps 2, false keeps 1 and nullopt keeps 3.
    for (const ProductBom& bom : all)
        if (!active || bom.active == *active)
            page.content.append(bom);
    // One page even when no bill matches; totalElements counts the matching bills, not those read.
    page.totalPages = 1;
    page.totalElements = page.content.size();
    page.number = 0;
    co_return page;
}

QCoro::Task<ProductBom> ProductBomController::findById(qint64 id) { return m_repository->findById(id); }

QCoro::Task<> ProductBomController::reloadAfter(QCoro::Task<ProductBom> change)
{
    QPointer<StateNotifierBase> self = this;
    co_await std::move(change);
    // The controller may have been destroyed during the wait, and load() would then run on a dead
    // object.
    if (self) {
        QCoro::Task<> reloading = load();
        co_await reloading;
    }
}

QCoro::Task<ProductBom> ProductBomController::storedThenReload(QCoro::Task<ProductBom> change)
{
    QPointer<StateNotifierBase> self = this;
    // Held here across the reload, so the caller gets the server's answer to its own change, not a
    // bill picked from the new list.
    ProductBom stored = co_await std::move(change);
    if (self) {
        QCoro::Task<> reloading = load();
        co_await reloading;
    }
    co_return stored;
}

QCoro::Task<ProductBom> ProductBomController::create(ProductBom bom, IdempotencyKey key)
{
    return storedThenReload(m_repository->create(std::move(bom), std::move(key)));
}

QCoro::Task<> ProductBomController::update(qint64 id, ProductBom bom, IdempotencyKey key)
{
    return reloadAfter(m_repository->update(id, std::move(bom), std::move(key)));
}

QCoro::Task<> ProductBomController::remove(qint64 id, IdempotencyKey key)
{
    // Same steps as reloadAfter(), written out because a removal answers no bill and its task has
    // another type.
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<ProductBomRepository> repository = m_repository;
    QCoro::Task<> removing = repository->remove(id, std::move(key));
    co_await removing;
    if (self) {
        QCoro::Task<> reloading = load();
        co_await reloading;
    }
}

QCoro::Task<> ProductBomController::activate(qint64 id, IdempotencyKey key)
{
    return reloadAfter(m_repository->activate(id, std::move(key)));
}

} // namespace zantiro
