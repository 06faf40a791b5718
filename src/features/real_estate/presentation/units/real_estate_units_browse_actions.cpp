// The units browser's operations: the pages and dialogs it opens, the export and import, and the
// operations on one unit, one at a time, through one dispatcher.
#include "features/real_estate/presentation/units/real_estate_units_browse_page.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/alive_guard.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/shown_again.h"
#include "core/navigation/until_popped.h"
#include "core/network/api_error.h"
#include "core/network/delete_once.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/file_saver.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/data/real_estate_export_datasource.h"
#include "features/real_estate/data/real_estate_project_model.h"
#include "features/real_estate/presentation/floor_plan/real_estate_floor_plan_editor_page.h"
#include "features/real_estate/presentation/public/deliver_unit_flow.h"
#include "features/real_estate/presentation/unit_import/real_estate_unit_import_wizard.h"
#include "features/real_estate/presentation/units/real_estate_unit_form_page.h"
#include "features/real_estate/presentation/units/unit_read_backs.h"
#include "features/real_estate/presentation/units/units_browse_dialogs.h"
#include "features/real_estate/presentation/units/units_plan_view.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPointer>

#include <memory>
#include <utility>

namespace zantiro {

QCoro::Task<> RealEstateUnitsBrowsePage::openFloorPlanEditor(
    QString block, qint64 floor, QList<RealEstateUnitListItem> units)
{
    // The editor is opened for one project's floor, so without a project in the query there is
    // nothing to open.
    if (!m_query.projectId)
        co_return;
    QPointer<RealEstateUnitsBrowsePage> self = this;
    // The navigator around this page comes first, and the service's own one serves when the page
    // sits in none. With neither, the action ends without a word. The other openings in this file
    // look it up the same way.
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        navigator = m_container.read(navServiceProvider)->navigator();
    if (!navigator)
        co_return;
    auto editor = std::make_unique<RealEstateFloorPlanEditorPage>(
        m_container, std::move(block), unitFloorLabel(floor), std::move(units));
    navigator->push(std::move(editor), QString::fromLatin1(kRealEstateFloorPlanEditorRoute));
    // The positions saved there are read again; the plan starts over on the first block.
    onceShownAgain(this, [this] { reload(); });
}

// Unlike the editor, this view changes nothing on the server, so no reload follows. Its one effect
// here is the selection, which comes back through the callback.
void RealEstateUnitsBrowsePage::openFullscreenPlan(
    const QString& block, qint64 floor, QList<RealEstateUnitListItem> units)
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        navigator = m_container.read(navServiceProvider)->navigator();
    if (!navigator)
        return;
    // The full-screen page belongs to the navigator, not to this page, so its callback holds a
    // guarded pointer and does nothing once this page is gone.
    QPointer<RealEstateUnitsBrowsePage> self = this;
    navigator->push(std::make_unique<UnitsPlanFullScreenPage>(block, floor, std::move(units),
        m_selected ? std::optional<qint64>(m_selected->id) : std::nullopt,
        [self](const RealEstateUnitListItem& unit) {
            if (self)
                self->selectUnit(unit);
        }));
}

// Asks for a path, then downloads the filtered units into it. The services and the search words
// are taken before the first wait; project, status and type are read from m_query once the path is
// chosen.
QCoro::Task<> RealEstateUnitsBrowsePage::exportCsv()
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    const std::shared_ptr<RealEstateExportDatasource> exports
        = m_container.read(realEstateExportDatasourceProvider);
    FileSaver* saver = m_container.read(fileSaverProvider);
    const QString search = m_search->text().trimmed();
    std::exception_ptr failure;
    try {
        // Where it goes first, then the file straight into it.
        QCoro::Task<std::optional<QString>> choosing
            = saver->chooseSavePath(this, QStringLiteral("Exporter les unités"),
                QStringLiteral("unites-immobilieres.csv"), QStringLiteral("Fichiers CSV (*.csv)"));
        const std::optional<QString> path = co_await choosing;
        // No path means the user gave up, which is not an error, so nothing is said. The page is
        // tested first because m_query and the messages belong to it.
        if (!self || !path)
            co_return;
        // Block, floor and the local bounds are not the export's.
        QCoro::Task<qint64> download = exports->downloadUnitsCsv(*path, m_query.projectId,
            search.isEmpty() ? std::nullopt : std::optional<QString>(search), m_query.status,
            m_query.unitType);
        co_await download;
        // The file is written whether or not the page is still there; only the message needs the
        // page.
        if (self)
            SnackbarUtil::showSuccess(
                this, QStringLiteral("Export enregistré : ") + QDir::toNativeSeparators(*path));
        co_return;
    } catch (...) {
        // Kept and reported after the handler. If the page went away meanwhile, the failure has
        // nobody to be told to and is dropped.
        failure = std::current_exception();
    }
    // A download fails on the raw pipeline: said in words, never as the transport's own text.
    if (self)
        SnackbarUtil::showError(this, failureWords(failure));
}

QCoro::Task<> RealEstateUnitsBrowsePage::openImport()
{
    QList<RealEstateProject> projects;
    const RealEstateProjectController::State state = m_container.read(realEstateProjectControllerProvider);
    // Projects still loading, or read with an error, leave the list empty and lead to the same
    // message as having none.
    if (state.hasValue() && !state.hasError())
        projects = state.value()->content;
    if (projects.isEmpty()) {
        SnackbarUtil::showError(this, QStringLiteral("Aucun projet disponible."));
        co_return;
    }
    // The wizard may report an import after this page is gone, so its callback tests the pointer
    // before reloading.
    QPointer<RealEstateUnitsBrowsePage> self = this;
    // Named before it is awaited: a call's temporaries in a co_await are not safe with GCC 12.
    QCoro::Task<> showing
        = showRealEstateUnitImportWizard(this, m_container, std::move(projects), m_query.projectId, [self] {
              if (self)
                  self->reload();
          });
    co_await showing;
}

QCoro::Task<> RealEstateUnitsBrowsePage::openUnitDetail(RealEstateUnitListItem item)
{
    // A second click while the unit is read opens no second form.
    if (m_opening)
        co_return;
    // Set before the read starts and cleared on both ways out of it, success and failure, as long
    // as the page lives. A new early return after the read must clear it too, or no unit opens
    // again.
    m_opening = true;
    QPointer<RealEstateUnitsBrowsePage> self = this;
    // A copy of the shared pointer keeps the repository alive through the read, even if the page
    // and its member go first.
    const std::shared_ptr<RealEstateRepository> repository = m_repository;
    std::exception_ptr failure;
    try {
        QCoro::Task<RealEstateUnit> reading = repository->getUnitById(item.id);
        // The list's item is not what the form edits: it needs the full record, which also carries
        // the plan position it sends back.
        RealEstateUnit unit = co_await reading;
        if (!self)
            co_return;
        // Cleared before the form is pushed, so the next click is accepted after the return, even
        // when no navigator was found.
        m_opening = false;
        Navigator* navigator = Navigator::of(this);
        if (!navigator)
            navigator = m_container.read(navServiceProvider)->navigator();
        if (!navigator)
            co_return;
        auto form = std::make_unique<RealEstateUnitFormPage>(m_container, item.projectId, std::move(unit));
        navigator->push(std::move(form), QString::fromLatin1(kRealEstateUnitFormRoute));
        // The list is read again on return whether or not the form saved, since the form does not
        // tell this page.
        onceShownAgain(this, [this] { reload(); });
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_opening = false;
    if (failure)
        SnackbarUtil::showError(this, failureWords(failure));
}

// The way in from plain signal handlers, which cannot await. The references need to last only for
// this call: handleUnitAction takes its arguments by value, so the coroutine keeps its own copies.
void RealEstateUnitsBrowsePage::runAction(const QString& action, const RealEstateUnitListItem& unit)
{
    fireAndForget(handleUnitAction(action, unit));
}

// Marks one unit as busy, or none with nullopt. With unit 12 busy, buttons whose "actionUnit" is
// 12 go grey and those of unit 15 are enabled; with nullopt all the marked ones are enabled again.
// Buttons without the property are left alone.
void RealEstateUnitsBrowsePage::setBusy(std::optional<qint64> unitId)
{
    // This member, not the grey buttons, is what handleUnitAction tests to refuse a second
    // operation.
    m_busyUnitId = unitId;
    // Only the busy unit's buttons go grey; the others stay, the dispatcher refuses them.
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        const QVariant owner = button->property("actionUnit");
        if (!owner.isValid())
            continue;
        const bool enabled = !unitId || owner.toLongLong() != *unitId;
        // A focused button that greys out hands its focus to the next one, and the scroll
        // follows it away: the card (or row) holding it keeps the focus instead.
        if (!enabled && button->window()->focusWidget() == button)
            if (QWidget* holder = button->parentWidget())
                holder->setFocus(Qt::OtherFocusReason);
        // Comes after the focus has moved: disabling a focused widget makes Qt pass the focus on
        // by itself.
        button->setEnabled(enabled);
    }
}

// Sends an action's name to its operation. While one unit is busy, actions on the other units are
// refused as well, without a message. A name not listed here does nothing. The operations that
// call setBusy clear it themselves, so nothing is reset here.
QCoro::Task<> RealEstateUnitsBrowsePage::handleUnitAction(QString action, RealEstateUnitListItem unit)
{
    if (m_busyUnitId)
        co_return;
    if (action == u"reserve") {
        QCoro::Task<> step = openProjectForReservation(std::move(unit));
        co_await step;
    } else if (action == u"contract") {
        // The only branch with nothing to wait for: it pushes a route and returns.
        openCreateContract(std::move(unit));
    } else if (action == u"viewReservation") {
        QCoro::Task<> step = showReservationDialog(std::move(unit));
        co_await step;
    } else if (action == u"viewContract") {
        QCoro::Task<> step = showContractDetail(std::move(unit));
        co_await step;
    } else if (action == u"deliver") {
        QCoro::Task<> step = deliverUnit(std::move(unit));
        co_await step;
    } else if (action == u"delete") {
        QCoro::Task<> step = deleteUnit(std::move(unit));
        co_await step;
    }
}

// Throws the stored exception again to sort it by type: a conflict offers a reload, another
// ApiError gets its own message, and the rest a general one. The pointer must hold an exception,
// since std::rethrow_exception is undefined on a null one.
void RealEstateUnitsBrowsePage::handleActionError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        // The conflict message's button may be pressed later, so its callback checks that the page
        // still exists.
        QPointer<RealEstateUnitsBrowsePage> self = this;
        if (SnackbarUtil::isConflict(apiError))
            SnackbarUtil::showConflict(this, failureWords(apiError), [self] {
                if (self)
                    self->reload();
            });
        else
            SnackbarUtil::showApiError(this, apiError);
    } catch (...) {
        SnackbarUtil::showException(this, error);
    }
}

// Asks, deletes, then sorts the result in three: saved, unknown, or refused. Only the first
// changes the selection, the shared holder and the list.
QCoro::Task<> RealEstateUnitsBrowsePage::deleteUnit(RealEstateUnitListItem unit)
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    const QString label = unitReference(unit);
    QCoro::Task<bool> asking = confirmationAnswer(this,
        { .title = QStringLiteral("Supprimer cette unité"),
            .text
            = QStringLiteral("Supprimer définitivement \"%1\" ? Cette action est irréversible.").arg(label),
            .confirmLabel = QStringLiteral("Supprimer"),
            .objectName = QStringLiteral("unit_delete"),
            .destructive = true,
            .confirmColor = AppTheme::colors().deleteRed });
    const bool yes = co_await asking;
    // The busy mark comes only after a yes, so a cancelled question leaves nothing to undo.
    if (!yes || !self)
        co_return;
    setBusy(unit.id);
    // The two callbacks below hold the repository and the id, never the page, so they can still
    // run when the page has closed. For unit 12 the write is named "real-estate/units/12/delete",
    // which keeps each unit's deletion apart.
    const std::shared_ptr<RealEstateRepository> repository = m_repository;
    const qint64 unitId = unit.id;
    // A lost answer: the unit is gone when the server no longer knows it.
    QCoro::Task<WriteResult<void>> deleting = deleteOnce(
        m_container.read(unconfirmedWritesProvider)
            .take(QStringLiteral("real-estate/units/%1/delete").arg(unitId)),
        [repository, unitId](IdempotencyKey key) { return repository->deleteUnit(unitId, std::move(key)); },
        [repository, unitId] { return isGone(repository->getUnitById(unitId)); });
    const WriteResult<void> result = co_await deleting;
    if (!self)
        co_return;
    // Cleared before the result is handled, so the buttons come back in all three cases.
    setBusy(std::nullopt);
    if (result.isSaved()) {
        // The selection holds its own copy of the item, which the reload alone is not shown to
        // drop, so it is cleared first when it is the deleted unit.
        if (m_selected && m_selected->id == unitId)
            m_selected.reset();
        // The project's sheet lists its units from the holder: never the unit gone, with "Réserver".
        m_container.notifier(realEstateUnitControllerProvider)->forget(unitId);
        SnackbarUtil::showSuccess(this, QStringLiteral("Unité supprimée."));
        reload();
    } else if (result.status == WriteStatus::unknown) {
        // Neither success nor refusal: the unit may or may not still exist, so it stays listed and
        // the message says the deletion is not confirmed.
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("La suppression n'est pas confirmée")));
    } else {
        handleActionError(result.failure);
    }
}

// The unit stays busy for the whole flow, from the day's picker to the end of the delivery. The
// flow's answer is not used: a change reaches the list through the reload callback.
QCoro::Task<> RealEstateUnitsBrowsePage::deliverUnit(RealEstateUnitListItem unit)
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    // The day's picker goes with the page: its wait may end while the page is being destroyed.
    const AliveGuard alive(this);
    setBusy(unit.id);
    QCoro::Task<bool> flow = deliverUnitFlow(
        this, m_container,
        [self] {
            if (self)
                self->reload();
        },
        unit.id, unitReference(unit));
    co_await flow;
    // Tests alive rather than self, because setBusy uses members and child buttons that may
    // already be going while the page is being destroyed.
    if (alive)
        setBusy(std::nullopt);
}

// Reads the unit's active contract and opens its page. The unit is busy during the read only, so
// other actions are accepted again once the contract is shown. A unit without an active contract
// does nothing.
QCoro::Task<> RealEstateUnitsBrowsePage::showContractDetail(RealEstateUnitListItem unit)
{
    if (!unit.activeContractId)
        co_return;
    QPointer<RealEstateUnitsBrowsePage> self = this;
    setBusy(unit.id);
    std::optional<RealEstateClientContract> contract;
    std::exception_ptr failure;
    try {
        QCoro::Task<RealEstateClientContract> reading = m_repository->getContractById(*unit.activeContractId);
        contract = co_await reading;
    } catch (...) {
        failure = std::current_exception();
    }
    // Tested before the failure too: both the busy mark and the error message need the page.
    if (!self)
        co_return;
    setBusy(std::nullopt);
    // Past this test the contract is set, because the read either filled it or left an exception.
    // That is what makes the dereference below valid.
    if (failure) {
        handleActionError(failure);
        co_return;
    }
    NavService* nav = m_container.read(navServiceProvider);
    // The record itself: the request body's JSON leaves out its status, number and amounts.
    nav->pushRoute(QString::fromLatin1(kRealEstateContractDetailRoute),
        { { QStringLiteral("contract"), QVariant::fromValue(*contract) } });
    // The page on top right after the push is taken as the contract's, so it must be asked for
    // before any wait. Nothing of this page is used once it closes, so no further check follows.
    Navigator* navigator = nav->navigator();
    QCoro::Task<> closing = untilPopped(navigator, navigator ? navigator->currentPage() : nullptr);
    co_await closing;
}

// Reads the active reservation, shows it in a dialog and, if the user accepts, goes on to the
// project's page. The busy mark covers the read only, not the time the dialog stays open.
QCoro::Task<> RealEstateUnitsBrowsePage::showReservationDialog(RealEstateUnitListItem unit)
{
    if (!unit.activeReservationId)
        co_return;
    QPointer<RealEstateUnitsBrowsePage> self = this;
    setBusy(unit.id);
    std::optional<RealEstateReservation> reservation;
    std::exception_ptr failure;
    try {
        QCoro::Task<RealEstateReservation> reading
            = m_repository->getReservationById(*unit.activeReservationId);
        reservation = co_await reading;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setBusy(std::nullopt);
    if (failure) {
        handleActionError(failure);
        co_return;
    }
    QDialog* dialog = unitReservationDialog(window(), *reservation);
    // The answer is kept as it comes, and the dialog held as a plain object: the wait may end
    // while the window, and the dialog with it, is being destroyed.
    const auto accepted = std::make_shared<bool>(false);
    // The flag is shared with the connection, so it outlives both the dialog and this page. The
    // dialog is the connection's context, which ends the connection with it.
    connect(dialog, &QDialog::accepted, dialog, [accepted] { *accepted = true; });
    const QPointer<QObject> held = dialog;
    QCoro::Task<bool> showing = awaitDialog(dialog);
    const bool finished = co_await showing;
    // Both are needed: a dialog closed or rejected leaves the flag false, and a wait that did not
    // finish counts as no answer.
    const bool manageIt = finished && *accepted;
    // Null when the window took the dialog down with it; otherwise the dialog is deleted here,
    // whatever the answer was.
    if (held)
        held->deleteLater();
    if (!self || !manageIt)
        co_return;
    // The item is moved only here, after its last use in this method.
    QCoro::Task<> opening = openProjectForReservation(std::move(unit));
    co_await opening;
}

// Passes the form the ids and the project's name, with no read from the server first. The reload
// on return picks up a unit whose state the new contract changed.
void RealEstateUnitsBrowsePage::openCreateContract(const RealEstateUnitListItem& unit)
{
    NavService* nav = m_container.read(navServiceProvider);
    nav->pushRoute(QString::fromLatin1(kRealEstateContractFormRoute),
        { { QStringLiteral("projectId"), unit.projectId },
            { QStringLiteral("projectName"), unit.projectName }, { QStringLiteral("unitId"), unit.id } });
    onceShownAgain(this, [this] { reload(); });
}

// Serves both the "reserve" action and an accepted reservation dialog. The item knows only its
// project's id and name, so the whole project is read before its page opens. No busy mark is set
// during that read.
QCoro::Task<> RealEstateUnitsBrowsePage::openProjectForReservation(RealEstateUnitListItem unit)
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    try {
        // Held by a guarded pointer, as the controller belongs to the container and not to this
        // page.
        QPointer<RealEstateProjectController> projects
            = m_container.notifier(realEstateProjectControllerProvider);
        QCoro::Task<RealEstateProject> reading = projects->findById(unit.projectId);
        const RealEstateProject project = co_await reading;
        if (!self)
            co_return;
        NavService* nav = m_container.read(navServiceProvider);
        // This route receives the project as JSON, unlike the contract's route above, which
        // receives the record itself.
        nav->pushRoute(QString::fromLatin1(kRealEstateProjectDetailRoute),
            { { QStringLiteral("project"), RealEstateProjectModel::toJson(project) } });
        onceShownAgain(this, [this] { reload(); });
    } catch (...) {
        // The exception is handled inside the handler, where std::current_exception still refers
        // to it.
        if (self)
            SnackbarUtil::showException(this, std::current_exception());
    }
}

// Asks for the project first, then opens an empty unit form on it. Unlike openImport, it does not
// stop on an empty project list: the chooser opens with whatever is loaded.
QCoro::Task<> RealEstateUnitsBrowsePage::openAddUnit()
{
    QPointer<RealEstateUnitsBrowsePage> self = this;
    QList<RealEstateProject> projects;
    const RealEstateProjectController::State state = m_container.read(realEstateProjectControllerProvider);
    if (state.hasValue() && !state.hasError())
        projects = state.value()->content;
    // Shared between the chooser and this coroutine, so the choice can still be read when the
    // dialog is already destroyed.
    const auto chosen = std::make_shared<std::optional<qint64>>();
    QDialog* dialog = unitProjectChooser(window(), projects, chosen);
    // The answer is kept as it comes, and the dialog held as a plain object: the wait may end
    // while the window, and the dialog with it, is being destroyed.
    const QPointer<QObject> held = dialog;
    QCoro::Task<bool> showing = awaitDialog(dialog);
    const bool finished = co_await showing;
    std::optional<qint64> projectId;
    // A choice is taken only from a finished dialog; otherwise projectId stays empty and the
    // method ends below, after the dialog's cleanup.
    if (finished)
        projectId = *chosen;
    if (held)
        held->deleteLater();
    if (!projectId || !self)
        co_return;
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        navigator = m_container.read(navServiceProvider)->navigator();
    if (!navigator)
        co_return;
    // Passing no unit is what makes the form a creation; the chosen project, not the browser's
    // filter, receives the unit.
    auto form = std::make_unique<RealEstateUnitFormPage>(m_container, *projectId, std::nullopt);
    navigator->push(std::move(form), QString::fromLatin1(kRealEstateUnitFormRoute));
    onceShownAgain(this, [this] { reload(); });
}

} // namespace zantiro
