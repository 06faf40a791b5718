#pragma once

#include "features/purchase/domain/receipt_order/achat_repository.h"

#include <memory>

namespace zantiro {

// The receipt-order operations, each forwarded to the repository unchanged. The receipt-order
// editor validates through it directly when it validates a document in place.
class GetAchatsUseCase {
public:
    explicit GetAchatsUseCase(std::shared_ptr<AchatRepository> repository);

    QCoro::Task<PaginatedResponse<Achat>> searchAchats(AchatFilterRequest filter, int page, int size) const;
    QCoro::Task<Achat> findById(qint64 id) const;
    QCoro::Task<Achat> add(Achat achat, IdempotencyKey key) const;
    QCoro::Task<Achat> update(qint64 id, Achat achat, IdempotencyKey key) const;
    QCoro::Task<Achat> validate(qint64 id, IdempotencyKey key) const;
    QCoro::Task<Achat> correct(qint64 id, Achat achat, IdempotencyKey key) const;
    QCoro::Task<Achat> cancel(qint64 id, std::optional<QString> reason, IdempotencyKey key) const;
    QCoro::Task<Achat> correctPrices(qint64 id, QList<PriceCorrection> prices, IdempotencyKey key) const;
    QCoro::Task<OcrIngestionResult> ingestFromOcr(
        QByteArray bytes, QString fileName, qint64 supplierId, qint64 warehouseId, IdempotencyKey key) const;

private:
    std::shared_ptr<AchatRepository> m_repository;
};

} // namespace zantiro
