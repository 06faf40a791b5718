/*
 * Works out the numbers and short texts the charts draw, without touching a widget.
 * dashboardScale() sets an axis from the values and dashboardGridValues() then walks its steps;
 * the other functions each settle one detail of the labels or the donut.
 */
#include "features/real_estate/presentation/dashboard/dashboard_chart_math.h"

#include "common/money/fixed_decimals.h"
#include "core/theme/app_theme.h"

#include <algorithm>
#include <cmath>

namespace zantiro {

DashboardScale dashboardScale(const QList<double>& values)
{
    double greatest = 0;
    double lowest = 0;
    for (const double value : values) {
        // One infinite value would otherwise stretch the axis without end.
        if (!std::isfinite(value))
            continue;
        greatest = std::max(greatest, value);
        lowest = std::min(lowest, value);
    }
    DashboardScale scale;
    if (greatest > 0) {
        // A greatest value of 200 gives a top of 230 and a step of 50.
        scale.top = greatest * 1.15;
        scale.step = greatest / 4;
    }
    scale.bottom = lowest;
    return scale;
}

QList<double> dashboardGridValues(const DashboardScale& scale)
{
    QList<double> values;
    if (!(scale.step > 0))
        return values;
    // A hair of room: 4 steps of m / 4 reach m whatever the rounding.
    const double slack = scale.step * 1e-9;
    // From a bottom of -60 by 50, ceil(-1.2) starts at -1: the lines are -50, 0, 50 and so on to
    // 200 under a top of 230.
    for (double k = std::ceil(scale.bottom / scale.step - 1e-9); k * scale.step <= scale.top + slack; ++k)
        values.append(k * scale.step);
    return values;
}

QString dashboardCompactAmount(double value)
{
    const double size = std::abs(value);
    if (size >= 1'000'000)
        return fixedDecimals(value / 1'000'000, 1) + QLatin1Char('M');
    if (size >= 1'000)
        return fixedDecimals(value / 1'000, 0) + QLatin1Char('k');
    return fixedDecimals(value, 0);
}

QList<int> dashboardLabelPositions(qsizetype pointCount)
{
    // 13 points give a step of 3: positions 0, 3, 6, 9 and 12.
    const int step = pointCount > 7 ? int(std::ceil(double(pointCount) / 6)) : 1;
    QList<int> positions;
    for (qsizetype x = 0; x < pointCount; x += step)
        positions.append(int(x));
    return positions;
}

double donutSectionValue(double ca) { return ca > 0 ? ca : 0.0001; }

QColor donutColour(qsizetype index)
{
    const AppColors& c = AppTheme::colors();
    const QColor palette[]
        = { c.primary, c.secondary, c.figureViolet, c.figureAmber, c.figureGreen, c.figurePink, c.slate };
    return palette[std::max<qsizetype>(0, index) % 7];
}

std::optional<QString> donutTitle(double sharePercent)
{
    // Written as a negation so that NaN gets no title either.
    if (!(sharePercent >= 8))
        return std::nullopt;
    return fixedDecimals(sharePercent, 0) + QLatin1Char('%');
}

bool donutBesideLegend(int width) { return width > 360; }

} // namespace zantiro
