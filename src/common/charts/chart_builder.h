#pragma once

#include "common/charts/chart_drawing.h"

namespace zantiro::charts {

// Draws with Qt Charts: a QChartView over a chart without frame, background or legend of its own.
class QtChartBuilder : public ChartBuilder {
public:
    QWidget* build(const ChartDrawing& drawing, QWidget* parent) override;
    void relabelAlong(QWidget* view, const QList<AxisLabel>& labels) override;
};

} // namespace zantiro::charts
