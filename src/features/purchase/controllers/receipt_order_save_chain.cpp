#include "features/purchase/controllers/receipt_order_save_chain.h"

#include "features/purchase/controllers/achat_controller.h"

#include <QCoroSignal>
#include <QPointer>

namespace zantiro {

struct ReceiptOrderSaveChain::State {
    QPointer<AchatController> controller;
    std::optional<qint64> id;
    bool busy = false;
    bool closed = false;
    ReceiptOrderSaveGate gate;
};

struct ReceiptOrderSaveChain::Release {
    bool& busy;
    ReceiptOrderSaveGate& gate;
    ~Release()
    {
        busy = false;
        emit gate.released();
    }
};

ReceiptOrderSaveChain::ReceiptOrderSaveChain(AchatController& controller, std::optional<qint64> id)
    : m_state(std::make_shared<State>())
{
    m_state->controller = &controller;
    m_state->id = id;
}

ReceiptOrderSaveChain::~ReceiptOrderSaveChain()
{
    m_state->closed = true;
    emit m_state->gate.released();
}

std::optional<qint64> ReceiptOrderSaveChain::id() const { return m_state->id; }

bool ReceiptOrderSaveChain::isSaving() const { return m_state->busy; }

QCoro::Task<std::optional<Achat>> ReceiptOrderSaveChain::save(Body body)
{
    return run(m_state, std::move(body));
}

QCoro::Task<std::optional<Achat>> ReceiptOrderSaveChain::run(std::shared_ptr<State> state, Body body)
{
    while (state->busy && !state->closed)
        co_await qCoro(&state->gate, &ReceiptOrderSaveGate::released);
    if (state->closed || !state->controller)
        co_return std::nullopt;
    std::optional<Achat> achat = body(state->id);
    if (!achat)
        co_return std::nullopt;
    state->busy = true;
    Release release { state->busy, state->gate };
    if (state->id) {
        QCoro::Task<Achat> updating = state->controller->update(*state->id, *achat);
        Achat stored = co_await updating;
        co_return stored;
    }
    QCoro::Task<Achat> adding = state->controller->add(*achat);
    Achat created = co_await adding;
    if (created.id)
        state->id = created.id;
    co_return created;
}

} // namespace zantiro
