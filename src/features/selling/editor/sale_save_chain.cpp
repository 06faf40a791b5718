#include "features/selling/editor/sale_save_chain.h"

#include "features/selling/public/vente_controller.h"

#include <QCoroSignal>

#include <exception>

namespace zantiro {

struct SaleSaveChain::State {
    VenteController* controller = nullptr;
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
                QCoro::Task<SalePtr> pending = state->controller->add(sent);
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

} // namespace zantiro
