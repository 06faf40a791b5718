#include "features/inventory/controllers/inventory_detail_controller.h"

#include "core/network/api_error.h"
#include "core/state/latest_read.h"
#include "core/util/json_read.h"
#include "features/inventory/domain/inventory_use_cases.h"
#include "features/inventory/public/inventory_use_cases.h"

#include <QPointer>

#include <optional>

namespace zantiro {

InventoryDetailController::InventoryDetailController(UseCases useCases)
    : StateNotifier<State>(State::loading())
    , m_useCases(std::move(useCases))
{
}

bool InventoryDetailController::wasRefused(const std::exception_ptr& failure)
{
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

template <class T> QCoro::Task<> InventoryDetailController::thenLoad(QCoro::Task<T> change)
{
    QPointer<StateNotifierBase> self = this;
    std::exception_ptr failure;
    try {
        co_await change;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure && wasRefused(failure))
        std::rethrow_exception(failure);
    QCoro::Task<> reading = load();
    co_await reading;
    if (failure)
        std::rethrow_exception(failure);
}

template <class T>
QCoro::Task<> InventoryDetailController::thenShowLine(
    qint64 productId, QCoro::Task<T> change, std::function<void(Inventory&, T&)> answered)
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
    } else if (last && !failure) {
        Inventory inventory = *state().value();
        answered(inventory, *answer);
        setState(State::data(std::move(inventory)));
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

// True once deleted: the write's answer, which the count takes as thenShowLine's others.
QCoro::Task<bool> lineDeleted(QCoro::Task<> deleting)
{
    co_await deleting;
    co_return true;
}

} // namespace

QCoro::Task<> InventoryDetailController::incrementByScan(qint64 productId, double quantity)
{
    return thenShowLine<InventoryLine>(
        productId, m_useCases.upsertLine->call(m_id, productId, quantity, std::nullopt), &putAnsweredLine);
}

QCoro::Task<> InventoryDetailController::setRealQty(qint64 productId, double quantity)
{
    return thenShowLine<InventoryLine>(
        productId, m_useCases.upsertLine->call(m_id, productId, std::nullopt, quantity), &putAnsweredLine);
}

QCoro::Task<> InventoryDetailController::deleteLine(qint64 productId)
{
    return thenShowLine<bool>(productId, lineDeleted(m_useCases.deleteLine->call(m_id, productId)),
        [productId](Inventory& inventory, bool&) {
            inventory.lines.removeIf(
                [productId](const InventoryLine& l) { return l.productId == productId; });
        });
}

QCoro::Task<> InventoryDetailController::start() { return thenLoad(m_useCases.start->call(m_id)); }

QCoro::Task<> InventoryDetailController::backToDraft()
{
    return thenLoad(m_useCases.backToDraft->call(m_id));
}

QCoro::Task<> InventoryDetailController::validate() { return thenLoad(m_useCases.validate->call(m_id)); }

QCoro::Task<> InventoryDetailController::cancel() { return thenLoad(m_useCases.cancel->call(m_id)); }

} // namespace zantiro
