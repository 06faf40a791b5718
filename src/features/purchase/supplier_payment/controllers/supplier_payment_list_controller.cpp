/*
 * Drives the list of supplier payments: searches fill the state, and validating or cancelling a
 * payment is followed by a new search. Searches go through a ticket and readLatest, so their
 * failures end in the state, whereas the writes and the lookup by id let theirs reach the caller.
 */
#include "features/purchase/supplier_payment/controllers/supplier_payment_list_controller.h"

#include "core/state/latest_read.h"
#include "features/purchase/supplier_payment/data/supplier_payment_remote_datasource.h"
#include "features/purchase/supplier_payment/public/supplier_payment_repository.h"

#include <QPointer>

#include <exception>
#include <utility>

namespace zantiro {

SupplierPaymentListController::SupplierPaymentListController(
    std::shared_ptr<SupplierPaymentRepository> repository)
    : StateNotifier<State>(State::loading())
    , m_repository(std::move(repository))
{
}

QCoro::Task<> SupplierPaymentListController::searchSupplierPayments(
    std::optional<SupplierPaymentFilterRequest> filter, int page, QString sort)
{
    // Held for the wait: the holder's repository may go before the answer comes.
    const std::shared_ptr<SupplierPaymentRepository> repository = m_repository;
    // Taken before the request is made, so that tickets follow the order in which the loads were
    // asked for, not the order of their answers.
    const LatestAnswer::Ticket ticket = m_loads.take();
    setState(State::loading());
    QCoro::Task<> reading = readLatest<Page>(ticket, this,
        repository->searchSupplierPayments(
            std::move(filter), page, SupplierPaymentRemoteDatasource::kPageSize, std::move(sort)),
        [this](State state) { setState(std::move(state)); });
    co_await reading;
}

QCoro::Task<SupplierPayment> SupplierPaymentListController::findSupplierPaymentById(qint64 id)
{
    // Hands on the repository's task without awaiting it. This method is no coroutine, so the
    // controller is not needed once it has returned.
    return m_repository->findSupplierPaymentById(id);
}

QCoro::Task<> SupplierPaymentListController::validateSupplierPayment(qint64 id, IdempotencyKey key)
{
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<SupplierPaymentRepository> repository = m_repository;
    QCoro::Task<> validating = repository->validateSupplierPayment(id, key);
    co_await validating;
    // The validation has gone through by now. With the controller gone there is no list left to
    // refresh, so this ends as a success.
    if (!self)
        co_return;
    // The filter, page and sort last searched are not remembered here, so a user on page 3 of a
    // filtered list comes back to page 0 without a filter.
    QCoro::Task<> reloading = searchSupplierPayments();
    co_await reloading;
}

QCoro::Task<> SupplierPaymentListController::cancelSupplierPayment(qint64 id, IdempotencyKey key)
{
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<SupplierPaymentRepository> repository = m_repository;
    QCoro::Task<> cancelling = repository->cancelSupplierPayment(id, key);
    co_await cancelling;
    if (!self)
        co_return;
    QCoro::Task<> reloading = searchSupplierPayments();
    co_await reloading;
}

} // namespace zantiro
