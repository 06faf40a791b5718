#include "features/dashboard/presentation/public/dashboard_feature.h"

#include "common/widgets/plain_title_page.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/state/provider_container.h"
#include "features/dashboard/presentation/public/top_bar_buttons.h"

namespace zantiro {

void registerDashboardFeature(FeatureContext& context)
{
    context.addRoute(FeatureAnnouncementIconButton::kRoute, [](const QVariantMap&) {
        return std::make_unique<PlainTitlePage>(QStringLiteral("Quoi de neuf ?"), true);
    });
    // Until the reminders' own list exists, the bell opens what its "Voir dans Finance" opens: the
    // finance page on the due-date reminders.
    ProviderContainer& container = context.container();
    context.addRoute(
        NotificationBellButton::kRoute, [&container](const QVariantMap&) -> std::unique_ptr<QWidget> {
            if (std::unique_ptr<QWidget> reminders
                = container.read(navServiceProvider)
                      ->routes()
                      .create(QStringLiteral("finance"), { { QStringLiteral("tabIndex"), 6 } }))
                return reminders;
            return std::make_unique<PlainTitlePage>(QStringLiteral("Rappels"), true);
        });
}

} // namespace zantiro
