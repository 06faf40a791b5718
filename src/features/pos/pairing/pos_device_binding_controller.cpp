/*
 * Holds the binding shown to the till pages and moves it between loading, data and failure. load
 * and clearBinding finish within the call, while pair waits for the server and may go on after the
 * controller is gone. A pairing runs as a write intent kept under a fixed target, so one left
 * without an answer can be taken up by the next press.
 */
#include "features/pos/pairing/pos_device_binding_controller.h"

#include "common/writes/unconfirmed_writes.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "features/pos/pairing/domain/pairing_use_cases.h"

#include <QPointer>

#include <exception>
#include <optional>

namespace zantiro {

PosDeviceBindingController::PosDeviceBindingController(std::shared_ptr<BootstrapPosDeviceUsecase> bootstrap,
    std::shared_ptr<PairCashRegisterUsecase> pair, std::shared_ptr<ClearCashRegisterBindingUsecase> clear,
    std::shared_ptr<ReadBackPairingUsecase> readBack, ProviderContainer& container)
    : StateNotifier<State>(State::loading())
    , m_bootstrap(std::move(bootstrap))
    , m_pair(std::move(pair))
    , m_clear(std::move(clear))
    , m_readBack(std::move(readBack))
    , m_container(container)
{
}

void PosDeviceBindingController::load(qint64 fallbackStoreId)
{
    setState(State::loading());
    try {
        setState(State::data(m_bootstrap->call(fallbackStoreId)));
    } catch (const std::exception&) {
        setState(State::failure(std::current_exception()));
    }
}

QCoro::Task<bool> PosDeviceBindingController::pair(QString deviceName, QString pairingCode, qint64 storeId)
{
    // Turns null if the controller is destroyed during the wait; after it, the state may be set
    // only through this check.
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<PairCashRegisterUsecase> useCase = m_pair;
    const std::shared_ptr<ReadBackPairingUsecase> readBack = m_readBack;
    // Must be read before the loading state replaces it, since a failed pairing puts this binding
    // back.
    const std::optional<PosDeviceBinding> previous
        = state().value() ? std::optional(*state().value()) : std::nullopt;
    const std::optional<qint64> previousRegister = previous ? previous->cashRegisterId : std::nullopt;
    // Held as a local so that the code after the wait does not need the controller's container.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = QStringLiteral("pos/device/pairing");
    // The target is the same whatever code or store is entered, which is how a second press finds
    // the pairing still pending.
    const WriteIntent intent = writes.take(target);
    setState(State::loading());
    // The first function sends the pairing under the key it is given; the second asks the server
    // what it holds. Both capture by value, because they may run after this controller has gone.
    QCoro::Task<WriteResult<PosDeviceBinding>> writing = writeOnce(
        intent,
        [useCase, deviceName, pairingCode, storeId](
            IdempotencyKey key) { return useCase->call(deviceName, pairingCode, storeId, std::move(key)); },
        [readBack, storeId, previousRegister]() { return readBack->call(storeId, previousRegister); });
    const WriteResult<PosDeviceBinding> result = co_await writing;
    // Only a settled intent is dropped; forgetting a pending one would lose the key the next press
    // has to reuse.
    if (!intent.isPending())
        writes.forget(target);
    // Refused as done already, a pairing the server holds is this one; the pairing first sent,
    // settled in place of this one, is the binding as well.
    const bool paired = result.isSaved() || (result.earlierIsSaved() && result.record)
        || (result.status == WriteStatus::alreadyDone && result.record.has_value());
    // On failure the earlier binding returns if there was one, and the error is shown only when
    // there is nothing to go back to.
    if (self)
        setState(paired ? State::data(*result.record)
                        : (previous ? State::data(*previous) : State::failure(result.failure)));
    // Comes after the state change, so the page has left the loading state by the time the caller
    // sees the error.
    if (!paired)
        std::rethrow_exception(result.failure);
    co_return !result.earlier;
}

void PosDeviceBindingController::clearBinding()
{
    const std::optional<PosDeviceBinding> previous
        = state().value() ? std::optional(*state().value()) : std::nullopt;
    try {
        m_clear->call();
        // When no binding was loaded, one is read again after clearing, with store 1 as the
        // fallback, to recover the device id and store.
        setState(
            State::data(previous ? previous->withoutRegister() : m_bootstrap->call(1).withoutRegister()));
    } catch (const std::exception&) {
        // The state is settled before the error goes on to the caller: the old binding stays on
        // show, or the failure if there was none.
        setState(previous ? State::data(*previous) : State::failure(std::current_exception()));
        throw;
    }
}

} // namespace zantiro
