/*
 * Wires the portal together as a graph of providers. The base URL and the token provider feed one
 * HTTP client, the client feeds the repositories, and these feed the controllers and the
 * asynchronous queries that screens read. Session state runs beside this: meProvider writes the
 * account it loads into the session, the selected supplier is built from that session, and the
 * router refreshes when the session's status changes. When stored tokens can no longer be renewed,
 * the token provider calls back into the authentication controller.
 */
#include "features/b2b_portal/public/providers.h"

#include "core/network/http_pipeline.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/b2b_portal/data/auth_repository.h"
#include "features/b2b_portal/data/dashboard_repository.h"
#include "features/b2b_portal/data/erp_exchange_token_provider.h"
#include "features/b2b_portal/data/storage_token_provider.h"
#include "features/b2b_portal/data/supplier_repository.h"
#include "features/b2b_portal/data/token_storage.h"
#include "features/b2b_portal/domain/cart_controller.h"
#include "features/b2b_portal/domain/catalog_controller.h"
#include "features/b2b_portal/domain/catalog_repository.h"
#include "features/b2b_portal/domain/invoice_repository.h"
#include "features/b2b_portal/domain/invoices_controller.h"
#include "features/b2b_portal/domain/order_placement.h"
#include "features/b2b_portal/domain/order_repository.h"
#include "features/b2b_portal/domain/orders_controller.h"
#include "features/b2b_portal/public/b2b_host_hooks.h"
#include "features/b2b_portal/public/b2b_portal_client.h"
#include "features/b2b_portal/public/b2b_session.h"
#include "features/b2b_portal/session/portal_router.h"

namespace zantiro::b2b {

// Starts without any input; meProvider below fills it through setAuthenticated().
const StateNotifierProvider<B2BSessionController> b2bSessionProvider(
    userScoped, [](Ref&) { return std::make_unique<B2BSessionController>(); });

// Built from the session's state, not from its controller, so the selection rests on the links the
// session currently holds.
const StateNotifierProvider<SelectedSupplier> selectedSupplierProvider(
    userScoped, [](Ref& ref) { return std::make_unique<SelectedSupplier>(ref.watch(b2bSessionProvider)); });

// Receives the container itself, so the providers it uses are not declared as dependencies here.
// The token provider below reaches this controller through the container as well.
const StateNotifierProvider<AuthController> authControllerProvider(
    userScoped, [](Ref& ref) { return std::make_unique<AuthController>(ref.container()); });

// The session is updated before the list is returned, so whoever receives the list finds the
// session already in step with it. If the request throws, the session is left as it was and the
// failure becomes this provider's error.
const FutureProvider<QList<Membership>> meProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<QList<Membership>> {
        // Everything needed from ref is fetched before the first co_await, so ref is not used once
        // the coroutine has been suspended.
        const std::shared_ptr<AuthRepository> repository = ref.watch(authRepositoryProvider);
        // Takes the controller without watching the state: this provider writes to the session,
        // and watching it would make the provider depend on its own result.
        B2BSessionController* session = ref.notifier(b2bSessionProvider);
        Me me = co_await repository->me();
        session->setAuthenticated(me.account, me.memberships);
        co_return me.memberships;
    });

// The router asks for the status through a function, so it reads the value of the moment rather
// than one captured at creation. That function holds the container by reference, so the container
// must outlive the router.
const Provider<std::shared_ptr<PortalRouter>> routerProvider(userScoped, [](Ref& ref) {
    ProviderContainer& container = ref.container();
    auto router
        = std::make_shared<PortalRouter>([&container] { return container.read(b2bSessionProvider).status; });
    // The listener holds the router weakly, so the subscription alone does not keep it alive; once
    // the router is gone, lock() gives null and the change is ignored.
    const std::weak_ptr<PortalRouter> weak = router;
    // Only a change of status moves the portal: a second exchange or a reload of the account
    // leaves the user where they are.
    ref.listen(b2bSessionProvider, [weak](const B2BSession& previous, const B2BSession& next) {
        if (previous.status == next.status)
            return;
        if (const std::shared_ptr<PortalRouter> router = weak.lock())
            router->refresh();
    });
    return router;
});

// A host address that is set wins, even as an empty text, because value_or looks only at whether a
// value is present. The hooks are a plain global and not watched, so they must be written before
// this is first read.
const Provider<QString> b2bBaseUrlProvider(
    [](Ref&) { return hostHooks().baseUrl.value_or(defaultPortalBaseUrl()); });

const Provider<std::shared_ptr<TokenStorage>> tokenStorageProvider(
    [](Ref& ref) { return std::make_shared<TokenStorage>(*ref.watch(secureStoreProvider)); });

// The host's token provider takes precedence; with one, the function returns before the storage or
// the expiry callback is created. The return type is spelled out because the two branches return
// different pointer types, which a lambda could not deduce.
const Provider<std::shared_ptr<B2BTokenProvider>> b2bTokenProviderProvider(
    userScoped, [](Ref& ref) -> std::shared_ptr<B2BTokenProvider> {
        if (const std::shared_ptr<B2BTokenProvider> host = hostHooks().tokenProvider) {
            // The host's provider stays for the process; the portal token it holds is this user's.
            if (auto exchange = std::dynamic_pointer_cast<ErpExchangeTokenProvider>(host))
                ref.onDispose([exchange] { exchange->onSessionExpired(); });
            return host;
        }
        std::shared_ptr<TokenStorage> storage = ref.watch(tokenStorageProvider);
        // The controller is looked up when the tokens expire, not while this provider is being
        // built, so it is no dependency of the token provider.
        ProviderContainer& container = ref.container();
        // Tokens that cannot be renewed: signed out, and the storage cleared for the next sign-in.
        // The callback holds the storage the provider refers to.
        auto expired
            = [storage, &container] { container.notifier(authControllerProvider)->onSessionExpired(); };
        return std::make_shared<StorageTokenProvider>(expired, *storage, ref.watch(b2bBaseUrlProvider));
    });

// The repositories below share this one client, so closing it ends the requests of them all. The
// dispose callback holds its own pointer, which keeps the client alive until it has been closed.
const Provider<std::shared_ptr<HttpPipeline>> b2bClientProvider(userScoped, [](Ref& ref) {
    std::shared_ptr<HttpPipeline> client
        = buildPortalClient(ref.watch(b2bBaseUrlProvider), ref.watch(b2bTokenProviderProvider));
    // What the user's session still had in flight (a retry included) ends with it.
    ref.onDispose([client] { closePortalClient(*client); });
    return client;
});

// The repositories carry no userScoped mark of their own; what belongs to the user reaches them
// through the client they watch.
const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider(
    [](Ref& ref) { return std::make_shared<AuthRepository>(ref.watch(b2bClientProvider)); });
const Provider<std::shared_ptr<CatalogRepository>> catalogRepositoryProvider(
    [](Ref& ref) { return std::make_shared<CatalogRepository>(ref.watch(b2bClientProvider)); });
const Provider<std::shared_ptr<DashboardRepository>> dashboardRepositoryProvider(
    [](Ref& ref) { return std::make_shared<DashboardRepository>(ref.watch(b2bClientProvider)); });
const Provider<std::shared_ptr<InvoiceRepository>> invoiceRepositoryProvider(
    [](Ref& ref) { return std::make_shared<InvoiceRepository>(ref.watch(b2bClientProvider)); });
const Provider<std::shared_ptr<OrderRepository>> orderRepositoryProvider(
    [](Ref& ref) { return std::make_shared<OrderRepository>(ref.watch(b2bClientProvider)); });
const Provider<std::shared_ptr<SupplierRepository>> supplierRepositoryProvider(
    [](Ref& ref) { return std::make_shared<SupplierRepository>(ref.watch(b2bClientProvider)); });

// One controller per supplier id, which the caller passes in; the selected supplier is not
// consulted.
const StateNotifierProviderFamily<CatalogController, QString> catalogControllerProvider(
    userScoped, [](Ref& ref, const QString& supplierTenantId) {
        return std::make_unique<CatalogController>(ref.watch(catalogRepositoryProvider), supplierTenantId);
    });

// The key is the product id alone and the supplier comes from the selection: "p1" with supplier
// "A" selected asks for product("A", "p1"), and with "B" selected for product("B", "p1").
const FutureProviderFamily<Product, QString> productProvider(
    autoDispose, userScoped, [](Ref& ref, const QString& productId) -> QCoro::Task<Product> {
        const std::optional<Membership> supplier = ref.watch(selectedSupplierProvider);
        const std::shared_ptr<CatalogRepository> repository = ref.watch(catalogRepositoryProvider);
        // Checked after both watches, so the dependency on the selection is in place even when
        // this fails. Thrown inside the coroutine, the exception becomes the provider's error and
        // no request is sent.
        if (!supplier)
            throw std::logic_error(kNoSupplierSelected.toStdString());
        Product product = co_await repository->product(supplier->supplierTenantId, productId);
        co_return product;
    });

// Watches nothing, so a change of the selected supplier does not by itself replace the cart.
const StateNotifierProvider<CartController> cartProvider(
    userScoped, [](Ref&) { return std::make_unique<CartController>(); });

// Held by shared pointer, so its readers work on the same object and not on copies.
const Provider<std::shared_ptr<PlacementIntents>> placementIntentsProvider(
    userScoped, [](Ref&) { return std::make_shared<PlacementIntents>(); });

// A single controller, unlike the per-supplier catalogue: the supplier comes from the selection
// and may be absent, so the controller has to accept an empty one.
const StateNotifierProvider<OrdersController> ordersControllerProvider(userScoped, [](Ref& ref) {
    return std::make_unique<OrdersController>(
        ref.watch(orderRepositoryProvider), ref.watch(selectedSupplierProvider));
});

// The order id is enough for the request, so a detail can load without a selected supplier.
const FutureProviderFamily<OrderDetail, QString> orderDetailProvider(
    autoDispose, userScoped, [](Ref& ref, const QString& orderId) -> QCoro::Task<OrderDetail> {
        const std::shared_ptr<OrderRepository> repository = ref.watch(orderRepositoryProvider);
        OrderDetail detail = co_await repository->detail(orderId);
        co_return detail;
    });

// Takes no supplier, as its figures cover all the linked ones.
const FutureProvider<Dashboard> dashboardProvider(
    autoDispose, userScoped, [](Ref& ref) -> QCoro::Task<Dashboard> {
        const std::shared_ptr<DashboardRepository> repository = ref.watch(dashboardRepositoryProvider);
        Dashboard dashboard = co_await repository->load();
        co_return dashboard;
    });

// Keyed by the supplier the caller names, so promotions can be read for one that is not selected.
const FutureProviderFamily<QList<Promotion>, QString> promotionsProvider(
    autoDispose, userScoped, [](Ref& ref, const QString& supplierTenantId) -> QCoro::Task<QList<Promotion>> {
        const std::shared_ptr<CatalogRepository> repository = ref.watch(catalogRepositoryProvider);
        QList<Promotion> promotions = co_await repository->promotions(supplierTenantId);
        co_return promotions;
    });

// Follows the catalogue's pattern: a separate controller for each supplier id, independent of the
// selection.
const StateNotifierProviderFamily<InvoicesController, QString> invoicesControllerProvider(
    userScoped, [](Ref& ref, const QString& supplierTenantId) {
        return std::make_unique<InvoicesController>(ref.watch(invoiceRepositoryProvider), supplierTenantId);
    });

const FutureProviderFamily<Invoice, QString> invoiceDetailProvider(
    autoDispose, userScoped, [](Ref& ref, const QString& invoiceId) -> QCoro::Task<Invoice> {
        const std::shared_ptr<InvoiceRepository> repository = ref.watch(invoiceRepositoryProvider);
        Invoice invoice = co_await repository->detail(invoiceId);
        co_return invoice;
    });

// A failed request surfaces as the provider's error, so it cannot be mistaken for a balance of 0.
const FutureProviderFamily<Balance, QString> balanceProvider(
    autoDispose, userScoped, [](Ref& ref, const QString& supplierTenantId) -> QCoro::Task<Balance> {
        const std::shared_ptr<SupplierRepository> repository = ref.watch(supplierRepositoryProvider);
        Balance balance = co_await repository->balance(supplierTenantId);
        co_return balance;
    });

} // namespace zantiro::b2b
