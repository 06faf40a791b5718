/*
 * Carries out the repository's calls by passing them to the remote datasource and translating at
 * the border: Sale records become models on the way out, and models become shared records on the
 * way back. Methods that answer with one sale wrap the datasource's task in entityOf. Validation,
 * cancelling and the PDF need no translation, so their tasks are returned as they are.
 */
#include "features/selling/data/vente_repository_impl.h"

#include "features/selling/data/vente_remote_datasource.h"

#include <utility>

namespace zantiro {

namespace {

// Owns the pending task while it waits. An exception from the request passes through here to
// whoever awaits the result.
QCoro::Task<SalePtr> entityOf(QCoro::Task<SaleModel> answer)
{
    const SaleModel model = co_await answer;
    co_return model.toEntity();
}

} // namespace

VenteRepositoryImpl::VenteRepositoryImpl(std::shared_ptr<VenteRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<PaginatedResponse<SalePtr>> VenteRepositoryImpl::getVentes(int page, int size, VenteFilter filter)
{
    QCoro::Task<PaginatedResponse<SaleModel>> pending = m_datasource->fetchVentes(page, size, filter);
    const PaginatedResponse<SaleModel> models = co_await pending;
    // Converts the items of the page and keeps them in a paginated response, so the caller still
    // gets the paging data.
    co_return models.map([](const SaleModel& model) { return model.toEntity(); });
}

QCoro::Task<SalePtr> VenteRepositoryImpl::findById(qint64 id) { return entityOf(m_datasource->findById(id)); }

QCoro::Task<SalePtr> VenteRepositoryImpl::findFullById(qint64 id)
{
    return entityOf(m_datasource->findFullById(id));
}

QCoro::Task<SalePtr> VenteRepositoryImpl::add(SalePtr sale, IdempotencyKey key)
{
    // The sale is dereferenced at once, before a request is made, so it must not be null. The same
    // holds for update and correctValidatedSale.
    return entityOf(m_datasource->add(SaleModel::fromEntity(*sale), std::move(key)));
}

QCoro::Task<SalePtr> VenteRepositoryImpl::update(qint64 id, SalePtr sale, IdempotencyKey key)
{
    return entityOf(m_datasource->update(id, SaleModel::fromEntity(*sale), std::move(key)));
}

QCoro::Task<> VenteRepositoryImpl::validateVente(qint64 id, IdempotencyKey key)
{
    return m_datasource->validateVente(id, std::move(key));
}

QCoro::Task<> VenteRepositoryImpl::cancelVente(qint64 id, IdempotencyKey key)
{
    return m_datasource->cancelVente(id, std::move(key));
}

QCoro::Task<SalePtr> VenteRepositoryImpl::issueInvoice(qint64 id, IdempotencyKey key)
{
    return entityOf(m_datasource->issueInvoice(id, std::move(key)));
}

QCoro::Task<SalePtr> VenteRepositoryImpl::correctValidatedSale(qint64 id, SalePtr sale, IdempotencyKey key)
{
    return entityOf(m_datasource->correctValidatedSale(id, SaleModel::fromEntity(*sale), std::move(key)));
}

QCoro::Task<QByteArray> VenteRepositoryImpl::getInvoicePdfBytes(qint64 id)
{
    return m_datasource->fetchInvoicePdfBytes(id);
}

} // namespace zantiro
