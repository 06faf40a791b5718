/*
 * Passes the pages' reads and writes of stock exits on to the use case. Validating and cancelling
 * go through reloadAfter, which refreshes the controller's own state; the other calls hand back
 * the use case's task as it is.
 */
#include "features/stock/stock_exit/stock_exit_controller.h"

#include "features/stock/stock_exit/domain/get_stock_exits_use_case.h"

#include <utility>

namespace zantiro {

StockExitController::StockExitController(std::shared_ptr<GetStockExitsUseCase> useCase)
    : m_useCase(std::move(useCase))
{
}

QCoro::Task<StockExitController::Page> StockExitController::fetchPage(int page, int size)
{
    return m_useCase->call(page, size);
}

QCoro::Task<StockExit> StockExitController::findById(qint64 id) { return m_useCase->findById(id); }

QCoro::Task<StockExit> StockExitController::add(StockExit exit, IdempotencyKey key)
{
    return m_useCase->add(std::move(exit), std::move(key));
}

QCoro::Task<StockExit> StockExitController::update(qint64 id, StockExit exit, IdempotencyKey key)
{
    return m_useCase->update(id, std::move(exit), std::move(key));
}

// A change that throws leaves at the first wait, so nothing is reloaded. The controller may be
// destroyed during that wait: self then skips the reload, and the answer, held in the coroutine,
// is still returned.
QCoro::Task<StockExit> StockExitController::reloadAfter(QCoro::Task<StockExit> change)
{
    QPointer<StateNotifierBase> self = this;
    StockExit answer = co_await std::move(change);
    if (self) {
        QCoro::Task<> reloading = loadPage();
        co_await reloading;
    }
    co_return answer;
}

QCoro::Task<StockExit> StockExitController::validate(qint64 id, IdempotencyKey key)
{
    return reloadAfter(m_useCase->validate(id, std::move(key)));
}

QCoro::Task<StockExit> StockExitController::cancel(qint64 id, IdempotencyKey key)
{
    return reloadAfter(m_useCase->cancel(id, std::move(key)));
}

} // namespace zantiro
