#pragma once

#include <QString>

#include <compare>
#include <cstdint>

namespace zantiro {

// An exact decimal, digits x 10^-scale: a rate (0.195), a quantity (0,333), a factor (1.19). A double
// is read as the shortest decimal that reads back as it, the decimal its JSON number or typed text
// was: 0.19 is nineteen hundredths, not its binary neighbour 0.190000000000000002.
class Decimal {
public:
    // The most decimals kept; a finer value is rounded half away from zero at that place.
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    static Decimal of(double value);
    // A percentage as the fraction it names, with all its decimals: 19.5 gives 0.195.
    static Decimal percent(double percent);
    static Decimal of(std::int64_t digits, int scale);

    std::int64_t digits() const { return _digits; }
    int scale() const { return _scale; }
    bool isZero() const { return _digits == 0; }
    int sign() const { return (_digits > 0) - (_digits < 0); }
    // The nearest double: 0.195 prints as 0.195.
    double toDouble() const;
    // "0.195", "-1.5", "3".
    QString text() const;

    // Exact, but for a sum finer than kMaxScale allows.
    Decimal operator+(Decimal other) const;
    Decimal operator-(Decimal other) const;
    Decimal operator-() const { return Decimal::of(-_digits, _scale); }
    // Rounded half away from zero at kMaxScale when finer.
    Decimal operator*(Decimal other) const;
    // 1 + this and 1 - this, as a rate applied: 1.19, 0.875.
    Decimal onePlus() const;
    Decimal oneMinus() const;

    friend bool operator==(Decimal a, Decimal b) { return a.compare(b) == 0; }
    friend std::strong_ordering operator<=>(Decimal a, Decimal b) { return a.compare(b) <=> 0; }

private:
    int compare(Decimal other) const;

    std::int64_t _digits = 0;
    int _scale = 0;
};

// An amount in dinars held as a whole number of millimes, so sums are exact and each product is
// rounded once, half away from zero to the millime, as a decimal server rounds: 2.250 x 1.19 is
// 2.678 (a double computes 2.6774999999999998 and rounds it to 2.677).
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromMillimes(std::int64_t millimes) { return Money(millimes); }
    // A typed or received amount: its shortest decimal, rounded half away from zero to the millime
    // when it has more than three decimals. Beyond the millimes an int64 holds, the nearest bound.
    static Money of(double amount);
    // A decimal (a product of prices, rates and quantities) rounded half away from zero to the millime.
    static Money of(Decimal value);
    // numerator / denominator rounded the same way; 0 for a zero denominator.
    static Money quotient(Decimal numerator, Decimal denominator);

    std::int64_t millimes() const { return _millimes; }
    bool isZero() const { return _millimes == 0; }
    int sign() const { return (_millimes > 0) - (_millimes < 0); }
    // The nearest double, which prints as the decimal: 2.678, never 2.6779999999999999.
    double toDouble() const;
    // Three decimals and a point, no grouping: "2.678", "-0.500".
    QString text() const;

    // Exact; held at the bounds rather than wrapping past them.
    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money operator-() const { return Money(-_millimes); }
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }
    // The product rounded half away from zero to the millime.
    Money operator*(Decimal factor) const;
    // The quotient rounded half away from zero to the millime; 0 for a zero divisor.
    Money dividedBy(Decimal divisor) const;
    // This amount over another as an exact-enough fraction (a margin, a share), rounded half away
    // from zero at `scale` decimals; 0 when `whole` is 0.
    Decimal ratioTo(Money whole, int scale = 6) const;
    Money abs() const { return Money(_millimes < 0 ? -_millimes : _millimes); }

    friend bool operator==(Money, Money) = default;
    friend std::strong_ordering operator<=>(Money, Money) = default;

private:
    constexpr explicit Money(std::int64_t millimes)
        : _millimes(millimes)
    {
    }

    std::int64_t _millimes = 0;
};

inline Money operator*(Decimal factor, Money amount) { return amount * factor; }

// For figures kept as doubles: the operands read as the decimals they print as, with all their
// decimals (a unit price of 0.3333 stays one), the result the decimal figure to the millime (half
// away from zero), as a double that prints as it.
double moneyTimes(double amount, double factor); // 2.25 x 1.19 = 2.678
double moneyPercent(double amount, double percent); // 2.25 at 19,5 (%) = 0.439
double moneyDivided(double amount, double divisor); // 0 for a zero divisor
double moneySum(double a, double b);

} // namespace zantiro
