/*
 * Passes order operations to the remote datasource and hands back plain orders in place of wire
 * models. Each method first copies the shared pointer into a local, so the datasource stays alive
 * across the await even if this repository is destroyed meanwhile. Keep that copy ahead of the
 * await and read no member after it.
 */
#include "features/purchase/data/order/order_repository_impl.h"

#include <utility>

namespace zantiro {

OrderRepositoryImpl::OrderRepositoryImpl(std::shared_ptr<OrderRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<PaginatedResponse<Order>> OrderRepositoryImpl::searchOrders(
    int page, int size, std::optional<OrderFilterRequest> filter)
{
    const std::shared_ptr<OrderRemoteDatasource> datasource = m_datasource;
    // Page and size come first in this interface but last in the datasource, so the arguments
    // change places here.
    QCoro::Task<PaginatedResponse<OrderModel>> pending
        = datasource->searchOrders(std::move(filter), page, size);
    const PaginatedResponse<OrderModel> models = co_await pending;
    co_return models.map([](const OrderModel& model) { return model.toEntity(); });
}

QCoro::Task<Order> OrderRepositoryImpl::findById(qint64 id)
{
    const std::shared_ptr<OrderRemoteDatasource> datasource = m_datasource;
    QCoro::Task<OrderModel> pending = datasource->findById(id);
    const OrderModel model = co_await pending;
    co_return model.toEntity();
}

QCoro::Task<Order> OrderRepositoryImpl::add(Order order, IdempotencyKey key)
{
    const std::shared_ptr<OrderRemoteDatasource> datasource = m_datasource;
    // An id left in `order` does no harm and is not cleared: the order's JSON form does not
    // include it.
    QCoro::Task<OrderModel> pending = datasource->add(OrderModel::fromEntity(order), key);
    const OrderModel model = co_await pending;
    co_return model.toEntity();
}

QCoro::Task<Order> OrderRepositoryImpl::update(qint64 id, Order order, IdempotencyKey key)
{
    const std::shared_ptr<OrderRemoteDatasource> datasource = m_datasource;
    // `id` decides which order is replaced, even when order.id holds another value.
    QCoro::Task<OrderModel> pending = datasource->update(id, OrderModel::fromEntity(order), std::move(key));
    const OrderModel model = co_await pending;
    co_return model.toEntity();
}

QCoro::Task<Order> OrderRepositoryImpl::confirm(qint64 id, IdempotencyKey key)
{
    const std::shared_ptr<OrderRemoteDatasource> datasource = m_datasource;
    QCoro::Task<OrderModel> pending = datasource->confirm(id, key);
    const OrderModel model = co_await pending;
    co_return model.toEntity();
}

} // namespace zantiro
