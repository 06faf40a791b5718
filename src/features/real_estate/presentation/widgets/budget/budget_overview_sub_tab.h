#pragma once

#include "features/real_estate/presentation/widgets/budget/budget_line_table.h"

#include <QList>
#include <QWidget>

#include <optional>

class QBoxLayout;

namespace zantiro {

struct RealEstateFinancialEvolutionPoint;
struct RealEstateProjectOverview;

struct BudgetOverviewInput {
    BudgetTableInput table; // its actions are not used: the copy here is read-only
    const std::optional<RealEstateProjectOverview>& overview;
    const QList<RealEstateFinancialEvolutionPoint>& financialEvolution;
};

// The "Vue d'ensemble" page: where the budget goes by category, the cost evolution, the read-only
// table, then the financial summary, the real-cost distribution and the alerts.
QWidget* buildBudgetOverviewSubTab(const BudgetOverviewInput& input, QWidget* parent);

// Two columns side by side from 980 px, the side one 320 px wide; below, one under the other.
class BudgetOverviewColumns : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSideBySideFrom = 980;
    static constexpr int kSideWidth = 320;

    BudgetOverviewColumns(QWidget* main, QWidget* side, QWidget* parent = nullptr);
    bool isSideBySide() const { return m_sideBySide; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool sideBySide);

    QWidget* m_main;
    QWidget* m_side;
    QBoxLayout* m_box;
    bool m_sideBySide = false;
};

} // namespace zantiro
