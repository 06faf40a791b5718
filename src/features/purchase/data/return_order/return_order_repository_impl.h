/*
 * Declares the repository that serves return orders from the server, so that callers work with
 * domain types and do not see the JSON models. Its one piece of state is the datasource; nothing
 * is cached, and each call makes a new request.
 */
#pragma once

#include "features/purchase/data/return_order/return_order_remote_datasource.h"
#include "features/purchase/domain/return_order/return_order_repository.h"

#include <memory>

namespace zantiro {

class ReturnOrderRepositoryImpl final : public ReturnOrderRepository {
public:
    explicit ReturnOrderRepositoryImpl(std::shared_ptr<ReturnOrderRemoteDatasource> datasource);

    // The page size is the route's own (10): `size` is not sent.
    QCoro::Task<PaginatedResponse<ReturnOrder>> search(int page, int size, QString keyword) override;
    QCoro::Task<ReturnOrder> findById(qint64 id) override;
    QCoro::Task<ReturnOrder> add(ReturnOrder order, IdempotencyKey key) override;
    QCoro::Task<ReturnOrder> update(qint64 id, ReturnOrder order, IdempotencyKey key) override;
    QCoro::Task<ReturnOrder> validate(qint64 id, IdempotencyKey key) override;
    QCoro::Task<ReturnOrder> cancel(qint64 id, std::optional<QString> reason, IdempotencyKey key) override;
    QCoro::Task<QList<ReturnableLine>> fetchReturnablesForReceipt(qint64 receiptOrderId) override;
    QCoro::Task<ReturnOrder> createFromReceipt(QJsonArray lines, qint64 receiptOrderId,
        std::optional<QString> returnReason, IdempotencyKey key) override;

private:
    // Shared rather than solely owned, because calls in progress hold their own copy until their
    // answer has been converted.
    std::shared_ptr<ReturnOrderRemoteDatasource> m_datasource;
};

} // namespace zantiro
