/*
 * Passes each repository call to the remote datasource and converts the models that come back into
 * domain values, so JSON types stay below this layer. Errors thrown by the datasource pass through
 * unchanged, and idempotency keys are moved along rather than made here.
 */
#include "features/pos/registers/data/cash_register_repository_impl.h"

#include "features/pos/registers/data/cash_register_remote_datasource.h"

namespace zantiro {

CashRegisterRepositoryImpl::CashRegisterRepositoryImpl(std::shared_ptr<CashRegisterRemoteDatasource> remote)
    : m_remote(std::move(remote))
{
}

QCoro::Task<QList<CashRegister>> CashRegisterRepositoryImpl::list()
{
    const QList<CashRegisterModel> models = co_await m_remote->list();
    // Keeps the datasource's order; sorting by code happens in the controller.
    QList<CashRegister> registers;
    for (const CashRegisterModel& model : models)
        registers.append(model.toEntity());
    co_return registers;
}

QCoro::Task<CashRegister> CashRegisterRepositoryImpl::create(
    QString code, QString name, qint64 storeId, IdempotencyKey key)
{
    const CashRegisterModel created
        = co_await m_remote->create(std::move(code), std::move(name), storeId, std::move(key));
    co_return created.toEntity();
}

QCoro::Task<> CashRegisterRepositoryImpl::activate(qint64 id, IdempotencyKey key)
{
    co_await m_remote->activate(id, std::move(key));
}

QCoro::Task<> CashRegisterRepositoryImpl::deactivate(qint64 id, IdempotencyKey key)
{
    co_await m_remote->deactivate(id, std::move(key));
}

QCoro::Task<PairingCode> CashRegisterRepositoryImpl::generatePairingCode(
    qint64 cashRegisterId, IdempotencyKey key)
{
    // The conversion keeps the code and its expiry and drops the answer's register id, which the
    // caller already has from its own request.
    const PairingCodeModel answer = co_await m_remote->generatePairingCode(cashRegisterId, std::move(key));
    co_return answer.toEntity();
}

} // namespace zantiro
