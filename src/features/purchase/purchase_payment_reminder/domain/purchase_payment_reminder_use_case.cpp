/*
 * Forwards each request to the repository and returns its task untouched. No rule is applied on
 * the way: a line already finalised, or a date in the past, is not refused here, and failures pass
 * through to whoever awaits the task.
 */
#include "features/purchase/purchase_payment_reminder/domain/purchase_payment_reminder_use_case.h"

#include "features/purchase/purchase_payment_reminder/domain/purchase_payment_reminder_repository.h"

#include <utility>

namespace zantiro {

// The repository must not be null, as no call checks it.
PurchasePaymentReminderUseCase::PurchasePaymentReminderUseCase(
    std::shared_ptr<PurchasePaymentReminderRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<PaginatedResponse<PurchasePaymentReminderLine>> PurchasePaymentReminderUseCase::search(
    int page, int size, PurchasePaymentReminderFilters filters) const
{
    return m_repository->search(page, size, std::move(filters));
}

QCoro::Task<PurchasePaymentReminderSummary> PurchasePaymentReminderUseCase::summary() const
{
    return m_repository->getSummary();
}

// Const although it sends a write: only the pointer is const here, not the repository it points
// to. The same holds for the three writes below.
QCoro::Task<PurchasePaymentReminderLine> PurchasePaymentReminderUseCase::cancel(
    qint64 id, IdempotencyKey key) const
{
    return m_repository->cancel(id, std::move(key));
}

QCoro::Task<PurchasePaymentReminderLine> PurchasePaymentReminderUseCase::reschedule(
    qint64 id, QDateTime newDueDate, IdempotencyKey key) const
{
    return m_repository->reschedule(id, std::move(newDueDate), std::move(key));
}

QCoro::Task<PurchasePaymentReminderLine> PurchasePaymentReminderUseCase::markRejected(
    qint64 id, std::optional<QString> reason, IdempotencyKey key) const
{
    return m_repository->markRejected(id, std::move(reason), std::move(key));
}

QCoro::Task<PurchasePaymentReminderLine> PurchasePaymentReminderUseCase::markCleared(
    qint64 id, QDateTime actualPaymentDate, IdempotencyKey key) const
{
    return m_repository->markCleared(id, std::move(actualPaymentDate), std::move(key));
}

} // namespace zantiro
