#include "features/purchase/controllers/return_order_writes.h"

#include "core/util/json_holds.h"
#include "features/purchase/data/return_order/return_order_model.h"

#include "common/money/receipt_math.h"
#include "features/purchase/domain/return_order/return_orders_use_case.h"

#include <algorithm>
#include <utility>

namespace zantiro::return_order_writes {

namespace {

QList<std::pair<qint64, qint64>> linesOf(const ReturnOrder& order)
{
    QList<std::pair<qint64, qint64>> lines;
    for (const ReturnOrderLine& line : order.lines)
        lines.append({ line.productId, qRound64(ReceiptMath::r3(line.quantity) * 1000) });
    std::ranges::sort(lines);
    return lines;
}

} // namespace

bool holdsDraft(const ReturnOrder& stored, const ReturnOrder& sent)
{
    return stored.status.toUpper() == u"DRAFT" && stored.supplierId == sent.supplierId
        && stored.warehouseId == sent.warehouseId && stored.receiptOrderId == sent.receiptOrderId
        && linesOf(stored) == linesOf(sent);
}

QCoro::Task<std::optional<ReturnOrder>> findDraft(
    std::shared_ptr<ReturnOrdersUseCase> useCase, ReturnOrder sent)
{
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
    ReturnOrder sent = ReturnOrder::draft();
    sent.lines = std::move(lines);
    const QString wantedReason = reason.value_or(QString()).trimmed();
    QCoro::Task<PaginatedResponse<ReturnOrder>> reading = useCase->call(0);
    const PaginatedResponse<ReturnOrder> newest = co_await reading;
    std::optional<ReturnOrder> found;
    for (const ReturnOrder& order : newest.content)
        if (order.id && order.status.toUpper() == u"DRAFT" && order.receiptOrderId == receiptOrderId
            && order.returnReason.value_or(QString()).trimmed() == wantedReason
            && linesOf(order) == linesOf(sent) && (!found || *order.id > *found->id))
            found = order;
    co_return found;
}

QCoro::Task<std::optional<ReturnOrder>> findUpdated(
    std::shared_ptr<ReturnOrdersUseCase> useCase, qint64 id, ReturnOrder sent)
{
    QCoro::Task<ReturnOrder> reading = useCase->findById(id);
    ReturnOrder stored = co_await reading;
    // The return's number, its date when none was sent and a new line's id are the server's.
    const bool held
        = jsonSame(ReturnOrderModel::fromDomain(stored).toJson(), ReturnOrderModel::fromDomain(sent).toJson(),
            { QStringLiteral("id"), QStringLiteral("number"), QStringLiteral("returnDate") });
    co_return held ? std::optional<ReturnOrder>(std::move(stored)) : std::nullopt;
}

QCoro::Task<std::optional<ReturnOrder>> findInStatus(
    std::shared_ptr<ReturnOrdersUseCase> useCase, qint64 id, QString status)
{
    QCoro::Task<ReturnOrder> reading = useCase->findById(id);
    ReturnOrder stored = co_await reading;
    co_return stored.status.toUpper() == status ? std::optional<ReturnOrder>(std::move(stored))
                                                : std::nullopt;
}

} // namespace zantiro::return_order_writes
