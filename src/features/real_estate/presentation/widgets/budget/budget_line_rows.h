#pragma once

#include "common/widgets/kit/kit_style.h"
#include "features/real_estate/presentation/widgets/budget/budget_figures.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>

#include <array>
#include <optional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace zantiro {

struct BudgetTableInput;

// The rows of the budget line table: its cells, a line's row with its actions, a category's row
// with its sums, and the columns they share.
namespace budget_rows {

constexpr int kRowMargin = 8;
constexpr int kCellSpacing = 8;

// The icons of one build, tinted once: a table of 300 lines would otherwise tint 1,200.
struct Icons {
    QIcon subLine = kit::icon(QStringLiteral("account_tree"), real_estate_ui::kGrey);
    QIcon edit = kit::icon(QStringLiteral("edit"), real_estate_ui::kGrey);
    QIcon remove = kit::icon(QStringLiteral("delete_outline"), real_estate_ui::kRed);
    QIcon menu = kit::icon(QStringLiteral("more_vert"), real_estate_ui::kGrey);
    QIcon over = kit::icon(QStringLiteral("error_outline"), real_estate_ui::kRed);
    QIcon warning = kit::icon(QStringLiteral("warning_amber"), real_estate_ui::kAmber);
};

QLabel* cell(const QString& text, QWidget* parent, bool bold = false, std::optional<QColor> color = {},
    Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter);
QLabel* emptyCell(QWidget* parent);
QWidget* row(QWidget* parent, const char* name);
QFrame* rule(QWidget* parent, int height);

// The cells of each column of one table, so every column gets the width its widest text needs,
// archived lines' too, shown or not (the columns stay where they are when the switch changes):
// amounts are never cut. On a card too narrow for them all, the detail amounts ("Engagé", "Réel",
// "Prévision") give way in that order, so the line's name, its variance, its bar and its buttons
// stay in sight; narrower still, the table scrolls sideways.
struct ColumnCells {
    QList<QList<QWidget*>> columns;
    QList<int> minimum;
    int dropped = 0;

    void fit();
    static bool among(int drop, qsizetype column);
    // The width a row needs with the first `drop` columns of kDropOrder left out.
    int needed(int drop) const;
    // Leaves out as few columns as the room asks; the width the table then needs.
    int fitInto(int room);

    static constexpr int kFirstMinimum = 150;
    static constexpr int kNameMinimum = 90;
    static constexpr int kBarColumn = 6;
    static constexpr int kBarMinimum = 60;
    static constexpr std::array<int, 3> kDropOrder { 3, 2, 4 };
};

void addCells(QWidget* r, const QList<QWidget*>& cells, bool withActions, ColumnCells& columns);

// A line's row, and what a change of the archived switch touches in it.
struct LineRow {
    budget::Line line;
    QWidget* row = nullptr;
    QHBoxLayout* first = nullptr;
    QLabel* badge = nullptr;
    std::optional<QString> level;
};

// The lines in sight under each line, found in one pass: a line's badge reads only its own.
class SubLines {
public:
    explicit SubLines(const QList<budget::Line>& visible);
    const QList<budget::Line>& of(const budget::Line& line) const;

private:
    QHash<qint64, QList<budget::Line>> m_byParent;
};

void showHierarchyBadge(LineRow& shown, const SubLines& subLines, const Icons& icons);
LineRow lineRow(const budget::Line& line, const BudgetTableInput& input, const SubLines& subLines,
    const Icons& icons, ColumnCells& columns, QWidget* parent);

// A category's row, with the sums it shows over the category's lines in sight.
struct CategoryRow {
    QString code;
    QWidget* row = nullptr;
    QLabel* planned = nullptr;
    QLabel* forecast = nullptr;
    QLabel* gap = nullptr;

    void showSums(const QList<budget::Line>& lines) const;
    void showSums(const budget::CategorySums& sums) const;
};

CategoryRow categoryRow(const QString& code, const QList<budget::Line>& lines, bool withActions,
    ColumnCells& columns, QWidget* parent);

} // namespace budget_rows

} // namespace zantiro
