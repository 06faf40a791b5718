#include "features/inventory/controllers/inventory_detail_controller.h"

#include "core/network/api_error.h"
#include "core/network/delete_once.h"
#include "core/network/write_once.h"
#include "core/state/latest_read.h"
#include "core/util/json_read.h"
#include "features/inventory/domain/inventory_use_cases.h"
#include "features/inventory/public/inventory_use_cases.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zantiro {

InventoryDetailController::InventoryDetailController(UseCases useCases, UnconfirmedWrites writes)
    : StateNotifier<State>(State::loading())
    , m_useCases(std::move(useCases))
    , m_writes(std::move(writes))
{
}

QString InventoryDetailController::stepTarget(qint64 id, const QString& status)
{
    return QStringLiteral("inventories/%1/step:%2").arg(id).arg(status);
}

bool InventoryDetailController::wasRefused(const std::exception_ptr& failure)
{
    // The key's first request is still being answered, or went with another: nothing says what
    // the server holds.
    if (isKeyInProgress(failure) || isKeyReuse(failure))
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        const int status = error.status().value_or(0);
        return status >= 400 && status < 500;
    } catch (const JsonTypeError&) {
        return false; // a success answer that does not read
    } catch (const std::exception&) {
        return true; // refused here, before anything was sent
    }
}

QCoro::Task<> InventoryDetailController::load()
{
    setState(State::loading());
    return readLatest<Inventory>(m_loads.take(), this, m_useCases.get->call(m_id),
        [this](State state) { setState(std::move(state)); });
}

template <class T>
QCoro::Task<> InventoryDetailController::thenShowLine(qint64 productId, QCoro::Task<T> change,
    std::function<void(Inventory&, T&)> answered, std::function<bool(const Inventory&)> doneIn,
    WriteIntent intent)
{
    QPointer<StateNotifierBase> self = this;
    if (++m_writing[productId] > 1)
        m_overlapped.insert(productId);
    std::exception_ptr failure;
    std::optional<T> answer;
    try {
        answer = co_await change;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // The last write of a line answered settles what it shows: after overlapping writes, whose
    // answers may come in another order than the server carried them out, by reading the count.
    const bool last = --m_writing[productId] == 0;
    const bool overlapped = last && m_overlapped.remove(productId);
    if (last)
        m_writing.remove(productId);
    const bool lost = failure && !wasRefused(failure);
    // A count still being read may have been read before this write.
    if (last && (overlapped || lost || (!failure && !state().hasValue()))) {
        QCoro::Task<> reading = load();
        co_await reading;
        if (self && lost && doneIn && state().hasValue() && doneIn(*state().value())) {
            intent.settle(std::nullopt);
            failure = nullptr;
        }
    } else if (last && !failure) {
        // The count held changes where it lies: a copy of thousands of lines for one would make a
        // scan cost the size of the count.
        changeInPlace([&](State& held) {
            if (held.isLoading() || held.hasError())
                held = State::data(std::move(*held.valueToChange())); // the line answered is news
            QList<InventoryLine>& lines = held.valueToChange()->lines;
            const qsizetype before = lines.size();
            answered(*held.valueToChange(), *answer);
            const auto at = std::find_if(lines.cbegin(), lines.cend(),
                [productId](const InventoryLine& line) { return line.productId == productId; });
            if (lines.size() == before && at != lines.cend())
                m_changedInPlace = at - lines.cbegin();
        });
        m_changedInPlace.reset();
    }
    if (self && failure)
        std::rethrow_exception(failure);
}

namespace {

// The line as the server now holds it, in its place, or last when the count did not have it.
void putAnsweredLine(Inventory& inventory, InventoryLine& line)
{
    for (InventoryLine& held : inventory.lines) {
        if (held.productId == line.productId) {
            held = std::move(line);
            return;
        }
    }
    inventory.lines.append(std::move(line));
}

// The write's answer, or its failure raised: the write saved, or found by its read-back.
template <class T> QCoro::Task<T> answerOf(QCoro::Task<WriteResult<T>> writing)
{
    WriteResult<T> result = co_await writing;
    if (result.isSaved() && result.record)
        co_return std::move(*result.record);
    std::rethrow_exception(result.failure);
}

// The product's line once it counts `expected`; none when the count could not tell.
QCoro::Task<std::optional<InventoryLine>> countedAs(
    std::shared_ptr<GetInventory> get, qint64 inventoryId, qint64 productId, std::optional<double> expected)
{
    if (!expected)
        co_return std::nullopt;
    QCoro::Task<Inventory> reading = get->call(inventoryId);
    const Inventory inventory = co_await reading;
    for (const InventoryLine& line : inventory.lines)
        if (line.productId == productId && std::abs(line.realQty - *expected) < 1e-6)
            co_return line;
    co_return std::nullopt;
}

QCoro::Task<InventoryLine> scanOnce(WriteIntent intent, InventoryDetailController::UseCases useCases,
    qint64 inventoryId, qint64 productId, double quantity, std::optional<double> expected)
{
    QCoro::Task<WriteResult<InventoryLine>> writing = writeOnce(
        intent,
        [upsert = useCases.upsertLine, inventoryId, productId, quantity](IdempotencyKey key) {
            return upsert->call(inventoryId, productId, quantity, std::nullopt, std::move(key));
        },
        [get = useCases.get, inventoryId, productId, expected] {
            return countedAs(get, inventoryId, productId, expected);
        });
    return answerOf(std::move(writing));
}

// The count read again, once it holds the status the step asks for.
QCoro::Task<std::optional<Inventory>> inStatus(std::shared_ptr<GetInventory> get, qint64 id, QString status)
{
    QCoro::Task<Inventory> reading = get->call(id);
    Inventory inventory = co_await reading;
    if (inventory.status == status)
        co_return inventory;
    co_return std::nullopt;
}

// A first attempt refused as done is another's change (the count closed meanwhile): nothing of
// the user's to read, and the sheet stays as it was.
QCoro::Task<Inventory> stepOnce(WriteIntent intent, std::shared_ptr<InventoryStatusChange> step,
    std::shared_ptr<GetInventory> get, qint64 id, QString status)
{
    QCoro::Task<WriteResult<Inventory>> writing = writeOnce(
        intent, [step, id](IdempotencyKey key) { return step->call(id, std::move(key)); },
        [get, id, status] { return inStatus(get, id, status); }, ReadAfterDone::whenRetried);
    return answerOf(std::move(writing));
}

QCoro::Task<InventoryLine> setQuantityOnce(WriteIntent intent, InventoryDetailController::UseCases useCases,
    qint64 inventoryId, qint64 productId, double quantity)
{
    QCoro::Task<WriteResult<InventoryLine>> writing = writeOnce(
        intent,
        [upsert = useCases.upsertLine, inventoryId, productId, quantity](IdempotencyKey key) {
            return upsert->call(inventoryId, productId, std::nullopt, quantity, std::move(key));
        },
        [get = useCases.get, inventoryId, productId, quantity] {
            return countedAs(get, inventoryId, productId, quantity);
        },
        ReadAfterDone::whenRetried);
    return answerOf(std::move(writing));
}

QCoro::Task<bool> lineGone(std::shared_ptr<GetInventory> get, qint64 inventoryId, qint64 productId)
{
    QCoro::Task<Inventory> reading = get->call(inventoryId);
    const Inventory inventory = co_await reading;
    co_return std::none_of(inventory.lines.cbegin(), inventory.lines.cend(),
        [productId](const InventoryLine& line) { return line.productId == productId; });
}

// True once deleted: the write's answer, which the count takes as thenShowLine's others.
QCoro::Task<bool> deleteLineOnce(
    WriteIntent intent, InventoryDetailController::UseCases useCases, qint64 inventoryId, qint64 productId)
{
    QCoro::Task<WriteResult<void>> deleting = deleteOnce(
        intent,
        [remove = useCases.deleteLine, inventoryId, productId](
            IdempotencyKey key) { return remove->call(inventoryId, productId, std::move(key)); },
        [get = useCases.get, inventoryId, productId] { return lineGone(get, inventoryId, productId); },
        ReadAfterDone::whenRetried);
    const WriteResult<void> result = co_await deleting;
    if (!result.isSaved())
        std::rethrow_exception(result.failure);
    co_return true;
}

} // namespace

QCoro::Task<> InventoryDetailController::incrementByScan(
    qint64 productId, double quantity, WriteIntent intent)
{
    // What the line will count once this scan is done, judged on the count held; none while a
    // write of the line is on its way or the count is not read.
    std::optional<double> expected;
    if (state().hasValue() && !m_writing.contains(productId)) {
        expected = quantity;
        for (const InventoryLine& line : state().value()->lines)
            if (line.productId == productId)
                expected = line.realQty + quantity;
    }
    // The count read again after a lost answer settles the scan as its read-back would have.
    std::function<bool(const Inventory&)> doneIn;
    if (expected)
        doneIn = [productId, counted = *expected](const Inventory& inventory) {
            return std::any_of(
                inventory.lines.cbegin(), inventory.lines.cend(), [&](const InventoryLine& line) {
                    return line.productId == productId && std::abs(line.realQty - counted) < 1e-6;
                });
        };
    return thenShowLine<InventoryLine>(productId,
        scanOnce(intent, m_useCases, m_id, productId, quantity, expected), &putAnsweredLine,
        std::move(doneIn), intent);
}

QCoro::Task<> InventoryDetailController::setRealQty(qint64 productId, double quantity, WriteIntent intent)
{
    const auto doneIn = [productId, quantity](const Inventory& inventory) {
        return std::any_of(inventory.lines.cbegin(), inventory.lines.cend(), [&](const InventoryLine& line) {
            return line.productId == productId && std::abs(line.realQty - quantity) < 1e-6;
        });
    };
    return thenShowLine<InventoryLine>(productId,
        setQuantityOnce(intent, m_useCases, m_id, productId, quantity), &putAnsweredLine, doneIn, intent);
}

QCoro::Task<> InventoryDetailController::deleteLine(qint64 productId, WriteIntent intent)
{
    const auto doneIn = [productId](const Inventory& inventory) {
        return std::none_of(inventory.lines.cbegin(), inventory.lines.cend(),
            [productId](const InventoryLine& line) { return line.productId == productId; });
    };
    return thenShowLine<bool>(
        productId, deleteLineOnce(intent, m_useCases, m_id, productId),
        [productId](Inventory& inventory, bool&) {
            inventory.lines.removeIf(
                [productId](const InventoryLine& l) { return l.productId == productId; });
        },
        doneIn, intent);
}

QCoro::Task<> InventoryDetailController::start()
{
    return changeStatus(&UseCases::start, QStringLiteral("IN_PROGRESS"));
}

QCoro::Task<> InventoryDetailController::backToDraft()
{
    return changeStatus(&UseCases::backToDraft, QStringLiteral("DRAFT"));
}

QCoro::Task<> InventoryDetailController::validate()
{
    return changeStatus(&UseCases::validate, QStringLiteral("VALIDATED"));
}

QCoro::Task<> InventoryDetailController::cancel()
{
    return changeStatus(&UseCases::cancel, QStringLiteral("CANCELLED"));
}

void InventoryDetailController::setId(qint64 id) { m_id = id; }

// One intent per step until the server answers it. A lost answer is settled by the count read
// again at the step's status, by the read-back or else by the reading that follows every change.
template <class Step>
QCoro::Task<> InventoryDetailController::changeStatus(std::shared_ptr<Step> UseCases::*step, QString status)
{
    QPointer<StateNotifierBase> self = this;
    UnconfirmedWrites writes = m_writes;
    const QString target = stepTarget(m_id, status);
    const WriteIntent intent = writes.take(target);
    writes.keep(target, status);
    std::exception_ptr failure;
    try {
        QCoro::Task<Inventory> stepping = stepOnce(intent, m_useCases.*step, m_useCases.get, m_id, status);
        co_await stepping;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!intent.isPending())
        writes.forget(target);
    if (!self)
        co_return;
    if (failure && wasRefused(failure))
        std::rethrow_exception(failure);
    QCoro::Task<> reading = load();
    co_await reading;
    if (self && failure && state().hasValue() && state().value()->status == status) {
        writes.forget(target);
        failure = nullptr;
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace zantiro
