/*
 * Declares the order repository that fulfils the domain interface by way of a remote datasource.
 * It keeps no orders of its own: the shared datasource is its only state, so each call is passed
 * on to it.
 */
#pragma once

#include "core/network/write_intent.h"
#include "features/manufacturing/domain/manufacturing_order_repository.h"

#include <memory>

namespace zantiro {

// A forward declaration is enough for a shared_ptr member and keeps the JSON models out of this
// header; the .cpp includes the full type.
class ManufacturingOrderRemoteDatasource;

class ManufacturingOrderRepositoryImpl final : public ManufacturingOrderRepository {
public:
    explicit ManufacturingOrderRepositoryImpl(std::shared_ptr<ManufacturingOrderRemoteDatasource> datasource);

    QCoro::Task<PaginatedResponse<ManufacturingOrder>> search(int page, int size,
        std::optional<QString> keyword, std::optional<QString> status,
        std::optional<qint64> quotationId) override;
    QCoro::Task<ManufacturingOrder> findById(qint64 id) override;
    QCoro::Task<ManufacturingOrder> update(qint64 id, ManufacturingOrder order, IdempotencyKey key) override;
    QCoro::Task<ManufacturingOrder> createFromBom(ManufacturingOrder order, IdempotencyKey key) override;
    QCoro::Task<ManufacturingOrder> release(qint64 id, IdempotencyKey key) override;
    QCoro::Task<ManufacturingOrder> start(qint64 id, IdempotencyKey key) override;
    QCoro::Task<ManufacturingOrder> complete(qint64 id, IdempotencyKey key) override;
    QCoro::Task<ManufacturingOrder> cancel(qint64 id, IdempotencyKey key) override;
    QCoro::Task<SalePtr> createDeliveryNote(qint64 clientId, qint64 id, IdempotencyKey key) override;

private:
    // Shared so that a running search() or createDeliveryNote() can hold its own copy. It is
    // dereferenced without a null check, so it must be set.
    std::shared_ptr<ManufacturingOrderRemoteDatasource> m_datasource;
};

} // namespace zantiro
