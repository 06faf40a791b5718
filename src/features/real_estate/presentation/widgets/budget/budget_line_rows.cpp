/*
 * Builds the line and category rows of the budget table as separate widgets and keeps their
 * columns aligned. lineRow and categoryRow each fill a row and pass its cells to addCells, which
 * lays them out and records them by position in the shared ColumnCells. Once the rows are in, fit
 * gives each column one minimum width, and fitInto then hides detail columns to suit the room.
 * SubLines supplies the sub-lines behind a line's badge, while the returned LineRow and
 * CategoryRow let badge and sums be refreshed in place. ColumnCells holds plain pointers, so the
 * recorded cells must outlive its use.
 */
#include "features/real_estate/presentation/widgets/budget/budget_line_rows.h"

#include "common/money/money3.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/kit/status_badge.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/budget/budget_line_table.h"
#include "features/real_estate/presentation/widgets/budget_costs_panel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace zantiro::budget_rows {

using namespace real_estate_ui;
using budget::Line;

namespace {

// Shares of the width left over, the same in every row, so separate layouts divide it alike. With
// actions the shares add up to 22 + 6 × 11 + 7 = 95.
constexpr int kFirstStretch = 22;
constexpr int kAmountStretch = 11;
constexpr int kActionStretch = 7;

// The cast is unchecked: the widget must come from row(), which installs a QHBoxLayout.
QHBoxLayout* boxOf(QWidget* w) { return static_cast<QHBoxLayout*>(w->layout()); }

QColor chipColor(const QString& status)
{
    if (status == u"LOCKED")
        return kGrey;
    if (status == u"ARCHIVED")
        return AppTheme::colors().slateLight;
    return kBlue;
}

// The line must have a lifecycle status, since it is dereferenced unchecked; lineRow tests that
// before calling.
QLabel* lineStatusChip(const Line& line, QWidget* parent)
{
    const QColor color = chipColor(*line.lifecycleStatus);
    auto* chip = new StatusBadge(line.lifecycleStatusLabel(), color, parent);
    chip->setObjectName(QStringLiteral("budget_status_chip"));
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

// Any level other than "OVER" gets the warning icon and the 80% text. The level is also kept as a
// property on the badge.
QLabel* hierarchyBadge(const QString& level, const Icons& icons, QWidget* parent)
{
    const bool over = level == u"OVER";
    auto* badge = new QLabel(parent);
    badge->setObjectName(QStringLiteral("budget_hierarchy_badge"));
    badge->setProperty("level", level);
    badge->setPixmap((over ? icons.over : icons.warning).pixmap(16, 16));
    badge->setToolTip(over ? QStringLiteral("Les sous-postes dépassent le budget de ce poste.")
                           : QStringLiteral("Les sous-postes atteignent 80% ou plus du budget de ce poste."));
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return badge;
}

QToolButton* actionButton(const QIcon& icon, const QString& tip, const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setIcon(icon);
    button->setIconSize(QSize(18, 18));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Each handler holds its own copy of the line and of the callback, so a button acts on the line as
// it was when the row was built, and the actions object need not outlive this call. An empty
// callback makes the click do nothing. The box is the connection's context, so the handlers go
// when it does.
QWidget* actionCell(const Line& line, const BudgetPanelActions& actions, const Icons& icons, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("budget_line_actions"));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    const QString readOnlyTip = QStringLiteral("Poste ") + line.lifecycleStatusLabel().toLower()
        + QStringLiteral(" (lecture seule)");
    // Only a line without a parent can receive a sub-line, which keeps the hierarchy at two
    // levels.
    if (!line.parentLineId && !line.isReadOnly()) {
        QToolButton* sub = actionButton(
            icons.subLine, QStringLiteral("Ajouter un sous-poste"), "budget_add_sub_line", box);
        QObject::connect(sub, &QToolButton::clicked, box, [line, f = actions.onAddSubLine] {
            if (f)
                f(line);
        });
        layout->addWidget(sub);
    }
    QToolButton* edit = actionButton(icons.edit, QStringLiteral("Modifier"), "budget_edit_line", box);
    QToolButton* remove = actionButton(icons.remove, QStringLiteral("Supprimer"), "budget_delete_line", box);
    for (QToolButton* b : { edit, remove }) {
        // On a read-only line these two stay in place but disabled, and the tooltip gives the
        // status as the reason.
        if (line.isReadOnly()) {
            b->setEnabled(false);
            b->setToolTip(readOnlyTip);
        }
        layout->addWidget(b);
    }
    QObject::connect(edit, &QToolButton::clicked, box, [line, f = actions.onEditLine] {
        if (f)
            f(line);
    });
    QObject::connect(remove, &QToolButton::clicked, box, [line, f = actions.onDeleteLine] {
        if (f)
            f(line);
    });
    // This does not depend on isReadOnly: a read-only line still gets the menu when
    // allowedTransitions returns targets for it. With none, no button is added.
    const QStringList targets = budget::allowedTransitions(line);
    if (!targets.isEmpty()) {
        QToolButton* more
            = actionButton(icons.menu, QStringLiteral("Statut du poste"), "budget_status_menu", box);
        more->setPopupMode(QToolButton::InstantPopup);
        setRole(more, Role::menuButton);
        // Parented to the button because setMenu does not take ownership.
        auto* menu = new QMenu(more);
        for (const QString& target : targets) {
            QAction* entry = menu->addAction(budget::transitionLabel(line, target));
            entry->setData(target);
            QObject::connect(entry, &QAction::triggered, box, [line, target, f = actions.onTransition] {
                if (f)
                    f(line, target);
            });
        }
        more->setMenu(menu);
        layout->addWidget(more);
    }
    return box;
}

} // namespace

QLabel* cell(
    const QString& text, QWidget* parent, bool bold, std::optional<QColor> color, Qt::Alignment align)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(align);
    // Ignored lets the layout size the cell without regard to its text; the width the text needs
    // comes back as the minimum set by ColumnCells::fit.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont f = label->font();
    f.setPixelSize(12);
    if (bold)
        f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color.value_or(kInk));
    label->setPalette(p);
    return label;
}

// Holds a column's place: a cell's column is its position in the row, so leaving one out would
// shift those after it.
QLabel* emptyCell(QWidget* parent) { return cell(QString(), parent); }

QWidget* row(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1StringView(name));
    auto* box = new QHBoxLayout(w);
    box->setContentsMargins(kRowMargin, 6, kRowMargin, 6);
    box->setSpacing(kCellSpacing);
    return w;
}

// Call it after the last row is added and its texts are set. A text that grows later does not
// widen its column until this runs again.
void ColumnCells::fit()
{
    minimum.fill(0, columns.size());
    for (qsizetype c = 0; c < columns.size(); ++c) {
        // The first column's line labels are cut with an ellipsis, past a readable start; its
        // category labels, chips and badges are not.
        int widest = c == 0 ? kFirstMinimum : c == kBarColumn ? kBarMinimum : 0;
        for (QWidget* w : std::as_const(columns.at(c))) {
            // Measured in the theme's fonts, as they are drawn.
            w->ensurePolished();
            // Labels are measured in any column, other widgets only outside the first and the bar
            // columns. A line's first cell is a container, so its layout is measured instead: the
            // name's Ignored policy keeps its text out of that minimum, and kNameMinimum stands in
            // for it. With a chip 70 wide: 16 margin + 6 spacing + 70 + 90 = 182, above the floor
            // of 150.
            if (qobject_cast<const QLabel*>(w) || (c != 0 && c != kBarColumn))
                widest = std::max(widest, w->sizeHint().width());
            else if (c == 0 && w->layout())
                widest = std::max(widest, w->layout()->minimumSize().width() + kNameMinimum);
        }
        minimum[c] = widest;
        for (QWidget* w : std::as_const(columns.at(c)))
            w->setMinimumWidth(widest);
    }
}

// Looks only at the first `drop` entries of kDropOrder, so `drop` must lie between 0 and its size.
// With 2 the columns 3 and 2 are out, and column 4 is still in.
bool ColumnCells::among(int drop, qsizetype column)
{
    return std::find(kDropOrder.begin(), kDropOrder.begin() + drop, int(column)) != kDropOrder.begin() + drop;
}

// Reads the minimums, so fit must have run. Gaps count only between the columns kept: minimums of
// 200, five of 80, 60 and 70 need 730 + 16 + 7 × 8 = 802, and with one column dropped 650 + 16 + 6
// × 8 = 714.
int ColumnCells::needed(int drop) const
{
    int total = 2 * kRowMargin;
    int shown = 0;
    for (qsizetype c = 0; c < minimum.size(); ++c) {
        if (among(drop, c))
            continue;
        total += minimum.at(c);
        ++shown;
    }
    return total + std::max(0, shown - 1) * kCellSpacing;
}

// With those widths and a room of 700, dropping one column leaves 714, so two go and 626 is
// returned. In a room of 500 all three go and the result, 538, is still larger than the room.
int ColumnCells::fitInto(int room)
{
    int drop = 0;
    while (drop < int(kDropOrder.size()) && needed(drop) > room)
        ++drop;
    // Visibility is touched only when the count changes, so repeated calls during a resize stay
    // cheap. Cells added after a drop are not hidden until the count next changes.
    if (drop != dropped) {
        dropped = drop;
        for (qsizetype c = 0; c < columns.size(); ++c)
            for (QWidget* w : std::as_const(columns.at(c)))
                w->setHidden(among(drop, c));
    }
    return needed(drop);
}

// Every row of a table needs the same column order and the same `withActions`, or the columns stop
// lining up.
void addCells(QWidget* r, const QList<QWidget*>& cells, bool withActions, ColumnCells& columns)
{
    QHBoxLayout* box = boxOf(r);
    if (columns.columns.size() < cells.size())
        columns.columns.resize(cells.size());
    for (qsizetype i = 0; i < cells.size(); ++i)
        columns.columns[i].append(cells.at(i));
    for (qsizetype i = 0; i < cells.size(); ++i) {
        int stretch = i == 0 ? kFirstStretch : kAmountStretch;
        if (withActions && i == cells.size() - 1)
            stretch = kActionStretch;
        QSizePolicy policy = cells.at(i)->sizePolicy();
        // The vertical policy is kept. Ignored horizontally, the cells share width by stretch
        // above their common minimum, whatever each one contains.
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        cells.at(i)->setSizePolicy(policy);
        box->addWidget(cells.at(i), stretch);
    }
}

QFrame* rule(QWidget* parent, int height)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(height);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, kPaleGrey);
    line->setPalette(p);
    return line;
}

SubLines::SubLines(const QList<Line>& visible)
{
    for (const Line& line : visible)
        if (line.parentLineId)
            m_byParent[*line.parentLineId].append(line);
}

// The reference stays valid as long as this object does, for the map is not changed after
// construction. A line without an id, or without sub-lines, gets the shared empty list.
const QList<Line>& SubLines::of(const Line& line) const
{
    static const QList<Line> none;
    const auto found = line.id ? m_byParent.constFind(*line.id) : m_byParent.cend();
    return found == m_byParent.cend() ? none : *found;
}

// Safe to repeat after the visible lines change: the badge is rebuilt only when its level differs.
// A sub-line has no level, so it carries no badge.
void showHierarchyBadge(LineRow& shown, const SubLines& subLines, const Icons& icons)
{
    std::optional<QString> level;
    if (!shown.line.parentLineId)
        level = RealEstateProjectBudgetLine::hierarchyAlertLevel(shown.line, subLines.of(shown.line));
    if (level == shown.level && (shown.badge != nullptr) == level.has_value())
        return;
    // Deleting the widget also takes it out of the layout, so the new badge does not sit beside
    // the old.
    delete shown.badge;
    shown.badge = nullptr;
    shown.level = level;
    if (level) {
        shown.badge = hierarchyBadge(*level, icons, shown.first->parentWidget());
        shown.first->addWidget(shown.badge);
    }
}

LineRow lineRow(const Line& line, const BudgetTableInput& input, const SubLines& subLines, const Icons& icons,
    ColumnCells& columns, QWidget* parent)
{
    QWidget* r = row(parent, "budget_line_row");
    r->setProperty("lineId", line.id ? QVariant(*line.id) : QVariant());
    // The card's own colour, filled by the row: Qt then counts the row as one opaque block, and
    // does not go through its cells each time the table's rows move.
    r->setAutoFillBackground(true);
    QPalette fill = r->palette();
    fill.setColor(QPalette::Window, AppTheme::colors().surface);
    r->setPalette(fill);
    const budget::Health health = budget::healthOf(line);
    const QColor color = budget::healthColor(health);
    r->setProperty("health", int(health));

    auto* first = new QWidget(r);
    auto* firstBox = new QHBoxLayout(first);
    firstBox->setContentsMargins(16, 0, 0, 0);
    firstBox->setSpacing(6);
    auto* name = new ElidedLabel(line.displayLabel(), first);
    name->setObjectName(QStringLiteral("budget_line_label"));
    name->setTextStyle(13, QFont::Normal);
    name->setColor(kInk);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    firstBox->addWidget(name, 1);
    if (line.lifecycleStatus && *line.lifecycleStatus != u"ACTIVE")
        firstBox->addWidget(lineStatusChip(line, first));
    LineRow shown { .line = line, .row = r, .first = firstBox, .badge = nullptr, .level = std::nullopt };
    showHierarchyBadge(shown, subLines, icons);

    // A missing amount shows as a dash, to keep it apart from a real zero.
    const auto moneyOr
        = [](const std::optional<double>& v) { return v ? moneyTnd(*v) : QStringLiteral("—"); };
    QLabel* variance = cell(moneyTnd(budget::varianceAtCompletion(line)), r, true, color);
    variance->setObjectName(QStringLiteral("budget_line_variance"));
    auto* bar = new BudgetBar(budget::progressOf(line), color, 6, r);
    bar->spanHeight();
    // This order is what kDropOrder and kBarColumn index: 2 is the actual amount, 3 the committed,
    // 4 the forecast and 6 the bar. categoryRow follows it too.
    QList<QWidget*> cells { first, cell(moneyTnd(line.plannedAmount), r), cell(moneyOr(line.actualAmount), r),
        cell(moneyOr(line.committedAmount), r), cell(moneyTnd(budget::forecastAtCompletion(line)), r),
        variance, bar };
    if (input.actions)
        cells.append(actionCell(line, *input.actions, icons, r));
    addCells(r, cells, input.actions, columns);
    return shown;
}

void CategoryRow::showSums(const QList<Line>& lines) const
{
    showSums({ .planned = budget::plannedSum(lines), .forecast = budget::forecastSum(lines) });
}

void CategoryRow::showSums(const budget::CategorySums& sums) const
{
    // Positive when the forecast is under the plan: 1,000 planned against 1,200 forecast gives
    // −200, and the sign picks the colour.
    const double gapSum = sums.planned - sums.forecast;
    planned->setText(moneyTnd(sums.planned));
    forecast->setText(moneyTnd(sums.forecast));
    gap->setText(moneyTnd(gapSum));
    QPalette p = gap->palette();
    p.setColor(QPalette::WindowText, budget::signColor(gapSum));
    gap->setPalette(p);
}

CategoryRow categoryRow(
    const QString& code, const QList<Line>& lines, bool withActions, ColumnCells& columns, QWidget* parent)
{
    QWidget* r = row(parent, "budget_category_row");
    r->setProperty("category", code);
    r->setAutoFillBackground(true);
    QPalette p = r->palette();
    p.setColor(QPalette::Window, AppTheme::colors().shellBackground);
    r->setPalette(p);
    // The three labels start empty and are filled by showSums, the same path a later refresh
    // takes.
    const CategoryRow shown { code, r, cell(QString(), r), cell(QString(), r), cell(QString(), r, true) };
    shown.showSums(lines);
    QList<QWidget*> cells { cell(budget::categoryLabel(code), r, true, {}, Qt::AlignLeft | Qt::AlignVCenter),
        shown.planned, emptyCell(r), emptyCell(r), shown.forecast, shown.gap, emptyCell(r) };
    if (withActions)
        cells.append(emptyCell(r));
    addCells(r, cells, withActions, columns);
    return shown;
}

} // namespace zantiro::budget_rows
