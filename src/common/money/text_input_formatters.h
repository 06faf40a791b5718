#pragma once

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

// A number being typed: an optional leading "-" (when allowed), digits, then at most one "." or "," with
// up to decimalRange digits after it. Partial entries ("-", ".", "-.") pass; the comma stays on screen.
class DecimalTextInputFormatter final : public TextInputFormatter {
public:
    DecimalTextInputFormatter(int decimalRange, bool allowNegative);
    TextEditValue formatEditUpdate(
        const TextEditValue& oldValue, const TextEditValue& newValue) const override;

    int decimalRange() const { return m_decimalRange; }
    bool allowNegative() const { return m_allowNegative; }

private:
    bool accepts(QStringView text) const;

    int m_decimalRange;
    bool m_allowNegative;
};

// Digits with at most one separator ("." and "," counted together); no sign, no limit on decimals.
class SingleDecimalSeparatorFormatter final : public TextInputFormatter {
public:
    TextEditValue formatEditUpdate(
        const TextEditValue& oldValue, const TextEditValue& newValue) const override;
};

} // namespace zantiro
