/*
 * Turns a supplier's filters and search text into catalogue page requests. A setter puts the new
 * filter in the state and then calls refresh(); pageTask() reads the filters back from that state,
 * so the order matters.
 */
#include "features/b2b_portal/domain/catalog_controller.h"

#include "features/b2b_portal/domain/catalog_repository.h"

namespace zantiro::b2b {

namespace {

// Holds the repository for as long as its request runs, whoever holds the controller.
QCoro::Task<Paged<Product>> catalogPage(std::shared_ptr<CatalogRepository> repository, QString supplier,
    bool onlyAvailable, bool onlyPromotions, int page, QString q)
{
    // Awaiting here, not passing the inner task on, keeps this frame and its repository pointer
    // alive until the answer is in.
    Paged<Product> answer = co_await repository->catalog(supplier, onlyAvailable, onlyPromotions, page, q);
    co_return answer;
}

} // namespace

CatalogController::CatalogController(std::shared_ptr<CatalogRepository> repository, QString supplierTenantId)
    : m_repository(std::move(repository))
    , m_supplier(std::move(supplierTenantId))
{
}

void CatalogController::setQuery(const QString& q)
{
    // The same text again causes no reload.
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

QCoro::Task<Paged<Product>> CatalogController::pageTask(int page)
{
    const CatalogState& now = state();
    // The filters are copied into the request's parameters, so a later change leaves a running
    // request as it was.
    return catalogPage(m_repository, m_supplier, now.onlyAvailable, now.onlyPromotions, page, now.q);
}

} // namespace zantiro::b2b
