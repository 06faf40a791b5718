// The receipt-order editor's saves: the draft through its one chain (autosave, Ctrl+S, before a
// validation), the validation and the correction.
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"

#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "common/writes/validation_settled.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/state/provider_container.h"
#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/controllers/receipt_order_save_chain.h"
#include "features/purchase/controllers/receipt_order_writes.h"
#include "features/purchase/domain/receipt_order/get_achats_use_case.h"

#include <chrono>
#include <stdexcept>

namespace zantiro {

bool ReceiptOrderDetailPage::validateFormForSave()
{
    if (const std::optional<QString> failure = m_state.formFailure()) {
        SnackbarUtil::showError(this, *failure);
        return false;
    }
    return true;
}

Achat ReceiptOrderDetailPage::documentToSend(std::optional<qint64> id) const
{
    return m_state.documentToSend(id);
}

QCoro::Task<bool> ReceiptOrderDetailPage::saveDraftSilent()
{
    if (!m_state.maySaveDraft())
        co_return false;
    QPointer<ReceiptOrderDetailPage> self = this;
    // Built when its turn comes, so a save that waited sends the page as it is then.
    QCoro::Task<std::optional<Achat>> saving
        = m_chain->save([self](std::optional<qint64> id) -> std::optional<Achat> {
              if (!self || !self->m_state.maySaveDraft())
                  return std::nullopt;
              return self->documentToSend(id);
          });
    const std::optional<Achat> saved = co_await saving;
    if (!self || !saved)
        co_return false;
    self->m_state.setReceiptOrder(*saved);
    co_return true;
}

void ReceiptOrderDetailPage::scheduleAutosave()
{
    if (isReadonly() || m_saving || m_params.correctionFromValidated || m_closing)
        return;
    cancelAutosave();
    m_autosaveTimer
        = m_scheduler.schedule(std::chrono::milliseconds(kAutosaveMs), this, [this] { autosaveNow(); });
}

void ReceiptOrderDetailPage::cancelAutosave()
{
    if (m_autosaveTimer)
        m_autosaveTimer->cancel();
    m_autosaveTimer.reset();
}

void ReceiptOrderDetailPage::autosaveNow()
{
    m_autosaveTimer.reset();
    if (isReadonly() || m_saving || m_params.correctionFromValidated || m_closing)
        return;
    // The BE may be validated already: a draft's save would be refused without a word, and the
    // change is kept on the page until "Valider" says how the BE stands.
    if (validationUnknown()) {
        if (!m_editHeldSaid)
            SnackbarUtil::showError(this, editHeldWhileValidating());
        m_editHeldSaid = true;
        return;
    }
    startTask(
        this, saveDraftSilent(),
        [this](bool saved) {
            if (!saved || m_closing)
                return;
            m_draftSavedAt = m_clock.now();
            refresh();
        },
        [](const std::exception_ptr&) {}); // the next change tries again
}

void ReceiptOrderDetailPage::saveDraft()
{
    if (isReadonly() || m_params.correctionFromValidated || m_saving || m_loading || m_closing)
        return;
    if (!validateFormForSave())
        return;
    cancelAutosave();
    startTask(
        this, saveDraftSilent(),
        [this](bool) {
            if (m_closing)
                return;
            SnackbarUtil::showSuccess(this, QStringLiteral("Brouillon enregistré."));
            if (m_params.onSaved)
                m_params.onSaved();
            closePage(false);
        },
        [this](const std::exception_ptr& error) {
            // The page keeps everything, the id of a document created earlier too.
            refresh();
            if (validationUnknown() && classifyWriteFailure(error) == WriteFailure::alreadyDone) {
                fireAndForget(settleValidation(error));
                return;
            }
            SnackbarUtil::showError(this,
                classifyWriteFailure(error) == WriteFailure::unknown
                    ? writeFailureWords(error, QStringLiteral("Le brouillon n'est pas confirmé"))
                    : QStringLiteral("Erreur enregistrement : ") + failureWords(error));
        });
}

void ReceiptOrderDetailPage::validate()
{
    if (m_saving || m_loading || m_closing)
        return;
    if (isReadonly())
        return;
    if (!validateFormForSave())
        return;
    m_saving = true;
    cancelAutosave();
    refreshTotals();
    startTask(
        this, validateNow(), [] {},
        [this](const std::exception_ptr& error) {
            m_saving = false;
            refresh();
            SnackbarUtil::showError(this,
                writeFailureWords(error,
                    m_params.correctionFromValidated ? QStringLiteral("La correction n'est pas confirmée")
                                                     : QStringLiteral("La validation n'est pas confirmée")));
            // Done elsewhere ("déjà validé", "Seul un BE en brouillon…"): the page shows how it stands.
            if (classifyWriteFailure(error) == WriteFailure::alreadyDone && m_chain && m_chain->id())
                fireAndForget(reloadAndNotify());
        });
}

bool ReceiptOrderDetailPage::validationUnknown() const
{
    const std::optional<qint64> id = m_chain ? m_chain->id() : std::nullopt;
    return id
        && m_container.read(unconfirmedWritesProvider).isPending(receipt_order_writes::validateTarget(*id));
}

QCoro::Task<> ReceiptOrderDetailPage::settleValidation(std::exception_ptr refusal)
{
    QPointer<ReceiptOrderDetailPage> self = this;
    QPointer<AchatController> controller = m_controller;
    const std::optional<qint64> id = m_chain ? m_chain->id() : std::nullopt;
    std::optional<Achat> validated;
    if (id && controller) {
        try {
            QCoro::Task<std::optional<Achat>> reading
                = receipt_order_writes::findValidated(controller->useCase(), *id);
            validated = co_await reading;
        } catch (const std::exception&) {
            // Unread: the refusal's words, and the validation stays to be settled.
        }
    }
    if (!self)
        co_return;
    if (!validated || !validationUnknown()) {
        SnackbarUtil::showError(this, QStringLiteral("Erreur enregistrement : ") + failureWords(refusal));
        co_return;
    }
    m_container.read(unconfirmedWritesProvider).forget(receipt_order_writes::validateTarget(*id));
    m_editHeldSaid = false;
    const bool asTyped = receipt_order_writes::holdsTyped(*validated, documentToSend(id));
    showLoaded(*validated);
    if (asTyped)
        SnackbarUtil::showSuccess(this, QStringLiteral("Bon validé. Stock mis à jour."));
    else
        SnackbarUtil::showError(this, validatedWithoutLaterEdits(QStringLiteral("Bon validé")));
    if (m_params.onSaved)
        m_params.onSaved();
    if (controller)
        fireAndForget(controller->loadPage());
}

QCoro::Task<> ReceiptOrderDetailPage::validateNow()
{
    QPointer<ReceiptOrderDetailPage> self = this;
    QPointer<AchatController> controller = m_controller;
    if (!controller)
        throw std::runtime_error("Le service des bons d'entrée n'est plus disponible.");
    const bool correction = m_params.correctionFromValidated && m_params.id;
    if (correction) {
        QCoro::Task<bool> correcting = correctOnce();
        co_await correcting;
        if (!self)
            co_return;
    } else {
        std::exception_ptr saveFailure;
        try {
            QCoro::Task<std::optional<Achat>> saving
                = m_chain->save([self](std::optional<qint64> id) -> std::optional<Achat> {
                      if (!self)
                          return std::nullopt;
                      return self->documentToSend(id);
                  });
            const std::optional<Achat> saved = co_await saving;
            if (self && saved)
                m_state.setReceiptOrder(*saved);
        } catch (...) {
            saveFailure = std::current_exception();
        }
        if (!self || !controller)
            co_return;
        const std::optional<qint64> id = m_chain->id();
        // The BE as validated, when the validation was settled after an unknown outcome.
        std::optional<Achat> settled;
        if (saveFailure) {
            // "Seul un BE en brouillon…": after a validation whose answer was lost, the draft may
            // be validated already; the server's copy says.
            if (!id || classifyWriteFailure(saveFailure) != WriteFailure::alreadyDone)
                std::rethrow_exception(saveFailure);
            QCoro::Task<std::optional<Achat>> reading
                = receipt_order_writes::findValidated(controller->useCase(), *id);
            const std::optional<Achat> validated = co_await reading;
            if (!self)
                co_return;
            if (!validated || !validationUnknown())
                std::rethrow_exception(saveFailure);
            m_container.read(unconfirmedWritesProvider).forget(receipt_order_writes::validateTarget(*id));
            settled = validated;
        } else {
            if (!id)
                throw std::runtime_error("Le BE n'a pas pu être enregistré avant sa validation.");
            const bool retried = validationUnknown();
            QCoro::Task<Achat> posting = postOnce(*id);
            const Achat posted = co_await posting;
            if (retried)
                settled = posted;
        }
        if (!self || !controller)
            co_return;
        fireAndForget(controller->loadPage());
        m_editHeldSaid = false;
        if (settled && !receipt_order_writes::holdsTyped(*settled, documentToSend(id))) {
            // Validated as it stood before the lost answer: the page shows the BE the server holds,
            // read-only, and says that what was typed since is not on it.
            m_saving = false;
            showLoaded(*settled);
            SnackbarUtil::showError(this, validatedWithoutLaterEdits(QStringLiteral("Bon validé")));
            if (m_params.onSaved)
                m_params.onSaved();
            co_return;
        }
    }
    if (!self)
        co_return;
    m_saving = false;
    if (m_closing)
        co_return;
    QString message = QStringLiteral("Bon validé. Stock mis à jour.");
    if (correction)
        message = QStringLiteral("Bon corrigé. Un nouveau BE a été créé.");
    else if (m_params.fromOrder)
        message = QStringLiteral("BE créé depuis BC. Stock mis à jour.");
    SnackbarUtil::showSuccess(this, message);
    if (m_params.onSaved)
        m_params.onSaved();
    closePage(m_params.popToFirstAfterValidation);
}

// One request: the server makes a new BE of it; a lost answer is retried under its key. An earlier
// correction whose answer was lost, settled in place of what was typed since, made its BE: the
// user says whether that BE is corrected too with what the page holds now. False: the page stays.
QCoro::Task<bool> ReceiptOrderDetailPage::correctOnce()
{
    QPointer<ReceiptOrderDetailPage> self = this;
    QPointer<AchatController> controller = m_controller;
    const std::shared_ptr<GetAchatsUseCase> useCase = controller->useCase();
    if (!m_correctedId)
        m_correctedId = m_params.id;
    const qint64 id = *m_correctedId;
    const Achat sent = documentToSend(id);
    // In the user's unconfirmed writes: the BE opened again after a lost answer corrects it under
    // the same key, never into a second new BE.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = receipt_order_writes::correctTarget(id);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<Achat>> correcting = writeOnce(
        intent, [useCase, id, sent](IdempotencyKey key) { return useCase->correct(id, sent, key); },
        [useCase, id, sent]() { return receipt_order_writes::findCorrected(useCase, id, sent); });
    const WriteResult<Achat> corrected = co_await correcting;
    if (intent.isPending())
        writes.keep(target, sent);
    else
        writes.forget(target);
    if (!self)
        co_return false;
    if (corrected.isSaved() || corrected.found)
        co_return true;
    if (!corrected.earlierIsSaved() || !corrected.record || !corrected.record->id)
        std::rethrow_exception(corrected.failure);
    const Achat made = *corrected.record;
    const QString number = made.numberBE.value_or(QString()).trimmed();
    QCoro::Task<bool> asking = askSecondWrite(this,
        QStringLiteral("La correction est enregistrée : le BE %1 a été créé. Le corriger aussi avec vos "
                       "dernières modifications ?")
            .arg(number.isEmpty() ? QString::number(*made.id) : number));
    const bool again = co_await asking;
    if (!self)
        co_return false;
    if (!again)
        co_return true; // the BE the first correction made stands
    // The BE made is the one corrected from now on, as another intent.
    m_correctedId = made.id;
    writes.forget(target);
    QCoro::Task<bool> correctingAgain = correctOnce();
    co_return co_await correctingAgain;
}

QCoro::Task<Achat> ReceiptOrderDetailPage::postOnce(qint64 id)
{
    QPointer<AchatController> controller = m_controller;
    if (!controller)
        throw std::runtime_error("Le service des bons d'entrée n'est plus disponible.");
    const std::shared_ptr<GetAchatsUseCase> useCase = controller->useCase();
    // In the user's unconfirmed writes: the BE opened again after a lost answer validates under the
    // same key.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = receipt_order_writes::validateTarget(id);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<Achat>> posting = writeOnce(
        intent, [useCase, id](IdempotencyKey key) { return useCase->validate(id, key); },
        [useCase, id]() { return receipt_order_writes::findValidated(useCase, id); });
    const WriteResult<Achat> posted = co_await posting;
    if (intent.isPending())
        writes.keep(target, id);
    else
        writes.forget(target);
    if ((posted.isSaved() || posted.found) && posted.record)
        co_return *posted.record;
    if (posted.isSaved()) {
        QCoro::Task<Achat> reading = useCase->findById(id);
        co_return co_await reading;
    }
    std::rethrow_exception(posted.failure);
}

QCoro::Task<bool> ReceiptOrderDetailPage::validateInPlace()
{
    if (!validateFormForSave())
        co_return false;
    QPointer<ReceiptOrderDetailPage> self = this;
    QPointer<AchatController> controller = m_controller;
    m_saving = true;
    cancelAutosave();
    refreshTotals();
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<Achat>> saving
            = m_chain->save([self](std::optional<qint64> id) -> std::optional<Achat> {
                  if (!self)
                      return std::nullopt;
                  return self->documentToSend(id);
              });
        co_await saving;
        if (!self || !controller)
            co_return false;
        const std::optional<qint64> id = m_chain->id();
        if (!id)
            throw std::runtime_error("Le BE n'a pas pu être enregistré avant sa validation.");
        QCoro::Task<Achat> posting = postOnce(*id);
        co_await posting;
        if (!self)
            co_return false;
        QCoro::Task<> reloading = loadReceiptOrder();
        co_await reloading;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_closing)
        co_return false;
    m_saving = false;
    if (failure) {
        refresh();
        SnackbarUtil::showError(this,
            classifyWriteFailure(failure) == WriteFailure::unknown
                ? writeFailureWords(failure, QStringLiteral("La validation n'est pas confirmée"))
                : QStringLiteral("Erreur validation du BE : ") + failureWords(failure));
        co_return false;
    }
    SnackbarUtil::showSuccess(this, QStringLiteral("BE validé."));
    refresh();
    co_return true;
}

} // namespace zantiro
