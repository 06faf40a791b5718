#include "features/clients/presentation/client_navigation.h"

#include "core/navigation/navigator.h"

#include <QDebug>
#include <QWidget>

namespace zantiro {

void pushClientPage(std::unique_ptr<QWidget> page, QObject* context, std::function<void()> onClosed)
{
    // The list sits in the shell, which sits in the window's navigator.
    Navigator* navigator = Navigator::of(qobject_cast<const QWidget*>(context));
    if (!navigator) {
        qWarning() << "no navigator to open" << page->objectName();
        return;
    }
    if (onClosed)
        QObject::connect(
            page.get(), &QObject::destroyed, context, [onClosed = std::move(onClosed)] { onClosed(); });
    navigator->push(std::move(page));
}

} // namespace zantiro
