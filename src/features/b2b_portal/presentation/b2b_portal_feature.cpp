/*
 * Adds three pages to the application shell: the portal itself, the link requests and the received
 * orders. TokenStorage::endWithUserSession is called first, before the page factories are handed
 * over. Each call of a factory makes a new page, so no page object is shared between calls. The
 * factories hold the container by reference, so it must outlive their use by the shell.
 */
#include "features/b2b_portal/presentation/public/b2b_portal_feature.h"

#include "core/navigation/feature_context.h"
#include "features/b2b_portal/data/token_storage.h"
#include "features/b2b_portal/presentation/b2b_module_page.h"
#include "features/b2b_portal/presentation/supplier/b2b_supplier_orders_page.h"
#include "features/b2b_portal/presentation/supplier/b2b_supplier_requests_page.h"

namespace zantiro {

void registerB2BPortalFeature(FeatureContext& context)
{
    b2b::TokenStorage::endWithUserSession();
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("b2bSpace"), { .title = QStringLiteral("Portail fournisseurs") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<b2b::B2BModulePage>(container); });
    context.addShellPage(QStringLiteral("b2bSupplierRequests"),
        { .title = QStringLiteral("Demandes de liaison") }, [&container](const ShellPageCallbacks&) {
            return std::make_unique<b2b::B2BSupplierRequestsPage>(container);
        });
    context.addShellPage(QStringLiteral("b2bSupplierOrders"), { .title = QStringLiteral("Commandes reçues") },
        [&container](
            const ShellPageCallbacks&) { return std::make_unique<b2b::B2BSupplierOrdersPage>(container); });
}

} // namespace zantiro
