#include "features/selling/public/vente_controller.h"

#include "features/selling/public/vente_use_cases.h"

#include <QPointer>

#include <utility>

namespace zantiro {

namespace {

constexpr int kControllerPageSize = 5;

} // namespace

VenteController::VenteController(std::shared_ptr<GetVentesUseCase> getVentes,
    std::shared_ptr<CancelVenteUseCase> cancel, std::shared_ptr<ValidateVenteUseCase> validate,
    std::shared_ptr<IssueInvoiceUseCase> issueInvoice, std::shared_ptr<CorrectValidatedSaleUseCase> correct)
    : m_getVentes(std::move(getVentes))
    , m_cancel(std::move(cancel))
    , m_validate(std::move(validate))
    , m_issueInvoice(std::move(issueInvoice))
    , m_correct(std::move(correct))
{
}

QCoro::Task<VenteController::Page> VenteController::fetchPage(int page, int)
{
    setPage(page);
    return m_getVentes->call(page, kControllerPageSize);
}

QCoro::Task<VenteController::Page> VenteController::fetchPageFiltered(
    int page, int size, std::optional<PaymentStatus> paymentStatus)
{
    setPage(page);
    VenteFilter filter;
    filter.paymentStatus = paymentStatus;
    return m_getVentes->call(page, size, filter);
}

QCoro::Task<SalePtr> VenteController::findById(qint64 id) const { return m_getVentes->findById(id); }

QCoro::Task<SalePtr> VenteController::findFullById(qint64 id) const { return m_getVentes->findFullById(id); }

QCoro::Task<SalePtr> VenteController::add(SalePtr sale) const { return m_getVentes->add(std::move(sale)); }

QCoro::Task<SalePtr> VenteController::update(qint64 id, SalePtr sale) const
{
    return m_getVentes->update(id, std::move(sale));
}

QCoro::Task<> VenteController::reloadAfter(QCoro::Task<> action)
{
    QPointer<StateNotifierBase> self = this;
    co_await action;
    if (self)
        co_await loadPage();
}

QCoro::Task<> VenteController::validate(qint64 id) { return reloadAfter(m_validate->call(id)); }

QCoro::Task<> VenteController::cancelSale(qint64 id) { return reloadAfter(m_cancel->call(id)); }

QCoro::Task<SalePtr> VenteController::issueInvoice(qint64 id)
{
    QPointer<StateNotifierBase> self = this;
    QCoro::Task<SalePtr> pending = m_issueInvoice->call(id);
    SalePtr invoice = co_await pending;
    if (self)
        co_await loadPage();
    co_return invoice;
}

QCoro::Task<SalePtr> VenteController::correctValidatedSale(qint64 id, SalePtr sale)
{
    QPointer<StateNotifierBase> self = this;
    QCoro::Task<SalePtr> pending = m_correct->call(id, std::move(sale));
    SalePtr corrected = co_await pending;
    if (self)
        co_await loadPage();
    co_return corrected;
}

} // namespace zantiro
