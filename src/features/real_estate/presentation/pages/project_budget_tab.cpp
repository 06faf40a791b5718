/*
 * Shows one page of a stack (loading, error, empty or panel) according to what the budget-line
 * holder has for the tab's project. The three subscriptions and setOverview() all end in render(),
 * which reads the holders afresh and either switches page or hands the panel a complete set of
 * inputs. The panel is built at the first non-empty list and then kept, so later renders only
 * replace its inputs. User actions run the other way, as coroutines on m_actions; the wrappers
 * here do not render afterwards, so a change shows up when a holder notifies.
 */
#include "features/real_estate/presentation/pages/project_budget_tab.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/widgets/budget/budget_line_actions.h"
#include "features/real_estate/presentation/widgets/budget_costs_panel.h"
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

// What a holder lists for this project; none while it loads, fails or lists another project.
template <class T>
std::optional<QList<T>> listed(
    RealEstateProjectListController<T>* holder, const std::optional<qint64>& projectId)
{
    // A tab without a project gets nothing, whatever the holder has loaded. The project comparison
    // keeps another project's rows out of this tab.
    if (!holder || !projectId || holder->projectId() != projectId)
        return std::nullopt;
    // Loading is tested before the value, so a list still held during a reload does not count as
    // listed.
    const auto& state = holder->state();
    if (state.isLoading() || !state.hasValue())
        return std::nullopt;
    // An empty list still comes back as a set optional. render() depends on the difference: an
    // empty list shows the empty page, nullopt the loading one.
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
    // The callback lets m_actions read the lines at the moment it needs them instead of working on
    // a copy taken at construction.
    m_actions = new BudgetLineActions(container, this, [this] { return currentLines(); });
    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack);

    // The first page added to a QStackedWidget becomes its current one, so the tab starts on the
    // indicator.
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
    add->setProperty("variant", QStringLiteral("text"));
    add->setCursor(Qt::PointingHandCursor);
    // A click handler cannot await, so the task is handed to fireAndForget(). The coroutine ends
    // at once when the tab has no project.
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
    setRole(explain, Role::muted);
    emptyBox->addWidget(explain);
    emptyBox->addStretch(1);
    m_stack->addWidget(m_empty);

    // Subscribing comes after the pages are built because render() may switch to any of them. The
    // callback ignores the state it is given, as render() asks the container itself, and the last
    // call covers whatever the holders had before this tab listened.
    const auto again = [this](const auto&) { render(); };
    m_lines = m_container.listen(realEstateBudgetLineControllerProvider, again);
    m_expenses = m_container.listen(realEstateServiceExpenseControllerProvider, again);
    m_allocations = m_container.listen(realEstateStockAllocationControllerProvider, again);
    render();
}

void ProjectBudgetTab::setOverview(std::optional<RealEstateProjectOverview> overview,
    QList<RealEstateFinancialEvolutionPoint> financialEvolution)
{
    // Both values are kept even while no panel exists; the render() that builds it picks them up.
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
    // m_panel stays null until the first non-empty list, and any page not matched here is reported
    // as loading.
    if (m_panel && current == m_panel)
        return QStringLiteral("panel");
    return QStringLiteral("loading");
}

// Gives an empty list both for a project without lines and for one whose lines are not available,
// so callers cannot tell the two apart.
QList<Line> ProjectBudgetTab::currentLines() const
{
    return listed(m_container.notifier(realEstateBudgetLineControllerProvider), m_projectId)
        .value_or(QList<Line> {});
}

void ProjectBudgetTab::render()
{
    // The failure case has to come first: listed() also returns nullopt after a failure, and the
    // tab would then stay on the indicator. An error of another project, or one still held while a
    // retry loads, is passed over and ends on the loading page.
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
    // Only the budget lines decide whether the panel shows. Expenses and allocations that are not
    // there yet go in as empty lists, and their own subscriptions render again once they arrive.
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
        // The actions are moved into the panel and run later, so they hold a guarded pointer: once
        // the tab is gone they give no project or do nothing.
        QPointer<ProjectBudgetTab> self = this;
        // The sheet's own project for a new line; a sub-line goes under it too.
        BudgetPanelActions actions
            = m_actions->panelActions([self] { return self ? self->m_projectId : std::nullopt; });
        // Replaces whatever handler panelActions() set, so a sub-line goes through this tab's own
        // method and its project check.
        actions.onAddSubLine = [self](const Line& l) {
            if (self)
                fireAndForget(self->openAddSubLine(l));
        };
        m_panel = new BudgetCostsPanel(std::move(inputs), std::move(actions), m_stack);
        m_stack->addWidget(m_panel);
    }
    m_stack->setCurrentWidget(m_panel);
}

// Ends at once without a project; otherwise it completes together with the task of m_actions, so a
// caller can await the whole action.
QCoro::Task<> ProjectBudgetTab::openAddBudgetLine()
{
    if (!m_projectId)
        co_return;
    QCoro::Task<> adding = m_actions->openAddBudgetLine(*m_projectId);
    co_await adding;
}

// The parent line is taken by value because the coroutine may outlive the reference the panel's
// callback received.
QCoro::Task<> ProjectBudgetTab::openAddSubLine(Line parent)
{
    if (!m_projectId)
        co_return;
    QCoro::Task<> adding = m_actions->openAddSubLine(*m_projectId, std::move(parent));
    co_await adding;
}

// Unlike the two add methods this checks no project, since the line to change already exists.
QCoro::Task<> ProjectBudgetTab::editBudgetLine(Line line)
{
    QCoro::Task<> editing = m_actions->editBudgetLine(std::move(line));
    co_await editing;
}

QCoro::Task<> ProjectBudgetTab::deleteBudgetLine(Line line)
{
    QCoro::Task<> deleting = m_actions->deleteBudgetLine(std::move(line));
    co_await deleting;
}

// Both arguments are copies held by the coroutine, so they stay valid while it is suspended. The
// target is passed on unchecked.
QCoro::Task<> ProjectBudgetTab::transitionBudgetLine(Line line, QString target)
{
    QCoro::Task<> moving = m_actions->transitionBudgetLine(std::move(line), std::move(target));
    co_await moving;
}

} // namespace zantiro
