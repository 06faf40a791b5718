#pragma once

#include "core/state/providers.h"

#include <QList>
#include <QString>

#include <memory>

namespace zantiro {
class HttpPipeline;
}

namespace zantiro::b2b {

class AuthController;
class AuthRepository;
class B2BSessionController;
class PortalRouter;
class SelectedSupplier;
struct Membership;
class B2BTokenProvider;
class CatalogRepository;
class DashboardRepository;
class InvoiceRepository;
class OrderRepository;
class SupplierRepository;
class TokenStorage;
class CatalogController;
class CartController;
class OrdersController;
class PlacementIntents;
class InvoicesController;
struct Product;
struct OrderDetail;
struct Dashboard;
struct Promotion;
struct Invoice;
struct Balance;

// The portal's state ends with the main user's session (a logout ends the user scope); until
// then it persists between visits of the portal page.
extern const StateNotifierProvider<B2BSessionController> b2bSessionProvider;
// Recomputed with every session: the first active link, until the user picks another.
extern const StateNotifierProvider<SelectedSupplier> selectedSupplierProvider;
extern const StateNotifierProvider<AuthController> authControllerProvider;
// The account's links reloaded from the server; the session is refreshed with them.
extern const FutureProvider<QList<Membership>> meProvider;
extern const Provider<std::shared_ptr<PortalRouter>> routerProvider;

// The host's base URL when it set one, else the portal's default. The hooks are read on first use.
extern const Provider<QString> b2bBaseUrlProvider;
extern const Provider<std::shared_ptr<TokenStorage>> tokenStorageProvider;
// The host's token provider when it set one, else the portal's own stored tokens.
extern const Provider<std::shared_ptr<B2BTokenProvider>> b2bTokenProviderProvider;
extern const Provider<std::shared_ptr<HttpPipeline>> b2bClientProvider;

extern const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;
extern const Provider<std::shared_ptr<CatalogRepository>> catalogRepositoryProvider;
extern const Provider<std::shared_ptr<DashboardRepository>> dashboardRepositoryProvider;
extern const Provider<std::shared_ptr<InvoiceRepository>> invoiceRepositoryProvider;
extern const Provider<std::shared_ptr<OrderRepository>> orderRepositoryProvider;
extern const Provider<std::shared_ptr<SupplierRepository>> supplierRepositoryProvider;

// Each supplier's catalogue, by supplier tenant id, kept for the signed-in user (a portal
// sign-out keeps it, a main logout ends it).
extern const StateNotifierProviderFamily<CatalogController, QString> catalogControllerProvider;
// A product of the selected supplier, by product id, read again when the supplier changes.
extern const FutureProviderFamily<Product, QString> productProvider;
inline const QString kNoSupplierSelected = QStringLiteral("Aucun fournisseur sélectionné");
// The cart, kept like the catalogue.
extern const StateNotifierProvider<CartController> cartProvider;
// The order being placed whose answer was lost, kept with the cart for its retry.
extern const Provider<std::shared_ptr<PlacementIntents>> placementIntentsProvider;
// The selected supplier's orders, rebuilt with each supplier.
extern const StateNotifierProvider<OrdersController> ordersControllerProvider;
extern const FutureProviderFamily<OrderDetail, QString> orderDetailProvider;

// The figures over every linked supplier, while a screen shows them.
extern const FutureProvider<Dashboard> dashboardProvider;
// A supplier's promotions, by supplier tenant id, while a screen shows them.
extern const FutureProviderFamily<QList<Promotion>, QString> promotionsProvider;
// Each supplier's invoices and filter, by supplier tenant id, kept between visits until the main
// logout ends the user's state.
extern const StateNotifierProviderFamily<InvoicesController, QString> invoicesControllerProvider;
extern const FutureProviderFamily<Invoice, QString> invoiceDetailProvider;
// The account's balance with a supplier, by supplier tenant id.
extern const FutureProviderFamily<Balance, QString> balanceProvider;

} // namespace zantiro::b2b
