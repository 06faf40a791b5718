/*
 * Carries a user's action on a budget line from the form or confirmation to the server and on to
 * the message shown. Adding and editing open a form whose save goes through store, which creates
 * or updates; deletions and status changes go through send. Each write has a named slot in
 * m_writes, where one without a known outcome can be found again, so a repeat settles it instead
 * of doing it twice. The coroutines guard this object, the dialog and the controller with
 * QPointers and test them after waiting, since the page may close meanwhile. A save learnt
 * otherwise than from a plain answer is followed by a reload of the lines.
 */
#include "features/real_estate/presentation/widgets/budget/budget_line_actions.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/network/api_error.h"
#include "core/network/delete_once.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/util/json_holds.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/controllers/real_estate_list_controllers.h"
#include "features/real_estate/data/real_estate_project_budget_line_model.h"
#include "features/real_estate/presentation/widgets/budget_costs_panel.h"
#include "features/real_estate/presentation/widgets/budget_line_form_dialog.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QJsonDocument>

#include <algorithm>
#include <memory>

#include <utility>

namespace zantiro {

using Line = RealEstateProjectBudgetLine;

namespace {

const QString kBudgetConflict = QStringLiteral(
    "Le budget a été modifié par un autre utilisateur. Actualisez les données avant de réessayer.");

// The stored line holds what was sent and nothing more; its lifecycle is the server's to set.
bool holdsSentLine(const Line& stored, const Line& sent)
{
    // Both sides go through the same toJson, so they are compared in the form in which they are
    // written. The id is named apart: a new line is sent without one, while the stored line
    // carries its own.
    QJsonObject held = RealEstateProjectBudgetLineModel::toJson(stored);
    QJsonObject asSent = RealEstateProjectBudgetLineModel::toJson(sent);
    held.remove(QStringLiteral("lifecycleStatus"));
    asSent.remove(QStringLiteral("lifecycleStatus"));
    return jsonSame(held, asSent, { QStringLiteral("id") });
}

// The project's newest line holding what was sent, if the server has one.
QCoro::Task<std::optional<Line>> newestLike(std::shared_ptr<RealEstateRepository> repository, Line sent)
{
    QCoro::Task<QList<Line>> reading = repository->getBudgetLines(sent.projectId);
    const QList<Line> lines = co_await reading;
    std::optional<Line> newest;
    // Several lines can hold the same content, for instance ids 12 and 17: the highest, 17, is
    // taken. A line without an id is passed over, since store needs the id to update what it
    // finds.
    for (const Line& line : lines)
        if (line.id && holdsSentLine(line, sent) && (!newest || *line.id > *newest->id))
            newest = line;
    co_return newest;
}

// The line `id` when it holds what was sent.
QCoro::Task<std::optional<Line>> lineAsSent(
    std::shared_ptr<RealEstateRepository> repository, qint64 id, Line sent)
{
    QCoro::Task<QList<Line>> reading = repository->getBudgetLines(sent.projectId);
    const QList<Line> lines = co_await reading;
    // The id alone would prove nothing, as the line existed before the update; its content shows
    // whether the update arrived.
    for (const Line& line : lines)
        if (line.id == id && holdsSentLine(line, sent))
            co_return line;
    co_return std::nullopt;
}

QString lifecycleAfter(const QString& action)
{
    // UNLOCK and ACTIVE are two requests with one outcome. Whatever is not named here reads as
    // ARCHIVED, so DELETE must be handled before this is called, as readBack in send does.
    if (action == u"UNLOCK" || action == u"ACTIVE")
        return QStringLiteral("ACTIVE");
    return action == u"LOCKED" ? QStringLiteral("LOCKED") : QStringLiteral("ARCHIVED");
}

QCoro::Task<Line> stepOf(
    RealEstateBudgetLineController& holder, const QString& action, qint64 id, IdempotencyKey key)
{
    // UNLOCK is an action and not a status: transitionBudgetLine puts it in place of ACTIVE for a
    // locked line, so unlocking and activating reach different calls. An action not named here
    // archives the line, so DELETE must not come this way.
    if (action == u"UNLOCK")
        return holder.unlock(id, std::move(key));
    if (action == u"ACTIVE")
        return holder.activate(id, std::move(key));
    if (action == u"LOCKED")
        return holder.lock(id, std::move(key));
    return holder.archive(id, std::move(key));
}

} // namespace

// The host is the parent, so this object dies with it; the container is held by reference and must
// outlive both. The lines come from a function, called whenever a form opens, so the form gets the
// lines of that moment.
BudgetLineActions::BudgetLineActions(ProviderContainer& container, QWidget* host, Lines lines)
    : QObject(host)
    , m_container(container)
    , m_host(host)
    , m_lines(std::move(lines))
    , m_writes(container.read(unconfirmedWritesProvider))
{
}

BudgetPanelActions BudgetLineActions::panelActions(std::function<std::optional<qint64>()> projectId)
{
    // The callbacks can outlive this object, so each one tests the guarded pointer before starting
    // its task. The project is asked for at the press and not here; without one, adding does
    // nothing.
    QPointer<BudgetLineActions> self = this;
    return BudgetPanelActions {
        .onAddLine =
            [self, projectId] {
                if (!self)
                    return;
                if (const std::optional<qint64> id = projectId())
                    fireAndForget(self->openAddBudgetLine(*id));
            },
        .onEditLine =
            [self](const Line& l) {
                if (self)
                    fireAndForget(self->editBudgetLine(l));
            },
        .onDeleteLine =
            [self](const Line& l) {
                if (self)
                    fireAndForget(self->deleteBudgetLine(l));
            },
        .onAddSubLine =
            [self](const Line& l) {
                if (self)
                    fireAndForget(self->openAddSubLine(l.projectId, l));
            },
        .onTransition =
            [self](const Line& l, const QString& target) {
                if (self)
                    fireAndForget(self->transitionBudgetLine(l, target));
            },
    };
}

QCoro::Task<> BudgetLineActions::openAddBudgetLine(qint64 projectId)
{
    QCoro::Task<> adding = addThroughDialog(
        projectId, std::nullopt, std::nullopt, QStringLiteral("Poste de budget ajouté."), true);
    co_await adding;
}

QCoro::Task<> BudgetLineActions::openAddSubLine(qint64 projectId, Line parent)
{
    QCoro::Task<> adding = addThroughDialog(
        projectId, std::nullopt, std::move(parent), QStringLiteral("Sous-poste ajouté."), true);
    co_await adding;
}

QCoro::Task<> BudgetLineActions::createPrefilled(qint64 projectId, Line line)
{
    // Same path as a plain addition, with the form filled from the given line. The final false
    // means that a conflict gets ordinary failure words instead of the offer to reload.
    QCoro::Task<> adding = addThroughDialog(
        projectId, std::move(line), std::nullopt, QStringLiteral("Poste de budget ajouté."), false);
    co_await adding;
}

QString BudgetLineActions::newLineSlot(qint64 projectId)
{
    // One slot per project for its new lines, sub-lines included: while one is unconfirmed, the
    // next addition meets it again.
    return QStringLiteral("budgetLine/new/%1").arg(projectId);
}

QString BudgetLineActions::lineSlot(qint64 lineId) { return QStringLiteral("budgetLine/%1").arg(lineId); }

QCoro::Task<> BudgetLineActions::addThroughDialog(
    qint64 projectId, std::optional<Line> line, std::optional<Line> parent, QString done, bool conflictAware)
{
    if (!m_host)
        co_return;
    QPointer<BudgetLineActions> self = this;
    // A new line of the project left unconfirmed is what the user sent: shown as sent.
    const std::optional<Line> unconfirmed = m_writes.first<Line>(newLineSlot(projectId));
    // The unconfirmed line replaces whatever was asked for now, so the parent given for this call
    // must not be attached to it.
    if (unconfirmed) {
        line = unconfirmed;
        parent.reset();
    }
    auto* dialog = new BudgetLineFormDialog(m_container,
        { .projectId = projectId,
            .line = std::move(line),
            .allLines = m_lines(),
            .parentLine = std::move(parent) },
        m_host);
    const QPointer<QWidget> shown = dialog;
    // The dialog calls this with the line it built. It holds guarded pointers only, because the
    // answer may come after the dialog or this object is gone.
    dialog->setStore([self, shown, done, conflictAware](Line built) -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        QCoro::Task<bool> storing = self->store(shown, std::nullopt, std::move(built), done, conflictAware);
        co_return co_await storing;
    });
    if (unconfirmed)
        SnackbarUtil::showInfo(dialog,
            QStringLiteral("Le poste envoyé n'est pas confirmé : le voici tel qu'il est parti. "
                           "Enregistrez-le, il ne sera pas créé deux fois."));
    QCoro::Task<bool> waiting = awaitDialog(dialog);
    // Not finished: destroyed with its window, nothing of it may be read.
    if (!co_await waiting || !self)
        co_return;
    // Deferred to the event loop, as this coroutine may have been resumed from inside one of the
    // dialog's own signals.
    dialog->deleteLater();
}

// Without an id the line is created, with one it is updated. The result says whether the dialog
// may close, not whether the line was saved: a refusal also returns true, and only an unknown
// outcome or a vanished page keeps the form open.
QCoro::Task<bool> BudgetLineActions::store(
    QPointer<QWidget> dialog, std::optional<qint64> id, Line sent, QString done, bool conflictAware)
{
    QPointer<BudgetLineActions> self = this;
    QPointer<RealEstateBudgetLineController> holder
        = m_container.notifier(realEstateBudgetLineControllerProvider);
    if (!holder)
        co_return false;
    // Fetched before the first wait and captured by value, so the read-back works without this
    // object.
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    WriteResult<Line> result;
    if (id) {
        QCoro::Task<WriteResult<Line>> updating = update(*id, sent);
        result = co_await updating;
    } else {
        // The same line sent again after a lost answer goes under its key; a line changed since
        // waits for the one first sent, then goes as its update.
        const QString slot = newLineSlot(sent.projectId);
        const WriteIntent intent = m_writes.take(slot);
        // Kept before the wait: if the answer is lost, the next addition finds this line through
        // first and shows it again.
        m_writes.keep(slot, sent);
        // The first function sends the line; the second looks for it among the server's lines when
        // the answer alone does not settle the matter.
        QCoro::Task<WriteResult<Line>> creating = writeOnce(
            intent, [holder, sent](IdempotencyKey key) { return holder->create(sent, std::move(key)); },
            [repository, sent]() { return newestLike(repository, sent); });
        result = co_await creating;
        // Say 500 was sent, its answer was lost, and the user now saves 600. The earlier line
        // turns out to be stored as 42, so 42 is updated to 600 and no second line is created. Its
        // lifecycle status is copied from the record, so the update does not carry an outdated
        // one.
        if (self && result.earlierIsSaved() && result.record && result.record->id) {
            Line change = sent;
            change.id = result.record->id;
            change.lifecycleStatus = result.record->lifecycleStatus;
            QCoro::Task<WriteResult<Line>> updating = update(*result.record->id, change);
            result = co_await updating;
        }
    }
    if (!self)
        co_return false;
    // A plain saved status needs nothing more here. Any other saved outcome was learnt in a
    // roundabout way, so the list is loaded again to show it.
    if (result.isSaved() && result.status != WriteStatus::saved && holder)
        fireAndForget(holder->loadPage());
    if (result.isSaved()) {
        if (stillShown())
            SnackbarUtil::showSuccess(m_host, done);
        co_return true;
    }
    if (result.status == WriteStatus::unknown) {
        // The dialog stays as typed: its save goes again under the same key.
        QWidget* over = dialog && dialog->isVisible() ? dialog.data() : m_host.data();
        // Over the dialog while it is visible, else over the host; both are guarded and may be
        // null by now.
        if (over)
            SnackbarUtil::showError(over, writeFailureWords(result));
        co_return false;
    }
    // A refusal is the server's last word: the dialog closes, and the host says it (a conflict
    // offers to read the lines again).
    if (conflictAware)
        handleBudgetLineError(result.failure);
    else if (stillShown())
        SnackbarUtil::showError(m_host, writeFailureWords(result));
    co_return true;
}

// The line's update as typed now, under a key of its own; an earlier one whose outcome is unknown
// is settled first.
QCoro::Task<WriteResult<Line>> BudgetLineActions::update(qint64 id, Line sent)
{
    QPointer<RealEstateBudgetLineController> holder
        = m_container.notifier(realEstateBudgetLineControllerProvider);
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    // Copied, along with the rest of the capture, so that the step below does not need this object
    // once it is running.
    UnconfirmedWrites writes = m_writes;
    const QString slot = lineSlot(id);
    return writeAfterEarlier<Line>(
        writes, slot, [writes, slot, holder, repository, id, sent](WriteIntent intent) mutable {
            // Kept only as the new write starts, so that until then the slot still holds the
            // earlier line that has to be settled.
            writes.keep(slot, sent);
            return writeOnce(
                intent,
                [holder, id, sent](IdempotencyKey key) -> QCoro::Task<Line> {
                    // Settling an earlier write takes time, and the page may close during it.
                    // Throwing turns that into a failed write instead of a call through a null
                    // pointer.
                    if (!holder)
                        throw std::runtime_error("Page fermée");
                    return holder->update(id, sent, std::move(key));
                },
                [repository, id, sent]() { return lineAsSent(repository, id, sent); });
        });
}

QCoro::Task<> BudgetLineActions::editBudgetLine(Line line)
{
    if (!m_host)
        co_return;
    // Judged on the line as the view shows it, before an unconfirmed version can take its place.
    if (line.isReadOnly()) {
        SnackbarUtil::showInfo(m_host,
            QStringLiteral("Ce poste est ") + line.lifecycleStatusLabel()
                + QStringLiteral(" : utilisez les actions du menu pour le déverrouiller ou le consulter."));
        co_return;
    }
    if (!line.id)
        co_return;
    QPointer<BudgetLineActions> self = this;
    // Taken from the line that was clicked, before the unconfirmed copy replaces it, so the slot
    // and the update both refer to that line.
    const qint64 id = *line.id;
    // An update of the line left unconfirmed is what the user sent: shown as sent.
    if (const std::optional<Line> unconfirmed = m_writes.first<Line>(lineSlot(id)))
        line = *unconfirmed;
    // A line is edited under its own project, whichever view shows it.
    auto* dialog = new BudgetLineFormDialog(m_container,
        { .projectId = line.projectId, .line = line, .allLines = m_lines(), .parentLine = std::nullopt },
        m_host);
    const QPointer<QWidget> shown = dialog;
    // Passing the id sends store down its update path, which uses the slot of this line.
    dialog->setStore([self, shown, id](Line built) -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        QCoro::Task<bool> storing
            = self->store(shown, id, std::move(built), QStringLiteral("Poste de budget mis à jour."), true);
        co_return co_await storing;
    });
    QCoro::Task<bool> waiting = awaitDialog(dialog);
    // Not finished: destroyed with its window, nothing of it may be read.
    if (!co_await waiting || !self)
        co_return;
    dialog->deleteLater();
}

QCoro::Task<> BudgetLineActions::deleteBudgetLine(Line line)
{
    if (!m_host)
        co_return;
    // Tested before the question, so the user is not asked to confirm something that would then be
    // declined.
    if (line.isReadOnly()) {
        SnackbarUtil::showInfo(m_host,
            QStringLiteral("Ce poste est ") + line.lifecycleStatusLabel()
                + QStringLiteral(" : la suppression normale est désactivée."));
        co_return;
    }
    QPointer<BudgetLineActions> self = this;
    // The answer's callback captures the id and not the whole line, since send needs nothing else
    // of it.
    askConfirmation(m_host,
        { .title = QStringLiteral("Confirmation"),
            .text = QStringLiteral("Supprimer le poste \"") + line.displayLabel() + QStringLiteral("\" ?"),
            .confirmLabel = QStringLiteral("Supprimer"),
            .objectName = QStringLiteral("budget_delete_confirmation"),
            .destructive = true },
        [self, id = line.id] {
            // A line the server never numbered has nothing to delete.
            if (self && id)
                fireAndForget(self->send(*id, QStringLiteral("DELETE")));
        });
}

QCoro::Task<> BudgetLineActions::transitionBudgetLine(Line line, QString target)
{
    if (!line.id || !m_host)
        co_return;
    QPointer<BudgetLineActions> self = this;
    const qint64 id = *line.id;
    // A locked line going to ACTIVE is sent as UNLOCK, and only after a confirmation. The other
    // targets go straight on, the target's name serving as the action.
    if (target == u"ACTIVE" && line.isLocked()) {
        askConfirmation(m_host,
            { .title = QStringLiteral("Déverrouiller ce poste ?"),
                .text = QStringLiteral("Le déverrouillage d'un poste verrouillé (LOCKED) est réservé aux "
                                       "administrateurs. Continuer ?"),
                .confirmLabel = QStringLiteral("Déverrouiller"),
                .objectName = QStringLiteral("budget_unlock_confirmation") },
            [self, id] {
                if (self)
                    fireAndForget(self->send(id, QStringLiteral("UNLOCK")));
            });
        co_return;
    }
    QCoro::Task<> sending = send(id, target);
    co_await sending;
}

// The action is DELETE, UNLOCK or the target status itself. All of them share one path: send, read
// back if the answer was lost, then reload or report.
QCoro::Task<> BudgetLineActions::send(qint64 id, QString action)
{
    QPointer<BudgetLineActions> self = this;
    QPointer<RealEstateBudgetLineController> holder
        = m_container.notifier(realEstateBudgetLineControllerProvider);
    if (!holder)
        co_return;
    // Read now and captured by value, because readBack may run after the controller is gone.
    const std::optional<qint64> projectId = holder->projectId();
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    // A lost answer: the server's lines say whether the step was taken. Read back after a lost
    // answer only: a 409 here is another user's change, which the user refreshes by hand.
    const auto readBack = [repository, projectId, id, action]() -> QCoro::Task<bool> {
        // Without a project there are no lines to look through, so the step cannot be shown to
        // have been taken.
        if (!projectId)
            co_return false;
        QCoro::Task<QList<Line>> reading = repository->getBudgetLines(*projectId);
        const QList<Line> lines = co_await reading;
        const auto it = std::ranges::find_if(lines, [id](const Line& l) { return l.id == id; });
        if (action == u"DELETE")
            co_return it == lines.end();
        co_return it != lines.end() && it->lifecycleStatus == lifecycleAfter(action);
    };
    const auto attempt = [holder, id, action](IdempotencyKey key) -> QCoro::Task<> {
        // Tested at each attempt, since the controller can go away between the first try and a
        // repeat.
        if (!holder)
            throw std::runtime_error("Page fermée");
        if (action == u"DELETE") {
            QCoro::Task<> deleting = holder->deleteItem(id, std::move(key));
            co_await deleting;
            co_return;
        }
        QCoro::Task<Line> moving = stepOf(*holder, action, id, std::move(key));
        co_await moving;
    };
    // One step of the line at a time: a step asked while the last one is unconfirmed settles it
    // first, then goes under a key of its own.
    QCoro::Task<WriteResult<void>> sending = writeAfterEarlier<void>(m_writes,
        QStringLiteral("budgetLineStep/%1").arg(id), [attempt, readBack, action](WriteIntent intent) {
            // A deletion and a status step of the same line share one slot, so neither can
            // overtake the other while it is unconfirmed.
            if (action == u"DELETE")
                return deleteOnce(intent, attempt, readBack, ReadAfterDone::whenRetried);
            return writeOnce(intent, attempt, readBack, ReadAfterDone::whenRetried);
        });
    const WriteResult<void> result = co_await sending;
    if (!self)
        co_return;
    // An alreadyDone status is not enough alone: unless found is set too, the outcome goes to
    // handleBudgetLineError like a refusal.
    const bool done = result.isSaved() || (result.status == WriteStatus::alreadyDone && result.found);
    if (done && result.status != WriteStatus::saved && holder)
        fireAndForget(holder->loadPage());
    // Tested before the failure branch, because an unknown outcome is not a refusal: its words say
    // that the step is unconfirmed, not that it was rejected.
    if (result.status == WriteStatus::unknown) {
        if (stillShown())
            SnackbarUtil::showError(m_host,
                writeFailureWords(result,
                    action == u"DELETE" ? QStringLiteral("La suppression n'est pas confirmée")
                                        : QStringLiteral("Le changement de statut n'est pas confirmé")));
    } else if (!done) {
        handleBudgetLineError(result.failure);
    } else if (action != u"DELETE" && stillShown()) {
        // Status steps only: a deletion that succeeds ends without a message from here.
        SnackbarUtil::showSuccess(m_host, QStringLiteral("Statut du poste mis à jour."));
    }
}

bool BudgetLineActions::stillShown() const
{
    // The window is tested and not the host itself, so a host on a hidden tab of a visible window
    // still gets its messages.
    return m_host && m_host->window() && m_host->window()->isVisible();
}

void BudgetLineActions::handleBudgetLineError(const std::exception_ptr& error, QWidget* over)
{
    // Without a widget of its own to cover, the message goes over the host.
    if (!over)
        over = m_host;
    if (!stillShown() || !over)
        return;
    // Tested first, as a conflict alone offers to reload. The user may accept much later, hence
    // the guarded controller in the callback.
    if (SnackbarUtil::isConflict(error)) {
        QPointer<RealEstateBudgetLineController> holder
            = m_container.notifier(realEstateBudgetLineControllerProvider);
        // The lines only: what else the view loaded stays as it came.
        SnackbarUtil::showConflict(over, kBudgetConflict, [holder] {
            if (holder)
                fireAndForget(holder->loadPage());
        });
        return;
    }
    try {
        // Rethrown to recover the type behind the pointer: an ApiError gets its own display,
        // anything else the general one. The pointer must not be null, since rethrowing a null one
        // is undefined.
        std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        SnackbarUtil::showApiError(over, apiError);
    } catch (...) {
        SnackbarUtil::showException(over, error);
    }
}

} // namespace zantiro
