#pragma once

#include "common/charts/chart_drawing.h"

class QWidget;

namespace zantiro::charts {

// The view drawing the chart, a child of the parent; the caller sizes and names it.
QWidget* drawChart(const ChartDrawing& drawing, QWidget* parent);
// Replaces the labels along the bottom of a view drawChart made.
void relabelAlong(QWidget* view, const QList<AxisLabel>& labels);

} // namespace zantiro::charts
