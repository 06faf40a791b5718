#pragma once

#include "features/pos/pairing/data/pair_cash_register_response_model.h"

#include "core/network/write_intent.h"

#include <QCoroTask>

#include <optional>

namespace zantiro {

class DioClient;

class CashRegisterPairingRemoteDatasource {
public:
    explicit CashRegisterPairingRemoteDatasource(DioClient& client);

    // A reply that is not a JSON object fails with JsonTypeError. The key makes a retry after a
    // lost answer give back the first pairing: its one-time code is spent by then.
    QCoro::Task<PairCashRegisterResponseModel> pair(
        QString deviceName, QString deviceUuid, QString pairingCode, qint64 storeId, IdempotencyKey key);
    // The register the server has paired with this device, read from the registers' list; none
    // when it has none. Its pairing time is not listed.
    QCoro::Task<std::optional<PairCashRegisterResponseModel>> pairedRegister(QString deviceUuid);

private:
    DioClient& m_client;
};

} // namespace zantiro
