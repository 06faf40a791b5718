#pragma once

#include "common/writes/unconfirmed_writes.h"

#include "features/stock/stock_exit/domain/stock_exit.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace zantiro {

class StockExitController;

// Wakes the saves waiting for their turn.
class StockExitSaveGate final : public QObject {
    Q_OBJECT

signals:
    void released();
};

// The saves of one exit, one at a time: a save started while another is on its way waits for its
// end and then goes to the id it left, so an autosave, Ctrl+S and a validation that overlap create
// the exit once.
class StockExitSaveChain {
public:
    // Built when the save's turn comes, with the id known then; none sends nothing.
    using Body = std::function<std::optional<StockExit>(std::optional<qint64> id)>;

    // The creation and the updates wait in the user's unconfirmed writes while their outcome is
    // unknown: an editor opened again goes under their keys.
    StockExitSaveChain(StockExitController& controller, UnconfirmedWrites writes, std::optional<qint64> id);
    // The saves still waiting send nothing.
    ~StockExitSaveChain();
    StockExitSaveChain(const StockExitSaveChain&) = delete;
    StockExitSaveChain& operator=(const StockExitSaveChain&) = delete;

    std::optional<qint64> id() const;
    bool isSaving() const;

    // POST without an id, else PUT to it; the answer, or none when the body was none. A failure
    // leaves the id as it was.
    QCoro::Task<std::optional<StockExit>> save(Body body);

private:
    struct State;
    static QCoro::Task<std::optional<StockExit>> run(std::shared_ptr<State> state, Body body);
    static QCoro::Task<StockExit> update(std::shared_ptr<State> state, StockExit exit);

    std::shared_ptr<State> m_state;
};

} // namespace zantiro
