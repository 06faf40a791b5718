/*
 * Offers the sales operations to the rest of the program as small callable objects over one shared
 * VenteRepository. They add no checks of their own: arguments go straight to the repository and
 * its task is returned without being awaited, so failures arrive where the caller awaits it. Reads
 * take no key; writes take the idempotency key of the user's intent.
 */
#include "features/selling/public/vente_use_cases.h"

#include <utility>

namespace zantiro {

// The repository is shared with the other use cases and is used without a null check, so it must
// be set.
GetVentesUseCase::GetVentesUseCase(std::shared_ptr<VenteRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<PaginatedResponse<SalePtr>> GetVentesUseCase::call(int page, int size, VenteFilter filter) const
{
    return m_repository->getVentes(page, size, filter);
}

QCoro::Task<SalePtr> GetVentesUseCase::findById(qint64 id) const { return m_repository->findById(id); }

QCoro::Task<SalePtr> GetVentesUseCase::findFullById(qint64 id) const
{
    return m_repository->findFullById(id);
}

QCoro::Task<SalePtr> GetVentesUseCase::add(SalePtr sale, IdempotencyKey key) const
{
    // Sale and key were taken by value, so they can be moved on without a further copy.
    return m_repository->add(std::move(sale), std::move(key));
}

QCoro::Task<SalePtr> GetVentesUseCase::update(qint64 id, SalePtr sale, IdempotencyKey key) const
{
    return m_repository->update(id, std::move(sale), std::move(key));
}

ValidateVenteUseCase::ValidateVenteUseCase(std::shared_ptr<VenteRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<> ValidateVenteUseCase::call(qint64 id, IdempotencyKey key) const
{
    return m_repository->validateVente(id, std::move(key));
}

CancelVenteUseCase::CancelVenteUseCase(std::shared_ptr<VenteRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<> CancelVenteUseCase::call(qint64 id, IdempotencyKey key) const
{
    return m_repository->cancelVente(id, std::move(key));
}

// For callers that have no write intent at hand: a default key is passed, so a repeat of this call
// is not tied to the first one.
QCoro::Task<> CancelVenteUseCase::call(qint64 id) const { return m_repository->cancelVente(id, {}); }

IssueInvoiceUseCase::IssueInvoiceUseCase(std::shared_ptr<VenteRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<SalePtr> IssueInvoiceUseCase::call(qint64 id, IdempotencyKey key) const
{
    return m_repository->issueInvoice(id, std::move(key));
}

CorrectValidatedSaleUseCase::CorrectValidatedSaleUseCase(std::shared_ptr<VenteRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<SalePtr> CorrectValidatedSaleUseCase::call(qint64 id, SalePtr sale, IdempotencyKey key) const
{
    // The id names the validated sale being corrected, and the sale argument holds the corrected
    // content.
    return m_repository->correctValidatedSale(id, std::move(sale), std::move(key));
}

GetInvoicePdfUseCase::GetInvoicePdfUseCase(std::shared_ptr<VenteRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<QByteArray> GetInvoicePdfUseCase::call(qint64 id) const
{
    return m_repository->getInvoicePdfBytes(id);
}

} // namespace zantiro
