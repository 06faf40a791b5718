#pragma once

#include "features/b2b_portal/public/b2b_records.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace zantiro {
class HttpPipeline;
}

namespace zantiro::b2b {

// A supplier's invoices.
class InvoiceRepository {
public:
    static constexpr int kPageSize = 20;

    explicit InvoiceRepository(std::shared_ptr<HttpPipeline> client)
        : m_client(std::move(client))
    {
    }

    // "status" only for a known filter, then "page" and "size".
    QCoro::Task<Paged<Invoice>> list(QString supplierTenantId, int page, std::optional<InvoiceStatus> status);
    QCoro::Task<Invoice> detail(QString invoiceId);
    // The invoice's PDF address, without a request.
    QString pdfUrl(const QString& invoiceId) const;

private:
    std::shared_ptr<HttpPipeline> m_client;
};

} // namespace zantiro::b2b
