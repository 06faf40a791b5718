#pragma once

#include "features/pos/registers/domain/cash_register.h"

#include <QCoroTask>
#include <QList>

#include <memory>

namespace zantiro {

class CashRegisterRepository;

// One operation each, over the registers' repository.
class CashRegisterUseCase {
public:
    explicit CashRegisterUseCase(std::shared_ptr<CashRegisterRepository> repository)
        : m_repository(std::move(repository))
    {
    }

protected:
    CashRegisterRepository& repository() const { return *m_repository; }

private:
    std::shared_ptr<CashRegisterRepository> m_repository;
};

class GetCashRegistersUseCase : public CashRegisterUseCase {
public:
    using CashRegisterUseCase::CashRegisterUseCase;
    QCoro::Task<QList<CashRegister>> call() const;
};

class CreateCashRegisterUseCase : public CashRegisterUseCase {
public:
    using CashRegisterUseCase::CashRegisterUseCase;
    QCoro::Task<CashRegister> call(QString code, QString name) const;
};

class ActivateCashRegisterUseCase : public CashRegisterUseCase {
public:
    using CashRegisterUseCase::CashRegisterUseCase;
    QCoro::Task<> call(qint64 id) const;
};

class DeactivateCashRegisterUseCase : public CashRegisterUseCase {
public:
    using CashRegisterUseCase::CashRegisterUseCase;
    QCoro::Task<> call(qint64 id) const;
};

class GeneratePairingCodeUseCase : public CashRegisterUseCase {
public:
    using CashRegisterUseCase::CashRegisterUseCase;
    QCoro::Task<PairingCode> call(qint64 cashRegisterId) const;
};

} // namespace zantiro
