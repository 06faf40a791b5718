#pragma once

#include "features/selling/public/vente_repository.h"

#include <QByteArray>
#include <QCoroTask>

#include <memory>

namespace zantiro {

// The sales search and the reads and writes of one document.
class GetVentesUseCase {
public:
    explicit GetVentesUseCase(std::shared_ptr<VenteRepository> repository);
    QCoro::Task<PaginatedResponse<SalePtr>> call(int page, int size, VenteFilter filter = {}) const;
    QCoro::Task<SalePtr> findById(qint64 id) const;
    QCoro::Task<SalePtr> findFullById(qint64 id) const;
    QCoro::Task<SalePtr> add(SalePtr sale, IdempotencyKey key) const;
    QCoro::Task<SalePtr> update(qint64 id, SalePtr sale, IdempotencyKey key) const;

private:
    std::shared_ptr<VenteRepository> m_repository;
};

class ValidateVenteUseCase {
public:
    explicit ValidateVenteUseCase(std::shared_ptr<VenteRepository> repository);
    QCoro::Task<> call(qint64 id, IdempotencyKey key) const;

private:
    std::shared_ptr<VenteRepository> m_repository;
};

class CancelVenteUseCase {
public:
    explicit CancelVenteUseCase(std::shared_ptr<VenteRepository> repository);
    // Under the key of the user's intent.
    QCoro::Task<> call(qint64 id, IdempotencyKey key) const;
    // Without a key: the till's history still cancels so, until it holds an intent of its own.
    QCoro::Task<> call(qint64 id) const;

private:
    std::shared_ptr<VenteRepository> m_repository;
};

class IssueInvoiceUseCase {
public:
    explicit IssueInvoiceUseCase(std::shared_ptr<VenteRepository> repository);
    QCoro::Task<SalePtr> call(qint64 id, IdempotencyKey key) const;

private:
    std::shared_ptr<VenteRepository> m_repository;
};

class CorrectValidatedSaleUseCase {
public:
    explicit CorrectValidatedSaleUseCase(std::shared_ptr<VenteRepository> repository);
    QCoro::Task<SalePtr> call(qint64 id, SalePtr sale, IdempotencyKey key) const;

private:
    std::shared_ptr<VenteRepository> m_repository;
};

// The bytes of an invoice's PDF.
class GetInvoicePdfUseCase {
public:
    explicit GetInvoicePdfUseCase(std::shared_ptr<VenteRepository> repository);
    QCoro::Task<QByteArray> call(qint64 id) const;

private:
    std::shared_ptr<VenteRepository> m_repository;
};

} // namespace zantiro
