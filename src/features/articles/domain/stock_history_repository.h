/*
 * The source of a product's stock history, awaited as one whole object rather than page by page.
 */
#pragma once

#include "features/articles/domain/stock_history.h"

#include <QCoroTask>

namespace zantiro {

class StockHistoryRepository {
public:
    virtual ~StockHistoryRepository() = default;
    virtual QCoro::Task<ProductStockHistory> getStockHistory(qint64 productId) = 0;
};

} // namespace zantiro
