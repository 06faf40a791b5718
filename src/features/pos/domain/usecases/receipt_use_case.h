/*
 * Declares the asynchronous calls that read and change a company's ticket configuration and
 * snapshot a sale, all working through one shared repository; the store is optional in each of
 * them.
 */
#pragma once

#include "features/pos/public/ticket_config.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace zantiro {

class ReceiptRepository;

class ReceiptUseCase {
public:
    explicit ReceiptUseCase(std::shared_ptr<ReceiptRepository> repository);

    QCoro::Task<TicketConfig> fetchConfig(qint64 companyId, std::optional<qint64> storeId);
    QCoro::Task<TicketConfig> updateConfig(
        qint64 companyId, TicketConfig config, std::optional<qint64> storeId);
    QCoro::Task<> snapshotSale(qint64 companyId, qint64 saleId, std::optional<qint64> storeId);

private:
    std::shared_ptr<ReceiptRepository> m_repository;
};

} // namespace zantiro
