#include "features/purchase/supplier_payment/controllers/open_receipt_orders_controller.h"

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
    const LatestAnswer::Ticket ticket = m_loads.take();
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<SupplierPaymentRepository> repository = m_repository;
    setState(State::loading());
    std::exception_ptr error;
    try {
        QCoro::Task<QList<OpenReceiptOrder>> pending = repository->getOpenReceiptOrdersBySupplier(supplierId);
        QList<OpenReceiptOrder> received = co_await pending;
        if (self && ticket.isLatest())
            setState(State::data(std::move(received)));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    if (self && ticket.isLatest())
        setState(State::failure(error));
}

QCoro::Task<SupplierPayment> OpenReceiptOrdersController::createSupplierPayment(
    SupplierPaymentRequestModel request)
{
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<SupplierPaymentRepository> repository = m_repository;
    const qint64 supplierId = request.supplierId;
    QCoro::Task<SupplierPayment> creating = repository->createSupplierPayment(std::move(request));
    SupplierPayment created = co_await creating;
    if (self) {
        QCoro::Task<> reloading = loadOpenReceiptOrdersBySupplier(supplierId);
        co_await reloading;
    }
    co_return created;
}

} // namespace zantiro
