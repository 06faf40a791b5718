/*
 * Puts the return-order repository on top of the remote datasource, converting domain orders to
 * models on the way out and answers back to domain values. Calls that answer with a single order
 * hand the started request to domainOf(); the two that answer with a page or a list await it
 * themselves. In both cases the waiting coroutine owns a share of the datasource, so a pending
 * call does not depend on this repository staying alive.
 */
#include "features/purchase/data/return_order/return_order_repository_impl.h"

#include <utility>

namespace zantiro {

namespace {

// The datasource is kept alive until its answer is read.
QCoro::Task<ReturnOrder> domainOf(
    std::shared_ptr<ReturnOrderRemoteDatasource> datasource, QCoro::Task<ReturnOrderModel> pending)
{
    Q_UNUSED(datasource);
    // A failed request or an answer that does not read is thrown again here and passes on to the
    // caller, with no order produced.
    const ReturnOrderModel model = co_await pending;
    co_return model.toDomain();
}

} // namespace

ReturnOrderRepositoryImpl::ReturnOrderRepositoryImpl(std::shared_ptr<ReturnOrderRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<PaginatedResponse<ReturnOrder>> ReturnOrderRepositoryImpl::search(int page, int, QString keyword)
{
    // This copy sits in the coroutine frame and keeps the datasource alive during the wait;
    // reading m_datasource after the co_await would need the repository to exist still.
    const std::shared_ptr<ReturnOrderRemoteDatasource> datasource = m_datasource;
    QCoro::Task<PaginatedResponse<ReturnOrderModel>> pending = datasource->search(page, std::move(keyword));
    const PaginatedResponse<ReturnOrderModel> models = co_await pending;
    co_return models.map([](const ReturnOrderModel& model) { return model.toDomain(); });
}

QCoro::Task<ReturnOrder> ReturnOrderRepositoryImpl::findById(qint64 id)
{
    return domainOf(m_datasource, m_datasource->findById(id));
}

QCoro::Task<ReturnOrder> ReturnOrderRepositoryImpl::add(ReturnOrder order, IdempotencyKey key)
{
    return domainOf(m_datasource, m_datasource->add(ReturnOrderModel::fromDomain(order), key));
}

QCoro::Task<ReturnOrder> ReturnOrderRepositoryImpl::update(qint64 id, ReturnOrder order, IdempotencyKey key)
{
    // The id argument alone picks the route, whatever id the order itself holds.
    return domainOf(m_datasource, m_datasource->update(id, ReturnOrderModel::fromDomain(order), key));
}

QCoro::Task<ReturnOrder> ReturnOrderRepositoryImpl::validate(qint64 id, IdempotencyKey key)
{
    return domainOf(m_datasource, m_datasource->validate(id, key));
}

QCoro::Task<ReturnOrder> ReturnOrderRepositoryImpl::cancel(
    qint64 id, std::optional<QString> reason, IdempotencyKey key)
{
    return domainOf(m_datasource, m_datasource->cancel(id, std::move(reason), key));
}

QCoro::Task<QList<ReturnableLine>> ReturnOrderRepositoryImpl::fetchReturnablesForReceipt(
    qint64 receiptOrderId)
{
    const std::shared_ptr<ReturnOrderRemoteDatasource> datasource = m_datasource;
    QCoro::Task<QList<ReturnableLineModel>> pending = datasource->fetchReturnablesForReceipt(receiptOrderId);
    const QList<ReturnableLineModel> models = co_await pending;
    QList<ReturnableLine> lines;
    for (const ReturnableLineModel& model : models)
        lines.append(model.toDomain());
    co_return lines;
}

QCoro::Task<ReturnOrder> ReturnOrderRepositoryImpl::createFromReceipt(
    QJsonArray lines, qint64 receiptOrderId, std::optional<QString> returnReason, IdempotencyKey key)
{
    // Only the arguments are moved. m_datasource is copied into domainOf, so the order in which
    // the two arguments are evaluated does not matter.
    return domainOf(m_datasource,
        m_datasource->createFromReceipt(std::move(lines), receiptOrderId, std::move(returnReason), key));
}

} // namespace zantiro
