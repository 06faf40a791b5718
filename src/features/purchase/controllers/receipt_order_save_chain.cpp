#include "features/purchase/controllers/receipt_order_save_chain.h"

#include "core/network/write_once.h"
#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/controllers/receipt_order_writes.h"
#include "features/purchase/domain/receipt_order/get_achats_use_case.h"

#include <QCoroSignal>
#include <QPointer>

#include <stdexcept>

namespace zantiro {

struct ReceiptOrderSaveChain::State {
    QPointer<AchatController> controller;
    std::optional<qint64> id;
    bool busy = false;
    bool closed = false;
    // The document's creation: kept while its answer is lost, so the next save cannot create it twice.
    WriteIntent creating;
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
    const std::shared_ptr<GetAchatsUseCase> useCase = state->controller->useCase();
    const Achat sent = *achat;
    QCoro::Task<WriteResult<Achat>> adding = writeOnce(
        state->creating, [useCase, sent](IdempotencyKey key) { return useCase->add(sent, key); },
        [useCase, sent]() { return receipt_order_writes::findDraft(useCase, sent); });
    const WriteResult<Achat> created = co_await adding;
    if (!created.isSaved() || !created.record || !created.record->id) {
        if (created.failure)
            std::rethrow_exception(created.failure);
        throw std::runtime_error("Le BE n'a pas pu être enregistré.");
    }
    state->id = created.record->id;
    if (created.status == WriteStatus::saved && !created.retried)
        co_return created.record;
    // Found, or given back for an earlier attempt: it may hold less than the page now does.
    QCoro::Task<Achat> updating = useCase->update(*state->id, sent);
    Achat stored = co_await updating;
    co_return stored;
}

} // namespace zantiro
