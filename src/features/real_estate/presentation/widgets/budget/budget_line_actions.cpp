#include "features/real_estate/presentation/widgets/budget/budget_line_actions.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/failure_words.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/network/api_error.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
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

// What the user asked to store, as the subject of its intent.
QByteArray lineSubject(const Line& line)
{
    return QJsonDocument(RealEstateProjectBudgetLineModel::toJson(line)).toJson(QJsonDocument::Compact);
}

// The project's newest line holding what was sent, if the server has one.
QCoro::Task<std::optional<Line>> newestLike(std::shared_ptr<RealEstateRepository> repository, Line sent)
{
    QCoro::Task<QList<Line>> reading = repository->getBudgetLines(sent.projectId);
    const QList<Line> lines = co_await reading;
    std::optional<Line> newest;
    for (const Line& line : lines) {
        const bool same = line.category == sent.category && line.label == sent.label
            && line.plannedAmount == sent.plannedAmount && line.parentLineId == sent.parentLineId
            && line.internalCode == sent.internalCode;
        if (same && line.id && (!newest || *line.id > *newest->id))
            newest = line;
    }
    co_return newest;
}

QString lifecycleAfter(const QString& action)
{
    if (action == u"UNLOCK" || action == u"ACTIVE")
        return QStringLiteral("ACTIVE");
    return action == u"LOCKED" ? QStringLiteral("LOCKED") : QStringLiteral("ARCHIVED");
}

QCoro::Task<Line> stepOf(
    RealEstateBudgetLineController& holder, const QString& action, qint64 id, IdempotencyKey key)
{
    if (action == u"UNLOCK")
        return holder.unlock(id, std::move(key));
    if (action == u"ACTIVE")
        return holder.activate(id, std::move(key));
    if (action == u"LOCKED")
        return holder.lock(id, std::move(key));
    return holder.archive(id, std::move(key));
}

} // namespace

BudgetLineActions::BudgetLineActions(ProviderContainer& container, QWidget* host, Lines lines)
    : QObject(host)
    , m_container(container)
    , m_host(host)
    , m_lines(std::move(lines))
{
}

BudgetPanelActions BudgetLineActions::panelActions(std::function<std::optional<qint64>()> projectId)
{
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
    QCoro::Task<> adding = addThroughDialog(
        projectId, std::move(line), std::nullopt, QStringLiteral("Poste de budget ajouté."), false);
    co_await adding;
}

QCoro::Task<> BudgetLineActions::addThroughDialog(
    qint64 projectId, std::optional<Line> line, std::optional<Line> parent, QString done, bool conflictAware)
{
    if (!m_host)
        co_return;
    QPointer<BudgetLineActions> self = this;
    auto* dialog = new BudgetLineFormDialog(m_container,
        { .projectId = projectId,
            .line = std::move(line),
            .allLines = m_lines(),
            .parentLine = std::move(parent) },
        m_host);
    QCoro::Task<bool> waiting = awaitDialog(dialog);
    // Not finished: destroyed with its window, nothing of it may be read.
    if (!co_await waiting || !self)
        co_return;
    const std::optional<Line> built = dialog->result();
    dialog->deleteLater();
    if (!built)
        co_return;
    QPointer<RealEstateBudgetLineController> holder
        = m_container.notifier(realEstateBudgetLineControllerProvider);
    if (!holder)
        co_return;
    const Line sent = *built;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    // The same line typed again after a lost answer is the same intent: it goes under its key.
    QCoro::Task<WriteResult<Line>> creating = writeOnce(
        m_writes.take(lineSubject(sent)),
        [holder, sent](IdempotencyKey key) { return holder->create(sent, std::move(key)); },
        [repository, sent]() { return newestLike(repository, sent); });
    const WriteResult<Line> result = co_await creating;
    if (!self)
        co_return;
    if (result.status == WriteStatus::found && holder)
        fireAndForget(holder->loadPage());
    if (!stillShown())
        co_return;
    if (result.isSaved())
        SnackbarUtil::showSuccess(m_host, done);
    else if (result.status == WriteStatus::unknown)
        SnackbarUtil::showError(m_host, writeFailureWords(result));
    else if (conflictAware)
        handleBudgetLineError(result.failure);
    else
        SnackbarUtil::showError(m_host, writeFailureWords(result));
}

QCoro::Task<> BudgetLineActions::editBudgetLine(Line line)
{
    if (!m_host)
        co_return;
    if (line.isReadOnly()) {
        SnackbarUtil::showInfo(m_host,
            QStringLiteral("Ce poste est ") + line.lifecycleStatusLabel()
                + QStringLiteral(" : utilisez les actions du menu pour le déverrouiller ou le consulter."));
        co_return;
    }
    QPointer<BudgetLineActions> self = this;
    // A line is edited under its own project, whichever view shows it.
    auto* dialog = new BudgetLineFormDialog(m_container,
        { .projectId = line.projectId, .line = line, .allLines = m_lines(), .parentLine = std::nullopt },
        m_host);
    QCoro::Task<bool> waiting = awaitDialog(dialog);
    // Not finished: destroyed with its window, nothing of it may be read.
    if (!co_await waiting || !self)
        co_return;
    const std::optional<Line> edited = dialog->result();
    dialog->deleteLater();
    if (!edited || !line.id)
        co_return;
    QPointer<RealEstateBudgetLineController> holder
        = m_container.notifier(realEstateBudgetLineControllerProvider);
    if (!holder)
        co_return;
    const qint64 id = *line.id;
    const Line sent = *edited;
    QCoro::Task<WriteResult<Line>> updating
        = writeOnce(m_writes.take(lineSubject(sent) + QByteArray::number(id)),
            [holder, id, sent](IdempotencyKey key) { return holder->update(id, sent, std::move(key)); });
    const WriteResult<Line> result = co_await updating;
    if (!self)
        co_return;
    if (result.status == WriteStatus::unknown) {
        if (stillShown())
            SnackbarUtil::showError(m_host, writeFailureWords(result));
    } else if (!result.isSaved()) {
        handleBudgetLineError(result.failure);
    } else if (stillShown()) {
        SnackbarUtil::showSuccess(m_host, QStringLiteral("Poste de budget mis à jour."));
    }
}

QCoro::Task<> BudgetLineActions::deleteBudgetLine(Line line)
{
    if (!m_host)
        co_return;
    if (line.isReadOnly()) {
        SnackbarUtil::showInfo(m_host,
            QStringLiteral("Ce poste est ") + line.lifecycleStatusLabel()
                + QStringLiteral(" : la suppression normale est désactivée."));
        co_return;
    }
    QPointer<BudgetLineActions> self = this;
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

QCoro::Task<> BudgetLineActions::send(qint64 id, QString action)
{
    QPointer<BudgetLineActions> self = this;
    QPointer<RealEstateBudgetLineController> holder
        = m_container.notifier(realEstateBudgetLineControllerProvider);
    if (!holder)
        co_return;
    const std::optional<qint64> projectId = holder->projectId();
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    const WriteIntent intent = m_writes.take(action.toUtf8() + ' ' + QByteArray::number(id));
    // A lost answer: the server's lines say whether the step was taken.
    const auto readBack = [repository, projectId, id, action]() -> QCoro::Task<bool> {
        if (!projectId)
            co_return false;
        QCoro::Task<QList<Line>> reading = repository->getBudgetLines(*projectId);
        const QList<Line> lines = co_await reading;
        const auto it = std::ranges::find_if(lines, [id](const Line& l) { return l.id == id; });
        if (action == u"DELETE")
            co_return it == lines.end();
        co_return it != lines.end() && it->lifecycleStatus == lifecycleAfter(action);
    };
    QCoro::Task<WriteResult<void>> sending
        = writeOnce(intent, [holder, id, action](IdempotencyKey key) -> QCoro::Task<> {
              if (action == u"DELETE") {
                  QCoro::Task<> deleting = holder->deleteItem(id, std::move(key));
                  co_await deleting;
                  co_return;
              }
              QCoro::Task<Line> moving = stepOf(*holder, action, id, std::move(key));
              co_await moving;
          });
    WriteResult<void> result = co_await sending;
    if (!self)
        co_return;
    // Read back after a lost answer only: a 409 here is another user's change, which the user
    // refreshes by hand.
    if (result.status == WriteStatus::unknown) {
        QCoro::Task<bool> reading = settledByReading(intent, readBack);
        const bool done = co_await reading;
        if (!self)
            co_return;
        if (done) {
            result.status = WriteStatus::found;
            if (holder)
                fireAndForget(holder->loadPage());
        }
    }
    if (!self)
        co_return;
    if (result.status == WriteStatus::unknown) {
        if (stillShown())
            SnackbarUtil::showError(m_host, writeFailureWords(result));
    } else if (!result.isSaved()) {
        handleBudgetLineError(result.failure);
    } else if (action != u"DELETE" && stillShown()) {
        SnackbarUtil::showSuccess(m_host, QStringLiteral("Statut du poste mis à jour."));
    }
}

bool BudgetLineActions::stillShown() const
{
    return m_host && m_host->window() && m_host->window()->isVisible();
}

void BudgetLineActions::handleBudgetLineError(const std::exception_ptr& error)
{
    if (!stillShown())
        return;
    if (SnackbarUtil::isConflict(error)) {
        QPointer<RealEstateBudgetLineController> holder
            = m_container.notifier(realEstateBudgetLineControllerProvider);
        // The lines only: what else the view loaded stays as it came.
        SnackbarUtil::showConflict(m_host, kBudgetConflict, [holder] {
            if (holder)
                fireAndForget(holder->loadPage());
        });
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        SnackbarUtil::showApiError(m_host, apiError);
    } catch (...) {
        SnackbarUtil::showException(m_host, error);
    }
}

} // namespace zantiro
