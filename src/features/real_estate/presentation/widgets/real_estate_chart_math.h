#pragma once

#include "features/real_estate/domain/real_estate_evolution_points.h"

#include <QList>
#include <QString>

namespace zantiro {

// The two places the cost evolution chart is drawn: the budget panel's card and the project
// sheet's overview. They differ in a few drawing settings and in how large amounts are shortened.
enum class CostChartVariant { panel, sheet };

// A chart's vertical scale: from 0 to `top`, a grid line and a label every `step`.
struct ChartScale {
    double top = 1;
    double step = 1;
    bool operator==(const ChartScale&) const = default;
};

// 2500000 -> "2.5M", 12400 -> "12k", 999 -> "999"; the sheet tests the absolute value, so
// -2500000 -> "-2.5M" there and "-2500000" on the panel.
QString compactMoney(double value, CostChartVariant variant);

// Every point labelled up to 6 points (panel) or 7 (sheet); beyond, every ceil(n / 6)-th.
int costChartLabelStep(qsizetype pointCount, CostChartVariant variant);
// m the largest real cost or budget (0 at least): 0 to m * 1.15 with a step of m / 4; 0 to 1 by 1
// when m is 0.
ChartScale costChartScale(const QList<RealEstateFinancialEvolutionPoint>& points);

// m the largest total of sold, reserved and available: 0 to m * 1.15 by ceil(m / 4); 0 to 1 by 1.
ChartScale salesChartScale(const QList<RealEstateSalesEvolutionPoint>& points);
// Every point labelled up to 7 points, beyond every ceil(n / 6)-th.
int salesChartLabelStep(qsizetype pointCount);

// The values of the left labels, bottom to top: 0, step, 2 step... up to the top.
QList<double> chartGridValues(const ChartScale& scale);
// The positions labelled on the bottom axis: 0, step, 2 step... before the count.
QList<int> chartLabelPositions(qsizetype pointCount, int step);

} // namespace zantiro
