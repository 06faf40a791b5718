#pragma once

#include "features/real_estate/presentation/widgets/budget/budget_figures.h"

#include <QFrame>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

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

class BudgetLineTableCard;

// The card "Budget par poste": a row per category with visible lines, each followed by its lines,
// then "Total général" over the official lines.
BudgetLineTableCard* buildBudgetLineTableCard(const BudgetTableInput& input, QWidget* parent);

// The card holds a row for every line, archived ones too, shown or hidden: ticking "Afficher les
// postes archivés" shows or hides those and brings the category sums, the hierarchy badges, the
// totals and the column widths up to date, instead of building the table again (a table of 300
// lines took a third of a second to build).
class BudgetLineTableCard : public QFrame {
    Q_OBJECT

public:
    explicit BudgetLineTableCard(QWidget* parent = nullptr);
    ~BudgetLineTableCard() override;

    // `visible` and `totals` as the panel now holds them for `showArchived`.
    void showArchived(
        bool showArchived, const QList<RealEstateProjectBudgetLine>& visible, const budget::Totals& totals);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend BudgetLineTableCard* buildBudgetLineTableCard(const BudgetTableInput& input, QWidget* parent);
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// A thin bar on a pale track, filled to min(value, 1); value is kept as given (0 to 1.5).
class BudgetBar : public QWidget {
    Q_OBJECT

public:
    BudgetBar(double value, const QColor& color, int height, QWidget* parent = nullptr);
    // As tall as it is given, the bar drawn `height` high across its middle: a table's cell of
    // its own, level with the row's texts.
    void spanHeight();
    double value() const { return m_value; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value;
    QColor m_color;
    int m_thickness;
};

} // namespace zantiro
