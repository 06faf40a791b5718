#pragma once

#include "features/purchase/data/scan_session/scan_session.h"

#include "core/network/write_intent.h"

#include <QCoroTask>

namespace zantiro {

class DioClient;

// The scan sessions of a receipt order. ApiError and the readers' JsonTypeError reach the caller.
class ScanSessionRemoteDatasource {
public:
    explicit ScanSessionRemoteDatasource(DioClient& client);

    // POST without body, the key as its "Idempotency-Key"; a write, never sent again behind the
    // caller's back.
    QCoro::Task<ScanSession> create(qint64 receiptOrderId, IdempotencyKey key);
    QCoro::Task<ScanSessionPollResult> status(qint64 receiptOrderId, QString token);

    static QString sessionsUrl(qint64 receiptOrderId);

private:
    DioClient& m_client;
};

} // namespace zantiro
