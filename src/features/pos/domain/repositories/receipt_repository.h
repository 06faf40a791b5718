/*
 * The interface for reading and changing a company's ticket settings, or those of one of its
 * stores, and for asking for a snapshot of a sale.
 */
#pragma once

#include "features/pos/public/ticket_config.h"

#include <QCoroTask>

#include <optional>

namespace zantiro {

// The store is optional in each call, while the company is required.
class ReceiptRepository {
public:
    virtual ~ReceiptRepository() = default;
    virtual QCoro::Task<TicketConfig> fetchConfig(qint64 companyId, std::optional<qint64> storeId) = 0;
    virtual QCoro::Task<TicketConfig> updateConfig(
        qint64 companyId, TicketConfig config, std::optional<qint64> storeId)
        = 0;
    virtual QCoro::Task<> snapshotSale(qint64 companyId, qint64 saleId, std::optional<qint64> storeId) = 0;
};

} // namespace zantiro
