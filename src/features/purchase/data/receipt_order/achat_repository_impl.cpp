/*
 * Serves the domain's receipt-order calls from the remote datasource, turning entities into wire
 * models on the way out and models into entities on the way back. Calls that answer with a single
 * receipt order go through entityOf(), while search and OCR ingestion await their own answers.
 * Each pending call holds a share of the datasource, so it does not depend on the repository
 * staying alive.
 */
#include "features/purchase/data/receipt_order/achat_repository_impl.h"

#include <utility>

namespace zantiro {

namespace {

// The model's task turned into the entity's; the datasource stays alive through the shared owner.
QCoro::Task<Achat> entityOf(std::shared_ptr<AchatRemoteDatasource> keep, QCoro::Task<AchatModel> pending)
{
    // An exception from the request or from reading the answer resurfaces here and reaches the
    // caller unchanged.
    const AchatModel model = co_await pending;
    (void)keep;
    co_return model.toEntity();
}

} // namespace

AchatRepositoryImpl::AchatRepositoryImpl(std::shared_ptr<AchatRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<PaginatedResponse<Achat>> AchatRepositoryImpl::searchAchats(
    AchatFilterRequest filter, int page, int size)
{
    // A local share, kept in the coroutine frame, does for this call what the keep parameter does
    // in entityOf().
    const std::shared_ptr<AchatRemoteDatasource> datasource = m_datasource;
    QCoro::Task<PaginatedResponse<AchatModel>> pending
        = datasource->searchAchats(std::move(filter), page, size);
    const PaginatedResponse<AchatModel> models = co_await pending;
    // Only the items change type.
    co_return models.map([](const AchatModel& model) { return model.toEntity(); });
}

QCoro::Task<Achat> AchatRepositoryImpl::findById(qint64 id)
{
    // Not a coroutine itself: it makes the datasource call and hands the task, with a copy of the
    // shared pointer, to entityOf().
    return entityOf(m_datasource, m_datasource->findById(id));
}

QCoro::Task<Achat> AchatRepositoryImpl::add(Achat achat, IdempotencyKey key)
{
    return entityOf(m_datasource, m_datasource->add(AchatModel::fromEntity(achat), key));
}

QCoro::Task<Achat> AchatRepositoryImpl::update(qint64 id, Achat achat, IdempotencyKey key)
{
    return entityOf(m_datasource, m_datasource->update(id, AchatModel::fromEntity(achat), key));
}

QCoro::Task<Achat> AchatRepositoryImpl::validate(qint64 id, IdempotencyKey key)
{
    return entityOf(m_datasource, m_datasource->validate(id, key));
}

QCoro::Task<Achat> AchatRepositoryImpl::correct(qint64 id, Achat achat, IdempotencyKey key)
{
    return entityOf(m_datasource, m_datasource->correct(id, AchatModel::fromEntity(achat), key));
}

QCoro::Task<Achat> AchatRepositoryImpl::cancel(qint64 id, std::optional<QString> reason, IdempotencyKey key)
{
    return entityOf(m_datasource, m_datasource->cancel(id, std::move(reason), key));
}

QCoro::Task<Achat> AchatRepositoryImpl::correctPrices(
    qint64 id, QList<PriceCorrection> prices, IdempotencyKey key)
{
    return entityOf(m_datasource, m_datasource->correctPrices(id, std::move(prices), key));
}

QCoro::Task<OcrIngestionResult> AchatRepositoryImpl::ingestFromOcr(
    QByteArray bytes, QString fileName, qint64 supplierId, qint64 warehouseId, IdempotencyKey key)
{
    // The answer is raw JSON, not an AchatModel, so entityOf() does not fit and the share is held
    // here.
    const std::shared_ptr<AchatRemoteDatasource> datasource = m_datasource;
    QCoro::Task<QJsonObject> pending = datasource->ingestFromOcr(
        std::move(bytes), std::move(fileName), supplierId, warehouseId, std::move(key));
    const QJsonObject answer = co_await pending;
    // A receipt order the wire model rejects fails the whole result, even when the other sections
    // are readable.
    co_return OcrIngestionResult::fromJson(answer);
}

} // namespace zantiro
