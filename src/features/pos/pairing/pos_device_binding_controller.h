#pragma once

#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/pos/pairing/domain/pos_device_binding.h"

#include <QCoroTask>

#include <memory>

namespace zantiro {

class BootstrapPosDeviceUsecase;
class ClearCashRegisterBindingUsecase;
class PairCashRegisterUsecase;

// The binding of this computer as the till pages show it.
class PosDeviceBindingController final : public StateNotifier<AsyncValue<PosDeviceBinding>> {
public:
    using State = AsyncValue<PosDeviceBinding>;

    PosDeviceBindingController(std::shared_ptr<BootstrapPosDeviceUsecase> bootstrap,
        std::shared_ptr<PairCashRegisterUsecase> pair,
        std::shared_ptr<ClearCashRegisterBindingUsecase> clear);

    // Never fails: a failure of the local store ends in the error state.
    void load(qint64 fallbackStoreId);
    // A refusal reaches the caller; the binding shown before stays.
    QCoro::Task<> pair(QString deviceName, QString pairingCode, qint64 storeId);
    // Forgets the register, keeping the device and store; a failure reaches the caller.
    void clearBinding();

private:
    std::shared_ptr<BootstrapPosDeviceUsecase> m_bootstrap;
    std::shared_ptr<PairCashRegisterUsecase> m_pair;
    std::shared_ptr<ClearCashRegisterBindingUsecase> m_clear;
};

} // namespace zantiro
