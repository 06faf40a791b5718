#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/purchase/data/return_order/return_order_model.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

class DioClient;

// The supplier-return routes. Each throws the client's ApiError or the JsonTypeError of an answer
// that does not read; nothing is retried. The server is never told to force.
class ReturnOrderRemoteDatasource {
public:
    explicit ReturnOrderRemoteDatasource(DioClient& client);

    static constexpr int kPageSize = 10;

    QString base() const;

    // A non-blank keyword (number or supplier) goes trimmed in the body; else the body is {}.
    QCoro::Task<PaginatedResponse<ReturnOrderModel>> search(int page, QString keyword = {});
    QCoro::Task<ReturnOrderModel> findById(qint64 id);
    QCoro::Task<ReturnOrderModel> add(ReturnOrderModel model, IdempotencyKey key);
    QCoro::Task<ReturnOrderModel> update(qint64 id, ReturnOrderModel model, IdempotencyKey key);
    QCoro::Task<ReturnOrderModel> validate(qint64 id, IdempotencyKey key);
    // "reason" only when given.
    QCoro::Task<ReturnOrderModel> cancel(qint64 id, std::optional<QString> reason, IdempotencyKey key);
    // In the server's order.
    QCoro::Task<QList<ReturnableLineModel>> fetchReturnablesForReceipt(qint64 receiptOrderId);
    // The server takes the supplier and warehouse from the receipt order: both go as 0. A blank
    // reason is not sent.
    QCoro::Task<ReturnOrderModel> createFromReceipt(
        QJsonArray lines, qint64 receiptOrderId, std::optional<QString> returnReason, IdempotencyKey key);

private:
    QCoro::Task<ReturnOrderModel> post(QString suffix, std::optional<QJsonObject> body, IdempotencyKey key);

    DioClient& m_client;
};

} // namespace zantiro
