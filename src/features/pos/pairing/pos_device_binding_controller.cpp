#include "features/pos/pairing/pos_device_binding_controller.h"

#include "features/pos/pairing/domain/pairing_use_cases.h"

#include <QPointer>

#include <exception>
#include <optional>

namespace zantiro {

PosDeviceBindingController::PosDeviceBindingController(std::shared_ptr<BootstrapPosDeviceUsecase> bootstrap,
    std::shared_ptr<PairCashRegisterUsecase> pair, std::shared_ptr<ClearCashRegisterBindingUsecase> clear)
    : StateNotifier<State>(State::loading())
    , m_bootstrap(std::move(bootstrap))
    , m_pair(std::move(pair))
    , m_clear(std::move(clear))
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

QCoro::Task<> PosDeviceBindingController::pair(QString deviceName, QString pairingCode, qint64 storeId)
{
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<PairCashRegisterUsecase> useCase = m_pair;
    const std::optional<PosDeviceBinding> previous
        = state().value() ? std::optional(*state().value()) : std::nullopt;
    setState(State::loading());
    std::exception_ptr error;
    try {
        const PosDeviceBinding paired
            = co_await useCase->call(std::move(deviceName), std::move(pairingCode), storeId);
        if (self)
            setState(State::data(paired));
        co_return;
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    if (self)
        setState(previous ? State::data(*previous) : State::failure(error));
    std::rethrow_exception(error);
}

void PosDeviceBindingController::clearBinding()
{
    const std::optional<PosDeviceBinding> previous
        = state().value() ? std::optional(*state().value()) : std::nullopt;
    try {
        m_clear->call();
        setState(
            State::data(previous ? previous->withoutRegister() : m_bootstrap->call(1).withoutRegister()));
    } catch (const std::exception&) {
        setState(previous ? State::data(*previous) : State::failure(std::current_exception()));
        throw;
    }
}

} // namespace zantiro
