/*
 * Makes a count of one product in one warehouse, then sets the counted quantity on its line, as
 * two writes that a later run can resume. The state outlives each run: it holds the id of the
 * count once made, so the next run goes straight to the line, and one write intent for each of the
 * two steps. Both writes go through writeOnce with a second function that looks for the write's
 * effect in what the server holds: a new draft for the first, the line's quantity for the second.
 */
#include "features/inventory/public/targeted_count.h"

#include "core/network/api_error.h"
#include "features/inventory/domain/inventory_repository.h"

#include <QSet>

#include <cmath>
#include <optional>

namespace zantiro {

// Held by shared pointer and handed to the running coroutine, so it stays alive if the
// TargetedCount is destroyed in the middle of a run.
struct TargetedCount::State {
    std::shared_ptr<InventoryRepository> repository;
    qint64 warehouseId = 0;
    qint64 productId = 0;
    WriteIntent creation;
    WriteIntent line;
    // The warehouse's drafts before the count's first attempt; none when they could not be read.
    std::optional<QSet<qint64>> draftsBefore;
    // Set once the creation is saved and cleared when the line's write is answered 404; while it
    // is set, no other count is made.
    std::optional<qint64> inventoryId;
    // The quantity the line's intent stands for; empty until a line is first sent.
    std::optional<double> lineSent;
};

namespace {

const QStringList kDrafts { QStringLiteral("DRAFT") };

// The size is tested first, so first() is not reached on an empty list.
bool countsOnly(const Inventory& inventory, qint64 productId)
{
    return inventory.lines.size() == 1 && inventory.lines.first().productId == productId;
}

// The repository pointer is taken by value: the coroutine's frame then keeps it alive while the
// search is awaited.
QCoro::Task<QSet<qint64>> draftIds(std::shared_ptr<InventoryRepository> repository, qint64 warehouseId)
{
    QCoro::Task<PaginatedResponse<Inventory>> reading = repository->search(warehouseId, 0, kDrafts);
    const PaginatedResponse<Inventory> page = co_await reading;
    QSet<qint64> ids;
    for (const Inventory& inventory : page.content)
        ids.insert(inventory.id);
    co_return ids;
}

// The newest draft of the warehouse, not there before, that counts this product alone.
QCoro::Task<std::optional<Inventory>> madeSince(std::shared_ptr<InventoryRepository> repository,
    qint64 warehouseId, qint64 productId, std::optional<QSet<qint64>> before)
{
    // Without the earlier ids an old draft cannot be told from a new one, so none is reported as
    // found.
    if (!before)
        co_return std::nullopt;
    QCoro::Task<PaginatedResponse<Inventory>> reading = repository->search(warehouseId, 0, kDrafts);
    const PaginatedResponse<Inventory> page = co_await reading;
    // Copied, not referenced, because the page is const and the copy may be replaced below by the
    // count read in full. With 4 and 7 there before and a page of 9, 7, 4, only 9 is looked at.
    for (Inventory inventory : page.content) {
        if (before->contains(inventory.id))
            continue;
        if (inventory.lines.isEmpty()) {
            // A list that leaves the lines out: the count itself says.
            QCoro::Task<Inventory> one = repository->getById(inventory.id);
            inventory = co_await one;
        }
        if (countsOnly(inventory, productId))
            co_return inventory;
    }
    co_return std::nullopt;
}

// Whether the count holds this product at the quantity asked for. The tolerance absorbs rounding
// of doubles: 2.5 matches 2.5000001, but not 2.51.
QCoro::Task<bool> lineCounts(
    std::shared_ptr<InventoryRepository> repository, qint64 inventoryId, qint64 productId, double counted)
{
    QCoro::Task<Inventory> reading = repository->getById(inventoryId);
    const Inventory inventory = co_await reading;
    for (const InventoryLine& line : inventory.lines)
        if (line.productId == productId && std::abs(line.realQty - counted) < 1e-6)
            co_return true;
    co_return false;
}

// An exception_ptr shows its type only when rethrown, hence the throw and catch in place. The
// pointer must not be null; anything but an ApiError counts as not a 404.
bool isNotFound(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        return error.status() == 404;
    } catch (...) {
        return false;
    }
}

// Carries the outcome of a write over to a result of another record type: the WriteEnd part is
// copied, the typed record is left behind and the id takes its place.
template <class T> WriteResult<qint64> endOf(const WriteResult<T>& result, std::optional<qint64> id)
{
    WriteResult<qint64> end;
    static_cast<WriteEnd&>(end) = result;
    end.record = id;
    return end;
}

QCoro::Task<WriteResult<qint64>> runCount(std::shared_ptr<TargetedCount::State> state, double counted);

} // namespace

TargetedCount::TargetedCount(
    std::shared_ptr<InventoryRepository> repository, qint64 warehouseId, qint64 productId)
    : m_state(std::make_shared<State>())
{
    m_state->repository = std::move(repository);
    m_state->warehouseId = warehouseId;
    m_state->productId = productId;
}

// Passes the state on, not this object, so the task does not depend on the TargetedCount that
// started it.
QCoro::Task<WriteResult<qint64>> TargetedCount::run(double counted) { return runCount(m_state, counted); }

namespace {

QCoro::Task<WriteResult<qint64>> runCount(std::shared_ptr<TargetedCount::State> state, double counted)
{
    const std::shared_ptr<InventoryRepository> repository = state->repository;
    const qint64 warehouseId = state->warehouseId;
    const qint64 productId = state->productId;
    if (!state->inventoryId) {
        // A retry's drafts before are those of its first attempt.
        if (!state->creation.isPending() || !state->draftsBefore) {
            // Cleared before the read, so a failed read leaves none and not the ids of an earlier
            // attempt.
            state->draftsBefore.reset();
            try {
                QCoro::Task<QSet<qint64>> reading = draftIds(repository, warehouseId);
                state->draftsBefore = co_await reading;
            } catch (const std::exception&) {
                // Without them a lost answer waits for the retry under the same key.
            }
        }
        // The lambdas capture copies, since they may run after a suspension. The second one
        // compares with the drafts as they stood before the first attempt.
        QCoro::Task<WriteResult<Inventory>> creating = writeOnce(
            state->creation,
            [repository, warehouseId, productId](IdempotencyKey key) {
                return repository->create(warehouseId, QList<qint64> { productId }, std::move(key));
            },
            [repository, warehouseId, productId, before = state->draftsBefore] {
                return madeSince(repository, warehouseId, productId, before);
            });
        const WriteResult<Inventory> created = co_await creating;
        // No id is kept here, so the next run comes back to the creation and does not touch the
        // line.
        if (!created.isSaved() || !created.record)
            co_return endOf(created, std::nullopt);
        state->inventoryId = created.record->id;
    }

    const qint64 inventoryId = *state->inventoryId;
    // Another quantity is another line to set, whatever became of the earlier one.
    if (state->lineSent != counted)
        state->line.renew();
    // A retry with the same quantity keeps the intent, one with another renews it: 12 then 12 is
    // one intent, 12 then 10 is two. The first run renews too, as an empty optional differs from
    // any number.
    state->lineSent = counted;
    QCoro::Task<WriteResult<InventoryLine>> setting = writeOnce(
        state->line,
        [repository, inventoryId, productId, counted](IdempotencyKey key) {
            // The quantity is sent as the value to hold, not as an increment, which is what lets
            // lineCounts recognise the write by the line's quantity alone.
            return repository->upsertLine(inventoryId, productId, std::nullopt, counted, std::move(key));
        },
        [repository, inventoryId, productId, counted] {
            return lineCounts(repository, inventoryId, productId, counted);
        });
    const WriteResult<InventoryLine> set = co_await setting;
    if (set.status == WriteStatus::refused && isNotFound(set.failure)) {
        // The count is gone: the next attempt makes another.
        state->inventoryId.reset();
        // Cleared along with the count, so that the same quantity set on the next count goes under
        // a new intent.
        state->lineSent.reset();
    }
    // A refused line gives no id, whatever the reason; for any other end the caller gets the id of
    // the count, even if the line is not known to be saved.
    co_return endOf(set, set.status == WriteStatus::refused ? std::nullopt : std::optional(inventoryId));
}

} // namespace

} // namespace zantiro
