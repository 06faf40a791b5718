/*
 * Forwards order calls to the remote datasource, turning entities into models on the way out and
 * models into entities on the way back. Calls that answer one order pass the datasource's task to
 * entity(); search() and createDeliveryNote() are coroutines with their own conversion. Nothing is
 * caught here, so a failure reaches whoever awaits the task.
 */
#include "features/manufacturing/data/manufacturing_order_repository_impl.h"

#include "features/manufacturing/data/manufacturing_order_remote_datasource.h"

namespace zantiro {

namespace {

// Takes the task by value so that this coroutine's frame owns it during the wait; a reference to
// the caller's temporary would dangle.
QCoro::Task<ManufacturingOrder> entity(QCoro::Task<ManufacturingOrderModel> model)
{
    co_return ManufacturingOrder(co_await model);
}

} // namespace

ManufacturingOrderRepositoryImpl::ManufacturingOrderRepositoryImpl(
    std::shared_ptr<ManufacturingOrderRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<PaginatedResponse<ManufacturingOrder>> ManufacturingOrderRepositoryImpl::search(int page,
    int size, std::optional<QString> keyword, std::optional<QString> status,
    std::optional<qint64> quotationId)
{
    // The copy keeps the datasource alive in this frame even if the repository is destroyed while
    // the request runs.
    const std::shared_ptr<ManufacturingOrderRemoteDatasource> datasource = m_datasource;
    QCoro::Task<PaginatedResponse<ManufacturingOrderModel>> pending
        = datasource->search(page, size, std::move(keyword), std::move(status), quotationId);
    const PaginatedResponse<ManufacturingOrderModel> models = co_await pending;
    co_return models.map([](const ManufacturingOrderModel& model) { return ManufacturingOrder(model); });
}

// Not a coroutine: m_datasource is read before the task is returned, so the repository is not
// touched again during the wait.
QCoro::Task<ManufacturingOrder> ManufacturingOrderRepositoryImpl::findById(qint64 id)
{
    return entity(m_datasource->findById(id));
}

QCoro::Task<ManufacturingOrder> ManufacturingOrderRepositoryImpl::update(
    qint64 id, ManufacturingOrder order, IdempotencyKey key)
{
    return entity(m_datasource->update(id, ManufacturingOrderModel::fromEntity(order), std::move(key)));
}

QCoro::Task<ManufacturingOrder> ManufacturingOrderRepositoryImpl::createFromBom(
    ManufacturingOrder order, IdempotencyKey key)
{
    return entity(m_datasource->createFromBom(ManufacturingOrderModel::fromEntity(order), std::move(key)));
}

QCoro::Task<ManufacturingOrder> ManufacturingOrderRepositoryImpl::release(qint64 id, IdempotencyKey key)
{
    return entity(m_datasource->release(id, std::move(key)));
}

QCoro::Task<ManufacturingOrder> ManufacturingOrderRepositoryImpl::start(qint64 id, IdempotencyKey key)
{
    return entity(m_datasource->start(id, std::move(key)));
}

QCoro::Task<ManufacturingOrder> ManufacturingOrderRepositoryImpl::complete(qint64 id, IdempotencyKey key)
{
    return entity(m_datasource->complete(id, std::move(key)));
}

QCoro::Task<ManufacturingOrder> ManufacturingOrderRepositoryImpl::cancel(qint64 id, IdempotencyKey key)
{
    return entity(m_datasource->cancel(id, std::move(key)));
}

QCoro::Task<SalePtr> ManufacturingOrderRepositoryImpl::createDeliveryNote(
    qint64 clientId, qint64 id, IdempotencyKey key)
{
    // The datasource reads its clock after the answer arrives, so it has to live through the wait;
    // this copy sees to that.
    const std::shared_ptr<ManufacturingOrderRemoteDatasource> datasource = m_datasource;
    QCoro::Task<SaleModel> pending = datasource->createDeliveryNote(clientId, id, std::move(key));
    const SaleModel sale = co_await pending;
    co_return sale.toEntity();
}

} // namespace zantiro
