#include "features/clients/presentation/client_navigation.h"

#include "core/navigation/nav_service.h"
#include "core/navigation/navigator.h"

#include <QDebug>

namespace zantiro {

void pushClientPage(std::unique_ptr<QWidget> page, QObject* context, std::function<void()> onClosed)
{
    Navigator* navigator = NavService::instance().navigator();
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
