/*
 * Passes each repository call to the datasource and turns the models that come back into plain
 * records. Calls answered by one quotation go through record; the search, the manufacturing orders
 * and the delivery note convert their own results after awaiting them.
 */
#include "features/quotation/data/quotation_repository_impl.h"

#include "features/quotation/data/quotation_remote_datasource.h"
#include "features/selling/public/sale_model.h"

namespace zantiro {

namespace {

// Returning the model as a Quotation copies its base part. QuotationModel adds no fields, so the
// record is complete.
QCoro::Task<Quotation> record(QCoro::Task<QuotationModel> pending) { co_return co_await std::move(pending); }

} // namespace

// The datasource must not be null: the methods use it without a check.
QuotationRepositoryImpl::QuotationRepositoryImpl(std::shared_ptr<QuotationRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<PaginatedResponse<Quotation>> QuotationRepositoryImpl::search(
    int page, int size, std::optional<QString> keyword, std::optional<QString> status)
{
    // This local copy lives in the coroutine's frame and keeps the datasource alive across the
    // await, even if the repository is destroyed meanwhile. Nothing after the await may touch a
    // member.
    const std::shared_ptr<QuotationRemoteDatasource> datasource = m_datasource;
    // The datasource takes the keyword first and the status last, unlike this method; both are
    // optional strings, so swapping them would still compile.
    QCoro::Task<PaginatedResponse<QuotationModel>> pending
        = datasource->search(std::move(keyword), page, size, std::move(status));
    const PaginatedResponse<QuotationModel> answer = co_await pending;
    // The explicit return type makes map produce records; without it the lambda would return
    // models.
    co_return answer.map([](const QuotationModel& model) -> Quotation { return model; });
}

QCoro::Task<Quotation> QuotationRepositoryImpl::findById(qint64 id)
{
    return record(m_datasource->findById(id));
}

QCoro::Task<Quotation> QuotationRepositoryImpl::create(Quotation quotation, IdempotencyKey key)
{
    return record(m_datasource->create(QuotationModel::fromEntity(quotation), std::move(key)));
}

QCoro::Task<Quotation> QuotationRepositoryImpl::update(qint64 id, Quotation quotation, IdempotencyKey key)
{
    return record(m_datasource->update(id, QuotationModel::fromEntity(quotation), std::move(key)));
}

// No record comes back, so the datasource's task is handed on unchanged.
QCoro::Task<> QuotationRepositoryImpl::remove(qint64 id, IdempotencyKey key)
{
    return m_datasource->remove(id, std::move(key));
}

QCoro::Task<Quotation> QuotationRepositoryImpl::send(qint64 id, IdempotencyKey key)
{
    return record(m_datasource->send(id, std::move(key)));
}

QCoro::Task<Quotation> QuotationRepositoryImpl::accept(qint64 id, IdempotencyKey key)
{
    return record(m_datasource->accept(id, std::move(key)));
}

QCoro::Task<Quotation> QuotationRepositoryImpl::reject(qint64 id, IdempotencyKey key)
{
    return record(m_datasource->reject(id, std::move(key)));
}

QCoro::Task<Quotation> QuotationRepositoryImpl::cancel(qint64 id, IdempotencyKey key)
{
    return record(m_datasource->cancel(id, std::move(key)));
}

QCoro::Task<QList<ManufacturingOrder>> QuotationRepositoryImpl::prepareManufacturing(
    qint64 id, IdempotencyKey key)
{
    // Held for the length of the await, as in search.
    const std::shared_ptr<QuotationRemoteDatasource> datasource = m_datasource;
    QCoro::Task<QList<ManufacturingOrderModel>> pending
        = datasource->prepareManufacturing(id, std::move(key));
    const QList<ManufacturingOrderModel> models = co_await pending;
    // The range constructor builds each order from its model, in the same order; an empty answer
    // gives an empty list.
    co_return QList<ManufacturingOrder>(models.cbegin(), models.cend());
}

QCoro::Task<std::shared_ptr<const Sale>> QuotationRepositoryImpl::issueDeliveryNote(
    qint64 quotationId, qint64 clientId, IdempotencyKey key)
{
    const std::shared_ptr<QuotationRemoteDatasource> datasource = m_datasource;
    QCoro::Task<SaleModel> pending = datasource->issueDeliveryNote(quotationId, clientId, std::move(key));
    const SaleModel sale = co_await pending;
    // The caller gets a shared, read-only entity, since the model itself ends with this coroutine.
    co_return sale.toEntity();
}

} // namespace zantiro
