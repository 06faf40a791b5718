/*
 * Feeds one supplier's invoices, page by page, to the paging base class, narrowed by the status
 * kept in its state.
 */
#include "features/b2b_portal/domain/invoices_controller.h"

#include "features/b2b_portal/domain/invoice_repository.h"

namespace zantiro::b2b {

namespace {

// Holds the repository for as long as its request runs, whoever holds the controller.
QCoro::Task<Paged<Invoice>> invoicePage(std::shared_ptr<InvoiceRepository> repository, QString supplier,
    int page, std::optional<InvoiceStatus> status)
{
    Paged<Invoice> answer = co_await repository->list(supplier, page, status);
    co_return answer;
}

} // namespace

InvoicesController::InvoicesController(
    std::shared_ptr<InvoiceRepository> repository, QString supplierTenantId)
    : m_repository(std::move(repository))
    , m_supplier(std::move(supplierTenantId))
{
}

void InvoicesController::setStatus(std::optional<InvoiceStatus> status)
{
    InvoicesState next = state();
    next.status = status;
    // Stored before refresh(), which calls pageTask() at once: the other way round, the request
    // would go out with the previous filter while the state already shows the new one.
    setState(std::move(next));
    refresh();
}

QCoro::Task<Paged<Invoice>> InvoicesController::pageTask(int page)
{
    return invoicePage(m_repository, m_supplier, page, state().status);
}

} // namespace zantiro::b2b
