/*
 * Writes doubles as plain decimal text, either to a set number of decimals by rounding the exact
 * binary expansion digit by digit, or in Qt's shortest round-trip form, which hands infinities and
 * NaN to the first.
 */
#include "common/money/fixed_decimals.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <string>

namespace zantiro {

namespace {

// Enough digits for the exact expansion of any double: the last one sits 1074 places after the point.
constexpr int kExactDigits = 1100;

} // namespace

QString fixedDecimals(double value, int scale)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("nan")
                                 : (value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf"));
    const double magnitude = std::fabs(value);
    // The 330 extra characters hold the whole part, up to 309 digits for the largest double, and
    // the point.
    std::string digits(kExactDigits + 330, '\0');
    const auto written = std::to_chars(
        digits.data(), digits.data() + digits.size(), magnitude, std::chars_format::fixed, kExactDigits);
    digits.resize(std::size_t(written.ptr - digits.data()));

    const std::size_t point = digits.find('.');
    // Includes the point even at scale 0, so the digit just after `kept` is the first one dropped;
    // scale must stay below kExactDigits for it to exist.
    std::string kept = digits.substr(0, point + 1 + std::size_t(scale));
    // The exact expansion decides: a first dropped digit of 5 or more rounds up, ties included.
    if (digits[point + 1 + std::size_t(scale)] >= '5') {
        // The carry runs leftwards over nines: 9.9996 at 3 decimals starts as "9.999", becomes
        // "0.000", then gets a leading 1 to give "10.000".
        int i = int(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[std::size_t(i)] == '.')
                continue;
            if (kept[std::size_t(i)] != '9') {
                ++kept[std::size_t(i)];
                break;
            }
            kept[std::size_t(i)] = '0';
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
    }
    if (scale == 0)
        kept.pop_back();
    // Tested after rounding, so -0.0004 at 3 decimals gives "0.000" without a sign.
    const bool zero = kept.find_first_not_of("0.") == std::string::npos;
    return QString::fromLatin1((value < 0 && !zero ? "-" : "") + kept);
}

QString shortestDecimal(double value)
{
    if (!std::isfinite(value))
        return fixedDecimals(value);
    // Comparing with 0 also catches -0, which would otherwise keep its minus sign.
    QString text = QString::number(value == 0 ? 0.0 : value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace zantiro
