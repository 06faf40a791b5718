#pragma once

#include <compare>
#include <cstdint>

namespace zantiro {

// A signed 128-bit integer in plain C++ (two's complement, two 64-bit halves), for the money kit's
// intermediate products: a product of two int64 and a power of ten up to 10^20 fit. Every compiler
// the app targets builds it (MSVC has no __int128); it wraps where __int128 would overflow.
class WideInt {
public:
    constexpr WideInt() = default;
    constexpr WideInt(std::int64_t value) // NOLINT: converts as the built-in integers do
        : m_low(std::uint64_t(value))
        , m_high(value < 0 ? ~std::uint64_t(0) : 0)
    {
    }

    // The low 64 bits, as a cast of __int128 gives them.
    constexpr explicit operator std::int64_t() const { return std::int64_t(m_low); }
    constexpr std::uint64_t highBits() const { return m_high; }
    constexpr std::uint64_t lowBits() const { return m_low; }

    friend constexpr WideInt operator+(WideInt a, WideInt b)
    {
        const std::uint64_t low = a.m_low + b.m_low;
        return WideInt(a.m_high + b.m_high + (low < a.m_low ? 1 : 0), low);
    }
    friend constexpr WideInt operator-(WideInt a) { return WideInt(~a.m_high, ~a.m_low) + WideInt(1); }
    friend constexpr WideInt operator-(WideInt a, WideInt b) { return a + -b; }
    friend constexpr WideInt operator*(WideInt a, WideInt b)
    {
        std::uint64_t high = 0;
        const std::uint64_t low = multiply(a.m_low, b.m_low, high);
        return WideInt(high + a.m_low * b.m_high + a.m_high * b.m_low, low);
    }
    // Truncated towards zero, and the remainder takes the dividend's sign, as for the built-in
    // integers; b is not 0.
    friend constexpr WideInt operator/(WideInt a, WideInt b)
    {
        WideInt quotient;
        WideInt remainder;
        divide(a, b, quotient, remainder);
        return quotient;
    }
    friend constexpr WideInt operator%(WideInt a, WideInt b)
    {
        WideInt quotient;
        WideInt remainder;
        divide(a, b, quotient, remainder);
        return remainder;
    }
    WideInt& operator+=(WideInt b) { return *this = *this + b; }
    WideInt& operator-=(WideInt b) { return *this = *this - b; }
    WideInt& operator*=(WideInt b) { return *this = *this * b; }
    WideInt& operator/=(WideInt b) { return *this = *this / b; }

    friend constexpr bool operator==(WideInt, WideInt) = default;
    friend constexpr std::strong_ordering operator<=>(WideInt a, WideInt b)
    {
        if (a.m_high != b.m_high)
            return std::int64_t(a.m_high) <=> std::int64_t(b.m_high);
        return a.m_low <=> b.m_low;
    }

private:
    constexpr WideInt(std::uint64_t high, std::uint64_t low)
        : m_low(low)
        , m_high(high)
    {
    }

    constexpr bool isNegative() const { return std::int64_t(m_high) < 0; }

    // a x b: the low half returned, the high half in `high`.
    static constexpr std::uint64_t multiply(std::uint64_t a, std::uint64_t b, std::uint64_t& high)
    {
        const std::uint64_t mask = 0xFFFFFFFFu;
        const std::uint64_t aLow = a & mask;
        const std::uint64_t aHigh = a >> 32;
        const std::uint64_t bLow = b & mask;
        const std::uint64_t bHigh = b >> 32;
        const std::uint64_t lowLow = aLow * bLow;
        const std::uint64_t middle1 = aHigh * bLow + (lowLow >> 32);
        const std::uint64_t middle2 = aLow * bHigh + (middle1 & mask);
        high = aHigh * bHigh + (middle1 >> 32) + (middle2 >> 32);
        return (middle2 << 32) | (lowLow & mask);
    }

    // Magnitudes divided: n = q x d + r, 0 <= r < d, d not 0.
    static constexpr void divideMagnitudes(WideInt n, WideInt d, WideInt& q, WideInt& r)
    {
        if (n.m_high == 0 && d.m_high == 0) {
            q = WideInt(0, n.m_low / d.m_low);
            r = WideInt(0, n.m_low % d.m_low);
            return;
        }
        if (d.m_high == 0 && d.m_low <= 0xFFFFFFFFu) {
            // Four 32-bit digits, each step's dividend below 2^64.
            const std::uint64_t divisor = d.m_low;
            const std::uint64_t digits[4] { n.m_high >> 32, n.m_high & 0xFFFFFFFFu, n.m_low >> 32,
                n.m_low & 0xFFFFFFFFu };
            std::uint64_t out[4] {};
            std::uint64_t rest = 0;
            for (int i = 0; i < 4; ++i) {
                const std::uint64_t part = (rest << 32) | digits[i];
                out[i] = part / divisor;
                rest = part % divisor;
            }
            q = WideInt((out[0] << 32) | out[1], (out[2] << 32) | out[3]);
            r = WideInt(0, rest);
            return;
        }
        // Bit by bit, from the dividend's highest.
        q = WideInt();
        r = WideInt();
        for (int bit = 127; bit >= 0; --bit) {
            const std::uint64_t next = bit >= 64 ? (n.m_high >> (bit - 64)) & 1 : (n.m_low >> bit) & 1;
            r = WideInt((r.m_high << 1) | (r.m_low >> 63), (r.m_low << 1) | next);
            if (!(r.m_high < d.m_high || (r.m_high == d.m_high && r.m_low < d.m_low))) {
                r = r - d;
                if (bit >= 64)
                    q.m_high |= std::uint64_t(1) << (bit - 64);
                else
                    q.m_low |= std::uint64_t(1) << bit;
            }
        }
    }

    static constexpr void divide(WideInt a, WideInt b, WideInt& quotient, WideInt& remainder)
    {
        const bool aNegative = a.isNegative();
        const bool bNegative = b.isNegative();
        // The magnitude of the lowest value is itself, read unsigned: 2^127.
        divideMagnitudes(aNegative ? -a : a, bNegative ? -b : b, quotient, remainder);
        if (aNegative != bNegative)
            quotient = -quotient;
        if (aNegative)
            remainder = -remainder;
    }

    std::uint64_t m_low = 0;
    std::uint64_t m_high = 0;
};

} // namespace zantiro
