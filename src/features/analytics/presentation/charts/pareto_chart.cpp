#include "features/analytics/presentation/charts/pareto_chart.h"
#include "common/charts/chart_direction.h"

#include "features/analytics/presentation/charts/chart_parts.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace zantiro {

namespace {

constexpr int kParetoChartHeight = 220;
constexpr int kStep = 25;

} // namespace

ParetoChart::ParetoChart(const QList<AbcRow>& rows, QWidget* parent)
    : QWidget(parent)
{
    using namespace analytics::charts;
    setObjectName(QStringLiteral("analytics_pareto_chart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (rows.isEmpty()) {
        column->addWidget(emptyBox(QStringLiteral("Aucune donnée"), 200, this));
        return;
    }
    auto* chart = new QChart;
    auto* line = new QLineSeries(chart);
    auto* under = new QLineSeries(chart);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QPointF point(double(i), std::clamp(rows.at(i).cumulativePct, 0.0, 100.0));
        m_points.append(point);
        line->append(point);
        under->append(point);
    }
    QPen pen(analytics::kBlue, 2.5);
    pen.setCapStyle(Qt::RoundCap);
    line->setPen(pen);
    auto* area = new QAreaSeries(under);
    area->setBrush(analytics::tint(analytics::kBlue, 0.10));
    area->setPen(Qt::NoPen);
    chart->addSeries(area);
    chart->addSeries(line);

    auto* left = new QCategoryAxis(chart);
    left->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    left->setStartValue(0);
    left->setRange(0, 100);
    for (int value = 0; value <= 100; value += kStep) {
        m_leftLabels.append(QString::number(value) + QLatin1Char('%'));
        left->append(m_leftLabels.last(), value);
    }
    left->setLineVisible(false);
    left->setGridLineColor(analytics::kBorder);
    left->setLabelsColor(analytics::kSlate);
    auto* bottom = new QValueAxis(chart);
    bottom->setRange(0, std::max<double>(1, double(rows.size() - 1)));
    bottom->setLabelsVisible(false);
    bottom->setGridLineVisible(false);
    bottom->setLineVisible(false);
    QChartView* view = plainChartView(chart, this);
    // Without bottom labels the plot reaches the edges: room for the "0%" and "100%" labels.
    chart->setMargins(QMargins(0, 10, 0, 10));
    charts::addDirectedAxes(view, left, bottom);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(left);
        series->attachAxis(bottom);
    }
    view->setFixedHeight(kParetoChartHeight);
    column->addWidget(view);
}

} // namespace zantiro
