#pragma once

#include "features/analytics/presentation/public/kpi_card.h"
#include "features/analytics/presentation/widgets/ranking_tabs.h"
#include "features/analytics/public/analytics_tab_data.h"

#include <QList>
#include <QWidget>

namespace zantiro {

class AnalyticsScreenScaffoldBase;

// "Ventes": six tiles, the revenue and margin over time and the first 15 by product or by one of six
// dimensions, for the published filter. A refresh reloads the tiles and the curve only; the chosen
// ranking stays until the filter changes.
class AnalyticsSalesPage : public QWidget {
    Q_OBJECT

public:
    explicit AnalyticsSalesPage(ProviderContainer& container, QWidget* parent = nullptr);

    AnalyticsScreenScaffoldBase* scaffold() const { return m_scaffold; }
    // Null before the figures are shown.
    RankingTabs* rankingTabs() const;

    static QList<KpiCard::Content> tilesOf(const SalesSummary& s);
    // The code for a product without a name, "#id" for a member without a label.
    static RankLine productLine(const ProductSalesRow& row);
    static RankLine dimensionLine(const DimensionSalesRow& row);

private:
    QWidget* build(const AnalyticsSalesData& data);

    ProviderContainer& m_container;
    RankingPathKeeper m_path; // before the scaffold, which builds bodies on it
    AnalyticsScreenScaffoldBase* m_scaffold;
};

// "Achats": the same for the purchases, ranked by product or by one of four dimensions.
class AnalyticsPurchasesPage : public QWidget {
    Q_OBJECT

public:
    explicit AnalyticsPurchasesPage(ProviderContainer& container, QWidget* parent = nullptr);

    AnalyticsScreenScaffoldBase* scaffold() const { return m_scaffold; }
    RankingTabs* rankingTabs() const;

    static QList<KpiCard::Content> tilesOf(const PurchaseSummary& s);
    static RankLine productLine(const PurchaseProductRow& row);
    static RankLine dimensionLine(const PurchaseDimensionRow& row);

private:
    QWidget* build(const AnalyticsPurchasesData& data);

    ProviderContainer& m_container;
    RankingPathKeeper m_path;
    AnalyticsScreenScaffoldBase* m_scaffold;
};

} // namespace zantiro
