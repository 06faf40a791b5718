/*
 * Declares the repository that answers from the remote datasource. Callers hold it through the
 * domain interface, so the domain code needs neither the datasource nor the HTTP client behind it.
 */
#pragma once

#include "features/purchase/purchase_payment_reminder/data/purchase_payment_reminder_remote_datasource.h"
#include "features/purchase/purchase_payment_reminder/domain/purchase_payment_reminder_repository.h"

#include <memory>

namespace zantiro {

// Each call goes to the datasource unchanged.
class PurchasePaymentReminderRepositoryImpl final : public PurchasePaymentReminderRepository {
public:
    // Explicit, so a datasource pointer is not silently turned into a repository.
    explicit PurchasePaymentReminderRepositoryImpl(
        std::shared_ptr<PurchasePaymentReminderRemoteDatasource> remote);

    QCoro::Task<PaginatedResponse<PurchasePaymentReminderLine>> search(
        int page, int size, PurchasePaymentReminderFilters filters) override;
    QCoro::Task<PurchasePaymentReminderSummary> getSummary() override;
    QCoro::Task<PurchasePaymentReminderLine> cancel(qint64 id, IdempotencyKey key) override;
    QCoro::Task<PurchasePaymentReminderLine> reschedule(
        qint64 id, QDateTime newDueDate, IdempotencyKey key) override;
    QCoro::Task<PurchasePaymentReminderLine> markRejected(
        qint64 id, std::optional<QString> reason, IdempotencyKey key) override;
    QCoro::Task<PurchasePaymentReminderLine> markCleared(
        qint64 id, QDateTime actualPaymentDate, IdempotencyKey key) override;

private:
    // Set once by the constructor and used by every call. Sharing it keeps the datasource alive at
    // least as long as this repository.
    std::shared_ptr<PurchasePaymentReminderRemoteDatasource> m_remote;
};

} // namespace zantiro
