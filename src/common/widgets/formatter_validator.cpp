/*
 * Runs each user edit through the formatters in order, giving each the text before the edit and
 * what the previous one kept. The first to give back the old text refuses the edit; otherwise the
 * last result replaces the input. That old text comes from textChanged, which QLineEdit emits only
 * after validating.
 */
#include "common/widgets/formatter_validator.h"

#include <QLineEdit>

#include <utility>

namespace zantiro {

FormatterValidator::FormatterValidator(TextInputFormatters formatters, QLineEdit* edit)
    : QValidator(edit)
    , m_formatters(std::move(formatters))
    , m_edit(edit)
{
}

FormatterValidator* FormatterValidator::attach(QLineEdit* edit, TextInputFormatters formatters)
{
    auto* validator = new FormatterValidator(std::move(formatters), edit);
    // Seeded here, since textChanged tells only of later changes.
    validator->m_lastText = edit->text();
    edit->setValidator(validator);
    connect(edit, &QLineEdit::textChanged, validator,
        [validator](const QString& text) { validator->m_lastText = text; });
    return validator;
}

FormatterValidator* FormatterValidator::of(const QLineEdit* edit)
{
    return edit ? qobject_cast<FormatterValidator*>(const_cast<QValidator*>(edit->validator())) : nullptr;
}

QValidator::State FormatterValidator::validate(QString& input, int& pos) const
{
    if (input == m_lastText)
        return Acceptable;
    // QLineEdit's setText clears the undo history before it validates; every user edit is on it.
    if (m_edit && !m_edit->isUndoAvailable())
        return Acceptable;
    const TextEditValue before { m_lastText, pos, pos };
    TextEditValue kept { input, pos, pos };
    for (const auto& formatter : m_formatters) {
        const TextEditValue next = formatter->formatEditUpdate(before, kept);
        // With "12" before and "12a" typed, a formatter giving "12" refuses: Invalid makes
        // QLineEdit restore the old text, and later formatters don't run.
        if (next.text == m_lastText) {
            const QString reason = formatter->refusalReason(before, kept);
            if (!reason.isEmpty())
                emit const_cast<FormatterValidator*>(this)->refused(reason);
            return Invalid;
        }
        kept = next;
    }
    if (kept.text == input)
        return Acceptable;
    input = kept.text;
    pos = kept.cursor;
    return Acceptable;
}

} // namespace zantiro
