#pragma once

#include "features/analytics/presentation/public/analytics_charts.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::analytics::charts {

// The y scale of a chart from 0: a grid line every interval up to the top.
struct Scale {
    double interval = 1;
    double top = 1;
    bool operator==(const Scale&) const = default;
};

// The line chart leaves 15 % of room above its largest figure, the bar chart 20 %.
inline constexpr double kLineHeadroom = 1.15;
inline constexpr double kBarHeadroom = 1.2;

// largest/4 steps up to largest x headroom; 0..1 by 1 when nothing is above 0.
Scale scaleFor(double largest, double headroom);
double largestOf(const QList<TimeSeriesPoint>& points);
double largestOf(const QList<BarGroup>& groups);

// The values of the grid lines, 0 first, up to the top.
QList<double> gridValues(const Scale& scale);

// Every position up to 7 points, then every ceil(n / 6).
int bottomLabelStep(qsizetype count);
// "dd/MM", or "" without a date.
QString bucketLabel(const std::optional<QDateTime>& bucket);
// The label at a bottom position: none below 0 or at or past the end.
std::optional<QString> positionLabel(const QList<TimeSeriesPoint>& points, double x);

// A figure of a series in its unit; an axis of quantities alone in compact figures without
// currency, else in compact money.
QString formatIn(SeriesUnit unit, double value);
QString axisLabel(double value, bool quantitiesOnly);

// A slice never vanishes: 0 or below is drawn as a sliver.
inline constexpr double kSliver = 0.0001;
double sliceSize(double value);
// "13%" for 12.6 (halves away from 0); nothing below 8 %.
std::optional<QString> sliceLabel(double percent);
QColor paletteColor(qsizetype index);
// At this width or less the donut's legend goes below the ring.
inline constexpr int kDonutSideBySideAbove = 360;
bool donutLegendBelow(int width);

// value / largest clamped to 0..1; 0 when the largest is not above 0.
double ratioOf(double value, double largest);

} // namespace zantiro::analytics::charts
