#pragma once

#include "features/pos/pairing/domain/pos_device_binding.h"

#include <QCoroTask>

namespace zantiro {

class CashRegisterPairingRepository {
public:
    virtual ~CashRegisterPairingRepository() = default;

    // The stored binding; the store falls back to the given one when none is stored.
    virtual PosDeviceBinding bootstrap(qint64 fallbackStoreId) = 0;
    virtual QCoro::Task<PosDeviceBinding> pair(QString deviceName, QString pairingCode, qint64 storeId) = 0;
    virtual void clearBinding() = 0;
};

} // namespace zantiro
