#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/network/write_intent.h"
#include "core/state/async_value.h"
#include "core/state/providers.h"
#include "core/state/state_notifier.h"
#include "features/inventory/public/inventory.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace zantiro {

class BackToDraftInventory;
class CancelInventory;
class DeleteLine;
class GetInventory;
class StartInventory;
class UpsertLine;
class ValidateInventory;

// The one count the sheet shows, and the sheet's changes to it. A counted quantity or a deleted
// line changes that line of the count held, from the server's answer (the line as it now stands),
// so a scan costs the same in a count of ten lines as in a whole warehouse; a status change reads
// the count again. A change the server refused raises its error and changes nothing; one whose
// answer was lost (no answer, a server failure, an answer that does not read) reads the count
// again first, so the sheet shows what the server holds, then raises. Writes to one line that
// overlap may be answered in any order: once the last is answered, the count is read again.
class InventoryDetailController final : public StateNotifier<AsyncValue<Inventory>> {
public:
    using State = AsyncValue<Inventory>;

    struct UseCases {
        std::shared_ptr<GetInventory> get;
        std::shared_ptr<UpsertLine> upsertLine;
        std::shared_ptr<DeleteLine> deleteLine;
        std::shared_ptr<StartInventory> start;
        std::shared_ptr<BackToDraftInventory> backToDraft;
        std::shared_ptr<ValidateInventory> validate;
        std::shared_ptr<CancelInventory> cancel;
    };

    InventoryDetailController(UseCases useCases, UnconfirmedWrites writes);

    qint64 id() const { return m_id; }
    // The count to show; set before the first load.
    void setId(qint64 id);

    // A failure is the error state, never raised; of overlapping loads the last started wins.
    QCoro::Task<> load();

    // One scan is one intent: the page gives the intent of a scan whose outcome stayed unknown
    // back for its retry. A lost answer is settled by reading the count: the line counted by this
    // scan's quantity more than it held is the scan done.
    QCoro::Task<> incrementByScan(qint64 productId, double quantity, WriteIntent intent);
    // A quantity set and a line's deletion are each one intent the page keeps for the retry of
    // one whose outcome stayed unknown. A lost answer is settled by reading the count: the line
    // holding the quantity set is saved, the line gone is deleted (and a retry answered 404 too).
    QCoro::Task<> setRealQty(qint64 productId, double quantity, WriteIntent intent);
    QCoro::Task<> deleteLine(qint64 productId, WriteIntent intent);
    // A lost answer is settled by the count read again at the status asked for; unsettled, the
    // failure is raised and the retry goes under the same key.
    QCoro::Task<> start();
    QCoro::Task<> backToDraft();
    QCoro::Task<> validate();
    QCoro::Task<> cancel();
    // The step to that status went and its outcome is still unknown.
    bool stepUnknown(const QString& status) const { return m_writes.isPending(stepTarget(m_id, status)); }

    // Whether a failed change surely left the count as it was: the server answered with a refusal
    // (4xx), or nothing was sent.
    static bool wasRefused(const std::exception_ptr& failure);

    // While listeners hear of a count where one line alone changed, in its place: that line's
    // index, so that a sheet of thousands of lines tells its one tile. None for any other change.
    std::optional<qsizetype> lineChangedInPlace() const { return m_changedInPlace; }

private:
    // A status step, then the count read again.
    template <class Step> QCoro::Task<> changeStatus(std::shared_ptr<Step> UseCases::*step, QString status);
    // Runs a write to one line; `answered` puts its answer into the count held. A lost answer
    // whose count, read again, shows the write done (`doneIn`) ends done, its intent settled.
    template <class T>
    QCoro::Task<> thenShowLine(qint64 productId, QCoro::Task<T> change,
        std::function<void(Inventory&, T&)> answered, std::function<bool(const Inventory&)> doneIn = {},
        WriteIntent intent = {});
    // What became of the count when a write's answer was lost or others to its line overlapped.
    QCoro::Task<> readAgain(std::exception_ptr failure);

    UseCases m_useCases;
    qint64 m_id = 0;
    // Each status change of a count, by the status it asks for: one intent until the server
    // answers it, in the user's unconfirmed writes, so the count opened again (or after another)
    // steps under the same key.
    static QString stepTarget(qint64 id, const QString& status);
    UnconfirmedWrites m_writes;
    LatestAnswer m_loads;
    // Writes still unanswered, by product, and the products written to twice meanwhile.
    QHash<qint64, int> m_writing;
    QSet<qint64> m_overlapped;
    std::optional<qsizetype> m_changedInPlace;
};

// Not keyed by the count: the sheet opened last sets the id. Lives while the sheet watches it;
// ends with the user's session.
extern const StateNotifierProvider<InventoryDetailController> inventoryDetailControllerProvider;

} // namespace zantiro
