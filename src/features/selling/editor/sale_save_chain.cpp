#include "features/selling/editor/sale_save_chain.h"

#include "core/network/write_once.h"
#include "features/selling/public/vente_controller.h"

#include <QCoroSignal>

#include <exception>

namespace zantiro {

struct SaleSaveChain::State {
    VenteController* controller = nullptr;
    // The document's creation, one intent until the server has it: a save retried after a lost
    // answer sends the same key, and one found by reading back takes its id.
    WriteIntent create;
    std::optional<qint64> id;
    SalePtr saved;
    bool closed = false;
    std::shared_ptr<SaleSaveTurn> last;
};

SaleSaveChain::SaleSaveChain(VenteController& controller, std::optional<qint64> saleId)
    : m_state(std::make_shared<State>())
{
    m_state->controller = &controller;
    m_state->id = saleId;
}

SaleSaveChain::~SaleSaveChain() { m_state->closed = true; }

std::optional<qint64> SaleSaveChain::saleId() const { return m_state->id; }

SalePtr SaleSaveChain::saved() const { return m_state->saved; }

void SaleSaveChain::setSaved(SalePtr sale)
{
    if (sale && sale->id)
        m_state->id = sale->id;
    m_state->saved = std::move(sale);
}

bool SaleSaveChain::isSaving() const { return m_state->last && !m_state->last->done; }

QCoro::Task<SalePtr> SaleSaveChain::save(Body body) { return run(m_state, std::move(body)); }

QCoro::Task<SalePtr> SaleSaveChain::run(std::shared_ptr<State> state, Body body)
{
    const std::shared_ptr<SaleSaveTurn> previous = state->last;
    const auto turn = std::make_shared<SaleSaveTurn>();
    state->last = turn;
    if (previous && !previous->done)
        co_await qCoro(previous.get(), &SaleSaveTurn::finished);

    SalePtr answer;
    std::exception_ptr error;
    try {
        const SalePtr sent = state->closed ? nullptr : body(state->saved);
        if (sent) {
            if (state->id) {
                QCoro::Task<SalePtr> pending = state->controller->update(*state->id, sent);
                answer = co_await pending;
            } else {
                QCoro::Task<SalePtr> pending = create(*state, sent);
                answer = co_await pending;
            }
            if (answer->id)
                state->id = answer->id;
            state->saved = answer;
        }
    } catch (...) {
        error = std::current_exception();
    }
    // The next save starts from here, with the id this one left.
    turn->done = true;
    emit turn->finished();
    if (error)
        std::rethrow_exception(error);
    co_return answer;
}

QCoro::Task<SalePtr> SaleSaveChain::create(State& state, SalePtr sent)
{
    VenteController* controller = state.controller;
    const bool retried = state.create.isPending();
    QCoro::Task<WriteResult<SalePtr>> creating = writeOnce(
        state.create,
        [controller, sent](IdempotencyKey key) { return controller->add(sent, std::move(key)); },
        [controller, sent]() -> QCoro::Task<std::optional<SalePtr>> {
            QCoro::Task<SalePtr> reading = controller->findDraftAsSent(sent);
            const SalePtr found = co_await reading;
            co_return found ? std::optional<SalePtr>(found) : std::nullopt;
        });
    const WriteResult<SalePtr> created = co_await creating;
    // Refused as done after a retry, and found: the earlier attempt created it.
    if (!created.isSaved()
        && !(created.status == WriteStatus::alreadyDone && created.retried && created.record
            && *created.record))
        std::rethrow_exception(created.failure);
    SalePtr answer = *created.record;
    // A replay gives back the draft as the first attempt wrote it: what is sent now goes on it.
    if (retried && created.status == WriteStatus::saved && answer && answer->id) {
        QCoro::Task<SalePtr> updating = controller->update(*answer->id, sent);
        answer = co_await updating;
    }
    co_return answer;
}

} // namespace zantiro
