/*
 * Declares the domain's stock history repository on top of the remote datasource, which is shared
 * by pointer and only forward-declared to keep its header out.
 */
#pragma once

#include "features/articles/domain/stock_history_repository.h"

#include <memory>

namespace zantiro {

class StockHistoryRemoteDatasource;

class StockHistoryRepositoryImpl final : public StockHistoryRepository {
public:
    explicit StockHistoryRepositoryImpl(std::shared_ptr<StockHistoryRemoteDatasource> datasource);
    QCoro::Task<ProductStockHistory> getStockHistory(qint64 productId) override;

private:
    std::shared_ptr<StockHistoryRemoteDatasource> m_datasource;
};

} // namespace zantiro
