#pragma once

#include "features/real_estate/domain/real_estate_evolution_points.h"
#include "features/real_estate/domain/real_estate_project_budget_line.h"
#include "features/real_estate/domain/real_estate_project_overview.h"
#include "features/real_estate/domain/real_estate_site_costs.h"
#include "features/real_estate/presentation/widgets/budget/budget_figures.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QStackedWidget;
class QTabBar;

namespace zantiro {

class BudgetLineTableCard;
class ResponsiveGrid;

// What the host hands the panel at each build; the panel never changes it.
struct BudgetPanelInputs {
    QList<RealEstateProjectBudgetLine> lines; // in the server's order
    std::optional<RealEstateProjectOverview> overview; // none while it loads
    QList<RealEstateProjectServiceExpense> serviceExpenses;
    QList<RealEstateStockAllocation> stockAllocations;
    QList<RealEstateFinancialEvolutionPoint> financialEvolution;
};

// What the panel asks of its host; the host does it and builds the panel again with what the
// server then holds.
struct BudgetPanelActions {
    std::function<void()> onAddLine;
    std::function<void(const RealEstateProjectBudgetLine&)> onEditLine;
    std::function<void(const RealEstateProjectBudgetLine&)> onDeleteLine;
    std::function<void(const RealEstateProjectBudgetLine&)> onAddSubLine;
    // Target "ACTIVE", "LOCKED" or "ARCHIVED"; the panel does not wait for it.
    std::function<void(const RealEstateProjectBudgetLine&, const QString&)> onTransition;
};

// A project's budget and cost control: six key figures over its lines, then seven sub-tabs
// (overview, the line table, real costs and four the server does not offer yet). It never calls
// the server. The sub-tab shown and whether archived lines show survive new inputs.
class BudgetCostsPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSubTabCount = 7;
    enum SubTab { overviewTab = 0, tableTab = 1, realCostsTab = 2 };

    BudgetCostsPanel(BudgetPanelInputs inputs, BudgetPanelActions actions, QWidget* parent = nullptr);

    void setInputs(BudgetPanelInputs inputs);
    const BudgetPanelInputs& inputs() const { return m_inputs; }

    bool showArchived() const { return m_showArchived; }
    void setShowArchived(bool show);
    int subTab() const;
    void setSubTab(int index);
    QStringList subTabTitles() const;
    QTabBar* tabBar() const { return m_tabBar; }
    // The content of that sub-tab as last built (null before it was first shown).
    QWidget* subTabContent(int index) const;

    // The line sets and totals of the last build.
    const QList<RealEstateProjectBudgetLine>& visibleLines() const { return m_visible; }
    const QList<RealEstateProjectBudgetLine>& officialLines() const { return m_official; }
    const budget::Totals& totals() const { return m_totals; }
    ResponsiveGrid* kpiStrip() const { return m_kpis; }

private:
    void updateFigures();
    void rebuild();
    void buildKpis();
    void buildSubTab(int index);
    QWidget* realCostsPage();

    BudgetPanelInputs m_inputs;
    BudgetPanelActions m_actions;
    bool m_showArchived = false;
    QList<RealEstateProjectBudgetLine> m_visible;
    QList<RealEstateProjectBudgetLine> m_official;
    budget::Totals m_totals;
    QWidget* m_kpiBox = nullptr;
    ResponsiveGrid* m_kpis = nullptr;
    QTabBar* m_tabBar = nullptr;
    QStackedWidget* m_pages = nullptr;
    QList<QScrollArea*> m_scrolls;
    // Sub-tabs built before the last change of inputs, built again when next shown.
    QList<bool> m_stale;
    QPointer<BudgetLineTableCard> m_table; // the table sub-tab's card, once built
};

} // namespace zantiro
