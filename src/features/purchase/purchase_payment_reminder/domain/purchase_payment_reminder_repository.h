/*
 * Sets the contract between the use case and whatever supplies the reminders: two reads, and four
 * writes that each carry an idempotency key and answer the changed line. The asynchronous result
 * is a task the caller awaits.
 */
#pragma once

#include "common/paging/paginated_response.h"
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder.h"

#include "core/network/write_intent.h"

#include <QCoroTask>
#include <QDateTime>

#include <optional>

namespace zantiro {

// The reminders the server keeps for the cheques and bills given to suppliers. Every failure
// reaches the caller.
class PurchasePaymentReminderRepository {
public:
    virtual ~PurchasePaymentReminderRepository() = default;

    // Arguments come by value, so an implementation written as a coroutine keeps its own copies
    // across a suspension.
    virtual QCoro::Task<PaginatedResponse<PurchasePaymentReminderLine>> search(
        int page, int size, PurchasePaymentReminderFilters filters)
        = 0;
    virtual QCoro::Task<PurchasePaymentReminderSummary> getSummary() = 0;
    // The key belongs to the caller, who can repeat the same write under it.
    virtual QCoro::Task<PurchasePaymentReminderLine> cancel(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<PurchasePaymentReminderLine> reschedule(
        qint64 id, QDateTime newDueDate, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<PurchasePaymentReminderLine> markRejected(
        qint64 id, std::optional<QString> reason, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<PurchasePaymentReminderLine> markCleared(
        qint64 id, QDateTime actualPaymentDate, IdempotencyKey key)
        = 0;
};

} // namespace zantiro
