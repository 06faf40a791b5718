/*
 * Stands between the domain and the data source: exits going out are wrapped in models, and
 * answers coming back are unwrapped. Single exits share the entity() helper, while the list
 * converts each item of its page. Errors are not caught here, so they reach the caller as the data
 * source raised them.
 */
#include "features/stock/stock_exit/data/stock_exit_repository_impl.h"

#include <utility>

namespace zantiro {

StockExitRepositoryImpl::StockExitRepositoryImpl(std::shared_ptr<StockExitRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

// Owns the pending answer until it is finished, so the methods below can return without waiting
// themselves.
QCoro::Task<StockExit> StockExitRepositoryImpl::entity(QCoro::Task<StockExitModel> answer)
{
    const StockExitModel model = co_await std::move(answer);
    co_return model.toEntity();
}

QCoro::Task<PaginatedResponse<StockExit>> StockExitRepositoryImpl::getStockExits(int page, int size)
{
    // The coroutine's own share keeps the data source alive while the page is read, even if the
    // repository is released meanwhile.
    const std::shared_ptr<StockExitRemoteDatasource> datasource = m_datasource;
    QCoro::Task<PaginatedResponse<StockExitModel>> pending = datasource->fetchStockExits(page, size);
    const PaginatedResponse<StockExitModel> answer = co_await pending;
    // Converts the items through the page's map, so the result is again a page and not a bare
    // list.
    co_return answer.map([](const StockExitModel& model) { return model.toEntity(); });
}

QCoro::Task<StockExit> StockExitRepositoryImpl::findById(qint64 id)
{
    return entity(m_datasource->findById(id));
}

QCoro::Task<StockExit> StockExitRepositoryImpl::add(StockExit exit, IdempotencyKey key)
{
    return entity(m_datasource->add(StockExitModel::fromEntity(exit), std::move(key)));
}

QCoro::Task<StockExit> StockExitRepositoryImpl::update(qint64 id, StockExit exit, IdempotencyKey key)
{
    return entity(m_datasource->update(id, StockExitModel::fromEntity(exit), std::move(key)));
}

QCoro::Task<StockExit> StockExitRepositoryImpl::validate(qint64 id, IdempotencyKey key)
{
    return entity(m_datasource->validate(id, std::move(key)));
}

QCoro::Task<StockExit> StockExitRepositoryImpl::cancel(qint64 id, IdempotencyKey key)
{
    return entity(m_datasource->cancel(id, std::move(key)));
}

} // namespace zantiro
