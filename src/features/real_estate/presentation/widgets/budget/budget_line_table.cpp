/*
 * Builds the budget table as a card and afterwards updates it in place instead of building it
 * again. The builder creates the rows, hands their cells to one shared column object, and keeps in
 * Parts whatever a later update needs to reach. Ticking the archived switch then goes through
 * Parts to hide or show rows, refresh badges and sums, rewrite the totals and set the height
 * again. The card has to come from the builder before its archived update is called, because that
 * update uses the rows layout and the total labels unconditionally; a resize may come earlier. The
 * thin progress bar painted here is also used by the overview cards.
 */
#include "features/real_estate/presentation/widgets/budget/budget_line_table.h"

#include "common/money/money3.h"
#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/budget/budget_figures.h"
#include "features/real_estate/presentation/widgets/budget/budget_line_rows.h"
#include "features/real_estate/presentation/widgets/budget_costs_panel.h"
#include "features/real_estate/presentation/widgets/overview_tiles.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>

namespace zantiro {

using namespace real_estate_ui;
using namespace budget_rows;
using budget::Line;

namespace {

// Floor for the table's width: if the columns need 480 px the table still asks for 560, and if
// they need 700 it asks for 700.
constexpr int kMinimumWidth = 560;
constexpr int kCardMargin = 16;

} // namespace

// The value is stored unclamped so that value() returns what was passed in; only the painting
// limits it.
BudgetBar::BudgetBar(double value, const QColor& color, int height, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_color(color)
    , m_thickness(height)
{
    setObjectName(QStringLiteral("budget_bar"));
    setFixedHeight(height);
    // Ignored makes the layout disregard the bar's width hint, so the bar takes whatever width its
    // cell gets.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

// The constructor fixed both the minimum and the maximum height, so both have to be loosened here.
// m_thickness is left alone and still sets how high the bar is drawn.
void BudgetBar::spanHeight()
{
    setMinimumHeight(m_thickness);
    setMaximumHeight(QWIDGETSIZE_MAX);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void BudgetBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Half the thickness as radius gives fully round ends.
    const qreal radius = m_thickness / 2.0;
    // Where a layout would centre a bar of that height in this one.
    const QRectF track(0, (height() - m_thickness) / 2, width(), m_thickness);
    painter.setBrush(kPaleGrey);
    painter.drawRoundedRect(track, radius, radius);
    // A value of 1.3 paints a full bar, and a negative one leaves just the pale track.
    const double fill = std::clamp(m_value, 0.0, 1.0);
    if (fill <= 0)
        return;
    QRectF filled = track;
    filled.setWidth(filled.width() * fill);
    // In a right-to-left layout the filled part starts at the right edge; moveRight shifts it
    // without changing its width.
    if (layoutDirection() == Qt::RightToLeft)
        filled.moveRight(track.right());
    painter.setBrush(m_color);
    painter.drawRoundedRect(filled, radius, radius);
}

// What the builder leaves behind for later updates. The widget pointers are not owned here: the
// widgets belong to the card through Qt's parent chain. Until the builder has run, the pointers
// are null and the lists empty.
struct BudgetLineTableCard::Parts {
    Icons icons;
    ColumnCells columns;
    QList<LineRow> lines;
    QList<CategoryRow> categories;
    QList<QLabel*> totals; // budget, actual, committed, forecast, variance
    QWidget* table = nullptr;
    QVBoxLayout* rows = nullptr;
    QScrollArea* sideways = nullptr;

    // The columns the card's width leaves room for, and the table's width with them.
    void fitWidth(int room) { table->setMinimumWidth(std::max(kMinimumWidth, columns.fitInto(room))); }

    // The table's full height in the card.
    void fitHeight() const
    {
        // Room for the horizontal scroll bar is added up front, so that when it appears it does
        // not cover the total row; the vertical bar is switched off and could not bring that row
        // back into view.
        sideways->setFixedHeight(
            table->sizeHint().height() + sideways->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
    }
};

BudgetLineTableCard::BudgetLineTableCard(QWidget* parent)
    : QFrame(parent)
    , m_parts(std::make_unique<Parts>())
{
    styleOverviewCard(this, QStringLiteral("budget_table_card"));
}

// Defined here because the unique_ptr needs the complete Parts type to destroy it, and the header
// only declares it.
BudgetLineTableCard::~BudgetLineTableCard() = default;

void BudgetLineTableCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Without a table there is nothing to fit yet. The margin is taken off twice, left and right,
    // so a contents width of 700 leaves 668 for the columns.
    if (m_parts->table)
        m_parts->fitWidth(contentsRect().width() - kCardMargin * 2);
}

// Needs a card filled by the builder, and `visible` and `totals` computed for the same switch
// value; otherwise the hidden rows and the sums would disagree.
void BudgetLineTableCard::showArchived(
    bool showArchived, const QList<Line>& visible, const budget::Totals& totals)
{
    Parts& parts = *m_parts;
    // Laid out once for all the rows shown or hidden: each row shown would lay out the whole table.
    parts.rows->setEnabled(false);
    const SubLines subLines(visible);
    for (LineRow& shown : parts.lines) {
        const bool hide = !showArchived && shown.line.isArchived();
        // Must be read before setHidden, which changes the answer: it picks out the rows going
        // from hidden to shown.
        const bool showing = !hide && shown.row->isHidden();
        shown.row->setHidden(hide);
        // A row shown is repainted whole, its cells with it: the repaint Qt asks for each cell
        // as well went each time through all the table's rows.
        if (showing)
            for (QWidget* cell : shown.row->findChildren<QWidget*>())
                QCoreApplication::removePostedEvents(cell, QEvent::UpdateLater);
        // Done for the hidden and the unchanged rows too, since the sub-lines were worked out
        // again from the new visible set and a badge may change on a row that stays put.
        showHierarchyBadge(shown, subLines, parts.icons);
    }
    const QHash<QString, budget::CategorySums> sums = budget::categorySums(visible);
    for (const CategoryRow& category : std::as_const(parts.categories)) {
        // A category without an entry in the sums has its row hidden and keeps its old figures,
        // which are replaced when it next has one.
        const auto found = sums.constFind(category.code);
        category.row->setHidden(found == sums.cend());
        if (found != sums.cend())
            category.showSums(*found);
    }
    parts.rows->setEnabled(true);
    // Drops the sizes the layout has cached, so that fitHeight below measures the rows as they now
    // stand.
    parts.rows->invalidate();
    // Same order as Parts::totals, which the loop below matches by index.
    const double figures[] { totals.budget, totals.actual, totals.committed, totals.forecast,
        totals.variance };
    for (qsizetype i = 0; i < parts.totals.size(); ++i)
        parts.totals[i]->setText(moneyTnd(figures[i]));
    // The sign of the variance can change with the lines counted, so its colour is set again along
    // with its text.
    QPalette p = parts.totals.last()->palette();
    p.setColor(QPalette::WindowText, budget::signColor(totals.variance));
    parts.totals.last()->setPalette(p);
    // The card takes its new height before the table lays its rows out, once, at that height.
    parts.fitHeight();
}

// Null actions give the read-only table. The same test decides the add button, the extra header
// cell and the extra total cell, so the rows keep the same number of columns.
BudgetLineTableCard* buildBudgetLineTableCard(const BudgetTableInput& input, QWidget* parent)
{
    const bool withActions = input.actions != nullptr;
    auto* card = new BudgetLineTableCard(parent);
    BudgetLineTableCard::Parts& parts = *card->m_parts;
    card->setProperty("readOnly", !withActions);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kCardMargin, 14, kCardMargin, 14);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    header->addWidget(overviewTitle(QStringLiteral("Budget par poste"), card), 1);
    // Looks at all the lines, not the visible ones: otherwise unticking the box would remove the
    // box itself on the next build.
    const bool anyArchived = std::ranges::any_of(input.lines, [](const Line& l) { return l.isArchived(); });
    if (anyArchived) {
        // In a holder of its own: unticked, a box looks through all its parent's buttons, a
        // thousand in the card at 300 lines, for a ticked one of its group.
        auto* holder = new QWidget(card);
        auto* holderBox = new QHBoxLayout(holder);
        holderBox->setContentsMargins(0, 0, 0, 0);
        auto* box = new QCheckBox(QStringLiteral("Afficher les postes archivés"), holder);
        box->setObjectName(QStringLiteral("budget_show_archived"));
        holderBox->addWidget(box);
        holder->setSizePolicy(box->sizePolicy());
        // Set before connecting, so the starting state does not call the callback.
        box->setChecked(input.showArchived);
        // The callback is copied into the lambda and tested, because calling an empty
        // std::function throws. With the card as context, the connection ends with the card.
        QObject::connect(box, &QCheckBox::toggled, card, [f = input.setShowArchived](bool on) {
            if (f)
                f(on);
        });
        header->addWidget(holder);
    }
    if (withActions) {
        const QColor primary = AppTheme::colors().primary;
        auto* add = new QPushButton(
            kit::icon(QStringLiteral("add"), primary), QStringLiteral("Ajouter un poste"), card);
        add->setObjectName(QStringLiteral("budget_add_line"));
        add->setProperty("variant", QStringLiteral("text"));
        add->setCursor(Qt::PointingHandCursor);
        QObject::connect(add, &QPushButton::clicked, card, [f = input.actions->onAddLine] {
            if (f)
                f();
        });
        header->addWidget(add);
    }
    column->addLayout(header);
    column->addSpacing(10);

    auto* table = new QWidget(card);
    table->setObjectName(QStringLiteral("budget_table"));
    auto* rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    parts.table = table;
    parts.rows = rows;

    QWidget* head = row(table, "budget_header_row");
    const auto headCell
        = [head](const QString& text, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
              return cell(text, head, true, kGrey, align);
          };
    QList<QWidget*> heads { headCell(QStringLiteral("Catégorie / poste"), Qt::AlignLeft | Qt::AlignVCenter),
        headCell(QStringLiteral("Budget prévu")), headCell(QStringLiteral("Réel")),
        headCell(QStringLiteral("Engagé")), headCell(QStringLiteral("Prévision")),
        headCell(QStringLiteral("Écart")),
        headCell(QStringLiteral("Avancement"), Qt::AlignLeft | Qt::AlignVCenter) };
    // The header has seven cells, or eight with the action column; the total row below follows the
    // same count.
    if (withActions)
        heads.append(emptyCell(head));
    ColumnCells& columns = parts.columns;
    addCells(head, heads, withActions, columns);
    rows->addWidget(head);
    rows->addWidget(rule(table, 1));

    // Every line has its row, archived ones hidden while the switch is off.
    const SubLines subLines(input.visible);
    // Rows follow the order of the category codes. A category with no line at all gets no row,
    // while one with only archived lines gets a hidden one that showArchived can reveal.
    for (const QString& code : budget::categoryCodes()) {
        const QList<Line> lines = budget::byCategory(input.lines, code);
        if (lines.isEmpty())
            continue;
        const QList<Line> shown = budget::byCategory(input.visible, code);
        CategoryRow category = categoryRow(code, shown, withActions, columns, table);
        category.row->setHidden(shown.isEmpty());
        rows->addWidget(category.row);
        parts.categories.append(category);
        for (const Line& line : lines) {
            LineRow lineShown = lineRow(line, input, subLines, parts.icons, columns, table);
            // The same rule as in showArchived; the two must stay alike.
            lineShown.row->setHidden(!input.showArchived && line.isArchived());
            rows->addWidget(lineShown.row);
            parts.lines.append(lineShown);
        }
    }

    rows->addWidget(rule(table, 2));
    QWidget* total = row(table, "budget_total_row");
    const budget::Totals& t = input.totals;
    QList<QWidget*> totals { cell(QStringLiteral("Total général"), total, true, {},
                                 Qt::AlignLeft | Qt::AlignVCenter),
        cell(moneyTnd(t.budget), total, true), cell(moneyTnd(t.actual), total, true),
        cell(moneyTnd(t.committed), total, true), cell(moneyTnd(t.forecast), total, true),
        cell(moneyTnd(t.variance), total, true, budget::signColor(t.variance)), emptyCell(total) };
    // Index 0 is the title and 6 the blank progress cell, so 1 to 5 are the five amounts. The cast
    // is unchecked and relies on those entries being labels.
    for (qsizetype i = 1; i <= 5; ++i)
        parts.totals.append(static_cast<QLabel*>(totals.at(i)));
    if (withActions)
        totals.append(emptyCell(total));
    addCells(total, totals, withActions, columns);
    rows->addWidget(total);
    // At least 560 px, and as wide as its columns need; narrower, the card scrolls it sideways.
    auto* sideways = new QScrollArea(card);
    sideways->setObjectName(QStringLiteral("budget_table_scroll"));
    sideways->setFrameShape(QFrame::NoFrame);
    // The table stretches with the viewport but not below its minimum width, which is what makes
    // the sideways scrolling start.
    sideways->setWidgetResizable(true);
    sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sideways->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sideways->setWidget(table);
    sideways->viewport()->setAutoFillBackground(false);
    // Comes after setWidget, which turns this property on for the widget it receives.
    table->setAutoFillBackground(false);
    parts.sideways = sideways;
    // The columns are measured once all the rows have given their cells. No real width is known
    // yet, so they are fitted as if room were unlimited, and resizeEvent narrows them later. The
    // height comes last and needs parts.sideways to be set.
    columns.fit();
    parts.fitWidth(QWIDGETSIZE_MAX);
    parts.fitHeight();
    column->addWidget(sideways);
    return card;
}

} // namespace zantiro
