/*
 * Assembles the budget overview page from one input: three cards in a main column and three in a
 * side column. The cards are built without a parent and are adopted on the way up, first by a
 * stack, then by the two-column widget, then by the page. They are drawn once from the input and
 * have no update path of their own, so new figures mean building the page again. Only the
 * two-column widget stays active, changing direction when its width crosses a threshold.
 */
#include "features/real_estate/presentation/widgets/budget/budget_overview_sub_tab.h"

#include "common/money/money3.h"
#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"
#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/real_estate/domain/real_estate_evolution_points.h"
#include "features/real_estate/domain/real_estate_project_overview.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/budget/budget_figures.h"
#include "features/real_estate/presentation/widgets/overview_tiles.h"
#include "features/real_estate/presentation/widgets/real_estate_charts.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

namespace zantiro {

using namespace real_estate_ui;
using budget::Line;

namespace {

// Used between the cards of a stack and between the two columns, so the spacing is the same in
// both arrangements.
constexpr int kSectionGap = 16;

// Word wrap is on by default; callers showing an amount turn it off afterwards.
QLabel* overviewText(
    const QString& value, QWidget* parent, const QColor& color, int pixelSize = 13, bool bold = false)
{
    auto* label = new QLabel(value, parent);
    label->setWordWrap(true);
    setTextLook(label, pixelSize, bold ? QFont::Bold : QFont::Normal, color);
    return label;
}

// `column` is an output: it receives the frame's layout, already holding the title, and the caller
// appends the card's content to it. The frame owns it.
QFrame* budgetCard(const char* name, const QString& title, QVBoxLayout*& column, QWidget* parent)
{
    QFrame* frame = overviewCard(QLatin1StringView(name), parent);
    column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    column->addWidget(overviewTitle(title, frame));
    return frame;
}

// Slice amounts are summed over the visible lines, while the percentages are taken against the
// total budget shown above the chart: 250 planned out of 1000 gives 25.
QWidget* donutCard(const BudgetOverviewInput& in, QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QFrame* frame = budgetCard(
        "budget_donut_card", QStringLiteral("Répartition du budget par catégorie"), column, parent);
    QLabel* total = overviewText(QStringLiteral("Total : ") + moneyTnd(in.table.totals.budget), frame, kGrey);
    total->setObjectName(QStringLiteral("budget_donut_total"));
    column->addWidget(total);
    QList<DonutSlice> slices;
    const double budget = in.table.totals.budget;
    for (const QString& code : budget::categoryCodes()) {
        const double planned = budget::plannedSum(budget::byCategory(in.table.visible, code));
        // Categories with nothing planned get no slice, and a zero budget gives 0 percent instead
        // of a division by zero.
        if (planned > 0)
            slices.append({ budget::categoryLabel(code), planned, budget > 0 ? planned / budget * 100 : 0 });
    }
    column->addWidget(new AnalyticsDonutChart(slices, frame));
    return frame;
}

QWidget* evolutionCard(const BudgetOverviewInput& in, QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QFrame* frame = budgetCard(
        "budget_evolution_card", QStringLiteral("Évolution des coûts (cumulés)"), column, parent);
    column->addWidget(
        overviewText(QStringLiteral("Coût réel cumulé (dépenses matériaux, services et main d'œuvre datées) "
                                    "comparé au budget estimé."),
            frame, kGrey, 12));
    column->addWidget(new FinancialEvolutionChart(in.financialEvolution, CostChartVariant::panel, frame));
    return frame;
}

// A label that takes the free width and an amount at the right. Shared by the financial summary
// and by the total under the cost distribution; without a colour the amount is drawn in the normal
// ink.
void budgetSummaryRow(QVBoxLayout* column, QWidget* parent, const QString& label, const QString& value,
    std::optional<QColor> color = {})
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("budget_summary_row"));
    row->setAccessibleName(label);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 2, 0, 2);
    box->addWidget(overviewText(label, row, kGrey), 1);
    QLabel* shown = overviewText(value, row, color.value_or(kInk), 13, true);
    shown->setObjectName(QStringLiteral("budget_summary_value"));
    // overviewText turned wrapping on, which could break an amount over two lines.
    shown->setWordWrap(false);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->addWidget(shown);
    column->addWidget(row);
}

// Mixes two sources: sales and margin come from the project overview, budget and actual cost from
// the table's totals. The totals are there from the start, but without the overview the card shows
// just the loading text.
QWidget* summaryCard(const BudgetOverviewInput& in, QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QFrame* frame = budgetCard("budget_summary_card", QStringLiteral("Résumé financier"), column, parent);
    if (!in.overview) {
        QLabel* waiting = overviewText(QStringLiteral("Chargement…"), frame, kGrey);
        waiting->setObjectName(QStringLiteral("budget_summary_loading"));
        column->addWidget(waiting);
        return frame;
    }
    const RealEstateProjectOverview& o = *in.overview;
    const budget::Totals& t = in.table.totals;
    // The sign of the margin amount colours both the amount and the rate, so the two rows always
    // agree, even when the rate is missing and shown as a dash.
    const QColor margin = budget::signColor(o.estimatedMargin);
    budgetSummaryRow(column, frame, QStringLiteral("CA signé"), moneyTnd(o.salesTotal));
    budgetSummaryRow(column, frame, QStringLiteral("Budget total"), moneyTnd(t.budget));
    budgetSummaryRow(column, frame, QStringLiteral("Coût réel total"), moneyTnd(t.actual));
    budgetSummaryRow(column, frame, QStringLiteral("Marge estimée"), moneyTnd(o.estimatedMargin), margin);
    budgetSummaryRow(column, frame, QStringLiteral("Taux de marge"),
        o.marginPercent ? budget::percentText(*o.marginPercent) : QStringLiteral("—"), margin);
    // Guards both divisions below.
    const bool hasBudget = t.budget > 0;
    QLabel* progress = overviewText(QStringLiteral("Avancement financier : ")
            + (hasBudget ? budget::percentText(t.actual / t.budget * 100) : QStringLiteral("0%")),
        frame, kGrey, 12);
    progress->setObjectName(QStringLiteral("budget_financial_progress"));
    column->addWidget(progress);
    // The text and the bar part ways above the budget: with 250 spent out of 200 the text is given
    // 125 percent, while the bar is given 1 and is simply full.
    column->addWidget(new BudgetBar(
        hasBudget ? std::clamp(t.actual / t.budget, 0.0, 1.0) : 0, AppTheme::colors().primary, 7, frame));
    return frame;
}

// One block per category with real costs, its bar showing the category's share of the total actual
// cost.
QWidget* distributionCard(const BudgetOverviewInput& in, QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QFrame* frame = budgetCard(
        "budget_distribution_card", QStringLiteral("Répartition des coûts réels"), column, parent);
    const double total = in.table.totals.actual;
    bool any = false;
    for (const QString& code : budget::categoryCodes()) {
        const double sum = budget::actualSum(budget::byCategory(in.table.visible, code));
        // Written as a negation so that a sum that is not a number is skipped as well as zero and
        // negative ones.
        if (!(sum > 0))
            continue;
        any = true;
        auto* block = new QWidget(frame);
        block->setObjectName(QStringLiteral("budget_distribution_block"));
        block->setAccessibleName(budget::categoryLabel(code));
        auto* blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 2, 0, 2);
        blockColumn->setSpacing(4);
        auto* line = new QHBoxLayout;
        line->addWidget(overviewText(budget::categoryLabel(code), block, kInk), 1);
        QLabel* amount = overviewText(moneyTnd(sum), block, kInk, 13, true);
        amount->setWordWrap(false);
        line->addWidget(amount);
        blockColumn->addLayout(line);
        // A category with 300 out of 1200 fills a quarter of its bar. The total is tested
        // separately, since it comes from the totals and not from adding up these sums.
        blockColumn->addWidget(
            new BudgetBar(total > 0 ? std::clamp(sum / total, 0.0, 1.0) : 0, kBlue, 6, block));
        column->addWidget(block);
    }
    // With no block drawn, the message replaces the rule and the total, which would have nothing
    // to sum up.
    if (!any) {
        QLabel* none = overviewText(QStringLiteral("Aucun montant réel saisi pour l'instant."), frame, kGrey);
        none->setObjectName(QStringLiteral("budget_distribution_empty"));
        column->addWidget(none);
        return frame;
    }
    auto* rule = new QFrame(frame);
    rule->setFrameShape(QFrame::HLine);
    setInk(rule, kPaleGrey);
    column->addWidget(rule);
    // Reuses the summary row, so a search by that object name finds this row as well as those of
    // the financial summary.
    budgetSummaryRow(column, frame, QStringLiteral("Total"), moneyTnd(total));
    return frame;
}

// Tiles keep the order in which budgetAlerts returns them; nothing is sorted or filtered here.
QWidget* alertsCard(const BudgetOverviewInput& in, QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QFrame* frame = budgetCard("budget_alerts_card", QStringLiteral("Alertes budget"), column, parent);
    for (const budget::Alert& alert : budget::budgetAlerts(in.table.visible, in.table.totals)) {
        // Starts from the favourable look and overrides it for the two other cases, so a level
        // that is neither critical nor warning appears as good.
        QColor color = kGreen;
        QString icon = QStringLiteral("check_circle_outline");
        QString level = QStringLiteral("GOOD");
        if (alert.level == budget::Alert::Level::critical) {
            color = kRed;
            icon = QStringLiteral("error_outline");
            level = QStringLiteral("CRITICAL");
        } else if (alert.level == budget::Alert::Level::warning) {
            color = kAmber;
            icon = QStringLiteral("warning_amber");
            level = QStringLiteral("WARNING");
        }
        auto* tile = new QWidget(frame);
        tile->setObjectName(QStringLiteral("budget_alert_tile"));
        // Puts the level on the tile as text, readable without going by the colour or the glyph.
        tile->setProperty("level", level);
        tile->setAccessibleName(alert.title);
        tile->setAccessibleDescription(alert.message);
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(8);
        auto* glyph = new QLabel(tile);
        glyph->setPixmap(kit::icon(icon, color).pixmap(20, 20));
        row->addWidget(glyph, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(overviewText(alert.title, tile, color, 13, true));
        texts->addWidget(overviewText(alert.message, tile, kGrey, 12));
        row->addLayout(texts, 1);
        column->addWidget(tile);
    }
    return frame;
}

// Takes over the cards: adding them to the layout makes them children of the new widget, which is
// why they can be built with a null parent. They appear from top to bottom in list order.
QWidget* stack(const QList<QWidget*>& cards, QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1StringView(name));
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSectionGap);
    for (QWidget* c : cards)
        column->addWidget(c);
    // Takes up the spare height, so the cards stay together at the top when the other column is
    // taller.
    column->addStretch(1);
    return w;
}

} // namespace

// Takes ownership of both columns by making itself their parent.
BudgetOverviewColumns::BudgetOverviewColumns(QWidget* main, QWidget* side, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , m_side(side)
    , m_box(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    setObjectName(QStringLiteral("budget_overview_columns"));
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(kSectionGap);
    m_main->setParent(this);
    m_side->setParent(this);
    // Spare space goes to the main column: width when side by side, height when stacked.
    m_box->addWidget(m_main, 1);
    m_box->addWidget(m_side, 0);
    // Called directly for the starting state, because resizeEvent acts only when the arrangement
    // has to change.
    arrange(width() >= kSideBySideFrom);
}

void BudgetOverviewColumns::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The limit itself counts as wide: 979 px is stacked, 980 px is side by side.
    const bool side = event->size().width() >= kSideBySideFrom;
    // Most resizes stay on one side of the limit and need no new arrangement; the box layout
    // handles them alone.
    if (side != m_sideBySide)
        arrange(side);
}

void BudgetOverviewColumns::arrange(bool sideBySide)
{
    m_sideBySide = sideBySide;
    m_box->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (sideBySide)
        m_side->setFixedWidth(kSideWidth);
    else {
        // setFixedWidth set both the minimum and the maximum to 320, so both must be released, or
        // the stacked column would stay that narrow.
        m_side->setMinimumWidth(0);
        m_side->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

// The null parents are temporary: stack and then BudgetOverviewColumns adopt what is passed to
// them, and the page ends up owning everything.
QWidget* buildBudgetOverviewSubTab(const BudgetOverviewInput& input, QWidget* parent)
{
    // A copy, so that clearing the actions does not touch the caller's input. Its line lists and
    // totals are references and still point at the caller's data; the archived callback is kept,
    // so that switch works here too.
    BudgetTableInput readOnly = input.table;
    readOnly.actions = nullptr;
    QWidget* main = stack({ donutCard(input, nullptr), evolutionCard(input, nullptr),
                              buildBudgetLineTableCard(readOnly, nullptr) },
        nullptr, "budget_overview_main");
    QWidget* side
        = stack({ summaryCard(input, nullptr), distributionCard(input, nullptr), alertsCard(input, nullptr) },
            nullptr, "budget_overview_side");
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("budget_overview_page"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(new BudgetOverviewColumns(main, side, page));
    return page;
}

} // namespace zantiro
