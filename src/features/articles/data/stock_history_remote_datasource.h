#pragma once

#include "features/articles/domain/stock_history.h"

#include <QCoroTask>

namespace zantiro {

class DioClient;

// The stock history of one product: its first page of at most 200 movements, the only one asked.
class StockHistoryRemoteDatasource {
public:
    explicit StockHistoryRemoteDatasource(DioClient& client);

    // An answer sent as text is decoded first; anything but an object fails (JsonTypeError).
    QCoro::Task<ProductStockHistory> getStockHistory(qint64 productId);

private:
    DioClient& m_client;
};

} // namespace zantiro
