/*
 * Registers the purchase pages with the shell. Each entry pairs a page key with a title, the
 * permission it names and a factory, which builds the page when it is called and not at
 * registration. The receipt order detail is a route instead, as it takes arguments. The
 * withholding and payment reminder pages add themselves through their own functions, called last
 * with the same context.
 */
#include "features/purchase/presentation/public/purchase_feature.h"

#include "core/navigation/feature_context.h"
#include "features/purchase/presentation/pages/fournisseur/fournisseur_page.h"
#include "features/purchase/presentation/pages/order/order_page.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_page.h"
#include "features/purchase/presentation/pages/return_orders/return_orders_page.h"
#include "features/purchase/purchase_control/presentation/purchase_control_page.h"
#include "features/purchase/purchase_payment_reminder/presentation/purchase_payment_reminder_page.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_page.h"
#include "features/purchase/withholding/presentation/withholding_pages.h"

#include <QVariantMap>

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerPurchaseFeature(FeatureContext& context)
{
    // The factories keep this reference and run after this function has returned, so the container
    // must outlive the context's use of them.
    ProviderContainer& container = context.container();
    // The key is the shell's name for the page, apart from the title shown: "purchases" below is
    // the list of receipt orders, "orders" that of supplier orders.
    context.addShellPage(QStringLiteral("supplier"),
        { .title = QStringLiteral("Fournisseurs"), .permission = QStringLiteral("SUPPLIER_VIEW") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<FournisseurPage>(container); });
    context.addShellPage(QStringLiteral("purchases"),
        { .title = QStringLiteral("Bons de réception"), .permission = QStringLiteral("PURCHASE_VIEW") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<ReceiptOrderPage>(container); });
    context.addShellPage(QStringLiteral("orders"),
        { .title = QStringLiteral("Commandes fournisseurs"), .permission = QStringLiteral("PURCHASE_VIEW") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<OrderPage>(container); });
    context.addShellPage(QStringLiteral("returnOrders"),
        { .title = QStringLiteral("Retours fournisseurs"), .permission = QStringLiteral("PURCHASE_VIEW") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<ReturnOrdersPage>(container); });
    context.addShellPage(QStringLiteral("supplierPayments"),
        { .title = QStringLiteral("Règlements fournisseurs"),
            .permission = QStringLiteral("SUPPLIER_PAYMENT_VIEW") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<SupplierPaymentPage>(container); });
    context.addShellPage(QStringLiteral("purchaseControl"),
        { .title = QStringLiteral("Contrôle des achats"), .permission = QStringLiteral("PURCHASE_VIEW") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<PurchaseControlPage>(container); });
    // Opened from other features with "receiptOrderId", or without it for a new receipt order.
    context.addRoute(
        QStringLiteral("receiptOrderDetail"),
        [&container](const QVariantMap& arguments) {
            // Access to this route is tied to the "purchases" key registered above; if that key
            // changes, the one in RouteAccess::pages has to follow.
            ReceiptOrderDetailPageParams params;
            const QVariant id = arguments.value(QStringLiteral("receiptOrderId"));
            // value() gives an invalid QVariant for a missing argument, and a null one is treated
            // alike: params.id keeps its default. An id of 0 is valid and is passed on as 0.
            if (id.isValid() && !id.isNull())
                params.id = id.toLongLong();
            return std::make_unique<ReceiptOrderDetailPage>(container, std::move(params));
        },
        RouteAccess::pages({ QStringLiteral("purchases") }));
    registerWithholdingPages(context);
    registerPurchasePaymentReminderPages(context);
}

} // namespace zantiro
