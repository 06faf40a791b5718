/*
 * Sends a purchase order's creation, save or confirmation through writeOnce, giving it two
 * functions: one sends the request under the intent's key, the other looks for its effect on the
 * server. Creations and saves are recognised by comparing the JSON of the stored order with that
 * of the order sent, confirmations by the status alone.
 */
#include "features/purchase/controllers/order_writes.h"

#include "core/util/json_holds.h"
#include "features/purchase/data/order/order_model.h"

#include "features/purchase/domain/order/get_order_use_case.h"

#include <utility>

namespace zantiro::order_writes {

namespace {

// A new line's id and place are the server's to give, and so is the date of an order sent without
// one (the writer puts the instant it sends it).
bool sameAsSent(const Order& stored, const Order& sent)
{
    // Both conversions get the same fixed instant, so a date filled in from it cannot make two
    // equal orders differ.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    QJsonObject held = OrderModel::fromEntity(stored).toJson(at);
    QJsonObject asked = OrderModel::fromEntity(sent).toJson(at);
    // A blank date counts as none. The stored order then carries a date that was never sent, so
    // the field is taken out of both sides; a date that was sent must match.
    if (sent.orderDate.trimmed().isEmpty()) {
        held.remove(QStringLiteral("orderDate"));
        asked.remove(QStringLiteral("orderDate"));
    }
    return jsonSame(held, asked, { QStringLiteral("id"), QStringLiteral("lineIndex") });
}

// The parameters are taken by value because the coroutine still needs them after its await.
QCoro::Task<std::optional<Order>> findNewest(std::shared_ptr<GetOrderUseCase> useCase, Order sent)
{
    // Only the first 20 orders are looked at; a match further on gives nothing.
    QCoro::Task<PaginatedResponse<Order>> reading = useCase->searchOrders(0, 20);
    const PaginatedResponse<Order> newest = co_await reading;
    std::optional<Order> found;
    // Of several matches the highest id wins, whatever their order on the page: with 41 and 44, 44
    // is returned. Orders without an id are passed over, which is why found->id can be read.
    for (const Order& order : newest.content)
        if (order.id && holds(order, sent) && (!found || *order.id > *found->id))
            found = order;
    co_return found;
}

QCoro::Task<std::optional<Order>> findConfirmed(std::shared_ptr<GetOrderUseCase> useCase, qint64 id)
{
    QCoro::Task<Order> reading = useCase->findById(id);
    Order stored = co_await reading;
    // An order still in draft, in whatever letter case, gives nothing: the confirmation has not
    // taken effect.
    co_return stored.status.value_or(QString()).toUpper() == u"DRAFT"
        ? std::nullopt
        : std::optional<Order>(std::move(stored));
}

} // namespace

bool holds(const Order& stored, const Order& sent)
{
    // A missing status reads as empty text, so such an order is not taken for a draft.
    return stored.status.value_or(QString()).toUpper() == u"DRAFT" && sameAsSent(stored, sent);
}

QCoro::Task<WriteResult<Order>> create(
    std::shared_ptr<GetOrderUseCase> useCase, WriteIntent intent, Order order)
{
    // Both functions hold their own copy of the order, so what is looked for is exactly what was
    // sent.
    QCoro::Task<WriteResult<Order>> writing = writeOnce(
        std::move(intent), [useCase, order](IdempotencyKey key) { return useCase->add(order, key); },
        [useCase, order]() { return findNewest(useCase, order); });
    co_return co_await writing;
}

namespace {

QCoro::Task<std::optional<Order>> updatedAs(std::shared_ptr<GetOrderUseCase> useCase, qint64 id, Order sent)
{
    QCoro::Task<Order> reading = useCase->findById(id);
    Order stored = co_await reading;
    // Unlike holds, this does not ask for a draft: the order is already known by its id, and only
    // its content is compared.
    co_return sameAsSent(stored, sent) ? std::optional<Order>(std::move(stored)) : std::nullopt;
}

} // namespace

bool sameBody(const Order& a, const Order& b)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    // Nothing is set aside here, unlike in sameAsSent: a date on one side only makes the bodies
    // differ, while two orders without one get the same instant.
    return OrderModel::fromEntity(a).toJson(at) == OrderModel::fromEntity(b).toJson(at);
}

QCoro::Task<WriteResult<Order>> update(
    std::shared_ptr<GetOrderUseCase> useCase, WriteIntent intent, qint64 id, Order order)
{
    QCoro::Task<WriteResult<Order>> writing = writeOnce(
        std::move(intent),
        [useCase, id, order](IdempotencyKey key) { return useCase->update(id, order, key); },
        [useCase, id, order]() { return updatedAs(useCase, id, order); });
    co_return co_await writing;
}

QCoro::Task<WriteResult<Order>> confirm(
    std::shared_ptr<GetOrderUseCase> useCase, WriteIntent intent, qint64 id)
{
    // There is no body to compare, so the read-back needs only the id.
    QCoro::Task<WriteResult<Order>> writing = writeOnce(
        std::move(intent), [useCase, id](IdempotencyKey key) { return useCase->confirm(id, key); },
        [useCase, id]() { return findConfirmed(useCase, id); });
    co_return co_await writing;
}

} // namespace zantiro::order_writes
