// The gallery's purchase pages: suppliers, orders, receipt orders, returns, payments and their
// control.
#include "common/widgets/picker/searchable_picker_base.h"
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder_routes.h"
#include "page_gallery.h"

#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// A new receipt order with its supplier picked, which shows the picker's own stops.
Scene receiptOrderWithSupplier()
{
    // Begins as receipt_order_new does, from the same key and the same newOf, and adds the choice
    // of a supplier in prepare.
    Scene scene = newOf(QStringLiteral("receipt_order_supplier"), QStringLiteral("purchases"));
    scene.prepare = [](SceneContext&, QWidget* page) {
        // Both the type and the object name must match. Otherwise findChild gives null and the
        // form is left as it is, with no supplier and no message.
        auto* picker = page->findChild<SearchablePickerBase*>(QStringLiteral("headerSupplierPicker"));
        if (!picker)
            return;
        // The popup is opened before the wait, and a row is chosen only once the wait has
        // succeeded.
        picker->openPopup();
        // qWaitFor keeps the event loop running while it polls, for up to 20000 ms, so rows that
        // arrive later can still come in. Both conditions are needed: rows may be present but not
        // current, or current but empty. If the time runs out, nothing is chosen, so row 0 is
        // never asked of an empty list.
        if (QTest::qWaitFor(
                [&] { return picker->rowsAreCurrent() && !picker->rowLabels().isEmpty(); }, 20000))
            picker->chooseRow(0);
    };
    return scene;
}

const QList<Scene>& scenes()
{
    // Scenes that share a page key are told apart by their name: purchases serves for the list, a
    // new order, one with its supplier, the first order and the invoice scan. The buttons pressed
    // are given by names such as supplier_row_ledger, which must stay in step with the pages that
    // define them.
    static const QList<Scene> list {
        shellScene(QStringLiteral("supplier"), QStringLiteral("supplier")),
        newOf(QStringLiteral("supplier_new"), QStringLiteral("supplier")),
        openedScene(QStringLiteral("supplier_ledger"), QStringLiteral("supplier"),
            [](QWidget* page) { return clickButton(page, QStringLiteral("supplier_row_ledger")); }),
        openedScene(QStringLiteral("supplier_balance"), QStringLiteral("supplier"),
            [](QWidget* page) { return clickButton(page, QStringLiteral("supplier_row_balance")); }),
        shellScene(QStringLiteral("orders"), QStringLiteral("orders")),
        newOf(QStringLiteral("order_new"), QStringLiteral("orders")),
        firstOf(QStringLiteral("order_open"), QStringLiteral("orders")),
        shellScene(QStringLiteral("purchases"), QStringLiteral("purchases")),
        newOf(QStringLiteral("receipt_order_new"), QStringLiteral("purchases")),
        receiptOrderWithSupplier(),
        firstOf(QStringLiteral("receipt_order_open"), QStringLiteral("purchases")),
        openedScene(QStringLiteral("scan_invoice"), QStringLiteral("purchases"),
            [](QWidget* page) { return clickButton(page, QStringLiteral("receipt_order_scan_invoice")); }),
        shellScene(QStringLiteral("returnOrders"), QStringLiteral("returnOrders")),
        newOf(QStringLiteral("return_new"), QStringLiteral("returnOrders")),
        firstOf(QStringLiteral("return_open"), QStringLiteral("returnOrders")),
        shellScene(QStringLiteral("supplierPayments"), QStringLiteral("supplierPayments")),
        newOf(QStringLiteral("supplier_payment_new"), QStringLiteral("supplierPayments")),
        firstOf(QStringLiteral("supplier_payment_open"), QStringLiteral("supplierPayments")),
        shellScene(QStringLiteral("purchaseControl"), QStringLiteral("purchaseControl")),
        shellScene(QStringLiteral("withholdingTaxTypes"), QStringLiteral("withholdingTaxTypes")),
        newOf(QStringLiteral("withholding_new"), QStringLiteral("withholdingTaxTypes")),
        routeScene(QStringLiteral("purchase_reminders"), QString::fromLatin1(kPurchasePaymentRemindersRoute)),
    };
    // The list is static, so the reference returned stays valid after the call and later calls get
    // the same scenes.
    return list;
}

} // namespace

class TestGalleryPurchase : public GallerySuite {
    Q_OBJECT

public:
    // Hands over the function itself; the scenes are made when it is first called.
    TestGalleryPurchase()
        : GallerySuite(scenes)
    {
    }
};

QTEST_MAIN(TestGalleryPurchase)
#include "test_gallery_purchase.moc"
