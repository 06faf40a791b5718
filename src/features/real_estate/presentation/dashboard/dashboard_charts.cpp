/*
 * Builds the dashboard's three charts: turnover against collections by month, turnover by project,
 * and the collections expected. Each constructor keeps its rows, stops at a centred message when
 * there are none, and otherwise fills a ChartDrawing that dashboardChartView() turns into a child
 * view. Axis and legend texts are also kept in members, so the accessors can tell what was drawn.
 * After construction only a resize changes the picture: the donut moves its legend, and the
 * forecast names more or fewer of its months.
 */
#include "features/real_estate/presentation/dashboard/dashboard_charts.h"
#include "common/charts/chart_view.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/kit/color_bar.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "core/util/joined_fields.h"
#include "core/util/reading_order.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace zantiro {

namespace {

constexpr int kDashboardChartHeight = 240;
// What the amounts' axis and the chart's margins take of its width, and the least gap between
// two month labels.
constexpr int kAxesAllowance = 72;
constexpr int kLabelGap = 8;
const QColor kChartBlue = AppTheme::colors().statusBlue;
const QColor kGrid = AppTheme::colors().rule;

QLabel* dashboardEmptyBox(const QString& words, QWidget* parent)
{
    auto* label = new QLabel(words, parent);
    label->setObjectName(QStringLiteral("chart_empty"));
    label->setAlignment(Qt::AlignCenter);
    // At least as tall as a drawn chart, so a card without data does not collapse beside the
    // others.
    label->setMinimumHeight(kDashboardChartHeight);
    setRole(label, Role::muted);
    return label;
}

QFont smallFont()
{
    QFont f;
    f.setPointSize(8);
    return f;
}

// Appends each grid label's text to `labels` as well as to the axis, so the caller's list must
// exist and start empty. For values up to 200 the labels stand at 0, 50, 100, 150 and 200, and the
// top at 230 has none.
charts::ChartAxis amountAxis(const DashboardScale& scale, QStringList* labels)
{
    charts::ChartAxis axis { .from = scale.bottom, .to = scale.top, .start = scale.bottom };
    for (const double value : dashboardGridValues(scale)) {
        labels->append(dashboardCompactAmount(value));
        axis.labels.append({ labels->last(), value });
    }
    axis.gridColor = kGrid;
    axis.labelsColor = real_estate_ui::kGrey;
    axis.labelsFont = smallFont();
    return axis;
}

charts::ChartAxis monthAxis(qsizetype count, const QList<int>& positions, const QStringList& labels)
{
    // Each month sits on its own index with half a unit on either side, so the first and last bars
    // are not cut: 12 months run from -0.5 to 11.5.
    charts::ChartAxis axis { .from = -0.5, .to = double(count) - 0.5, .start = -0.5 };
    // The two lists run in parallel: labels.at(i) names the month at positions.at(i), so there
    // must be at least as many labels as positions.
    for (qsizetype i = 0; i < positions.size(); ++i)
        axis.labels.append({ labels.at(i), double(positions.at(i)) });
    axis.gridVisible = false;
    axis.labelsColor = real_estate_ui::kGrey;
    axis.labelsFont = smallFont();
    return axis;
}

// Sets the margins on the caller's drawing before it is drawn, so a value put there earlier is
// lost. The series or pie, the axes and the tooltip must already be filled in.
QWidget* dashboardChartView(charts::ChartDrawing& drawing, QWidget* parent)
{
    drawing.margins = QMargins(0, 0, 24, 0);
    QWidget* view = charts::drawChart(drawing, parent);
    // The card's white shows through.
    QPalette clear = view->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    clear.setColor(QPalette::Window, Qt::transparent);
    view->setPalette(clear);
    view->setMinimumHeight(kDashboardChartHeight);
    // Qt reports mouse moves to a widget without a pressed button only when tracking is on, which
    // hovering over the bars needs.
    view->setMouseTracking(true);
    return view;
}

} // namespace

LegendDot::LegendDot(const QColor& colour, const QString& label, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("legend_dot"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* mark = new ColorBar(colour, 2, this);
    mark->setFixedSize(10, 10);
    row->addWidget(mark, 0, Qt::AlignVCenter);
    auto* text = new QLabel(label, this);
    setRole(text, Role::muted);
    row->addWidget(text);
}

CaEvolutionChart::CaEvolutionChart(QList<RealEstateCaEvolutionPoint> points, QWidget* parent)
    : QWidget(parent)
    , m_points(std::move(points))
{
    setObjectName(QStringLiteral("ca_evolution_chart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // With no months the constructor ends here: m_view stays null, the label lists stay empty and
    // the scale keeps its default of 0 to 1.
    if (m_points.isEmpty()) {
        column->addWidget(dashboardEmptyBox(QStringLiteral("Aucune donnée"), this));
        return;
    }
    auto* legend = new QHBoxLayout;
    legend->setSpacing(16);
    legend->addWidget(new LegendDot(kChartBlue, QStringLiteral("CA (TTC)"), this));
    legend->addWidget(new LegendDot(real_estate_ui::kGreen, QStringLiteral("Encaissements"), this));
    legend->addStretch(1);
    column->addLayout(legend);

    charts::ChartSeries bars { .kind = charts::ChartSeries::Kind::bars, .tips = true };
    // The order matters: the loop below fills set 0 with the turnover and set 1 with the
    // collections. Names and colours repeat those of the legend above.
    bars.sets = { { QStringLiteral("CA (TTC)"), kChartBlue, {} },
        { QStringLiteral("Encaissements"), real_estate_ui::kGreen, {} } };
    // Both measures go into one list, so that a single scale fits the larger of the two and the
    // bars of a month can be compared.
    QList<double> values;
    for (const RealEstateCaEvolutionPoint& point : std::as_const(m_points)) {
        bars.sets[0].values.append(point.cumulativeCa);
        bars.sets[1].values.append(point.cumulativeCollected);
        values << point.cumulativeCa << point.cumulativeCollected;
    }
    charts::ChartDrawing drawing;
    drawing.series = { bars };
    m_scale = dashboardScale(values);
    drawing.values = amountAxis(m_scale, &m_leftLabels);
    // With 12 months the step is 2, which names positions 0, 2, 4, 6, 8 and 10.
    m_bottomPositions = dashboardLabelPositions(m_points.size());
    for (const int x : std::as_const(m_bottomPositions))
        m_bottomLabels.append(m_points.at(x).label());
    drawing.along = monthAxis(m_points.size(), m_bottomPositions, m_bottomLabels);
    // The lambda holds `this`, which works because the view is a child of this widget and does not
    // outlive it.
    drawing.tooltip = [this](int index) { return tooltipLines(index).join(QLatin1Char('\n')); };
    m_view = dashboardChartView(drawing, this);
    m_view->setObjectName(QStringLiteral("ca_evolution_view"));
    column->addWidget(m_view, 1);
}

// The index counts months, not the labels on the axis, so a month without a label still has its
// lines. Out of range it gives an empty list, which the tooltip joins into an empty text.
QStringList CaEvolutionChart::tooltipLines(int index) const
{
    if (index < 0 || index >= m_points.size())
        return {};
    const RealEstateCaEvolutionPoint& point = m_points.at(index);
    return { point.label(), QStringLiteral("CA : ") + realEstateUnitMoney(point.cumulativeCa),
        QStringLiteral("Encaissé : ") + realEstateUnitMoney(point.cumulativeCollected) };
}

CaByProjectDonut::CaByProjectDonut(QList<RealEstateCaByProject> rows, QWidget* parent)
    : QWidget(parent)
    , m_rows(std::move(rows))
{
    setObjectName(QStringLiteral("ca_by_project_donut"));
    // Without rows m_layout and m_view stay null; place() tests the first of them, since resize
    // events still reach the empty widget.
    if (m_rows.isEmpty()) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(dashboardEmptyBox(QStringLiteral("Aucune vente enregistrée"), this));
        return;
    }
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    // The width decides the arrangement, not the other way round.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);

    charts::ChartPie pie { .size = 0.9, .hole = 0.55 };
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const RealEstateCaByProject& row = m_rows.at(i);
        const std::optional<QString> title = donutTitle(row.sharePercent);
        QFont bold = smallFont();
        bold.setBold(true);
        // A section under 8 % carries the project's name as its label but keeps it hidden; from 8
        // % on it shows its share, such as "23%". The arc is sized from the turnover, the title
        // comes from the share given with the row.
        pie.slices.append({ .label = title.value_or(shownField(row.projectName)),
            .value = donutSectionValue(row.ca),
            .color = donutColour(i),
            .borderColor = AppTheme::colors().surface,
            .borderWidth = 2, // the gap between sections
            .labelVisible = title.has_value(),
            .labelAlongRing = true,
            .labelColor = AppTheme::colors().onPrimary,
            .labelFont = bold });
    }
    charts::ChartDrawing drawing;
    drawing.pie = pie;
    m_view = dashboardChartView(drawing, this);
    m_view->setObjectName(QStringLiteral("ca_by_project_view"));
    // The width of 200 is also the lower limit place() uses when it narrows the view.
    m_view->setMinimumSize(200, 200);
    m_view->setMaximumHeight(kDashboardChartHeight);
    m_layout->addWidget(m_view, 0);

    auto* legend = new QWidget(this);
    legend->setObjectName(QStringLiteral("donut_legend"));
    auto* lines = new QVBoxLayout(legend);
    lines->setContentsMargins(0, 0, 0, 0);
    // Goes through the rows in the same order as the sections, since donutColour(i) is what ties a
    // legend mark to its section.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const RealEstateCaByProject& row = m_rows.at(i);
        auto* line = new QWidget(legend);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        auto* mark = new ColorBar(donutColour(i), 2, line);
        mark->setFixedSize(10, 10);
        layout->addWidget(mark, 0, Qt::AlignTop);
        // The name whole, wrapped when long, and its figures under it: beside the donut the legend
        // has too little room for both on one line.
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(0);
        auto* name = new QLabel(line);
        name->setObjectName(QStringLiteral("donut_legend_name"));
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);
        name->setText(shownField(row.projectName));
        keepAlignedToLayout(name, Qt::AlignLeft);
        texts->addWidget(name);
        const QString figures = fixedDecimals(row.sharePercent, 0) + QStringLiteral("% (")
            + realEstateUnitMoney(row.ca) + QStringLiteral(")");
        // Created without text: the callback given to followLayoutDirection() below sets it, as
        // the figures have to be arranged for the label's reading direction.
        auto* share = new QLabel(line);
        share->setObjectName(QStringLiteral("donut_legend_figures"));
        share->setTextFormat(Qt::PlainText);
        share->setWordWrap(true);
        setRole(share, Role::muted);
        keepAlignedToLayout(share, Qt::AlignLeft);
        // Set off left to right in an Arabic window: wrapped there as a right-to-left paragraph,
        // its lines stood taller than the label measured and the last one was cut.
        followLayoutDirection(
            share, [share, figures] { share->setText(keepReadingOrder(figures, share->layoutDirection())); });
        texts->addWidget(share);
        layout->addLayout(texts, 1);
        // Name and figures on one line for legendLines(), although the legend shows them one under
        // the other, and without the marks of the reading order.
        m_legendLines.append(shownField(row.projectName) + QLatin1Char(' ') + figures);
        lines->addWidget(line);
    }
    lines->addStretch(1);
    m_layout->addWidget(legend, 1);
    // A first arrangement from the present width; resizeEvent() repeats it with each new one.
    place(width());
}

// This and the two accessors below work from the rows with the same functions as the constructor,
// so their entries match the drawn sections one for one and in order.
QList<double> CaByProjectDonut::sectionValues() const
{
    QList<double> values;
    for (const RealEstateCaByProject& row : m_rows)
        values.append(donutSectionValue(row.ca));
    return values;
}

QList<QColor> CaByProjectDonut::sectionColours() const
{
    QList<QColor> colours;
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        colours.append(donutColour(i));
    return colours;
}

QStringList CaByProjectDonut::sectionTitles() const
{
    QStringList titles;
    for (const RealEstateCaByProject& row : m_rows)
        titles.append(donutTitle(row.sharePercent).value_or(QString()));
    return titles;
}

void CaByProjectDonut::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(event->size().width());
}

// Puts the legend beside or below the donut for the given width. It changes only the direction and
// the view's greatest width, so it can run again at any resize without rebuilding a widget.
void CaByProjectDonut::place(int width)
{
    if (!m_layout)
        return;
    m_beside = donutBesideLegend(width);
    m_layout->setDirection(m_beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Beside the legend the donut takes at most half: 250 of 500, but 200 of 380, as half would be
    // under its minimum. From 360 down the legend goes below and the limit is lifted, which undoes
    // an earlier one.
    if (m_view)
        m_view->setMaximumWidth(m_beside ? std::max(200, width / 2) : QWIDGETSIZE_MAX);
}

CashForecastChart::CashForecastChart(QList<RealEstateCashForecastPoint> points, QWidget* parent)
    : QWidget(parent)
    , m_points(std::move(points))
{
    setObjectName(QStringLiteral("cash_forecast_chart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // As in the other charts, m_view stays null without rows, and labelMonths() and resizeEvent()
    // both have to allow for that.
    if (m_points.isEmpty()) {
        column->addWidget(dashboardEmptyBox(QStringLiteral("Aucune échéance à venir"), this));
        return;
    }
    charts::ChartSeries bars { .kind = charts::ChartSeries::Kind::bars, .tips = true };
    bars.sets = { { QStringLiteral("Encaissements prévus"), kChartBlue, {} } };
    QList<double> values;
    for (const RealEstateCashForecastPoint& point : std::as_const(m_points)) {
        bars.sets[0].values.append(point.expectedCollections);
        values << point.expectedCollections;
    }
    charts::ChartDrawing drawing;
    drawing.series = { bars };
    m_scale = dashboardScale(values);
    drawing.values = amountAxis(m_scale, &m_leftLabels);
    // Every month is named at first, and m_step records it so that labelMonths() acts only once a
    // resize asks for another spacing.
    m_step = 1;
    for (qsizetype x = 0; x < m_points.size(); ++x)
        m_bottomLabels << m_points.at(x).label();
    // The axis is asked for without labels; the loop below adds one per month, at the month's own
    // index.
    drawing.along = monthAxis(m_points.size(), {}, {});
    for (qsizetype x = 0; x < m_points.size(); ++x)
        drawing.along.labels.append({ m_bottomLabels.at(x), double(x) });
    drawing.tooltip = [this](int index) { return tooltipLines(index).join(QLatin1Char('\n')); };
    m_view = dashboardChartView(drawing, this);
    m_view->setObjectName(QStringLiteral("cash_forecast_view"));
    column->addWidget(m_view, 1);
}

// Names one month in every `step`, from the first: a step of 2 over six months names 0, 2 and 4.
// The step must be at least 1 or the loop would not advance; resizeEvent() clamps it.
void CashForecastChart::labelMonths(int step)
{
    // Most resizes keep the same spacing, and the view is then left alone.
    if (step == m_step || !m_view)
        return;
    m_step = step;
    // Rebuilt from the points rather than thinned from the present labels, so that names come back
    // when the chart widens again.
    m_bottomLabels.clear();
    QList<charts::AxisLabel> labels;
    for (qsizetype x = 0; x < m_points.size(); x += step) {
        m_bottomLabels << m_points.at(x).label();
        labels.append({ m_bottomLabels.last(), double(x) });
    }
    charts::relabelAlong(m_view, labels);
}

// The chart cuts a label wider than its month's room ("Jan 2…"): beside the open sidebar the
// card is too narrow for six, so one in every two is named.
void CashForecastChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the division by the number of months, and the clamp up to that number, from meeting a
    // zero.
    if (m_points.isEmpty())
        return;
    // The same font as monthAxis() gives the labels; a different one here would make the measured
    // widths wrong.
    const QFontMetrics metrics(smallFont());
    int widest = 0;
    for (const RealEstateCashForecastPoint& point : std::as_const(m_points))
        widest = std::max(widest, metrics.horizontalAdvance(point.label()));
    // Never less than 1 before the division, so the room stays positive even when the widget is
    // narrower than the axes' allowance.
    const double room = double(std::max(1, width() - kAxesAllowance)) / double(m_points.size());
    // At a width of 372 six months have 50 each; a widest label of 45 plus the gap of 8 needs 53,
    // so the step is 2. At 432 they have 60 each and all are named. The upper bound still leaves
    // the first month its name.
    const int step = std::clamp(int(std::ceil((widest + kLabelGap) / room)), 1, int(m_points.size()));
    labelMonths(step);
}

// Takes the month's index whatever the spacing of the labels, so a month left unnamed under its
// bar still shows its name in the tip.
QStringList CashForecastChart::tooltipLines(int index) const
{
    if (index < 0 || index >= m_points.size())
        return {};
    const RealEstateCashForecastPoint& point = m_points.at(index);
    return { point.label(), realEstateUnitMoney(point.expectedCollections) };
}

} // namespace zantiro
