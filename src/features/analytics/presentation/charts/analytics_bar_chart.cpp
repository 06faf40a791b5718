#include "common/charts/chart_direction.h"
#include "features/analytics/presentation/charts/analytics_chart_math.h"
#include "features/analytics/presentation/charts/chart_parts.h"
#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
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
    for (const BarGroup& group : groups)
        positions = std::max(positions, group.bars.size());
    auto* chart = new QChart;
    auto* series = new QBarSeries(chart);
    for (qsizetype p = 0; p < positions; ++p) {
        auto* set = new QBarSet(QString(), series);
        bool coloured = false;
        for (const BarGroup& group : groups) {
            const bool has = p < group.bars.size();
            set->append(has ? group.bars.at(p).value : 0);
            if (has && !coloured) {
                set->setColor(group.bars.at(p).color);
                set->setBorderColor(group.bars.at(p).color);
                coloured = true;
            }
        }
        series->append(set);
    }
    series->setBarWidth(0.6);
    chart->addSeries(series);

    const Scale scale = scaleFor(largestOf(groups), kBarHeadroom);
    auto* left = new QCategoryAxis(chart);
    left->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    left->setStartValue(0);
    left->setRange(0, scale.top);
    const QList<double> grid = gridValues(scale);
    for (double value : grid)
        m_leftLabels.append(axisLabel(value, false));
    const QStringList leftShown = distinct(m_leftLabels);
    for (qsizetype i = 0; i < grid.size(); ++i)
        left->append(leftShown.at(i), grid.at(i));
    left->setLineVisible(false);
    left->setGridLineColor(analytics::kBorder);
    left->setLabelsColor(analytics::kSlate);

    QStringList labels;
    for (const BarGroup& group : groups)
        labels.append(group.label);
    // Each group's label under its bars, on a position axis that turns with the direction.
    auto* bottom = new QCategoryAxis(chart);
    bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    bottom->setRange(-0.5, double(labels.size()) - 0.5);
    const QStringList shown = distinct(labels);
    for (qsizetype i = 0; i < shown.size(); ++i)
        bottom->append(shown.at(i), double(i));
    bottom->setGridLineVisible(false);
    bottom->setLineVisible(false);
    bottom->setLabelsColor(analytics::kSlate);
    auto* view = plainChartView(chart, this);
    charts::addDirectedAxes(view, left, bottom);
    series->attachAxis(left);
    series->attachAxis(bottom);
    view->setFixedHeight(kBarChartHeight);
    m_view = view;
    column->addWidget(view);
}

} // namespace zantiro
