#pragma once

#include "common/paging/generic_controller.h"
#include "core/network/write_intent.h"
#include "features/stock/stock_exit/domain/stock_exit.h"

#include <memory>

namespace zantiro {

class GetStockExitsUseCase;

// The one way pages reach the stock exits. Its state is the current page; a validation or a
// cancellation reloads it once it succeeded, a save leaves it (the editor's caller reloads).
class StockExitController final : public GenericController<StockExit> {
public:
    explicit StockExitController(std::shared_ptr<GetStockExitsUseCase> useCase);

    QCoro::Task<Page> fetchPage(int page, int size) override;
    QCoro::Task<StockExit> findById(qint64 id);
    QCoro::Task<StockExit> add(StockExit exit, IdempotencyKey key);
    QCoro::Task<StockExit> update(qint64 id, StockExit exit, IdempotencyKey key);
    QCoro::Task<StockExit> validate(qint64 id, IdempotencyKey key);
    QCoro::Task<StockExit> cancel(qint64 id, IdempotencyKey key);

private:
    QCoro::Task<StockExit> reloadAfter(QCoro::Task<StockExit> change);

    std::shared_ptr<GetStockExitsUseCase> m_useCase;
};

} // namespace zantiro
