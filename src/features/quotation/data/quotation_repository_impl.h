/*
 * Declares the quotation repository that works through a remote datasource. It keeps no quotations
 * of its own: each call becomes a datasource call, and its only state is the shared pointer to
 * that datasource.
 */
#pragma once

#include "features/quotation/domain/quotation_repository.h"

#include <memory>

namespace zantiro {

// A forward declaration is enough for the shared pointer below; the source file includes the full
// class, which it needs to call it.
class QuotationRemoteDatasource;

// The repository over the REST client: the models are the records, handed on as they are read.
class QuotationRepositoryImpl final : public QuotationRepository {
public:
    // Expects a non-null datasource, as no method checks for one.
    explicit QuotationRepositoryImpl(std::shared_ptr<QuotationRemoteDatasource> datasource);

    QCoro::Task<PaginatedResponse<Quotation>> search(
        int page, int size, std::optional<QString> keyword, std::optional<QString> status) override;
    QCoro::Task<Quotation> findById(qint64 id) override;
    QCoro::Task<Quotation> create(Quotation quotation, IdempotencyKey key) override;
    QCoro::Task<Quotation> update(qint64 id, Quotation quotation, IdempotencyKey key) override;
    QCoro::Task<> remove(qint64 id, IdempotencyKey key) override;
    QCoro::Task<Quotation> send(qint64 id, IdempotencyKey key) override;
    QCoro::Task<Quotation> accept(qint64 id, IdempotencyKey key) override;
    QCoro::Task<Quotation> reject(qint64 id, IdempotencyKey key) override;
    QCoro::Task<Quotation> cancel(qint64 id, IdempotencyKey key) override;
    QCoro::Task<QList<ManufacturingOrder>> prepareManufacturing(qint64 id, IdempotencyKey key) override;
    QCoro::Task<std::shared_ptr<const Sale>> issueDeliveryNote(
        qint64 quotationId, qint64 clientId, IdempotencyKey key) override;

private:
    // Shared, not uniquely owned, so that a waiting coroutine can hold its own copy and outlast
    // the repository.
    std::shared_ptr<QuotationRemoteDatasource> m_datasource;
};

} // namespace zantiro
