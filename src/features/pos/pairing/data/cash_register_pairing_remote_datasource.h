#pragma once

#include "features/pos/pairing/data/pair_cash_register_response_model.h"

#include <QCoroTask>

namespace zantiro {

class DioClient;

class CashRegisterPairingRemoteDatasource {
public:
    explicit CashRegisterPairingRemoteDatasource(DioClient& client);

    // A reply that is not a JSON object fails with JsonTypeError.
    QCoro::Task<PairCashRegisterResponseModel> pair(
        QString deviceName, QString deviceUuid, QString pairingCode, qint64 storeId);

private:
    DioClient& m_client;
};

} // namespace zantiro
