/*
 * Puts the embeddable schedule under an app bar to make a page, and registers the route that opens
 * it. The page holds no state of its own: it gives the container to the tab, which does the rest.
 */
#include "features/purchase/purchase_payment_reminder/presentation/purchase_payment_reminder_page.h"

#include "common/widgets/page_app_bar.h"
#include "core/navigation/feature_context.h"
#include "features/purchase/purchase_payment_reminder/presentation/public/purchase_payment_reminder_tab.h"
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder_routes.h"

#include <QVBoxLayout>

namespace zantiro {

PurchasePaymentReminderPage::PurchasePaymentReminderPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("purchasePaymentReminderPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PageAppBar(QStringLiteral("Échéancier fournisseurs"), {}, true, this));
    // The stretch of 1 gives the tab all the height the bar leaves.
    column->addWidget(new PurchasePaymentReminderTab(container, this), 1);
}

Z_RUNS_ONCE_AT_START void registerPurchasePaymentReminderPages(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    // The builder keeps a reference to the container and runs after this function has returned, so
    // the container must outlive the route.
    context.addRoute(
        QString::fromLatin1(kPurchasePaymentRemindersRoute),
        [&container](const QVariantMap&) { return std::make_unique<PurchasePaymentReminderPage>(container); },
        RouteAccess::pages({ QStringLiteral("finance"), QStringLiteral("supplierPayments") },
            { QString::fromLatin1(kSupplierPaymentView) }));
}

} // namespace zantiro
