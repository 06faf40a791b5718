#include "core/ui/enter_on_buttons.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace zantiro {

namespace {

class EnterOnButtons final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if ((key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || button != QApplication::focusWidget()
            || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
            return false;
        if (m_resending)
            return false;
        if (key->isAutoRepeat() || !button->isEnabled() || !button->isVisible())
            return true;
        // In a dialog, a focused push button that is not an automatic default would leave Enter
        // to the dialog's default button, and a tool button to the dialog: the focused one is meant.
        auto* push = qobject_cast<QPushButton*>(button);
        if (qobject_cast<QDialog*>(button->window()) && !(push && push->autoDefault())) {
            button->click();
            return true;
        }
        // Elsewhere the key goes its way first (the button, then the page up to the window: a
        // page that takes a scanner's Enter on its buttons keeps it); unless one took it, it
        // presses the button.
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
        QPointer<QAbstractButton> alive = button;
        m_resending = true;
        QApplication::sendEvent(button, &copy);
        m_resending = false;
        if (!copy.isAccepted() && alive && alive->isEnabled() && alive->isVisible())
            alive->click();
        return true;
    }

private:
    bool m_resending = false;
};

} // namespace

void installEnterOnButtons(QApplication& app)
{
    static QPointer<EnterOnButtons> installed;
    if (installed)
        return;
    installed = new EnterOnButtons(&app);
    app.installEventFilter(installed);
}

} // namespace zantiro
