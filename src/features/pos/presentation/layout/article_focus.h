#pragma once

class QWidget;

namespace zantiro {

// The one article field of the till, shared by every quick-add bar: the bar built last holds it.
// The till core and the views put the cursor back there after most of a cashier's actions.
class ArticleFocus {
public:
    ArticleFocus() = delete;

    // The quick-add bar's article field; it leaves the node when destroyed.
    static void attach(QWidget* field);
    // The attached field, null when there is none.
    static QWidget* field();
    // Focuses the field when it can take the focus; nothing otherwise (no bar yet, hidden,
    // disabled). True when the field has the focus.
    static bool focusArticleField();
};

} // namespace zantiro
