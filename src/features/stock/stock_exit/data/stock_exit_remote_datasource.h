#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/stock/stock_exit/data/stock_exit_model.h"

#include <QCoroTask>
#include <QStringView>

namespace zantiro {

class DioClient;

// The requests under "/api/stock-exit-orders"; answers are read strictly by the models.
class StockExitRemoteDatasource {
public:
    explicit StockExitRemoteDatasource(DioClient& client);

    // Always an empty body: the list has no filter and no sort.
    QCoro::Task<PaginatedResponse<StockExitModel>> fetchStockExits(int page, int size);
    QCoro::Task<StockExitModel> findById(qint64 id);
    QCoro::Task<StockExitModel> add(StockExitModel model, IdempotencyKey key);
    QCoro::Task<StockExitModel> update(qint64 id, StockExitModel model, IdempotencyKey key);
    // Posts the draft: the server takes the goods out of stock.
    QCoro::Task<StockExitModel> validate(qint64 id, IdempotencyKey key);
    // Always with force=false.
    QCoro::Task<StockExitModel> cancel(qint64 id, IdempotencyKey key);

private:
    QCoro::Task<StockExitModel> read(QCoro::Task<QJsonObject> answer);

    DioClient& m_client;
};

} // namespace zantiro
