/*
 * Draws grouped bars with an optional legend above them. The constructor does all the work: it
 * regroups the bars into sets by position, scales the value axis to the largest bar, labels the
 * groups and hands the finished drawing to plainChartView. With no groups it shows an empty box
 * instead.
 */
#include "features/analytics/presentation/charts/analytics_chart_math.h"
#include "features/analytics/presentation/charts/chart_parts.h"
#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zantiro {

namespace {

constexpr int kBarChartHeight = 240;
constexpr int kBarEmptyHeight = 200;

} // namespace

AnalyticsBarChart::AnalyticsBarChart(QList<BarGroup> groups, QList<BarLegendEntry> legend, QWidget* parent)
    : QWidget(parent)
{
    using namespace analytics::charts;
    setObjectName(QStringLiteral("analytics_bar_chart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Returns before the legend or the view is made, so m_legend and m_view are not assigned for
    // an empty chart.
    if (groups.isEmpty()) {
        column->addWidget(emptyBox(QStringLiteral("Aucune donnée sur la période"), kBarEmptyHeight, this));
        return;
    }
    if (!legend.isEmpty()) {
        m_legend = new QWidget(this);
        m_legend->setObjectName(QStringLiteral("analytics_bar_legend"));
        auto* row = new QHBoxLayout(m_legend);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        for (const BarLegendEntry& entry : legend)
            row->addWidget(legendDot(entry.color, entry.label, m_legend));
        row->addStretch(1);
        column->addWidget(m_legend);
    }

    // A set per position in the groups, coloured as the first bar standing there.
    qsizetype positions = 0;
    // Groups may differ in length: with groups of 2 and 1 bars, positions is 2 and two sets are
    // built.
    for (const BarGroup& group : groups)
        positions = std::max(positions, group.bars.size());
    charts::ChartDrawing drawing;
    charts::ChartSeries series { .kind = charts::ChartSeries::Kind::bars, .barWidth = 0.6 };
    for (qsizetype p = 0; p < positions; ++p) {
        charts::ChartSeries::BarSet set;
        bool coloured = false;
        for (const BarGroup& group : groups) {
            const bool has = p < group.bars.size();
            // A missing bar counts as 0, so the value at index i in each set still belongs to
            // group i; skipping it would shift the later groups.
            set.values.append(has ? group.bars.at(p).value : 0);
            if (has && !coloured) {
                set.color = group.bars.at(p).color;
                coloured = true;
            }
        }
        series.sets.append(set);
    }
    drawing.series = { series };

    // A largest bar of 100 gives an interval of 25 and a top of 120, so the grid lines stand at 0,
    // 25, 50, 75 and 100.
    const Scale scale = scaleFor(largestOf(groups), kBarHeadroom);
    const QList<double> grid = gridValues(scale);
    for (double value : grid)
        m_leftLabels.append(axisLabel(value, false));
    drawing.values = labelledAxis(0, scale.top, m_leftLabels, grid, true);

    QStringList labels;
    QList<double> at;
    for (const BarGroup& group : groups) {
        // The position is the number of labels so far, so it must be read before the append. Three
        // groups stand at 0, 1 and 2 on an axis from -0.5 to 2.5, which leaves half a slot at both
        // ends.
        at.append(double(labels.size()));
        labels.append(group.label);
    }
    // Each group's label under its bars, on a position axis that turns with the direction.
    drawing.along = labelledAxis(-0.5, double(labels.size()) - 0.5, labels, at, false);
    // labelledAxis sets start to the lower bound, here -0.5, where no group stands, so it is
    // cleared again.
    drawing.along.start.reset();
    QWidget* view = plainChartView(drawing, this);
    view->setFixedHeight(kBarChartHeight);
    m_view = view;
    column->addWidget(view);
}

} // namespace zantiro
