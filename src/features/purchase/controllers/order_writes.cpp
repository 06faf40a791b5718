#include "features/purchase/controllers/order_writes.h"

#include "core/util/json_holds.h"
#include "features/purchase/data/order/order_model.h"

#include "common/money/receipt_math.h"
#include "features/purchase/domain/order/get_order_use_case.h"

#include <algorithm>
#include <utility>

namespace zantiro::order_writes {

namespace {

QList<std::pair<qint64, qint64>> linesOf(const Order& order)
{
    QList<std::pair<qint64, qint64>> lines;
    for (const OrderLine& line : order.orderDetails)
        lines.append({ line.product && line.product->id ? *line.product->id : line.productId,
            qRound64(ReceiptMath::r3(line.quantity) * 1000) });
    std::ranges::sort(lines);
    return lines;
}

QCoro::Task<std::optional<Order>> findNewest(std::shared_ptr<GetOrderUseCase> useCase, Order sent)
{
    QCoro::Task<PaginatedResponse<Order>> reading = useCase->searchOrders(0, 20);
    const PaginatedResponse<Order> newest = co_await reading;
    std::optional<Order> found;
    for (const Order& order : newest.content)
        if (order.id && holds(order, sent) && (!found || *order.id > *found->id))
            found = order;
    co_return found;
}

QCoro::Task<std::optional<Order>> findConfirmed(std::shared_ptr<GetOrderUseCase> useCase, qint64 id)
{
    QCoro::Task<Order> reading = useCase->findById(id);
    Order stored = co_await reading;
    co_return stored.status.value_or(QString()).toUpper() == u"DRAFT"
        ? std::nullopt
        : std::optional<Order>(std::move(stored));
}

} // namespace

bool holds(const Order& stored, const Order& sent)
{
    const qint64 supplier = sent.supplier && sent.supplier->id ? *sent.supplier->id : sent.supplierId;
    const qint64 storedSupplier
        = stored.supplier && stored.supplier->id ? *stored.supplier->id : stored.supplierId;
    return storedSupplier == supplier && stored.status.value_or(QString()).toUpper() == u"DRAFT"
        && linesOf(stored) == linesOf(sent);
}

QCoro::Task<WriteResult<Order>> create(
    std::shared_ptr<GetOrderUseCase> useCase, WriteIntent intent, Order order)
{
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
    // Both written at one instant: a date left empty is not told from the stored one.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    const bool held = jsonSame(OrderModel::fromEntity(stored).toJson(at),
        OrderModel::fromEntity(sent).toJson(at), { QStringLiteral("id"), QStringLiteral("lineIndex") });
    co_return held ? std::optional<Order>(std::move(stored)) : std::nullopt;
}

} // namespace

bool sameBody(const Order& a, const Order& b)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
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
    QCoro::Task<WriteResult<Order>> writing = writeOnce(
        std::move(intent), [useCase, id](IdempotencyKey key) { return useCase->confirm(id, key); },
        [useCase, id]() { return findConfirmed(useCase, id); });
    co_return co_await writing;
}

} // namespace zantiro::order_writes
