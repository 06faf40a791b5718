/*
 * Runs a save or a delete through writeOnce() or deleteOnce(), giving them a function that sends
 * under a key and one that reads the list to see whether the server holds the result.
 * UnconfirmedWrites links the attempts: an intent is taken under a target name, and the name is
 * forgotten once that intent is no longer pending. The controller comes as a guarded pointer and
 * is checked before use, as it can go during a wait.
 */
#include "features/purchase/withholding/withholding_tax_type_writes.h"

#include "core/async/fire_and_forget.h"
#include "core/network/delete_once.h"
#include "core/util/json_holds.h"
#include "features/purchase/withholding/data/withholding_tax_type_model.h"
#include "features/purchase/withholding/withholding_tax_type_controller.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zantiro::withholding_writes {

namespace {

// The list holder went (the user signed out): nothing was sent.
void needsController(const QPointer<WithholdingTaxTypeController>& controller)
{
    if (!controller)
        throw std::runtime_error("La liste des retenues n'est plus ouverte.");
}

QCoro::Task<WithholdingTaxType> send(
    QPointer<WithholdingTaxTypeController> controller, qint64 id, WithholdingTaxType type, IdempotencyKey key)
{
    needsController(controller);
    // Goes through the controller and not the repository, so a write that succeeds also reloads
    // the page's list.
    QCoro::Task<WithholdingTaxType> sending
        = id == 0 ? controller->create(std::move(type), key) : controller->update(id, std::move(type), key);
    co_return co_await sending;
}

// The type as the server holds it now when it holds it as sent (by its id for a change), else none.
QCoro::Task<std::optional<WithholdingTaxType>> findSaved(
    QPointer<WithholdingTaxTypeController> controller, qint64 id, WithholdingTaxType type)
{
    needsController(controller);
    QCoro::Task<QList<WithholdingTaxType>> reading = controller->readAll();
    const QList<WithholdingTaxType> all = co_await reading;
    // A new type has no id to look for, so the first one with equal content counts; for a change
    // both the id and the content must match.
    const auto held = std::ranges::find_if(all, [&](const WithholdingTaxType& stored) {
        return (id == 0 || stored.id == id) && sameAsSent(stored, type);
    });
    if (held == all.cend())
        co_return std::nullopt;
    co_return *held;
}

// Absence from the list is the proof, so an empty list gives true.
QCoro::Task<bool> isRemoved(QPointer<WithholdingTaxTypeController> controller, qint64 id)
{
    needsController(controller);
    QCoro::Task<QList<WithholdingTaxType>> reading = controller->readAll();
    const QList<WithholdingTaxType> all = co_await reading;
    co_return std::ranges::none_of(all, [id](const WithholdingTaxType& stored) { return stored.id == id; });
}

} // namespace

// New types share one name, so a creation meets the unconfirmed one before it; a change has a name
// per id, such as "withholding/edit:7". The page looks up the unconfirmed type under the same
// name.
QString saveTarget(qint64 id)
{
    return id == 0 ? QStringLiteral("withholding/new") : QStringLiteral("withholding/edit:%1").arg(id);
}

QString removeTarget(qint64 id) { return QStringLiteral("withholding/delete:%1").arg(id); }

bool sameAsSent(const WithholdingTaxType& stored, const WithholdingTaxType& sent)
{
    QJsonObject held = WithholdingTaxTypeModel::fromEntity(stored).toJson();
    QJsonObject asSent = WithholdingTaxTypeModel::fromEntity(sent).toJson();
    // A type sent as new has id 0 while the stored one has the server's, say 7, so ids are left
    // out and the rest is compared.
    if (sent.id == 0) {
        held.remove(QStringLiteral("id"));
        asSent.remove(QStringLiteral("id"));
    }
    return jsonSame(held, asSent);
}

QCoro::Task<WriteResult<WithholdingTaxType>> save(UnconfirmedWrites writes,
    QPointer<WithholdingTaxTypeController> controller, qint64 id, WithholdingTaxType type)
{
    needsController(controller);
    const QString target = saveTarget(id);
    const WriteIntent intent = writes.take(target);
    // Kept before anything is sent, so that a form opened after a write without an answer can show
    // what it held.
    writes.keep(target, type);
    QCoro::Task<WriteResult<WithholdingTaxType>> writing = writeOnce(
        intent, [controller, id, type](IdempotencyKey key) { return send(controller, id, type, key); },
        [controller, id, type]() { return findSaved(controller, id, type); });
    WriteResult<WithholdingTaxType> result = co_await writing;
    if (!intent.isPending())
        writes.forget(target);
    else if (!result.earlier)
        // The earlier one refused, this one went in its place and is the one to settle now.
        writes.replace(target, type);
    // A follow-up change would need the controller; without it the result so far is the answer.
    if (!controller)
        co_return result;
    // Goes on when an earlier save turns out to be stored. Say 1.5 % was sent without an answer
    // and 2 % is typed next: the first type is found with id 7, and 2 % is then saved as a change
    // of 7. An id of 0 would start another creation instead.
    if (!result.earlierIsSaved() || !result.record || result.record->id <= 0)
        co_return result;
    // The type first sent is stored as it was: what was typed since is that type's change.
    WithholdingTaxType change = std::move(type);
    change.id = result.record->id;
    // The change takes an intent of its own, and its end, not that of the first write, is what the
    // caller gets.
    QCoro::Task<WriteResult<WithholdingTaxType>> changing = save(writes, controller, change.id, change);
    WriteResult<WithholdingTaxType> changed = co_await changing;
    // The change not saved, the list still shows the type as first sent.
    if (!changed.isSaved() && controller)
        fireAndForget(controller->load());
    co_return changed;
}

QCoro::Task<WriteResult<void>> remove(
    UnconfirmedWrites writes, QPointer<WithholdingTaxTypeController> controller, qint64 id)
{
    needsController(controller);
    const QString target = removeTarget(id);
    // Unlike save(), this keeps no type under the target: a delete has no form to fill again.
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<void>> deleting = deleteOnce(
        intent,
        [controller, id](IdempotencyKey key) -> QCoro::Task<> {
            // This function is not a coroutine but hands on the controller's task, so the pointer
            // must be checked before that call.
            needsController(controller);
            return controller->remove(id, std::move(key));
        },
        [controller, id]() { return isRemoved(controller, id); });
    const WriteResult<void> result = co_await deleting;
    if (!intent.isPending())
        writes.forget(target);
    co_return result;
}

} // namespace zantiro::withholding_writes
