/*
 * Carries each quotation request to the repository and keeps the first page of the list as its
 * state. Reads of one quotation or a searched page pass straight through; writes go through
 * reloadAfter, or the same steps spelled out in remove, and end with a load. The controller may be
 * destroyed or a newer load begun during a wait, so a QPointer and the m_loads counter guard what
 * follows it.
 */
#include "features/quotation/public/quotation_controller.h"

#include "features/quotation/domain/quotation_repository.h"
#include "features/selling/public/sale.h"

#include <QPointer>

#include <exception>

namespace zantiro {

QuotationController::QuotationController(std::shared_ptr<QuotationRepository> repository)
    : StateNotifier<State>(State::loading())
    , m_repository(std::move(repository))
{
}

QCoro::Task<> QuotationController::load()
{
    // Each load takes the next number. If load 1 is still waiting when load 2 starts, m_loads is
    // 2, so load 1's answer or error fails the test below and is dropped.
    const std::uint64_t load = ++m_loads;
    const std::shared_ptr<QuotationRepository> repository = m_repository;
    QPointer<StateNotifierBase> self = this;
    setState(State::loading());
    std::exception_ptr error;
    try {
        QCoro::Task<PaginatedResponse<Quotation>> pending
            = repository->search(0, kLoadSize, std::nullopt, std::nullopt);
        const PaginatedResponse<Quotation> page = co_await pending;
        // self is tested first: m_loads belongs to the controller and must not be read once that
        // is gone.
        if (self && load == m_loads)
            setState(State::data(page.content));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    if (self && load == m_loads)
        setState(State::failure(error));
}

// A write that succeeded still returns its result when the reload fails, because load keeps that
// failure in the state, and when the controller is gone, in which case there is no reload.
template <class T> QCoro::Task<T> QuotationController::reloadAfter(QCoro::Task<T> change)
{
    QPointer<StateNotifierBase> self = this;
    T result = co_await std::move(change);
    if (self) {
        QCoro::Task<> reloading = load();
        co_await reloading;
    }
    co_return result;
}

QCoro::Task<PaginatedResponse<Quotation>> QuotationController::searchPage(
    int page, int size, std::optional<QString> status, std::optional<QString> keyword)
{
    // The repository takes the keyword before the status, the reverse of this method; both are
    // optional strings, so a swap would still compile.
    return m_repository->search(page, size, std::move(keyword), std::move(status));
}

QCoro::Task<Quotation> QuotationController::findById(qint64 id) { return m_repository->findById(id); }

QCoro::Task<Quotation> QuotationController::create(Quotation quotation, IdempotencyKey key)
{
    return reloadAfter(m_repository->create(std::move(quotation), std::move(key)));
}

QCoro::Task<Quotation> QuotationController::update(qint64 id, Quotation quotation, IdempotencyKey key)
{
    return reloadAfter(m_repository->update(id, std::move(quotation), std::move(key)));
}

// Written out instead of using reloadAfter, which stores the result in a variable and so cannot
// take a void task.
QCoro::Task<> QuotationController::remove(qint64 id, IdempotencyKey key)
{
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<QuotationRepository> repository = m_repository;
    QCoro::Task<> removing = repository->remove(id, std::move(key));
    co_await removing;
    if (self) {
        QCoro::Task<> reloading = load();
        co_await reloading;
    }
}

QCoro::Task<Quotation> QuotationController::send(qint64 id, IdempotencyKey key)
{
    return reloadAfter(m_repository->send(id, std::move(key)));
}

QCoro::Task<Quotation> QuotationController::accept(qint64 id, IdempotencyKey key)
{
    return reloadAfter(m_repository->accept(id, std::move(key)));
}

QCoro::Task<Quotation> QuotationController::reject(qint64 id, IdempotencyKey key)
{
    return reloadAfter(m_repository->reject(id, std::move(key)));
}

QCoro::Task<Quotation> QuotationController::cancel(qint64 id, IdempotencyKey key)
{
    return reloadAfter(m_repository->cancel(id, std::move(key)));
}

QCoro::Task<QList<ManufacturingOrder>> QuotationController::prepareManufacturing(
    qint64 id, IdempotencyKey key)
{
    return reloadAfter(m_repository->prepareManufacturing(id, std::move(key)));
}

QCoro::Task<std::shared_ptr<const Sale>> QuotationController::issueDeliveryNote(
    qint64 quotationId, qint64 clientId, IdempotencyKey key)
{
    return reloadAfter(m_repository->issueDeliveryNote(quotationId, clientId, std::move(key)));
}

} // namespace zantiro
