#include "features/real_estate/presentation/dashboard/dashboard_charts.h"
#include "common/charts/chart_direction.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/kit/color_bar.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "core/util/reading_order.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"

#include <QBarSeries>
#include <QBarSet>
#include <QBoxLayout>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QResizeEvent>
#include <QToolTip>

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

// The category axes take a label once only: repeats get invisible marks added.
QString distinctLabel(QString label, const QStringList& taken)
{
    while (taken.contains(label))
        label += QChar(0x200B);
    return label;
}

QCategoryAxis* amountAxis(QChart* chart, const DashboardScale& scale, QStringList* labels)
{
    auto* axis = new QCategoryAxis(chart);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(scale.bottom);
    axis->setRange(scale.bottom, scale.top);
    for (const double value : dashboardGridValues(scale)) {
        const QString label = dashboardCompactAmount(value);
        labels->append(label);
        axis->append(distinctLabel(label, axis->categoriesLabels()), value);
    }
    axis->setLineVisible(false);
    axis->setGridLineColor(kGrid);
    axis->setLabelsColor(real_estate_ui::kGrey);
    axis->setLabelsFont(smallFont());
    return axis;
}

QCategoryAxis* monthAxis(
    QChart* chart, qsizetype count, const QList<int>& positions, const QStringList& labels)
{
    auto* axis = new QCategoryAxis(chart);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(-0.5);
    axis->setRange(-0.5, double(count) - 0.5);
    for (qsizetype i = 0; i < positions.size(); ++i)
        axis->append(distinctLabel(labels.at(i), axis->categoriesLabels()), positions.at(i));
    axis->setGridLineVisible(false);
    axis->setLineVisible(false);
    axis->setLabelsColor(real_estate_ui::kGrey);
    axis->setLabelsFont(smallFont());
    return axis;
}

QChartView* dashboardChartView(QChart* chart, QWidget* parent)
{
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 24, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    // The card's white shows through.
    QPalette clear = view->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    clear.setColor(QPalette::Window, Qt::transparent);
    view->setPalette(clear);
    view->setMinimumHeight(kDashboardChartHeight);
    view->setMouseTracking(true);
    return view;
}

QBarSet* barSet(const QString& name, const QColor& colour)
{
    auto* set = new QBarSet(name);
    set->setColor(colour);
    set->setBorderColor(colour);
    return set;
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

    auto* chart = new QChart;
    QBarSet* ca = barSet(QStringLiteral("CA (TTC)"), kChartBlue);
    QBarSet* collected = barSet(QStringLiteral("Encaissements"), real_estate_ui::kGreen);
    QList<double> values;
    for (const RealEstateCaEvolutionPoint& point : std::as_const(m_points)) {
        ca->append(point.cumulativeCa);
        collected->append(point.cumulativeCollected);
        values << point.cumulativeCa << point.cumulativeCollected;
    }
    auto* bars = new QBarSeries(chart);
    bars->append(ca);
    bars->append(collected);
    chart->addSeries(bars);
    m_scale = dashboardScale(values);
    QCategoryAxis* left = amountAxis(chart, m_scale, &m_leftLabels);
    m_bottomPositions = dashboardLabelPositions(m_points.size());
    for (const int x : std::as_const(m_bottomPositions))
        m_bottomLabels.append(m_points.at(x).label());
    QCategoryAxis* bottom = monthAxis(chart, m_points.size(), m_bottomPositions, m_bottomLabels);
    m_view = dashboardChartView(chart, this);
    charts::addDirectedAxes(m_view, left, bottom);
    bars->attachAxis(left);
    bars->attachAxis(bottom);
    m_view->setObjectName(QStringLiteral("ca_evolution_view"));
    connect(bars, &QAbstractBarSeries::hovered, this, [this](bool state, int index, QBarSet*) {
        if (!state) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(), tooltipLines(index).join(QLatin1Char('\n')), m_view);
    });
    column->addWidget(m_view, 1);
}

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

    auto* chart = new QChart;
    auto* pie = new QPieSeries(chart);
    pie->setHoleSize(0.55);
    pie->setPieSize(0.9);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const RealEstateCaByProject& row = m_rows.at(i);
        QPieSlice* slice = pie->append(row.projectName, donutSectionValue(row.ca));
        slice->setColor(donutColour(i));
        slice->setBorderColor(AppTheme::colors().surface);
        slice->setBorderWidth(2); // the gap between sections
        const std::optional<QString> title = donutTitle(row.sharePercent);
        slice->setProperty("title", title.value_or(QString()));
        if (title) {
            slice->setLabel(*title);
            slice->setLabelVisible(true);
            slice->setLabelPosition(QPieSlice::LabelInsideNormal);
            slice->setLabelColor(AppTheme::colors().onPrimary);
            QFont bold = smallFont();
            bold.setBold(true);
            slice->setLabelFont(bold);
        } else {
            slice->setLabelVisible(false);
        }
    }
    chart->addSeries(pie);
    m_view = dashboardChartView(chart, this);
    m_view->setObjectName(QStringLiteral("ca_by_project_view"));
    m_view->setMinimumSize(200, 200);
    m_view->setMaximumHeight(kDashboardChartHeight);
    m_layout->addWidget(m_view, 0);

    auto* legend = new QWidget(this);
    legend->setObjectName(QStringLiteral("donut_legend"));
    auto* lines = new QVBoxLayout(legend);
    lines->setContentsMargins(0, 0, 0, 0);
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
        name->setText(row.projectName);
        keepAlignedToLayout(name, Qt::AlignLeft);
        texts->addWidget(name);
        const QString figures = fixedDecimals(row.sharePercent, 0) + QStringLiteral("% (")
            + realEstateUnitMoney(row.ca) + QStringLiteral(")");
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
        m_legendLines.append(row.projectName + QLatin1Char(' ') + figures);
        lines->addWidget(line);
    }
    lines->addStretch(1);
    m_layout->addWidget(legend, 1);
    place(width());
}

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

void CaByProjectDonut::place(int width)
{
    if (!m_layout)
        return;
    m_beside = donutBesideLegend(width);
    m_layout->setDirection(m_beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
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
    if (m_points.isEmpty()) {
        column->addWidget(dashboardEmptyBox(QStringLiteral("Aucune échéance à venir"), this));
        return;
    }
    auto* chart = new QChart;
    QBarSet* expected = barSet(QStringLiteral("Encaissements prévus"), kChartBlue);
    QList<double> values;
    for (const RealEstateCashForecastPoint& point : std::as_const(m_points)) {
        expected->append(point.expectedCollections);
        values << point.expectedCollections;
    }
    auto* bars = new QBarSeries(chart);
    bars->append(expected);
    chart->addSeries(bars);
    m_scale = dashboardScale(values);
    QCategoryAxis* left = amountAxis(chart, m_scale, &m_leftLabels);
    m_bottom = monthAxis(chart, m_points.size(), {}, {});
    labelMonths(1);
    m_view = dashboardChartView(chart, this);
    charts::addDirectedAxes(m_view, left, m_bottom);
    bars->attachAxis(left);
    bars->attachAxis(m_bottom);
    m_view->setObjectName(QStringLiteral("cash_forecast_view"));
    connect(bars, &QAbstractBarSeries::hovered, this, [this](bool state, int index, QBarSet*) {
        if (!state) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(), tooltipLines(index).join(QLatin1Char('\n')), m_view);
    });
    column->addWidget(m_view, 1);
}

void CashForecastChart::labelMonths(int step)
{
    if (step == m_step || !m_bottom)
        return;
    m_step = step;
    for (const QString& label : m_bottom->categoriesLabels())
        m_bottom->remove(label);
    m_bottomLabels.clear();
    for (qsizetype x = 0; x < m_points.size(); x += step) {
        const QString label = m_points.at(x).label();
        m_bottomLabels << label;
        m_bottom->append(distinctLabel(label, m_bottom->categoriesLabels()), double(x));
    }
}

// The chart cuts a label wider than its month's room ("Jan 2…"): beside the open sidebar the
// card is too narrow for six, so one in every two is named.
void CashForecastChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_points.isEmpty())
        return;
    const QFontMetrics metrics(smallFont());
    int widest = 0;
    for (const RealEstateCashForecastPoint& point : std::as_const(m_points))
        widest = std::max(widest, metrics.horizontalAdvance(point.label()));
    const double room = double(std::max(1, width() - kAxesAllowance)) / double(m_points.size());
    const int step = std::clamp(int(std::ceil((widest + kLabelGap) / room)), 1, int(m_points.size()));
    labelMonths(step);
}

QStringList CashForecastChart::tooltipLines(int index) const
{
    if (index < 0 || index >= m_points.size())
        return {};
    const RealEstateCashForecastPoint& point = m_points.at(index);
    return { point.label(), realEstateUnitMoney(point.expectedCollections) };
}

} // namespace zantiro
