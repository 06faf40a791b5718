/*
 * Settles what became of a supplier return's write by comparing the returns read back with what
 * was sent. Updates and status changes are read by id, while creations are looked for in the use
 * case's page 0, where the match with the greatest id is taken. Both sides go through the same
 * model before their JSON is compared. A return created from a receipt order has its own, narrower
 * comparison, because the request doesn't hold all that the stored return does.
 */
#include "features/purchase/controllers/return_order_writes.h"

#include "core/util/json_holds.h"
#include "features/purchase/data/return_order/return_order_model.h"

#include "features/purchase/domain/return_order/return_orders_use_case.h"

#include <QJsonArray>
#include <QJsonObject>

#include <utility>

namespace zantiro::return_order_writes {

namespace {

// The return's number, its date when none was sent and a new line's id are the server's.
const QStringList kServerFilled { QStringLiteral("id"), QStringLiteral("number"),
    QStringLiteral("returnDate") };

// What a return made from a receipt order holds of the request: the receipt order, the reason,
// and each line's article, quantity, batch and expiry in order. The prices, rates, supplier and
// warehouse are the receipt order's, which the server takes.
QJsonObject madeFromReceipt(const ReturnOrder& order)
{
    QJsonObject json = ReturnOrderModel::fromDomain(order).toJson();
    for (const char* server : { "supplierId", "warehouseId" })
        json.remove(QLatin1StringView(server));
    QJsonArray lines;
    // The lines are rebuilt in their order, each without what the receipt order supplies, and the
    // new array then replaces the old one. Left in, a stored price would differ from a request
    // that never gave one.
    for (const QJsonValue& value : json.value(QStringLiteral("orderDetails")).toArray()) {
        QJsonObject line = value.toObject();
        for (const char* server : { "numberPiece", "unitCostHt", "discountRate", "tvaRate", "fodecRate" })
            line.remove(QLatin1StringView(server));
        lines.append(line);
    }
    json.insert(QStringLiteral("orderDetails"), lines);
    return json;
}

} // namespace

bool holdsDraft(const ReturnOrder& stored, const ReturnOrder& sent)
{
    // The stored status is checked in any letter case, so a return that has left the draft state
    // is no match even when its content is the same.
    return stored.status.toUpper() == u"DRAFT"
        && jsonSame(ReturnOrderModel::fromDomain(stored).toJson(),
            ReturnOrderModel::fromDomain(sent).toJson(), kServerFilled);
}

bool holdsTyped(const ReturnOrder& stored, ReturnOrder typed)
{
    // Changes only the local copy. Unlike holdsDraft, this asks for no particular status, so a
    // validated return can match too.
    typed.id = stored.id;
    typed.status = stored.status;
    return jsonSame(ReturnOrderModel::fromDomain(stored).toJson(),
        ReturnOrderModel::fromDomain(typed).toJson(), kServerFilled);
}

QCoro::Task<std::optional<ReturnOrder>> findDraft(
    std::shared_ptr<ReturnOrdersUseCase> useCase, ReturnOrder sent)
{
    // This read is given no status or supplier, so the page may hold other returns; holdsDraft has
    // to sort them out.
    QCoro::Task<PaginatedResponse<ReturnOrder>> reading = useCase->call(0);
    const PaginatedResponse<ReturnOrder> newest = co_await reading;
    std::optional<ReturnOrder> found;
    for (const ReturnOrder& order : newest.content)
        if (order.id && holdsDraft(order, sent) && (!found || *order.id > *found->id))
            found = order;
    co_return found;
}

QCoro::Task<std::optional<ReturnOrder>> findFromReceipt(std::shared_ptr<ReturnOrdersUseCase> useCase,
    qint64 receiptOrderId, QList<ReturnOrderLine> lines, std::optional<QString> reason)
{
    // The request is put into a blank draft so that it passes through the same model and the same
    // removals as the stored returns, and both have one shape to compare.
    ReturnOrder sent = ReturnOrder::draft();
    sent.receiptOrderId = receiptOrderId;
    sent.returnReason = reason;
    sent.lines = std::move(lines);
    const QJsonObject asked = madeFromReceipt(sent);
    QCoro::Task<PaginatedResponse<ReturnOrder>> reading = useCase->call(0);
    const PaginatedResponse<ReturnOrder> newest = co_await reading;
    std::optional<ReturnOrder> found;
    // The status is tested here because madeFromReceipt is compared without going through
    // holdsDraft. Of two matches with ids 12 and 15, 15 is kept.
    for (const ReturnOrder& order : newest.content)
        if (order.id && order.status.toUpper() == u"DRAFT"
            && jsonSame(madeFromReceipt(order), asked, kServerFilled) && (!found || *order.id > *found->id))
            found = order;
    co_return found;
}

QCoro::Task<std::optional<ReturnOrder>> findUpdated(
    std::shared_ptr<ReturnOrdersUseCase> useCase, qint64 id, ReturnOrder sent)
{
    QCoro::Task<ReturnOrder> reading = useCase->findById(id);
    ReturnOrder stored = co_await reading;
    // A return that was validated or cancelled in the meantime gives none, as holdsDraft accepts
    // drafts only.
    co_return holdsDraft(stored, sent) ? std::optional<ReturnOrder>(std::move(stored)) : std::nullopt;
}

QCoro::Task<std::optional<ReturnOrder>> findInStatus(
    std::shared_ptr<ReturnOrdersUseCase> useCase, qint64 id, QString status)
{
    QCoro::Task<ReturnOrder> reading = useCase->findById(id);
    ReturnOrder stored = co_await reading;
    // Only the stored status is put in upper case, so the caller must pass its own in upper case:
    // "VALIDATED" can match, "validated" can't.
    co_return stored.status.toUpper() == status ? std::optional<ReturnOrder>(std::move(stored))
                                                : std::nullopt;
}

} // namespace zantiro::return_order_writes
