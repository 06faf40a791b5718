/*
 * Registers the dashboard's shell page and its named routes with the application. Only factories
 * are handed over, so a page is built when its factory is called, not at registration. Each
 * factory passes on the same provider container, from which the pages read their services.
 */
#include "features/dashboard/presentation/public/dashboard_feature.h"

#include "core/navigation/feature_context.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/shell_page_registry.h"
#include "features/dashboard/copilot/presentation/copilot_page.h"
#include "features/dashboard/copilot/presentation/root_copilot_page.h"
#include "features/dashboard/presentation/home_body.h"
#include "features/dashboard/presentation/public/top_bar_buttons.h"
#include "features/dashboard/presentation/whats_new_page.h"

namespace zantiro {

namespace {

// The finance feature's page of the due-date reminders.
const QString kPaymentRemindersRoute = QStringLiteral("paymentReminders");

} // namespace

// The factories capture the container by reference and run after this function has returned, so it
// must outlive every registered page and route.
Z_RUNS_ONCE_AT_START void registerDashboardFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("dashboard"), { .title = QStringLiteral("Tableau de bord") },
        [&container](const ShellPageCallbacks& callbacks) {
            // The page key navigation comes from the shell's callbacks, while the supplier
            // schedule goes through the navigation service, looked up at each call.
            return std::make_unique<HomeBody>(container,
                HomeBody::Callbacks {
                    .onNavigate = callbacks.navigateByKey,
                    .onOpenSupplierSchedule
                    = [&container] { container.read(navServiceProvider)->pushRoute(kPaymentRemindersRoute); },
                    .canOpenSupplierSchedule =
                        [&container] {
                            // Asks about the same route that onOpenSupplierSchedule pushes; the
                            // two must stay on one name, or the answer would concern another page.
                            return container.read(navServiceProvider)->canOpenRoute(kPaymentRemindersRoute);
                        },
                });
        });
    // Opened by name, the news have no shell to lead to: "Découvrir" only goes back.
    context.addRoute(
        FeatureAnnouncementIconButton::kRoute,
        [&container](
            const QVariantMap&) { return std::make_unique<WhatsNewPage>(container, PageKeyNavigation()); },
        RouteAccess::anyone());
    // The diagnostic reports, opened from the finance overview; no argument.
    context.addRoute(
        QStringLiteral("copilot"),
        [&container](const QVariantMap&) { return std::make_unique<CopilotPage>(container); },
        RouteAccess::pages({ QStringLiteral("finance") }));
    // Carries the same "finance" page access as "copilot" above, so this route adds no stricter
    // condition of its own for the root report.
    context.addRoute(
        QStringLiteral("rootCopilot"),
        [&container](const QVariantMap&) { return std::make_unique<RootCopilotPage>(container); },
        RouteAccess::pages({ QStringLiteral("finance") }));
}

} // namespace zantiro
