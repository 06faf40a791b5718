#pragma once

#include "features/b2b_portal/domain/paged_feed.h"
#include "features/b2b_portal/public/b2b_records.h"

#include <QList>
#include <QString>

#include <exception>
#include <memory>

namespace zantiro::b2b {

class CatalogRepository;

// One supplier's catalogue as loaded so far, with its search and filters.
struct CatalogState {
    QList<Product> items;
    bool loading = true; // a first page or a reload is under way
    bool loadingMore = false;
    std::exception_ptr error; // of the last fetch
    int page = 0; // the last page received
    bool isLast = false;
    QString q;
    bool onlyAvailable = false;
    bool onlyPromotions = false;
};

// The catalogue of one supplier, paged by 20. Only the latest reload's answer is taken: an older
// search or filter answering late, or a further page answering after a reload, is dropped.
class CatalogController final : public PagedFeed<CatalogState, Product> {
public:
    // The first page is asked for once the current event has been handled.
    CatalogController(std::shared_ptr<CatalogRepository> repository, QString supplierTenantId);

    const QString& supplierTenantId() const { return m_supplier; }

    // Nothing for the text already applied, compared exactly (spaces are a search).
    void setQuery(const QString& q);
    void toggleAvailable();
    void togglePromotions();

private:
    QCoro::Task<Paged<Product>> pageTask(int page) override;

    std::shared_ptr<CatalogRepository> m_repository;
    QString m_supplier;
};

} // namespace zantiro::b2b
