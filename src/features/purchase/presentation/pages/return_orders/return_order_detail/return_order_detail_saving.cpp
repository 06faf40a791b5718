// The return editor's writes: the draft saved, the return validated or cancelled (each once,
// with what the server holds read back), and how a failure is told.
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_order_detail_page.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "common/writes/validation_settled.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "features/purchase/controllers/return_order_writes.h"
#include "features/purchase/controllers/return_orders_controller.h"
#include "features/purchase/data/return_order/return_order_model.h"
#include "features/purchase/domain/return_order/return_orders_use_case.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_header_card.h"

#include <QLineEdit>

namespace zantiro {

namespace {

const QString kPartiesRequired = QStringLiteral("Fournisseur et entrepôt sont obligatoires.");

} // namespace

bool ReturnOrderDetailPage::checkParties()
{
    const ReturnEditorActions now = actions();
    if (now.showParties && !now.saveEnabled && m_busy == Busy::none && !m_loading) {
        SnackbarUtil::showError(this, kPartiesRequired);
        return false;
    }
    return now.saveEnabled;
}

ReturnOrder ReturnOrderDetailPage::bodyToSend() const
{
    const ReturnOrder base = m_loaded.value_or(ReturnOrder::draft());
    const auto present = [](const QString& text) -> std::optional<QString> {
        const QString trimmed = text.trimmed();
        return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    };
    ReturnOrderChanges changes;
    changes.number = present(m_header->numberField()->text());
    changes.returnReason = present(m_header->reasonField()->text());
    if (!base.receiptOrderId) {
        // A linked return keeps the supplier and warehouse of its receipt order.
        const Fournisseur supplier = *m_header->supplierPicker()->selected();
        const Depot depot = *m_header->depotPicker()->selected();
        changes.supplierId = supplier.id.value_or(0);
        changes.supplierName = supplier.raisonSociale;
        changes.warehouseId = depot.id;
        changes.warehouseName = depot.name;
    }
    return base.copyWith(lines(), changes);
}

QCoro::Task<ReturnOrder> ReturnOrderDetailPage::sendSave()
{
    QPointer<ReturnOrderDetailPage> self = this;
    const ReturnOrder body = bodyToSend();
    const std::shared_ptr<ReturnOrdersUseCase> useCase = m_controller->useCase();
    if (body.id) {
        QCoro::Task<ReturnOrder> updating = sendUpdate(*body.id, body);
        co_return co_await updating;
    }
    // In the user's unconfirmed writes: a new return's page left and opened again makes it once.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = return_order_writes::createTarget();
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<ReturnOrder>> adding = writeOnce(
        intent, [useCase, body](IdempotencyKey key) { return useCase->add(body, key); },
        [useCase, body]() { return return_order_writes::findDraft(useCase, body); });
    const WriteResult<ReturnOrder> added = co_await adding;
    if (!intent.isPending())
        writes.forget(target);
    else
        writes.keep(target, body);
    // The return first sent, settled in place of what is sent now (edited since): made.
    const bool earlierMade = added.earlierIsSaved() && added.record && added.record->id;
    if ((!added.isSaved() && !earlierMade) || !added.record || !added.record->id)
        std::rethrow_exception(added.failure);
    // Made, given back or found as sent now: the request sent was this one.
    if (!added.earlier)
        co_return *added.record;
    // Made as first sent: from here the page edits that return (a failure of the update below
    // leaves the page on it, never creating another), and what it holds now goes on it as the
    // draft's update, under a key of its own.
    if (!self)
        co_return *added.record;
    m_loaded = *added.record;
    ReturnOrder edited = body;
    edited.id = added.record->id;
    QCoro::Task<ReturnOrder> updating = sendUpdate(*added.record->id, edited);
    co_return co_await updating;
}

// The same body again goes under its key while its outcome is unknown; a lost answer is settled
// by the return read again.
QCoro::Task<ReturnOrder> ReturnOrderDetailPage::sendUpdate(qint64 id, ReturnOrder body)
{
    QPointer<ReturnOrderDetailPage> self = this;
    const std::shared_ptr<ReturnOrdersUseCase> useCase = m_controller->useCase();
    // One intent per body, in the user's unconfirmed writes: the page left and opened again sends
    // the same body under its key.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = return_order_writes::updateTarget(id);
    if (const std::optional<ReturnOrder> earlier = writes.first<ReturnOrder>(target); earlier
        && ReturnOrderModel::fromDomain(*earlier).toJson() != ReturnOrderModel::fromDomain(body).toJson())
        writes.forget(target);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<ReturnOrder>> updating = writeOnce(
        intent, [useCase, id, body](IdempotencyKey key) { return useCase->update(id, body, key); },
        [useCase, id, body]() { return return_order_writes::findUpdated(useCase, id, body); });
    WriteResult<ReturnOrder> result = co_await updating;
    if (intent.isPending())
        writes.keep(target, body);
    else
        writes.forget(target);
    if (result.isSaved() && result.record)
        co_return std::move(*result.record);
    if (!result.failure)
        throw EmptyAnswerError(QStringLiteral("Le retour n'est pas confirmé."));
    std::rethrow_exception(result.failure);
}

QCoro::Task<ReturnOrder> ReturnOrderDetailPage::validateOnce(qint64 id)
{
    const std::shared_ptr<ReturnOrdersUseCase> useCase = m_controller->useCase();
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = return_order_writes::validateTarget(id);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<ReturnOrder>> validating = writeOnce(
        intent, [useCase, id](IdempotencyKey key) { return useCase->validate(id, key); },
        [useCase, id]() {
            return return_order_writes::findInStatus(useCase, id, QStringLiteral("VALIDATED"));
        });
    const WriteResult<ReturnOrder> validated = co_await validating;
    if (!intent.isPending())
        writes.forget(target);
    if ((validated.isSaved() || validated.found) && validated.record)
        co_return *validated.record;
    std::rethrow_exception(validated.failure);
}

QCoro::Task<ReturnOrder> ReturnOrderDetailPage::cancelOnce(qint64 id, std::optional<QString> reason)
{
    const std::shared_ptr<ReturnOrdersUseCase> useCase = m_controller->useCase();
    // Kept with its reason in the user's unconfirmed writes: the page left and opened again asks
    // to send it again as it went.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = return_order_writes::cancelTarget(id);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<ReturnOrder>> cancelling = writeOnce(
        intent, [useCase, id, reason](IdempotencyKey key) { return useCase->cancel(id, reason, key); },
        [useCase, id]() {
            return return_order_writes::findInStatus(useCase, id, QStringLiteral("CANCELED"));
        });
    const WriteResult<ReturnOrder> cancelled = co_await cancelling;
    if (!intent.isPending())
        writes.forget(target);
    else if (!cancelled.earlier)
        writes.keep(target, reason.value_or(QString()));
    // A cancellation first sent with another reason, settled in its place, cancelled it too.
    if ((cancelled.isSaved() || cancelled.found || cancelled.earlierIsSaved()) && cancelled.record)
        co_return *cancelled.record;
    std::rethrow_exception(cancelled.failure);
}

void ReturnOrderDetailPage::takeSaved(const ReturnOrder& saved)
{
    // The texts and lines on screen stay as typed.
    m_loaded = saved;
    markSaved();
}

void ReturnOrderDetailPage::setBusy(Busy busy)
{
    m_busy = busy;
    applyState();
}

void ReturnOrderDetailPage::saveDraft()
{
    const ReturnEditorActions now = actions();
    if (!now.save || !m_controller || !checkParties())
        return;
    setBusy(Busy::saving);
    startTask(
        this, sendSave(),
        [this](const ReturnOrder& saved) {
            takeSaved(saved);
            setBusy(Busy::none);
            SnackbarUtil::showSuccess(this, QStringLiteral("Brouillon enregistré"));
        },
        [this](const std::exception_ptr& error) { showFailure(error, QString()); });
}

void ReturnOrderDetailPage::validateReturn()
{
    const ReturnEditorActions now = actions();
    if (!now.validate || !m_controller || !checkParties())
        return;
    Confirmation question;
    question.title = QStringLiteral("Valider ce retour fournisseur ?");
    question.text
        = QStringLiteral("Cette validation est définitive : le retour ne sera plus modifiable. Le stock "
                         "sera sorti et la dette (ou l'avoir) du fournisseur mise à jour immédiatement.");
    question.confirmLabel = QStringLiteral("Valider");
    question.objectName = QStringLiteral("return_validate_dialog");
    askConfirmation(this, question, [this] { validateNow(); });
}

void ReturnOrderDetailPage::validateNow()
{
    if (!actions().saveEnabled || !m_controller)
        return;
    setBusy(Busy::validating);
    const auto failed = [this](const std::exception_ptr& error) { showFailure(error, QString()); };
    startTask(
        this, sendSave(),
        [this, failed](const ReturnOrder& saved) {
            takeSaved(saved);
            if (!saved.id || !m_controller) {
                setBusy(Busy::none);
                return;
            }
            startTask(
                this, validateOnce(*saved.id),
                [this](const ReturnOrder& validated) {
                    m_busy = Busy::none;
                    showLoaded(validated);
                    SnackbarUtil::showSuccess(this, QStringLiteral("Bon de retour validé"));
                    finish(true);
                },
                failed);
        },
        failed);
}

void ReturnOrderDetailPage::cancelReturn()
{
    if (!actions().cancelEnabled || !m_loaded || !m_loaded->id)
        return;
    const UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = return_order_writes::cancelTarget(*m_loaded->id);
    if (writes.isPending(target)) {
        // The cancellation whose answer was lost goes again as it was, with its reason.
        const QString reason = writes.first<QString>(target).value_or(QString());
        Confirmation again;
        again.title = QStringLiteral("Annuler ce retour fournisseur ?");
        again.text = !reason.isEmpty()
            ? QStringLiteral(
                "L'annulation envoyée (motif : %1) n'est pas confirmée. La renvoyer telle quelle ?")
                  .arg(reason)
            : QStringLiteral("L'annulation envoyée n'est pas confirmée. La renvoyer telle quelle ?");
        again.confirmLabel = QStringLiteral("Renvoyer l'annulation");
        again.cancelLabel = QStringLiteral("Retour");
        again.objectName = QStringLiteral("return_cancel_again_dialog");
        again.destructive = true;
        askConfirmation(this, again, [this, reason] { cancelNow(reason); });
        return;
    }
    Confirmation question;
    question.title = QStringLiteral("Annuler ce retour fournisseur ?");
    question.text
        = QStringLiteral("Le stock sera réintégré exactement et la dette fournisseur restaurée. Cette "
                         "action est tracée et ne supprime jamais l'historique.");
    question.confirmLabel = QStringLiteral("Confirmer l'annulation");
    question.cancelLabel = QStringLiteral("Retour");
    question.objectName = QStringLiteral("return_cancel_dialog");
    question.destructive = true;
    askConfirmationWithText(this, question, QStringLiteral("Motif de l'annulation (optionnel)"),
        [this](const QString& reason) { cancelNow(reason); });
}

void ReturnOrderDetailPage::cancelNow(const QString& reason)
{
    if (!actions().cancelEnabled || !m_loaded || !m_loaded->id || !m_controller)
        return;
    const QString trimmed = reason.trimmed();
    setBusy(Busy::cancelling);
    startTask(
        this, cancelOnce(*m_loaded->id, trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed)),
        [this](const ReturnOrder& cancelled) {
            m_busy = Busy::none;
            markSaved();
            showLoaded(cancelled);
            SnackbarUtil::showSuccess(
                this, QStringLiteral("Retour annulé : stock et dette fournisseur restaurés."));
        },
        [this](const std::exception_ptr& error) {
            // An unknown outcome is no failure: the words say it is not confirmed.
            showFailure(error,
                classifyWriteFailure(error) == WriteFailure::unknown
                    ? QString()
                    : QStringLiteral("Échec de l'annulation : "),
                QStringLiteral("L'annulation n'est pas confirmée"));
        });
}

void ReturnOrderDetailPage::showFailure(
    const std::exception_ptr& error, const QString& prefix, const QString& unconfirmed)
{
    setBusy(Busy::none);
    const WriteFailure failure = classifyWriteFailure(error);
    const QString words
        = failure == WriteFailure::unknown ? writeFailureWords(error, unconfirmed) : failureWords(error);
    SnackbarUtil::showError(this, prefix + words);
    // A plain refusal changed nothing; a lost answer, or "déjà…", is settled by the server's copy.
    if (failure == WriteFailure::refused)
        return;
    const std::optional<qint64> id = m_loaded ? m_loaded->id : std::nullopt;
    if (!id)
        return; // the creation's key waits: saving again gives back the return if it was made
    if (!m_controller)
        return;
    // What the server holds now: a state it reached shows; a draft keeps what is typed.
    startTask(
        this, m_controller->findById(*id),
        [this, typed = bodyToSend()](const ReturnOrder& held) {
            if (m_loaded && held.status.toUpper() == m_loaded->status.toUpper()) {
                m_loaded = held;
                applyState();
                return;
            }
            // A validation left unknown went through: the page says so over the return it made,
            // never "n'est pas confirmé" over a sheet showing it validated.
            UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
            const QString target = return_order_writes::validateTarget(held.id.value_or(-1));
            const bool validatedHere = writes.isPending(target) && held.status.toUpper() == u"VALIDATED";
            if (validatedHere)
                writes.forget(target);
            markSaved();
            showLoaded(held);
            if (!validatedHere)
                return;
            if (!return_order_writes::holdsTyped(held, typed)) {
                SnackbarUtil::showError(
                    this, validatedWithoutLaterEdits(QStringLiteral("Bon de retour validé")));
                return;
            }
            SnackbarUtil::showSuccess(this, QStringLiteral("Bon de retour validé"));
            finish(true);
        },
        [](const std::exception_ptr&) {});
}

} // namespace zantiro
