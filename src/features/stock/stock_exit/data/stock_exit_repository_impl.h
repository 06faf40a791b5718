/*
 * Implements the domain's stock-exit repository on top of the remote data source, so callers
 * handle StockExit entities and never the JSON models. It holds no exits itself: each call goes to
 * the data source.
 */
#pragma once

#include "core/network/write_intent.h"
#include "features/stock/stock_exit/data/stock_exit_remote_datasource.h"
#include "features/stock/stock_exit/domain/stock_exit_repository.h"

#include <memory>

namespace zantiro {

class StockExitRepositoryImpl final : public StockExitRepository {
public:
    explicit StockExitRepositoryImpl(std::shared_ptr<StockExitRemoteDatasource> datasource);

    QCoro::Task<PaginatedResponse<StockExit>> getStockExits(int page, int size) override;
    QCoro::Task<StockExit> findById(qint64 id) override;
    QCoro::Task<StockExit> add(StockExit exit, IdempotencyKey key) override;
    QCoro::Task<StockExit> update(qint64 id, StockExit exit, IdempotencyKey key) override;
    QCoro::Task<StockExit> validate(qint64 id, IdempotencyKey key) override;
    QCoro::Task<StockExit> cancel(qint64 id, IdempotencyKey key) override;

private:
    // Static, so waiting for an answer does not depend on the repository still existing.
    static QCoro::Task<StockExit> entity(QCoro::Task<StockExitModel> answer);

    std::shared_ptr<StockExitRemoteDatasource> m_datasource;
};

} // namespace zantiro
