/*
 * Sends what is typed in the sale editor to the server and brings the page back in line with the
 * answer. Draft saves go through m_saves, which asks a callback for the body; validation and
 * correction take a write intent under a target string and run through writeOnce(), after which
 * the intent is kept while pending and forgotten once settled. m_leaving and m_validating hold off
 * a second press or an autosave while a write is under way. m_savedGeneration, compared with
 * m_linesGeneration, tells whether the lines changed after the last draft was built.
 */
#include "features/selling/editor/presentation/selling_detail_page.h"

#include "common/widgets/snackbar_util.h"
#include "common/widgets/unsaved_edits.h"
#include "common/writes/unconfirmed_writes.h"
#include "common/writes/validation_settled.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/platform/clock.h"
#include "core/state/provider_container.h"
#include "features/app_context/public/providers.h"
#include "features/selling/editor/presentation/selling_header_card.h"
#include "features/selling/public/vente_controller.h"

#include <QPointer>

#include <cmath>

#include <memory>
#include <stdexcept>

namespace {

const QString kSaleCancelRight = QStringLiteral("SALE_CANCEL");

} // namespace

// The editor's saves: the silent draft save and its autosave, the explicit save, the correction's
// save and the validation, each under its write intent.
namespace zantiro {

// An invalid form puts its error on screen, so this serves the explicit save and the validation.
// The autosave relies on canSaveSilently() instead, which shows nothing.
bool SellingDetailPage::validateForm()
{
    const std::optional<QString> error = saleFormError(form(), m_params.isCorrectionMode);
    if (error)
        SnackbarUtil::showError(this, *error);
    return !error;
}

// A draft needs a client and at least one line before it can go without the user asking. A
// correction, a read-only page, a ticket or a validated sale is left alone.
bool SellingDetailPage::canSaveSilently() const
{
    return !m_params.isCorrectionMode && !isReadonly() && !isTicket() && m_header->client()
        && !m_lines.isEmpty() && !isValidated();
}

// Gives true when the save hands back a sale and false when it hands back null. A failure is not
// caught here: it leaves through the co_await and reaches the error handler of whoever started the
// task.
QCoro::Task<bool> SellingDetailPage::saveDraftSilent()
{
    QPointer<SellingDetailPage> self = this;
    // Shared between the callback, which writes it when the body is built, and the code after the
    // wait, which reads it. If the lines are at generation 4 when the body is built and at 5 when
    // the answer comes, 4 is recorded, so onValidate() can see that a change was not sent.
    auto generation = std::make_shared<int>(0);
    QCoro::Task<SalePtr> pending = m_saves.save([this, generation](const SalePtr& saved) -> SalePtr {
        // Tested when the body is asked for, so the decision and the body come from the same state
        // of the page.
        if (!canSaveSilently())
            return nullptr;
        *generation = m_linesGeneration;
        return draftBody(form(), saved);
    });
    const SalePtr answer = co_await pending;
    // The page may be destroyed during the wait, which empties the QPointer. Its members are then
    // left untouched, while the result still comes from the local answer.
    if (self && answer) {
        m_savedGeneration = *generation;
        m_unconfirmedDraft.clear();
        refresh();
    }
    co_return answer != nullptr;
}

// Cancelling the earlier run first makes a series of quick changes end in one save, kAutosaveDelay
// after the last of them. The state can change during that delay, so runAutosave() tests it again.
void SellingDetailPage::scheduleAutosave()
{
    if (m_params.isCorrectionMode || isReadonly() || m_validating || isTicket())
        return;
    cancelAutosave();
    m_autosave = m_scheduler.schedule(kAutosaveDelay, this, [this] { runAutosave(); });
}

namespace {

// The sale's writes in the user's unconfirmed writes, shared by every page of the sale: one
// opened again after a lost answer goes under the same key.
QString validateTarget(qint64 id) { return QStringLiteral("sales/%1/validate").arg(id); }
// The id is that of the validated sale being corrected, not of the document the correction
// creates: correcting sale 42 gives "sales/42/correct".
QString correctTarget(qint64 id) { return QStringLiteral("sales/%1/correct").arg(id); }

} // namespace

// A sale that was not saved yet has no id, so it has no validation to settle and the answer is
// false.
bool SellingDetailPage::validationUnknown() const
{
    const std::optional<qint64> id = m_saves.saleId();
    return id && m_container.read(unconfirmedWritesProvider).isPending(validateTarget(*id));
}

void SellingDetailPage::cancelAutosave()
{
    if (m_autosave)
        m_autosave->cancel();
}

void SellingDetailPage::runAutosave()
{
    if (isReadonly() || m_validating || isTicket())
        return;
    // The sale may be validated already: the draft's save would be refused without a word. The
    // change stays on the page, said under the totals, until a press settles the validation.
    if (validationUnknown()) {
        m_unconfirmedDraft = editHeldWhileValidating();
        refreshBottomBar();
        return;
    }
    // A refused autosave says nothing: the next change tries again. One whose outcome is unknown
    // is said under the totals, where it covers nothing, until a save settles it.
    startTask(
        this, saveDraftSilent(),
        [this](bool sent) {
            // False means no sale came back, so the time of the last autosave stays as it was.
            if (!sent)
                return;
            m_lastAutosaveAt = m_clock.now();
            refreshBottomBar();
        },
        [this](const std::exception_ptr& error) { draftUnconfirmed(error); });
}

// Callers may pass any failure: only an unknown outcome sets the text, and a plain refusal leaves
// the one already there. The next draft save that succeeds clears it.
void SellingDetailPage::draftUnconfirmed(const std::exception_ptr& error)
{
    if (classifyWriteFailure(error) != WriteFailure::unknown)
        return;
    m_unconfirmedDraft
        = QStringLiteral("%1. Le brouillon n'est pas confirmé : « Enregistrer » le renvoie, sans "
                         "qu'il soit fait deux fois.")
              .arg(unconfirmedCause(error));
    refreshBottomBar();
}

void SellingDetailPage::finishAndLeave(const QString& message)
{
    SnackbarUtil::showSuccess(this, message);
    if (m_params.onSaved)
        m_params.onSaved();
    if (m_params.onClosed)
        m_params.onClosed();
    leave();
}

// The cancelling, the closing callback and the pop sit inside the callback given to m_unsaved, so
// none of them happens until it runs that callback.
void SellingDetailPage::leave()
{
    m_unsaved->leave([this] {
        // A run still waiting on the scheduler must not start a save for a page that is being
        // left.
        cancelAutosave();
        if (m_params.onClosed)
            m_params.onClosed();
        // The page may have no navigator above it, in which case nothing is popped.
        if (Navigator* navigator = Navigator::of(this))
            navigator->pop();
    });
}

void SellingDetailPage::onSaveDraft()
{
    // m_leaving also marks a write in progress, so a second press during the save does nothing.
    if (isTicket() || m_leaving)
        return;
    if (!validateForm())
        return;
    if (m_params.isCorrectionMode) {
        correctionSave();
        return;
    }
    // The explicit save sends the whole form, so a waiting autosave would only send it again.
    cancelAutosave();
    m_leaving = true;
    startTask(
        this, saveDraftSilent(), [this] { finishAndLeave(QStringLiteral("Brouillon enregistré.")); },
        [this](const std::exception_ptr& error) {
            // The page stays open after a failure, and without this reset the button would ignore
            // every later press.
            m_leaving = false;
            // Refused as done while a validation is unknown: the validation went, and the page
            // shows the sale it made.
            if (validationUnknown() && classifyWriteFailure(error) == WriteFailure::alreadyDone) {
                // settleValidation() reads the sale again and shows its own message, so the
                // general save error below is skipped.
                fireAndForget(settleValidation(error));
                return;
            }
            // Unconfirmed, the next save retries the same creation.
            draftUnconfirmed(error);
            SnackbarUtil::showError(this,
                classifyWriteFailure(error) == WriteFailure::unknown
                    ? writeFailureWords(error)
                    : QStringLiteral("Erreur enregistrement : ") + SnackbarUtil::extractMessage(error));
        });
}

// Works in two steps: the user's rights are read first, then sendCorrection() does the write.
// m_leaving is set before the first step so that a second press cannot start another correction
// while the rights are loading.
void SellingDetailPage::correctionSave()
{
    if (!m_params.correctionSaleId) {
        SnackbarUtil::showError(this, QStringLiteral("Correction: correctionSaleId manquant"));
        return;
    }
    // It cancels the document it corrects: without that right nothing is sent. The rights may
    // still be on their way: the save waits for them.
    m_leaving = true;
    startTask(
        this, m_container.future(currentUserProvider),
        [this](const CurrentUser& user) {
            if (user.hasPermission(kSaleCancelRight)) {
                sendCorrection();
                return;
            }
            m_leaving = false;
            SnackbarUtil::showError(this,
                QStringLiteral("Vous n'avez pas le droit d'annuler une vente : la correction, qui annule "
                               "le document corrigé, n'est pas enregistrée."));
        },
        [this](const std::exception_ptr& error) {
            m_leaving = false;
            SnackbarUtil::showError(this,
                QStringLiteral("La correction n'est pas enregistrée : vos droits n'ont pas pu être lus. ")
                    + failureWords(error));
        });
}

void SellingDetailPage::sendCorrection()
{
    cancelAutosave();
    m_leaving = true;
    const qint64 corrected = *m_params.correctionSaleId;
    // The body is fixed here and captured by value in the sending, the search and the result
    // handler. What is typed during the wait does not change what is sent or looked for.
    const SalePtr body = correctionBody(form());
    VenteController* controller = &m_controller;
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = correctTarget(corrected);
    const WriteIntent intent = writes.take(target);
    // writeOnce() receives two operations: one sends the correction under the intent's key, the
    // other looks for a correction of this sale matching the body. A null find becomes nullopt,
    // meaning that none was found.
    startTask(this,
        writeOnce(
            intent,
            [controller, corrected, body](IdempotencyKey key) {
                return controller->correctValidatedSale(corrected, body, std::move(key));
            },
            [controller, corrected, body]() -> QCoro::Task<std::optional<SalePtr>> {
                QCoro::Task<SalePtr> reading = controller->findCorrection(corrected, body);
                const SalePtr found = co_await reading;
                co_return found ? std::optional<SalePtr>(found) : std::nullopt;
            }),
        [this, writes, target, intent, body](const WriteResult<SalePtr>& result) mutable {
            // While the outcome is open, the intent is kept with its body for the next press to
            // take up. Once settled it is forgotten, so that a later correction of the same sale
            // does not reuse it.
            if (intent.isPending())
                writes.keep(target, body);
            else
                writes.forget(target);
            if (result.isSaved() && result.record) {
                m_saves.setSaved(*result.record);
                finishAndLeave(QStringLiteral("Correction enregistrée (nouveau document créé)."));
                return;
            }
            // The correction first sent, settled in place of this one, made the new document:
            // what was typed since goes as that document's update.
            if (result.earlierIsSaved() && result.record && *result.record) {
                startTask(
                    this, correctionUpdate(*result.record),
                    [this](const SalePtr&) {
                        finishAndLeave(QStringLiteral("Correction enregistrée (nouveau document créé)."));
                    },
                    [this](const std::exception_ptr& error) {
                        m_leaving = false;
                        SnackbarUtil::showError(this,
                            classifyWriteFailure(error) == WriteFailure::unknown
                                ? writeFailureWords(error)
                                : QStringLiteral("Erreur correction : ")
                                    + SnackbarUtil::extractMessage(error));
                    });
                return;
            }
            // Reached when the correction was refused or its outcome is unknown. The page stays
            // open with what was typed, and only a refusal is worded as an error of the
            // correction.
            m_leaving = false;
            SnackbarUtil::showError(this,
                result.status == WriteStatus::unknown
                    ? writeFailureWords(result)
                    : QStringLiteral("Erreur correction : ") + SnackbarUtil::extractMessage(result.failure));
        });
}

// Brings the document made by an earlier correction up to date with the form. That document is
// recorded as the saved one first, because the save below builds its body from the saved sale it
// is handed.
QCoro::Task<SalePtr> SellingDetailPage::correctionUpdate(SalePtr made)
{
    m_saves.setSaved(made);
    SaleForm typed = form();
    // Quantities go out without their sign: a line at -3 is sent as 3, and one at 3 is unchanged.
    for (Saleligne& line : typed.lines)
        line.quantity = std::abs(line.quantity);
    QCoro::Task<SalePtr> saving = m_saves.save([typed](const SalePtr& saved) -> SalePtr {
        // Works on a copy because the two origin fields are set on it before it is returned.
        auto body = std::make_shared<Sale>(*draftBody(typed, saved));
        // The document it corrects stays its origin.
        body->sourceSaleId = saved->sourceSaleId;
        body->sourceSaleNumber = saved->sourceSaleNumber;
        return body;
    });
    co_return co_await saving;
}

void SellingDetailPage::onValidate()
{
    if (m_params.isCorrectionMode || isReadonly() || isTicket() || m_validating || m_leaving)
        return;
    if (!validateForm())
        return;
    // The two flags stop different things: m_validating holds back the autosave, m_leaving the
    // explicit save. Both are set before the task starts and must be released on every path that
    // keeps the page open.
    m_validating = true;
    m_leaving = true;
    refreshBottomBar();
    cancelAutosave();
    startTask(
        this, validateNow(),
        [this](const WriteResult<SalePtr>& result) {
            m_validating = false;
            if (result.isSaved()) {
                // Validated as last saved (a retry sends no save first): lines changed since are
                // not on it, and the page says so over the document as the server holds it.
                if (m_linesGeneration != m_savedGeneration) {
                    validatedAsSaved();
                    return;
                }
                finishAndLeave(QStringLiteral("Vente validée."));
                return;
            }
            m_leaving = false;
            refresh();
            // The server holds another state than the page, so showStored() gives the refusal's
            // words and then loads the sale as stored.
            if (result.status == WriteStatus::alreadyDone) {
                fireAndForget(showStored(result.failure));
                return;
            }
            if (result.status == WriteStatus::unknown)
                SnackbarUtil::showError(
                    this, writeFailureWords(result, QStringLiteral("La validation n'est pas confirmée")));
            else
                SnackbarUtil::showException(this, result.failure);
        },
        [this](const std::exception_ptr& error) {
            // Takes what validateNow() throws, such as a failed draft save or a sale left without
            // an id. A validation that returns a failed WriteResult goes through the handler above
            // instead.
            m_validating = false;
            m_leaving = false;
            refresh();
            const WriteFailure failure = classifyWriteFailure(error);
            if (failure == WriteFailure::alreadyDone)
                fireAndForget(showStored(error)); // "Seul un brouillon peut être modifié"
            else if (failure == WriteFailure::unknown)
                SnackbarUtil::showError(this, writeFailureWords(error));
            else
                SnackbarUtil::showException(this, error);
        });
}

// Saves the draft, then validates the saved sale by its id. The order matters: the validation
// carries only the id, so the server validates the lines it already holds.
QCoro::Task<WriteResult<SalePtr>> SellingDetailPage::validateNow()
{
    QPointer<SellingDetailPage> self = this;
    // A validation whose outcome is unknown may have made the document read-only: its retry goes
    // as it was sent, without a save first.
    if (!validationUnknown()) {
        QCoro::Task<bool> saving = saveDraftSilent();
        co_await saving;
        // The page was closed during the save: stop before reading its members, and send no
        // validation.
        if (!self)
            co_return WriteResult<SalePtr> {};
    }
    // Read after the save, since a new sale gets its id from that save.
    const std::optional<qint64> id = m_saves.saleId();
    if (!id)
        throw std::runtime_error("Draft non créé");
    VenteController* controller = &m_controller;
    const qint64 saleId = *id;
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = validateTarget(saleId);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<SalePtr>> validating = writeOnce(
        intent,
        [controller, saleId](IdempotencyKey key) -> QCoro::Task<SalePtr> {
            QCoro::Task<> sending = controller->validate(saleId, std::move(key));
            co_await sending;
            // The validation returns no sale, so a null one stands for success. Callers must look
            // at isSaved(), not at the record.
            co_return SalePtr {};
        },
        [controller, saleId]() -> QCoro::Task<std::optional<SalePtr>> {
            QCoro::Task<SalePtr> reading = controller->findInStatus(saleId, DocStatus::VALIDATED);
            const SalePtr found = co_await reading;
            co_return found ? std::optional<SalePtr>(found) : std::nullopt;
        });
    WriteResult<SalePtr> result = co_await validating;
    // From the wait above onwards only locals are used, so this step does not depend on the page
    // still being there.
    if (intent.isPending())
        writes.keep(target, saleId);
    else
        writes.forget(target);
    co_return result;
}

// Finds out whether a validation with an unknown outcome went through, by looking for the sale in
// validated status. If it is found, the pending write is forgotten and the page reloads; if not,
// the refusal is shown and the write stays pending.
QCoro::Task<> SellingDetailPage::settleValidation(std::exception_ptr refusal)
{
    QPointer<SellingDetailPage> self = this;
    const std::optional<qint64> id = m_saves.saleId();
    SalePtr validated;
    if (id) {
        try {
            QCoro::Task<SalePtr> reading = m_controller.findInStatus(*id, DocStatus::VALIDATED);
            validated = co_await reading;
        } catch (const std::exception&) {
            // Unread: the refusal's words below, and the validation stays to be settled.
        }
    }
    if (!self)
        co_return;
    if (!validated) {
        // Awaited here and not in the catch block, where the language does not allow co_await.
        co_await showStored(refusal);
        co_return;
    }
    // The id is set at this point, because a validated sale can only have been read with one.
    m_container.read(unconfirmedWritesProvider).forget(validateTarget(*id));
    m_unconfirmedDraft.clear();
    validatedAsSaved();
}

// The message uses the error style although the validation succeeded, because the later edits are
// not in the validated sale. The page stays open, hence the release of m_leaving, and the document
// is loaded again.
void SellingDetailPage::validatedAsSaved()
{
    m_leaving = false;
    SnackbarUtil::showError(this,
        validatedWithoutLaterEdits(QStringLiteral("Vente validée"), Agreement::feminine)
            + QStringLiteral(" Corrigez-la depuis la liste des ventes pour les y mettre."));
    if (m_params.onSaved)
        m_params.onSaved();
    loadSale();
}

// The words are shown before the read, so the user gets them even if the read is slow or fails.
// The refresh runs in both cases; without a stored sale the page keeps the one it had.
QCoro::Task<> SellingDetailPage::showStored(std::exception_ptr words)
{
    QPointer<SellingDetailPage> self = this;
    SnackbarUtil::showError(this, failureWords(words));
    const std::optional<qint64> id = m_saves.saleId();
    SalePtr stored;
    if (id) {
        try {
            QCoro::Task<SalePtr> reading = m_controller.findById(*id);
            stored = co_await reading;
        } catch (const std::exception&) {
            // The words still say what the server refused.
        }
    }
    if (!self)
        co_return;
    if (stored) {
        m_saves.setSaved(stored);
        m_loadedType = stored->documentType;
    }
    refresh();
}

} // namespace zantiro
