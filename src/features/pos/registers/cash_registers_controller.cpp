#include "features/pos/registers/cash_registers_controller.h"

#include "core/network/set_once.h"
#include "features/pos/registers/domain/cash_register_use_cases.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace zantiro {

CashRegistersController::CashRegistersController(UseCases useCases)
    : StateNotifier<State>(State::loading())
    , m_useCases(std::move(useCases))
{
}

QCoro::Task<> CashRegistersController::load()
{
    const std::uint64_t load = ++m_loads;
    const std::shared_ptr<GetCashRegistersUseCase> useCase = m_useCases.list;
    QPointer<StateNotifierBase> self = this;
    setState(State::loading());
    std::exception_ptr error;
    try {
        QList<CashRegister> registers = co_await useCase->call();
        // QString's operator< compares UTF-16 code units: "A2" < "B1" < "a1".
        std::stable_sort(registers.begin(), registers.end(),
            [](const CashRegister& a, const CashRegister& b) { return a.code < b.code; });
        if (self && load == m_loads)
            setState(State::data(registers));
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    if (self && load == m_loads)
        setState(State::failure(error));
}

QCoro::Task<> CashRegistersController::setActive(qint64 id, bool active)
{
    QPointer<StateNotifierBase> self = this;
    const UseCases useCases = m_useCases;
    // A switch is a state asked again harmlessly: a lost answer is settled by the register read back.
    std::exception_ptr failure;
    try {
        QCoro::Task<> switching = setOnce(
            [useCases, id, active]() -> QCoro::Task<> {
                if (active)
                    return useCases.activate->call(id);
                return useCases.deactivate->call(id);
            },
            [useCases, id, active]() -> QCoro::Task<bool> {
                QCoro::Task<QList<CashRegister>> reading = useCases.list->call();
                const QList<CashRegister> registers = co_await reading;
                co_return std::any_of(registers.cbegin(), registers.cend(),
                    [id, active](const CashRegister& r) { return r.id == id && r.active == active; });
            });
        co_await switching;
    } catch (...) {
        failure = std::current_exception();
    }
    // Unsettled, it may still have been done: the list shows what the server holds.
    if (self && (!failure || classifyWriteFailure(failure) == WriteFailure::unknown))
        co_await load();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> CashRegistersController::create(QString code, QString name, IdempotencyKey key)
{
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<CreateCashRegisterUseCase> useCase = m_useCases.create;
    co_await useCase->call(std::move(code), std::move(name), std::move(key));
    if (self)
        co_await load();
}

QCoro::Task<bool> CashRegistersController::holdsRegister(QString code)
{
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<GetCashRegistersUseCase> useCase = m_useCases.list;
    QCoro::Task<QList<CashRegister>> reading = useCase->call();
    const QList<CashRegister> registers = co_await reading;
    if (self)
        co_await load();
    co_return std::any_of(
        registers.cbegin(), registers.cend(), [&code](const CashRegister& r) { return r.code == code; });
}

QCoro::Task<PairingCode> CashRegistersController::generatePairing(qint64 id)
{
    const std::shared_ptr<GeneratePairingCodeUseCase> useCase = m_useCases.pairingCode;
    co_return co_await useCase->call(id);
}

} // namespace zantiro
