/*
 * Feeds the orders placed with one supplier, page by page, to the paging base class, narrowed by
 * the status kept in its state.
 */
#include "features/b2b_portal/domain/orders_controller.h"

#include "features/b2b_portal/domain/order_repository.h"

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
    : m_repository(std::move(repository))
    , m_supplier(std::move(supplier))
{
}

void OrdersController::setStatus(std::optional<OrderStatus> status)
{
    OrdersState next = state();
    next.status = status;
    // Must come before refresh(), whose request reads the status from the state.
    setState(std::move(next));
    refresh();
}

QCoro::Task<Paged<OrderSummary>> OrdersController::pageTask(int page)
{
    // The supplier is read without a check because fetch() asks hasSource() first and makes no
    // request when there is none.
    return ordersPage(m_repository, m_supplier->supplierTenantId, page, state().status);
}

} // namespace zantiro::b2b
