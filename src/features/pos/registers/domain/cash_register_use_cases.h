#pragma once

#include "core/network/write_intent.h"
#include "features/pos/registers/domain/cash_register.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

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

// A new register belongs to this till's own store; without one known, nothing is sent.
class CreateCashRegisterUseCase : public CashRegisterUseCase {
public:
    // The store of this till, or none when it is not known.
    using TillStore = std::function<QCoro::Task<std::optional<qint64>>()>;

    static inline const QString kStoreUnknown
        = QStringLiteral("Magasin de la caisse inconnu : renseignez le Store ID dans les paramètres de "
                         "caisse, puis réessayez.");

    CreateCashRegisterUseCase(std::shared_ptr<CashRegisterRepository> repository, TillStore tillStore);
    // An ApiError (400, "STORE_UNKNOWN") before anything is sent when the store is not known.
    QCoro::Task<CashRegister> call(QString code, QString name, IdempotencyKey key) const;
    // The store a new register goes to, as call() sends it; none when it is not known.
    QCoro::Task<std::optional<qint64>> tillStore() const { return m_tillStore(); }

private:
    TillStore m_tillStore;
};

class ActivateCashRegisterUseCase : public CashRegisterUseCase {
public:
    using CashRegisterUseCase::CashRegisterUseCase;
    QCoro::Task<> call(qint64 id, IdempotencyKey key) const;
};

class DeactivateCashRegisterUseCase : public CashRegisterUseCase {
public:
    using CashRegisterUseCase::CashRegisterUseCase;
    QCoro::Task<> call(qint64 id, IdempotencyKey key) const;
};

class GeneratePairingCodeUseCase : public CashRegisterUseCase {
public:
    using CashRegisterUseCase::CashRegisterUseCase;
    QCoro::Task<PairingCode> call(qint64 cashRegisterId, IdempotencyKey key) const;
};

} // namespace zantiro
