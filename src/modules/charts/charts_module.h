#pragma once

// What a chart draws, told in plain values, and the module that draws it with Qt Charts. Pages
// compute their figures, labels and tooltips themselves; only the module knows how a chart is
// drawn, so this header includes Qt's value types alone.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QtPlugin>

#include <functional>
#include <optional>

class QWidget;

namespace zantiro::charts {

// A label at a position along an axis.
struct AxisLabel {
    QString text {};
    double at = 0;
};

struct ChartAxis {
    // Labels at chosen positions, or plain figures (shown or not).
    enum class Kind { labelled, figures };
    Kind kind = Kind::labelled;
    double from = 0;
    double to = 1;
    // Where the first label's span starts; the axis's own when unset.
    std::optional<double> start {};
    // In order; a text given twice is kept apart with invisible marks.
    QList<AxisLabel> labels {};
    bool labelsVisible = true;
    bool lineVisible = false;
    bool gridVisible = true;
    // Invalid: the chart's own.
    QColor gridColor {};
    QColor labelsColor {};
    std::optional<QFont> labelsFont {};
};

// A line through its points; an area filled under them; bars of one set per colour, side by side
// or stacked, one bar per position.
struct ChartSeries {
    enum class Kind { line, smoothLine, area, bars, stackedBars };
    Kind kind = Kind::line;
    QList<QPointF> points {};
    QPen pen {};
    QBrush brush {};

    struct BarSet {
        QString name {};
        QColor color {};
        QList<double> values {};
    };
    QList<BarSet> sets {};
    // A bar's width as a share of its position; or, when above 0, in pixels whatever the width.
    double barWidth = 0.5;
    double barPixels = 0;

    // Hovering it shows the tooltip of the position under the pointer.
    bool tips = false;
};

struct PieSlice {
    QString label {};
    double value = 0;
    QColor color {};
    QColor borderColor {};
    qreal borderWidth = 1;
    bool labelVisible = false;
    // Written along the ring's tangent, else level.
    bool labelAlongRing = false;
    QColor labelColor {};
    QFont labelFont {};
};

struct ChartPie {
    double size = 0.7;
    double hole = 0;
    QList<PieSlice> slices {};
};

struct ChartDrawing {
    QList<ChartSeries> series {};
    // The amounts, at the start side of the reading direction; and along the bottom, the first
    // position at the start side. Right to left the margins swap sides.
    ChartAxis values {};
    ChartAxis along {};
    std::optional<ChartPie> pie {};
    // Left to right's.
    QMargins margins {};
    // Series grow into place for this long; 0: at once.
    int animationMs = 0;
    // The tooltip's text at a position ("" hides it).
    std::function<QString(int)> tooltip {};
};

// Draws the chart in a view of its own (a QWidget, a child of the parent), sized and named by the
// caller.
class ChartsModule {
public:
    virtual ~ChartsModule() = default;
    virtual QWidget* build(const ChartDrawing& drawing, QWidget* parent) = 0;
    // Replaces the labels along the bottom of a view it built.
    virtual void relabelAlong(QWidget* view, const QList<AxisLabel>& labels) = 0;
};

} // namespace zantiro::charts

#define ZANTIRO_CHARTS_MODULE_IID "com.zantiro.ChartsModule/1"
Q_DECLARE_INTERFACE(zantiro::charts::ChartsModule, ZANTIRO_CHARTS_MODULE_IID)
