// The wizard's saves: the autosave after the last change, the draft, the final submission, and
// moving on or leaving.
#include "features/real_estate/presentation/project_create/real_estate_project_create_page.h"

#include "common/attachments/attachment_providers.h"
#include "common/attachments/attachment_remote_datasource.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/navigator.h"
#include "core/navigation/until_popped.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/real_estate/controllers/real_estate_list_controllers.h"
#include "features/real_estate/controllers/real_estate_project_documents_controller.h"
#include "features/real_estate/data/real_estate_project_model.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/state/project_create_controller.h"

#include <QCoroSignal>
#include <QSet>

#include <algorithm>
#include <chrono>

namespace zantiro {

namespace {

using namespace std::chrono_literals;
using namespace project_create;

constexpr std::chrono::milliseconds kAutosaveDelay = 4s;
constexpr std::chrono::milliseconds kStepMessageDuration = 3s;

} // namespace

// ---- saves ----

void RealEstateProjectCreatePage::scheduleAutosave()
{
    // A new call replaces the one still waiting, so the delay runs from the last change: changes
    // at 0 s and 3 s lead to one autosave at 7 s.
    if (m_autosaveCall)
        m_autosaveCall->cancel();
    m_autosaveCall = m_scheduler->schedule(kAutosaveDelay, this, [this] { fireAndForget(autosave()); });
}

// Sends one snapshot of the wizard at a time and returns it with the project that came back, so
// that a caller knows exactly which state was saved. The autosave, the draft, the submission and
// the save before leaving all go through here. It throws when the page is gone or the sending
// failed.
QCoro::Task<RealEstateProjectCreatePage::Persisted> RealEstateProjectCreatePage::persist()
{
    QPointer<RealEstateProjectCreatePage> self = this;
    // This has to be a loop: one signal can wake several waiting saves, and the first to resume
    // takes the turn again before the others look at the flag.
    while (m_persisting) {
        co_await qCoro(this, &RealEstateProjectCreatePage::persistTurnEnded);
        if (!self)
            throw std::runtime_error("page closed");
    }
    if (!m_controller || !m_projects)
        throw std::runtime_error("page closed");
    // No co_await stands between the end of the loop and this line, so two saves cannot both take
    // the turn.
    m_persisting = true;
    // A copy, taken once the turn has come: it holds what was typed while waiting, and typing
    // during the request no longer changes what is sent.
    const ProjectCreateState taken = m_controller->state();
    // The exception is held back until the turn has ended. Thrown at once, it would leave
    // m_persisting set and later saves would wait for good.
    std::exception_ptr failure;
    RealEstateProject saved;
    try {
        QCoro::Task<RealEstateProject> sending = send(taken);
        saved = co_await sending;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        throw std::runtime_error("page closed");
    // The id reaches the controller before the turn ends, because the next save copies the
    // controller's state as soon as it resumes.
    if (!failure && saved.id && m_controller)
        m_controller->markPersisted(*saved.id);
    // The flag drops before the signal, since a woken save tests it first. After the signal this
    // method uses its own locals and no member of the page.
    m_persisting = false;
    emit persistTurnEnded();
    if (failure)
        std::rethrow_exception(failure);
    co_return Persisted { taken, saved };
}

// The project goes out once, whatever the network loses: a create whose answer was lost is sent
// again under its key, as first sent (the server gives back the project it made then), and what
// was typed since follows as an update of that project. Both intents wait in the user's
// unconfirmed writes, so that the wizard left and opened again goes on with them.
QCoro::Task<RealEstateProject> RealEstateProjectCreatePage::send(ProjectCreateState taken)
{
    QPointer<RealEstateProjectCreatePage> self = this;
    QPointer<RealEstateProjectController> projects = m_projects;
    std::optional<qint64> id = taken.draftProjectId;
    const RealEstateProject typed = taken.toProject();
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    if (!id) {
        // One draft per user in the wizard: one creation.
        const QString creation = QStringLiteral("real-estate/projects/new");
        // A body kept from an unsettled creation wins over the present typing. If "A" was sent and
        // its answer lost, and the name is now "B", the creation repeats "A" under its key and the
        // update below sends "B".
        const RealEstateProject body = writes.first<RealEstateProject>(creation).value_or(typed);
        const WriteIntent intent = writes.take(creation);
        // Kept before the request starts, so that the body is already there to be repeated if the
        // answer never comes.
        writes.keep(creation, body);
        QCoro::Task<WriteResult<RealEstateProject>> creating = writeOnce(
            intent, [projects, body](IdempotencyKey key) { return projects->create(body, std::move(key)); });
        const WriteResult<RealEstateProject> created = co_await creating;
        // A settled intent drops the kept body, also after a refusal, so the next creation starts
        // from what is typed then. While the intent is pending, the body stays for the next
        // attempt.
        if (!intent.isPending())
            writes.forget(creation);
        if (!created.isSaved())
            std::rethrow_exception(created.failure);
        // The update is for a retried creation, whose body may be older than the typing. Without a
        // retry the created record is the result, and it is also returned as it is when the page
        // or its controller has gone or the record has no id to update.
        if (!created.retried || !self || !projects || !created.record->id)
            co_return *created.record;
        id = created.record->id;
        // Marked before the update starts: if the update fails, the wizard still knows its project
        // and does not create a second one.
        if (m_controller)
            m_controller->markPersisted(*id);
    }
    // The id is part of the intent's name, so an unconfirmed update belongs to one project: id 42
    // gives "real-estate/projects/42/wizard-update".
    const qint64 target = *id;
    QCoro::Task<WriteResult<RealEstateProject>> updating
        = writeOnce(writes.take(QStringLiteral("real-estate/projects/%1/wizard-update").arg(target)),
            [projects, target, typed](
                IdempotencyKey key) { return projects->update(target, typed, std::move(key)); });
    const WriteResult<RealEstateProject> updated = co_await updating;
    if (!updated.isSaved())
        std::rethrow_exception(updated.failure);
    co_return *updated.record;
}

QCoro::Task<> RealEstateProjectCreatePage::autosave()
{
    if (!m_controller)
        co_return;
    // This reference is read before the first co_await and not after it. What is sent is the copy
    // that persist() takes.
    const ProjectCreateState& state = m_controller->state();
    // Edit mode has no autosave. A call that comes while another autosave runs gives up here, and
    // the check at the end of the running one picks up its changes.
    if (m_editMode || !state.isValid() || !state.dirty || state.saving || m_autosaving)
        co_return;
    QPointer<RealEstateProjectCreatePage> self = this;
    m_autosaving = true;
    try {
        const Persisted done = co_await persist();
        if (self && m_controller) {
            // The state that was sent is handed over, not the present one, which may already hold
            // newer typing.
            m_controller->saveDraft(done.taken);
            m_lastSavedAt = m_clock->now();
            refresh();
        }
    } catch (...) {
        // Silent: the next change tries again.
    }
    if (!self)
        co_return;
    // Reached after success and after failure. A state still dirty, for either reason, gets
    // another autosave 4 s later.
    m_autosaving = false;
    // What was typed during the request goes out with the next autosave.
    if (m_controller && m_controller->state().dirty)
        scheduleAutosave();
}

// Tells whether typing would be lost by closing now. A running save counts as well as a waiting
// one, since its snapshot may lack the latest changes. A state that is not valid gives false,
// because the autosave would not send it either.
bool RealEstateProjectCreatePage::savePending() const
{
    if (m_editMode || !m_controller)
        return false;
    const ProjectCreateState& state = m_controller->state();
    const bool waiting = (m_autosaveCall && m_autosaveCall->isActive()) || m_persisting;
    return waiting && state.dirty && state.isValid();
}

// Leaving with typing still to send: it goes first, as the autosave would have sent it.
QCoro::Task<bool> RealEstateProjectCreatePage::saveBeforeLeaving()
{
    QPointer<RealEstateProjectCreatePage> self = this;
    // persist() takes over the work of the waiting call. If another save is running, it waits for
    // its turn and then sends the state of that moment.
    if (m_autosaveCall)
        m_autosaveCall->cancel();
    QCoro::Task<Persisted> saving = persist();
    const Persisted done = co_await saving;
    if (self && m_controller) {
        m_controller->saveDraft(done.taken);
        m_lastSavedAt = m_clock->now();
    }
    // A failed save does not come back as false: the exception from persist() passes on to the
    // caller.
    co_return true;
}

QCoro::Task<> RealEstateProjectCreatePage::saveDraftTask()
{
    if (!m_controller)
        co_return;
    if (m_autosaveCall)
        m_autosaveCall->cancel();
    // nameError() is dereferenced without a test, so it must hold a value whenever isValid() is
    // false. The wizard goes back to step 0, where goNext() makes the same check.
    if (!m_controller->state().isValid()) {
        setCurrentStep(0);
        SnackbarUtil::showError(this, *m_controller->state().nameError());
        co_return;
    }
    QPointer<RealEstateProjectCreatePage> self = this;
    // While this is set autosave() gives up, so the paths below that keep the page open must clear
    // it again.
    m_controller->setSaving(true);
    try {
        const Persisted done = co_await persist();
        if (self && m_controller) {
            m_controller->saveDraft(done.taken);
            m_lastSavedAt = m_clock->now();
            refresh();
            SnackbarUtil::showSuccess(
                this, QStringLiteral("Brouillon enregistré — visible dans la liste des projets."));
        }
    } catch (const std::exception&) {
        // The words are made inside the handler, because std::current_exception() is null once it
        // has been left.
        if (self)
            SnackbarUtil::showError(this, writeFailureWords(std::current_exception()));
    }
    if (self && m_controller)
        m_controller->setSaving(false);
}

// Saves the project first, since the staged documents need its id, then uploads them one after the
// other, and closes the wizard. A document that fails does not undo the submission: its name goes
// into the closing message.
QCoro::Task<> RealEstateProjectCreatePage::submitTask()
{
    if (!m_controller)
        co_return;
    if (m_autosaveCall)
        m_autosaveCall->cancel();
    if (!m_controller->state().isValid()) {
        setCurrentStep(0);
        SnackbarUtil::showError(this, *m_controller->state().nameError());
        co_return;
    }
    QPointer<RealEstateProjectCreatePage> self = this;
    m_controller->setSaving(true);
    try {
        const Persisted done = co_await persist();
        if (!self)
            co_return;
        QStringList unsent;
        const QList<PickedFile> staged = done.taken.stagedDocuments;
        if (!staged.isEmpty() && done.saved.id) {
            std::shared_ptr<AttachmentRemoteDatasource> attachments
                = m_container.read(attachmentRemoteDatasourceProvider);
            const QString type = RealEstateProjectDocumentsController::kEntityType;
            const qint64 projectId = *done.saved.id;
            // What the project held before: a lost answer is settled by a document it did not.
            std::optional<QSet<qint64>> known;
            // This inner try keeps a failed reading from ending the submission, as the project
            // itself is already saved. An empty optional then means "not known", while an empty
            // set means "no documents before".
            try {
                QCoro::Task<QList<Attachment>> reading = attachments->findByEntity(type, projectId);
                const QList<Attachment> before = co_await reading;
                known.emplace();
                for (const Attachment& a : before)
                    known->insert(a.id);
            } catch (const std::exception&) {
                // Unread: a lost answer stays unconfirmed.
            }
            // The loop works on locals alone, so the uploads go on if the page closes meanwhile;
            // the page is tested once after it.
            for (const PickedFile& file : staged) {
                QCoro::Task<WriteResult<Attachment>> sending = writeOnce(
                    WriteIntent(),
                    [attachments, type, projectId, file](IdempotencyKey key) {
                        return attachments->upload(type, projectId, file, std::nullopt, std::move(key));
                    },
                    [attachments, type, projectId, file, known]() -> QCoro::Task<bool> {
                        if (!known)
                            co_return false;
                        QCoro::Task<QList<Attachment>> reading = attachments->findByEntity(type, projectId);
                        const QList<Attachment> stored = co_await reading;
                        // With known ids 4 and 7, a new document 9 named like the file and of its
                        // size confirms the upload. Document 7 does not, even under the same name.
                        // A stored document without a size is matched by name alone.
                        co_return std::ranges::any_of(stored, [&](const Attachment& a) {
                            return !known->contains(a.id) && a.fileName == file.name
                                && (!a.fileSize || *a.fileSize == file.bytes.size());
                        });
                    });
                const WriteResult<Attachment> sent = co_await sending;
                // A confirmed upload adds its id to the known ones, so that a later file of the
                // same name and size is not taken as stored because of this one.
                if (!sent.isSaved())
                    unsent.append(file.name);
                else if (sent.record && known)
                    known->insert(sent.record->id);
            }
            if (!self)
                co_return;
        }
        // The draft is given up here, once the project is saved. When persist() throws, this line
        // is not reached and the user can submit again.
        m_controller->discardDraft();
        const QString verb = m_editMode ? QStringLiteral("mis à jour") : QStringLiteral("créé");
        const QString head = QStringLiteral("Projet \"%1\" %2").arg(done.saved.name, verb);
        if (unsent.isEmpty())
            SnackbarUtil::showSuccess(this, head + QLatin1Char('.'));
        else
            SnackbarUtil::showError(this,
                head + QStringLiteral(", mais ces documents n'ont pas été envoyés : ")
                    + unsent.join(QStringLiteral(", ")));
        m_controller->setSaving(false);
        emit projectSaved(done.saved);
        // The page that opened the wizard reads the saved project as it closes.
        setProperty(kPopResultProperty, RealEstateProjectModel::toJson(done.saved));
        // The result property has to be set before this call, which pops the page.
        leave();
        // Returning here skips the code after the handlers, so the page is not used again once it
        // has been popped.
        co_return;
    } catch (const std::exception&) {
        if (self)
            SnackbarUtil::showError(this, writeFailureWords(std::current_exception()));
    }
    if (self && m_controller)
        m_controller->setSaving(false);
}

// Step 0 is the one step checked before moving on: it needs a valid state and dates in order, and
// a failed check leaves the wizard where it is. Later steps move on without a check.
void RealEstateProjectCreatePage::goNext()
{
    if (!m_controller)
        return;
    const ProjectCreateState& state = m_controller->state();
    if (m_step == 0) {
        if (!state.isValid()) {
            SnackbarUtil::showError(this, *state.nameError());
            return;
        }
        if (datesOutOfOrder(state.startDate, state.plannedEndDate)) {
            SnackbarUtil::showError(
                this, QStringLiteral("La date de fin doit être postérieure à la date de début."));
            return;
        }
        SnackbarUtil::showSuccess(this,
            QStringLiteral(
                "Informations générales terminées. Passons maintenant aux caractéristiques du projet."),
            kStepMessageDuration);
    } else if (m_step == 1) {
        SnackbarUtil::showSuccess(this,
            QStringLiteral("Caractéristiques enregistrées. Passons maintenant au budget prévisionnel."),
            kStepMessageDuration);
    }
    setCurrentStep(m_step + 1);
}

// Saves nothing. A state without changes closes at once; otherwise the page closes when the user
// confirms.
void RealEstateProjectCreatePage::cancel()
{
    if (!m_controller || !m_controller->state().dirty) {
        leave();
        return;
    }
    askConfirmation(this,
        { .title = m_editMode ? QStringLiteral("Abandonner les modifications ?")
                              : QStringLiteral("Abandonner la création ?"),
            .text = m_editMode
                ? QStringLiteral("Les modifications non enregistrées seront perdues.")
                : QStringLiteral("Les informations saisies non enregistrées en brouillon seront perdues."),
            .confirmLabel = QStringLiteral("Abandonner"),
            .cancelLabel = QStringLiteral("Continuer la saisie"),
            .objectName = QStringLiteral("projectCreateCancel"),
            .destructive = true },
        [this] { leave(); });
}

void RealEstateProjectCreatePage::leave()
{
    // Without this, a waiting autosave could still start after the user has chosen to leave.
    if (m_autosaveCall)
        m_autosaveCall->cancel();
    if (Navigator* navigator = Navigator::of(this))
        navigator->pop();
}

} // namespace zantiro
