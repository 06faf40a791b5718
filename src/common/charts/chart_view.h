#pragma once

#include "modules/charts/charts_module.h"

class QWidget;

namespace zantiro {
class ModuleLoader;
}

namespace zantiro::charts {

// The view drawing the chart, a child of the parent; the caller sizes and names it. Without the
// charts' module the view is a label saying so in French, and the page goes on without its chart.
QWidget* drawChart(const ChartDrawing& drawing, QWidget* parent);
// Replaces the labels along the bottom of a view drawChart made.
void relabelAlong(QWidget* view, const QList<AxisLabel>& labels);

// Where the charts' module is looked for: the process's loader unless a suite gives its own
// (nullptr gives the process's back).
void useChartsFrom(ModuleLoader* loader);

} // namespace zantiro::charts
