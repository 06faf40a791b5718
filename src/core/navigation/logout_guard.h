#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

namespace zantiro {

// Something the signed-in session holds that a logout would lose (the till's cart still holding
// lines): the work shell asks each of its guards before it logs out. A child of the shell, made
// by a shell hook.
class LogoutGuard : public QObject {
    Q_OBJECT

public:
    explicit LogoutGuard(QWidget* shell);

    // True: the logout may go on now. False: it is held, and `go` runs once the user agrees (or
    // never, when the user chooses to stay).
    virtual bool letGo(std::function<void()> go) = 0;

    // The guards of this shell, in the order they were made.
    static QList<LogoutGuard*> of(const QWidget* shell);
};

} // namespace zantiro
