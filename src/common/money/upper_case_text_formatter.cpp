/*
 * Upper-cases the whole text on each edit, what was already there included, and passes cursor and
 * anchor through.
 */
#include "common/money/upper_case_text_formatter.h"

namespace zantiro {

TextEditValue UpperCaseTextFormatter::formatEditUpdate(
    const TextEditValue&, const TextEditValue& newValue) const
{
    return { newValue.text.toUpper(), newValue.cursor, newValue.anchor };
}

} // namespace zantiro
