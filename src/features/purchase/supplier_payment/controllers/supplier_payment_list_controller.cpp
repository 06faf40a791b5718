#include "features/purchase/supplier_payment/controllers/supplier_payment_list_controller.h"

#include "core/state/async_guard.h"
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
    const LatestAnswer::Ticket ticket = m_loads.take();
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<SupplierPaymentRepository> repository = m_repository;
    setState(State::loading());
    QCoro::Task<State> answer = guardAsync(repository->searchSupplierPayments(
        std::move(filter), page, SupplierPaymentRemoteDatasource::kPageSize, std::move(sort)));
    State received = co_await answer;
    if (self && ticket.isLatest())
        setState(std::move(received));
}

QCoro::Task<SupplierPayment> SupplierPaymentListController::findSupplierPaymentById(qint64 id)
{
    return m_repository->findSupplierPaymentById(id);
}

QCoro::Task<> SupplierPaymentListController::validateSupplierPayment(qint64 id)
{
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<SupplierPaymentRepository> repository = m_repository;
    QCoro::Task<> validating = repository->validateSupplierPayment(id);
    co_await validating;
    if (!self)
        co_return;
    QCoro::Task<> reloading = searchSupplierPayments();
    co_await reloading;
}

QCoro::Task<> SupplierPaymentListController::cancelSupplierPayment(qint64 id)
{
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<SupplierPaymentRepository> repository = m_repository;
    QCoro::Task<> cancelling = repository->cancelSupplierPayment(id);
    co_await cancelling;
    if (!self)
        co_return;
    QCoro::Task<> reloading = searchSupplierPayments();
    co_await reloading;
}

} // namespace zantiro
