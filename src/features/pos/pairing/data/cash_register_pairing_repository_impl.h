#pragma once

#include "features/pos/pairing/domain/cash_register_pairing_repository.h"

#include <memory>

namespace zantiro {

class CashRegisterPairingRemoteDatasource;
class PosDeviceLocalDatasource;

class CashRegisterPairingRepositoryImpl : public CashRegisterPairingRepository {
public:
    static inline const QString kStoreMissing
        = QStringLiteral("StoreId manquant. Renseigne le Store dans PosSettings.");

    CashRegisterPairingRepositoryImpl(std::shared_ptr<PosDeviceLocalDatasource> local,
        std::shared_ptr<CashRegisterPairingRemoteDatasource> remote);

    // A stored register id that is not an integer, or a text that is not text, throws JsonTypeError.
    PosDeviceBinding bootstrap(qint64 fallbackStoreId) override;
    // Saves the binding only once the server agreed. A reply without a store of at least 1 keeps
    // the store that was sent: storing 0 would make the device guard refuse every till request.
    QCoro::Task<PosDeviceBinding> pair(
        QString deviceName, QString pairingCode, qint64 storeId, IdempotencyKey key) override;
    QCoro::Task<std::optional<PosDeviceBinding>> readBackPairing(
        qint64 storeId, std::optional<qint64> previousRegister) override;
    void clearBinding() override;

private:
    std::shared_ptr<PosDeviceLocalDatasource> m_local;
    std::shared_ptr<CashRegisterPairingRemoteDatasource> m_remote;
};

} // namespace zantiro
