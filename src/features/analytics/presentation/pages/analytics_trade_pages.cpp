/*
 * Builds the sales and purchases tabs, which share one shape: tiles, a chart over time and a
 * ranking that can be split in several ways. Each page's scaffold passes its loaded data to
 * build(), which prepares the tiles, the chart and the ranking, then lets tradeBody() lay them
 * out. The ranking has its own providers: rankingOf() follows the product provider or the one for
 * the chosen dimension, and static line functions turn rows into RankLine. The chosen path is kept
 * in the page's m_path, outside the body.
 */
#include "features/analytics/presentation/pages/analytics_trade_pages.h"

#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/analytics/presentation/widgets/analytics_kpi_grid.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/presentation/widgets/analytics_screen_scaffold.h"
#include "features/analytics/presentation/widgets/analytics_section_card.h"
#include "features/analytics/presentation/widgets/export_menu_button.h"
#include "features/analytics/presentation/widgets/tab_body.h"
#include "features/analytics/public/analytics_format.h"
#include "features/analytics/public/providers.h"

#include <QVBoxLayout>

namespace zantiro {

namespace {

using F = AnalyticsFormat;

// The one path that is not a dimension. It must match the "product" entry in both lists below,
// since rankingOf() compares against it to choose the provider.
const QString kByProduct = QStringLiteral("product");

// Apart from "product", each path is passed as it stands to salesByDimensionProvider.
const QList<RankingTabs::Choice> kSalesPaths { { "Produit", "product" }, { "Catégorie", "by-category" },
    { "Marque", "by-brand" }, { "Fournisseur", "by-supplier" }, { "Dépôt", "by-warehouse" },
    { "Vendeur", "by-seller" }, { "Client", "by-client" } };

// The same scheme for purchases, with fewer dimensions: there is no split by seller or client.
const QList<RankingTabs::Choice> kPurchasePaths { { "Produit", "product" }, { "Fournisseur", "by-supplier" },
    { "Catégorie", "by-category" }, { "Marque", "by-brand" }, { "Dépôt", "by-warehouse" } };

// Shared by product and dimension rows, so the caption reads the same whichever split is chosen.
QString salesCaption(double quantity, double marginRate, double share)
{
    return QStringLiteral("Qté ") + F::qty(quantity) + QStringLiteral(" · marge ") + F::percent(marginRate)
        + QStringLiteral(" · part ") + F::percent(share);
}

// The purchase counterpart, with the unit price where sales show the margin rate.
QString purchaseCaption(double quantity, double unitPrice, double share)
{
    return QStringLiteral("Qté ") + F::qty(quantity) + QStringLiteral(" · PU ") + F::money(unitPrice)
        + QStringLiteral(" · part ") + F::percent(share);
}

// The tiles, the evolution card and the detail card with its ranking.
QWidget* tradeBody(const QList<KpiCard::Content>& tiles, const QString& evolutionTitle, QWidget* chart,
    const QString& detailTitle, RankingTabs* tabs)
{
    // Made without a parent, as it is returned to the scaffold's builder; the cards and tiles are
    // created under it.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("analytics_trade_body"));
    QVBoxLayout* column = analytics::tabColumn(body);
    column->addWidget(AnalyticsKpiGrid::ofTiles(tiles, body));
    column->addWidget(new AnalyticsSectionCard(evolutionTitle, chart, nullptr, body));
    column->addWidget(new AnalyticsSectionCard(detailTitle, tabs, nullptr, body));
    // Takes up the spare height at the bottom, so the cards are not stretched apart in a tall
    // window.
    column->addStretch(1);
    return body;
}

// The ranking of a tab: by product, or by the dimension its path names.
template <class ProductRow, class DimensionRow>
RankingTabs* rankingOf(ProviderContainer& container, const RankingPathKeeper& path,
    const QList<RankingTabs::Choice>& choices, const QString& emptyText,
    const FutureProvider<QList<ProductRow>>& byProduct,
    const FutureProviderFamily<QList<DimensionRow>, QString>& byDimension,
    RankLine (*productLine)(const ProductRow&), RankLine (*dimensionLine)(const DimensionRow&))
{
    // The lambda outlives this call and holds the container and both providers by reference, so a
    // temporary provider passed in would leave it dangling. The line functions are plain pointers
    // and are copied.
    return path.tabs(choices, emptyText,
        [&container, &byProduct, &byDimension, productLine, dimensionLine](
            RankingTabs& tabs, const QString& chosen) {
            // With "product" the ranking follows byProduct; with "by-brand" it follows
            // byDimension("by-brand"). The two have different row types, hence a line function for
            // each.
            if (chosen == kByProduct)
                return tabs.follow(container, byProduct, productLine);
            return tabs.follow(container, byDimension(chosen), dimensionLine);
        });
}

// Searches the whole tree under the body, since the ranking sits inside a section card. Each trade
// body holds one ranking, so the first match is the right one. Null while no data is shown.
RankingTabs* tabsOf(AnalyticsScreenScaffoldBase* scaffold)
{
    QWidget* body = scaffold->dataView();
    return body ? body->findChild<RankingTabs*>() : nullptr;
}

} // namespace

// The ranking starts on the product path. The lambda calls build(), which uses m_container and
// m_path, so both must be ready before a body is made.
AnalyticsSalesPage::AnalyticsSalesPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_path(container, kByProduct)
    , m_scaffold(new AnalyticsScreenScaffold<AnalyticsSalesData>(
          container, analyticsSalesProvider, QStringLiteral("Ventes"),
          QStringLiteral("Impossible de charger les ventes."),
          [this](const AnalyticsSalesData& data) { return build(data); },
          new ExportMenuButton(
              container, QStringLiteral("sales-by-product"), QStringLiteral("Ventes par produit")),
          this))
{
    setObjectName(QStringLiteral("analytics_sales_page"));
    m_scaffold->fillPage(this);
}

RankingTabs* AnalyticsSalesPage::rankingTabs() const { return tabsOf(m_scaffold); }

// The last two values of a tile are its trend and its extra text, with std::nullopt where there is
// none. Only revenue and margin have a trend here; the margin rate appears as text under the
// margin.
QList<KpiCard::Content> AnalyticsSalesPage::tilesOf(const SalesSummary& s)
{
    return {
        { QStringLiteral("Chiffre d'affaires"), F::money(s.revenue), QStringLiteral("payments"),
            analytics::kBlue, s.revenueTrend, std::nullopt },
        { QStringLiteral("Marge"), F::money(s.margin), QStringLiteral("query_stats"), analytics::kGreen,
            s.marginTrend, QStringLiteral("Taux ") + F::percent(s.marginRate) },
        { QStringLiteral("Panier moyen"), F::money(s.averageBasket), QStringLiteral("shopping_bag"),
            analytics::kViolet, std::nullopt, F::integer(s.numberOfTickets) + QStringLiteral(" tickets") },
        { QStringLiteral("Ventes"), F::integer(s.numberOfSales), QStringLiteral("receipt_long"),
            analytics::kSky, std::nullopt, QStringLiteral("Qté ") + F::qty(s.quantitySold) },
        { QStringLiteral("Remise moyenne"), F::money(s.averageDiscount), QStringLiteral("percent"),
            analytics::kAmber, std::nullopt, std::nullopt },
        { QStringLiteral("Taux de retour"), F::percent(s.returnRate), QStringLiteral("assignment_return"),
            analytics::kRed, std::nullopt, F::integer(s.numberOfReturns) + QStringLiteral(" retours") },
    };
}

// Passed to rankingOf() as a plain function pointer, so it has to stay static and keep this exact
// signature. The same goes for dimensionLine() and for the purchase versions.
RankLine AnalyticsSalesPage::productLine(const ProductSalesRow& row)
{
    return { analytics::nameOrCode(row.name, row.code), row.revenue,
        salesCaption(row.quantitySold, row.marginRate, row.sharePct) };
}

// Differs from productLine() only in its title, which is taken from the label and the dimension's
// id; the value is still the revenue.
RankLine AnalyticsSalesPage::dimensionLine(const DimensionSalesRow& row)
{
    return { analytics::labelOrId(row.label, row.dimensionId), row.revenue,
        salesCaption(row.quantitySold, row.marginRate, row.sharePct) };
}

QWidget* AnalyticsSalesPage::build(const AnalyticsSalesData& data)
{
    // Both series are money, so the two curves can be read against each other.
    auto* chart = new AnalyticsLineChart(data.timeseries.series,
        { QStringLiteral("CA"), analytics::kBlue, SeriesUnit::money },
        { QStringLiteral("Marge"), analytics::kGreen, SeriesUnit::money });
    // The row types are deduced from the providers and the line functions together, so a function
    // for the wrong row type fails to compile.
    RankingTabs* tabs
        = rankingOf(m_container, m_path, kSalesPaths, QStringLiteral("Aucune vente sur la période"),
            salesByProductProvider, salesByDimensionProvider, &productLine, &dimensionLine);
    return tradeBody(tilesOf(data.summary), QStringLiteral("Évolution CA & marge"), chart,
        QStringLiteral("Détail des ventes"), tabs);
}

// Set up like the sales page, except that nullptr takes the place of the export button.
AnalyticsPurchasesPage::AnalyticsPurchasesPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_path(container, kByProduct)
    , m_scaffold(new AnalyticsScreenScaffold<AnalyticsPurchasesData>(
          container, analyticsPurchasesProvider, QStringLiteral("Achats"),
          QStringLiteral("Impossible de charger les achats."),
          [this](const AnalyticsPurchasesData& data) { return build(data); }, nullptr, this))
{
    setObjectName(QStringLiteral("analytics_purchases_page"));
    m_scaffold->fillPage(this);
}

RankingTabs* AnalyticsPurchasesPage::rankingTabs() const { return tabsOf(m_scaffold); }

// Here the trends belong to the amount before tax and to the quantity; the amount with tax is
// shown without one.
QList<KpiCard::Content> AnalyticsPurchasesPage::tilesOf(const PurchaseSummary& s)
{
    return {
        { QStringLiteral("Montant HT"), F::money(s.amountHt), QStringLiteral("payments"), analytics::kBlue,
            s.amountTrend, std::nullopt },
        { QStringLiteral("Montant TTC"), F::money(s.amountTtc), QStringLiteral("account_balance"),
            analytics::kSky, std::nullopt, std::nullopt },
        { QStringLiteral("Quantité achetée"), F::qty(s.quantityPurchased), QStringLiteral("inventory"),
            analytics::kViolet, s.quantityTrend, std::nullopt },
        { QStringLiteral("Achats"), F::integer(s.numberOfPurchases), QStringLiteral("local_shipping"),
            analytics::kGreen, std::nullopt, F::integer(s.numberOfLines) + QStringLiteral(" lignes") },
        { QStringLiteral("Prix d'achat moyen"), F::money(s.averagePurchasePrice), QStringLiteral("sell"),
            analytics::kAmber, std::nullopt, std::nullopt },
        { QStringLiteral("Réception moyenne"), F::money(s.averageReceiptAmount),
            QStringLiteral("receipt_long"), analytics::kPink, std::nullopt, std::nullopt },
    };
}

// The value of a line is the amount HT, not the TTC one, and the average purchase price fills the
// unit price of the caption.
RankLine AnalyticsPurchasesPage::productLine(const PurchaseProductRow& row)
{
    return { analytics::nameOrCode(row.name, row.code), row.amountHt,
        purchaseCaption(row.quantityPurchased, row.averagePurchasePrice, row.sharePct) };
}

// Uses the same amount and caption as productLine(), so figures stay comparable when the split
// changes.
RankLine AnalyticsPurchasesPage::dimensionLine(const PurchaseDimensionRow& row)
{
    return { analytics::labelOrId(row.label, row.dimensionId), row.amountHt,
        purchaseCaption(row.quantityPurchased, row.averagePurchasePrice, row.sharePct) };
}

QWidget* AnalyticsPurchasesPage::build(const AnalyticsPurchasesData& data)
{
    // Unlike the sales chart, this one pairs an amount with a quantity, so each series must state
    // its own unit.
    auto* chart = new AnalyticsLineChart(data.timeseries.series,
        { QStringLiteral("Montant"), analytics::kBlue, SeriesUnit::money },
        { QStringLiteral("Quantité"), analytics::kViolet, SeriesUnit::quantity });
    RankingTabs* tabs
        = rankingOf(m_container, m_path, kPurchasePaths, QStringLiteral("Aucun achat sur la période"),
            purchasesByProductProvider, purchasesByDimensionProvider, &productLine, &dimensionLine);
    // The summary feeds the tiles and the time series feeds the chart; the ranking loads
    // separately through its providers.
    return tradeBody(tilesOf(data.summary), QStringLiteral("Évolution montant & quantité"), chart,
        QStringLiteral("Détail des achats"), tabs);
}

} // namespace zantiro
