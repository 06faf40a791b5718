/*
 * Declares the entry point to the reminders for the presentation side. It holds the repository by
 * its interface, so another implementation can be put in without touching the callers.
 */
#pragma once

#include "common/paging/paginated_response.h"
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder.h"

#include "core/network/write_intent.h"

#include <QCoroTask>
#include <QDateTime>

#include <memory>
#include <optional>

namespace zantiro {

// A declaration is enough here, as the class keeps only a shared pointer; the source file includes
// the full type to call it.
class PurchasePaymentReminderRepository;

// The one way the schedule and the receipt-order indicator reach the reminders.
class PurchasePaymentReminderUseCase {
public:
    explicit PurchasePaymentReminderUseCase(std::shared_ptr<PurchasePaymentReminderRepository> repository);

    // Without filters the default-made ones are used, which give an empty search body.
    QCoro::Task<PaginatedResponse<PurchasePaymentReminderLine>> search(
        int page, int size, PurchasePaymentReminderFilters filters = {}) const;
    QCoro::Task<PurchasePaymentReminderSummary> summary() const;
    QCoro::Task<PurchasePaymentReminderLine> cancel(qint64 id, IdempotencyKey key) const;
    QCoro::Task<PurchasePaymentReminderLine> reschedule(
        qint64 id, QDateTime newDueDate, IdempotencyKey key) const;
    QCoro::Task<PurchasePaymentReminderLine> markRejected(
        qint64 id, std::optional<QString> reason, IdempotencyKey key) const;
    QCoro::Task<PurchasePaymentReminderLine> markCleared(
        qint64 id, QDateTime actualPaymentDate, IdempotencyKey key) const;

private:
    // Shared, so the repository lives at least as long as this use case.
    std::shared_ptr<PurchasePaymentReminderRepository> m_repository;
};

} // namespace zantiro
