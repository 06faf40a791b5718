#include "features/real_estate/presentation/widgets/budget/budget_line_actions.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/widgets/budget_costs_panel.h"
#include "features/real_estate/presentation/widgets/budget_line_form_dialog.h"

#include <utility>

namespace zantiro {

using Line = RealEstateProjectBudgetLine;

namespace {

const QString kBudgetConflict = QStringLiteral(
    "Le budget a été modifié par un autre utilisateur. Actualisez les données avant de réessayer.");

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
    co_await waiting;
    if (!self)
        co_return;
    const std::optional<Line> built = dialog->result();
    dialog->deleteLater();
    if (!built)
        co_return;
    QPointer<RealEstateBudgetLineController> holder
        = m_container.notifier(realEstateBudgetLineControllerProvider);
    if (!holder)
        co_return;
    std::exception_ptr failure;
    try {
        QCoro::Task<Line> creating = holder->create(*built);
        co_await creating;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !stillShown())
        co_return;
    if (!failure) {
        SnackbarUtil::showSuccess(m_host, done);
    } else if (conflictAware) {
        handleBudgetLineError(failure);
    } else {
        try {
            std::rethrow_exception(failure);
        } catch (const ApiError& apiError) {
            SnackbarUtil::showApiError(m_host, apiError);
        } catch (...) {
            SnackbarUtil::showException(m_host, failure);
        }
    }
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
    co_await waiting;
    if (!self)
        co_return;
    const std::optional<Line> edited = dialog->result();
    dialog->deleteLater();
    if (!edited || !line.id)
        co_return;
    QPointer<RealEstateBudgetLineController> holder
        = m_container.notifier(realEstateBudgetLineControllerProvider);
    if (!holder)
        co_return;
    std::exception_ptr failure;
    try {
        QCoro::Task<Line> updating = holder->update(*line.id, *edited);
        co_await updating;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        handleBudgetLineError(failure);
    else if (stillShown())
        SnackbarUtil::showSuccess(m_host, QStringLiteral("Poste de budget mis à jour."));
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
    std::exception_ptr failure;
    try {
        if (action == u"DELETE") {
            QCoro::Task<> deleting = holder->deleteItem(id);
            co_await deleting;
        } else {
            QCoro::Task<Line> moving = action == u"UNLOCK" ? holder->unlock(id)
                : action == u"ACTIVE"                      ? holder->activate(id)
                : action == u"LOCKED"                      ? holder->lock(id)
                                                           : holder->archive(id);
            co_await moving;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        handleBudgetLineError(failure);
    else if (action != u"DELETE" && stillShown())
        SnackbarUtil::showSuccess(m_host, QStringLiteral("Statut du poste mis à jour."));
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
