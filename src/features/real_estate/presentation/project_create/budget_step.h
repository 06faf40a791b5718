#pragma once

#include "core/state/provider_base.h"
#include "features/real_estate/domain/real_estate_evolution_points.h"
#include "features/real_estate/domain/real_estate_project_budget_line.h"
#include "features/real_estate/domain/real_estate_project_overview.h"
#include "features/real_estate/domain/real_estate_site_costs.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace zantiro {

class BudgetCostsPanel;
class BudgetLineActions;
class ProviderContainer;
struct ProjectCreateState;

// The wizard's budget step: the project's lines by category and the budget and costs panel over
// them, once the project exists on the server. Nothing of it goes into the wizard's working copy.
class ProjectBudgetStep final : public QWidget {
    Q_OBJECT

public:
    ProjectBudgetStep(
        ProviderContainer& container, std::function<void()> saveDraft, QWidget* parent = nullptr);

    // "placeholder", "bundle_loading", "bundle_error", "lines_loading", "lines_error" or "content".
    QString shownState() const;
    // The lines the budget-line holder lists for the draft project; empty otherwise.
    QList<RealEstateProjectBudgetLine> allBudgetLines() const;
    BudgetCostsPanel* panel() const { return m_panel; }
    QLabel* errorLabel() const { return m_bundleError; }

    QCoro::Task<> onCategoryCardTap(
        QString category, QList<RealEstateProjectBudgetLine> lines, qint64 projectId);
    BudgetLineActions* actions() const { return m_actions; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Bundle {
        std::optional<RealEstateProjectOverview> overview;
        QList<RealEstateFinancialEvolutionPoint> financialEvolution;
        QList<RealEstateProjectServiceExpense> serviceExpenses;
        QList<RealEstateStockAllocation> stockAllocations;
    };
    struct Request {
        qint64 projectId = 0;
        bool done = false;
        std::optional<Bundle> bundle;
        QString error;
    };

    void render();
    void ensureBudgetBundle(qint64 projectId);
    QCoro::Task<> loadBundle(std::shared_ptr<Request> request);
    QWidget* buildCategoryCards(
        const ProjectCreateState& state, const QList<RealEstateProjectBudgetLine>& lines, qint64 projectId);

    ProviderContainer& m_container;
    std::function<void()> m_saveDraft;
    BudgetLineActions* m_actions = nullptr;
    std::shared_ptr<Request> m_request;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_placeholder = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_bundleErrorPage = nullptr;
    QLabel* m_bundleError = nullptr;
    QLabel* m_linesError = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_cardsSlot = nullptr;
    QWidget* m_cards = nullptr;
    BudgetCostsPanel* m_panel = nullptr;
    QWidget* m_panelRoom = nullptr;
    ProviderSubscription m_stateSubscription;
    ProviderSubscription m_linesSubscription;
};

} // namespace zantiro
