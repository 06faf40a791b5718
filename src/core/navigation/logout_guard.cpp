/*
 * Makes each guard a child of its shell and collects the direct children only; a null shell gives
 * an empty list.
 */
#include "core/navigation/logout_guard.h"

#include <QWidget>

namespace zantiro {

LogoutGuard::LogoutGuard(QWidget* shell)
    : QObject(shell)
{
}

QList<LogoutGuard*> LogoutGuard::of(const QWidget* shell)
{
    return shell ? shell->findChildren<LogoutGuard*>(QString(), Qt::FindDirectChildrenOnly)
                 : QList<LogoutGuard*>();
}

} // namespace zantiro
