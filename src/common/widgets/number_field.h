#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace zantiro {

class AmountInput;

// A labelled numeric text field: whole numbers, or decimals with at most `decimals` digits after "." or ",".
// Every user edit runs through the app's amount rule (AmountInput): a refused edit leaves the text and
// the cursor as they were and says why. Callers read the value with amountInput()->reading() (or their
// own reading of lineEdit()->text()). It carries no form validation of its own.
class NumberField : public QWidget {
    Q_OBJECT

public:
    // Set with designated initializers: NumberField({ .label = ..., .isDecimal = true }).
    struct Params {
        QString label {};
        QString suffixText {}; // shown inside the field after the value ("m²", "%"); empty for none
        QString prefixText {}; // shown inside the field before the value ("R+"); empty for none
        bool isDecimal = false;
        int decimals = 2;
        std::function<void(const QString&)> onChanged {}; // after each accepted user edit
    };

    explicit NumberField(Params params, QWidget* parent = nullptr);

    // The field's text holder: forms read and set the text here. A text set by the program should be one
    // the filters accept; until it is, QLineEdit does not undo refused edits.
    QLineEdit* lineEdit() const { return m_edit; }
    QLabel* labelWidget() const { return m_label; }
    AmountInput* amountInput() const { return m_amountInput; }
    // The prefix and suffix shown inside the field; null when not given.
    QLabel* prefixWidget() const { return m_prefix; }
    QLabel* suffixWidget() const { return m_suffix; }
    // A new suffix, as when the unit follows another choice; empty hides it.
    void setSuffixText(const QString& text);

    bool isDecimal() const { return m_isDecimal; }
    int decimals() const { return m_decimals; }

signals:
    // After each accepted user edit, with the new text; not for texts set by the program.
    void changed(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addAdornment(const QString& text, const char* objectName);
    QHBoxLayout* adornmentRow();
    void updateTextMargins();

    bool m_isDecimal;
    int m_decimals;
    std::function<void(const QString&)> m_onChanged;
    QLabel* m_label = nullptr;
    QLineEdit* m_edit = nullptr;
    AmountInput* m_amountInput = nullptr;
    QLabel* m_prefix = nullptr;
    QLabel* m_suffix = nullptr;
};

} // namespace zantiro
