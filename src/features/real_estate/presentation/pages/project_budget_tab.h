#pragma once

#include "core/state/provider_base.h"
#include "features/real_estate/domain/real_estate_evolution_points.h"
#include "features/real_estate/domain/real_estate_project_budget_line.h"
#include "features/real_estate/domain/real_estate_project_overview.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;

namespace zantiro {

class BudgetCostsPanel;
class BudgetLineActions;
class ProviderContainer;

// The sheet's "Budget" tab: the budget and costs panel over the project's lines, and every change
// it asks for, through the line dialog and the budget-line holder, with the module's messages.
class ProjectBudgetTab : public QWidget {
    Q_OBJECT

public:
    ProjectBudgetTab(
        ProviderContainer& container, std::optional<qint64> projectId, QWidget* parent = nullptr);

    // The sheet's last overview load (none before the first and after a failure).
    void setOverview(std::optional<RealEstateProjectOverview> overview,
        QList<RealEstateFinancialEvolutionPoint> financialEvolution);

    // Null until the lines came.
    BudgetCostsPanel* panel() const { return m_panel; }
    // "loading", "error", "empty" or "panel".
    QString shownState() const;

    QCoro::Task<> openAddBudgetLine();
    QCoro::Task<> openAddSubLine(RealEstateProjectBudgetLine parent);
    QCoro::Task<> editBudgetLine(RealEstateProjectBudgetLine line);
    QCoro::Task<> deleteBudgetLine(RealEstateProjectBudgetLine line);
    QCoro::Task<> transitionBudgetLine(RealEstateProjectBudgetLine line, QString target);

private:
    void render();
    QList<RealEstateProjectBudgetLine> currentLines() const;

    ProviderContainer& m_container;
    std::optional<qint64> m_projectId;
    BudgetLineActions* m_actions = nullptr;
    std::optional<RealEstateProjectOverview> m_overview;
    QList<RealEstateFinancialEvolutionPoint> m_evolution;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_empty = nullptr;
    BudgetCostsPanel* m_panel = nullptr;
    ProviderSubscription m_lines;
    ProviderSubscription m_expenses;
    ProviderSubscription m_allocations;
};

} // namespace zantiro
