/*
 * Hands each repository call to the datasource and takes the model wrapper off the answer, so
 * callers see plain entities. Answers that are one count go through entity(); a page is unwrapped
 * element by element and a line on its own. Nothing is caught here, so what the datasource throws
 * reaches whoever awaits the task.
 */
#include "features/inventory/data/inventory_repository_impl.h"

#include "features/inventory/data/inventory_remote_datasource.h"

namespace zantiro {

InventoryRepositoryImpl::InventoryRepositoryImpl(std::shared_ptr<InventoryRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

// Takes the task by value, so the coroutine's frame owns it until it is answered. The methods that
// use it can then stay plain functions that return its task.
QCoro::Task<Inventory> InventoryRepositoryImpl::entity(QCoro::Task<InventoryModel> model)
{
    co_return (co_await model).toEntity();
}

QCoro::Task<PaginatedResponse<Inventory>> InventoryRepositoryImpl::search(
    qint64 warehouseId, int page, std::optional<QStringList> statuses)
{
    QCoro::Task<PaginatedResponse<InventoryModel>> pending
        = m_datasource->search(warehouseId, page, std::move(statuses));
    const PaginatedResponse<InventoryModel> models = co_await pending;
    co_return models.map([](const InventoryModel& model) { return model.toEntity(); });
}

QCoro::Task<Inventory> InventoryRepositoryImpl::getById(qint64 id)
{
    return entity(m_datasource->getById(id));
}

QCoro::Task<Inventory> InventoryRepositoryImpl::create(
    qint64 warehouseId, std::optional<QList<qint64>> productIds, IdempotencyKey key)
{
    // The key is moved along as it came: making a new one here would turn a retry into a different
    // write.
    return entity(m_datasource->create(warehouseId, std::move(productIds), std::move(key)));
}

QCoro::Task<InventoryLine> InventoryRepositoryImpl::upsertLine(qint64 inventoryId, qint64 productId,
    std::optional<double> incrementBy, std::optional<double> realQty, IdempotencyKey key)
{
    // entity() takes only tasks of a whole count, so the line is awaited and unwrapped here.
    QCoro::Task<InventoryLineModel> pending
        = m_datasource->upsertLine(inventoryId, productId, incrementBy, realQty, std::move(key));
    co_return (co_await pending).toEntity();
}

QCoro::Task<> InventoryRepositoryImpl::deleteLine(qint64 inventoryId, qint64 productId, IdempotencyKey key)
{
    // A deletion has no model to unwrap, so the datasource's task is returned as it is.
    return m_datasource->deleteLine(inventoryId, productId, std::move(key));
}

QCoro::Task<Inventory> InventoryRepositoryImpl::start(qint64 id, IdempotencyKey key)
{
    return entity(m_datasource->start(id, std::move(key)));
}

QCoro::Task<Inventory> InventoryRepositoryImpl::backToDraft(qint64 id, IdempotencyKey key)
{
    return entity(m_datasource->backToDraft(id, std::move(key)));
}

QCoro::Task<Inventory> InventoryRepositoryImpl::validate(qint64 id, IdempotencyKey key)
{
    return entity(m_datasource->validate(id, std::move(key)));
}

QCoro::Task<Inventory> InventoryRepositoryImpl::cancel(qint64 id, IdempotencyKey key)
{
    return entity(m_datasource->cancel(id, std::move(key)));
}

} // namespace zantiro
