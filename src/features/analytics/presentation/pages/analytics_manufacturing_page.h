#pragma once

#include "features/analytics/public/analytics_stock_models.h"

#include <QWidget>

namespace zantiro {

class AnalyticsScreenScaffoldBase;
class ProviderContainer;

// "Production": the manufacturing orders of the filtered period in five tiles and the split of
// their costs, as the server computes them.
class AnalyticsManufacturingPage : public QWidget {
    Q_OBJECT

public:
    explicit AnalyticsManufacturingPage(ProviderContainer& container, QWidget* parent = nullptr);

    AnalyticsScreenScaffoldBase* scaffold() const { return m_scaffold; }

    static QWidget* build(const ManufacturingSummary& summary);

private:
    AnalyticsScreenScaffoldBase* m_scaffold;
};

} // namespace zantiro
