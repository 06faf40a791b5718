#include "common/charts/chart_direction.h"
#include "features/analytics/presentation/charts/analytics_chart_math.h"
#include "features/analytics/presentation/charts/chart_parts.h"
#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QSplineSeries>
#include <QToolTip>
#include <QVBoxLayout>

namespace zantiro {

namespace {

constexpr int kLineChartHeight = 220;

QPen linePen(const QColor& color)
{
    QPen pen(color, 2.5);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

} // namespace

AnalyticsLineChart::AnalyticsLineChart(
    QList<TimeSeriesPoint> points, Series primary, Series secondary, QWidget* parent)
    : QWidget(parent)
    , m_points(std::move(points))
    , m_primary(std::move(primary))
    , m_secondary(std::move(secondary))
{
    using namespace analytics::charts;
    setObjectName(QStringLiteral("analytics_line_chart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (m_points.isEmpty()) {
        column->addWidget(emptyBox(QStringLiteral("Aucune donnée sur la période"), kLineChartHeight, this));
        return;
    }

    auto* legend = new QHBoxLayout;
    legend->setSpacing(16);
    legend->addWidget(legendDot(m_primary.color, m_primary.label, this));
    legend->addWidget(legendDot(m_secondary.color, m_secondary.label, this));
    legend->addStretch(1);
    column->addLayout(legend);

    auto* chart = new QChart;
    auto* first = new QSplineSeries(chart);
    auto* second = new QSplineSeries(chart);
    auto* under = new QLineSeries(chart);
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        first->append(double(i), m_points.at(i).value);
        under->append(double(i), m_points.at(i).value);
        second->append(double(i), m_points.at(i).secondaryValue);
    }
    first->setPen(linePen(m_primary.color));
    second->setPen(linePen(m_secondary.color));
    auto* area = new QAreaSeries(under);
    area->setBrush(analytics::tint(m_primary.color, 0.10));
    area->setPen(Qt::NoPen);
    chart->addSeries(area);
    chart->addSeries(first);
    chart->addSeries(second);

    const Scale scale = scaleFor(largestOf(m_points), kLineHeadroom);
    const bool quantitiesOnly
        = m_primary.unit == SeriesUnit::quantity && m_secondary.unit == SeriesUnit::quantity;
    auto* left = new QCategoryAxis(chart);
    left->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    left->setStartValue(0);
    left->setRange(0, scale.top);
    for (double value : gridValues(scale))
        m_leftLabels.append(axisLabel(value, quantitiesOnly));
    const QStringList leftShown = distinct(m_leftLabels);
    const QList<double> grid = gridValues(scale);
    for (qsizetype i = 0; i < grid.size(); ++i)
        left->append(leftShown.at(i), grid.at(i));
    left->setLineVisible(false);
    left->setGridLineColor(analytics::kBorder);
    left->setLabelsColor(analytics::kSlate);

    auto* bottom = new QCategoryAxis(chart);
    bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    bottom->setStartValue(0);
    const qsizetype n = m_points.size();
    bottom->setRange(0, std::max<double>(1, double(n - 1)));
    const int step = bottomLabelStep(n);
    QList<double> positions;
    for (qsizetype x = 0; x < n; x += step) {
        m_bottomLabels.append(positionLabel(m_points, double(x)).value_or(QString()));
        positions.append(double(x));
    }
    const QStringList bottomShown = distinct(m_bottomLabels);
    for (qsizetype i = 0; i < positions.size(); ++i)
        bottom->append(bottomShown.at(i), positions.at(i));
    bottom->setGridLineVisible(false);
    bottom->setLineVisible(false);
    bottom->setLabelsColor(analytics::kSlate);

    auto* view = plainChartView(chart, this);
    charts::addDirectedAxes(view, left, bottom);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(left);
        series->attachAxis(bottom);
    }
    view->setFixedHeight(kLineChartHeight);
    view->setMouseTracking(true);
    m_view = view;
    const auto showTip = [this](const QPointF& point, bool state) {
        if (!state) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(
            QCursor::pos(), tooltipLines(qRound(point.x())).join(QStringLiteral("<br>")), m_view);
    };
    connect(first, &QLineSeries::hovered, this, showTip);
    connect(second, &QLineSeries::hovered, this, showTip);
    column->addWidget(view);
}

QStringList AnalyticsLineChart::tooltipLines(int index) const
{
    using namespace analytics::charts;
    if (index < 0 || index >= m_points.size())
        return {};
    const TimeSeriesPoint& point = m_points.at(index);
    const auto line = [](const QColor& color, const QString& text) {
        return QStringLiteral("<b style=\"color:%1\">%2</b>").arg(color.name(), text.toHtmlEscaped());
    };
    return { line(m_primary.color, formatIn(m_primary.unit, point.value)),
        line(m_secondary.color, formatIn(m_secondary.unit, point.secondaryValue)) };
}

} // namespace zantiro
