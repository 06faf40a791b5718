/*
 * Adds keyboard use to a SearchablePickerBase through one event filter on three widgets: the
 * display field, the search box and the pop-up frame around it. Key presses go to fieldKey() or
 * searchBoxKey(); a true result ends the event there, a false one lets it go on to the picker's
 * own filter. Show, hide and focus events only set style properties, except that hiding also
 * clears the search and returns the focus.
 */
#include "common/widgets/picker/picker_keys.h"

#include "common/widgets/picker/searchable_picker_base.h"
#include "core/theme/app_theme.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace zantiro {

namespace {

// The search box's text after a character typed on the closed picker: the character alone, or
// appended unless the text already ends with it.
QString withTyped(const QString& text, const QString& typed)
{
    if (text.isEmpty())
        return typed;
    return text.endsWith(typed) ? text : text + typed;
}

bool isPrintable(const QKeyEvent* key)
{
    const QString text = key->text();
    // Space (32) up to "~" (126) pass, so "é" (233) does not. Shift is not refused, which lets
    // capitals through.
    return text.size() == 1 && text.at(0).unicode() >= 32 && text.at(0).unicode() <= 126
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

void mark(QWidget* field, const char* property, bool on)
{
    // A property that was never set reads as false, so a first mark with false does nothing, and
    // an unchanged state costs no repolish.
    if (field->property(property).toBool() == on)
        return;
    field->setProperty(property, on);
    AppTheme::repolish(field);
}

} // namespace

PickerKeys::PickerKeys(SearchablePickerBase* picker, Typing typing)
    : QObject(picker)
    , m_picker(picker)
    , m_typing(typing)
{
    // Installed after the picker's own filters, so these run first.
    picker->display()->installEventFilter(this);
    picker->searchField()->installEventFilter(this);
    picker->searchField()->parentWidget()->installEventFilter(this);
}

bool PickerKeys::fieldKey(QKeyEvent* key)
{
    if (!m_picker->isEnabled())
        return false;
    if (key->key() == Qt::Key_Down) {
        m_picker->openPopup();
        return true;
    }
    if (m_typing != Typing::opensPopup || !isPrintable(key))
        return false;
    QLineEdit* search = m_picker->searchField();
    search->setText(withTyped(search->text(), key->text()));
    // The text must be in the search box first, because openPopup() loads for what the box holds.
    // setText() does not emit textEdited, so no delayed search is started beside that load.
    m_picker->openPopup();
    search->end(false);
    return true;
}

bool PickerKeys::searchBoxKey(QKeyEvent* key)
{
    const int code = key->key();
    if (code != Qt::Key_Return && code != Qt::Key_Enter && code != Qt::Key_Tab)
        return false;
    if (code != Qt::Key_Tab && !m_picker->rowsAreCurrent()) {
        // The rows are an earlier text's: the picker searches this one and acts on its answer.
        m_picker->enter();
        return true;
    }
    QListWidget* list = m_picker->list();
    list->setFocus(Qt::TabFocusReason);
    // A row already current is kept. Enter only moves into the list here; choosing takes another
    // Enter there, which the picker's own filter handles.
    if (list->currentRow() < 0 && list->count() > 0)
        list->setCurrentRow(0);
    return true;
}

void PickerKeys::markOpen(bool open) { mark(m_picker->display(), "popupOpen", open); }

bool PickerKeys::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit* field = m_picker->display();
    QWidget* popup = m_picker->searchField()->parentWidget();
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == field)
            return fieldKey(static_cast<QKeyEvent*>(event));
        if (watched == m_picker->searchField())
            return searchBoxKey(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (watched == field)
            mark(field, "keyboardFocus", event->type() == QEvent::FocusIn);
        break;
    case QEvent::Show:
        if (watched == popup)
            markOpen(true);
        break;
    case QEvent::Hide:
        if (watched == popup) {
            markOpen(false);
            // clear() does not emit textEdited either, so closing starts no search.
            m_picker->searchField()->clear();
            field->setFocus(Qt::PopupFocusReason);
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace zantiro
