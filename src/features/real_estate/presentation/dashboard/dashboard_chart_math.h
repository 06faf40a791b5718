#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// A bar chart's vertical axis: from `bottom` to `top`, a grid line and a label at each multiple of
// `step` between them.
struct DashboardScale {
    double bottom = 0;
    double top = 1;
    double step = 1;
    bool operator==(const DashboardScale&) const = default;
};

// m the largest of 0 and the values: top m * 1.15 and step m / 4, or 0 to 1 by 1 when m is 0; the
// axis starts at the lowest value when one is negative.
DashboardScale dashboardScale(const QList<double>& values);
// The multiples of the step within the axis, bottom to top.
QList<double> dashboardGridValues(const DashboardScale& scale);

// 2500000 -> "2.5M", -12400 -> "-12k", 950 -> "950": decimal point, no grouping.
QString dashboardCompactAmount(double value);

// Every point up to 7, beyond one in every ceil(n / 6), from the first.
QList<int> dashboardLabelPositions(qsizetype pointCount);

// The donut: a turnover of 0 or less keeps a hair-thin section; seven colours, repeated from the
// eighth project; a title ("23%") from a share of 8 %.
double donutSectionValue(double ca);
QColor donutColour(qsizetype index);
std::optional<QString> donutTitle(double sharePercent);
// The legend stands beside the donut above this width, below it otherwise.
bool donutBesideLegend(int width);

} // namespace zantiro
