/*
 * Hosts the portal in one widget and turns the router's current location into the view on show.
 * Each location change runs showLocation(), which keeps a single HomeShell for "/" and builds a
 * fresh view through viewFor() for any other route, discarding the previous one. The views hold
 * callbacks into the router, so a tap goes to the router and comes back here as a new location.
 */
#include "features/b2b_portal/presentation/b2b_embedded_app.h"

#include "core/state/provider_container.h"
#include "features/b2b_portal/presentation/auth_screens.h"
#include "features/b2b_portal/presentation/cart_screen.h"
#include "features/b2b_portal/presentation/home_shell.h"
#include "features/b2b_portal/presentation/invoices_screen.h"
#include "features/b2b_portal/presentation/order_detail_screen.h"
#include "features/b2b_portal/presentation/orders_screen.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/presentation/product_detail_screen.h"
#include "features/b2b_portal/presentation/promotions_screen.h"
#include "features/b2b_portal/presentation/suppliers_screen.h"
#include "features/b2b_portal/public/providers.h"
#include "features/b2b_portal/session/portal_router.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace zantiro::b2b {

namespace {

// A route that has no screen of its own: its title and the way back.
QWidget* laterScreen(const QString& title, std::function<void()> back)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("portalLaterScreen"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PortalAppBar(title, std::move(back), page));
    column->addWidget(new EmptyView(title, AppIcon::inbox, page), 1);
    return page;
}

} // namespace

B2BEmbeddedApp::B2BEmbeddedApp(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(container.read(routerProvider))
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("b2bPortalRoot"));
    setWindowTitle(kTitle);
    setLocale(QLocale(QLocale::French, QLocale::France));
    // The portal's texts are French; its layout follows the application's direction.
    applyPortalTheme(this);
    // The signal reports only later changes, so the location already current is shown by the
    // direct call below.
    connect(m_router.get(), &PortalRouter::locationChanged, this, &B2BEmbeddedApp::showLocation);
    showLocation();
}

// The cast holds because showLocation() stores nothing but a HomeShell in m_home.
HomeShell* B2BEmbeddedApp::homeShell() const { return static_cast<HomeShell*>(m_home.data()); }

QWidget* B2BEmbeddedApp::currentView() const { return m_stack->currentWidget(); }

// Picks the view by comparing the whole route pattern, not the filled-in location, so "/orders"
// and "/orders/:orderId" cannot be confused whatever their order here. The view is returned
// without a parent; adding it to the stack gives it one.
QWidget* B2BEmbeddedApp::viewFor(const QString& pattern)
{
    PortalRouter* router = m_router.get();
    auto push = [router](const QString& location) { router->push(location); };
    // A view with nothing beneath it, such as a cart opened directly, leads back to "/" instead of
    // leaving its back button without effect.
    auto back = [router] {
        if (router->canPop())
            router->pop();
        else
            router->go(QStringLiteral("/"));
    };
    if (pattern == QLatin1String("/splash"))
        return new SplashScreen;
    if (pattern == QLatin1String("/login"))
        return new LoginScreen(m_container, push);
    if (pattern == QLatin1String("/register"))
        return new RegisterScreen(m_container, back);
    // The keys read from params below have to be spelt as in the pattern: "/invoices/:invoiceId"
    // is read with "invoiceId".
    const RouteMatch match = router->current();
    if (pattern == QLatin1String("/cart"))
        return new CartScreen(
            m_container, back, [router](const QString& location) { router->replace(location); });
    if (pattern == QLatin1String("/product/:productId"))
        return new ProductDetailScreen(m_container, match.params.value(QStringLiteral("productId")), back);
    if (pattern == QLatin1String("/orders/:orderId"))
        return new OrderDetailScreen(m_container, match.params.value(QStringLiteral("orderId")), back);
    if (pattern == QLatin1String("/suppliers"))
        return new SuppliersScreen(
            m_container, back, [router](const QString& location) { router->go(location); });
    if (pattern == QLatin1String("/promotions"))
        return new PromotionsScreen(m_container, back, push);
    if (pattern == QLatin1String("/invoices"))
        return new InvoicesScreen(m_container, back, push);
    if (pattern == QLatin1String("/invoices/:invoiceId"))
        return new InvoiceDetailScreen(m_container, match.params.value(QStringLiteral("invoiceId")), back);
    if (pattern == QLatin1String("/balance"))
        return new BalanceScreen(m_container, back);
    // OrdersScreen is given no way back, so the route wraps it in a page with its own bar.
    if (pattern == QLatin1String("/orders")) {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new PortalAppBar(match.title, back, page));
        column->addWidget(new OrdersScreen(m_container, push, page), 1);
        return page;
    }
    return laterScreen(router->current().title, back);
}

void B2BEmbeddedApp::showLocation()
{
    const RouteMatch match = m_router->current();
    // Judged from the route alone, not from the session: "/register" gives false, "/cart" gives
    // true.
    const bool signedIn = match.pattern != QLatin1String("/splash")
        && match.pattern != QLatin1String("/login") && match.pattern != QLatin1String("/register");
    if (!signedIn && m_home) {
        // The shell showed the account that just left.
        m_stack->removeWidget(m_home);
        m_home->deleteLater();
    }
    // Runs before the "/" branch so that a return home also drops the view left behind. Deletion
    // is deferred because the change may come from a button inside that very view, whose click
    // handler is still running.
    if (m_transient) {
        m_stack->removeWidget(m_transient);
        m_transient->deleteLater();
    }
    if (match.pattern == QLatin1String("/")) {
        // The shell is built on the first visit to "/" and then stays in the stack under other
        // routes, so it keeps its state until a signed-out route removes it.
        if (!m_home) {
            PortalRouter* router = m_router.get();
            m_home
                = new HomeShell(m_container, [router](const QString& location) { router->push(location); });
            m_stack->addWidget(m_home);
        }
        m_stack->setCurrentWidget(m_home);
        return;
    }
    m_transient = viewFor(match.pattern);
    m_stack->addWidget(m_transient);
    m_stack->setCurrentWidget(m_transient);
    // The sign-in and account-creation screens pass this focus on to their first field through
    // their focus proxy.
    m_transient->setFocus();
}

} // namespace zantiro::b2b
