/*
 * Passes each request of the return pages on to the repository and hands back its task. The
 * methods are plain functions rather than coroutines: they await nothing and catch nothing, so a
 * result or failure reaches the awaiting caller as the repository gave it.
 */
#include "features/purchase/domain/return_order/return_orders_use_case.h"

#include <utility>

namespace zantiro {

// The repository must not be null, as the methods dereference it without a test.
ReturnOrdersUseCase::ReturnOrdersUseCase(std::shared_ptr<ReturnOrderRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<PaginatedResponse<ReturnOrder>> ReturnOrdersUseCase::call(int page, QString keyword) const
{
    // The page size is fixed here, so callers choose only the page and the keyword.
    return m_repository->search(page, kPageSize, std::move(keyword));
}

QCoro::Task<ReturnOrder> ReturnOrdersUseCase::findById(qint64 id) const { return m_repository->findById(id); }

QCoro::Task<ReturnOrder> ReturnOrdersUseCase::add(ReturnOrder order, IdempotencyKey key) const
{
    return m_repository->add(std::move(order), key);
}

QCoro::Task<ReturnOrder> ReturnOrdersUseCase::update(qint64 id, ReturnOrder order, IdempotencyKey key) const
{
    return m_repository->update(id, std::move(order), std::move(key));
}

QCoro::Task<ReturnOrder> ReturnOrdersUseCase::validate(qint64 id, IdempotencyKey key) const
{
    return m_repository->validate(id, key);
}

QCoro::Task<ReturnOrder> ReturnOrdersUseCase::cancel(
    qint64 id, std::optional<QString> reason, IdempotencyKey key) const
{
    return m_repository->cancel(id, std::move(reason), key);
}

QCoro::Task<QList<ReturnableLine>> ReturnOrdersUseCase::fetchReturnablesForReceipt(
    qint64 receiptOrderId) const
{
    return m_repository->fetchReturnablesForReceipt(receiptOrderId);
}

QCoro::Task<ReturnOrder> ReturnOrdersUseCase::createFromReceipt(
    QJsonArray lines, qint64 receiptOrderId, std::optional<QString> returnReason, IdempotencyKey key) const
{
    // Lines and reason are moved on, which avoids copying them a second time.
    return m_repository->createFromReceipt(std::move(lines), receiptOrderId, std::move(returnReason), key);
}

} // namespace zantiro
