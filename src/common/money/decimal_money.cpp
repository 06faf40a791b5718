/*
 * Computes amounts, rates and quantities on whole numbers, so that binary fractions don't creep
 * into the results. A double enters through shortest, which splits it into digits and a power of
 * ten; atScale moves those to the wanted place, and divideRounded settles the digits dropped.
 * Products and scaled values are held in a wide integer, then go through saturated on their way
 * back to 64 bits, so that a result too large stops at a bound. The functions at the end take
 * doubles through Decimal and Money and back.
 */
#include "common/money/decimal_money.h"

#include "common/money/wide_int.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace zantiro {

namespace {

using Wide = WideInt;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

Wide pow10(int n)
{
    Wide p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// n / d rounded half away from zero; d > 0.
Wide divideRounded(Wide n, Wide d)
{
    // Integer division truncates towards zero, so the rounding is done on the magnitude and the
    // sign put back: 267750 / 100 leaves 2677 and 50, twice 50 reaches 100, hence 2678, and
    // -267750 gives -2678.
    const bool negative = n < 0;
    const Wide magnitude = negative ? -n : n;
    const Wide rounded = magnitude / d + (2 * (magnitude % d) >= d ? 1 : 0);
    return negative ? -rounded : rounded;
}

std::int64_t saturated(Wide value)
{
    if (value > kMax)
        return kMax;
    // The lower bound is -kMax, one above the lowest int64, so that a saturated value can be
    // negated without overflow.
    if (value < -kMax)
        return -kMax;
    return std::int64_t(value);
}

// The shortest decimal of a finite double as digits x 10^exponent, the digits below 10^17.
struct Shortest {
    Wide digits = 0;
    int exponent = 0;
};

Shortest shortest(double value)
{
    char buf[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same double.
    // 0.195 comes out as "1.95e-01": digits 195, count 3, exponent -1 - 2 = -3.
    const auto end
        = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific).ptr;
    Shortest result;
    int count = 0;
    const char* p = buf;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.')
            continue;
        result.digits = result.digits * 10 + (*p - '0');
        ++count;
    }
    int exponent = 0;
    // from_chars accepts a minus but not a plus, so the plus of "e+03" is stepped over.
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    result.exponent = exponent - (count - 1);
    if (value < 0)
        result.digits = -result.digits;
    return result;
}

// digits x 10^exponent as a whole number of 10^-scale, rounded half away from zero.
Wide atScale(Shortest s, int scale)
{
    const int shift = s.exponent + scale;
    // Digits other than 0 shifted by more than 20 places exceed an int64, so the bound is returned
    // at once; this also keeps the power of ten small enough for the wide integer.
    if (shift >= 0)
        return shift > 20 ? (s.digits < 0 ? -Wide(kMax) : Wide(kMax)) : s.digits * pow10(shift);
    if (shift < -18)
        return 0; // the digits are below 10^17: less than half a unit
    return divideRounded(s.digits, pow10(-shift));
}

double fromText(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    double value = 0;
    std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    return value;
}

} // namespace

Decimal Decimal::of(std::int64_t digits, int scale)
{
    Decimal d;
    // A negative scale stands for zeros to append: of(5, -2) is 500.
    if (scale < 0) {
        // From 10^19 on every int64 but 0 is beyond the bounds.
        d._digits = -scale >= 19 ? (digits == 0 ? 0 : (digits < 0 ? -kMax : kMax))
                                 : saturated(Wide(digits) * pow10(-scale));
        return d;
    }
    Wide n = digits;
    // Past 10^20 below the finest place every int64 rounds to nothing (10^39 leaves 128 bits).
    if (scale - kMaxScale > 20)
        return d;
    if (scale > kMaxScale) {
        n = divideRounded(n, pow10(scale - kMaxScale));
        scale = kMaxScale;
    }
    // Trailing zeros go, so equal values end up with the same digits and scale: 1950 at scale 4
    // becomes 195 at scale 3. Zero ends at scale 0.
    while (scale > 0 && n % 10 == 0) {
        n /= 10;
        --scale;
    }
    d._digits = saturated(n);
    d._scale = n == 0 ? 0 : scale;
    return d;
}

Decimal Decimal::of(double value)
{
    if (!std::isfinite(value) || value == 0)
        return {};
    const Shortest s = shortest(value);
    // A whole number may still carry a power of ten: 1200 reads as 12 x 10^2 and is expanded to
    // 1200 at scale 0.
    if (s.exponent >= 0)
        return Decimal::of(saturated(atScale(s, 0)), 0);
    const int scale = -s.exponent;
    // Finer than the places kept: 1.25e-18 is 125 at scale 20, which rounds to 1 at scale 18.
    if (scale > kMaxScale)
        return Decimal::of(saturated(atScale(s, kMaxScale)), kMaxScale);
    return Decimal::of(saturated(s.digits), scale);
}

Decimal Decimal::percent(double percent)
{
    const Decimal d = Decimal::of(percent);
    // Dividing by 100 only moves the scale: 19.5 is 195 at scale 1, so 195 at scale 3. At scale 17
    // or 18 there is no room for two more places, and the excess is rounded off below.
    if (d._scale + 2 <= kMaxScale)
        return Decimal::of(d._digits, d._scale + 2);
    return Decimal::of(saturated(divideRounded(d._digits, pow10(d._scale + 2 - kMaxScale))), kMaxScale);
}

double Decimal::toDouble() const
{
    // Both operands exact (digits below 2^53, 10^scale up to 10^18), so the division is correctly
    // rounded: the nearest double to the decimal.
    if (std::llabs(_digits) < (std::int64_t(1) << 53))
        return double(_digits) / double(std::int64_t(pow10(_scale)));
    // Larger digits may not fit a double exactly, and dividing them would round twice; parsing the
    // text rounds once.
    return fromText(text());
}

QString Decimal::text() const
{
    const bool negative = _digits < 0;
    QString digits
        = QString::number(negative ? 0ULL - (unsigned long long)_digits : (unsigned long long)_digits);
    if (_scale > 0) {
        // Zeros are added until a digit stands before the point: 5 at scale 3 becomes "0005", then
        // "0.005".
        if (digits.size() <= _scale)
            digits.prepend(QString(_scale - digits.size() + 1, u'0'));
        digits.insert(digits.size() - _scale, u'.');
    }
    return negative ? u'-' + digits : digits;
}

int Decimal::compare(Decimal other) const
{
    // Both sides are brought to the finer scale before comparing: 1.5 against 1.45 compares 150
    // with 145.
    const int scale = std::max(_scale, other._scale);
    const Wide a = Wide(_digits) * pow10(scale - _scale);
    const Wide b = Wide(other._digits) * pow10(scale - other._scale);
    return (a > b) - (a < b);
}

Decimal Decimal::operator+(Decimal other) const
{
    const int scale = std::max(_scale, other._scale);
    Wide sum = Wide(_digits) * pow10(scale - _scale) + Wide(other._digits) * pow10(scale - other._scale);
    int kept = scale;
    // A sum too large for 64 bits gives up decimals first, one at a time; only when none is left
    // does it saturate.
    while (kept > 0 && (sum > kMax || sum < -kMax)) {
        sum = divideRounded(sum, 10);
        --kept;
    }
    return Decimal::of(saturated(sum), kept);
}

Decimal Decimal::operator-(Decimal other) const { return *this + (-other); }

Decimal Decimal::operator*(Decimal other) const
{
    // The scales add up: 2.25 x 1.19 is 225 x 119 = 26775 at scale 4, or 2.6775. Two int64 factors
    // fit in 128 bits.
    Wide product = Wide(_digits) * Wide(other._digits);
    int scale = _scale + other._scale;
    if (scale > kMaxScale) {
        product = divideRounded(product, pow10(scale - kMaxScale));
        scale = kMaxScale;
    }
    while (scale > 0 && (product > kMax || product < -kMax)) {
        product = divideRounded(product, 10);
        --scale;
    }
    return Decimal::of(saturated(product), scale);
}

Decimal Decimal::onePlus() const { return Decimal::of(1, 0) + *this; }

Decimal Decimal::oneMinus() const { return Decimal::of(1, 0) - *this; }

Money Money::of(double amount)
{
    // NaN becomes zero, while an infinity takes the bound of its sign.
    if (std::isnan(amount) || amount == 0)
        return {};
    if (std::isinf(amount))
        return Money(amount < 0 ? -kMax : kMax);
    return Money(saturated(atScale(shortest(amount), 3)));
}

Money Money::of(Decimal value)
{
    return Money(saturated(atScale(Shortest { value.digits(), -value.scale() }, 3)));
}

Money Money::quotient(Decimal numerator, Decimal denominator)
{
    if (denominator.isZero())
        return {};
    // numerator / denominator x 1000 = n x 10^shift / d, the scales put back.
    const int shift = 3 + denominator.scale() - numerator.scale();
    // 1 / 0.3 has digits 1 and 3 and a shift of 3 + 1 - 0 = 4: 10000 / 3 rounds to 3333 millimes.
    Wide n = numerator.digits();
    Wide d = denominator.digits();
    if (shift >= 0) {
        // Past 10^38 the quotient is beyond any amount anyway.
        if (shift > 19)
            return Money((n < 0) != (d < 0) ? -kMax : kMax);
        n *= pow10(shift);
    } else {
        d *= pow10(-shift);
    }
    // The sign moves to the numerator because divideRounded needs a positive divisor.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Money(saturated(divideRounded(n, d)));
}

double Money::toDouble() const
{
    if (std::llabs(_millimes) <= (std::int64_t(1) << 53))
        return double(_millimes) / 1000.0;
    return fromText(text());
}

QString Money::text() const
{
    const bool negative = _millimes < 0;
    // Unsigned before the sign goes: the lowest int64 has no opposite.
    const auto magnitude = negative ? 0ULL - (unsigned long long)_millimes : (unsigned long long)_millimes;
    QString fraction = QString::number(magnitude % 1000);
    // The fraction keeps its leading zeros: 5 millimes give "0.005", not "0.5".
    fraction.prepend(QString(3 - fraction.size(), u'0'));
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 1000) + u'.' + fraction;
}

Money Money::operator+(Money other) const { return Money(saturated(Wide(_millimes) + other._millimes)); }

Money Money::operator-(Money other) const { return Money(saturated(Wide(_millimes) - other._millimes)); }

Money Money::operator*(Decimal factor) const
{
    // 2.250 x 1.19 is 2250 x 119 = 267750 over 100, which rounds to 2678 millimes.
    return Money(saturated(divideRounded(Wide(_millimes) * factor.digits(), pow10(factor.scale()))));
}

Money Money::dividedBy(Decimal divisor) const
{
    if (divisor.isZero())
        return {};
    // The divisor's scale goes to the numerator: 10.000 / 0.3 is 10000 x 10 / 3, or 33333
    // millimes.
    Wide n = Wide(_millimes) * pow10(divisor.scale());
    Wide d = divisor.digits();
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Money(saturated(divideRounded(n, d)));
}

Decimal Money::ratioTo(Money whole, int scale) const
{
    if (whole.isZero())
        return {};
    scale = std::clamp(scale, 0, Decimal::kMaxScale);
    // The millimes cancel out, leaving a plain fraction: 1.000 over 3.000 at scale 6 is 1000 x
    // 10^6 / 3000, or 0.333333.
    Wide n = Wide(_millimes) * pow10(scale);
    Wide d = whole._millimes;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Decimal::of(saturated(divideRounded(n, d)), scale);
}

double moneyTimes(double amount, double factor)
{
    // Rounding comes after the product: 0.3333 x 3 is 0.9999, giving 1.000, where a price first
    // cut to 0.333 would give 0.999.
    return Money::of(Decimal::of(amount) * Decimal::of(factor)).toDouble();
}

double moneyPercent(double amount, double percent)
{
    return Money::of(Decimal::of(amount) * Decimal::percent(percent)).toDouble();
}

double moneyDivided(double amount, double divisor)
{
    return Money::quotient(Decimal::of(amount), Decimal::of(divisor)).toDouble();
}

double moneySum(double a, double b) { return (Money::of(a) + Money::of(b)).toDouble(); }

} // namespace zantiro
