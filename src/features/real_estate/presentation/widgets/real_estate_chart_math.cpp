/*
 * Turns chart data into numbers and short texts, with no widgets involved. The two scale functions
 * reduce a list of points to a top and a step, chartGridValues expands that scale into label
 * values, and the label-step functions feed chartLabelPositions in the same way. Nothing is kept
 * between calls.
 */
#include "features/real_estate/presentation/widgets/real_estate_chart_math.h"

#include "common/money/fixed_decimals.h"

#include <algorithm>
#include <cmath>

namespace zantiro {

QString compactMoney(double value, CostChartVariant variant)
{
    const double tested = variant == CostChartVariant::sheet ? std::abs(value) : value;
    if (tested >= 1'000'000)
        return fixedDecimals(value / 1'000'000, 1) + QLatin1Char('M');
    if (tested >= 1'000)
        return fixedDecimals(value / 1'000, 0) + QLatin1Char('k');
    return fixedDecimals(value, 0);
}

namespace {

int labelStepAbove(qsizetype pointCount, qsizetype threshold)
{
    // 13 points give ceil(13 / 6) = 3, so positions 0, 3, 6, 9 and 12 are labelled.
    return pointCount > threshold ? int(std::ceil(double(pointCount) / 6)) : 1;
}

} // namespace

int costChartLabelStep(qsizetype pointCount, CostChartVariant variant)
{
    return labelStepAbove(pointCount, variant == CostChartVariant::panel ? 6 : 7);
}

ChartScale costChartScale(const QList<RealEstateFinancialEvolutionPoint>& points)
{
    double m = 0;
    for (const RealEstateFinancialEvolutionPoint& point : points) {
        m = std::max(m, point.cumulativeRealCost);
        if (point.estimatedBudget)
            m = std::max(m, *point.estimatedBudget);
    }
    if (!(m > 0))
        return {};
    return { m * 1.15, m / 4 };
}

ChartScale salesChartScale(const QList<RealEstateSalesEvolutionPoint>& points)
{
    int m = 0;
    for (const RealEstateSalesEvolutionPoint& point : points)
        m = std::max(m, point.sold + point.reserved + point.available);
    if (m <= 0)
        return {};
    // Rounding up keeps count labels whole: m = 10 gives a step of 3 and a top of 11.5, so 0, 3, 6
    // and 9.
    return { m * 1.15, std::ceil(m / 4.0) };
}

int salesChartLabelStep(qsizetype pointCount) { return labelStepAbove(pointCount, 7); }

QList<double> chartGridValues(const ChartScale& scale)
{
    QList<double> values;
    // A zero step would never pass the top, and the loop below would not end.
    if (!(scale.step > 0))
        return values;
    // A hair of room: 4 steps of m / 4 reach m exactly, whatever the rounding.
    for (int i = 0; i * scale.step <= scale.top * (1 + 1e-9); ++i)
        values.append(i * scale.step);
    return values;
}

QList<int> chartLabelPositions(qsizetype pointCount, int step)
{
    QList<int> positions;
    // A step below 1 counts as 1, so the loop advances.
    for (qsizetype x = 0; x < pointCount; x += std::max(1, step))
        positions.append(int(x));
    return positions;
}

} // namespace zantiro
