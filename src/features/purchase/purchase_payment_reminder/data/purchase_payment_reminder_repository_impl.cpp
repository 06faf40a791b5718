/*
 * Passes each repository call to the remote datasource and returns the task it gets back, so
 * paging, request bodies and failures are the datasource's own. None of the functions is itself a
 * coroutine: the datasource is called before the function returns. Arguments arrive by value and
 * are moved on.
 */
#include "features/purchase/purchase_payment_reminder/data/purchase_payment_reminder_repository_impl.h"

#include <utility>

namespace zantiro {

// Shares ownership of the datasource. It must not be null: the calls below use it without a check.
PurchasePaymentReminderRepositoryImpl::PurchasePaymentReminderRepositoryImpl(
    std::shared_ptr<PurchasePaymentReminderRemoteDatasource> remote)
    : m_remote(std::move(remote))
{
}

QCoro::Task<PaginatedResponse<PurchasePaymentReminderLine>> PurchasePaymentReminderRepositoryImpl::search(
    int page, int size, PurchasePaymentReminderFilters filters)
{
    return m_remote->search(page, size, std::move(filters));
}

QCoro::Task<PurchasePaymentReminderSummary> PurchasePaymentReminderRepositoryImpl::getSummary()
{
    return m_remote->getSummary();
}

QCoro::Task<PurchasePaymentReminderLine> PurchasePaymentReminderRepositoryImpl::cancel(
    qint64 id, IdempotencyKey key)
{
    // The caller's own key is passed on; a fresh one made here would make a repeated call look
    // like a new write.
    return m_remote->cancel(id, std::move(key));
}

QCoro::Task<PurchasePaymentReminderLine> PurchasePaymentReminderRepositoryImpl::reschedule(
    qint64 id, QDateTime newDueDate, IdempotencyKey key)
{
    return m_remote->reschedule(id, std::move(newDueDate), std::move(key));
}

QCoro::Task<PurchasePaymentReminderLine> PurchasePaymentReminderRepositoryImpl::markRejected(
    qint64 id, std::optional<QString> reason, IdempotencyKey key)
{
    return m_remote->markRejected(id, std::move(reason), std::move(key));
}

QCoro::Task<PurchasePaymentReminderLine> PurchasePaymentReminderRepositoryImpl::markCleared(
    qint64 id, QDateTime actualPaymentDate, IdempotencyKey key)
{
    return m_remote->markCleared(id, std::move(actualPaymentDate), std::move(key));
}

} // namespace zantiro
