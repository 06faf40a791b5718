#include "common/money/text_input_formatters.h"

#include <algorithm>
#include <utility>

namespace zantiro {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isSeparator(QChar c) { return c == u'.' || c == u','; }

} // namespace

CharacterFilterFormatter::CharacterFilterFormatter(QString allowed)
    : m_allowed(std::move(allowed))
{
}

TextEditValue CharacterFilterFormatter::formatEditUpdate(
    const TextEditValue& /*oldValue*/, const TextEditValue& newValue) const
{
    TextEditValue kept { {}, newValue.cursor, newValue.anchor };
    kept.text.reserve(newValue.text.size());
    for (qsizetype i = 0; i < newValue.text.size(); ++i) {
        const QChar c = newValue.text.at(i);
        if (m_allowed.contains(c)) {
            kept.text.append(c);
            continue;
        }
        if (i < newValue.cursor)
            --kept.cursor;
        if (i < newValue.anchor)
            --kept.anchor;
    }
    return kept.text.size() == newValue.text.size() ? newValue : kept;
}

DecimalTextInputFormatter::DecimalTextInputFormatter(int decimalRange, bool allowNegative)
    : m_decimalRange(std::max(decimalRange, 0))
    , m_allowNegative(allowNegative)
{
}

TextEditValue DecimalTextInputFormatter::formatEditUpdate(
    const TextEditValue& oldValue, const TextEditValue& newValue) const
{
    return newValue.text.isEmpty() || accepts(newValue.text) ? newValue : oldValue;
}

bool DecimalTextInputFormatter::accepts(QStringView text) const
{
    qsizetype i = 0;
    if (m_allowNegative && text.startsWith(u'-'))
        ++i;
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    if (i < text.size() && isSeparator(text[i])) {
        const qsizetype decimalsFrom = ++i;
        while (i < text.size() && isAsciiDigit(text[i]))
            ++i;
        if (i - decimalsFrom > m_decimalRange)
            return false;
    }
    return i == text.size();
}

TextEditValue SingleDecimalSeparatorFormatter::formatEditUpdate(
    const TextEditValue& oldValue, const TextEditValue& newValue) const
{
    int separators = 0;
    for (const QChar c : newValue.text) {
        if (isSeparator(c))
            ++separators;
        else if (!isAsciiDigit(c))
            return oldValue;
    }
    return separators > 1 ? oldValue : newValue;
}

} // namespace zantiro
