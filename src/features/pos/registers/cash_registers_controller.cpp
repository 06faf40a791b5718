/*
 * Holds the register list as one async state and runs the writes that change it. Only load()
 * publishes a state; the switch and creation paths end by calling it, so the page follows the
 * server rather than a local guess. Switches and pairing codes go through writeOnce with an intent
 * stored per register, which lets a repeated request continue an unsettled one. The controller can
 * be destroyed while a coroutine waits, so what is needed after a wait is copied into the
 * coroutine first, and members are touched again only after testing a QPointer.
 */
#include "features/pos/registers/cash_registers_controller.h"

#include "core/network/api_error.h"
#include "core/network/write_once.h"
#include "core/util/json_holds.h"
#include "features/pos/registers/data/cash_register_model.h"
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
    // The number taken here marks this call. If loads 1 and 2 overlap, m_loads is 2 when the
    // answer to load 1 arrives, so that answer is dropped whichever order the two finish in.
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
        // The pointer is tested first because m_loads is a member: once the controller is gone it
        // can't be read.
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
    // The entry stays in the table after the call, so the next switch of the same register meets
    // the intent of the previous one. The coroutine then works on its own copy and needs no access
    // to the table after a wait.
    if (!m_switches.contains(id))
        m_switches.insert(id, WriteIntent());
    const WriteIntent intent = m_switches.value(id);
    const auto attempt = [useCases, id, active](IdempotencyKey key) -> QCoro::Task<> {
        if (active)
            return useCases.activate->call(id, std::move(key));
        return useCases.deactivate->call(id, std::move(key));
    };
    // Reads the list back to learn whether the switch took effect. Asked to activate register 7,
    // it gives true only if 7 is listed as active; a register listed as inactive, or not listed at
    // all, gives false.
    const auto holds = [useCases, id, active]() -> QCoro::Task<bool> {
        QCoro::Task<QList<CashRegister>> reading = useCases.list->call();
        const QList<CashRegister> registers = co_await reading;
        co_return std::any_of(registers.cbegin(), registers.cend(),
            [id, active](const CashRegister& r) { return r.id == id && r.active == active; });
    };
    // A conflict keeps the register as it is ("Une session est ouverte sur cette caisse"): a
    // refusal in the server's words, with nothing to read again.
    const WriteRules rules { ReadAfterDone::whenRetried,
        [](const ApiError& error) -> std::optional<WriteFailure> {
            // Only 409 is decided here; for other statuses the empty result expresses no choice.
            if (error.status() == 409)
                return WriteFailure::refused;
            return std::nullopt;
        } };
    QCoro::Task<WriteResult<void>> switching = writeOnce(intent, attempt, holds, rules);
    WriteResult<void> result = co_await switching;
    if (result.earlierIsSaved()) {
        // The switch sent first is on the server: the one asked now is a switch of its own.
        QCoro::Task<WriteResult<void>> again = writeOnce(intent, attempt, holds, rules);
        result = co_await again;
    }
    // Unsettled, it may still have been done: the list shows what the server holds.
    if (self && (result.isSaved() || result.status == WriteStatus::unknown))
        co_await load();
    // Thrown after the reload, so when the caller shows an unknown outcome the list has already
    // been read again.
    if (!result.isSaved())
        std::rethrow_exception(result.failure);
}

QCoro::Task<CashRegister> CashRegistersController::create(QString code, QString name, IdempotencyKey key)
{
    QPointer<StateNotifierBase> self = this;
    const std::shared_ptr<CreateCashRegisterUseCase> useCase = m_useCases.create;
    QCoro::Task<CashRegister> creating = useCase->call(std::move(code), std::move(name), std::move(key));
    const CashRegister created = co_await creating;
    // load() turns its own failure into the error state, so a failed reload does not make a
    // finished creation look failed to the caller.
    if (self)
        co_await load();
    co_return created;
}

QCoro::Task<std::optional<CashRegister>> CashRegistersController::findCreated(QString code, QString name)
{
    QPointer<StateNotifierBase> self = this;
    const UseCases useCases = m_useCases;
    // Comes from the same function the creation asks for its store, so the comparison below uses
    // the store the creation would send to.
    QCoro::Task<std::optional<qint64>> finding = useCases.create->tillStore();
    const std::optional<qint64> store = co_await finding;
    QCoro::Task<QList<CashRegister>> reading = useCases.list->call();
    const QList<CashRegister> registers = co_await reading;
    if (self)
        co_await load();
    if (!store)
        co_return std::nullopt;
    // Both sides written by the creation's own body: a register of that code with another name,
    // store or state is not this creation.
    CashRegisterModel sent;
    sent.code = code;
    sent.name = name;
    sent.active = true;
    sent.storeId = *store;
    // Compares through the creation body, which leaves out id and deviceUuid: neither was known
    // when the request was sent. With POS1 sent for store 3, a POS1 listed in store 4 does not
    // match.
    for (const CashRegister& r : registers) {
        CashRegisterModel listed;
        static_cast<CashRegister&>(listed) = r;
        if (jsonSame(listed.toCreateJson(), sent.toCreateJson()))
            co_return r;
    }
    co_return std::nullopt;
}

QCoro::Task<PairingCode> CashRegistersController::generatePairing(qint64 id)
{
    const std::shared_ptr<GeneratePairingCodeUseCase> useCase = m_useCases.pairingCode;
    if (!m_pairingCodes.contains(id))
        m_pairingCodes.insert(id, WriteIntent());
    // No read-back is passed here, unlike in setActive: a listed register carries no pairing code,
    // so the list could not settle the question.
    QCoro::Task<WriteResult<PairingCode>> asking = writeOnce(m_pairingCodes.value(id),
        [useCase, id](IdempotencyKey key) { return useCase->call(id, std::move(key)); });
    const WriteResult<PairingCode> result = co_await asking;
    if (!result.isSaved())
        std::rethrow_exception(result.failure);
    co_return *result.record;
}

} // namespace zantiro
