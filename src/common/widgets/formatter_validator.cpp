#include "common/widgets/formatter_validator.h"

#include <QLineEdit>

#include <utility>

namespace zantiro {

FormatterValidator::FormatterValidator(TextInputFormatters formatters, QObject* parent)
    : QValidator(parent)
    , m_formatters(std::move(formatters))
{
}

FormatterValidator* FormatterValidator::attach(QLineEdit* edit, TextInputFormatters formatters)
{
    auto* validator = new FormatterValidator(std::move(formatters), edit);
    validator->m_lastText = edit->text();
    edit->setValidator(validator);
    connect(edit, &QLineEdit::textChanged, validator,
        [validator](const QString& text) { validator->m_lastText = text; });
    return validator;
}

QValidator::State FormatterValidator::validate(QString& input, int& pos) const
{
    if (input == m_lastText)
        return Acceptable;
    const TextEditValue before { m_lastText, pos, pos };
    const TextEditValue kept = applyFormatters(m_formatters, before, TextEditValue { input, pos, pos });
    if (kept.text == input)
        return Acceptable;
    if (kept.text == m_lastText)
        return Invalid;
    input = kept.text;
    pos = kept.cursor;
    return Acceptable;
}

} // namespace zantiro
