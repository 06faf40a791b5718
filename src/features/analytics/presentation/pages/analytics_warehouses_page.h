#pragma once

#include "features/analytics/public/analytics_stock_models.h"

#include <QList>
#include <QWidget>

namespace zantiro {

class AnalyticsScreenScaffoldBase;
class ProviderContainer;

// "Dépôts": one card of figures per warehouse, in the server's order.
class AnalyticsWarehousesPage : public QWidget {
    Q_OBJECT

public:
    explicit AnalyticsWarehousesPage(ProviderContainer& container, QWidget* parent = nullptr);

    AnalyticsScreenScaffoldBase* scaffold() const { return m_scaffold; }

    static QWidget* build(const QList<WarehouseOverviewRow>& rows);
    // "Dépôt #id" for a warehouse without a name.
    static QString nameOf(const WarehouseOverviewRow& row);

private:
    AnalyticsScreenScaffoldBase* m_scaffold;
};

} // namespace zantiro
