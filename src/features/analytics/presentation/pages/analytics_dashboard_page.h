#pragma once

#include "features/analytics/public/analytics_tab_data.h"

#include <QList>
#include <QWidget>

class QBoxLayout;
class QGridLayout;

namespace zantiro {

class AnalyticsScreenScaffoldBase;
class KpiCard;
class ProviderContainer;

// The dashboard's figures laid out by the width they get: five tiles a row when expanded (from
// 1100), else three from 850, two from 560, one below; the charts and the lists side by side only
// when expanded.
class DashboardBody : public QWidget {
    Q_OBJECT

public:
    explicit DashboardBody(const DashboardData& data, QWidget* parent = nullptr);

    static int kpiColumnsFor(int width);
    static bool sideBySideAt(int width);

    int kpiColumns() const { return m_columns; }
    bool sideBySide() const { return m_sideBySide; }
    const QList<KpiCard*>& tiles() const { return m_tiles; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    QList<KpiCard*> m_tiles;
    QGridLayout* m_grid;
    QBoxLayout* m_charts;
    QBoxLayout* m_lists;
    int m_columns = 0;
    bool m_sideBySide = false;
};

// "Tableau de bord": the headline figures of sales, stock and cash, the revenue curve, the
// revenue by category, the five best sellers and the stock alerts, for the published filter.
class AnalyticsDashboardPage : public QWidget {
    Q_OBJECT

public:
    explicit AnalyticsDashboardPage(ProviderContainer& container, QWidget* parent = nullptr);

    AnalyticsScreenScaffoldBase* scaffold() const { return m_scaffold; }
    DashboardBody* body() const;

private:
    AnalyticsScreenScaffoldBase* m_scaffold;
};

} // namespace zantiro
