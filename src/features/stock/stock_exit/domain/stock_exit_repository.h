/*
 * Contract for reading and writing stock exits asynchronously; the writes take an IdempotencyKey,
 * the reads do not.
 */
#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/stock/stock_exit/domain/stock_exit.h"

#include <QCoroTask>

namespace zantiro {

class StockExitRepository {
public:
    virtual ~StockExitRepository() = default;
    virtual QCoro::Task<PaginatedResponse<StockExit>> getStockExits(int page, int size) = 0;
    virtual QCoro::Task<StockExit> findById(qint64 id) = 0;
    // The exit is passed by value: a coroutine then keeps its own copy, where a reference could
    // dangle once it suspends.
    virtual QCoro::Task<StockExit> add(StockExit exit, IdempotencyKey key) = 0;
    virtual QCoro::Task<StockExit> update(qint64 id, StockExit exit, IdempotencyKey key) = 0;
    virtual QCoro::Task<StockExit> validate(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<StockExit> cancel(qint64 id, IdempotencyKey key) = 0;
};

} // namespace zantiro
