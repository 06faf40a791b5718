#include "app/my_app.h"

#include "app/pending_pages.h"
#include "app/shell_pages.h"
#include "common/widgets/ui_locale.h"
#include "core/app/locale_provider.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "features/auth/presentation/splash_router.h"
#include "features/home/presentation/home_layout_page.h"

#include <QMainWindow>

namespace zantiro {

MyApp::MyApp(ProviderContainer& container, QMainWindow& window)
    : m_container(container)
    , m_navigator(new Navigator(&window))
{
    window.setWindowTitle(QStringLiteral("Zantiro"));
    window.setCentralWidget(m_navigator);
    NavService::instance().setNavigator(m_navigator);
    registerRoutes();

    m_localeSubscription = std::make_unique<ProviderSubscription>(m_container.listen(
        localeProvider, [](const QLocale&, const QLocale& next) { applyUiLocale(next); }));
    applyUiLocale(m_container.read(localeProvider));

    m_navigator->replaceAll(std::make_unique<SplashRouter>(m_container, false), NavService::kSplashRoute);
}

MyApp::~MyApp()
{
    RouteRegistry& routes = NavService::instance().routes();
    routes.unregisterRoute(NavService::kSplashRoute);
    routes.unregisterRoute(NavService::kHomeRoute);
    unregisterPendingPages();
    unregisterShellPages();
}

void MyApp::registerRoutes()
{
    registerPendingPages();
    RouteRegistry& routes = NavService::instance().routes();
    ProviderContainer& container = m_container;
    routes.registerRoute(NavService::kSplashRoute, [&container](const QVariantMap& arguments) {
        return std::make_unique<SplashRouter>(container, arguments.value(NavService::kShowLogoutToast, false).toBool(),
            arguments.value(NavService::kLogoutFailure).toString());
    });
    routes.registerRoute(NavService::kHomeRoute,
        [&container](const QVariantMap&) { return std::make_unique<HomeLayoutPage>(container); });
    registerShellPages(container);
}

} // namespace zantiro
