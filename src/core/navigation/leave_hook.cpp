/*
 * Ties a hook to its page as a child and finds it among direct children only, so a nested page's
 * hook is not taken for this one's.
 */
#include "core/navigation/leave_hook.h"

#include <QWidget>

namespace zantiro {

LeaveHook::LeaveHook(QWidget* page)
    : QObject(page)
{
}

LeaveHook* LeaveHook::of(const QWidget* page)
{
    return page ? page->findChild<LeaveHook*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace zantiro
