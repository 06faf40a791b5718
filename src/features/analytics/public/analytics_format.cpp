/*
 * Writes figures as French text. Rounding is left to fixedDecimals, whose plain text french then
 * splits into sign, grouped digits and decimal comma. compact first scales the size down by
 * thousands and adds sign and unit itself.
 */
#include "features/analytics/public/analytics_format.h"

#include "common/money/fixed_decimals.h"

#include <QChar>

#include <array>
#include <cmath>

namespace zantiro {

namespace {

constexpr QChar kGroup(0x202F);
constexpr QChar kNoBreak(0x00A0);
const QString kDash = QStringLiteral("—");

// "1234.50" (a point, no sign) as "1 234,50"; grouped only when asked.
QString frenchDigits(const QString& plain, bool grouped)
{
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? plain : plain.left(point);
    QString out;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // Counts the digits still to come: in "1234" a separator goes before the 2, with three
        // left. i > 0 keeps "123" from starting with one.
        if (grouped && i > 0 && (whole.size() - i) % 3 == 0)
            out.append(kGroup);
        out.append(whole.at(i));
    }
    if (point >= 0)
        out.append(QLatin1Char(',') + plain.mid(point + 1));
    return out;
}

// The value rounded to `scale` decimals in French, with "-" when what is shown is below 0.
QString french(double x, int scale, bool grouped = true)
{
    QString plain = fixedDecimals(x, scale);
    const bool negative = plain.startsWith(QLatin1Char('-'));
    // The sign must go before grouping, or "-123" would count as four characters and get a
    // separator after the minus.
    if (negative)
        plain.remove(0, 1);
    return (negative ? QStringLiteral("-") : QString()) + frenchDigits(plain, grouped);
}

QString dropTrailingZeros(QString text)
{
    // Without a comma the zeros belong to the number: "100" stays, while "1,50" becomes "1,5" and
    // "2,00" becomes "2".
    if (!text.contains(QLatin1Char(',')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

// |x| at three significant digits: the decimals to keep.
int significantScale(double size)
{
    // 1.23 keeps 2 decimals, 12.3 keeps 1, and 123 or more none. Sizes below 1 take 3, which also
    // keeps 0 away from the logarithm.
    return size < 1 ? 3 : std::max(0, 2 - int(std::floor(std::log10(size))));
}

} // namespace

QString AnalyticsFormat::money(double x)
{
    if (!std::isfinite(x))
        return kDash;
    return french(x, 2) + kNoBreak + QStringLiteral("TND");
}

QString AnalyticsFormat::moneyCompact(double x)
{
    // Checked here as well as in compact, so that the dash carries no currency.
    if (!std::isfinite(x))
        return kDash;
    return compact(x) + kNoBreak + QStringLiteral("TND");
}

QString AnalyticsFormat::compact(double x)
{
    if (!std::isfinite(x))
        return kDash;
    static const std::array<const char*, 5> units { "", "k", "M", "Md", "Bn" };
    double size = std::fabs(x);
    std::size_t unit = 0;
    while (unit + 1 < units.size() && size >= 1000) {
        size /= 1000;
        ++unit;
    }
    // 999 999 rounds to 1 000 k: that is 1 M.
    int scale = significantScale(size);
    // 999 999 becomes 999.999 k, which rounds to 1000 at scale 0; it moves on to 0.999999 M, shown
    // as "1 M". At the last unit there is no further step, so 1e15 reads "1000 Bn".
    if (fixedDecimals(size, scale).toDouble() >= 1000 && unit + 1 < units.size()) {
        size /= 1000;
        ++unit;
        scale = significantScale(size);
    }
    QString text = dropTrailingZeros(french(size, scale, false));
    // A tiny negative value that rounds to "0" gets no minus.
    if (x < 0 && text != QLatin1String("0"))
        text.prepend(QLatin1Char('-'));
    if (unit > 0)
        text += kNoBreak + QLatin1String(units[unit]);
    return text;
}

QString AnalyticsFormat::integer(qint64 n)
{
    const QString plain = QString::number(n);
    // Drops the minus from the text instead of negating n, which would overflow for the smallest
    // qint64.
    if (n < 0)
        return QLatin1Char('-') + frenchDigits(plain.mid(1), true);
    return frenchDigits(plain, true);
}

QString AnalyticsFormat::qty(double x) { return std::isfinite(x) ? french(x, 3) : kDash; }

QString AnalyticsFormat::percent(double x)
{
    return std::isfinite(x) ? french(x, 2) + QStringLiteral(" %") : kDash;
}

QString AnalyticsFormat::signedPercent(double x)
{
    if (!std::isfinite(x))
        return kDash;
    // The sign comes from x before rounding, so 0.04 reads "+0,0 %". french gets the absolute
    // value and adds no second sign.
    const QString sign = x > 0 ? QStringLiteral("+") : x < 0 ? QStringLiteral("-") : QString();
    return sign + french(std::fabs(x), 1) + QStringLiteral(" %");
}

} // namespace zantiro
