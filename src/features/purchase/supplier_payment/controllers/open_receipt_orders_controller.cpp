/*
 * Holds a supplier's open receipt orders as state and creates payments. A load takes a ticket,
 * shows the loading state and lets readLatest bring the repository's answer back through setState.
 * A creation goes to the repository first, then runs the same load for the supplier it paid.
 */
#include "features/purchase/supplier_payment/controllers/open_receipt_orders_controller.h"

#include "core/state/latest_read.h"
#include "features/purchase/supplier_payment/public/supplier_payment_repository.h"

#include <QPointer>

#include <exception>
#include <utility>

namespace zantiro {

OpenReceiptOrdersController::OpenReceiptOrdersController(
    std::shared_ptr<SupplierPaymentRepository> repository)
    : StateNotifier<State>(State::data({}))
    , m_repository(std::move(repository))
{
}

QCoro::Task<> OpenReceiptOrdersController::loadOpenReceiptOrdersBySupplier(qint64 supplierId)
{
    // Held for the wait: the holder's repository may go before the answer comes.
    const std::shared_ptr<SupplierPaymentRepository> repository = m_repository;
    const LatestAnswer::Ticket ticket = m_loads.take();
    setState(State::loading());
    QCoro::Task<> reading = readLatest<QList<OpenReceiptOrder>>(ticket, this,
        repository->getOpenReceiptOrdersBySupplier(supplierId),
        [this](State state) { setState(std::move(state)); });
    co_await reading;
}

QCoro::Task<SupplierPayment> OpenReceiptOrdersController::createSupplierPayment(
    SupplierPaymentRequestModel request, IdempotencyKey key)
{
    // The controller may go while the creation is awaited. The pointer is then null and the
    // reload, which needs the members, is skipped, yet the created payment is still returned.
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<SupplierPaymentRepository> repository = m_repository;
    // Read now, since the request is moved away on the next line.
    const qint64 supplierId = request.supplierId;
    QCoro::Task<SupplierPayment> creating = repository->createSupplierPayment(std::move(request), key);
    SupplierPayment created = co_await creating;
    if (self) {
        QCoro::Task<> reloading = loadOpenReceiptOrdersBySupplier(supplierId);
        co_await reloading;
    }
    co_return created;
}

} // namespace zantiro
