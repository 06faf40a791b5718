#include "features/dashboard/presentation/public/dashboard_feature.h"

#include "common/widgets/plain_title_page.h"
#include "core/navigation/feature_context.h"
#include "features/dashboard/presentation/public/top_bar_buttons.h"

namespace zantiro {

void registerDashboardFeature(FeatureContext& context)
{
    context.addRoute(FeatureAnnouncementIconButton::kRoute, [](const QVariantMap&) {
        return std::make_unique<PlainTitlePage>(QStringLiteral("Quoi de neuf ?"), true);
    });
    context.addRoute(NotificationBellButton::kRoute,
        [](const QVariantMap&) { return std::make_unique<PlainTitlePage>(QStringLiteral("Rappels"), true); });
}

} // namespace zantiro
