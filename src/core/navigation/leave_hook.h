#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace zantiro {

// Something of a page that must be finished before the page goes: an editor's save that is still
// waiting on its timer or on the server. The navigator asks it on every way back it knows (the
// back button, Escape, Alt+Left, maybePop) and the shell on a page switch; the page's own way out
// asks it too (UnsavedEdits::leave). A child of the page; one per page.
class LeaveHook : public QObject {
    Q_OBJECT

public:
    explicit LeaveHook(QWidget* page);

    // True: the page may go now. False: it is held, and `go` runs once it may (or never, when the
    // user chooses to stay).
    virtual bool letGo(std::function<void()> go) = 0;

    // The hook of this page, or null.
    static LeaveHook* of(const QWidget* page);
};

} // namespace zantiro
