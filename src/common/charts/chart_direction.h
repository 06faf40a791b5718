#pragma once

class QAbstractAxis;
class QChartView;

namespace zantiro::charts {

// Adds a chart's two axes so that it reads in its view's direction, and keeps them so when the
// direction changes: left to right, the value axis at the left and the axis along the bottom from
// the left; right to left, the value axis at the right and the first category (the first month) at
// the right. The chart's margins at the call are taken as left to right's and swap sides with it.
// Series are attached to the axes after this call, as after QChart::addAxis. Bars stand on a
// QValueAxis or QCategoryAxis along the bottom: the chart does not turn a QBarCategoryAxis.
void addDirectedAxes(QChartView* view, QAbstractAxis* values, QAbstractAxis* along);

} // namespace zantiro::charts
