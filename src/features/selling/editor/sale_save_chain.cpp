#include "features/selling/editor/sale_save_chain.h"

#include "core/network/write_once.h"
#include "features/selling/public/sale_model.h"
#include "features/selling/public/vente_controller.h"

#include <QCoroSignal>
#include <QDebug>
#include <QJsonDocument>

#include <exception>

namespace zantiro {

namespace {

QJsonObject bodyOf(const Sale& sale) { return SaleModel::fromEntity(sale).toJson(); }

bool sameSaleBody(const Sale& a, const Sale& b) { return bodyOf(a) == bodyOf(b); }

// A new sale's creation, the user's one until the server has it, and a draft's update.
const QString kCreateTarget = QStringLiteral("sales/create");
QString updateTarget(qint64 id) { return QStringLiteral("sales/%1/update").arg(id); }

} // namespace

struct SaleSaveChain::State {
    VenteController* controller = nullptr;
    // The document's creation, one intent until the server has it: a save retried after a lost
    // answer sends the same key, and one found by reading back takes its id. An update: one
    // intent per body, kept while its outcome is unknown with what it sent, so that the same body
    // sent again goes under its key; another body is another intent.
    UnconfirmedWrites writes;
    std::optional<qint64> id;
    SalePtr saved;
    bool closed = false;
    std::shared_ptr<SaleSaveTurn> last;
};

SaleSaveChain::SaleSaveChain(
    VenteController& controller, UnconfirmedWrites writes, std::optional<qint64> saleId)
    : m_state(std::make_shared<State>())
{
    m_state->controller = &controller;
    m_state->writes = std::move(writes);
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
                QCoro::Task<SalePtr> pending = update(*state, *state->id, sent);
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
    UnconfirmedWrites writes = state.writes;
    const WriteIntent intent = writes.take(kCreateTarget);
    const bool retried = intent.isPending();
    QCoro::Task<WriteResult<SalePtr>> creating = writeOnce(
        intent, [controller, sent](IdempotencyKey key) { return controller->add(sent, std::move(key)); },
        [controller, sent]() -> QCoro::Task<std::optional<SalePtr>> {
            QCoro::Task<SalePtr> reading = controller->findDraftAsSent(sent);
            const SalePtr found = co_await reading;
            co_return found ? std::optional<SalePtr>(found) : std::nullopt;
        });
    const WriteResult<SalePtr> created = co_await creating;
    if (intent.isPending())
        writes.keep(kCreateTarget, sent);
    else
        writes.forget(kCreateTarget);
    // The draft first sent, settled in place of what is sent now (the lines changed since): made.
    const bool earlierMade = created.earlierIsSaved() && created.record && *created.record;
    // Refused as done after a retry, and found: the earlier attempt created it.
    if (!created.isSaved() && !earlierMade
        && !(created.status == WriteStatus::alreadyDone && created.retried && created.record
            && *created.record))
        std::rethrow_exception(created.failure);
    SalePtr answer = *created.record;
    // A replay gives back the draft as the first attempt wrote it: what is sent now goes on it.
    if ((earlierMade || (retried && created.status == WriteStatus::saved)) && answer && answer->id) {
        QCoro::Task<SalePtr> updating = update(state, *answer->id, sent);
        answer = co_await updating;
    }
    co_return answer;
}

// A lost answer is settled by the sale read again by its id; unsettled, the failure is raised and
// the same body's next save retries it under its key.
QCoro::Task<SalePtr> SaleSaveChain::update(State& state, qint64 id, SalePtr sent)
{
    VenteController* controller = state.controller;
    UnconfirmedWrites writes = state.writes;
    const QString target = updateTarget(id);
    if (const std::optional<SalePtr> earlier = writes.first<SalePtr>(target);
        !earlier || !*earlier || !sameSaleBody(**earlier, *sent))
        writes.forget(target);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<SalePtr>> updating = writeOnce(
        intent,
        [controller, id, sent](IdempotencyKey key) { return controller->update(id, sent, std::move(key)); },
        [controller, id, sent]() -> QCoro::Task<std::optional<SalePtr>> {
            QCoro::Task<SalePtr> reading = controller->findById(id);
            const SalePtr stored = co_await reading;
            co_return stored&& saleHoldsAsSent(*stored, *sent) ? std::optional<SalePtr>(stored)
                                                               : std::nullopt;
        });
    const WriteResult<SalePtr> result = co_await updating;
    if (intent.isPending())
        writes.keep(target, sent);
    else
        writes.forget(target);
    if (result.isSaved() && result.record && *result.record)
        co_return *result.record;
    std::rethrow_exception(result.failure
            ? result.failure
            : std::make_exception_ptr(EmptyAnswerError(QStringLiteral("La vente n'est pas confirmée."))));
}

} // namespace zantiro
