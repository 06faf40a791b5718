#pragma once

#include "common/writes/unconfirmed_writes.h"

#include "features/purchase/public/achat.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace zantiro {

class AchatController;

// Wakes the saves waiting for their turn.
class ReceiptOrderSaveGate final : public QObject {
    Q_OBJECT

signals:
    void released();
};

// The draft saves of one receipt order, one at a time: a save started while another is on its way
// waits for its end and then goes to the id it left, so an autosave, Ctrl+S, a phone scan and a
// validation that overlap create the document once.
class ReceiptOrderSaveChain {
public:
    // Built when the save's turn comes, with the id known then; none sends nothing. What it throws
    // is the save's failure.
    using Body = std::function<std::optional<Achat>(std::optional<qint64> id)>;

    // The creation and the updates wait in the user's unconfirmed writes while their outcome is
    // unknown: an editor opened again goes under their keys.
    ReceiptOrderSaveChain(AchatController& controller, UnconfirmedWrites writes, std::optional<qint64> id);
    // The saves still waiting send nothing.
    ~ReceiptOrderSaveChain();
    ReceiptOrderSaveChain(const ReceiptOrderSaveChain&) = delete;
    ReceiptOrderSaveChain& operator=(const ReceiptOrderSaveChain&) = delete;

    std::optional<qint64> id() const;
    bool isSaving() const;

    // POST without an id, else PUT to it; the answer, or none when the body was none. A failure
    // leaves the id as it was.
    QCoro::Task<std::optional<Achat>> save(Body body);

private:
    struct State;
    struct Release;
    static QCoro::Task<std::optional<Achat>> run(std::shared_ptr<State> state, Body body);
    static QCoro::Task<Achat> update(std::shared_ptr<State> state, Achat achat);

    std::shared_ptr<State> m_state;
};

} // namespace zantiro
