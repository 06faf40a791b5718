/*
 * Wires the window to the provider container: navigator first, then the features' routes, then the
 * locale, and last the opening route. The order matters, as the splash route is among those the
 * start features register. The navigator is the window's child yet is deleted by the destructor
 * here, so this object must go before the window.
 */
#include "app/my_app.h"

#include "app/feature_list.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/ui_locale.h"
#include "core/app/locale_provider.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"

#include <QMainWindow>

namespace zantiro {

MyApp::MyApp(ProviderContainer& container, QMainWindow& window)
    : m_container(container)
    , m_navigator(new Navigator(&window))
{
    window.setWindowTitle(QStringLiteral("Zantiro"));
    window.setCentralWidget(m_navigator);
    SnackbarHost::of(&window)->setScheduler(m_container.read(schedulerProvider));
    NavService& navigation = *m_container.read(navServiceProvider);
    navigation.setNavigator(m_navigator);
    m_features = std::make_unique<FeatureContext>(m_container, navigation);
    registerStartFeatures(*m_features);
    m_features->registerOnFirstUse(&registerLaterFeatures);

    m_localeSubscription = std::make_unique<ProviderSubscription>(
        m_container.listen(localeProvider, [](const QLocale&, const QLocale& next) { applyUiLocale(next); }));
    // The listener handles changes; the locale in force at the start is applied here, before the
    // first page is opened.
    applyUiLocale(m_container.read(localeProvider));

    navigation.replaceAllWithRoute(NavService::kSplashRoute);
}

// The pages go before the window: a page awaiting the close of the one it opened resumes while
// the window is whole.
MyApp::~MyApp() { delete m_navigator; }

} // namespace zantiro
