#pragma once

#include "common/money/parse_amount.h"

#include <QString>
#include <QStringView>

namespace zantiro {

// What a text field holds: its text, its cursor and the other end of its selection
// (anchor == cursor when nothing is selected).
struct TextEditValue {
    QString text;
    int cursor = 0;
    int anchor = 0;

    friend bool operator==(const TextEditValue&, const TextEditValue&) = default;
};

// An input filter run on each user edit: gets the value before the edit and the value the edit (and the
// filters before this one) produced, returns the value the field keeps. Returning oldValue refuses the edit.
class TextInputFormatter {
public:
    virtual ~TextInputFormatter() = default;
    virtual TextEditValue formatEditUpdate(
        const TextEditValue& oldValue, const TextEditValue& newValue) const = 0;
    // Why this filter refuses the edit, for the field to say; empty when it goes unsaid.
    virtual QString refusalReason(const TextEditValue& oldValue, const TextEditValue& newValue) const
    {
        Q_UNUSED(oldValue)
        Q_UNUSED(newValue)
        return {};
    }
};

// Runs filters in order, each on the previous one's result.
template <typename Range>
TextEditValue applyFormatters(const Range& formatters, const TextEditValue& oldValue, TextEditValue newValue)
{
    for (const auto& formatter : formatters)
        newValue = formatter->formatEditUpdate(oldValue, newValue);
    return newValue;
}

// Lets only the given characters through: the others are dropped from the new text, and the cursor and
// anchor move back by the characters dropped before them.
class CharacterFilterFormatter final : public TextInputFormatter {
public:
    explicit CharacterFilterFormatter(QString allowed);
    TextEditValue formatEditUpdate(
        const TextEditValue& oldValue, const TextEditValue& newValue) const override;

private:
    QString m_allowed;
};

// A number being typed under an amount rule (common/money/parse_amount.h), the one filter of every
// amount and quantity field. Arabic-Indic digits and U+066B become Latin digits and ",", the blanks
// around a paste and those grouping its thousands are dropped; then the whole text must be a number of
// the rule or an entry being begun ("-" when negatives are allowed, ",", "-,", "12,"). Anything else
// (a letter, a line break, a second number or separator, a minus where none is allowed, a decimal too
// many, a value past the maximum) refuses the edit whole: the field keeps its text and its selection.
// A comma stays a comma on screen.
class DecimalTextInputFormatter final : public TextInputFormatter {
public:
    explicit DecimalTextInputFormatter(AmountRule rule);
    DecimalTextInputFormatter(int decimalRange, bool allowNegative);
    TextEditValue formatEditUpdate(
        const TextEditValue& oldValue, const TextEditValue& newValue) const override;
    // The rule's message for a refused edit.
    QString refusalReason(const TextEditValue& oldValue, const TextEditValue& newValue) const override;

    const AmountRule& rule() const { return m_rule; }
    int decimalRange() const { return m_rule.decimals; }
    bool allowNegative() const { return m_rule.allowNegative; }

private:
    AmountRule m_rule;
};

// Digits with at most one separator ("." and "," counted together); no sign, no limit on decimals.
// Amount and quantity fields take the amount rule instead (DecimalTextInputFormatter, AmountInput):
// this filter reads no Arabic digits and says nothing when it refuses.
class SingleDecimalSeparatorFormatter final : public TextInputFormatter {
public:
    TextEditValue formatEditUpdate(
        const TextEditValue& oldValue, const TextEditValue& newValue) const override;
};

} // namespace zantiro
