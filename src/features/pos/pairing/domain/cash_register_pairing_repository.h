#pragma once

#include "core/network/write_intent.h"
#include "features/pos/pairing/domain/pos_device_binding.h"

#include <QCoroTask>

#include <optional>

namespace zantiro {

class CashRegisterPairingRepository {
public:
    virtual ~CashRegisterPairingRepository() = default;

    // The stored binding; the store falls back to the given one when none is stored.
    virtual PosDeviceBinding bootstrap(qint64 fallbackStoreId) = 0;
    virtual QCoro::Task<PosDeviceBinding> pair(
        QString deviceName, QString pairingCode, qint64 storeId, IdempotencyKey key)
        = 0;
    // After a pairing whose answer was lost: the register the server has paired this device with,
    // saved here as the pairing's answer would have been; none when the server holds no pairing
    // but `previousRegister`, the one this device had before (the pairing then did not happen).
    virtual QCoro::Task<std::optional<PosDeviceBinding>> readBackPairing(
        qint64 storeId, std::optional<qint64> previousRegister)
        = 0;
    virtual void clearBinding() = 0;
};

} // namespace zantiro
