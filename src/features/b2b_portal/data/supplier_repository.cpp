/*
 * Fetches the supplier directory and an account balance as records, and posts link requests, all
 * by way of send() on the client given.
 */
#include "features/b2b_portal/data/supplier_repository.h"

#include "features/b2b_portal/data/b2b_endpoints.h"
#include "features/b2b_portal/data/b2b_request.h"

namespace zantiro::b2b {

QCoro::Task<QList<SupplierDirectoryEntry>> SupplierRepository::directory()
{
    const Response response = co_await send(*m_client, "GET", endpoints::supplierDirectory());
    // The directory comes as a list, so listBody() is used where balance() uses recordBody().
    co_return readObjects<SupplierDirectoryEntry>(listBody(response), SupplierDirectoryEntry::fromJson);
}

QCoro::Task<> SupplierRepository::requestAttachment(QString supplierTenantId, IdempotencyKey key)
{
    // The key has to be in the options before send(); the answer's body is not read.
    HttpOptions options;
    key.applyTo(options);
    co_await send(*m_client, "POST", endpoints::supplier(supplierTenantId) + QStringLiteral("/attachment"),
        {}, {}, options);
}

QCoro::Task<Balance> SupplierRepository::balance(QString supplierTenantId)
{
    const Response response
        = co_await send(*m_client, "GET", endpoints::supplier(supplierTenantId) + QStringLiteral("/balance"));
    co_return Balance::fromJson(recordBody(response));
}

} // namespace zantiro::b2b
