#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/manufacturing/public/manufacturing_order_model.h"
#include "features/selling/public/sale_model.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro {

class Clock;
class DioClient;

// The "/api/manufacturing/orders" calls. Failures are the client's ApiError, or JsonTypeError for
// an answer that does not read (one bad order fails its whole page).
class ManufacturingOrderRemoteDatasource {
public:
    ManufacturingOrderRemoteDatasource(DioClient& client, const Clock& clock);

    QCoro::Task<PaginatedResponse<ManufacturingOrderModel>> search(int page, int size,
        std::optional<QString> keyword, std::optional<QString> status, std::optional<qint64> quotationId);
    QCoro::Task<ManufacturingOrderModel> findById(qint64 id);
    QCoro::Task<ManufacturingOrderModel> update(qint64 id, ManufacturingOrderModel model, IdempotencyKey key);
    QCoro::Task<ManufacturingOrderModel> createFromBom(ManufacturingOrderModel model, IdempotencyKey key);
    QCoro::Task<ManufacturingOrderModel> release(qint64 id, IdempotencyKey key);
    QCoro::Task<ManufacturingOrderModel> start(qint64 id, IdempotencyKey key);
    QCoro::Task<ManufacturingOrderModel> complete(qint64 id, IdempotencyKey key);
    QCoro::Task<ManufacturingOrderModel> cancel(qint64 id, IdempotencyKey key);
    QCoro::Task<SaleModel> createDeliveryNote(qint64 clientId, qint64 id, IdempotencyKey key);

    // The search body: only the filters given ("keyword" only when not empty).
    static QJsonObject searchBody(const std::optional<QString>& keyword, const std::optional<QString>& status,
        std::optional<qint64> quotationId);

private:
    QCoro::Task<ManufacturingOrderModel> step(qint64 id, QString tail, IdempotencyKey key);

    DioClient& m_client;
    const Clock& m_clock;
};

} // namespace zantiro
