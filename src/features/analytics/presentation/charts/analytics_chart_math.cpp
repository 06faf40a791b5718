/*
 * Holds the arithmetic and label rules the analytics charts share, without touching a widget. The
 * largest figure goes through scaleFor to give a Scale, and gridValues turns that into the lines
 * whose values axisLabel writes out. The other functions thin out date labels, size and colour
 * donut slices, and turn a value into a bar ratio. They keep no changing state.
 */
#include "features/analytics/presentation/charts/analytics_chart_math.h"

#include "features/analytics/public/analytics_format.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zantiro::analytics::charts {

// The negated test also catches NaN, which fails every comparison; an infinite figure falls back
// to the default scale too.
Scale scaleFor(double largest, double headroom)
{
    if (!(largest > 0) || !std::isfinite(largest))
        return {};
    return { largest / 4, largest * headroom };
}

// Starting from 0 keeps the result from going negative, and each figure is tested alone, so a NaN
// in one series does not drop the other's value.
double largestOf(const QList<TimeSeriesPoint>& points)
{
    double m = 0;
    for (const TimeSeriesPoint& p : points) {
        if (std::isfinite(p.value))
            m = std::max(m, p.value);
        if (std::isfinite(p.secondaryValue))
            m = std::max(m, p.secondaryValue);
    }
    return m;
}

double largestOf(const QList<BarGroup>& groups)
{
    double m = 0;
    for (const BarGroup& group : groups)
        for (const BarGroup::Bar& bar : group.bars)
            if (std::isfinite(bar.value))
                m = std::max(m, bar.value);
    return m;
}

QList<double> gridValues(const Scale& scale)
{
    QList<double> values;
    // A hair of tolerance: the top is rarely a whole number of intervals.
    for (int i = 0; i * scale.interval <= scale.top * (1 + 1e-9); ++i)
        values.append(i * scale.interval);
    return values;
}

// 7 points give 1, 8 give 13 / 6 = 2 and 30 give 35 / 6 = 5, so a longer series shows at most 6
// labels.
int bottomLabelStep(qsizetype count) { return count > 7 ? int((count + 5) / 6) : 1; }

QString bucketLabel(const std::optional<QDateTime>& bucket)
{
    return bucket && bucket->isValid() ? bucket->toString(QStringLiteral("dd/MM")) : QString();
}

std::optional<QString> positionLabel(const QList<TimeSeriesPoint>& points, double x)
{
    // The negated test refuses NaN as well; past it the cast truncates, so 2.9 reads point 2.
    if (!(x >= 0) || x >= double(points.size()))
        return std::nullopt;
    return bucketLabel(points.at(qsizetype(x)).bucket);
}

QString formatIn(SeriesUnit unit, double value)
{
    return unit == SeriesUnit::money ? AnalyticsFormat::money(value) : AnalyticsFormat::qty(value);
}

QString axisLabel(double value, bool quantitiesOnly)
{
    return quantitiesOnly ? AnalyticsFormat::compact(value) : AnalyticsFormat::moneyCompact(value);
}

double sliceSize(double value) { return value > 0 && std::isfinite(value) ? value : kSliver; }

std::optional<QString> sliceLabel(double percent)
{
    // The limit is tested before rounding: 7.9 gets no label although it would round to 8.
    if (!(percent >= 8) || !std::isfinite(percent))
        return std::nullopt;
    return QString::number(std::round(percent), 'f', 0) + QLatin1Char('%');
}

QColor paletteColor(qsizetype index)
{
    static const std::array<QRgb, 7> palette { 0xFF007CF0, 0xFF00DFD8, 0xFF7C3AED, 0xFFF59E0B, 0xFF16A34A,
        0xFFEC4899, 0xFF64748B };
    const auto size = qsizetype(palette.size());
    // The double modulo keeps negative indexes in range: 7 wraps to 0, and -1 becomes (-1 + 7) % 7
    // = 6.
    return QColor::fromRgba(palette.at(std::size_t(((index % size) + size) % size)));
}

bool donutLegendBelow(int width) { return width <= kDonutSideBySideAbove; }

double ratioOf(double value, double largest)
{
    if (!(largest > 0) || !std::isfinite(value))
        return 0;
    return std::clamp(value / largest, 0.0, 1.0);
}

} // namespace zantiro::analytics::charts
