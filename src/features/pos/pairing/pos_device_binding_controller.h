#pragma once

#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/pos/pairing/domain/pos_device_binding.h"

#include <QCoroTask>

#include <memory>

namespace zantiro {

class BootstrapPosDeviceUsecase;
class ProviderContainer;
class ClearCashRegisterBindingUsecase;
class PairCashRegisterUsecase;
class ReadBackPairingUsecase;

// The binding of this computer as the till pages show it.
class PosDeviceBindingController final : public StateNotifier<AsyncValue<PosDeviceBinding>> {
public:
    using State = AsyncValue<PosDeviceBinding>;

    PosDeviceBindingController(std::shared_ptr<BootstrapPosDeviceUsecase> bootstrap,
        std::shared_ptr<PairCashRegisterUsecase> pair, std::shared_ptr<ClearCashRegisterBindingUsecase> clear,
        std::shared_ptr<ReadBackPairingUsecase> readBack, ProviderContainer& container);

    // Never fails: a failure of the local store ends in the error state.
    void load(qint64 fallbackStoreId);
    // A refusal reaches the caller; the binding shown before stays. One press of "Associer" is one
    // intent: after a lost answer the server's registers are read for this device, and a pairing
    // found there is the answer; otherwise the failure reaches the caller and the next press goes
    // under the same key, so the one-time code, spent by then, is not asked for again. Pressed
    // again with another code meanwhile, the pairing first sent is settled instead (sent again as
    // it was): the binding is then its register's, and the answer is false (the code typed since
    // was not used; a computer pairs with one register, so it is not sent after it).
    QCoro::Task<bool> pair(QString deviceName, QString pairingCode, qint64 storeId);
    // Forgets the register, keeping the device and store; a failure reaches the caller.
    void clearBinding();

private:
    std::shared_ptr<BootstrapPosDeviceUsecase> m_bootstrap;
    std::shared_ptr<PairCashRegisterUsecase> m_pair;
    std::shared_ptr<ClearCashRegisterBindingUsecase> m_clear;
    std::shared_ptr<ReadBackPairingUsecase> m_readBack;
    // Where a pairing left unknown waits: the signed-in user's unconfirmed writes, not this
    // computer's binding, so that a logout ends it and the next user's press is his own.
    ProviderContainer& m_container;
};

} // namespace zantiro
