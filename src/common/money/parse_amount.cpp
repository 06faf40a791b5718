#include "common/money/parse_amount.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace zantiro {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An optional sign, digits with at most one point (digits on at least one side) and an
// optional exponent; nothing else, so "inf", "nan" and hex floats are refused.
bool isDecimalNumber(std::string_view s)
{
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        return i - from;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t mantissaDigits = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == s.size();
}

} // namespace

std::optional<double> parseAmountOrNull(const QString& text)
{
    std::string compact;
    compact.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        if (c.isSpace()) // every Unicode space separator, U+00A0 and U+202F among them
            continue;
        if (c.unicode() > 0x7f)
            return std::nullopt;
        compact.push_back(c == u',' ? '.' : char(c.unicode()));
    }
    if (!isDecimalNumber(compact))
        return std::nullopt;

    // from_chars takes no leading '+'.
    const char* first = compact.data() + (compact.front() == '+' ? 1 : 0);
    const char* last = compact.data() + compact.size();
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double parseAmount(const QString& text) { return parseAmountOrNull(text).value_or(0.0); }

} // namespace zantiro
