/*
 * Keeps placeholder pages on routes whose real screens may not exist yet, each showing a title.
 * Registering and unregistering both walk the same list, so a route added there is covered by
 * both.
 */
#include "app/pending_pages.h"

#include "common/widgets/plain_title_page.h"
#include "core/navigation/nav_service.h"
#include "features/dashboard/presentation/top_bar_buttons.h"

#include <QVariantMap>

namespace zantiro {

namespace {

struct PendingRoute {
    QString route;
    QString title;
};

QList<PendingRoute> pendingRoutes()
{
    return {
        { QStringLiteral("finance"), QStringLiteral("Finance") },
        { FeatureAnnouncementIconButton::kRoute, QStringLiteral("Quoi de neuf ?") },
        { NotificationBellButton::kRoute, QStringLiteral("Rappels") },
    };
}

} // namespace

// Registered before the features' own pages, which replace them.
void registerPendingPages()
{
    RouteRegistry& routes = NavService::instance().routes();
    for (const PendingRoute& pending : pendingRoutes()) {
        // The page builder runs later, when the list this loop walks is gone, so it captures its
        // own copy of the title.
        const QString title = pending.title;
        routes.registerRoute(pending.route,
            [title](const QVariantMap&) { return std::make_unique<PlainTitlePage>(title, true); });
    }
}

void unregisterPendingPages()
{
    for (const PendingRoute& pending : pendingRoutes())
        NavService::instance().routes().unregisterRoute(pending.route);
}

} // namespace zantiro
