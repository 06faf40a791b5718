/*
 * Filters the application's key presses and feeds a scan buffer those delivered to the focused
 * widget inside the scope, unless that widget takes text. Once the buffer returns a code, the key
 * that completed it is consumed and the callback gets the code; other keys go on to their widget.
 */
#include "common/widgets/scan_catcher.h"

#include "common/scan/scan_buffer.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace zantiro {

ScanCatcher::ScanCatcher(QWidget* scope, const Clock& clock, std::function<void(const QString&)> onCode)
    : QObject(scope)
    , m_scope(scope)
    , m_buffer(std::make_unique<ScanBuffer>(clock))
    , m_onCode(std::move(onCode))
{
    // Needs no matching removal: Qt drops a filter object when it is destroyed.
    qApp->installEventFilter(this);
}

ScanCatcher::~ScanCatcher() = default;

bool ScanCatcher::takesText(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    // A read-only spin box counts too, unlike the read-only fields above.
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

bool ScanCatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        QWidget* focus = QApplication::focusWidget();
        // The focused widget's own delivery only, not its parents' propagation of the same key.
        if (focus && watched == focus && (focus == m_scope || m_scope->isAncestorOf(focus))
            && !takesText(focus))
            return press(static_cast<QKeyEvent*>(event));
    }
    return QObject::eventFilter(watched, event);
}

bool ScanCatcher::press(QKeyEvent* key)
{
    // Shift passes, since capital letters in a code may arrive with it.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const std::optional<QString> code = m_buffer->press(key->key(), key->modifiers(), key->text());
    if (!code)
        return false;
    m_onCode(*code);
    // Stops the finishing key here, so the Enter that ends a scan does not also act on the focused
    // widget.
    return true;
}

} // namespace zantiro
