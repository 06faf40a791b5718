#include "features/purchase/controllers/receipt_order_save_chain.h"

#include "core/network/write_once.h"
#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/controllers/receipt_order_writes.h"
#include "features/purchase/data/receipt_order/achat_model.h"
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
    // The document's creation: kept while its answer is lost, so the next save cannot create it
    // twice. An update: one intent per body, kept while its outcome is unknown, so that the same
    // body sent again goes under its key; another body is another intent.
    UnconfirmedWrites writes;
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

ReceiptOrderSaveChain::ReceiptOrderSaveChain(
    AchatController& controller, UnconfirmedWrites writes, std::optional<qint64> id)
    : m_state(std::make_shared<State>())
{
    m_state->controller = &controller;
    m_state->writes = std::move(writes);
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
        QCoro::Task<Achat> updating = update(state, *achat);
        co_return co_await updating;
    }
    const std::shared_ptr<GetAchatsUseCase> useCase = state->controller->useCase();
    const Achat sent = *achat;
    UnconfirmedWrites writes = state->writes;
    const QString target = receipt_order_writes::createTarget();
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<Achat>> adding = writeOnce(
        intent, [useCase, sent](IdempotencyKey key) { return useCase->add(sent, key); },
        [useCase, sent]() { return receipt_order_writes::findDraft(useCase, sent); });
    const WriteResult<Achat> created = co_await adding;
    if (intent.isPending())
        writes.keep(target, sent);
    else
        writes.forget(target);
    // The draft first sent, settled in place of what is sent now (the lines added since): made.
    const bool earlierMade = created.earlierIsSaved() && created.record && created.record->id;
    if ((!created.isSaved() && !earlierMade) || !created.record || !created.record->id) {
        if (created.failure)
            std::rethrow_exception(created.failure);
        throw std::runtime_error("Le BE n'a pas pu être enregistré.");
    }
    state->id = created.record->id;
    // Made, given back or found as sent now: the request sent was this one.
    if (!created.earlier)
        co_return created.record;
    // Made as first sent: what the page holds now goes on it as the draft's update, under a key of
    // its own.
    QCoro::Task<Achat> updating = update(state, sent);
    co_return co_await updating;
}

// A lost answer is settled by the draft read again; unsettled, the failure is raised and the same
// body's next save retries it under its key.
QCoro::Task<Achat> ReceiptOrderSaveChain::update(std::shared_ptr<State> state, Achat achat)
{
    const std::shared_ptr<GetAchatsUseCase> useCase = state->controller->useCase();
    const qint64 id = *state->id;
    UnconfirmedWrites writes = state->writes;
    const QString target = receipt_order_writes::updateTarget(id);
    if (const std::optional<Achat> earlier = writes.first<Achat>(target);
        !earlier || AchatModel::fromEntity(*earlier).toJson() != AchatModel::fromEntity(achat).toJson())
        writes.forget(target);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<Achat>> updating = writeOnce(
        intent, [useCase, id, achat](IdempotencyKey key) { return useCase->update(id, achat, key); },
        [useCase, id, achat]() { return receipt_order_writes::findUpdated(useCase, id, achat); });
    WriteResult<Achat> result = co_await updating;
    if (intent.isPending())
        writes.keep(target, achat);
    else
        writes.forget(target);
    if (result.isSaved() && result.record)
        co_return std::move(*result.record);
    if (result.failure)
        std::rethrow_exception(result.failure);
    throw std::runtime_error("Le BE n'a pas pu être enregistré.");
}

} // namespace zantiro
