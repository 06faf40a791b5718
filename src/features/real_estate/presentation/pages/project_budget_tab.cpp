#include "features/real_estate/presentation/pages/project_budget_tab.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/widgets/budget_costs_panel.h"
#include "features/real_estate/presentation/widgets/budget_line_form_dialog.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

#include <utility>

namespace zantiro {

using namespace real_estate_ui;
using Line = RealEstateProjectBudgetLine;

namespace {

const QString kConflict = QStringLiteral(
    "Le budget a été modifié par un autre utilisateur. Actualisez les données avant de réessayer.");

// What a holder lists for this project; none while it loads, fails or lists another project.
template <class T>
std::optional<QList<T>> listed(
    RealEstateProjectListController<T>* holder, const std::optional<qint64>& projectId)
{
    if (!holder || !projectId || holder->projectId() != projectId)
        return std::nullopt;
    const auto& state = holder->state();
    if (state.isLoading() || !state.hasValue())
        return std::nullopt;
    return state.value()->content;
}

} // namespace

ProjectBudgetTab::ProjectBudgetTab(
    ProviderContainer& container, std::optional<qint64> projectId, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_projectId(projectId)
{
    setObjectName(QStringLiteral("budget_tab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack);

    m_loading = new QWidget(m_stack);
    m_loading->setObjectName(QStringLiteral("budget_loading"));
    auto* loadingBox = new QVBoxLayout(m_loading);
    loadingBox->addWidget(new CircularProgressIndicator(m_loading), 0, Qt::AlignCenter);
    m_stack->addWidget(m_loading);

    m_error = new QLabel(m_stack);
    m_error->setObjectName(QStringLiteral("budget_error"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_stack->addWidget(m_error);

    m_empty = new QWidget(m_stack);
    m_empty->setObjectName(QStringLiteral("budget_empty"));
    auto* emptyBox = new QVBoxLayout(m_empty);
    emptyBox->setContentsMargins(16, 16, 16, 16);
    auto* addRow = new QHBoxLayout;
    addRow->addStretch(1);
    const QColor primary = AppTheme::colors().primary;
    auto* add = new QPushButton(
        kit::icon(QStringLiteral("add"), primary), QStringLiteral("Ajouter un poste"), m_empty);
    add->setObjectName(QStringLiteral("budget_empty_add"));
    add->setFlat(true);
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 8px; }").arg(primary.name()));
    connect(add, &QPushButton::clicked, this, [this] { fireAndForget(openAddBudgetLine()); });
    addRow->addWidget(add);
    emptyBox->addLayout(addRow);
    auto* explain
        = new QLabel(QStringLiteral("Aucune ventilation de budget. Ajoutez un poste (terrain, gros œuvre, "
                                    "sous-traitance...) pour voir où le projet dépasse ou respecte ses "
                                    "prévisions."),
            m_empty);
    explain->setObjectName(QStringLiteral("budget_empty_text"));
    explain->setWordWrap(true);
    explain->setStyleSheet(QStringLiteral("color: %1;").arg(kGrey.name()));
    emptyBox->addWidget(explain);
    emptyBox->addStretch(1);
    m_stack->addWidget(m_empty);

    const auto again = [this](const auto&) { render(); };
    m_lines = m_container.listen(realEstateBudgetLineControllerProvider, again);
    m_expenses = m_container.listen(realEstateServiceExpenseControllerProvider, again);
    m_allocations = m_container.listen(realEstateStockAllocationControllerProvider, again);
    render();
}

void ProjectBudgetTab::setOverview(std::optional<RealEstateProjectOverview> overview,
    QList<RealEstateFinancialEvolutionPoint> financialEvolution)
{
    m_overview = std::move(overview);
    m_evolution = std::move(financialEvolution);
    render();
}

QString ProjectBudgetTab::shownState() const
{
    QWidget* current = m_stack->currentWidget();
    if (current == m_error)
        return QStringLiteral("error");
    if (current == m_empty)
        return QStringLiteral("empty");
    if (m_panel && current == m_panel)
        return QStringLiteral("panel");
    return QStringLiteral("loading");
}

QList<Line> ProjectBudgetTab::currentLines() const
{
    return listed(m_container.notifier(realEstateBudgetLineControllerProvider), m_projectId)
        .value_or(QList<Line> {});
}

void ProjectBudgetTab::render()
{
    RealEstateBudgetLineController* holder = m_container.notifier(realEstateBudgetLineControllerProvider);
    if (holder && m_projectId && holder->projectId() == m_projectId && !holder->state().isLoading()
        && holder->state().hasError()) {
        m_error->setText(QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(holder->state().error()));
        m_stack->setCurrentWidget(m_error);
        return;
    }
    const std::optional<QList<Line>> lines = listed(holder, m_projectId);
    if (!lines) {
        // The panel stays behind the indicator, so its sub-tab and archived switch outlive a reload.
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (lines->isEmpty()) {
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    BudgetPanelInputs inputs;
    inputs.lines = *lines;
    inputs.overview = m_overview;
    inputs.financialEvolution = m_evolution;
    inputs.serviceExpenses
        = listed(m_container.notifier(realEstateServiceExpenseControllerProvider), m_projectId)
              .value_or(QList<RealEstateProjectServiceExpense> {});
    inputs.stockAllocations
        = listed(m_container.notifier(realEstateStockAllocationControllerProvider), m_projectId)
              .value_or(QList<RealEstateStockAllocation> {});
    if (m_panel) {
        m_panel->setInputs(std::move(inputs));
    } else {
        QPointer<ProjectBudgetTab> self = this;
        BudgetPanelActions actions {
            .onAddLine =
                [self] {
                    if (self)
                        fireAndForget(self->openAddBudgetLine());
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
                        fireAndForget(self->openAddSubLine(l));
                },
            .onTransition =
                [self](const Line& l, const QString& target) {
                    if (self)
                        fireAndForget(self->transitionBudgetLine(l, target));
                },
        };
        m_panel = new BudgetCostsPanel(std::move(inputs), std::move(actions), m_stack);
        m_stack->addWidget(m_panel);
    }
    m_stack->setCurrentWidget(m_panel);
}

QCoro::Task<> ProjectBudgetTab::openAddBudgetLine()
{
    QCoro::Task<> adding = addThroughDialog(std::nullopt, QStringLiteral("Poste de budget ajouté."));
    co_await adding;
}

QCoro::Task<> ProjectBudgetTab::openAddSubLine(Line parent)
{
    QCoro::Task<> adding = addThroughDialog(std::move(parent), QStringLiteral("Sous-poste ajouté."));
    co_await adding;
}

QCoro::Task<> ProjectBudgetTab::addThroughDialog(std::optional<Line> parent, QString done)
{
    if (!m_projectId)
        co_return;
    QPointer<ProjectBudgetTab> self = this;
    auto* dialog = new BudgetLineFormDialog(m_container,
        { .projectId = *m_projectId,
            .line = std::nullopt,
            .allLines = currentLines(),
            .parentLine = std::move(parent) },
        this);
    QCoro::Task<bool> waiting = awaitDialog(dialog);
    co_await waiting;
    if (!self)
        co_return;
    const std::optional<Line> line = dialog->result();
    dialog->deleteLater();
    if (!line)
        co_return;
    QPointer<RealEstateBudgetLineController> holder
        = m_container.notifier(realEstateBudgetLineControllerProvider);
    std::exception_ptr failure;
    try {
        QCoro::Task<Line> creating = holder->create(*line);
        co_await creating;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        handleBudgetLineError(failure);
    else if (stillShown())
        SnackbarUtil::showSuccess(this, done);
}

QCoro::Task<> ProjectBudgetTab::editBudgetLine(Line line)
{
    if (line.isReadOnly()) {
        SnackbarUtil::showInfo(this,
            QStringLiteral("Ce poste est ") + line.lifecycleStatusLabel()
                + QStringLiteral(" : utilisez les actions du menu pour le déverrouiller ou le consulter."));
        co_return;
    }
    QPointer<ProjectBudgetTab> self = this;
    // A line is edited under its own project, whichever sheet shows it.
    auto* dialog = new BudgetLineFormDialog(m_container,
        { .projectId = line.projectId, .line = line, .allLines = currentLines(), .parentLine = std::nullopt },
        this);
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
        SnackbarUtil::showSuccess(this, QStringLiteral("Poste de budget mis à jour."));
}

QCoro::Task<> ProjectBudgetTab::deleteBudgetLine(Line line)
{
    if (line.isReadOnly()) {
        SnackbarUtil::showInfo(this,
            QStringLiteral("Ce poste est ") + line.lifecycleStatusLabel()
                + QStringLiteral(" : la suppression normale est désactivée."));
        co_return;
    }
    QPointer<ProjectBudgetTab> self = this;
    askConfirmation(this,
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

QCoro::Task<> ProjectBudgetTab::transitionBudgetLine(Line line, QString target)
{
    if (!line.id)
        co_return;
    QPointer<ProjectBudgetTab> self = this;
    const qint64 id = *line.id;
    if (target == u"ACTIVE" && line.isLocked()) {
        askConfirmation(this,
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

QCoro::Task<> ProjectBudgetTab::send(qint64 id, QString action)
{
    QPointer<ProjectBudgetTab> self = this;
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
        SnackbarUtil::showSuccess(this, QStringLiteral("Statut du poste mis à jour."));
}

bool ProjectBudgetTab::stillShown() const { return window() && window()->isVisible(); }

void ProjectBudgetTab::handleBudgetLineError(const std::exception_ptr& error)
{
    if (!stillShown())
        return;
    if (SnackbarUtil::isConflict(error)) {
        QPointer<RealEstateBudgetLineController> holder
            = m_container.notifier(realEstateBudgetLineControllerProvider);
        SnackbarUtil::showConflict(this, kConflict, [holder] {
            if (holder)
                fireAndForget(holder->loadPage());
        });
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        SnackbarUtil::showApiError(this, apiError);
    } catch (...) {
        SnackbarUtil::showException(this, error);
    }
}

} // namespace zantiro
