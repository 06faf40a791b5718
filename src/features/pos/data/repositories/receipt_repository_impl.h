/*
 * Declares the receipt repository that holds a shared remote datasource for the ticket settings
 * and sale snapshots. Callers work through ReceiptRepository and do not see the datasource.
 */
#pragma once

#include "features/pos/domain/repositories/receipt_repository.h"

#include <memory>

namespace zantiro {

// A forward declaration is enough here, since a shared_ptr member may point to an incomplete type.
class ReceiptPrintRemoteDatasource;

class ReceiptRepositoryImpl final : public ReceiptRepository {
public:
    explicit ReceiptRepositoryImpl(std::shared_ptr<ReceiptPrintRemoteDatasource> datasource);

    QCoro::Task<TicketConfig> fetchConfig(qint64 companyId, std::optional<qint64> storeId) override;
    QCoro::Task<TicketConfig> updateConfig(
        qint64 companyId, TicketConfig config, std::optional<qint64> storeId) override;
    QCoro::Task<> snapshotSale(qint64 companyId, qint64 saleId, std::optional<qint64> storeId) override;

private:
    std::shared_ptr<ReceiptPrintRemoteDatasource> m_datasource;
};

} // namespace zantiro
