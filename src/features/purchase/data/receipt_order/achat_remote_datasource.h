#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/purchase/data/receipt_order/achat_model.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

class DioClient;

// The receipt-order routes. Each throws the client's ApiError, the JsonTypeError of an answer that
// is no object, or the receipt order's own diagnostics; nothing is retried.
class AchatRemoteDatasource {
public:
    explicit AchatRemoteDatasource(DioClient& client);

    QCoro::Task<PaginatedResponse<AchatModel>> searchAchats(AchatFilterRequest filter, int page, int size);
    QCoro::Task<AchatModel> findById(qint64 id);
    QCoro::Task<AchatModel> add(AchatModel model, IdempotencyKey key);
    QCoro::Task<AchatModel> update(qint64 id, AchatModel model, IdempotencyKey key);
    QCoro::Task<AchatModel> validate(qint64 id, IdempotencyKey key);
    // The new receipt order the correction creates.
    QCoro::Task<AchatModel> correct(qint64 id, AchatModel model, IdempotencyKey key);
    // The server is always told not to force.
    QCoro::Task<AchatModel> cancel(qint64 id, std::optional<QString> reason, IdempotencyKey key);
    // Sent in the order given.
    QCoro::Task<AchatModel> correctPrices(qint64 id, QList<PriceCorrection> prices, IdempotencyKey key);
    // One multipart form of the file (typed by its extension) and the two ids, under the key; the
    // raw answer.
    QCoro::Task<QJsonObject> ingestFromOcr(
        QByteArray bytes, QString fileName, qint64 supplierId, qint64 warehouseId, IdempotencyKey key);

    // The content type of an uploaded file: by its extension, else application/octet-stream.
    static QByteArray contentTypeOf(const QString& fileName);

private:
    // No body: none sent at all.
    QCoro::Task<AchatModel> post(QString suffix, std::optional<QJsonObject> body, IdempotencyKey key);

    DioClient& m_client;
};

} // namespace zantiro
