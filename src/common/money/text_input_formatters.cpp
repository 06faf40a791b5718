/*
 * Filters that decide what a text field keeps after an edit. One drops the characters outside its
 * allowed set; the other two take or refuse the edit whole, a refusal being the old value handed
 * back. The amount filter isolates the piece the edit put in, cleans that alone, then judges the
 * full text against its rule.
 */
#include "common/money/text_input_formatters.h"

#include "common/money/decimal_separator.h"

#include <algorithm>
#include <utility>

namespace zantiro {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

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
        // Positions count characters of the unfiltered text, so only drops before them matter:
        // with digits allowed, "1a2" and the cursor at 2 give "12" and the cursor at 1.
        if (i < newValue.cursor)
            --kept.cursor;
        if (i < newValue.anchor)
            --kept.anchor;
    }
    return kept.text.size() == newValue.text.size() ? newValue : kept;
}

DecimalTextInputFormatter::DecimalTextInputFormatter(AmountRule rule)
    : m_rule(rule)
{
    // The other constructor delegates here, so a negative count of decimals becomes 0 either way.
    m_rule.decimals = std::max(m_rule.decimals, 0);
}

DecimalTextInputFormatter::DecimalTextInputFormatter(int decimalRange, bool allowNegative)
    : DecimalTextInputFormatter(AmountRule { .decimals = decimalRange, .allowNegative = allowNegative })
{
}

namespace {

// The edit with its own text cleaned: what it put in place of the old text (typed, pasted or
// dropped) goes through amountInputText, so blanks around a paste and grouping blanks go and Arabic
// digits turn Latin; the text around it is the field's and stays.
TextEditValue cleanedEdit(const TextEditValue& oldValue, const TextEditValue& newValue)
{
    const QString& before = oldValue.text;
    const QString& after = newValue.text;
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    // The tail may not overlap the head, or repeated characters would count twice: "11" becoming
    // "111" has head 2, tail 0 and one inserted "1".
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head
        && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const qsizetype insertedSize = after.size() - head - tail;
    const QString inserted = amountInputText(QStringView(after).sliced(head, insertedSize));
    const qsizetype shrink = insertedSize - inserted.size();
    // For "12" turned into "12 3 ", head is 2, insertedSize 3 and shrink 2, so a cursor at 5 lands
    // at 3.
    const auto moved = [&](int position) {
        if (position <= head)
            return position;
        if (position >= head + insertedSize)
            return int(position - shrink);
        return int(head + inserted.size());
    };
    return { after.left(head) + inserted + after.right(tail), moved(newValue.cursor),
        moved(newValue.anchor) };
}

} // namespace

TextEditValue DecimalTextInputFormatter::formatEditUpdate(
    const TextEditValue& oldValue, const TextEditValue& newValue) const
{
    const TextEditValue cleaned = cleanedEdit(oldValue, newValue);
    // A blank typed alone changes nothing; anything off the rule is refused whole.
    const bool blankOnly = cleaned.text == oldValue.text && newValue.text != oldValue.text;
    if (blankOnly || amountEditProblem(cleaned.text, m_rule) != AmountProblem::none)
        return oldValue;
    // When cleaning changed nothing, newValue keeps a cursor that lies inside the insertion;
    // cleaned would have moved it to the insertion's end.
    return cleaned.text == newValue.text ? newValue : cleaned;
}

QString DecimalTextInputFormatter::refusalReason(
    const TextEditValue& oldValue, const TextEditValue& newValue) const
{
    return amountProblemMessage(amountEditProblem(cleanedEdit(oldValue, newValue).text, m_rule), m_rule);
}

TextEditValue SingleDecimalSeparatorFormatter::formatEditUpdate(
    const TextEditValue& oldValue, const TextEditValue& newValue) const
{
    int separators = 0;
    for (const QChar c : newValue.text) {
        if (isDecimalSeparator(c))
            ++separators;
        else if (!isAsciiDigit(c))
            return oldValue;
    }
    // Empty text passes, so the field can be cleared; "1.2,3" counts two and is refused.
    return separators > 1 ? oldValue : newValue;
}

} // namespace zantiro
