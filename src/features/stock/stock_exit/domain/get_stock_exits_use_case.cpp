/*
 * Gives the presentation side one entry point for reading and changing stock exits. Each method
 * hands its arguments to the repository and returns the repository's task as it is, so checks,
 * retries and error handling are left to the caller or the layers below.
 */
#include "features/stock/stock_exit/domain/get_stock_exits_use_case.h"

#include <utility>

namespace zantiro {

// The repository must not be null: the methods use it without a check.
GetStockExitsUseCase::GetStockExitsUseCase(std::shared_ptr<StockExitRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<PaginatedResponse<StockExit>> GetStockExitsUseCase::call(int page, int size) const
{
    return m_repository->getStockExits(page, size);
}

QCoro::Task<StockExit> GetStockExitsUseCase::findById(qint64 id) const { return m_repository->findById(id); }

// The exit and the key are taken by value and moved on, so the caller's own copies stay usable.
QCoro::Task<StockExit> GetStockExitsUseCase::add(StockExit exit, IdempotencyKey key) const
{
    return m_repository->add(std::move(exit), std::move(key));
}

QCoro::Task<StockExit> GetStockExitsUseCase::update(qint64 id, StockExit exit, IdempotencyKey key) const
{
    return m_repository->update(id, std::move(exit), std::move(key));
}

QCoro::Task<StockExit> GetStockExitsUseCase::validate(qint64 id, IdempotencyKey key) const
{
    return m_repository->validate(id, std::move(key));
}

QCoro::Task<StockExit> GetStockExitsUseCase::cancel(qint64 id, IdempotencyKey key) const
{
    return m_repository->cancel(id, std::move(key));
}

} // namespace zantiro
