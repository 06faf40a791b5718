#pragma once

#include "common/money/text_input_formatters.h"

#include <QPointer>
#include <QString>
#include <QValidator>

#include <memory>
#include <vector>

class QLineEdit;

namespace zantiro {

using TextInputFormatters = std::vector<std::shared_ptr<const TextInputFormatter>>;

// Runs input filters from inside QLineEdit's own edit handling (typing, pasting, dropping, input
// methods): a refused edit is undone by QLineEdit, a filtered text replaces the edited one. Texts set
// by the program (setText) are taken as they are, so a field that shows a value the filters would
// refuse still judges the user's next edit.
class FormatterValidator final : public QValidator {
    Q_OBJECT

public:
    // Sets the validator on the edit and keeps it told of the text before each edit.
    static FormatterValidator* attach(QLineEdit* edit, TextInputFormatters formatters);
    // The validator attach() put on `edit`, or null.
    static FormatterValidator* of(const QLineEdit* edit);

    State validate(QString& input, int& pos) const override;

signals:
    // A user edit was refused by a filter that says why.
    void refused(const QString& reason);

private:
    FormatterValidator(TextInputFormatters formatters, QLineEdit* edit);

    TextInputFormatters m_formatters;
    QPointer<QLineEdit> m_edit;
    QString m_lastText;
};

} // namespace zantiro
