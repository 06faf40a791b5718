/*
 * Holds the list as loading, data or failure, and passes reads and writes to the repository.
 * create(), update() and remove() share one course: wait for the repository, then load() the list
 * again if the controller still exists. A failed write throws at its wait and so skips the reload.
 * load() puts a failure into the state, so a write that succeeded is not reported as failed when
 * the reload after it fails.
 */
#include "features/purchase/withholding/withholding_tax_type_controller.h"

#include "features/purchase/withholding/domain/withholding_tax_type_repository.h"

#include <QPointer>

namespace zantiro {

using TypesState = AsyncValue<QList<WithholdingTaxType>>;

WithholdingTaxTypeController::WithholdingTaxTypeController(
    std::shared_ptr<WithholdingTaxTypeRepository> repository)
    : StateNotifier(TypesState::loading())
    , m_repository(std::move(repository))
{
}

WithholdingTaxTypeController::~WithholdingTaxTypeController() = default;

QCoro::Task<> WithholdingTaxTypeController::load()
{
    // The controller can be destroyed during the wait: self tells whether setState() may still be
    // called, and the local shared_ptr keeps the repository alive until the answer.
    QPointer<StateNotifierBase> self = this;
    std::shared_ptr<WithholdingTaxTypeRepository> repository = m_repository;
    setState(TypesState::loading());
    try {
        QCoro::Task<QList<WithholdingTaxType>> pending = repository->findActive();
        const QList<WithholdingTaxType> types = co_await pending;
        if (self)
            setState(TypesState::data(types));
    } catch (const std::exception&) {
        if (self)
            setState(TypesState::failure(std::current_exception()));
    }
}

QCoro::Task<WithholdingTaxType> WithholdingTaxTypeController::create(
    WithholdingTaxType type, IdempotencyKey key)
{
    QPointer<StateNotifierBase> self = this;
    std::shared_ptr<WithholdingTaxTypeRepository> repository = m_repository;
    QCoro::Task<WithholdingTaxType> pending = repository->create(std::move(type), key);
    const WithholdingTaxType made = co_await pending;
    // The write is done at this point; with the controller gone there is no list to refresh, and
    // the caller still gets the type.
    if (self) {
        QCoro::Task<> reload = load();
        co_await reload;
    }
    co_return made;
}

QCoro::Task<WithholdingTaxType> WithholdingTaxTypeController::update(
    qint64 id, WithholdingTaxType type, IdempotencyKey key)
{
    QPointer<StateNotifierBase> self = this;
    std::shared_ptr<WithholdingTaxTypeRepository> repository = m_repository;
    QCoro::Task<WithholdingTaxType> pending = repository->update(id, std::move(type), std::move(key));
    const WithholdingTaxType changed = co_await pending;
    if (self) {
        QCoro::Task<> reload = load();
        co_await reload;
    }
    co_return changed;
}

// Hands on the repository's task from the same call as load(), but without setState(), so the page
// does not switch to its spinner.
QCoro::Task<QList<WithholdingTaxType>> WithholdingTaxTypeController::readAll()
{
    return m_repository->findActive();
}

QCoro::Task<> WithholdingTaxTypeController::remove(qint64 id, IdempotencyKey key)
{
    QPointer<StateNotifierBase> self = this;
    std::shared_ptr<WithholdingTaxTypeRepository> repository = m_repository;
    QCoro::Task<> pending = repository->remove(id, std::move(key));
    co_await pending;
    if (self) {
        QCoro::Task<> reload = load();
        co_await reload;
    }
}

} // namespace zantiro
