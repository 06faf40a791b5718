/*
 * Runs the writes on bills and orders so that one whose answer was lost can be checked against the
 * server. Each goes to writeOnce() or deleteOnce() with two callables: one sends the request under
 * an idempotency key, the other reads the server to see whether the change is there. The
 * comparisons work on the JSON the models would send, so they follow toJson(). Steps and delivery
 * notes also keep their open intents between attempts. Controllers are raw pointers and must
 * outlive the tasks.
 */
#include "features/manufacturing/public/manufacturing_writes.h"

#include "core/network/delete_once.h"
#include "core/network/set_once.h"
#include "core/util/json_holds.h"
#include "features/manufacturing/controllers/manufacturing_order_controller.h"
#include "features/manufacturing/controllers/product_bom_controller.h"
#include "features/manufacturing/data/product_bom_model.h"
#include "features/manufacturing/public/manufacturing_order_model.h"
#include "features/selling/public/vente_use_cases.h"

#include <memory>
#include <optional>

namespace zantiro {

namespace {

// The header as written: the server derives the lines from the bill and the quantity.
QJsonObject orderHeaderOf(const ManufacturingOrder& order)
{
    // Removing "id" lets an order that is not saved yet be compared with its stored copy.
    // Everything else that toJson() writes takes part in the comparison.
    QJsonObject json = ManufacturingOrderModel::fromEntity(order).toJson();
    json.remove(QStringLiteral("lines"));
    json.remove(QStringLiteral("id"));
    return json;
}

QCoro::Task<std::optional<ProductBom>> storedBom(ProductBomController* controller, ProductBom sent)
{
    // Only the page that searchPage() gives by default is looked through. The index below is
    // signed, so an empty page starts at -1 and skips the loop, and the result is nullopt.
    QCoro::Task<PaginatedResponse<ProductBom>> reading = controller->searchPage();
    const PaginatedResponse<ProductBom> page = co_await reading;
    // The newest first: the one just made, rather than an older twin.
    for (qsizetype i = page.content.size() - 1; i >= 0; --i)
        if (bomHoldsWhatWasSent(page.content.at(i), sent))
            co_return page.content.at(i);
    co_return std::nullopt;
}

// Twenty drafts are more than a user makes while one answer is lost.
QCoro::Task<std::optional<ManufacturingOrder>> storedOrder(
    ManufacturingOrderController* controller, ManufacturingOrder sent)
{
    // Asks for page 0 with 20 orders in "DRAFT", so an order that has already left that status is
    // not found. The loop below takes the first match from the front.
    QCoro::Task<PaginatedResponse<ManufacturingOrder>> reading
        = controller->searchPage(0, 20, std::nullopt, QStringLiteral("DRAFT"), std::nullopt);
    const PaginatedResponse<ManufacturingOrder> page = co_await reading;
    for (const ManufacturingOrder& stored : page.content)
        if (orderHoldsWhatWasSent(stored, sent))
            co_return stored;
    co_return std::nullopt;
}

} // namespace

bool bomHoldsWhatWasSent(const ProductBom& stored, const ProductBom& sent)
{
    // Both written by the one model: a line or a text the user took out is not taken for saved
    // while the server holds it; a line's place is the server's when none is sent.
    return jsonSame(ProductBomModel::fromEntity(stored).toJson(), ProductBomModel::fromEntity(sent).toJson(),
        { QStringLiteral("lineIndex") });
}

// Only headers are compared, so this is true even when the lines differ.
bool orderHoldsWhatWasSent(const ManufacturingOrder& stored, const ManufacturingOrder& sent)
{
    return jsonSame(orderHeaderOf(stored), orderHeaderOf(sent));
}

// The callables hold their own copies of the bill, so the caller's may go away while the write
// runs; the controller may not.
QCoro::Task<WriteResult<ProductBom>> createBom(
    ProductBomController* controller, WriteIntent intent, ProductBom bom)
{
    QCoro::Task<WriteResult<ProductBom>> creating = writeOnce(
        intent, [controller, bom](IdempotencyKey key) { return controller->create(bom, std::move(key)); },
        [controller, bom] { return storedBom(controller, bom); });
    co_return co_await creating;
}

// Sends by createFromBom() and checks by storedOrder(), which looks among drafts for an order with
// the same header.
QCoro::Task<WriteResult<ManufacturingOrder>> createOrder(
    ManufacturingOrderController* controller, WriteIntent intent, ManufacturingOrder order)
{
    QCoro::Task<WriteResult<ManufacturingOrder>> creating = writeOnce(
        intent,
        [controller, order](IdempotencyKey key) { return controller->createFromBom(order, std::move(key)); },
        [controller, order] { return storedOrder(controller, order); });
    co_return co_await creating;
}

namespace {

// A failed read leaves as an exception and is not turned into false, so "not saved" and "could not
// tell" stay apart.
QCoro::Task<bool> bomUpdatedAs(ProductBomController* controller, qint64 id, ProductBom sent)
{
    QCoro::Task<ProductBom> reading = controller->findById(id);
    co_return bomHoldsWhatWasSent(co_await reading, sent);
}

} // namespace

// Plain equality of the written bodies. Unlike bomHoldsWhatWasSent() it makes no exception for
// "lineIndex", so a line with another index makes the bills differ. Versions "v1 " and "V1" are
// the same, as toJson() evens them out.
bool sameBomBody(const ProductBom& a, const ProductBom& b)
{
    return ProductBomModel::fromEntity(a).toJson() == ProductBomModel::fromEntity(b).toJson();
}

// The check reads this very bill by id instead of searching for a twin, as a create has to.
QCoro::Task<WriteResult<void>> updateBom(
    ProductBomController* controller, WriteIntent intent, qint64 id, ProductBom bom)
{
    QCoro::Task<WriteResult<void>> updating = writeOnce(
        std::move(intent),
        [controller, id, bom](IdempotencyKey key) { return controller->update(id, bom, std::move(key)); },
        [controller, id, bom] { return bomUpdatedAs(controller, id, bom); });
    co_return co_await updating;
}

namespace {

QCoro::Task<bool> isActive(ProductBomController* controller, qint64 id)
{
    QCoro::Task<ProductBom> reading = controller->findById(id);
    co_return (co_await reading).active;
}

} // namespace

// Takes its own intent from `writes`, under a target such as "manufacturing/boms/5/activate" for
// id 5. There is no result to inspect: returning normally means the activation is saved, anything
// else is thrown.
QCoro::Task<> activateBom(ProductBomController* controller, UnconfirmedWrites writes, qint64 id)
{
    const QString target = QStringLiteral("manufacturing/boms/%1/activate").arg(id);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<void>> activating = writeOnce(
        intent, [controller, id](IdempotencyKey key) { return controller->activate(id, std::move(key)); },
        [controller, id] { return isActive(controller, id); });
    const WriteResult<void> result = co_await activating;
    // A pending intent is left in place for a retry to take up; a settled one is dropped. This has
    // to come before the rethrow, which would skip it.
    if (!intent.isPending())
        writes.forget(target);
    // The task carries no value, so the stored failure is thrown again to reach the caller.
    if (!result.isSaved())
        std::rethrow_exception(result.failure);
}

QCoro::Task<WriteResult<void>> removeBom(ProductBomController* controller, WriteIntent intent, qint64 id)
{
    // The check is a read of the bill passed to isGone(): here it is the bill's absence that
    // confirms the write.
    QCoro::Task<WriteResult<void>> removing = deleteOnce(
        intent, [controller, id](IdempotencyKey key) { return controller->remove(id, std::move(key)); },
        [controller, id] { return isGone(controller->findById(id)); });
    co_return co_await removing;
}

namespace {

QCoro::Task<> sendStep(ManufacturingOrderController* controller, qint64 id, MfgStep step, IdempotencyKey key)
{
    // Cancel leaves the switch for the last return, so each path returns a task. A new MfgStep
    // needs its own case, or it would be sent as a cancel.
    switch (step) {
    case MfgStep::release:
        return controller->release(id, std::move(key));
    case MfgStep::start:
        return controller->start(id, std::move(key));
    case MfgStep::complete:
        return controller->complete(id, std::move(key));
    case MfgStep::cancel:
        break;
    }
    return controller->cancel(id, std::move(key));
}

// The step's own task yields no order, so a second request reads it. A failure of that read leaves
// this task just like a failure of the step, even though the step has gone through by then.
QCoro::Task<ManufacturingOrder> stepThenRead(
    ManufacturingOrderController* controller, qint64 id, MfgStep step, IdempotencyKey key)
{
    QCoro::Task<> stepping = sendStep(controller, id, step, std::move(key));
    co_await stepping;
    QCoro::Task<ManufacturingOrder> reading = controller->findById(id);
    co_return co_await reading;
}

// Puts the order into `seen` whatever its status, then returns it only if the status is the wanted
// one. When "IN_PROGRESS" is wanted and the server says "RELEASED", the result is nullopt but
// `seen` holds the released order.
QCoro::Task<std::optional<ManufacturingOrder>> atStatus(ManufacturingOrderController* controller, qint64 id,
    QString status, std::shared_ptr<std::optional<ManufacturingOrder>> seen)
{
    QCoro::Task<ManufacturingOrder> reading = controller->findById(id);
    *seen = co_await reading;
    co_return (*seen)->status == status ? *seen : std::nullopt;
}

} // namespace

namespace {

// Works as atStatus() does, but the test is whether the stored header matches the one sent.
QCoro::Task<std::optional<ManufacturingOrder>> updatedAs(ManufacturingOrderController* controller, qint64 id,
    ManufacturingOrder sent, std::shared_ptr<std::optional<ManufacturingOrder>> seen)
{
    QCoro::Task<ManufacturingOrder> reading = controller->findById(id);
    *seen = co_await reading;
    co_return orderHoldsWhatWasSent(**seen, sent) ? *seen : std::nullopt;
}

} // namespace

// Strict equality of the two headers, where orderHoldsWhatWasSent() leaves the comparison to
// jsonSame(). Lines and ids play no part.
bool sameOrderBody(const ManufacturingOrder& a, const ManufacturingOrder& b)
{
    return orderHeaderOf(a) == orderHeaderOf(b);
}

QCoro::Task<WriteResult<ManufacturingOrder>> updateOrder(
    ManufacturingOrderController* controller, WriteIntent intent, qint64 id, ManufacturingOrder order)
{
    // Shared with the check, which fills it through updatedAs(). It stays empty if the check does
    // not run or its read fails.
    const auto seen = std::make_shared<std::optional<ManufacturingOrder>>();
    QCoro::Task<WriteResult<ManufacturingOrder>> updating = writeOnce(
        std::move(intent),
        [controller, id, order](IdempotencyKey key) { return controller->update(id, order, std::move(key)); },
        [controller, id, order, seen] { return updatedAs(controller, id, order, seen); });
    WriteResult<ManufacturingOrder> result = co_await updating;
    // Only in this outcome is the order that was read known to match the one sent. In others it
    // may differ, so it is not passed off as the saved record.
    if (result.status == WriteStatus::alreadyDone && !result.record && *seen)
        result.record = *seen;
    co_return result;
}

// The status that atStatus() expects once the step is done, compared as text. As in sendStep(), a
// step without a case of its own would fall to the cancel value.
QString mfgStepStatus(MfgStep step)
{
    switch (step) {
    case MfgStep::release:
        return QStringLiteral("RELEASED");
    case MfgStep::start:
        return QStringLiteral("IN_PROGRESS");
    case MfgStep::complete:
        return QStringLiteral("DONE");
    case MfgStep::cancel:
        break;
    }
    return QStringLiteral("CANCELED");
}

namespace {

// One target per order and not per step, such as "manufacturing/orders/7/step", so that forStep()
// can see when a different step is still open.
QString stepTarget(qint64 id) { return QStringLiteral("manufacturing/orders/%1/step").arg(id); }

} // namespace

WriteIntent MfgStepIntents::forStep(qint64 id, MfgStep step)
{
    const QString target = stepTarget(id);
    // The same step again keeps its intent, while another one starts afresh. If a start is open
    // for order 7, asking for start takes that intent up again, but asking for cancel forgets it
    // first. With nothing kept, the empty optional also differs from the step and forgetting comes
    // before the take.
    if (m_writes.first<MfgStep>(target) != step)
        m_writes.forget(target);
    const WriteIntent intent = m_writes.take(target);
    // Stored beside the intent so that unknown() can name the step and the next forStep() can
    // compare with it.
    m_writes.keep(target, step);
    return intent;
}

// To be called once the outcome is known; until then unknown() goes on reporting the step.
void MfgStepIntents::settled(qint64 id) { m_writes.forget(stepTarget(id)); }

// French success text for each step. Cancel again falls to the last return, so a new step needs
// its own case.
QString mfgStepDone(MfgStep step)
{
    switch (step) {
    case MfgStep::release:
        return QStringLiteral("Ordre lancé");
    case MfgStep::start:
        return QStringLiteral("Ordre démarré");
    case MfgStep::complete:
        return QStringLiteral("Ordre terminé");
    case MfgStep::cancel:
        break;
    }
    return QStringLiteral("Ordre annulé");
}

// The step kept for this order by forStep() and not settled yet, or nullopt when there is none.
std::optional<MfgStep> MfgStepIntents::unknown(qint64 id) const
{
    return m_writes.first<MfgStep>(stepTarget(id));
}

QCoro::Task<WriteResult<ManufacturingOrder>> stepOrder(
    ManufacturingOrderController* controller, WriteIntent intent, qint64 id, MfgStep step)
{
    const auto seen = std::make_shared<std::optional<ManufacturingOrder>>();
    // The send reads the order after stepping; the check compares its status with mfgStepStatus(),
    // so the two switches must agree on what each step does.
    QCoro::Task<WriteResult<ManufacturingOrder>> stepping = writeOnce(
        std::move(intent),
        [controller, id, step](
            IdempotencyKey key) { return stepThenRead(controller, id, step, std::move(key)); },
        [controller, id, step, seen] { return atStatus(controller, id, mfgStepStatus(step), seen); });
    WriteResult<ManufacturingOrder> result = co_await stepping;
    // Unlike updateOrder(), this does not look at the result's status: an order read by the check
    // shows where it stands even when the step is not confirmed.
    if (!result.record && *seen)
        result.record = *seen;
    co_return result;
}

std::optional<MfgPendingNote> MfgDeliveryNotes::pending(qint64 orderId) const
{
    const auto held = m_pending.constFind(orderId);
    // An entry whose intent is no longer pending counts as absent, even while it is still in the
    // map.
    if (held == m_pending.cend() || !held->intent.isPending())
        return std::nullopt;
    return *held;
}

// Keeps or drops the note by the state of its intent at this moment, so it belongs after the write
// has ended. Inserting replaces an earlier note of the same order.
void MfgDeliveryNotes::settle(qint64 orderId, const MfgPendingNote& note)
{
    if (note.intent.isPending())
        m_pending.insert(orderId, note);
    else
        m_pending.remove(orderId);
}

namespace {

// Twenty documents are more than are made while one answer is lost.
constexpr int kNewestSales = 20;

// A missing `canceled` counts as not canceled. Leaving canceled notes out keeps them from being
// taken for the note just made.
bool isOrderNote(const Sale& sale, qint64 orderId)
{
    return sale.documentType == DocType::deliveryNote && sale.manufacturingOrderId == orderId
        && !sale.canceled.value_or(false);
}

QCoro::Task<std::optional<SalePtr>> madeSince(std::shared_ptr<GetVentesUseCase> sales, qint64 orderId,
    qint64 clientId, std::optional<QSet<qint64>> before)
{
    // Without the earlier ids a new note cannot be told from an old one, so nothing is claimed to
    // be found.
    if (!before)
        co_return std::nullopt;
    QCoro::Task<PaginatedResponse<SalePtr>> reading = sales->call(0, kNewestSales);
    const PaginatedResponse<SalePtr> newest = co_await reading;
    for (const SalePtr& sale : newest.content) {
        // The order of the tests matters: the pointer and the id are checked before they are
        // dereferenced. With `before` {41} and notes 41 and 44 for the order, 41 is skipped and 44
        // goes on to the client test.
        if (!sale || !sale->id || before->contains(*sale->id) || !isOrderNote(*sale, orderId))
            continue;
        // Takes the sale's own client id, else that of its embedded client. With neither, the
        // empty optional does not equal clientId and the sale is passed over.
        const std::optional<qint64> client
            = sale->clientId ? sale->clientId : (sale->client ? sale->client->id : std::nullopt);
        if (client == clientId)
            co_return sale;
    }
    co_return std::nullopt;
}

} // namespace

// Gives the ids in the form madeSince() takes as `before`. Read them before sending: a note made
// earlier than this read would be in the set and be skipped. Only the first page of kNewestSales
// documents is covered.
QCoro::Task<QSet<qint64>> orderDeliveryNotes(std::shared_ptr<GetVentesUseCase> sales, qint64 orderId)
{
    QCoro::Task<PaginatedResponse<SalePtr>> reading = sales->call(0, kNewestSales);
    const PaginatedResponse<SalePtr> newest = co_await reading;
    QSet<qint64> ids;
    for (const SalePtr& sale : newest.content)
        if (sale && sale->id && isOrderNote(*sale, orderId))
            ids.insert(*sale->id);
    co_return ids;
}

QCoro::Task<WriteResult<SalePtr>> createOrderDeliveryNote(ManufacturingOrderController* controller,
    std::shared_ptr<GetVentesUseCase> sales, qint64 orderId, MfgPendingNote note)
{
    // One client id serves both the request and the check, so a note for another client is not
    // taken for this one.
    const qint64 clientId = note.clientId;
    QCoro::Task<WriteResult<SalePtr>> creating = writeOnce(
        note.intent,
        [controller, clientId, orderId](
            IdempotencyKey key) { return controller->createDeliveryNote(clientId, orderId, std::move(key)); },
        [sales, orderId, clientId, before = note.before] {
            return madeSince(sales, orderId, clientId, before);
        });
    co_return co_await creating;
}

} // namespace zantiro
