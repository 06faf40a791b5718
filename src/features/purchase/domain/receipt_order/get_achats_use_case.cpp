/*
 * Forwards each receipt-order call to the repository and returns the repository's task directly.
 * No method here is a coroutine, so nothing is awaited, retried or caught on the way, and a
 * failure surfaces where the caller awaits the task.
 */
#include "features/purchase/domain/receipt_order/get_achats_use_case.h"

#include <utility>

namespace zantiro {

// The pointer is dereferenced without a check in each method, so it must not be null.
GetAchatsUseCase::GetAchatsUseCase(std::shared_ptr<AchatRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<PaginatedResponse<Achat>> GetAchatsUseCase::searchAchats(
    AchatFilterRequest filter, int page, int size) const
{
    // Parameters here end when the method returns, before the task need be finished. The
    // repository takes its arguments by value, so the task does not depend on them.
    return m_repository->searchAchats(std::move(filter), page, size);
}

QCoro::Task<Achat> GetAchatsUseCase::findById(qint64 id) const { return m_repository->findById(id); }

QCoro::Task<Achat> GetAchatsUseCase::add(Achat achat, IdempotencyKey key) const
{
    return m_repository->add(std::move(achat), key);
}

QCoro::Task<Achat> GetAchatsUseCase::update(qint64 id, Achat achat, IdempotencyKey key) const
{
    return m_repository->update(id, std::move(achat), std::move(key));
}

QCoro::Task<Achat> GetAchatsUseCase::validate(qint64 id, IdempotencyKey key) const
{
    return m_repository->validate(id, key);
}

QCoro::Task<Achat> GetAchatsUseCase::correct(qint64 id, Achat achat, IdempotencyKey key) const
{
    return m_repository->correct(id, std::move(achat), key);
}

QCoro::Task<Achat> GetAchatsUseCase::cancel(
    qint64 id, std::optional<QString> reason, IdempotencyKey key) const
{
    return m_repository->cancel(id, std::move(reason), key);
}

QCoro::Task<Achat> GetAchatsUseCase::correctPrices(
    qint64 id, QList<PriceCorrection> prices, IdempotencyKey key) const
{
    return m_repository->correctPrices(id, std::move(prices), key);
}

QCoro::Task<OcrIngestionResult> GetAchatsUseCase::ingestFromOcr(
    QByteArray bytes, QString fileName, qint64 supplierId, qint64 warehouseId, IdempotencyKey key) const
{
    // Moving hands the file's content over without another reference to it staying here.
    return m_repository->ingestFromOcr(
        std::move(bytes), std::move(fileName), supplierId, warehouseId, std::move(key));
}

} // namespace zantiro
