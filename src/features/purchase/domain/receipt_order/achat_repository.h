/*
 * Sets the asynchronous contract for receipt orders: searching and reading them, the writes that
 * change one, and the ingestion of a file for a given supplier and warehouse. Each write and the
 * ingestion take an idempotency key from the caller; the search and the lookup take none.
 */
#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/purchase/domain/ocr/ocr_ingestion_result.h"
#include "features/purchase/public/achat.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The receipt orders on the server. Failures (ApiError, JsonTypeError and the receipt order's
// diagnostics) reach the caller unchanged.
class AchatRepository {
public:
    virtual ~AchatRepository() = default;

    virtual QCoro::Task<PaginatedResponse<Achat>> searchAchats(AchatFilterRequest filter, int page, int size)
        = 0;
    virtual QCoro::Task<Achat> findById(qint64 id) = 0;
    virtual QCoro::Task<Achat> add(Achat achat, IdempotencyKey key) = 0;
    virtual QCoro::Task<Achat> update(qint64 id, Achat achat, IdempotencyKey key) = 0;
    virtual QCoro::Task<Achat> validate(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<Achat> correct(qint64 id, Achat achat, IdempotencyKey key) = 0;
    virtual QCoro::Task<Achat> cancel(qint64 id, std::optional<QString> reason, IdempotencyKey key) = 0;
    virtual QCoro::Task<Achat> correctPrices(qint64 id, QList<PriceCorrection> prices, IdempotencyKey key)
        = 0;
    // Bytes and name come by value, so an implementation written as a coroutine still owns them
    // after it suspends, whatever the caller does with its own.
    virtual QCoro::Task<OcrIngestionResult> ingestFromOcr(
        QByteArray bytes, QString fileName, qint64 supplierId, qint64 warehouseId, IdempotencyKey key)
        = 0;
};

} // namespace zantiro
