#include "features/stock/stock_exit/stock_exit_save_chain.h"

#include "features/stock/stock_exit/stock_exit_controller.h"
#include "features/stock/stock_exit/stock_exit_writes.h"

#include <QCoroSignal>
#include <QPointer>

namespace zantiro {

struct StockExitSaveChain::State {
    QPointer<StockExitController> controller;
    std::optional<qint64> id;
    bool busy = false;
    bool closed = false;
    // The creation: one intent until the server has the exit, whichever save sends it. An update:
    // one intent per body, kept while its outcome is unknown, so that the same body sent again
    // goes under its key; another body is another intent.
    UnconfirmedWrites writes;
    StockExitSaveGate gate;
};

StockExitSaveChain::StockExitSaveChain(
    StockExitController& controller, UnconfirmedWrites writes, std::optional<qint64> id)
    : m_state(std::make_shared<State>())
{
    m_state->controller = &controller;
    m_state->writes = std::move(writes);
    m_state->id = id;
}

StockExitSaveChain::~StockExitSaveChain()
{
    m_state->closed = true;
    emit m_state->gate.released();
}

std::optional<qint64> StockExitSaveChain::id() const { return m_state->id; }

bool StockExitSaveChain::isSaving() const { return m_state->busy; }

QCoro::Task<std::optional<StockExit>> StockExitSaveChain::save(Body body)
{
    return run(m_state, std::move(body));
}

QCoro::Task<std::optional<StockExit>> StockExitSaveChain::run(std::shared_ptr<State> state, Body body)
{
    while (state->busy && !state->closed)
        co_await qCoro(&state->gate, &StockExitSaveGate::released);
    if (state->closed || !state->controller)
        co_return std::nullopt;
    std::optional<StockExit> exit = body(state->id);
    if (!exit)
        co_return std::nullopt;
    state->busy = true;
    struct Release {
        State& s;
        ~Release()
        {
            s.busy = false;
            emit s.gate.released();
        }
    } release { *state };
    StockExitController* controller = state->controller.data();
    if (state->id) {
        QCoro::Task<StockExit> updating = update(state, *exit);
        co_return co_await updating;
    }
    UnconfirmedWrites writes = state->writes;
    const QString target = stockExitCreateTarget();
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<StockExit>> creating = createStockExit(controller, intent, *exit);
    const WriteResult<StockExit> created = co_await creating;
    if (intent.isPending())
        writes.keep(target, *exit);
    else
        writes.forget(target);
    const bool made = created.record && created.record->id;
    // The exit first sent, settled in place of what is sent now (lines added since): made.
    const bool earlierMade = made && created.earlierIsSaved();
    // Refused as done after a retry, and found: the earlier attempt made it.
    const bool madeBefore
        = made && created.status == WriteStatus::alreadyDone && created.retried && created.found;
    if (!(made && created.isSaved()) && !earlierMade && !madeBefore)
        std::rethrow_exception(created.failure ? created.failure
                                               : std::make_exception_ptr(EmptyAnswerError(
                                                   QStringLiteral("Le bon de sortie n'est pas confirmé."))));
    state->id = created.record->id;
    // Given back or found, what the server holds is the first request's: what was typed since goes
    // as the exit's update, under a new key.
    const bool asFirstSent
        = earlierMade || madeBefore || created.retried || created.status == WriteStatus::found;
    if (!asFirstSent || exitHoldsWhatWasSent(*created.record, *exit) || !state->controller)
        co_return created.record;
    exit->id = state->id;
    QCoro::Task<StockExit> updating = update(state, *exit);
    co_return co_await updating;
}

// A lost answer is settled by the exit read again; unsettled, the failure is raised and the same
// body's next save retries it under its key.
QCoro::Task<StockExit> StockExitSaveChain::update(std::shared_ptr<State> state, StockExit exit)
{
    UnconfirmedWrites writes = state->writes;
    const QString target = stockExitUpdateTarget(*state->id);
    if (const std::optional<StockExit> earlier = writes.first<StockExit>(target);
        !earlier || !sameExitBody(*earlier, exit))
        writes.forget(target);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<StockExit>> updating
        = updateStockExit(state->controller.data(), intent, *state->id, exit);
    WriteResult<StockExit> result = co_await updating;
    if (intent.isPending())
        writes.keep(target, exit);
    else
        writes.forget(target);
    if (result.isSaved() && result.record)
        co_return std::move(*result.record);
    std::rethrow_exception(result.failure ? result.failure
                                          : std::make_exception_ptr(EmptyAnswerError(
                                              QStringLiteral("Le bon de sortie n'est pas confirmé."))));
}

} // namespace zantiro
