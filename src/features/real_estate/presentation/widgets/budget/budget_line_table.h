#pragma once

#include "features/real_estate/presentation/widgets/budget/budget_figures.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace zantiro {

struct BudgetPanelActions;

// What the line table is built from: the panel's lines and sets of this build.
struct BudgetTableInput {
    const QList<RealEstateProjectBudgetLine>& lines; // all, whatever the archived switch
    const QList<RealEstateProjectBudgetLine>& visible;
    const budget::Totals& totals; // over the official lines
    bool showArchived = false;
    std::function<void(bool)> setShowArchived;
    // Null for the read-only copy: no action column, no "Ajouter un poste".
    const BudgetPanelActions* actions = nullptr;
};

// The card "Budget par poste": a row per category with visible lines, each followed by its lines,
// then "Total général" over the official lines.
QWidget* buildBudgetLineTableCard(const BudgetTableInput& input, QWidget* parent);

// A thin bar on a pale track, filled to min(value, 1); value is kept as given (0 to 1.5).
class BudgetBar : public QWidget {
    Q_OBJECT

public:
    BudgetBar(double value, const QColor& color, int height, QWidget* parent = nullptr);
    double value() const { return m_value; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value;
    QColor m_color;
};

} // namespace zantiro
