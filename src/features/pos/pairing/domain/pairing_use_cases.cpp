/*
 * Passes each pairing action on to the shared repository, with a store check added in front of the
 * pairing itself. Bootstrapping and clearing run synchronously and throw straight to the caller;
 * pairing and reading back are coroutines, whose failures surface when awaited.
 */
#include "features/pos/pairing/domain/pairing_use_cases.h"

#include "features/pos/pairing/domain/cash_register_pairing_repository.h"

namespace zantiro {

BootstrapPosDeviceUsecase::BootstrapPosDeviceUsecase(
    std::shared_ptr<CashRegisterPairingRepository> repository)
    : m_repository(std::move(repository))
{
}

PosDeviceBinding BootstrapPosDeviceUsecase::call(qint64 fallbackStoreId) const
{
    return m_repository->bootstrap(fallbackStoreId);
}

PairCashRegisterUsecase::PairCashRegisterUsecase(std::shared_ptr<CashRegisterPairingRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<PosDeviceBinding> PairCashRegisterUsecase::call(
    QString deviceName, QString pairingCode, qint64 storeId, IdempotencyKey key) const
{
    // The repository makes the same check with its own message; failing here means it is not
    // called at all. Store 0 is refused, store 1 passes.
    if (storeId <= 0)
        throw PosCheckError(kStoreMissing);
    // The coroutine's frame does not keep this use case alive, so it holds its own share of the
    // repository while waiting.
    const std::shared_ptr<CashRegisterPairingRepository> repository = m_repository;
    co_return co_await repository->pair(
        std::move(deviceName), std::move(pairingCode), storeId, std::move(key));
}

ReadBackPairingUsecase::ReadBackPairingUsecase(std::shared_ptr<CashRegisterPairingRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<std::optional<PosDeviceBinding>> ReadBackPairingUsecase::call(
    qint64 storeId, std::optional<qint64> previousRegister) const
{
    // Held for the same reason as in the pairing call: the repository must last until the answer
    // is in.
    const std::shared_ptr<CashRegisterPairingRepository> repository = m_repository;
    co_return co_await repository->readBackPairing(storeId, previousRegister);
}

ClearCashRegisterBindingUsecase::ClearCashRegisterBindingUsecase(
    std::shared_ptr<CashRegisterPairingRepository> repository)
    : m_repository(std::move(repository))
{
}

void ClearCashRegisterBindingUsecase::call() const { m_repository->clearBinding(); }

} // namespace zantiro
