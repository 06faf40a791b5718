#include "features/pos/registers/domain/cash_register_use_cases.h"

#include "features/pos/registers/domain/cash_register_repository.h"

namespace zantiro {

QCoro::Task<QList<CashRegister>> GetCashRegistersUseCase::call() const { return repository().list(); }

QCoro::Task<CashRegister> CreateCashRegisterUseCase::call(QString code, QString name) const
{
    return repository().create(std::move(code), std::move(name));
}

QCoro::Task<> ActivateCashRegisterUseCase::call(qint64 id) const { return repository().activate(id); }

QCoro::Task<> DeactivateCashRegisterUseCase::call(qint64 id) const { return repository().deactivate(id); }

QCoro::Task<PairingCode> GeneratePairingCodeUseCase::call(qint64 cashRegisterId) const
{
    return repository().generatePairingCode(cashRegisterId);
}

} // namespace zantiro
