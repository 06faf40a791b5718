/*
 * Turns one DashboardData into tiles, two charts and two lists, and re-flows them as the width
 * changes. The page gives its scaffold a provider and a builder, and the builder makes a
 * DashboardBody from the data it receives. The body creates its widgets once, in its constructor,
 * and afterwards arrange() only moves them, first at the end of construction and then from
 * resizeEvent(). m_columns and m_sideBySide hold the arrangement in force, so a resize that stays
 * within the same range changes nothing.
 */
#include "features/analytics/presentation/pages/analytics_dashboard_page.h"

#include "core/layout/app_layout_mode.h"
#include "core/theme/app_theme.h"
#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/analytics/presentation/public/kpi_card.h"
#include "features/analytics/presentation/public/low_stock_card.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/presentation/widgets/analytics_screen_scaffold.h"
#include "features/analytics/presentation/widgets/analytics_section_card.h"
#include "features/analytics/presentation/widgets/export_menu_button.h"
#include "features/analytics/public/analytics_format.h"
#include "features/analytics/public/providers.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QResizeEvent>

namespace zantiro {

namespace {

constexpr int kGap = 12;
constexpr int kSection = 16;

// The order of this list is the order in the grid. Cash flows are optional: without them the last
// tile stays, with a dash and "Indisponible", so there are still five tiles to fill the widest
// row.
QList<KpiCard::Content> tilesOf(const DashboardData& data)
{
    using F = AnalyticsFormat;
    const SalesSummary& sales = data.dashboard.sales;
    const std::optional<FinanceFlows>& flows = data.financeFlows;
    return {
        { QStringLiteral("Chiffre d'affaires"), F::money(sales.revenue), QStringLiteral("payments"),
            analytics::kBlue, sales.revenueTrend, std::nullopt },
        { QStringLiteral("Marge"), F::money(sales.margin), QStringLiteral("query_stats"), analytics::kGreen,
            sales.marginTrend, QStringLiteral("Taux ") + F::percent(sales.marginRate) },
        { QStringLiteral("Panier moyen"), F::money(sales.averageBasket), QStringLiteral("shopping_bag"),
            analytics::kViolet, std::nullopt,
            F::integer(sales.numberOfTickets) + QStringLiteral(" tickets") },
        { QStringLiteral("Valeur du stock"), F::money(data.dashboard.stockValue),
            QStringLiteral("inventory_2"), analytics::kAmber, std::nullopt,
            F::integer(data.stockSummary.numberOfArticles) + QStringLiteral(" articles") },
        { QStringLiteral("Trésorerie"), flows ? F::money(flows->netCashFlow) : QStringLiteral("—"),
            QStringLiteral("account_balance_wallet"), AppTheme::colors().figureSky, std::nullopt,
            flows ? QStringLiteral("Encaissé ") + F::money(flows->totalIn) : QStringLiteral("Indisponible") },
    };
}

// Starts stacked, which agrees with m_sideBySide being false at first. The argument order matters,
// because arrange() sets the stretches by index, 0 for the first widget and 1 for the second. Top
// alignment lets a card keep its own height beside a taller one. The layout has no parent until
// addLayout() takes it.
QBoxLayout* pairOf(QWidget* first, QWidget* second)
{
    auto* pair = new QBoxLayout(QBoxLayout::TopToBottom);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(kSection);
    pair->addWidget(first, 0, Qt::AlignTop);
    pair->addWidget(second, 0, Qt::AlignTop);
    return pair;
}

} // namespace

DashboardBody::DashboardBody(const DashboardData& data, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("analytics_dashboard_body"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, kSection);
    column->setSpacing(kSection);

    auto* grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("analytics_dashboard_kpis"));
    m_grid = new QGridLayout(grid);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(kGap);
    for (const KpiCard::Content& tile : tilesOf(data)) {
        // Ignored horizontally, so the width of a card's text has no say and the equal column
        // stretches alone share out the row.
        auto* card = new KpiCard(tile, grid);
        // The tiles of a row take the row's height.
        card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_tiles.append(card);
    }
    column->addWidget(grid);

    // Each part is built in the card that shows it.
    const QList<TimeSeriesPoint>& points = data.salesSeries.series;
    // The builders below capture this list by reference and it ends with the constructor, so they
    // can only be called while the constructor runs.
    QList<DonutSlice> slices;
    for (const DimensionSalesRow& row : data.topCategories)
        slices.append({ row.label, row.revenue, row.sharePct });
    m_charts = pairOf(new AnalyticsSectionCard(
                          QStringLiteral("Évolution du chiffre d'affaires"),
                          [&points](QWidget* in) -> QWidget* {
                              return new AnalyticsLineChart(points,
                                  { QStringLiteral("CA"), analytics::kBlue, SeriesUnit::money },
                                  { QStringLiteral("Marge"), analytics::kGreen, SeriesUnit::money }, in);
                          },
                          this),
        new AnalyticsSectionCard(
            QStringLiteral("CA par catégorie"),
            [&slices](QWidget* in) -> QWidget* { return new AnalyticsDonutChart(slices, in); }, this));
    column->addLayout(m_charts);

    m_lists = pairOf(
        new AnalyticsSectionCard(
            QStringLiteral("Top 5 produits"),
            [&data](QWidget* in) -> QWidget* { return new TopProductsCard(data.topProducts, in); }, this),
        new AnalyticsSectionCard(
            QStringLiteral("Alertes stock"),
            [&data](QWidget* in) -> QWidget* {
                return new LowStockCard(data.stockSummary, data.lowStock, std::nullopt, std::nullopt, in);
            },
            this));
    column->addLayout(m_lists);
    column->addStretch(1);
    // Has to come last, since arrange() uses the tiles and both pairs. m_columns is still 0 and
    // kpiColumnsFor() gives at least 1, so this first call always places the tiles.
    arrange(width());
}

// Expanded is tested first, as those widths would also pass the 850 test. Below it, 900 gives 3,
// 600 gives 2 and 400 gives 1; the result is never 0, which arrange() relies on when it divides by
// it.
int DashboardBody::kpiColumnsFor(int width)
{
    if (AppLayoutSpec::modeForWidth(width) == AppLayoutMode::expanded)
        return 5;
    return width >= 850 ? 3 : width >= 560 ? 2 : 1;
}

bool DashboardBody::sideBySideAt(int width)
{
    return AppLayoutSpec::modeForWidth(width) == AppLayoutMode::expanded;
}

void DashboardBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void DashboardBody::arrange(int width)
{
    const int columns = kpiColumnsFor(width);
    if (columns != m_columns) {
        // This only takes the tile out of the layout; the card lives on as a child of the grid
        // widget and is added again below.
        for (KpiCard* tile : m_tiles)
            m_grid->removeWidget(tile);
        // QGridLayout does not drop columns it once had. Going from 5 to 3, the last two would
        // keep their stretch and hold empty space if it were not cleared.
        for (int c = 0; c < m_grid->columnCount(); ++c)
            m_grid->setColumnStretch(c, 0);
        // Fills row by row: with 3 columns, the tile at index 4 goes to row 1, column 1.
        for (qsizetype i = 0; i < m_tiles.size(); ++i)
            m_grid->addWidget(m_tiles.at(i), int(i) / columns, int(i) % columns);
        for (int c = 0; c < columns; ++c)
            m_grid->setColumnStretch(c, 1);
        m_columns = columns;
    }
    const bool side = sideBySideAt(width);
    if (side != m_sideBySide) {
        m_sideBySide = side;
        // The widgets keep their indexes when the direction changes. Once stacked, the stretches
        // return to 0, because they would then share out height instead of width.
        m_charts->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        m_lists->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        // The curve takes three fifths beside the donut; the lists share the width.
        m_charts->setStretch(0, side ? 3 : 0);
        m_charts->setStretch(1, side ? 2 : 0);
        m_lists->setStretch(0, side ? 1 : 0);
        m_lists->setStretch(1, side ? 1 : 0);
    }
}

AnalyticsDashboardPage::AnalyticsDashboardPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new AnalyticsScreenScaffold<DashboardData>(
          container, dashboardDataProvider, QStringLiteral("Tableau de bord"),
          QStringLiteral("Impossible de charger les indicateurs."),
          [](const DashboardData& data, QWidget* parent) -> QWidget* {
              return new DashboardBody(data, parent);
          },
          new ExportMenuButton(
              container, QStringLiteral("sales-by-product"), QStringLiteral("Ventes par produit")),
          this))
{
    setObjectName(QStringLiteral("analytics_dashboard_page"));
    m_scaffold->fillPage(this);
}

// Null when the scaffold's current data view is not a DashboardBody, so callers have to test the
// result.
DashboardBody* AnalyticsDashboardPage::body() const
{
    return qobject_cast<DashboardBody*>(m_scaffold->dataView());
}

} // namespace zantiro
