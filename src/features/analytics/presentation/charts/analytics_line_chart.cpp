/*
 * Draws two series over the same points as smooth lines, with a light fill under the first. The
 * constructor builds the legend, the three drawn series, a value axis shared by both lines and a
 * bottom axis with thinned date labels. The points and both series descriptions are kept as
 * members because tooltipLines reads them whenever a tooltip is asked for, long after
 * construction. Without points only an empty box is shown.
 */
#include "features/analytics/presentation/charts/analytics_chart_math.h"
#include "features/analytics/presentation/charts/chart_parts.h"
#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"

#include <QHBoxLayout>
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

    charts::ChartDrawing drawing;
    charts::ChartSeries area { .kind = charts::ChartSeries::Kind::area };
    charts::ChartSeries first { .kind = charts::ChartSeries::Kind::smoothLine,
        .pen = linePen(m_primary.color) };
    charts::ChartSeries second { .kind = charts::ChartSeries::Kind::smoothLine,
        .pen = linePen(m_secondary.color) };
    // The x value is the point's index and not its date, so points are evenly spaced even where
    // dates are missing between them.
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        first.points.append({ double(i), m_points.at(i).value });
        second.points.append({ double(i), m_points.at(i).secondaryValue });
    }
    // Copied only after the loop has filled the first line, so the fill follows exactly the same
    // points.
    area.points = first.points;
    area.brush = analytics::tint(m_primary.color, 0.10);
    // Without a pen the fill has no outline of its own, which would otherwise double the first
    // line.
    area.pen = Qt::NoPen;
    first.tips = true;
    second.tips = true;
    drawing.series = { area, first, second };

    const Scale scale = scaleFor(largestOf(m_points), kLineHeadroom);
    // Both lines share one axis, so a single money series is enough to give it money labels.
    const bool quantitiesOnly
        = m_primary.unit == SeriesUnit::quantity && m_secondary.unit == SeriesUnit::quantity;
    const QList<double> grid = gridValues(scale);
    for (double value : grid)
        m_leftLabels.append(axisLabel(value, quantitiesOnly));
    drawing.values = labelledAxis(0, scale.top, m_leftLabels, grid, true);

    const qsizetype n = m_points.size();
    const int step = bottomLabelStep(n);
    QList<double> positions;
    // 30 points give a step of 5 and labels at 0, 5, 10, 15, 20 and 25.
    for (qsizetype x = 0; x < n; x += step) {
        // A point without a date still adds an empty label, because labelledAxis pairs labels and
        // positions by index.
        m_bottomLabels.append(positionLabel(m_points, double(x)).value_or(QString()));
        positions.append(double(x));
    }
    // A single point would give an axis from 0 to 0; the lower limit of 1 keeps it from having no
    // length.
    drawing.along = labelledAxis(0, std::max<double>(1, double(n - 1)), m_bottomLabels, positions, false);
    // The lambda captures this, so it may be called only while the chart widget lives; the view is
    // created below with this widget as its parent.
    drawing.tooltip = [this](int index) { return tooltipLines(index).join(QStringLiteral("<br>")); };

    QWidget* view = plainChartView(drawing, this);
    view->setFixedHeight(kLineChartHeight);
    m_view = view;
    column->addWidget(view);
}

// One line per series, primary first, or an empty list for an index outside the points.
QStringList AnalyticsLineChart::tooltipLines(int index) const
{
    using namespace analytics::charts;
    if (index < 0 || index >= m_points.size())
        return {};
    const TimeSeriesPoint& point = m_points.at(index);
    const auto line = [](const QColor& color, const QString& text) {
        // The text goes into HTML, so it is escaped first. Passing both values to one arg call
        // fills them in a single pass, so a percent sign in the first cannot be taken for a
        // placeholder.
        return QStringLiteral("<b style=\"color:%1\">%2</b>").arg(color.name(), text.toHtmlEscaped());
    };
    return { line(m_primary.color, formatIn(m_primary.unit, point.value)),
        line(m_secondary.color, formatIn(m_secondary.unit, point.secondaryValue)) };
}

} // namespace zantiro
