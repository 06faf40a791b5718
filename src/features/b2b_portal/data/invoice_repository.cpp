/*
 * Reads invoices through the portal's HTTP client: a filtered page for one supplier, one invoice
 * by id, and the address of its PDF.
 */
#include "features/b2b_portal/domain/invoice_repository.h"

#include "features/b2b_portal/data/b2b_endpoints.h"
#include "features/b2b_portal/data/b2b_request.h"

namespace zantiro::b2b {

QCoro::Task<Paged<Invoice>> InvoiceRepository::list(
    QString supplierTenantId, int page, std::optional<InvoiceStatus> status)
{
    QueryParameters query;
    // A status without a wire code, such as unknown, adds no filter, so the request goes out as if
    // none were asked for.
    if (status) {
        if (const std::optional<QString> code = wire(*status))
            query.append({ QStringLiteral("status"), *code });
    }
    query.append({ QStringLiteral("page"), page });
    query.append({ QStringLiteral("size"), kPageSize });
    const Response response = co_await send(
        *m_client, "GET", endpoints::supplier(supplierTenantId) + QStringLiteral("/invoices"), query);
    co_return invoicePageFromJson(recordBody(response));
}

QCoro::Task<Invoice> InvoiceRepository::detail(QString invoiceId)
{
    const Response response = co_await send(*m_client, "GET", endpoints::invoice(invoiceId));
    co_return Invoice::fromJson(recordBody(response));
}

// Builds the address from the client's base URL and sends nothing.
QString InvoiceRepository::pdfUrl(const QString& invoiceId) const
{
    return m_client->options().baseUrl + endpoints::invoice(invoiceId) + QStringLiteral("/pdf");
}

} // namespace zantiro::b2b
