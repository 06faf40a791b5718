/*
 * Builds the stock tab: tiles, a chart of movements, an alerts card and the stock split by a
 * chosen dimension. The scaffold passes the loaded AnalyticsStockData to build(), which makes a
 * StockBody. Most of the body is drawn once from that data, but the alerts also depend on two
 * product counts from other providers, so their card is made again when either count changes. The
 * chosen dimension lives in the page's m_segment and not in the body, so a new body can take it up
 * again.
 */
#include "features/analytics/presentation/pages/analytics_stock_page.h"

#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/analytics/presentation/public/low_stock_card.h"
#include "features/analytics/presentation/widgets/analytics_kpi_grid.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/presentation/widgets/analytics_screen_scaffold.h"
#include "features/analytics/presentation/widgets/analytics_section_card.h"
#include "features/analytics/presentation/widgets/export_menu_button.h"
#include "features/analytics/presentation/widgets/ranking_tabs.h"
#include "features/analytics/presentation/widgets/tab_body.h"
#include "features/analytics/public/analytics_format.h"
#include "features/analytics/public/providers.h"
#include "features/articles/public/providers.h"

#include <QVBoxLayout>

#include <optional>

namespace zantiro {

namespace {

// Each label goes with the path handed to stockByDimensionProvider(). The page starts on
// "by-warehouse", which has to remain one of these.
const QList<RankingTabs::Choice> kSegments { { "Dépôt", "by-warehouse" }, { "Catégorie", "by-category" },
    { "Marque", "by-brand" }, { "Fournisseur", "by-supplier" } };

// One line of the stock split by a dimension.
RankLine lineOf(const StockDimensionRow& row)
{
    using F = AnalyticsFormat;
    // The line's value is the stock value at PMP; the number of articles, the quantity and the
    // share go into its caption.
    return { analytics::labelOrId(row.label, row.dimensionId), row.stockValuePmp,
        F::integer(row.numberOfArticles) + QStringLiteral(" articles · ") + F::qty(row.totalQuantity)
            + QStringLiteral(" u · ") + F::percent(row.sharePct) };
}

// The figures of the products counts when they are in; nothing while they load or after a failure.
std::optional<qint64> present(ProviderContainer& container, const FutureProvider<qint64>& provider)
{
    // Reads the state as it is now, without waiting. A count being reloaded is treated as absent
    // even if its old value is still held, so a 4 under reload gives nothing until the new figure
    // is in.
    const AsyncValue<qint64> state = container.read(provider);
    if (state.hasValue() && !state.isLoading())
        return *state.value();
    return std::nullopt;
}

// The stock tab's figures, and the alerts redrawn as the products' own counts come in.
class StockBody : public QWidget {
public:
    // The data is copied because showAlerts() needs the summary and the low stock rows again long
    // after the constructor has returned.
    StockBody(ProviderContainer& container, const AnalyticsStockData& data, const RankingPathKeeper& segment)
        : m_container(container)
        , m_data(data)
    {
        using F = AnalyticsFormat;
        setObjectName(QStringLiteral("analytics_stock_body"));
        QVBoxLayout* column = analytics::tabColumn(this);
        const StockSummary& s = data.summary;
        // The figures are only formatted here; the rotation comes ready in the summary and is not
        // worked out from the entries and exits shown under it.
        const QList<KpiCard::Content> tiles {
            { QStringLiteral("Valeur stock (PMP)"), F::money(s.stockValuePmp), QStringLiteral("inventory_2"),
                analytics::kBlue, std::nullopt,
                F::integer(s.numberOfArticles) + QStringLiteral(" articles") },
            { QStringLiteral("Valeur vente"), F::money(s.stockValueSale), QStringLiteral("storefront"),
                analytics::kGreen, std::nullopt, std::nullopt },
            { QStringLiteral("Quantité totale"), F::qty(s.totalQuantity), QStringLiteral("inventory"),
                analytics::kViolet, std::nullopt, std::nullopt },
            { QStringLiteral("Rotation"), F::qty(s.rotation), QStringLiteral("change_circle"),
                analytics::kAmber, std::nullopt,
                QStringLiteral("Entrées ") + F::qty(s.totalIn) + QStringLiteral(" · Sorties ")
                    + F::qty(s.totalOut) },
        };
        column->addWidget(AnalyticsKpiGrid::ofTiles(tiles, this));

        auto* movements = new AnalyticsLineChart(data.movements.series,
            { QStringLiteral("Entrées"), analytics::kGreen, SeriesUnit::quantity },
            { QStringLiteral("Sorties"), analytics::kOrange, SeriesUnit::quantity });
        column->addWidget(new AnalyticsSectionCard(
            QStringLiteral("Mouvements (entrées / sorties)"), movements, nullptr, this));

        // This holder stays for the life of the body and only the card inside it is replaced, so
        // the section card around it is left alone.
        m_alerts = new QWidget;
        m_alertsLayout = new QVBoxLayout(m_alerts);
        m_alertsLayout->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new AnalyticsSectionCard(QStringLiteral("Alertes stock"), m_alerts, nullptr, this));

        // The lambda picks the provider for a path, so each dimension is loaded through its own
        // provider. It holds the container by reference, which must outlive the tabs.
        m_tabs = segment.tabs(kSegments, QStringLiteral("Aucune donnée sur la période"),
            [&container](RankingTabs& tabs, const QString& path) {
                return tabs.follow(container, stockByDimensionProvider(path), &lineOf);
            });
        column->addWidget(
            new AnalyticsSectionCard(QStringLiteral("Répartition du stock"), m_tabs, nullptr, this));
        column->addStretch(1);

        // The new state is ignored on purpose of form: the generic parameter lets one lambda serve
        // both providers, and showAlerts() reads both counts itself.
        const auto redraw = [this](const auto&) { showAlerts(); };
        m_outOfStock = container.listen(outOfStockCountProvider, redraw);
        m_negative = container.listen(negativeStockCountProvider, redraw);
        // Draws the first card with whatever counts are in, so the alerts from the stock data do
        // not wait for them.
        showAlerts();
    }

    RankingTabs* tabs() const { return m_tabs; }
    LowStockCard* card() const { return m_card; }

private:
    // Makes a whole new card instead of updating the old one. It can run several times per body,
    // for instance once at construction and once as each count arrives.
    void showAlerts()
    {
        auto* card
            = new LowStockCard(m_data.summary, m_data.lowStock, present(m_container, outOfStockCountProvider),
                present(m_container, negativeStockCountProvider), m_alerts);
        // There is no card to drop on the first call.
        if (m_card)
            m_card->deleteLater();
        m_alertsLayout->addWidget(card);
        // card() must return the new card from here on, since the old one is due for deletion.
        m_card = card;
    }

    ProviderContainer& m_container;
    AnalyticsStockData m_data;
    QWidget* m_alerts;
    QVBoxLayout* m_alertsLayout;
    LowStockCard* m_card = nullptr;
    RankingTabs* m_tabs;
    // The subscriptions are declared last and so destroyed first, before the data and pointers
    // their callback uses.
    ProviderSubscription m_outOfStock;
    ProviderSubscription m_negative;
};

} // namespace

AnalyticsStockPage::AnalyticsStockPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_segment(container, QStringLiteral("by-warehouse"))
    , m_scaffold(new AnalyticsScreenScaffold<AnalyticsStockData>(
          container, analyticsStockProvider, QStringLiteral("Stock"),
          QStringLiteral("Impossible de charger le stock."),
          [this](const AnalyticsStockData& data) { return build(data); },
          new ExportMenuButton(container, QStringLiteral("low-stock"), QStringLiteral("Stock bas")), this))
{
    setObjectName(QStringLiteral("analytics_stock_page"));
    m_scaffold->fillPage(this);
}

AnalyticsStockPage::~AnalyticsStockPage() = default;

// The body gets m_segment by reference from the page, which keeps it across bodies.
QWidget* AnalyticsStockPage::build(const AnalyticsStockData& data)
{
    return new StockBody(m_container, data, m_segment);
}

RankingTabs* AnalyticsStockPage::dimensionTabs() const
{
    QWidget* body = m_scaffold->dataView();
    // StockBody has no Q_OBJECT, so qobject_cast cannot be used. The cast is valid only as long as
    // build() makes nothing but a StockBody for this scaffold; the same holds for lowStockCard().
    return body ? static_cast<StockBody*>(body)->tabs() : nullptr;
}

LowStockCard* AnalyticsStockPage::lowStockCard() const
{
    QWidget* body = m_scaffold->dataView();
    return body ? static_cast<StockBody*>(body)->card() : nullptr;
}

} // namespace zantiro
