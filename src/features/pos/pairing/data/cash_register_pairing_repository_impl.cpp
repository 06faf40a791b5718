/*
 * Joins the binding stored on this computer with the pairing the server holds. bootstrap builds
 * the binding from local data alone, while pair and readBackPairing ask the server, save the
 * register they get locally and return the matching binding. What they save is what a later
 * bootstrap reads. The device id comes from the local store, which creates one when needed, before
 * any request goes out.
 */
#include "features/pos/pairing/data/cash_register_pairing_repository_impl.h"

#include "core/util/json_read.h"
#include "features/pos/data/pos_device_local_datasource.h"
#include "features/pos/pairing/data/cash_register_pairing_remote_datasource.h"

#include <QVariant>

namespace zantiro {

namespace {

// An absent or null entry means none, but a value of another type is refused rather than
// converted: the text "12" throws, and so does a number held as a plain int.
std::optional<qint64> storedInt(const QVariantMap& raw, const QString& key)
{
    const QVariant value = raw.value(key);
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() != QMetaType::LongLong)
        throw JsonTypeError(QStringLiteral("\"%1\" is not an integer").arg(key));
    return value.toLongLong();
}

std::optional<QString> storedText(const QVariantMap& raw, const QString& key)
{
    const QVariant value = raw.value(key);
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() != QMetaType::QString)
        throw JsonTypeError(QStringLiteral("\"%1\" is not a text").arg(key));
    return value.toString();
}

} // namespace

CashRegisterPairingRepositoryImpl::CashRegisterPairingRepositoryImpl(
    std::shared_ptr<PosDeviceLocalDatasource> local,
    std::shared_ptr<CashRegisterPairingRemoteDatasource> remote)
    : m_local(std::move(local))
    , m_remote(std::move(remote))
{
}

// The fallback store only fills the returned binding and is not saved here. The reads may throw
// halfway, in which case the caller gets no binding at all.
PosDeviceBinding CashRegisterPairingRepositoryImpl::bootstrap(qint64 fallbackStoreId)
{
    PosDeviceBinding binding;
    binding.deviceUuid = m_local->getOrCreateDeviceUuid();
    binding.storeId = m_local->getStoreId().value_or(fallbackStoreId);
    const QVariantMap raw = m_local->readBindingRaw();
    binding.cashRegisterId = storedInt(raw, QStringLiteral("cashRegisterId"));
    binding.cashRegisterCode = storedText(raw, QStringLiteral("cashRegisterCode"));
    binding.cashRegisterName = storedText(raw, QStringLiteral("cashRegisterName"));
    binding.pairedAtIso = storedText(raw, QStringLiteral("pairedAtIso"));
    return binding;
}

namespace {

// Turns an empty time in the reply into none, so that the binding does not carry an empty text as
// a pairing time.
std::optional<QString> timeOrNone(const QString& pairedAt)
{
    return pairedAt.isEmpty() ? std::nullopt : std::optional(pairedAt);
}

} // namespace

QCoro::Task<PosDeviceBinding> CashRegisterPairingRepositoryImpl::pair(
    QString deviceName, QString pairingCode, qint64 storeId, IdempotencyKey key)
{
    // Thrown inside a coroutine, this reaches the caller when the task is awaited, not at the call
    // itself.
    if (storeId < 1)
        throw PosCheckError(kStoreMissing);
    // The frame keeps its own shares of both sources, so they outlive the wait even if this
    // repository is destroyed meanwhile.
    const std::shared_ptr<PosDeviceLocalDatasource> local = m_local;
    const std::shared_ptr<CashRegisterPairingRemoteDatasource> remote = m_remote;
    const QString deviceUuid = local->getOrCreateDeviceUuid();
    const PairCashRegisterResponseModel reply
        = co_await remote->pair(std::move(deviceName), deviceUuid, std::move(pairingCode), storeId, key);
    // If store 3 was sent, a reply of 5 binds store 5, and a reply of 0 binds store 3.
    const qint64 boundStore = reply.storeId >= 1 ? reply.storeId : storeId;
    local->saveBinding(reply.cashRegisterId, reply.code, reply.name, reply.pairedAt, boundStore);
    co_return PosDeviceBinding { reply.deviceUuid, boundStore, reply.cashRegisterId, reply.code, reply.name,
        timeOrNone(reply.pairedAt) };
}

QCoro::Task<std::optional<PosDeviceBinding>> CashRegisterPairingRepositoryImpl::readBackPairing(
    qint64 storeId, std::optional<qint64> previousRegister)
{
    const std::shared_ptr<PosDeviceLocalDatasource> local = m_local;
    const std::shared_ptr<CashRegisterPairingRemoteDatasource> remote = m_remote;
    const QString deviceUuid = local->getOrCreateDeviceUuid();
    const std::optional<PairCashRegisterResponseModel> held = co_await remote->pairedRegister(deviceUuid);
    // An empty previousRegister equals no id, so any register found then counts as new. If the
    // device had register 4, finding 4 gives none and finding 7 is saved; with no previous
    // register, 4 is saved too. The stored binding is left untouched when none is returned.
    if (!held || held->cashRegisterId < 1 || held->cashRegisterId == previousRegister)
        co_return std::nullopt;
    const qint64 boundStore = held->storeId >= 1 ? held->storeId : storeId;
    // The register list gives no pairing time, so an empty text is passed to the store and the
    // returned binding has none.
    local->saveBinding(held->cashRegisterId, held->code, held->name, QString(), boundStore);
    co_return PosDeviceBinding { deviceUuid, boundStore, held->cashRegisterId, held->code, held->name, {} };
}

void CashRegisterPairingRepositoryImpl::clearBinding() { m_local->clearBinding(); }

} // namespace zantiro
