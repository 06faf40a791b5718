/*
 * Carries out what the prospect sheet's controls ask for: opening other pages, archiving, moving
 * the status, and writing activities. Page openings go through pushThen, which runs a reload once
 * the sheet is shown again. Archiving and status moves send their write, read the prospect again
 * when the write took hold, then tell the outcome. Activity writes go through runActivity, which
 * reloads after a save that reported true and does nothing otherwise. The sheet can be closed
 * while any of this waits, so later steps reach it through a QPointer and check it first.
 */
#include "features/real_estate/presentation/prospect_sheet/prospect_sheet.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/shown_again.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "features/real_estate/data/real_estate_prospect_models.h"
#include "features/real_estate/data/real_estate_sale_models.h"
#include "features/real_estate/presentation/prospect_sheet/prospect_sheet_parts.h"
#include "features/real_estate/presentation/prospects/prospect_read_backs.h"
#include "features/real_estate/presentation/widgets/prospect_activity_widgets.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QJsonObject>
#include <QPointer>

// The sheet's actions: the pages it opens and what it reloads after them, and its writes.
namespace zantiro {

namespace {

// Rethrows the stored error to recover its type, then tells it with the matching words. Clauses
// are tried from top to bottom, so the more specific ApiError must stay first. The pointer must
// hold an exception: std::rethrow_exception has no defined result for a null one.
void showFailure(QWidget* context, const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& api) {
        SnackbarUtil::showApiError(context, api);
    } catch (const std::exception& other) {
        SnackbarUtil::showException(context, other);
    } catch (...) {
        SnackbarUtil::showError(context, QStringLiteral("L'opération n'a pas abouti. Réessayez."));
    }
}

// The built-in way to finish an activity, used when no operation is installed for it. Completing
// and cancelling share this one call; the flag picks both the write and the success text.
QCoro::Task<bool> straightToServer(UnconfirmedWrites writes, std::shared_ptr<RealEstateRepository> repository,
    QPointer<QWidget> context, qint64 prospectId, qint64 activityId, bool complete)
{
    return finishActivityOnce(context, std::move(writes), std::move(repository), prospectId, activityId,
        complete, complete ? QStringLiteral("Activité terminée.") : QStringLiteral("Activité annulée."));
}

// Reads the prospect again after a write that may have changed it, its history too when asked;
// a failed read is not told, the sheet keeps what it showed.
QCoro::Task<> refreshAfterWrite(QPointer<ProspectSheetView> view, bool history)
{
    try {
        // The view is tested and its controller looked up again before each read, because the
        // sheet may have been closed while the first read was waiting.
        if (RealEstateProspectDetailController* c = view ? view->controller() : nullptr) {
            QCoro::Task<> reading = c->refreshProspect();
            co_await reading;
        }
        if (!history)
            co_return;
        if (RealEstateProspectDetailController* c = view ? view->controller() : nullptr) {
            QCoro::Task<> reading = c->refreshStatusHistory();
            co_await reading;
        }
    } catch (const std::exception&) {
    }
}

// The activity dialog and its save; true once it saved.
QCoro::Task<bool> activityFormSaved(QPointer<QWidget> context, ProviderContainer* container,
    qint64 prospectId, std::optional<RealEstateProspectActivity> existing,
    std::optional<QSet<qint64>> known = std::nullopt)
{
    // The flag is shared with the callback, which may hold it longer than this frame does. It
    // stays false when the dialog ends without running the callback, so the caller then reloads
    // nothing.
    const auto saved = std::make_shared<bool>(false);
    QCoro::Task<> showing = showActivityFormDialogAndSave(
        context, *container, prospectId, [saved] { *saved = true; }, std::move(existing), std::move(known));
    co_await showing;
    co_return *saved;
}

// One set for the whole process, created on first use. A member left empty makes the actions below
// take their built-in path.
ProspectActivityOperations& installedOperations()
{
    static ProspectActivityOperations operations;
    return operations;
}

} // namespace

// Replaces the whole set at once. Actions already started keep the copy they took, so the change
// reaches the next press and not the running ones.
void setProspectActivityOperations(ProspectActivityOperations operations)
{
    installedOperations() = std::move(operations);
}

// Opens a page over the sheet and runs `then` when the sheet is shown again. Nothing happens
// without a navigator, and `then` is dropped when the push opened no page.
void ProspectSheetView::pushThen(const char* route, QVariantMap arguments, std::function<void()> then)
{
    NavService* nav = m_container.read(navServiceProvider);
    Navigator* navigator = nav ? nav->navigator() : nullptr;
    if (!navigator)
        return;
    // The current page is compared before and after the push. If it did not change, the sheet was
    // not covered, and waiting for its return would run the reload at some unrelated later moment.
    QWidget* before = navigator->currentPage();
    nav->pushRoute(QString::fromLatin1(route), arguments);
    QWidget* pushed = navigator->currentPage();
    if (!pushed || pushed == before)
        return;
    onceShownAgain(this, std::move(then));
}

// Does nothing until the prospect has loaded, since the form is handed its data. On return
// everything is reloaded, where the matching units and contract pages lead to a reload of the
// reservations alone.
void ProspectSheetView::openForm()
{
    const RealEstateProspectDetailState* data = m_state.value();
    if (!data)
        return;
    QPointer<ProspectSheetView> self = this;
    pushThen(kRealEstateProspectFormRoute,
        { { QStringLiteral("prospect"), RealEstateProspectModel::toPageJson(data->prospect) } }, [self] {
            if (self)
                if (RealEstateProspectDetailController* c = self->controller())
                    fireAndForget(c->loadAll());
        });
}

void ProspectSheetView::openMatchingUnits()
{
    const RealEstateProspectDetailState* data = m_state.value();
    if (!data)
        return;
    // The callback runs long after this method has returned, so it holds a guarded pointer instead
    // of `this`.
    QPointer<ProspectSheetView> self = this;
    pushThen(kRealEstateMatchingUnitsRoute,
        { { QStringLiteral("prospect"), RealEstateProspectModel::toPageJson(data->prospect) } }, [self] {
            if (self)
                if (RealEstateProspectDetailController* c = self->controller())
                    fireAndForget(c->refreshReservations());
        });
}

void ProspectSheetView::openContract(const RealEstateReservation& reservation)
{
    if (!reservation.projectId)
        return; // the form needs the project: such a reservation is offered no contract
    // The page receives the reservation as JSON. The id and status are put in after toJson, so the
    // values set here are the ones the page reads; a reservation without an id is passed without
    // that key.
    QJsonObject json = RealEstateReservationModel::toJson(reservation);
    if (reservation.id)
        json.insert(QStringLiteral("id"), *reservation.id);
    json.insert(QStringLiteral("status"), reservation.status);
    QPointer<ProspectSheetView> self = this;
    pushThen(kRealEstateContractFormRoute,
        { { QStringLiteral("projectId"), *reservation.projectId },
            { QStringLiteral("projectName"), reservation.projectName.value_or(QString()) },
            { QStringLiteral("reservation"), json } },
        [self] {
            if (self)
                if (RealEstateProspectDetailController* c = self->controller())
                    fireAndForget(c->refreshReservations());
        });
}

// Asks before archiving, and asks nothing when the prospect is not loaded or is already inactive.
// The write itself starts from the confirmation's callback.
void ProspectSheetView::archive()
{
    const RealEstateProspectDetailState* data = m_state.value();
    if (!data || !data->prospect.active)
        return;
    Confirmation question;
    question.title = QStringLiteral("Confirmation");
    question.text
        = QStringLiteral("Archiver \"%1\" ? Ses informations resteront consultables en lecture seule.")
              .arg(data->prospect.shownName());
    question.confirmLabel = QStringLiteral("Archiver");
    question.objectName = QStringLiteral("prospect_sheet_archive_dialog");
    askConfirmation(this, question, [this] { fireAndForget(archiveNow()); });
}

// Sends the archive, reads the prospect again if it took hold, then tells the result. The order
// matters: the success message appears over a sheet that has already tried to reload.
QCoro::Task<> ProspectSheetView::archiveNow()
{
    QPointer<ProspectSheetView> self = this;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    // The id and the repository are copied into the lambdas below, so sending and reading back do
    // not depend on the sheet still being open.
    const qint64 id = m_prospectId;
    // The pending write is filed under a path holding the id: prospect 42 gives
    // "real-estate/prospects/42/archive". The first lambda sends with the key it is given, the
    // second reads back whether the prospect is archived.
    QCoro::Task<WriteResult<RealEstateProspect>> archiving = writeOnce(
        m_container.read(unconfirmedWritesProvider)
            .take(QStringLiteral("real-estate/prospects/%1/archive").arg(id)),
        [repository, id](IdempotencyKey key) { return repository->archiveProspect(id, std::move(key)); },
        [repository, id] { return prospectArchived(repository, id); }, ReadAfterDone::whenRetried);
    const WriteResult<RealEstateProspect> result = co_await archiving;
    // A first attempt refused as done is another's doing: the sheet stays as it is, as after any
    // refusal.
    if (result.isSaved() || (result.retried && result.status == WriteStatus::alreadyDone)) {
        // Also reached when a retry is answered alreadyDone, because the earlier attempt may be
        // the one that did it.
        QCoro::Task<> reading = refreshAfterWrite(self, false);
        co_await reading;
    }
    // The sheet may have gone during either wait. The lines below use `this`, so they must stay
    // behind this check.
    if (!self)
        co_return;
    // A write found by reading back counts as done. An unknown result is worded as unconfirmed and
    // not as a failure, because the server may have carried it out.
    if (result.isSaved() || result.found)
        SnackbarUtil::showSuccess(this, QStringLiteral("Prospect archivé."));
    else if (result.status == WriteStatus::unknown)
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("L'archivage n'est pas confirmé")));
    else
        showFailure(this, result.failure);
}

void ProspectSheetView::changeStatus(const QString& target) { fireAndForget(moveNow(target)); }

// `target` is taken by value because the coroutine goes on after changeStatus has returned; a
// reference to the caller's string could dangle after the first wait.
QCoro::Task<> ProspectSheetView::moveNow(QString target)
{
    QPointer<ProspectSheetView> self = this;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    const qint64 id = m_prospectId;
    // The prospect's one status: a move asked while the last one is unknown settles that one first.
    QCoro::Task<WriteResult<RealEstateProspect>> moving
        = writeAfterEarlier<RealEstateProspect>(m_container.read(unconfirmedWritesProvider),
            QStringLiteral("real-estate/prospects/%1/status").arg(id),
            [repository, id, target](WriteIntent intent) {
                // The path leaves out the target, so moves to WON and to LOST for prospect 7 share
                // one entry, "real-estate/prospects/7/status". The read-back compares with this
                // call's own target.
                return writeOnce(
                    intent,
                    [repository, id, target](IdempotencyKey key) {
                        return repository->changeProspectStatus(id, target, std::move(key));
                    },
                    [repository, id, target] { return prospectInStatus(repository, id, target); },
                    ReadAfterDone::whenRetried);
            });
    const WriteResult<RealEstateProspect> result = co_await moving;
    if (result.isSaved() || (result.retried && result.status == WriteStatus::alreadyDone)) {
        // Unlike archiving, a move also changes the status history, so that is read again too.
        QCoro::Task<> reading = refreshAfterWrite(self, true);
        co_await reading;
    }
    if (!self)
        co_return;
    if (result.isSaved() || result.found)
        SnackbarUtil::showSuccess(this,
            QStringLiteral("Prospect déplacé vers \"%1\".")
                .arg(prospect_sheet::prospectStatusLook(target).label));
    else if (result.status == WriteStatus::unknown)
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("Le changement de statut n'est pas confirmé")));
    else
        showFailure(this, result.failure);
}

void ProspectSheetView::addActivity()
{
    const qint64 id = m_prospectId;
    // The activities shown, to tell the new one from an older twin after a lost answer.
    std::optional<QSet<qint64>> known;
    // `known` stays unset while the activities are not loaded. A loaded but empty list gives an
    // empty set, which says something else: there was no older activity to confuse with the new
    // one.
    if (const RealEstateProspectDetailState* data = m_state.value(); data && data->activities.hasValue()) {
        known.emplace();
        for (const RealEstateProspectActivity& shown : *data->activities.value())
            if (shown.id)
                known->insert(*shown.id);
    }
    // The operations are copied at the press. An installed form gets no `known` set; the built-in
    // one does.
    runActivity([ops = installedOperations(), self = QPointer<QWidget>(this), container = &m_container, id,
                    known]() -> QCoro::Task<bool> {
        if (!ops.showFormAndSave)
            return activityFormSaved(self, container, id, std::nullopt, known);
        return ops.showFormAndSave(self, id, std::nullopt);
    });
}

// Calls `save` at once and keeps the task, not the function, which is gone when this method
// returns. So `save` must be a plain lambda that returns a task: a lambda that is itself a
// coroutine would lose its captures at its first wait.
void ProspectSheetView::runActivity(std::function<QCoro::Task<bool>()> save)
{
    QPointer<ProspectSheetView> self = this;
    startTask(this, save(), [self](bool saved) {
        if (!saved || !self)
            return;
        RealEstateProspectDetailController* c = self->controller();
        if (!c)
            return;
        // The two reloads are started side by side, so a failure of one does not hold back the
        // other.
        fireAndForget(c->refreshActivities());
        // Its failure is not told: the sheet keeps the prospect it had.
        fireAndForget([](QCoro::Task<> refresh) -> QCoro::Task<> {
            // The task comes in as a parameter, which the coroutine's frame owns. As a capture it
            // would vanish with the temporary lambda.
            try {
                co_await refresh;
            } catch (...) {
            }
        }(c->refreshProspect()));
    });
}

// Passing the existing activity makes the form an edit. No `known` set is needed, as no new
// activity has to be told from a twin.
void ProspectSheetView::editActivity(const RealEstateProspectActivity& activity)
{
    const qint64 id = m_prospectId;
    runActivity([ops = installedOperations(), self = QPointer<QWidget>(this), container = &m_container, id,
                    activity]() -> QCoro::Task<bool> {
        if (!ops.showFormAndSave)
            return activityFormSaved(self, container, id, activity);
        return ops.showFormAndSave(self, id, activity);
    });
}

// Completes or cancels a planned activity. One without an id cannot be named to the server and is
// ignored.
void ProspectSheetView::finishActivity(const RealEstateProspectActivity& activity, bool complete)
{
    if (!activity.id)
        return;
    const qint64 id = m_prospectId;
    const qint64 activityId = *activity.id;
    QPointer<QWidget> self = this;
    auto repository = m_container.read(realEstateRepositoryProvider);
    const UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const ProspectActivityOperations ops = installedOperations();
    // The question is asked here for the built-in cancel alone: completing goes straight on, and
    // an installed cancel operation is called without it.
    if (!complete && !ops.cancelAndSave) {
        Confirmation question;
        question.title = QStringLiteral("Confirmation");
        question.text = QStringLiteral("Annuler cette activité ?");
        question.confirmLabel = QStringLiteral("Annuler l'activité");
        question.cancelLabel = QStringLiteral("Retour");
        question.objectName = QStringLiteral("prospect_activity_cancel_dialog");
        askConfirmation(this, question, [this, writes, repository, self, id, activityId] {
            runActivity([=] { return straightToServer(writes, repository, self, id, activityId, false); });
        });
        // Nothing is written yet; the confirmation's callback starts the cancel through
        // runActivity.
        return;
    }
    // An installed operation wins over the built-in write, chosen separately for completing and
    // cancelling, so one may be installed without the other.
    runActivity([=]() -> QCoro::Task<bool> {
        if (complete && ops.completeAndSave)
            return ops.completeAndSave(self, id, activityId);
        if (!complete && ops.cancelAndSave)
            return ops.cancelAndSave(self, id, activityId);
        return straightToServer(writes, repository, self, id, activityId, complete);
    });
}

} // namespace zantiro
