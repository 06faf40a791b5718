#include "features/stock/stock_exit/stock_exit_save_chain.h"

#include "features/stock/stock_exit/stock_exit_controller.h"

#include <QCoroSignal>
#include <QPointer>

namespace zantiro {

struct StockExitSaveChain::State {
    QPointer<StockExitController> controller;
    std::optional<qint64> id;
    bool busy = false;
    bool closed = false;
    StockExitSaveGate gate;
};

StockExitSaveChain::StockExitSaveChain(StockExitController& controller, std::optional<qint64> id)
    : m_state(std::make_shared<State>())
{
    m_state->controller = &controller;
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
    if (state->id) {
        QCoro::Task<StockExit> updating = state->controller->update(*state->id, *exit);
        StockExit stored = co_await updating;
        co_return stored;
    }
    QCoro::Task<StockExit> adding = state->controller->add(*exit);
    StockExit created = co_await adding;
    if (created.id)
        state->id = created.id;
    co_return created;
}

} // namespace zantiro
