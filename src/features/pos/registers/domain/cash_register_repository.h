/*
 * Defines what the use cases need from register storage, without naming the server or JSON. The
 * operations are coroutines, and those that change something take an idempotency key supplied by
 * the caller.
 */
#pragma once

#include "core/network/write_intent.h"

#include "features/pos/registers/domain/cash_register.h"

#include <QCoroTask>
#include <QList>

namespace zantiro {

class CashRegisterRepository {
public:
    virtual ~CashRegisterRepository() = default;

    virtual QCoro::Task<QList<CashRegister>> list() = 0;
    virtual QCoro::Task<CashRegister> create(QString code, QString name, qint64 storeId, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<> activate(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<> deactivate(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<PairingCode> generatePairingCode(qint64 cashRegisterId, IdempotencyKey key) = 0;
};

} // namespace zantiro
