/*
 * Offers stock-exit reads and writes as awaitable tasks over one repository; call stands where the
 * repository has getStockExits.
 */
#pragma once

#include "core/network/write_intent.h"
#include "features/stock/stock_exit/domain/stock_exit_repository.h"

#include <memory>

namespace zantiro {

class GetStockExitsUseCase {
public:
    explicit GetStockExitsUseCase(std::shared_ptr<StockExitRepository> repository);

    QCoro::Task<PaginatedResponse<StockExit>> call(int page, int size) const;
    QCoro::Task<StockExit> findById(qint64 id) const;
    QCoro::Task<StockExit> add(StockExit exit, IdempotencyKey key) const;
    QCoro::Task<StockExit> update(qint64 id, StockExit exit, IdempotencyKey key) const;
    QCoro::Task<StockExit> validate(qint64 id, IdempotencyKey key) const;
    QCoro::Task<StockExit> cancel(qint64 id, IdempotencyKey key) const;

private:
    // Ownership is shared, so the repository lives at least as long as this object does.
    std::shared_ptr<StockExitRepository> m_repository;
};

} // namespace zantiro
