/*
 * Builds two chart widgets, one for cumulative cost against budget and one for stacked sales
 * counts. Each constructor does the whole job once: it keeps the points, lays out a legend, fills
 * the series, derives the scale and the axis labels from the chart math functions, then hands the
 * finished drawing to plainView. An empty list stops early with a placeholder text. Later the
 * drawing's tooltip callback comes back to tooltipLines with an index into the stored points, so
 * series positions and list indexes have to stay the same.
 */
#include "features/real_estate/presentation/widgets/real_estate_charts.h"
#include "common/charts/chart_view.h"

#include "common/money/money3.h"
#include "common/widgets/kit/color_bar.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"

#include <QBoxLayout>
#include <QLabel>

#include <cmath>
#include <utility>

namespace zantiro {

using namespace real_estate_ui;

namespace {

constexpr int kChartHeight = 220;
constexpr int kAnimation = 150;

// The placeholder takes the same fixed height as a drawn view.
QWidget* emptyBox(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("Aucune donnée sur la période"), parent);
    label->setObjectName(QStringLiteral("chart_empty"));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(kChartHeight);
    setRole(label, Role::muted);
    return label;
}

// A 10 px dot, or for a dashed series a 14 x 2 px line, 6 px, then the label in grey.
QWidget* legendEntry(const QColor& color, const QString& label, bool line, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("chart_legend_entry"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* mark = new ColorBar(color, line ? 1 : 5, box);
    mark->setFixedSize(line ? QSize(14, 2) : QSize(10, 10));
    row->addWidget(mark, 0, Qt::AlignVCenter);
    auto* text = new QLabel(label, box);
    setRole(text, Role::muted);
    row->addWidget(text);
    return box;
}

QFont axisFont()
{
    QFont f;
    f.setPointSize(9);
    return f;
}

// Labels are paired by index with chartGridValues(scale), so the caller has to build them from
// that same scale, in the same order; a shorter list would make at() fail.
charts::ChartAxis valueAxis(const ChartScale& scale, const QStringList& labels)
{
    charts::ChartAxis axis { .from = 0, .to = scale.top, .start = 0 };
    const QList<double> values = chartGridValues(scale);
    for (qsizetype i = 0; i < values.size(); ++i)
        axis.labels.append({ labels.at(i), values.at(i) });
    axis.gridColor = kPaleGrey;
    axis.labelsColor = kGrey;
    axis.labelsFont = axisFont();
    return axis;
}

// Labels and positions go in pairs by index and need equal lengths. The axis starts at `from`,
// which is 0 for the cost chart and -0.5 for the sales chart.
charts::ChartAxis positionAxis(double from, double to, const QList<int>& positions, const QStringList& labels)
{
    charts::ChartAxis axis { .from = from, .to = to, .start = from };
    for (qsizetype i = 0; i < positions.size(); ++i)
        axis.labels.append({ labels.at(i), double(positions.at(i)) });
    axis.gridVisible = false;
    axis.labelsColor = kGrey;
    axis.labelsFont = axisFont();
    return axis;
}

// Writes the margins and the animation time into the caller's drawing before drawing it, so
// series, axes and tooltip must already be filled in.
QWidget* plainView(charts::ChartDrawing& drawing, QWidget* parent)
{
    // Room on the right for the last month's label, centred on the plot's edge.
    drawing.margins = QMargins(0, 0, 36, 0);
    drawing.animationMs = kAnimation;
    QWidget* view = charts::drawChart(drawing, parent);
    // The card's white shows through.
    QPalette clear = view->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    clear.setColor(QPalette::Window, Qt::transparent);
    view->setPalette(clear);
    view->setFixedHeight(kChartHeight);
    // Without tracking, Qt sends a widget mouse moves only while a button is held down.
    view->setMouseTracking(true);
    return view;
}

// The text is escaped because it ends up inside markup. Both values go through one arg() call, so
// a "%1" within the text is not replaced in turn.
QString tipLine(const QColor& color, const QString& text)
{
    return QStringLiteral("<div align=\"center\"><b style=\"color:%1\">%2</b></div>")
        .arg(color.name(), text.toHtmlEscaped());
}

} // namespace

FinancialEvolutionChart::FinancialEvolutionChart(
    QList<RealEstateFinancialEvolutionPoint> points, CostChartVariant variant, QWidget* parent)
    : QWidget(parent)
    , m_points(std::move(points))
    , m_variant(variant)
{
    // From here on the points are read from m_points, since the parameter has been moved from.
    setObjectName(QStringLiteral("financial_evolution_chart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Returns before the scale, the labels and the view are set, so they keep their initial values
    // for an empty list.
    if (m_points.isEmpty()) {
        column->addWidget(emptyBox(this));
        return;
    }
    const bool sheet = variant == CostChartVariant::sheet;
    // A single point with a budget is enough to bring in the reference series and its legend
    // entry.
    for (const RealEstateFinancialEvolutionPoint& point : std::as_const(m_points))
        m_reference = m_reference || point.estimatedBudget.has_value();

    auto* legend = new QHBoxLayout;
    legend->setSpacing(16);
    m_legend.append(QStringLiteral("Coût réel cumulé"));
    legend->addWidget(legendEntry(kBlue, m_legend.last(), false, this));
    if (m_reference) {
        m_legend.append(QStringLiteral("Budget estimé (référence)"));
        legend->addWidget(legendEntry(kGrey, m_legend.last(), true, this));
    }
    legend->addStretch(1);
    column->addLayout(legend);

    charts::ChartDrawing drawing;
    charts::ChartSeries cost { .kind
        = sheet ? charts::ChartSeries::Kind::smoothLine : charts::ChartSeries::Kind::line };
    charts::ChartSeries budget { .kind = charts::ChartSeries::Kind::line };
    // The index is the horizontal position. A point without a budget adds nothing to the budget
    // series, not a zero: budgets at points 0 and 3 alone give two entries, at x = 0 and x = 3.
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        const RealEstateFinancialEvolutionPoint& point = m_points.at(i);
        cost.points.append({ double(i), point.cumulativeRealCost });
        if (point.estimatedBudget)
            budget.points.append({ double(i), *point.estimatedBudget });
    }
    QPen costPen(kBlue, sheet ? 2.5 : 2);
    costPen.setCapStyle(Qt::RoundCap);
    cost.pen = costPen;
    cost.tips = true;
    QColor fill = kBlue;
    fill.setAlphaF(sheet ? 0.10 : 0.08);
    // Reuses the cost points for the tinted surface under the line, so it has to come after the
    // loop that fills them. It has no outline of its own, and its tips are left unset, unlike
    // those of the two lines.
    const charts::ChartSeries area {
        .kind = charts::ChartSeries::Kind::area, .points = cost.points, .pen = Qt::NoPen, .brush = fill
    };
    drawing.series = { area, cost };
    if (m_reference) {
        // Dividing by the width keeps the dashes equally long in both variants: a width of 2 gives
        // the pattern 3 and 2, a width of 1.5 gives 4 and about 2.67.
        const double width = sheet ? 2 : 1.5;
        QPen dashed(kGrey, width);
        // Dashes are counted in pen widths: 6 px on, 4 px off.
        dashed.setDashPattern({ 6 / width, 4 / width });
        budget.pen = dashed;
        budget.tips = true;
        drawing.series.append(budget);
    }

    // With a largest amount of 200000 the step is 50000 and the top 230000, so the labels read 0,
    // 50k, 100k, 150k and 200k.
    m_scale = costChartScale(m_points);
    for (double value : chartGridValues(m_scale))
        m_leftLabels.append(compactMoney(value, variant));
    const qsizetype n = m_points.size();
    const QList<int> positions = chartLabelPositions(n, costChartLabelStep(n, variant));
    for (int x : positions)
        m_bottomLabels.append(m_points.at(x).label());

    drawing.values = valueAxis(m_scale, m_leftLabels);
    // A single point would make the axis run from 0 to 0; the minimum of 1 gives it a width.
    drawing.along = positionAxis(0, std::max<double>(1, double(n - 1)), positions, m_bottomLabels);
    // Joined with nothing in between, as each line already brings its own div or line break.
    drawing.tooltip = [this](int index) { return tooltipLines(index).join(QString()); };
    m_view = plainView(drawing, this);
    m_view->setObjectName(QStringLiteral("financial_evolution_view"));
    column->addWidget(m_view);
}

// An index outside the points gives an empty list, which the callback joins into an empty text.
QStringList FinancialEvolutionChart::tooltipLines(int index) const
{
    if (index < 0 || index >= m_points.size())
        return {};
    const RealEstateFinancialEvolutionPoint& point = m_points.at(index);
    // The panel keeps a plain tooltip: the values alone.
    const bool sheet = m_variant == CostChartVariant::sheet;
    const auto line = [sheet](const QColor& color, double value) {
        return sheet ? tipLine(color, moneyTnd(value))
                     : moneyTnd(value).toHtmlEscaped() + QStringLiteral("<br>");
    };
    QStringList lines { line(kBlue, point.cumulativeRealCost) };
    // Tested for this point, not for the chart: a month without a budget shows the cost alone even
    // when the reference line is drawn.
    if (point.estimatedBudget)
        lines.append(line(kGrey, *point.estimatedBudget));
    return lines;
}

// Follows the same steps as the cost chart, with one stacked series in place of lines and no
// variants.
SalesEvolutionChart::SalesEvolutionChart(QList<RealEstateSalesEvolutionPoint> points, QWidget* parent)
    : QWidget(parent)
    , m_points(std::move(points))
{
    setObjectName(QStringLiteral("sales_evolution_chart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (m_points.isEmpty()) {
        column->addWidget(emptyBox(this));
        return;
    }
    auto* legend = new QHBoxLayout;
    legend->setSpacing(16);
    legend->addWidget(legendEntry(kBlue, QStringLiteral("Vendues"), false, this));
    legend->addWidget(legendEntry(kAmber, QStringLiteral("Réservées"), false, this));
    legend->addWidget(legendEntry(kLightGrey, QStringLiteral("Disponibles"), false, this));
    legend->addStretch(1);
    column->addLayout(legend);

    charts::ChartSeries bars { .kind = charts::ChartSeries::Kind::stackedBars };
    bars.sets = { { QStringLiteral("Vendues"), kBlue, {} }, { QStringLiteral("Réservées"), kAmber, {} },
        { QStringLiteral("Disponibles"), kLightGrey, {} } };
    // Each point adds one value to each of the three sets, zeros included, so index i means the
    // same month in all of them. The three values add up to the total that salesChartScale
    // measures.
    for (const RealEstateSalesEvolutionPoint& point : std::as_const(m_points)) {
        bars.sets[0].values.append(point.sold);
        bars.sets[1].values.append(point.reserved);
        bars.sets[2].values.append(point.available);
    }
    // Bars 14 px wide whatever the width.
    bars.barPixels = 14;
    bars.tips = true;
    charts::ChartDrawing drawing;
    drawing.series = { bars };

    // The steps are whole numbers held as doubles; rounding to an integer first prints them as
    // plain counts.
    m_scale = salesChartScale(m_points);
    for (double value : chartGridValues(m_scale))
        m_leftLabels.append(QString::number(qRound64(value)));
    // With 12 points the step is 2, so positions 0, 2, 4, 6, 8 and 10 are labelled on an axis from
    // -0.5 to 11.5. A single point gets -0.5 to 0.5, so no minimum width is needed here.
    const qsizetype n = m_points.size();
    const QList<int> positions = chartLabelPositions(n, salesChartLabelStep(n));
    for (int x : positions)
        m_bottomLabels.append(m_points.at(x).label());
    drawing.values = valueAxis(m_scale, m_leftLabels);
    // The bars stand on whole positions; the axis runs half a position beyond each end.
    drawing.along = positionAxis(-0.5, double(n) - 0.5, positions, m_bottomLabels);
    // These lines carry no break of their own, unlike those of the cost chart, so the join adds
    // it.
    drawing.tooltip = [this](int index) { return tooltipLines(index).join(QStringLiteral("<br>")); };
    m_view = plainView(drawing, this);
    m_view->setObjectName(QStringLiteral("sales_evolution_view"));
    column->addWidget(m_view);
}

// The month's label comes first, then the counts in the order of the legend and the stacked sets.
// An index outside the points gives an empty list.
QStringList SalesEvolutionChart::tooltipLines(int index) const
{
    if (index < 0 || index >= m_points.size())
        return {};
    const RealEstateSalesEvolutionPoint& p = m_points.at(index);
    return { p.label(), QStringLiteral("Vendues : %1").arg(p.sold),
        QStringLiteral("Réservées : %1").arg(p.reserved),
        QStringLiteral("Disponibles : %1").arg(p.available) };
}

} // namespace zantiro
