#include "features/b2b_portal/domain/invoices_controller.h"

#include "features/b2b_portal/data/invoice_repository.h"

#include <QMetaObject>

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
    : StateNotifier<InvoicesState>(InvoicesState {})
    , m_repository(std::move(repository))
    , m_supplier(std::move(supplierTenantId))
{
    QMetaObject::invokeMethod(
        this, [this] { refresh(); }, Qt::QueuedConnection);
}

void InvoicesController::refresh()
{
    InvoicesState next = state();
    next.loading = true;
    next.loadingMore = false; // a further page still running is dropped
    next.error = nullptr;
    next.page = 0;
    next.isLast = false;
    setState(std::move(next));
    fetch(0, true);
}

void InvoicesController::loadMore()
{
    const InvoicesState& now = state();
    if (now.loading || now.loadingMore || now.isLast)
        return;
    const int page = now.page + 1;
    InvoicesState next = now;
    next.loadingMore = true;
    setState(std::move(next));
    fetch(page, false);
}

void InvoicesController::setStatus(std::optional<InvoiceStatus> status)
{
    InvoicesState next = state();
    next.status = status;
    setState(std::move(next));
    refresh();
}

void InvoicesController::fetch(int page, bool replace)
{
    m_answer.start(
        this, invoicePage(m_repository, m_supplier, page, state().status),
        [this, replace](Paged<Invoice> answer) {
            InvoicesState next = state();
            if (replace)
                next.items = std::move(answer.items);
            else
                next.items.append(answer.items);
            next.loading = false;
            next.loadingMore = false;
            next.page = int(answer.page);
            next.isLast = answer.page + 1 >= answer.totalPages;
            next.error = nullptr;
            setState(std::move(next));
        },
        [this](const std::exception_ptr& error) {
            InvoicesState next = state();
            next.loading = false;
            next.loadingMore = false;
            next.error = error;
            setState(std::move(next));
        });
}

} // namespace zantiro::b2b
