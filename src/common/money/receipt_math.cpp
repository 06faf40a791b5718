#include "common/money/receipt_math.h"

#include "common/money/decimal_money.h"
#include "common/money/sale_line_math.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace zantiro {

namespace {

// Nearest double to n / 1000 for n >= 2^53, where n itself is no longer exact as a double:
// let the correctly rounded decimal reader do it.
double thousandthsToDouble(std::uint64_t n)
{
    char buf[32];
    char* end = std::to_chars(buf, buf + sizeof buf, n / 1000).ptr;
    const auto frac = unsigned(n % 1000);
    *end++ = '.';
    *end++ = char('0' + frac / 100);
    *end++ = char('0' + frac / 10 % 10);
    *end++ = char('0' + frac % 10);
    double value = 0;
    std::from_chars(buf, end, value);
    return value;
}

} // namespace

double ReceiptMath::r3(double x)
{
    const double a = std::fabs(x);
    // From 2^52 on every double is an integer, so it is its own rounding; this also covers
    // |x| >= 1e21, infinities and NaN, which must come back unchanged.
    if (!(a < 0x1p52))
        return x;

    // Exact integer arithmetic: a = m * 2^-k with m < 2^53, so a * 1000 = M * 2^-k with M < 2^63.
    const auto bits = std::bit_cast<std::uint64_t>(a);
    const auto biased = int(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t(1) << 52);
    const int k = biased == 0 ? 1074 : 1075 - biased; // >= 1 since a < 2^52
    const std::uint64_t big = m * 1000;

    // n = a * 1000 rounded half away from zero (the sign is put back at the end).
    std::uint64_t n = 0;
    if (k < 64) { // otherwise big * 2^-k < 2^63 * 2^-64 = 1/2
        const std::uint64_t rest = big & ((std::uint64_t(1) << k) - 1);
        n = (big >> k) + (rest >= (std::uint64_t(1) << (k - 1)) ? 1 : 0);
    }

    // Up to 2^53, n is exact as a double and IEEE division rounds n / 1000 correctly, which is what
    // reading the text "n/1000" back gives. n stays below 2^62 because a < 2^52.
    const double value = n <= (std::uint64_t(1) << 53) ? double(n) / 1000.0 : thousandthsToDouble(n);
    return std::copysign(value, x);
}

double ReceiptMath::lineHt(double discountRate, double unitPrice, double quantity)
{
    return lineHtOf(Decimal::of(discountRate), Decimal::of(unitPrice), Decimal::of(quantity)).toDouble();
}

double ReceiptMath::lineTva(double ht, double fodec, double tvaRate)
{
    return lineTvaOf(Money::of(ht), Money::of(fodec), Decimal::of(tvaRate)).toDouble();
}

Money ReceiptMath::lineHtOf(Decimal discountRate, Decimal unitPrice, Decimal quantity)
{
    return Money::of(lineNet(quantity, unitPrice, discountRate));
}

Money ReceiptMath::lineTvaOf(Money ht, Money fodec, Decimal tvaRate) { return (ht + fodec) * tvaRate; }

LineBreakdown ReceiptMath::breakdown(const ReceiptMathLine& line)
{
    const double unitPrice = line.grossPurchasePriceHt != 0 ? line.grossPurchasePriceHt : line.unitCostHt;
    const Money ht
        = lineHtOf(Decimal::of(line.discountRate), Decimal::of(unitPrice), Decimal::of(line.quantity));
    const Money fodec = ht * Decimal::of(line.fodecRate);
    const Money tva = lineTvaOf(ht, fodec, Decimal::of(line.tvaRate));
    return { ht.toDouble(), fodec.toDouble(), tva.toDouble(), (ht + fodec + tva).toDouble() };
}

} // namespace zantiro
