/*
 * Implements the domain's receipt-order interface over the remote datasource, so that callers deal
 * in Achat while AchatModel stays below this layer.
 */
#pragma once

#include "features/purchase/data/receipt_order/achat_remote_datasource.h"
#include "features/purchase/domain/receipt_order/achat_repository.h"

#include <memory>

namespace zantiro {

class AchatRepositoryImpl final : public AchatRepository {
public:
    // The pointer must not be null: the methods call through it without a check.
    explicit AchatRepositoryImpl(std::shared_ptr<AchatRemoteDatasource> datasource);

    QCoro::Task<PaginatedResponse<Achat>> searchAchats(
        AchatFilterRequest filter, int page, int size) override;
    QCoro::Task<Achat> findById(qint64 id) override;
    QCoro::Task<Achat> add(Achat achat, IdempotencyKey key) override;
    QCoro::Task<Achat> update(qint64 id, Achat achat, IdempotencyKey key) override;
    QCoro::Task<Achat> validate(qint64 id, IdempotencyKey key) override;
    QCoro::Task<Achat> correct(qint64 id, Achat achat, IdempotencyKey key) override;
    QCoro::Task<Achat> cancel(qint64 id, std::optional<QString> reason, IdempotencyKey key) override;
    QCoro::Task<Achat> correctPrices(qint64 id, QList<PriceCorrection> prices, IdempotencyKey key) override;
    QCoro::Task<OcrIngestionResult> ingestFromOcr(QByteArray bytes, QString fileName, qint64 supplierId,
        qint64 warehouseId, IdempotencyKey key) override;

private:
    // Shared because calls under way keep their own copy; destroying the repository then does not
    // take the datasource away from them.
    std::shared_ptr<AchatRemoteDatasource> m_datasource;
};

} // namespace zantiro
