#pragma once

#include "core/network/write_intent.h"
#include "features/b2b_portal/public/b2b_records.h"

#include <QCoroTask>

#include <memory>

namespace zantiro {
class HttpPipeline;
}

namespace zantiro::b2b {

// The supplier directory, link requests and the account's balance with a supplier.
class SupplierRepository {
public:
    explicit SupplierRepository(std::shared_ptr<HttpPipeline> client)
        : m_client(std::move(client))
    {
    }

    QCoro::Task<QList<SupplierDirectoryEntry>> directory();
    // Asks the supplier to link the account, under the key of the user's request.
    QCoro::Task<> requestAttachment(QString supplierTenantId, IdempotencyKey key);
    QCoro::Task<Balance> balance(QString supplierTenantId);

private:
    std::shared_ptr<HttpPipeline> m_client;
};

} // namespace zantiro::b2b
