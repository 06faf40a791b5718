/*
 * Runs each quotation write through writeOnce or deleteOnce, giving it two callables: one sends
 * the write with the key it is handed, the other reads the server to tell whether the write took
 * effect. The readers in the unnamed namespace return the record if it did and nullopt if the
 * server shows otherwise; a failed read throws through them. The controller is held as a raw
 * pointer, so it must live until the returned task ends.
 */
#include "features/quotation/public/quotation_writes.h"

#include "core/network/delete_once.h"
#include "core/util/json_holds.h"
#include "features/quotation/data/quotation_model.h"
#include "features/quotation/public/quotation_controller.h"
#include "features/selling/public/sale.h"

namespace zantiro {

namespace {

// If an update sent quantity 3 and the server still holds 2, the answer is nullopt and the update
// is not taken for saved.
QCoro::Task<std::optional<Quotation>> storedAs(QuotationController* controller, qint64 id, Quotation sent)
{
    QCoro::Task<Quotation> reading = controller->findById(id);
    const Quotation stored = co_await reading;
    if (holdsWhatWasSent(stored, sent))
        co_return stored;
    co_return std::nullopt;
}

// Twenty drafts are more than a user makes while one answer is lost.
QCoro::Task<std::optional<Quotation>> newestDraftAs(QuotationController* controller, Quotation sent)
{
    QCoro::Task<PaginatedResponse<Quotation>> reading
        = controller->searchPage(0, 20, QStringLiteral("DRAFT"), std::nullopt);
    const PaginatedResponse<Quotation> page = co_await reading;
    // The status is tested again on each row, and the first match is returned: of two identical
    // drafts, the one the server lists first wins.
    for (const Quotation& stored : page.content)
        if (stored.isDraft() && holdsWhatWasSent(stored, sent))
            co_return stored;
    co_return std::nullopt;
}

// `seen` keeps the quotation read, whatever its status, for a refusal as done to show.
QCoro::Task<std::optional<Quotation>> steppedTo(QuotationController* controller, qint64 id, QString status,
    std::shared_ptr<std::optional<Quotation>> seen)
{
    // The status is a QString by value because the temporary from statusAfter is gone before this
    // read ends; a view of it would dangle.
    QCoro::Task<Quotation> reading = controller->findById(id);
    const Quotation stored = co_await reading;
    *seen = stored;
    if (stored.hasStatus(status))
        co_return stored;
    co_return std::nullopt;
}

QCoro::Task<std::optional<QList<ManufacturingOrder>>> preparedOrders(
    QuotationController* controller, qint64 id)
{
    QCoro::Task<Quotation> reading = controller->findById(id);
    const Quotation stored = co_await reading;
    // nullopt means not prepared, while the empty list below means prepared, so the optional must
    // be tested and not the list's size.
    if (!stored.manufacturingPrepared)
        co_return std::nullopt;
    // The orders themselves are listed by the quotation's order list.
    co_return QList<ManufacturingOrder> {};
}

QCoro::Task<std::optional<std::shared_ptr<const Sale>>> issuedNote(QuotationController* controller, qint64 id)
{
    QCoro::Task<Quotation> reading = controller->findById(id);
    const Quotation stored = co_await reading;
    // Both are needed: a quotation flagged as issued but without a note id leaves nothing to put
    // in the sale, so it counts as not found.
    if (!stored.deliveryNoteIssued || !stored.deliveryNoteId)
        co_return std::nullopt;
    auto sale = std::make_shared<Sale>();
    sale->id = stored.deliveryNoteId;
    co_return std::shared_ptr<const Sale>(std::move(sale));
}

// Cancel leaves the switch and is served by the last return, so every path returns a task.
// statusAfter and quotationStepTarget have the same shape: a new step needs a case in all three,
// or it is treated as a cancel.
QCoro::Task<Quotation> stepOf(
    QuotationController* controller, QuotationStep step, qint64 id, IdempotencyKey key)
{
    switch (step) {
    case QuotationStep::send:
        return controller->send(id, std::move(key));
    case QuotationStep::accept:
        return controller->accept(id, std::move(key));
    case QuotationStep::reject:
        return controller->reject(id, std::move(key));
    case QuotationStep::cancel:
        break;
    }
    return controller->cancel(id, std::move(key));
}

} // namespace

QString statusAfter(QuotationStep step)
{
    switch (step) {
    case QuotationStep::send:
        return QStringLiteral("SENT");
    case QuotationStep::accept:
        return QStringLiteral("ACCEPTED");
    case QuotationStep::reject:
        return QStringLiteral("REJECTED");
    case QuotationStep::cancel:
        break;
    }
    return QStringLiteral("CANCELED");
}

QString quotationStepTarget(QuotationStep step, qint64 id)
{
    switch (step) {
    case QuotationStep::send:
        return quotationTarget(id, u"send");
    case QuotationStep::accept:
        return quotationTarget(id, u"accept");
    case QuotationStep::reject:
        return quotationTarget(id, u"reject");
    case QuotationStep::cancel:
        break;
    }
    return quotationTarget(id, u"cancel");
}

// A line sent without a unit still matches when it is stored with the product's unit, while a
// different quantity does not match.
bool holdsWhatWasSent(const Quotation& stored, const Quotation& sent)
{
    // Both written by the one model: a member the user cleared is not taken for saved while the
    // server still holds it. Ids and line places are the server's, and a line's unit is the
    // product's when none is sent.
    return jsonSame(QuotationModel::fromEntity(stored).toJson(), QuotationModel::fromEntity(sent).toJson(),
        { QStringLiteral("id"), QStringLiteral("lineNo"), QStringLiteral("unit") });
}

// No member is left out here, unlike in holdsWhatWasSent, so quotations whose lines differ only in
// their unit have different bodies.
bool sameBody(const Quotation& a, const Quotation& b)
{
    return QuotationModel::fromEntity(a).toJson() == QuotationModel::fromEntity(b).toJson();
}

QCoro::Task<WriteResult<Quotation>> saveQuotation(
    QuotationController* controller, WriteIntent intent, Quotation quotation, std::optional<qint64> id)
{
    if (id) {
        QCoro::Task<WriteResult<Quotation>> updating = writeOnce(
            intent,
            [controller, id = *id, quotation](
                IdempotencyKey key) { return controller->update(id, quotation, std::move(key)); },
            [controller, id = *id, quotation] { return storedAs(controller, id, quotation); });
        co_return co_await updating;
    }
    QCoro::Task<WriteResult<Quotation>> creating = writeOnce(
        intent,
        [controller, quotation](IdempotencyKey key) { return controller->create(quotation, std::move(key)); },
        [controller, quotation] { return newestDraftAs(controller, quotation); });
    co_return co_await creating;
}

QCoro::Task<WriteResult<Quotation>> stepQuotation(
    QuotationController* controller, WriteIntent intent, QuotationStep step, qint64 id)
{
    // Shared so that steppedTo can fill it from its own coroutine and the value can still be read
    // here after writeOnce ends.
    auto seen = std::make_shared<std::optional<Quotation>>();
    QCoro::Task<WriteResult<Quotation>> stepping = writeOnce(
        intent,
        [controller, step, id](IdempotencyKey key) { return stepOf(controller, step, id, std::move(key)); },
        [controller, step, id, seen] { return steppedTo(controller, id, statusAfter(step), seen); });
    WriteResult<Quotation> result = co_await stepping;
    // Say an accept is refused as done and the quotation reads CANCELED: steppedTo found no match,
    // so the record is empty and takes what seen holds. If the read failed, seen is empty too and
    // the record stays so.
    if (result.status == WriteStatus::alreadyDone && !result.record)
        result.record = *seen;
    co_return result;
}

QCoro::Task<WriteResult<QList<ManufacturingOrder>>> prepareQuotationManufacturing(
    QuotationController* controller, WriteIntent intent, qint64 id)
{
    // When the answer comes from reading back, the list is empty although the manufacturing is
    // prepared, so an empty list does not mean that there are no orders.
    QCoro::Task<WriteResult<QList<ManufacturingOrder>>> preparing = writeOnce(
        intent,
        [controller, id](IdempotencyKey key) { return controller->prepareManufacturing(id, std::move(key)); },
        [controller, id] { return preparedOrders(controller, id); });
    co_return co_await preparing;
}

QCoro::Task<WriteResult<std::shared_ptr<const Sale>>> issueQuotationDeliveryNote(
    QuotationController* controller, WriteIntent intent, qint64 quotationId, qint64 clientId)
{
    QCoro::Task<WriteResult<std::shared_ptr<const Sale>>> issuing = writeOnce(
        intent,
        [controller, quotationId, clientId](IdempotencyKey key) {
            return controller->issueDeliveryNote(quotationId, clientId, std::move(key));
        },
        [controller, quotationId] { return issuedNote(controller, quotationId); });
    co_return co_await issuing;
}

QCoro::Task<WriteResult<void>> removeQuotation(QuotationController* controller, WriteIntent intent, qint64 id)
{
    // isGone is given the read's task and not its result, so the failure that marks a missing
    // quotation reaches it.
    QCoro::Task<WriteResult<void>> removing = deleteOnce(
        intent, [controller, id](IdempotencyKey key) { return controller->remove(id, std::move(key)); },
        [controller, id] { return isGone(controller->findById(id)); });
    co_return co_await removing;
}

} // namespace zantiro
