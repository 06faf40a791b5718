// The stock-exit editor's saves: the autosave, Ctrl+S and the validation, all through the one save
// chain, each write under its intent's key and said in words when its outcome is not known.
#include "features/stock/stock_exit/presentation/stock_exit_detail_page.h"

#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "common/writes/validation_settled.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/platform/clock.h"
#include "core/state/provider_container.h"
#include "features/stock/stock_exit/presentation/stock_exit_header_card.h"
#include "features/stock/stock_exit/stock_exit_controller.h"
#include "features/stock/stock_exit/stock_exit_save_chain.h"
#include "features/stock/stock_exit/stock_exit_writes.h"

#include <QPointer>

namespace zantiro {

namespace {

const QString kValidationUnconfirmed = QStringLiteral("La validation n'est pas confirmée");

} // namespace

void StockExitDetailPage::scheduleAutosave()
{
    if (isReadonly() || m_validating)
        return;
    cancelAutosave();
    m_autosave
        = m_scheduler.schedule(std::chrono::milliseconds(kAutosaveMs), this, [this] { autosaveNow(); });
}

void StockExitDetailPage::cancelAutosave()
{
    if (m_autosave)
        m_autosave->cancel();
    m_autosave.reset();
}

void StockExitDetailPage::autosaveNow()
{
    m_autosave.reset();
    if (isReadonly() || m_validating)
        return;
    // The exit may be validated already: a draft's save would be refused without a word, and the
    // change is kept on the page until "Valider" says how the exit stands.
    if (validationUnknown()) {
        if (!m_editHeldSaid)
            SnackbarUtil::showError(this, editHeldWhileValidating());
        m_editHeldSaid = true;
        return;
    }
    QPointer<StockExitDetailPage> self = this;
    startTask(
        this, m_chain->save([self](std::optional<qint64> id) {
            return self ? self->silentBody(id) : std::nullopt;
        }),
        [this](const std::optional<StockExit>& saved) {
            if (!saved)
                return;
            m_loaded = *saved;
            m_lastAutosave = m_clock.now();
            applyReadonly();
            redrawFooter();
        },
        [](const std::exception_ptr&) {}); // the next change tries again
}

bool StockExitDetailPage::checkForm()
{
    if (const std::optional<QString> failure = formCheckFailure(form())) {
        SnackbarUtil::showError(this, *failure);
        return false;
    }
    return true;
}

void StockExitDetailPage::saveDraft()
{
    if (isReadonly() || m_loading || m_closing || !checkForm())
        return;
    cancelAutosave();
    QPointer<StockExitDetailPage> self = this;
    startTask(
        this, m_chain->save([self](std::optional<qint64> id) {
            return self ? self->silentBody(id) : std::nullopt;
        }),
        [this](const std::optional<StockExit>& saved) {
            if (!saved)
                return;
            m_loaded = *saved;
            SnackbarUtil::showSuccess(this, QStringLiteral("Brouillon enregistré."));
            if (m_params.onSaved)
                m_params.onSaved();
            closePage();
        },
        [this](const std::exception_ptr& error) {
            if (validationUnknown() && classifyWriteFailure(error) == WriteFailure::alreadyDone) {
                startTask(this, settleValidation(error), [] {});
                return;
            }
            SnackbarUtil::showError(this, writeFailureWords(error));
            if (classifyWriteFailure(error) == WriteFailure::alreadyDone)
                readAgain();
        });
}

QCoro::Task<> StockExitDetailPage::settleValidation(std::exception_ptr refusal)
{
    QPointer<StockExitDetailPage> self = this;
    const std::optional<qint64> id = m_chain->id();
    std::optional<StockExit> stored;
    if (id) {
        try {
            QCoro::Task<StockExit> reading = m_controller.findById(*id);
            stored = co_await reading;
        } catch (const std::exception&) {
            // Unread: the refusal's words, and the validation stays to be settled.
        }
    }
    if (!self)
        co_return;
    if (!stored || stored->status.value_or(QString()).toUpper() != u"VALIDATED") {
        SnackbarUtil::showError(this, writeFailureWords(refusal));
        if (stored)
            showExit(*stored);
        co_return;
    }
    m_container.read(unconfirmedWritesProvider).forget(stockExitValidateTarget(*id));
    m_editHeldSaid = false;
    const bool asTyped = storedAsTyped(*stored);
    showExit(*stored);
    if (asTyped)
        SnackbarUtil::showSuccess(this, QStringLiteral("Bon de sortie validé. Stock mis à jour."));
    else
        SnackbarUtil::showError(this, validatedWithoutLaterEdits(QStringLiteral("Bon de sortie validé")));
    if (m_params.onSaved)
        m_params.onSaved();
}

void StockExitDetailPage::validateExit()
{
    if (isReadonly() || m_loading || m_closing || m_validating || m_lines.isEmpty() || !checkForm())
        return;
    m_validating = true;
    cancelAutosave();
    startTask(
        this, validateNow(), [this] { m_validating = false; },
        [this](const std::exception_ptr& error) {
            m_validating = false;
            SnackbarUtil::showError(this, writeFailureWords(error, kValidationUnconfirmed));
            // The save before the validation was refused as done: the exit is no draft any more.
            if (classifyWriteFailure(error) == WriteFailure::alreadyDone)
                readAgain();
        });
}

// The save, then the validation under its intent's key. After a lost answer the validation goes
// again under that key, after a save only when the form changed since what is stored: a draft takes
// the change before its validation, and an exit validated meanwhile refuses it, the validation's
// retry settling what the server holds.
QCoro::Task<> StockExitDetailPage::validateNow()
{
    QPointer<StockExitDetailPage> self = this;
    const bool retry = validationUnknown();
    if (!retry || !m_loaded || !storedAsTyped(*m_loaded)) {
        const StockExit body = stockExitFromForm(form());
        std::optional<StockExit> saved;
        bool noDraft = false;
        try {
            QCoro::Task<std::optional<StockExit>> saving = m_chain->save([body](std::optional<qint64> id) {
                StockExit exit = body;
                exit.id = id;
                return std::optional<StockExit>(exit);
            });
            saved = co_await saving;
        } catch (const std::exception&) {
            if (!retry || classifyWriteFailure(std::current_exception()) != WriteFailure::alreadyDone)
                throw;
            noDraft = true;
        }
        if (!self || (!saved && !noDraft) || !m_chain->id())
            co_return;
        if (saved)
            m_loaded = *saved;
    }
    // In the user's unconfirmed writes: the exit opened again after a lost answer validates under
    // the same key.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const qint64 id = *m_chain->id();
    const QString target = stockExitValidateTarget(id);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<StockExit>> posting = validateStockExit(&m_controller, intent, id);
    const WriteResult<StockExit> result = co_await posting;
    if (intent.isPending())
        writes.keep(target, id);
    else
        writes.forget(target);
    if (!self)
        co_return;
    m_validating = false;
    m_editHeldSaid = false;
    if (result.isSaved() || result.found) {
        if (result.record && (result.retried || result.found) && !storedAsTyped(*result.record)) {
            // Settled after a lost answer, the exit was validated as it then stood: a validated exit
            // takes no change, so the page shows it as stored, read-only, and says what was not kept.
            showExit(*result.record);
            SnackbarUtil::showError(this, validatedWithoutLaterEdits(QStringLiteral("Bon de sortie validé")));
            if (m_params.onSaved)
                m_params.onSaved();
            co_return;
        }
        if (result.record)
            m_loaded = *result.record;
        SnackbarUtil::showSuccess(this, QStringLiteral("Bon de sortie validé. Stock mis à jour."));
        if (m_params.onSaved)
            m_params.onSaved();
        closePage();
        co_return;
    }
    SnackbarUtil::showError(this, writeFailureWords(result, kValidationUnconfirmed));
    // Refused as done: the page shows the exit as the server holds it, read-only once validated.
    if (result.status == WriteStatus::alreadyDone && result.record)
        showExit(*result.record);
}

bool StockExitDetailPage::validationUnknown() const
{
    const std::optional<qint64> id = m_chain->id();
    return id && m_container.read(unconfirmedWritesProvider).isPending(stockExitValidateTarget(*id));
}

bool StockExitDetailPage::storedAsTyped(const StockExit& stored) const
{
    StockExit typed = stockExitFromForm(form());
    typed.id = stored.id;
    typed.status = stored.status;
    return exitHoldsWhatWasSent(stored, typed);
}

void StockExitDetailPage::readAgain()
{
    const std::optional<qint64> id = m_chain->id();
    if (!id)
        return;
    startTask(
        this, m_controller.findById(*id), [this](const StockExit& exit) { showExit(exit); },
        [](const std::exception_ptr&) {}); // the refusal was said
}

} // namespace zantiro
