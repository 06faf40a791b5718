#pragma once

#include "features/purchase/domain/return_order/return_order_repository.h"

#include <memory>

namespace zantiro {

// The single entry of the return pages to the repository.
class ReturnOrdersUseCase {
public:
    static constexpr int kPageSize = 10;

    explicit ReturnOrdersUseCase(std::shared_ptr<ReturnOrderRepository> repository);

    // One page of ten; a non-blank keyword narrows it to numbers and suppliers that match.
    QCoro::Task<PaginatedResponse<ReturnOrder>> call(int page, QString keyword = {}) const;
    QCoro::Task<ReturnOrder> findById(qint64 id) const;
    QCoro::Task<ReturnOrder> add(ReturnOrder order, IdempotencyKey key) const;
    QCoro::Task<ReturnOrder> update(qint64 id, ReturnOrder order, IdempotencyKey key) const;
    QCoro::Task<ReturnOrder> validate(qint64 id, IdempotencyKey key) const;
    QCoro::Task<ReturnOrder> cancel(qint64 id, std::optional<QString> reason, IdempotencyKey key) const;
    QCoro::Task<QList<ReturnableLine>> fetchReturnablesForReceipt(qint64 receiptOrderId) const;
    QCoro::Task<ReturnOrder> createFromReceipt(QJsonArray lines, qint64 receiptOrderId,
        std::optional<QString> returnReason, IdempotencyKey key) const;

private:
    std::shared_ptr<ReturnOrderRepository> m_repository;
};

} // namespace zantiro
