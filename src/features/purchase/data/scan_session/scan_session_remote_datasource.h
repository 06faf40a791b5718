#pragma once

#include "features/purchase/data/scan_session/scan_session.h"

#include <QCoroTask>

namespace zantiro {

class DioClient;

// The scan sessions of a receipt order. ApiError and the readers' JsonTypeError reach the caller.
class ScanSessionRemoteDatasource {
public:
    explicit ScanSessionRemoteDatasource(DioClient& client);

    // POST without body; a write, never sent again behind the caller's back.
    QCoro::Task<ScanSession> create(qint64 receiptOrderId);
    QCoro::Task<ScanSessionPollResult> status(qint64 receiptOrderId, QString token);

    static QString sessionsUrl(qint64 receiptOrderId);

private:
    DioClient& m_client;
};

} // namespace zantiro
