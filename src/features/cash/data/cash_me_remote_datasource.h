#pragma once

#include "core/network/write_intent.h"
#include "features/cash/public/cash_models.h"
#include "features/cash/public/me_context_remote_datasource.h"

#include <QCoroTask>
#include <QString>

namespace zantiro {

class DioClient;

// The cashier's cash session on this device (the server knows the till by its device headers).
// Failures are the client's ApiError; an answer that is not a JSON object (or JSON text holding
// one) throws JsonTypeError.
class CashMeRemoteDatasource {
public:
    // The base URL is read now, not once per process: a datasource built after the server address
    // changed uses the new one.
    explicit CashMeRemoteDatasource(DioClient& client);

    const QString& baseUrl() const { return m_baseUrl; }

    QCoro::Task<CashStatusResponse> status();
    // The key makes a retry after a lost answer give back the first opening.
    QCoro::Task<CashPreviewResponse> openSession(CashOpenRequest request, IdempotencyKey key);
    QCoro::Task<CashPreviewResponse> previewSession();
    QCoro::Task<CashCloseResponse> closeSession(CashCloseRequest request, IdempotencyKey key);

private:
    QCoro::Task<QJsonObject> get(QString path);
    QCoro::Task<QJsonObject> post(QString path, QJsonObject body, const IdempotencyKey& key);

    DioClient& m_client;
    QString m_baseUrl;
};

} // namespace zantiro
