#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "features/selling/public/sale.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace zantiro {

class VenteController;

// One save's place in the chain: done once its request has ended.
class SaleSaveTurn final : public QObject {
    Q_OBJECT

public:
    bool done = false;

signals:
    void finished();
};

// The saves of one document, one at a time: a save started while another runs waits for its end
// and then goes to the id it left, so a new document is created once however the autosave, the
// explicit save, the validation and the PDF's save overlap. It keeps the document's id and the
// server's last answer.
class SaleSaveChain {
public:
    // Builds the body when the save's turn comes, from the last answer (none before the first
    // save); a null body sends nothing.
    using Body = std::function<SalePtr(const SalePtr& saved)>;

    // The creation and the updates wait in the user's unconfirmed writes while their outcome is
    // unknown: an editor opened again goes under their keys.
    SaleSaveChain(VenteController& controller, UnconfirmedWrites writes, std::optional<qint64> saleId = {});
    // The saves still waiting send nothing; the one on its way ends unheard.
    ~SaleSaveChain();
    SaleSaveChain(const SaleSaveChain&) = delete;
    SaleSaveChain& operator=(const SaleSaveChain&) = delete;

    std::optional<qint64> saleId() const;
    SalePtr saved() const;
    // A document read from the server becomes the last answer.
    void setSaved(SalePtr sale);
    bool isSaving() const;

    // POST for a document without id, else PUT to its id; gives the answer, or null when the body
    // was null. A failure leaves the id and the last answer as they were. The POST is one write
    // intent until the server has the document: after a lost answer the draft is looked for, and
    // found it gives its id; not found, the next save retries under the same key.
    QCoro::Task<SalePtr> save(Body body);

private:
    struct State;
    static QCoro::Task<SalePtr> run(std::shared_ptr<State> state, Body body);
    static QCoro::Task<SalePtr> create(State& state, SalePtr sent);
    static QCoro::Task<SalePtr> update(State& state, qint64 id, SalePtr sent);

    std::shared_ptr<State> m_state;
};

} // namespace zantiro
