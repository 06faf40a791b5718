/*
 * Sends an order under a key kept for the session and, when the answer is lost, looks for that
 * order among the supplier's listed ones. placeOnce() first notes which orders are already there,
 * then writes; the read-back compares each new order with the placement through their common JSON
 * form. PlacementIntents, shared by successive presses, keeps the pending order together with its
 * key and the earlier ids until the outcome is known.
 */
#include "features/b2b_portal/domain/order_placement.h"

#include "core/util/json_holds.h"
#include "features/b2b_portal/domain/portal_write.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zantiro::b2b {

// Order of lines counts: the same products listed differently give other bytes. An absent date is
// written as an empty string. Two units of p1 from supplier s1, without note or date, give
// ["s1",[["p1",2]],"",""].
QByteArray Placement::signature() const
{
    QJsonArray items;
    for (const OrderLineInput& line : lines)
        items.append(QJsonArray { line.productId, line.quantity });
    return QJsonDocument(
        QJsonArray { supplierTenantId, items, note, requestedDeliveryDate.value_or(QString()) })
        .toJson(QJsonDocument::Compact);
}

// An empty note becomes null, so a placement without one matches a stored order whose note is
// absent or empty.
QJsonObject Placement::toJson() const
{
    QJsonArray items;
    for (const OrderLineInput& line : lines)
        items.append(QJsonObject {
            { QStringLiteral("productId"), line.productId }, { QStringLiteral("quantity"), line.quantity } });
    return { { QStringLiteral("supplierTenantId"), supplierTenantId }, { QStringLiteral("lines"), items },
        { QStringLiteral("note"), note.isEmpty() ? QJsonValue() : QJsonValue(note) },
        { QStringLiteral("requestedDeliveryDate"),
            requestedDeliveryDate ? QJsonValue(*requestedDeliveryDate) : QJsonValue() } };
}

Placement Placement::of(const QString& supplierTenantId, const OrderDetail& order)
{
    Placement held { supplierTenantId, {}, order.note.value_or(QString()), std::nullopt };
    for (const OrderLine& line : order.lines)
        held.lines.append(OrderLineInput { line.productId, line.quantity });
    // The day, whether the server writes it alone or with a time.
    if (order.requestedDeliveryDate && !order.requestedDeliveryDate->isEmpty())
        held.requestedDeliveryDate = order.requestedDeliveryDate->left(10);
    return held;
}

// A pending order is returned whatever the placement; one that is not pending is reused only for
// an equal signature, else replaced. The reference points into m_pending and dies with forget(),
// so it must not be held across a co_await.
PlacementIntents::Pending& PlacementIntents::intentFor(const Placement& placement)
{
    const QByteArray sent = placement.signature();
    if (!m_pending || (!m_pending->intent.isPending() && m_pending->sent != sent))
        m_pending = Pending { sent, placement, WriteIntent(), std::nullopt };
    return *m_pending;
}

std::optional<Placement> PlacementIntents::unconfirmed() const
{
    if (!m_pending || !m_pending->intent.isPending())
        return std::nullopt;
    return m_pending->placement;
}

namespace {

// Reads page 0 only. A failed read gives nullopt, not an empty set, which would make every listed
// order look new.
QCoro::Task<std::optional<QSet<QString>>> orderIds(
    std::shared_ptr<OrderRepository> repository, QString supplier)
{
    try {
        QCoro::Task<Paged<OrderSummary>> listing = repository->list(supplier, 0, std::nullopt);
        const Paged<OrderSummary> page = co_await listing;
        QSet<QString> ids;
        for (const OrderSummary& order : page.items)
            ids.insert(order.orderId);
        co_return ids;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

// The stored order is given the placement's own supplier, so only the lines, the note and the date
// can differ.
bool holds(const OrderDetail& order, const Placement& placement)
{
    return jsonSame(Placement::of(placement.supplierTenantId, order).toJson(), placement.toJson());
}

// The order this placement made, among the supplier's newest orders that were not there before.
QCoro::Task<std::optional<OrderCreated>> findPlaced(
    std::shared_ptr<OrderRepository> repository, QSet<QString> before, Placement placement)
{
    // A failure of this read or of a detail below is not caught here, so it is never mistaken for
    // "no such order".
    QCoro::Task<Paged<OrderSummary>> listing = repository->list(placement.supplierTenantId, 0, std::nullopt);
    const Paged<OrderSummary> page = co_await listing;
    for (const OrderSummary& summary : page.items) {
        // Known ids and other line counts are passed over first, which spares a detail request for
        // each of them.
        if (before.contains(summary.orderId) || summary.linesCount != placement.lines.size())
            continue;
        QCoro::Task<OrderDetail> reading = repository->detail(summary.orderId);
        const OrderDetail order = co_await reading;
        if (holds(order, placement))
            co_return OrderCreated { summary.orderId, summary.orderNumber, summary.status,
                summary.createdAt };
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<WriteResult<OrderCreated>> placeOnce(std::shared_ptr<OrderRepository> repository,
    std::shared_ptr<PlacementIntents> intents, Placement placement)
{
    const WriteIntent intent = intents->intentFor(placement).intent;
    // The ids are read only while no attempt is pending. On a retry the listing could already hold
    // the order of the lost attempt, and counting it as earlier would hide it from findPlaced().
    if (!intent.isPending()) {
        QCoro::Task<std::optional<QSet<QString>>> reading = orderIds(repository, placement.supplierTenantId);
        std::optional<QSet<QString>> known = co_await reading;
        // Looked up again, since the entry may have been replaced or forgotten during the wait.
        intents->intentFor(placement).before = std::move(known);
    }
    const std::optional<QSet<QString>> before = intents->intentFor(placement).before;
    QCoro::Task<WriteResult<OrderCreated>> writing = writeOnce(
        intent,
        [=](IdempotencyKey key) {
            // The inner lambda copies the repository and the order, and judgedWrite() keeps it in
            // its own coroutine frame while the request runs.
            return judgedWrite([=] {
                return repository->place(placement.supplierTenantId, placement.lines, placement.note,
                    placement.requestedDeliveryDate, key);
            });
        },
        [=]() -> QCoro::Task<std::optional<OrderCreated>> {
            // Without the earlier ids, a new order cannot be told from an old one with the same
            // content, so none is reported.
            if (!before)
                co_return std::nullopt;
            QCoro::Task<std::optional<OrderCreated>> finding = findPlaced(repository, *before, placement);
            co_return co_await finding;
        },
        ReadAfterDone::whenRetried);
    WriteResult<OrderCreated> result = co_await writing;
    // Only an unknown outcome keeps the entry, for the next press to take up again.
    if (result.status != WriteStatus::unknown)
        intents->forget();
    co_return result;
}

} // namespace zantiro::b2b
