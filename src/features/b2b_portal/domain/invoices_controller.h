#pragma once

#include "features/b2b_portal/domain/paged_feed.h"
#include "features/b2b_portal/public/b2b_records.h"

#include <QList>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace zantiro::b2b {

class InvoiceRepository;

// One supplier's invoices as loaded so far, and the status filter.
struct InvoicesState {
    QList<Invoice> items;
    bool loading = true; // a first page or a reload is under way
    bool loadingMore = false;
    std::exception_ptr error; // of the last fetch
    int page = 0; // the last page received
    bool isLast = false;
    std::optional<InvoiceStatus> status; // none: every invoice
};

// The invoices of one supplier, paged by 20. Only the latest reload's answer is taken: a chip
// tapped earlier answering late, or a further page answering after a reload, is dropped.
class InvoicesController final : public PagedFeed<InvoicesState, Invoice> {
public:
    // The first page is asked for once the current event has been handled.
    InvoicesController(std::shared_ptr<InvoiceRepository> repository, QString supplierTenantId);

    const QString& supplierTenantId() const { return m_supplier; }

    // Reloads also for the filter already set.
    void setStatus(std::optional<InvoiceStatus> status);

private:
    QCoro::Task<Paged<Invoice>> pageTask(int page) override;

    std::shared_ptr<InvoiceRepository> m_repository;
    QString m_supplier;
};

} // namespace zantiro::b2b
