#pragma once

#include "features/pos/public/ticket_config.h"

#include <QCoroTask>

#include <chrono>
#include <optional>

namespace zantiro {

class DioClient;

// The receipt configuration of a company (and store) on the server, and the printed-sale snapshots.
// Failures are ApiError; an answer of another shape is a JsonTypeError.
class ReceiptPrintRemoteDatasource {
public:
    static constexpr std::chrono::milliseconds kSnapshotSendTimeout { 15'000 };
    static constexpr std::chrono::milliseconds kSnapshotReceiveTimeout { 20'000 };

    explicit ReceiptPrintRemoteDatasource(DioClient& client);

    QCoro::Task<TicketConfig> fetchConfig(qint64 companyId, std::optional<qint64> storeId);
    // The configuration the server stored.
    QCoro::Task<TicketConfig> updateConfig(
        qint64 companyId, TicketConfig config, std::optional<qint64> storeId);
    QCoro::Task<> snapshotSale(qint64 companyId, qint64 saleId, std::optional<qint64> storeId);

private:
    DioClient& m_client;
};

} // namespace zantiro
