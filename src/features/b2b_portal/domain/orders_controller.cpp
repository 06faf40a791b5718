#include "features/b2b_portal/domain/orders_controller.h"

#include "features/b2b_portal/data/order_repository.h"

#include <QMetaObject>

namespace zantiro::b2b {

namespace {

QCoro::Task<Paged<OrderSummary>> ordersPage(std::shared_ptr<OrderRepository> repository, QString supplier,
    int page, std::optional<OrderStatus> status)
{
    Paged<OrderSummary> answer = co_await repository->list(supplier, page, status);
    co_return answer;
}

} // namespace

OrdersController::OrdersController(
    std::shared_ptr<OrderRepository> repository, std::optional<Membership> supplier)
    : StateNotifier<OrdersState>(OrdersState {})
    , m_repository(std::move(repository))
    , m_supplier(std::move(supplier))
{
    QMetaObject::invokeMethod(
        this, [this] { refresh(); }, Qt::QueuedConnection);
}

void OrdersController::refresh()
{
    OrdersState next = state();
    next.loading = true;
    next.loadingMore = false;
    next.error = nullptr;
    next.page = 0;
    next.isLast = false;
    setState(std::move(next));
    fetch(0, true);
}

void OrdersController::loadMore()
{
    const OrdersState& now = state();
    if (now.loading || now.loadingMore || now.isLast)
        return;
    const int page = now.page + 1;
    OrdersState next = now;
    next.loadingMore = true;
    setState(std::move(next));
    fetch(page, false);
}

void OrdersController::setStatus(std::optional<OrderStatus> status)
{
    OrdersState next = state();
    next.status = status;
    setState(std::move(next));
    refresh();
}

void OrdersController::fetch(int page, bool replace)
{
    if (!m_supplier) {
        m_answer.cancel();
        OrdersState next = state();
        next.items.clear();
        next.loading = false;
        next.loadingMore = false;
        next.isLast = true;
        next.error = nullptr;
        setState(std::move(next));
        return;
    }
    m_answer.start(
        this, ordersPage(m_repository, m_supplier->supplierTenantId, page, state().status),
        [this, replace](Paged<OrderSummary> answer) {
            OrdersState next = state();
            if (replace)
                next.items = std::move(answer.items);
            else
                next.items.append(answer.items);
            next.loading = false;
            next.loadingMore = false;
            next.page = int(answer.page);
            next.isLast = !(answer.page + 1 < answer.totalPages);
            next.error = nullptr;
            setState(std::move(next));
        },
        [this](const std::exception_ptr& error) {
            OrdersState next = state();
            next.loading = false;
            next.loadingMore = false;
            next.error = error;
            setState(std::move(next));
        });
}

} // namespace zantiro::b2b
