#pragma once

#include "modules/charts/charts_module.h"

#include <QObject>

namespace zantiro::charts {

// Draws with Qt Charts: a QChartView over a chart without frame, background or legend of its own.
class QtChartBuilder : public QObject, public ChartsModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZANTIRO_CHARTS_MODULE_IID)
    Q_INTERFACES(zantiro::charts::ChartsModule)

public:
    QWidget* build(const ChartDrawing& drawing, QWidget* parent) override;
    void relabelAlong(QWidget* view, const QList<AxisLabel>& labels) override;
};

} // namespace zantiro::charts
