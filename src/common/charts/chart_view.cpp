#include "common/charts/chart_view.h"

#include "common/charts/chart_builder.h"

namespace zantiro::charts {

namespace {

ChartBuilder& builder()
{
    static QtChartBuilder one;
    return one;
}

} // namespace

QWidget* drawChart(const ChartDrawing& drawing, QWidget* parent) { return builder().build(drawing, parent); }

void relabelAlong(QWidget* view, const QList<AxisLabel>& labels)
{
    if (view)
        builder().relabelAlong(view, labels);
}

} // namespace zantiro::charts
