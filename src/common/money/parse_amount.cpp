/*
 * Reads typed amounts in stages: the text is brought to Latin digits without grouping blanks,
 * split into sign, whole part and fraction, then judged against a field's rule. Complete reading
 * and checking during typing share the split and the judgement; they differ on unfinished entries
 * such as a lone separator, which only the check during typing lets through. That check does no
 * normalising, so its text must have been through amountInputText first. The lenient parsers take
 * the complete path with a very wide rule, and a refusal can be turned into a French message from
 * the same rule.
 */
#include "common/money/parse_amount.h"

#include "common/money/decimal_separator.h"
#include "common/money/fixed_decimals.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace zantiro {

namespace {

// QChar::isDigit would also accept the digits of other scripts, which the casts to char in judge
// could not carry.
bool isLatinDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// The blanks that group thousands in a written amount; a tab or a line break never does.
bool isGroupBlank(QChar c) { return c == u' ' || c == u'\u00a0' || c == u'\u202f' || c == u'\u2009'; }

// Arabic-Indic and Eastern Arabic-Indic digits as Latin ones, the Arabic decimal separator as ",".
QChar latin(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x0660 && u <= 0x0669)
        return QChar(char16_t(u'0' + (u - 0x0660)));
    if (u >= 0x06f0 && u <= 0x06f9)
        return QChar(char16_t(u'0' + (u - 0x06f0)));
    if (u == 0x066b)
        return QChar(u',');
    return c;
}

// True when `text` (Latin digits) is a number whose whole part is grouped by threes with single
// blanks: "1 234", "-12 345 678,5".
bool isGroupedByThrees(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    qsizetype lead = 0;
    while (i < text.size() && isLatinDigit(text[i]))
        ++i, ++lead;
    // The first group may be short but not empty or longer than three: "1234 567" is refused here.
    if (lead < 1 || lead > 3)
        return false;
    int groups = 0;
    while (i < text.size() && isGroupBlank(text[i])) {
        ++i;
        qsizetype digits = 0;
        while (i < text.size() && isLatinDigit(text[i]))
            ++i, ++digits;
        // A group that is not exactly three digits refuses the whole text, so "12 34" keeps its
        // blank and is later found not to be a number, rather than read as 1234.
        if (digits != 3)
            return false;
        ++groups;
    }
    if (groups == 0)
        return false;
    if (i < text.size() && isDecimalSeparator(text[i])) {
        ++i;
        while (i < text.size() && isLatinDigit(text[i]))
            ++i;
    }
    // Anything left over, such as a blank inside the decimals, means the text is not a grouped
    // number.
    return i == text.size();
}

// The parts of a text of Latin digits, read as [sign] digits [separator digits].
struct Parts {
    bool syntax = false; // nothing else in the text
    QChar sign;
    QStringView whole;
    bool separator = false;
    QStringView fraction;
};

// The views in the result point into `text`, so its characters must outlive the returned Parts.
Parts split(QStringView text)
{
    Parts parts;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        parts.sign = text[i++];
    const qsizetype wholeFrom = i;
    while (i < text.size() && isLatinDigit(text[i]))
        ++i;
    parts.whole = text.sliced(wholeFrom, i - wholeFrom);
    if (i < text.size() && isDecimalSeparator(text[i])) {
        parts.separator = true;
        const qsizetype fractionFrom = ++i;
        while (i < text.size() && isLatinDigit(text[i]))
            ++i;
        parts.fraction = text.sliced(fractionFrom, i - fractionFrom);
    }
    // This says only that the scan reached the end: "", "-" and "," pass too, so callers check for
    // at least one digit themselves.
    parts.syntax = i == text.size();
    return parts;
}

QStringView withoutLeadingZeros(QStringView digits)
{
    while (!digits.isEmpty() && digits.front() == u'0')
        digits = digits.sliced(1);
    return digits;
}

QStringView withoutTrailingZeros(QStringView digits)
{
    while (!digits.isEmpty() && digits.back() == u'0')
        digits.chop(1);
    return digits;
}

// The checks shared by reading and editing, on a text with at least one digit.
AmountProblem judge(const Parts& parts, const AmountRule& rule, double* value)
{
    if (parts.sign == u'-' && !rule.allowNegative)
        return AmountProblem::negative;
    if (parts.separator && rule.decimals <= 0)
        return AmountProblem::tooManyDecimals;
    // Counted before trailing zeros are trimmed, so "1,5000" is refused at 3 decimals although its
    // value would fit.
    if (parts.fraction.size() > rule.decimals)
        return AmountProblem::tooManyDecimals;

    const QStringView whole = withoutLeadingZeros(parts.whole);
    const QStringView fraction = withoutTrailingZeros(parts.fraction);
    // Zeros that only place the number do not count: "0,00120" trims to "0012" and then "12", two
    // digits. With a whole part, inner zeros do count: "1,002" has four.
    const qsizetype significant
        = whole.isEmpty() ? withoutLeadingZeros(fraction).size() : whole.size() + fraction.size();
    // A whole part this long is above any maximum a field sets, and past what a double holds.
    if (whole.size() > kAmountDigits)
        return rule.maximum < 1e15 ? AmountProblem::tooLarge : AmountProblem::tooManyDigits;

    // Rebuilt with a point because std::from_chars takes no comma, whatever the locale: ",5"
    // becomes "0.5" and "12" becomes "12.".
    std::string ascii;
    ascii.reserve(std::size_t(whole.size() + fraction.size() + 2));
    for (const QChar c : whole)
        ascii.push_back(char(c.unicode()));
    if (ascii.empty())
        ascii.push_back('0');
    ascii.push_back('.');
    for (const QChar c : fraction)
        ascii.push_back(char(c.unicode()));
    double magnitude = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), magnitude);
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(magnitude))
        return AmountProblem::tooManyDigits;
    // The limit applies to the magnitude, so it bounds negative amounts as well. It is checked
    // before the digit count, so a number that breaks both limits is reported as too large.
    if (magnitude > rule.maximum)
        return AmountProblem::tooLarge;
    if (significant > kAmountDigits)
        return AmountProblem::tooManyDigits;
    // `value` is null when only the verdict is wanted. The zero case keeps "-0,0" from giving -0.
    if (value)
        *value = magnitude == 0 ? 0.0 : (parts.sign == u'-' ? -magnitude : magnitude);
    return AmountProblem::none;
}

// Trailing zeros count for nothing, so the decimals are bounded by the significant digits alone.
const AmountRule kLenient {
    .decimals = std::numeric_limits<int>::max(),
    .allowNegative = true,
    .maximum = std::numeric_limits<double>::max(),
};

// The French name that opens a message, in UTF-8, and its gender, which the adjectives must agree
// with.
struct Noun {
    const char* name;
    bool feminine;
};

Noun nounOf(AmountKind kind)
{
    switch (kind) {
    case AmountKind::quantity:
        return { "Quantité", true };
    case AmountKind::rate:
        return { "Taux", false };
    case AmountKind::amount:
        break;
    }
    return { "Montant", false };
}

// 999999999999.999 as "999 999 999 999,999", 100 as "100": no trailing zeros, no-break spaces.
QString shownLimit(double value, int decimals)
{
    QString text = fixedDecimals(value, std::max(decimals, 0));
    // Only a text with a point is trimmed; otherwise the zeros of "100" would go too.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    const qsizetype point = text.indexOf(u'.');
    QString whole = text.left(point < 0 ? text.size() : point);
    // Working from the right keeps the remaining positions valid after each insertion: "1234567"
    // gets blanks at 4, then at 1.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QChar(u'\u00a0'));
    return point < 0 ? whole : whole + u',' + text.mid(point + 1);
}

} // namespace

QString amountInputText(QStringView text)
{
    QString latinText;
    latinText.reserve(text.size());
    for (const QChar c : text)
        latinText.append(latin(c));
    // Digits are converted and the ends trimmed before the grouping test, which knows only Latin
    // digits and must start on a sign or a digit.
    latinText = latinText.trimmed();
    // Blanks are removed only once the whole text has proved well grouped, so "12 34" is not
    // silently joined.
    if (isGroupedByThrees(latinText))
        latinText.removeIf(isGroupBlank);
    return latinText;
}

AmountReading readAmount(QStringView text, const AmountRule& rule)
{
    const QString clean = amountInputText(text);
    if (clean.isEmpty())
        return { std::nullopt, AmountProblem::empty };
    // `parts` looks into `clean`, which must stay alive and unchanged until judge returns.
    const Parts parts = split(clean);
    if (!parts.syntax)
        return { std::nullopt, AmountProblem::notANumber };
    // No digit at all: a lone "-" is reported as negative where the rule takes none, and as
    // incomplete otherwise.
    if (parts.whole.isEmpty() && parts.fraction.isEmpty())
        return { std::nullopt,
            parts.sign == u'-' && !rule.allowNegative ? AmountProblem::negative : AmountProblem::incomplete };
    double value = 0;
    const AmountProblem problem = judge(parts, rule, &value);
    if (problem != AmountProblem::none)
        return { std::nullopt, problem };
    return { value, AmountProblem::none };
}

AmountProblem amountEditProblem(QStringView text, const AmountRule& rule)
{
    if (text.isEmpty())
        return AmountProblem::none;
    const Parts parts = split(text);
    // A "+" is read from a pasted or stored text, never typed into a field.
    if (!parts.syntax || parts.sign == u'+')
        return AmountProblem::notANumber;
    // An entry with no digits yet is accepted unless its sign or separator could never lead to a
    // number of this rule.
    if (parts.whole.isEmpty() && parts.fraction.isEmpty()) {
        if (parts.sign == u'-' && !rule.allowNegative)
            return AmountProblem::negative;
        if (parts.separator && rule.decimals <= 0)
            return AmountProblem::tooManyDecimals;
        return AmountProblem::none;
    }
    return judge(parts, rule, nullptr);
}

QString amountProblemMessage(AmountProblem problem, const AmountRule& rule)
{
    const Noun noun = nounOf(rule.kind);
    const QString name = QString::fromUtf8(noun.name);
    const QString e = noun.feminine ? QStringLiteral("e") : QString();
    switch (problem) {
    case AmountProblem::none:
        return {};
    case AmountProblem::empty:
    case AmountProblem::incomplete:
        return name + QStringLiteral(" invalide.");
    case AmountProblem::notANumber:
        return name + QStringLiteral(" invalide : un seul nombre, en chiffres.");
    case AmountProblem::negative:
        return name
            + (noun.feminine ? QStringLiteral(" négative refusée.") : QStringLiteral(" négatif refusé."));
    case AmountProblem::tooManyDecimals:
        if (rule.decimals <= 0)
            return name + QStringLiteral(" invalide : un nombre entier.");
        return name
            + QStringLiteral(" invalide : %1 décimale%2 au plus.")
                  .arg(rule.decimals)
                  .arg(rule.decimals > 1 ? QStringLiteral("s") : QString());
    case AmountProblem::tooLarge:
        // The added "e" makes the feminine form: "Quantité trop élevée", but "Montant trop élevé".
        return name + QStringLiteral(" trop élevé") + e + QStringLiteral(" : ")
            + shownLimit(rule.maximum, rule.decimals) + QStringLiteral(" au plus.");
    case AmountProblem::tooManyDigits:
        return name + QStringLiteral(" invalide : %1 chiffres au plus.").arg(kAmountDigits);
    }
    return {};
}

std::optional<double> parseAmountOrNull(const QString& text) { return readAmount(text, kLenient).value; }

double parseAmount(const QString& text) { return parseAmountOrNull(text).value_or(0.0); }

} // namespace zantiro
