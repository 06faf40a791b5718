/*
 * Hands each stock history request straight to the datasource and returns its task unchanged, so
 * results and failures pass through as they are.
 */
#include "features/articles/data/stock_history_repository_impl.h"

#include "features/articles/data/stock_history_remote_datasource.h"

namespace zantiro {

StockHistoryRepositoryImpl::StockHistoryRepositoryImpl(
    std::shared_ptr<StockHistoryRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<ProductStockHistory> StockHistoryRepositoryImpl::getStockHistory(qint64 productId)
{
    return m_datasource->getStockHistory(productId);
}

} // namespace zantiro
