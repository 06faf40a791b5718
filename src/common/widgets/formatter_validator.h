#pragma once

#include "common/money/text_input_formatters.h"

#include <QString>
#include <QValidator>

#include <memory>
#include <vector>

class QLineEdit;

namespace zantiro {

using TextInputFormatters = std::vector<std::shared_ptr<const TextInputFormatter>>;

// Runs input filters from inside QLineEdit's own edit handling (typing, pasting, dropping, input
// methods): a refused edit is undone by QLineEdit, a filtered text replaces the edited one.
class FormatterValidator final : public QValidator {
    Q_OBJECT

public:
    // Sets the validator on the edit and keeps it told of the text before each edit.
    static FormatterValidator* attach(QLineEdit* edit, TextInputFormatters formatters);

    State validate(QString& input, int& pos) const override;

private:
    FormatterValidator(TextInputFormatters formatters, QObject* parent);

    TextInputFormatters m_formatters;
    QString m_lastText;
};

} // namespace zantiro
