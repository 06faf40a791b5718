/*
 * Declares one small class for each pairing action: loading the binding, pairing, reading back and
 * clearing. Each holds a share of the same kind of repository and offers a single call, which the
 * binding controller uses.
 */
#pragma once

#include "core/network/write_intent.h"
#include "features/pos/pairing/domain/pos_device_binding.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace zantiro {

class CashRegisterPairingRepository;

class BootstrapPosDeviceUsecase {
public:
    explicit BootstrapPosDeviceUsecase(std::shared_ptr<CashRegisterPairingRepository> repository);
    // Synchronous, so a stored value of the wrong type throws directly to the caller.
    PosDeviceBinding call(qint64 fallbackStoreId) const;

private:
    std::shared_ptr<CashRegisterPairingRepository> m_repository;
};

// Refuses a store below 1 before anything else runs.
class PairCashRegisterUsecase {
public:
    // Kept public and separate from the repository's text for the same refusal, which is worded
    // differently.
    static inline const QString kStoreMissing
        = QStringLiteral("storeId manquant; Renseigne le Store dans PosSettings");

    explicit PairCashRegisterUsecase(std::shared_ptr<CashRegisterPairingRepository> repository);
    // The parameters are taken by value because the coroutine can outlast the caller's own
    // variables.
    QCoro::Task<PosDeviceBinding> call(
        QString deviceName, QString pairingCode, qint64 storeId, IdempotencyKey key) const;

private:
    std::shared_ptr<CashRegisterPairingRepository> m_repository;
};

// What the server holds after a pairing whose answer was lost.
class ReadBackPairingUsecase {
public:
    explicit ReadBackPairingUsecase(std::shared_ptr<CashRegisterPairingRepository> repository);
    // Gives none when the server shows no pairing other than previousRegister, which means the
    // attempt did not take effect.
    QCoro::Task<std::optional<PosDeviceBinding>> call(
        qint64 storeId, std::optional<qint64> previousRegister) const;

private:
    std::shared_ptr<CashRegisterPairingRepository> m_repository;
};

class ClearCashRegisterBindingUsecase {
public:
    explicit ClearCashRegisterBindingUsecase(std::shared_ptr<CashRegisterPairingRepository> repository);
    // A failure of the local store reaches the caller, which has to restore what it was showing.
    void call() const;

private:
    std::shared_ptr<CashRegisterPairingRepository> m_repository;
};

} // namespace zantiro
