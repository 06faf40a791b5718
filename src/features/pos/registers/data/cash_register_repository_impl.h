/*
 * Declares the repository that serves the register operations from the server through a shared
 * datasource. Callers hold it as a CashRegisterRepository, so the use cases do not depend on how
 * the data is fetched.
 */
#pragma once

#include "features/pos/registers/domain/cash_register_repository.h"

#include <memory>

namespace zantiro {

class CashRegisterRemoteDatasource;

class CashRegisterRepositoryImpl : public CashRegisterRepository {
public:
    explicit CashRegisterRepositoryImpl(std::shared_ptr<CashRegisterRemoteDatasource> remote);

    QCoro::Task<QList<CashRegister>> list() override;
    QCoro::Task<CashRegister> create(QString code, QString name, qint64 storeId, IdempotencyKey key) override;
    QCoro::Task<> activate(qint64 id, IdempotencyKey key) override;
    QCoro::Task<> deactivate(qint64 id, IdempotencyKey key) override;
    QCoro::Task<PairingCode> generatePairingCode(qint64 cashRegisterId, IdempotencyKey key) override;

private:
    // Dereferenced without a test by every operation, so it must not be null.
    std::shared_ptr<CashRegisterRemoteDatasource> m_remote;
};

} // namespace zantiro
