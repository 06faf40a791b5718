#pragma once

#include "common/money/parse_amount.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QTimer;

namespace zantiro {

class FormatterValidator;

// The one amount and quantity input of the app, put on a line edit: every user edit (keys, paste,
// drop, input method) goes through the rule's filter (DecimalTextInputFormatter), so Arabic-Indic
// digits show as Latin ones and anything that is not one number of the rule is refused whole; a
// refused edit leaves the text as it was and the reason shows in a small bubble beside the field
// while the user types on and a few seconds after. The text is then not what was typed ("1e9"
// holds 19, "-5" holds 5): until the user erases or the program sets a text, the refusal stands
// whether or not the field has the focus, reading() gives no value, Enter in the field submits
// nothing and says the reason again. The value is read back with the same rule (reading(), or
// read(edit, rule) for a field that may have none attached).
class AmountInput final : public QObject {
    Q_OBJECT

public:
    // Puts the rule on `edit` (replacing any validator it had); owned by the edit.
    static AmountInput* attach(QLineEdit* edit, AmountRule rule = {});
    // The one attached to `edit`, or null.
    static AmountInput* of(const QLineEdit* edit);

    ~AmountInput() override;

    QLineEdit* lineEdit() const { return m_edit; }
    const AmountRule& rule() const { return m_rule; }
    // A new rule for the next edits (the text stays).
    void setRule(const AmountRule& rule);

    // The field's text read by the rule; no value while a refused edit stands.
    AmountReading reading() const;
    // `edit`'s text read by `rule`, refused while an edit refused in it stands.
    static AmountReading read(const QLineEdit* edit, const AmountRule& rule);
    // The reason of a refused user edit the text still stands for, or empty.
    QString standingRefusal() const { return m_standing; }
    std::optional<double> value() const { return reading().value; }

    // Says why an input was refused, beside the field (also for inputs that bypass the field, such as
    // an on-screen numpad, or a submit that finds no amount); emits refused().
    void showRefusal(const QString& reason);
    void clearRefusal();
    // The reason shown, or empty.
    QString refusal() const { return m_refusal; }

    // False: the host shows refused() itself (a form field's error line); no bubble.
    void setShowsBubble(bool shows) { m_showsBubble = shows; }

    // A key that erases (Backspace, Delete, cut): the user correcting a text, which ends what a
    // refused key said.
    static bool isEraseKey(const QKeyEvent* key);

signals:
    void refused(const QString& reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AmountInput(QLineEdit* edit, AmountRule rule);
    void installFilter();
    void editRefused(const QString& reason);
    void endStanding();
    void placeBubble();
    // While the bubble shows, the field's parents up to its window are watched: a form laid out
    // again, a panel moved or a window resized moves the field without telling it.
    void followField();
    void unfollowField();

    QLineEdit* m_edit;
    AmountRule m_rule;
    FormatterValidator* m_validator = nullptr;
    QString m_refusal;
    QString m_standing;
    QString m_lastEdited; // the text of the user's last edit
    AmountProblem m_standingProblem = AmountProblem::none;
    bool m_showsBubble = true;
    QPointer<QLabel> m_bubble;
    QTimer* m_bubbleTimer = nullptr;
    QList<QPointer<QWidget>> m_followed;
};

} // namespace zantiro
