/*
 * Plots each row's running share as a blue line over a tinted area, on a left scale fixed at 0 to
 * 100 %. Everything is built once in the constructor, and the points and left labels are kept as
 * members so that they can be read back afterwards.
 */
#include "features/analytics/presentation/charts/pareto_chart.h"

#include "features/analytics/presentation/charts/chart_parts.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"

#include <QVBoxLayout>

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
    // Returning here leaves the points and left labels empty as well.
    if (rows.isEmpty()) {
        column->addWidget(emptyBox(QStringLiteral("Aucune donnée"), 200, this));
        return;
    }
    charts::ChartDrawing drawing;
    charts::ChartSeries line { .kind = charts::ChartSeries::Kind::line };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The row's index serves as x, so rows are evenly spaced. The clamp keeps a share such as
        // 100.4 on the scale, at 100.
        const QPointF point(double(i), std::clamp(rows.at(i).cumulativePct, 0.0, 100.0));
        m_points.append(point);
    }
    line.points = m_points;
    QPen pen(analytics::kBlue, 2.5);
    pen.setCapStyle(Qt::RoundCap);
    line.pen = pen;
    const charts::ChartSeries area { .kind = charts::ChartSeries::Kind::area,
        .points = m_points,
        .pen = Qt::NoPen,
        .brush = analytics::tint(analytics::kBlue, 0.10) };
    drawing.series = { area, line };

    QList<double> positions;
    // Runs through 0, 25, 50, 75 and 100; labels and positions grow together, so equal indexes
    // belong together.
    for (int value = 0; value <= 100; value += kStep) {
        m_leftLabels.append(QString::number(value) + QLatin1Char('%'));
        positions.append(value);
    }
    drawing.values = labelledAxis(0, 100, m_leftLabels, positions, true);
    // Five rows span 0 to 4. A single row would give 0 to 0, a range without width, so the end is
    // held at 1 or more.
    drawing.along = { .kind = charts::ChartAxis::Kind::figures,
        .from = 0,
        .to = std::max<double>(1, double(rows.size() - 1)),
        .labelsVisible = false,
        .gridVisible = false };
    // Without bottom labels the plot reaches the edges: room for the "0%" and "100%" labels.
    drawing.margins = QMargins(0, 10, 0, 10);
    QWidget* view = plainChartView(drawing, this);
    view->setFixedHeight(kParetoChartHeight);
    column->addWidget(view);
}

} // namespace zantiro
