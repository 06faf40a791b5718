#pragma once

#include <QObject>

class QKeyEvent;

namespace zantiro {

class SearchablePickerBase;

// The keys that let a form's picker be used without the mouse. On the closed field, Arrow Down
// opens the pop-up, and a printable character opens it with that character in its search box when
// typing is on. In the pop-up, Enter and Tab in the search box move on to the list. When the
// pop-up closes, however it closes, its search text is cleared and the field has the focus again.
// The field marks the keyboard with the property "keyboardFocus", and its open pop-up with
// "popupOpen", for the form's style sheet. A disabled picker takes no key.
class PickerKeys : public QObject {
    Q_OBJECT

public:
    enum class Typing { opensPopup, ignored };

    // Belongs to the picker.
    PickerKeys(SearchablePickerBase* picker, Typing typing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool fieldKey(QKeyEvent* key);
    bool searchBoxKey(QKeyEvent* key);
    void markOpen(bool open);

    SearchablePickerBase* m_picker;
    Typing m_typing;
};

} // namespace zantiro
