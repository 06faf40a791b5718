#include "features/real_estate/presentation/widgets/real_estate_charts.h"
#include "common/charts/chart_direction.h"

#include "common/widgets/kit/color_bar.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"

#include <QAreaSeries>
#include <QBarSet>
#include <QBoxLayout>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QEvent>
#include <QGraphicsLayout>
#include <QLabel>
#include <QLineSeries>
#include <QSplineSeries>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>

#include <cmath>
#include <utility>

namespace zantiro {

using namespace real_estate_ui;

namespace {

constexpr int kChartHeight = 220;
constexpr int kAnimation = 150;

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

// The category axes take a label once only: repeats get invisible marks added.
QStringList distinct(const QStringList& labels)
{
    QStringList out;
    for (const QString& label : labels) {
        QString shown = label;
        while (out.contains(shown))
            shown += QChar(0x200B);
        out.append(shown);
    }
    return out;
}

QFont axisFont()
{
    QFont f;
    f.setPointSize(9);
    return f;
}

QCategoryAxis* valueAxis(QChart* chart, const ChartScale& scale, const QStringList& labels)
{
    auto* axis = new QCategoryAxis(chart);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(0);
    axis->setRange(0, scale.top);
    const QList<double> values = chartGridValues(scale);
    const QStringList shown = distinct(labels);
    for (qsizetype i = 0; i < values.size(); ++i)
        axis->append(shown.at(i), values.at(i));
    axis->setLineVisible(false);
    axis->setGridLineColor(kPaleGrey);
    axis->setLabelsColor(kGrey);
    axis->setLabelsFont(axisFont());
    return axis;
}

QCategoryAxis* positionAxis(
    QChart* chart, double from, double to, const QList<int>& positions, const QStringList& labels)
{
    auto* axis = new QCategoryAxis(chart);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(from);
    axis->setRange(from, to);
    const QStringList shown = distinct(labels);
    for (qsizetype i = 0; i < positions.size(); ++i)
        axis->append(shown.at(i), positions.at(i));
    axis->setGridLineVisible(false);
    axis->setLineVisible(false);
    axis->setLabelsColor(kGrey);
    axis->setLabelsFont(axisFont());
    return axis;
}

QChartView* plainView(QChart* chart, QWidget* parent)
{
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    // Room on the right for the last month's label, centred on the plot's edge.
    chart->setMargins(QMargins(0, 0, 36, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(kAnimation);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    // The card's white shows through.
    QPalette clear = view->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    clear.setColor(QPalette::Window, Qt::transparent);
    view->setPalette(clear);
    view->setFixedHeight(kChartHeight);
    view->setMouseTracking(true);
    return view;
}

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
    setObjectName(QStringLiteral("financial_evolution_chart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (m_points.isEmpty()) {
        column->addWidget(emptyBox(this));
        return;
    }
    const bool sheet = variant == CostChartVariant::sheet;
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

    auto* chart = new QChart;
    QLineSeries* cost = sheet ? new QSplineSeries(chart) : new QLineSeries(chart);
    auto* under = new QLineSeries(chart);
    auto* budget = new QLineSeries(chart);
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        const RealEstateFinancialEvolutionPoint& point = m_points.at(i);
        cost->append(double(i), point.cumulativeRealCost);
        under->append(double(i), point.cumulativeRealCost);
        if (point.estimatedBudget)
            budget->append(double(i), *point.estimatedBudget);
    }
    QPen costPen(kBlue, sheet ? 2.5 : 2);
    costPen.setCapStyle(Qt::RoundCap);
    cost->setPen(costPen);
    auto* area = new QAreaSeries(under);
    QColor fill = kBlue;
    fill.setAlphaF(sheet ? 0.10 : 0.08);
    area->setBrush(fill);
    area->setPen(Qt::NoPen);
    chart->addSeries(area);
    chart->addSeries(cost);
    if (m_reference) {
        const double width = sheet ? 2 : 1.5;
        QPen dashed(kGrey, width);
        // Dashes are counted in pen widths: 6 px on, 4 px off.
        dashed.setDashPattern({ 6 / width, 4 / width });
        budget->setPen(dashed);
        chart->addSeries(budget);
    } else {
        delete budget;
    }

    m_scale = costChartScale(m_points);
    for (double value : chartGridValues(m_scale))
        m_leftLabels.append(compactMoney(value, variant));
    const qsizetype n = m_points.size();
    const QList<int> positions = chartLabelPositions(n, costChartLabelStep(n, variant));
    for (int x : positions)
        m_bottomLabels.append(m_points.at(x).label());

    QCategoryAxis* left = valueAxis(chart, m_scale, m_leftLabels);
    QCategoryAxis* bottom
        = positionAxis(chart, 0, std::max<double>(1, double(n - 1)), positions, m_bottomLabels);
    m_view = plainView(chart, this);
    charts::addDirectedAxes(m_view, left, bottom);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(left);
        series->attachAxis(bottom);
    }
    m_view->setObjectName(QStringLiteral("financial_evolution_view"));
    const auto showTip = [this](const QPointF& point, bool state) {
        if (!state) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(), tooltipLines(qRound(point.x())).join(QString()), m_view);
    };
    connect(cost, &QLineSeries::hovered, this, showTip);
    if (m_reference)
        connect(budget, &QLineSeries::hovered, this, showTip);
    column->addWidget(m_view);
}

QStringList FinancialEvolutionChart::tooltipLines(int index) const
{
    if (index < 0 || index >= m_points.size())
        return {};
    const RealEstateFinancialEvolutionPoint& point = m_points.at(index);
    // The panel keeps a plain tooltip: the values alone.
    const bool sheet = m_variant == CostChartVariant::sheet;
    const auto line = [sheet](const QColor& color, double value) {
        return sheet ? tipLine(color, realEstateMoney(value))
                     : realEstateMoney(value).toHtmlEscaped() + QStringLiteral("<br>");
    };
    QStringList lines { line(kBlue, point.cumulativeRealCost) };
    if (point.estimatedBudget)
        lines.append(line(kGrey, *point.estimatedBudget));
    return lines;
}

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

    auto* chart = new QChart;
    auto* sold = new QBarSet(QStringLiteral("Vendues"));
    auto* reserved = new QBarSet(QStringLiteral("Réservées"));
    auto* available = new QBarSet(QStringLiteral("Disponibles"));
    for (const RealEstateSalesEvolutionPoint& point : std::as_const(m_points)) {
        sold->append(point.sold);
        reserved->append(point.reserved);
        available->append(point.available);
    }
    const QList<std::pair<QBarSet*, QColor>> sets { { sold, kBlue }, { reserved, kAmber },
        { available, kLightGrey } };
    auto* bars = new QStackedBarSeries(chart);
    for (const auto& [set, color] : sets) {
        set->setColor(color);
        set->setBorderColor(color);
        bars->append(set);
    }
    chart->addSeries(bars);
    m_bars = bars;

    m_scale = salesChartScale(m_points);
    for (double value : chartGridValues(m_scale))
        m_leftLabels.append(QString::number(qRound64(value)));
    const qsizetype n = m_points.size();
    const QList<int> positions = chartLabelPositions(n, salesChartLabelStep(n));
    for (int x : positions)
        m_bottomLabels.append(m_points.at(x).label());
    QCategoryAxis* left = valueAxis(chart, m_scale, m_leftLabels);
    // The bars stand on whole positions; the axis runs half a position beyond each end.
    QCategoryAxis* bottom = positionAxis(chart, -0.5, double(n) - 0.5, positions, m_bottomLabels);
    m_view = plainView(chart, this);
    charts::addDirectedAxes(m_view, left, bottom);
    bars->attachAxis(left);
    bars->attachAxis(bottom);

    m_view->setObjectName(QStringLiteral("sales_evolution_view"));
    m_view->installEventFilter(this);
    connect(bars, &QAbstractBarSeries::hovered, this, [this](bool state, int index, QBarSet*) {
        if (!state) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(), tooltipLines(index).join(QStringLiteral("<br>")), m_view);
    });
    column->addWidget(m_view);
}

QStringList SalesEvolutionChart::tooltipLines(int index) const
{
    if (index < 0 || index >= m_points.size())
        return {};
    const RealEstateSalesEvolutionPoint& p = m_points.at(index);
    return { p.label(), QStringLiteral("Vendues : %1").arg(p.sold),
        QStringLiteral("Réservées : %1").arg(p.reserved),
        QStringLiteral("Disponibles : %1").arg(p.available) };
}

bool SalesEvolutionChart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::Resize)
        fitBars();
    return QWidget::eventFilter(watched, event);
}

// Bars 14 px wide whatever the width: the series counts its width in shares of a position.
void SalesEvolutionChart::fitBars()
{
    if (!m_bars || m_points.isEmpty() || !m_view)
        return;
    const double perPoint = m_view->chart()->plotArea().width() / double(m_points.size());
    if (perPoint > 0)
        m_bars->setBarWidth(std::min(1.0, 14.0 / perPoint));
}

} // namespace zantiro
