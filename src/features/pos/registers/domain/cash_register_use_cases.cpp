/*
 * Carries out the register operations by handing them to the shared repository. Creation alone
 * adds a step: it looks up the till's store first and stops with an error if there is none. The
 * plain calls return the repository's task directly instead of awaiting it.
 */
#include "features/pos/registers/domain/cash_register_use_cases.h"

#include "core/network/api_error.h"
#include "features/pos/registers/domain/cash_register_repository.h"

namespace zantiro {

QCoro::Task<QList<CashRegister>> GetCashRegistersUseCase::call() const { return repository().list(); }

CreateCashRegisterUseCase::CreateCashRegisterUseCase(
    std::shared_ptr<CashRegisterRepository> repository, TillStore tillStore)
    : CashRegisterUseCase(std::move(repository))
    , m_tillStore(std::move(tillStore))
{
}

QCoro::Task<CashRegister> CreateCashRegisterUseCase::call(
    QString code, QString name, IdempotencyKey key) const
{
    // Looked up at each call rather than kept, so a store set after a failed attempt is found at
    // the next one.
    QCoro::Task<std::optional<qint64>> finding = m_tillStore();
    const std::optional<qint64> store = co_await finding;
    // The key has not been used at this point: the failure is raised before the repository is
    // reached.
    if (!store)
        throw ApiError(
            std::nullopt, std::nullopt, 400, kStoreUnknown, QStringLiteral("STORE_UNKNOWN"), std::nullopt);
    QCoro::Task<CashRegister> creating
        = repository().create(std::move(code), std::move(name), *store, std::move(key));
    co_return co_await creating;
}

QCoro::Task<> ActivateCashRegisterUseCase::call(qint64 id, IdempotencyKey key) const
{
    return repository().activate(id, std::move(key));
}

QCoro::Task<> DeactivateCashRegisterUseCase::call(qint64 id, IdempotencyKey key) const
{
    return repository().deactivate(id, std::move(key));
}

QCoro::Task<PairingCode> GeneratePairingCodeUseCase::call(qint64 cashRegisterId, IdempotencyKey key) const
{
    return repository().generatePairingCode(cashRegisterId, std::move(key));
}

} // namespace zantiro
