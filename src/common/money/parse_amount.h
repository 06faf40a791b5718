#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace zantiro {

// The app's one reading of a typed amount or quantity. Digits are 0-9, Arabic-Indic (U+0660..0669)
// or Eastern Arabic-Indic (U+06F0..06F9); the decimal separator is ",", "." or the Arabic U+066B.
// A number is an optional sign, digits and at most one separator; no exponent, no "inf" or "nan",
// and never more than kAmountDigits significant digits, so what it gives is finite and exact to
// the digit.

// Significant digits a double holds exactly (DBL_DIG).
inline constexpr int kAmountDigits = 15;
// The largest amount or quantity a field takes unless its rule says less: 12 digits and 3 decimals.
inline constexpr double kAmountMaximum = 999999999999.999;

// What a field names in its messages.
enum class AmountKind { amount, quantity, rate };

// What one field accepts.
struct AmountRule {
    int decimals = 3; // most digits after the separator; 0: whole numbers, no separator
    bool allowNegative = false;
    double maximum = kAmountMaximum; // the largest magnitude
    AmountKind kind = AmountKind::amount;
};

// Why a text is not an amount of its rule.
enum class AmountProblem {
    none,
    empty, // nothing but blanks
    incomplete, // "-", "," or "-,": an entry being typed
    notANumber, // letters, line breaks, two numbers, two separators, an exponent
    negative, // a minus sign where the rule takes none
    tooManyDecimals,
    tooLarge, // above the rule's maximum
    tooManyDigits, // more significant digits than a double holds exactly
};

struct AmountReading {
    std::optional<double> value; // set when problem is none; finite, never -0
    AmountProblem problem = AmountProblem::none;

    bool ok() const { return problem == AmountProblem::none; }
};

// The text as a number of the rule. Blanks at both ends are ignored, and so are blanks (spaces,
// no-break spaces) grouping the whole part by threes ("1 234,5"); any other blank makes it no number.
AmountReading readAmount(QStringView text, const AmountRule& rule = {});

// What a field may hold while the user types: a number of the rule, an empty text or an entry being
// begun ("-" where negatives are allowed, ",", "-,", "12,"). Latin digits only, no blanks: the field
// turns what is typed or pasted into that first (amountInputText).
AmountProblem amountEditProblem(QStringView text, const AmountRule& rule);

// A typed or pasted text as an amount field shows it: Arabic digits as Latin ones, U+066B as ",", the
// blanks at both ends dropped, and the blanks of a grouping by threes removed ("1 234,5" gives
// "1234,5"). Anything else is left for amountEditProblem to judge.
QString amountInputText(QStringView text);

// The message for a problem, in the words of the rule's kind ("Montant invalide", "Quantité négative
// refusée."). Empty for none.
QString amountProblemMessage(AmountProblem problem, const AmountRule& rule);

// Lenient reading, for amounts typed outside a field of a rule: any number of decimals up to the
// exact-digit limit, negatives allowed, no maximum. Nothing for a null, empty or blank text and for
// anything that is not one plain decimal number ("1.234,56", "1,2,3", "inf", "1e3").
std::optional<double> parseAmountOrNull(const QString& text);

// parseAmountOrNull, with 0 when it gives nothing.
double parseAmount(const QString& text);

} // namespace zantiro
