/*
 * Shows the supplier returns one page at a time as a state that is loading, failed or holding a
 * page, and passes the other operations to the use case. Paging, searching and reloading all go
 * through load, which records what was asked, takes a ticket, sets the loading state and lets
 * readLatest deliver the answer. Returns asked from receipt orders are kept apart, by receipt
 * order id, and don't touch that state.
 */
#include "features/purchase/controllers/return_orders_controller.h"

#include "core/state/latest_read.h"
#include "features/purchase/domain/return_order/return_orders_use_case.h"

#include <QDebug>

#include <exception>
#include <utility>

namespace zantiro {

ReturnOrdersController::ReturnOrdersController(std::shared_ptr<ReturnOrdersUseCase> useCase)
    : StateNotifier<State>(State::loading())
    , m_useCase(std::move(useCase))
{
    // The task is dropped on purpose: a QCoro task starts running when called and goes on without
    // its handle.
    loadPage();
}

QCoro::Task<> ReturnOrdersController::loadPage() { return load(m_page); }

QCoro::Task<> ReturnOrdersController::load(int page, std::optional<QString> query, std::optional<int> size)
{
    // Recorded before the answer comes, so loadPage asks for the same page again even after a
    // failure. A query left out keeps the previous text.
    m_page = page;
    if (query)
        m_query = *query;
    if (size)
        m_size = *size;
    // Held for the wait: the holder's use case may go before the answer comes.
    const std::shared_ptr<ReturnOrdersUseCase> useCase = m_useCase;
    const LatestAnswer::Ticket ticket = m_loads.take();
    setState(State::loading());
    QCoro::Task<> reading = readLatest<Page>(
        ticket, this, useCase->call(page, m_query), [this](State state) { setState(std::move(state)); });
    co_await reading;
}

QCoro::Task<> ReturnOrdersController::nextPage()
{
    // The step starts from the page shown, not from m_page, which may name one that failed to
    // load. Numbers start at 0: with 3 pages, number 2 is the last, since 2 + 1 >= 3. Otherwise a
    // finished task is returned, so the caller can await it either way.
    const Page* shown = state().isLoading() || state().hasError() ? nullptr : state().value();
    if (!shown || shown->number + 1 >= shown->totalPages)
        return []() -> QCoro::Task<> { co_return; }();
    return load(shown->number + 1);
}

QCoro::Task<> ReturnOrdersController::prevPage()
{
    const Page* shown = state().isLoading() || state().hasError() ? nullptr : state().value();
    // Page 0 has none before it, so nothing is loaded and the state stays as it is.
    if (!shown || shown->number <= 0)
        return []() -> QCoro::Task<> { co_return; }();
    return load(shown->number - 1);
}

QCoro::Task<> ReturnOrdersController::search(QString query) { return load(0, std::move(query)); }

QCoro::Task<ReturnOrder> ReturnOrdersController::findById(qint64 id) { return m_useCase->findById(id); }

QCoro::Task<ReturnOrder> ReturnOrdersController::add(ReturnOrder order, IdempotencyKey key)
{
    return m_useCase->add(std::move(order), key);
}

QCoro::Task<ReturnOrder> ReturnOrdersController::update(qint64 id, ReturnOrder order, IdempotencyKey key)
{
    return m_useCase->update(id, std::move(order), std::move(key));
}

QCoro::Task<ReturnOrder> ReturnOrdersController::validate(qint64 id, IdempotencyKey key)
{
    return m_useCase->validate(id, key);
}

QCoro::Task<ReturnOrder> ReturnOrdersController::cancel(
    qint64 id, std::optional<QString> reason, IdempotencyKey key)
{
    return m_useCase->cancel(id, std::move(reason), key);
}

const ReturnOrdersController::FromReceipt* ReturnOrdersController::unconfirmedFromReceipt(
    qint64 receiptOrderId) const
{
    // constFind adds no entry, whereas fromReceipt creates one when there is none. The pointer
    // leads into the hash, so it must not be kept across a call that adds or removes entries.
    const auto found = m_fromReceipt.constFind(receiptOrderId);
    return found != m_fromReceipt.cend() && found->intent.isPending() ? &*found : nullptr;
}

QCoro::Task<QList<ReturnableLine>> ReturnOrdersController::fetchReturnablesForReceipt(qint64 receiptOrderId)
{
    return m_useCase->fetchReturnablesForReceipt(receiptOrderId);
}

QCoro::Task<ReturnOrder> ReturnOrdersController::createFromReceipt(
    QJsonArray lines, qint64 receiptOrderId, std::optional<QString> returnReason, IdempotencyKey key)
{
    return m_useCase->createFromReceipt(std::move(lines), receiptOrderId, std::move(returnReason), key);
}

} // namespace zantiro
