/*
 * Turns a ChartDrawing into a Qt Charts view and can later replace the labels of its bottom axis.
 * A pie takes a short path without axes; otherwise build() creates the series, then the axes, then
 * the view, and only then places the axes and attaches the series to them. Two things stay live
 * afterwards: AxisDirection follows the view's reading direction, and fitBars() recomputes bar
 * widths as the plot area changes. Qt's parent and chart ownership frees the objects, and the
 * drawing itself is not kept after build() returns.
 */
#include "modules/charts/chart_builder.h"

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QEvent>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QSplineSeries>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <utility>

namespace zantiro::charts {

namespace {

// Keeps a chart's two axes reading in its view's direction: left to right, the value axis at the
// left and the axis along the bottom from the left; right to left, the value axis at the right
// and the first position at the right. The chart's margins at the start are left to right's and
// swap sides with it. Lives as the view's child and watches that view only.
class AxisDirection : public QObject {
public:
    // The chart's margins are read here once as the left-to-right ones, so plainView() must have
    // set them before this is constructed.
    AxisDirection(QChartView* view, QAbstractAxis* values, QAbstractAxis* along)
        : QObject(view)
        , m_view(view)
        , m_values(values)
        , m_along(along)
        , m_margins(view->chart()->margins())
    {
        // Without the filter, a direction change after construction would go unnoticed, since
        // place() is otherwise called only by build().
        view->installEventFilter(this);
    }

    // With first set, adds both axes to the chart; later calls only move what has changed sides.
    // It must run once with first set before any series is attached, because a series can attach
    // only to an axis its chart already has.
    void place(bool first)
    {
        QChart* chart = m_view->chart();
        // The axes are guarded pointers, so one deleted elsewhere reads as null and the call does
        // nothing.
        if (!chart || !m_values || !m_along)
            return;
        const bool rtl = m_view->layoutDirection() == Qt::RightToLeft;
        const Qt::Alignment side = rtl ? Qt::AlignRight : Qt::AlignLeft;
        if (first) {
            chart->addAxis(m_values, side);
            chart->addAxis(m_along, Qt::AlignBottom);
        } else if (m_values->alignment() != side) {
            // An axis keeps its side once added: take it out and add it again, with its series.
            QList<QAbstractSeries*> shown;
            // Gathered before the removal, which detaches the series and would leave nothing to
            // tell which ones used this axis.
            for (QAbstractSeries* series : chart->series()) {
                if (series->attachedAxes().contains(m_values))
                    shown.append(series);
            }
            // Removal hands the axis back to the caller without deleting it, and adding it again
            // returns it to the chart.
            chart->removeAxis(m_values);
            chart->addAxis(m_values, side);
            for (QAbstractSeries* series : std::as_const(shown))
                series->attachAxis(m_values);
        }
        m_along->setReverse(rtl);
        // Swapped from the stored margins, not the current ones, so repeated changes do not add
        // up: left 10 and right 4 become left 4 and right 10, and return exactly.
        chart->setMargins(rtl
                ? QMargins(m_margins.right(), m_margins.top(), m_margins.left(), m_margins.bottom())
                : m_margins);
        if (!first) {
            // The chart lays its axes out again on a resize only.
            chart->layout()->invalidate();
            // activate() does nothing on a layout that still counts as valid, so it has to follow
            // invalidate().
            chart->layout()->activate();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::LayoutDirectionChange)
            place(false);
        // The base class returns false, so the view still receives the event and handles it as
        // usual.
        return QObject::eventFilter(watched, event);
    }

private:
    QChartView* m_view;
    QPointer<QAbstractAxis> m_values;
    QPointer<QAbstractAxis> m_along;
    QMargins m_margins;
};

// Bars a fixed number of pixels wide whatever the view's width: a series counts its bars' width
// in shares of a position. Fitted once the chart laid its plot out, not on the view's resize,
// which comes before it and left the bars fitted to the width before.
void fitBars(QChart* chart, QAbstractBarSeries* bars, qsizetype positions, double pixels)
{
    // Guards the division below: with no positions there is no bar to size.
    if (positions <= 0)
        return;
    // For a plot 600 pixels wide with 12 positions, each has 50 pixels, so bars of 20 pixels get a
    // width of 0.4. On a narrow plot the share stops at 1.0, where a position is full. With the
    // series as context, the connection ends when the series is destroyed.
    QObject::connect(chart, &QChart::plotAreaChanged, bars, [bars, positions, pixels](const QRectF& plot) {
        const double perPosition = plot.width() / double(positions);
        if (perPosition > 0)
            bars->setBarWidth(std::min(1.0, pixels / perPosition));
    });
}

// The category axes refuse a label twice: repeats get invisible marks appended.
QString distinctLabel(QString label, const QStringList& taken)
{
    // Given "M" three times, the second gets one zero-width space and the third two. The loop ends
    // because each pass makes the text longer than before and the taken list is finite.
    while (taken.contains(label))
        label.append(QChar(0x200B));
    return label;
}

void appendLabels(QCategoryAxis* axis, const QList<AxisLabel>& labels)
{
    // The taken labels are read again for each one, so repeats within the same list are seen. Each
    // category must end above the one before it, so the labels have to come in ascending position.
    for (const AxisLabel& label : labels)
        axis->append(distinctLabel(label.text, axis->categoriesLabels()), label.at);
}

// The chart is the axis's parent from the start, so it is owned even before place() adds it. Unset
// colours and fonts are skipped, which leaves the chart's own in force.
QAbstractAxis* axisOf(const ChartAxis& drawn, QChart* chart)
{
    QAbstractAxis* axis = nullptr;
    if (drawn.kind == ChartAxis::Kind::figures) {
        auto* figures = new QValueAxis(chart);
        figures->setRange(drawn.from, drawn.to);
        axis = figures;
    } else {
        auto* labelled = new QCategoryAxis(chart);
        // Puts a label exactly at its value; by default it would be centred in the span that ends
        // there.
        labelled->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        if (drawn.start)
            labelled->setStartValue(*drawn.start);
        labelled->setRange(drawn.from, drawn.to);
        appendLabels(labelled, drawn.labels);
        axis = labelled;
    }
    if (!drawn.labelsVisible)
        axis->setLabelsVisible(false);
    axis->setLineVisible(drawn.lineVisible);
    if (!drawn.gridVisible)
        axis->setGridLineVisible(false);
    if (drawn.gridColor.isValid())
        axis->setGridLineColor(drawn.gridColor);
    if (drawn.labelsColor.isValid())
        axis->setLabelsColor(drawn.labelsColor);
    if (drawn.labelsFont)
        axis->setLabelsFont(*drawn.labelsFont);
    return axis;
}

void showTip(QChartView* view, const std::function<QString(int)>& tooltip, int index, bool state)
{
    // Hovering reports both entry and exit; the tip is hidden on exit without asking for a text.
    if (!state) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(QCursor::pos(), tooltip(index), view);
}

QXYSeries* lineOf(const ChartSeries& drawn, QChart* chart)
{
    // The cast gives both branches a common type, which the conditional operator needs.
    QXYSeries* line = drawn.kind == ChartSeries::Kind::smoothLine
        ? static_cast<QXYSeries*>(new QSplineSeries(chart))
        : new QLineSeries(chart);
    line->append(drawn.points);
    return line;
}

// Makes one series, not yet added to the chart. Bars sized in pixels are also noted in fitted,
// with a pointer into the drawing that is valid only while build() runs.
QAbstractSeries* seriesOf(const ChartSeries& drawn, QChart* chart,
    QList<std::pair<QAbstractBarSeries*, const ChartSeries*>>* fitted)
{
    switch (drawn.kind) {
    case ChartSeries::Kind::line:
    case ChartSeries::Kind::smoothLine: {
        QXYSeries* line = lineOf(drawn, chart);
        line->setPen(drawn.pen);
        return line;
    }
    case ChartSeries::Kind::area: {
        // The area does not own its boundary line, so the line is parented to the chart to be
        // freed with it.
        auto* under = new QLineSeries(chart);
        under->append(drawn.points);
        auto* area = new QAreaSeries(under);
        area->setBrush(drawn.brush);
        area->setPen(drawn.pen);
        return area;
    }
    case ChartSeries::Kind::bars:
    case ChartSeries::Kind::stackedBars: {
        QAbstractBarSeries* bars = drawn.kind == ChartSeries::Kind::bars
            ? static_cast<QAbstractBarSeries*>(new QBarSeries(chart))
            : new QStackedBarSeries(chart);
        for (const ChartSeries::BarSet& drawnSet : drawn.sets) {
            auto* set = new QBarSet(drawnSet.name);
            set->append(drawnSet.values);
            if (drawnSet.color.isValid()) {
                set->setColor(drawnSet.color);
                // The border takes the fill's colour, so no outline of another colour shows around
                // the bars.
                set->setBorderColor(drawnSet.color);
            }
            bars->append(set);
        }
        // A width in pixels wins over the share, and has to wait until the plot's width is known.
        if (drawn.barPixels > 0)
            fitted->append({ bars, &drawn });
        else if (drawn.barWidth != bars->barWidth())
            bars->setBarWidth(drawn.barWidth);
        return bars;
    }
    }
    return nullptr;
}

QPieSeries* pieOf(const ChartPie& drawn, QChart* chart)
{
    auto* pie = new QPieSeries(chart);
    pie->setPieSize(drawn.size);
    // Both sizes are shares of the same space, not of each other: size 0.7 with hole 0.35 leaves a
    // hole half as wide as the pie.
    pie->setHoleSize(drawn.hole);
    for (const PieSlice& drawnSlice : drawn.slices) {
        auto* slice = new QPieSlice(drawnSlice.label, drawnSlice.value, pie);
        slice->setBrush(drawnSlice.color);
        slice->setPen(QPen(drawnSlice.borderColor, drawnSlice.borderWidth));
        slice->setLabelVisible(drawnSlice.labelVisible);
        if (drawnSlice.labelVisible) {
            slice->setLabelPosition(
                drawnSlice.labelAlongRing ? QPieSlice::LabelInsideNormal : QPieSlice::LabelInsideHorizontal);
            slice->setLabelColor(drawnSlice.labelColor);
            slice->setLabelFont(drawnSlice.labelFont);
        }
        pie->append(slice);
    }
    return pie;
}

QChartView* plainView(QChart* chart, const ChartDrawing& drawing, QWidget* parent)
{
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setBackgroundRoundness(0);
    chart->setMargins(drawing.margins);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    if (drawing.animationMs > 0) {
        chart->setAnimationOptions(QChart::SeriesAnimations);
        chart->setAnimationDuration(drawing.animationMs);
    }
    // The view takes ownership of the chart, so deleting the view frees the chart with its series
    // and axes.
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    return view;
}

} // namespace

QWidget* QtChartBuilder::build(const ChartDrawing& drawing, QWidget* parent)
{
    auto* chart = new QChart;
    // A pie has no axes, so the series, axes and tooltip of the drawing are ignored when one is
    // given.
    if (drawing.pie) {
        chart->addSeries(pieOf(*drawing.pie, chart));
        return plainView(chart, drawing, parent);
    }
    QList<QAbstractSeries*> tipped;
    QList<std::pair<QAbstractBarSeries*, const ChartSeries*>> fitted;
    for (const ChartSeries& drawn : drawing.series) {
        QAbstractSeries* series = seriesOf(drawn, chart, &fitted);
        chart->addSeries(series);
        if (drawn.tips)
            tipped.append(series);
    }
    QAbstractAxis* values = axisOf(drawing.values, chart);
    QAbstractAxis* along = axisOf(drawing.along, chart);
    QChartView* view = plainView(chart, drawing, parent);
    (new AxisDirection(view, values, along))->place(true);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(values);
        series->attachAxis(along);
    }
    for (const auto& [bars, drawn] : std::as_const(fitted)) {
        qsizetype positions = 0;
        // The longest set decides: sets of 3 and 5 values count as 5 positions.
        for (const ChartSeries::BarSet& set : drawn->sets)
            positions = std::max(positions, set.values.size());
        fitBars(chart, bars, positions, drawn->barPixels);
    }
    if (drawing.tooltip && !tipped.isEmpty()) {
        // Without tracking, a widget hears mouse moves only while a button is held, and hovering
        // would show nothing.
        view->setMouseTracking(true);
        // Copied because the handlers outlive the drawing, which is only borrowed for this call.
        const std::function<QString(int)> tooltip = drawing.tooltip;
        for (QAbstractSeries* series : std::as_const(tipped)) {
            if (auto* line = qobject_cast<QXYSeries*>(series)) {
                QObject::connect(
                    line, &QXYSeries::hovered, view, [view, tooltip](const QPointF& point, bool state) {
                        // A line reports a point along its path, so x is rounded to the nearest
                        // position: 2.6 asks for the tooltip of 3.
                        showTip(view, tooltip, qRound(point.x()), state);
                    });
            } else if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
                QObject::connect(bars, &QAbstractBarSeries::hovered, view,
                    [view, tooltip](
                        bool state, int index, QBarSet*) { showTip(view, tooltip, index, state); });
            }
        }
    }
    return view;
}

// Changes labels alone; the axis keeps its range and direction. A widget that is no chart view, a
// chart without a bottom axis such as a pie, or a bottom axis of plain figures is left as it is.
void QtChartBuilder::relabelAlong(QWidget* widget, const QList<AxisLabel>& labels)
{
    auto* view = qobject_cast<QChartView*>(widget);
    if (!view || !view->chart())
        return;
    const QList<QAbstractAxis*> axes = view->chart()->axes(Qt::Horizontal);
    auto* along = axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis*>(axes.first());
    if (!along)
        return;
    // The old labels go first, or new ones equal to them would be taken for repeats. The loop
    // walks a copy of the list, so removing from the axis does not disturb it.
    for (const QString& label : along->categoriesLabels())
        along->remove(label);
    appendLabels(along, labels);
}

} // namespace zantiro::charts
