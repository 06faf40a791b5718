/*
 * Declares the VenteRepository that works against the remote datasource, so that callers can
 * depend on the interface alone. It holds no sales between calls.
 */
#pragma once

#include "features/selling/public/vente_repository.h"

#include <memory>

namespace zantiro {

class VenteRemoteDatasource;

// Turns the datasource's models into shared Sale records and back.
class VenteRepositoryImpl final : public VenteRepository {
public:
    explicit VenteRepositoryImpl(std::shared_ptr<VenteRemoteDatasource> datasource);

    QCoro::Task<PaginatedResponse<SalePtr>> getVentes(int page, int size, VenteFilter filter) override;
    QCoro::Task<SalePtr> findById(qint64 id) override;
    QCoro::Task<SalePtr> findFullById(qint64 id) override;
    QCoro::Task<SalePtr> add(SalePtr sale, IdempotencyKey key) override;
    QCoro::Task<SalePtr> update(qint64 id, SalePtr sale, IdempotencyKey key) override;
    // Validating and cancelling bring no record back; a caller that needs the new state has to
    // read the sale again.
    QCoro::Task<> validateVente(qint64 id, IdempotencyKey key) override;
    QCoro::Task<> cancelVente(qint64 id, IdempotencyKey key) override;
    QCoro::Task<SalePtr> issueInvoice(qint64 id, IdempotencyKey key) override;
    QCoro::Task<SalePtr> correctValidatedSale(qint64 id, SalePtr sale, IdempotencyKey key) override;
    QCoro::Task<QByteArray> getInvoicePdfBytes(qint64 id) override;

private:
    // Shared ownership keeps the datasource alive as long as this repository. It is used without a
    // null check.
    std::shared_ptr<VenteRemoteDatasource> m_datasource;
};

} // namespace zantiro
