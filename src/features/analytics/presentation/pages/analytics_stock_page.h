#pragma once

#include "features/analytics/presentation/widgets/ranking_tabs.h"
#include "features/analytics/public/analytics_tab_data.h"

#include <QWidget>

namespace zantiro {

class AnalyticsScreenScaffoldBase;
class LowStockCard;
class ProviderContainer;

// "Stock": the stock's value and quantity, its movements in and out, the alerts and the split by
// dimension, for the published filter. A refresh reloads the figures only; the chosen dimension
// stays until the filter changes.
class AnalyticsStockPage : public QWidget {
    Q_OBJECT

public:
    explicit AnalyticsStockPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~AnalyticsStockPage() override;

    AnalyticsScreenScaffoldBase* scaffold() const { return m_scaffold; }
    // The parts of the figures shown; null before they are.
    RankingTabs* dimensionTabs() const;
    LowStockCard* lowStockCard() const;

private:
    QWidget* build(const AnalyticsStockData& data);

    ProviderContainer& m_container;
    RankingPathKeeper m_segment; // before the scaffold, which builds bodies on it
    AnalyticsScreenScaffoldBase* m_scaffold;
};

} // namespace zantiro
