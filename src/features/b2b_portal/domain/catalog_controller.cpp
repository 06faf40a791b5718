#include "features/b2b_portal/domain/catalog_controller.h"

#include "features/b2b_portal/data/catalog_repository.h"

#include <QMetaObject>

namespace zantiro::b2b {

namespace {

// Holds the repository for as long as its request runs, whoever holds the controller.
QCoro::Task<Paged<Product>> catalogPage(std::shared_ptr<CatalogRepository> repository, QString supplier,
    bool onlyAvailable, bool onlyPromotions, int page, QString q)
{
    Paged<Product> answer = co_await repository->catalog(supplier, onlyAvailable, onlyPromotions, page, q);
    co_return answer;
}

} // namespace

CatalogController::CatalogController(std::shared_ptr<CatalogRepository> repository, QString supplierTenantId)
    : StateNotifier<CatalogState>(CatalogState {})
    , m_repository(std::move(repository))
    , m_supplier(std::move(supplierTenantId))
{
    QMetaObject::invokeMethod(
        this, [this] { refresh(); }, Qt::QueuedConnection);
}

void CatalogController::refresh()
{
    CatalogState next = state();
    next.loading = true;
    next.loadingMore = false; // a further page still running is dropped
    next.error = nullptr;
    next.page = 0;
    next.isLast = false;
    setState(std::move(next));
    fetch(0, true);
}

void CatalogController::loadMore()
{
    const CatalogState& now = state();
    if (now.loading || now.loadingMore || now.isLast)
        return;
    const int page = now.page + 1;
    CatalogState next = now;
    next.loadingMore = true;
    setState(std::move(next));
    fetch(page, false);
}

void CatalogController::setQuery(const QString& q)
{
    if (q == state().q)
        return;
    CatalogState next = state();
    next.q = q;
    setState(std::move(next));
    refresh();
}

void CatalogController::toggleAvailable()
{
    CatalogState next = state();
    next.onlyAvailable = !next.onlyAvailable;
    setState(std::move(next));
    refresh();
}

void CatalogController::togglePromotions()
{
    CatalogState next = state();
    next.onlyPromotions = !next.onlyPromotions;
    setState(std::move(next));
    refresh();
}

void CatalogController::fetch(int page, bool replace)
{
    const CatalogState& now = state();
    m_answer.start(
        this, catalogPage(m_repository, m_supplier, now.onlyAvailable, now.onlyPromotions, page, now.q),
        [this, replace](Paged<Product> answer) {
            CatalogState next = state();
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
            CatalogState next = state();
            next.loading = false;
            next.loadingMore = false;
            next.error = error;
            setState(std::move(next));
        });
}

} // namespace zantiro::b2b
