#pragma once

#include "common/money/parse_amount.h"
#include "common/widgets/formatter_validator.h"
#include "core/theme/app_icons.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace zantiro {

class FieldFrame;

enum class FieldKeyboard { text, decimal };

// The labelled field of the record editors: validated and saved on demand by its form
// (validateForm, saveForm), never while typing.
class CustomFormTextFieldForm : public QWidget {
    Q_OBJECT

public:
    // Set with designated initializers: CustomFormTextFieldForm({ .label = ..., .readOnly = true }).
    struct Params {
        QString label {};
        FieldKeyboard keyboardType = FieldKeyboard::text;
        std::optional<AppIcon> prefixIcon {};
        // Gives the message to show, or nothing when the text is valid.
        std::function<std::optional<QString>(const QString&)> validator {};
        std::function<void(const QString&)> onSaved {};
        // After each user edit; never while read-only.
        std::function<void(const QString&)> onChanged {};
        bool readOnly = false;
        // A click into the field while it already has the focus selects all its text, so the next
        // keystroke replaces the value.
        bool selectAllOnRepeatClick = false;
        Qt::Alignment textAlign = Qt::AlignLeft; // AlignLeft is the start, AlignRight the end (amounts)
        TextInputFormatters inputFormatters {};
        // An amount or quantity field: the app's one amount rule (AmountInput) in place of
        // inputFormatters; a refused edit says why in the field's error line.
        std::optional<AmountRule> amount {};
        QString helpText {}; // tooltip of an information icon after the text; empty for none
    };

    explicit CustomFormTextFieldForm(Params params, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }
    QString text() const;
    void setText(const QString& text);
    void setLabel(const QString& label);

    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    // Runs the validator and shows its message under the field; true when the text is valid.
    bool validate();
    QString errorText() const { return m_errorText; }
    void save();

    // Every field under root is validated (so every message shows); true when all are valid.
    static bool validateForm(QWidget* root);
    static void saveForm(QWidget* root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFrame(const Params& params);
    void addPrefixIcon(AppIcon glyph);
    void addHelpButton(const QString& helpText);
    // A refused edit's reason, in the error line until the user erases or leaves the field.
    void showRefusal(const QString& reason);
    void endRefusal();
    void showError(const QString& message);

    std::function<std::optional<QString>(const QString&)> m_validator;
    std::function<void(const QString&)> m_onSaved;
    std::function<void(const QString&)> m_onChanged;
    bool m_selectAllOnRepeatClick;
    bool m_focusedByPress = false;
    QString m_errorText;
    bool m_showsRefusal = false;
    bool m_errorIsRefusal = false; // the last validation's message is a refused typing's
    QLabel* m_label = nullptr;
    FieldFrame* m_frame = nullptr;
    QLineEdit* m_edit = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace zantiro
