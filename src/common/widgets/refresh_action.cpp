/*
 * Runs one callback from either a tool button or the F5 key, both owning the same function object
 * and whatever state it captured.
 */
#include "common/widgets/refresh_action.h"

#include "common/widgets/icon_tool_button.h"

#include <QShortcut>
#include <QToolButton>

namespace zantiro {

QToolButton* installRefreshAction(QWidget* page, std::function<void()> refresh)
{
    auto shared = std::make_shared<std::function<void()>>(std::move(refresh));
    auto* button = iconToolButton(
        AppIcon::refresh, QStringLiteral("Actualiser"), QStringLiteral("refreshButton"), page);
    button->setAccessibleName(QStringLiteral("Actualiser"));
    QObject::connect(button, &QToolButton::clicked, page, [shared] { (*shared)(); });
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F5), page);
    // Under the default window context, two pages in one window would both claim F5, and Qt would
    // report an ambiguous shortcut rather than activate either.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    shortcut->setObjectName(QStringLiteral("refreshShortcut"));
    QObject::connect(shortcut, &QShortcut::activated, page, [shared] { (*shared)(); });
    return button;
}

} // namespace zantiro
