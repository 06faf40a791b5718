// Everything the signed-in user's session held ends with it: each holder declared for the user is
// filled while signed in, and after the logout none of them is left, so that the next user (another
// company's, on the same computer) starts from nothing of the first one's.
#include "common/writes/unconfirmed_writes.h"
#include "core/state/provider_container.h"
#include "features/analytics/public/analytics_filter_notifier.h"
#include "features/analytics/public/analytics_reference_providers.h"
#include "features/analytics/public/providers.h"
#include "features/articles/presentation/article_page_providers.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/famille_controller.h"
#include "features/articles/public/providers.h"
#include "features/auth/providers.h"
#include "features/b2b_portal/domain/cart_controller.h"
#include "features/b2b_portal/domain/catalog_controller.h"
#include "features/b2b_portal/domain/invoices_controller.h"
#include "features/b2b_portal/domain/orders_controller.h"
#include "features/b2b_portal/presentation/portal_image_loader.h"
#include "features/b2b_portal/presentation/supplier/link_writes.h"
#include "features/b2b_portal/public/b2b_records.h"
#include "features/b2b_portal/public/b2b_session.h"
#include "features/b2b_portal/public/providers.h"
#include "features/cash/public/cash_controller.h"
#include "features/cash/public/cash_providers.h"
#include "features/clients/presentation/client_page_providers.h"
#include "features/clients/presentation/history/client_history_provider.h"
#include "features/clients/public/client_controller.h"
#include "features/clients/public/providers.h"
#include "features/company/company_settings_controller.h"
#include "features/company/company_settings_providers.h"
#include "features/company/public/providers.h"
#include "features/company/users/users_providers.h"
#include "features/company/users/utilisateur_controller.h"
#include "features/dashboard/cockpit_providers.h"
#include "features/debts/controllers/client_debt_payment_controller.h"
#include "features/debts/controllers/debt_controller.h"
#include "features/debts/controllers/debt_payments_history_controller.h"
#include "features/debts/controllers/debt_summary_controller.h"
#include "features/debts/public/providers.h"
#include "features/depots/public/depot_controller.h"
#include "features/depots/public/providers.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/controllers/profitability_simulation_provider.h"
#include "features/finance/margin/margin_controller.h"
#include "features/finance/providers/finance_providers.h"
#include "features/inventory/controllers/inventory_detail_controller.h"
#include "features/inventory/controllers/inventory_list_controller.h"
#include "features/manufacturing/controllers/manufacturing_order_controller.h"
#include "features/manufacturing/controllers/product_bom_controller.h"
#include "features/manufacturing/providers.h"
#include "features/payroll/controllers/employee_sheet_writes.h"
#include "features/payroll/presentation/controllers/employee_controller.h"
#include "features/pos/controllers/cart_controllers.h"
#include "features/pos/providers.h"
#include "features/pos/public/receipt_controller.h"
#include "features/pos/public/receipt_providers.h"
#include "features/pos/registers/cash_registers_controller.h"
#include "features/pos/registers/registers_providers.h"
#include "features/pos/state/pos_state_notifier.h"
#include "features/printing/labels/controllers/label_controller.h"
#include "features/printing/labels/label_providers.h"
#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/controllers/fournisseur_controller.h"
#include "features/purchase/controllers/order_controller.h"
#include "features/purchase/controllers/return_orders_controller.h"
#include "features/purchase/providers/purchases_provider.h"
#include "features/purchase/public/order_providers.h"
#include "features/purchase/public/receipt_order_providers.h"
#include "features/purchase/public/return_order_providers.h"
#include "features/purchase/purchase_control/purchase_control_controller.h"
#include "features/purchase/purchase_control/purchase_control_providers.h"
#include "features/purchase/purchase_payment_reminder/public/purchase_payment_reminder_providers.h"
#include "features/purchase/purchase_payment_reminder/purchase_payment_reminder_controller.h"
#include "features/purchase/supplier_ledger/supplier_ledger_controller.h"
#include "features/purchase/supplier_ledger/supplier_ledger_providers.h"
#include "features/purchase/supplier_payment/controllers/open_receipt_orders_controller.h"
#include "features/purchase/supplier_payment/controllers/supplier_payment_list_controller.h"
#include "features/purchase/supplier_payment/supplier_payment_providers.h"
#include "features/purchase/withholding/withholding_providers.h"
#include "features/purchase/withholding/withholding_tax_type_controller.h"
#include "features/quotation/public/quotation_controller.h"
#include "features/quotation/public/quotation_providers.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/contracts/real_estate_contracts_page.h"
#include "features/real_estate/presentation/pages/real_estate_projects_page.h"
#include "features/real_estate/presentation/site/real_estate_site_page.h"
#include "features/real_estate/presentation/site/site_cost_widgets.h"
#include "features/real_estate/presentation/units/units_widgets.h"
#include "features/real_estate/state/project_create_controller.h"
#include "features/reference_catalog/presentation/reference_bulk_controllers.h"
#include "features/reference_catalog/presentation/reference_review_controllers.h"
#include "features/selling/public/selling_providers.h"
#include "features/selling/public/vente_controller.h"
#include "features/selling/ticket_details/sale_ticket_details_provider.h"
#include "features/stock/stock_exit/providers.h"
#include "features/stock/stock_exit/stock_exit_controller.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"
#include "support/test_output.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// One holder of the user's: filled by a listener, which keeps an auto-disposed one alive.
struct Holder {
    // Starts listening in the given container and returns the subscription. The caller has to keep
    // that result for as long as the holder should stay filled, since dropping it ends the
    // listening.
    std::function<ProviderSubscription(ProviderContainer&)> fill;
    // Tells whether the container has an instance at the moment of the call. It takes the
    // container as const, because it is asked again after the logout and must only look, not fill.
    std::function<bool(const ProviderContainer&)> held;
};

// Makes the two functions for a provider that takes no key. Both keep a reference to the provider
// and not a copy, so it has to outlive the Holder; a temporary passed here would leave them
// pointing at a dead object.
template <class P> Holder holder(const P& provider)
{
    // The listener ignores what it is told, because the subscription is the only thing wanted. Its
    // generic parameter lets the same line serve providers of different value types.
    return { [&provider](ProviderContainer& c) { return c.listen(provider, [](const auto&) {}); },
        [&provider](const ProviderContainer& c) { return c.exists(provider); } };
}

// A family's member of that key; the family's provider is asked each time, since it goes with the
// member's last instance.
template <class F, class Arg> Holder member(const F& family, Arg arg)
{
    // The key is copied into both functions, so filling and asking use the same one even after the
    // caller's argument is gone. The family is kept by reference and must outlive the Holder, as a
    // plain provider must.
    return { [&family, arg](ProviderContainer& c) { return c.listen(family(arg), [](const auto&) {}); },
        [&family, arg](const ProviderContainer& c) { return c.exists(family(arg)); } };
}

// A row of the table below. Its name serves twice: as the tag Qt Test prints when the row fails,
// and as the text that the scan of the sources compares with the declared providers.
struct Named {
    // A bare pointer that owns nothing. The rows are given string literals, which live as long as
    // the program; text from a temporary string would be gone before the row is used.
    const char* name;
    Holder holder;
};

// The one table behind both checks: the logout is run on its rows, and the source scan looks up
// its names. A provider newly declared userScoped needs a row here. A family is represented by a
// single member under a default-built key, so qint64 {} asks for the member of key 0.
QList<Named> everyHolderOfTheUser()
{
    // Puts the name beside the two functions and moves them in, which spares a copy of what they
    // captured.
    const auto named = [](const char* name, Holder h) { return Named { name, std::move(h) }; };
    // The order of the rows carries no meaning, as each one runs with its own app. A name may have
    // a prefix before a space to tell it from a similar one, as the b2b authControllerProvider row
    // does; only the part after the last space is compared with the sources.
    return {
        named("cashControllerProvider", member(cashControllerProvider, CashControllerKey {})),
        named("depotControllerProvider", holder(depotControllerProvider)),
        named("articleControllerProvider", holder(articleControllerProvider)),
        named("productTypesProvider", holder(productTypesProvider)),
        named("productUnitsProvider", holder(productUnitsProvider)),
        named("familleControllerProvider", holder(familleControllerProvider)),
        named("articleStockStatusProvider", holder(articleStockStatusProvider)),
        named("quotationControllerProvider", holder(quotationControllerProvider)),
        named("marginControllerProvider", holder(marginControllerProvider)),
        named("profitabilitySimulationProvider",
            member(profitabilitySimulationProvider, ProfitabilitySimulationRequest {})),
        named("financeControllerProvider", holder(financeControllerProvider)),
        named("employeeControllerProvider", holder(employeeControllerProvider)),
        named("employeeReloadTriggerProvider", holder(employeeReloadTriggerProvider)),
        named("employeeSheetWritesProvider", holder(employeeSheetWritesProvider)),
        named("inventoryListControllerProvider", holder(inventoryListControllerProvider)),
        named("inventoryDetailControllerProvider", holder(inventoryDetailControllerProvider)),
        named("companySettingsControllerProvider", holder(companySettingsControllerProvider)),
        named("externalNotificationSettingsProvider", holder(externalNotificationSettingsProvider)),
        named("externalNotificationUsersProvider", holder(externalNotificationUsersProvider)),
        named("companyFiscalSettingsControllerProvider", holder(companyFiscalSettingsControllerProvider)),
        named("utilisateurControllerProvider", holder(utilisateurControllerProvider)),
        named("utilisateurReloadTriggerProvider", holder(utilisateurReloadTriggerProvider)),
        named("assignableRolesProvider", holder(assignableRolesProvider)),
        named("returnOrdersControllerProvider", holder(returnOrdersControllerProvider)),
        named("orderControllerProvider", holder(orderControllerProvider)),
        named("fournisseurControllerProvider", holder(fournisseurControllerProvider)),
        named("supplierBalanceProvider", member(supplierBalanceProvider, qint64 {})),
        named("achatControllerProvider", holder(achatControllerProvider)),
        named("historicalRegularizationEligibilityProvider",
            member(historicalRegularizationEligibilityProvider, qint64 {})),
        named("supplierLedgerControllerProvider", member(supplierLedgerControllerProvider, qint64 {})),
        named("purchaseControlControllerProvider", holder(purchaseControlControllerProvider)),
        named("purchasePaymentReminderControllerProvider", holder(purchasePaymentReminderControllerProvider)),
        named("checkTraiteLinesByReceiptOrderProvider",
            member(checkTraiteLinesByReceiptOrderProvider, qint64 {})),
        named("supplierPaymentListControllerProvider", holder(supplierPaymentListControllerProvider)),
        named("openReceiptOrdersControllerProvider", holder(openReceiptOrdersControllerProvider)),
        named("supplierPaymentSavesProvider", holder(supplierPaymentSavesProvider)),
        named("withholdingTaxTypeControllerProvider", holder(withholdingTaxTypeControllerProvider)),
        named("clientControllerProvider", holder(clientControllerProvider)),
        named("showWalkInClientsProvider", holder(showWalkInClientsProvider)),
        named("clientHistoryProvider", member(clientHistoryProvider, ClientHistoryParams {})),
        named("labelControllerProvider", holder(labelControllerProvider)),
        named("unitPhotoCacheProvider", holder(unitPhotoCacheProvider)),
        named("serviceExpensePaymentHistoryProvider",
            member(serviceExpensePaymentHistoryProvider, ServiceExpensePaymentsKey {})),
        named("realEstateSiteReloadTriggerProvider", holder(realEstateSiteReloadTriggerProvider)),
        named("realEstateContractReloadTriggerProvider", holder(realEstateContractReloadTriggerProvider)),
        named("realEstateProjectReloadTriggerProvider", holder(realEstateProjectReloadTriggerProvider)),
        named("realEstateProjectControllerProvider", holder(realEstateProjectControllerProvider)),
        named("realEstateProspectControllerProvider", holder(realEstateProspectControllerProvider)),
        named("realEstateBudgetLineControllerProvider", holder(realEstateBudgetLineControllerProvider)),
        named("realEstateProjectPhaseControllerProvider", holder(realEstateProjectPhaseControllerProvider)),
        named("realEstateUnitControllerProvider", holder(realEstateUnitControllerProvider)),
        named("realEstateReservationControllerProvider", holder(realEstateReservationControllerProvider)),
        named("realEstateContractControllerProvider", holder(realEstateContractControllerProvider)),
        named(
            "realEstateServiceExpenseControllerProvider", holder(realEstateServiceExpenseControllerProvider)),
        named("realEstateStockAllocationControllerProvider",
            holder(realEstateStockAllocationControllerProvider)),
        named("realEstatePaymentScheduleControllerProvider",
            holder(realEstatePaymentScheduleControllerProvider)),
        named("realEstateProjectDocumentsControllerProvider",
            holder(realEstateProjectDocumentsControllerProvider)),
        named("unconfirmedWritesProvider", holder(unconfirmedWritesProvider)),
        named("realEstateProspectDetailControllerProvider",
            member(realEstateProspectDetailControllerProvider, qint64 {})),
        named("projectCreateControllerProvider", holder(projectCreateControllerProvider)),
        named("venteControllerProvider", holder(venteControllerProvider)),
        named("ventePaymentFilterProvider", holder(ventePaymentFilterProvider)),
        named("saleTicketDetailsProvider", member(saleTicketDetailsProvider, qint64 {})),
        named("debtFilterStatusesProvider", holder(debtFilterStatusesProvider)),
        named("debtFilterCustomerIdProvider", holder(debtFilterCustomerIdProvider)),
        named("debtControllerProvider", holder(debtControllerProvider)),
        named("debtSummaryControllerProvider", holder(debtSummaryControllerProvider)),
        named("clientDebtPaymentControllerProvider", holder(clientDebtPaymentControllerProvider)),
        named("debtPaymentsHistoryProvider", member(debtPaymentsHistoryProvider, qint64 {})),
        named("referenceProductDetailControllerProvider",
            member(referenceProductDetailControllerProvider, qint64 {})),
        named("referenceCategoryControllerProvider", holder(referenceCategoryControllerProvider)),
        named("referencePriceControllerProvider", member(referencePriceControllerProvider, qint64 {})),
        named("referenceBootstrapControllerProvider", holder(referenceBootstrapControllerProvider)),
        named("referenceImportControllerProvider", holder(referenceImportControllerProvider)),
        named("cockpitStockProvider", holder(cockpitStockProvider)),
        named("cockpitOverdueDebtsProvider", holder(cockpitOverdueDebtsProvider)),
        named("cockpitRecentSalesProvider", holder(cockpitRecentSalesProvider)),
        named("b2bSessionProvider", holder(zantiro::b2b::b2bSessionProvider)),
        named("selectedSupplierProvider", holder(zantiro::b2b::selectedSupplierProvider)),
        named("supplierLinksProvider", holder(zantiro::b2b::supplierLinksProvider)),
        named("b2b authControllerProvider", holder(zantiro::b2b::authControllerProvider)),
        named("meProvider", holder(zantiro::b2b::meProvider)),
        named("routerProvider", holder(zantiro::b2b::routerProvider)),
        named("b2bTokenProviderProvider", holder(zantiro::b2b::b2bTokenProviderProvider)),
        named("b2bClientProvider", holder(zantiro::b2b::b2bClientProvider)),
        named("catalogControllerProvider", member(zantiro::b2b::catalogControllerProvider, QString {})),
        named("productProvider", member(zantiro::b2b::productProvider, QString {})),
        named("cartProvider", holder(zantiro::b2b::cartProvider)),
        named("placementIntentsProvider", holder(zantiro::b2b::placementIntentsProvider)),
        named("ordersControllerProvider", holder(zantiro::b2b::ordersControllerProvider)),
        named("orderDetailProvider", member(zantiro::b2b::orderDetailProvider, QString {})),
        named("dashboardProvider", holder(zantiro::b2b::dashboardProvider)),
        named("promotionsProvider", member(zantiro::b2b::promotionsProvider, QString {})),
        named("invoicesControllerProvider", member(zantiro::b2b::invoicesControllerProvider, QString {})),
        named("invoiceDetailProvider", member(zantiro::b2b::invoiceDetailProvider, QString {})),
        named("balanceProvider", member(zantiro::b2b::balanceProvider, QString {})),
        named("portalImageLoaderProvider", holder(zantiro::b2b::portalImageLoaderProvider)),
        named("stockExitControllerProvider", holder(stockExitControllerProvider)),
        named("receiptControllerProvider", holder(receiptControllerProvider)),
        named("shoppingCartControllerProvider", holder(shoppingCartControllerProvider)),
        named("cartItemControllerProvider", holder(cartItemControllerProvider)),
        named("cashRegistersControllerProvider", holder(cashRegistersControllerProvider)),
        named("posStateProvider", holder(posStateProvider)),
        named("analyticsCustomersProvider", holder(analyticsCustomersProvider)),
        named("analyticsSuppliersProvider", holder(analyticsSuppliersProvider)),
        named("analyticsFinanceProvider", holder(analyticsFinanceProvider)),
        named("analyticsManufacturingProvider", holder(analyticsManufacturingProvider)),
        named("analyticsAbcProvider", holder(analyticsAbcProvider)),
        named("warehouseOverviewProvider", holder(warehouseOverviewProvider)),
        named("neverSoldProvider", holder(neverSoldProvider)),
        named("aiInsightsProvider", member(aiInsightsProvider, QString {})),
        named("warehousesRefProvider", holder(warehousesRefProvider)),
        named("clientsRefProvider", holder(clientsRefProvider)),
        named("suppliersRefProvider", holder(suppliersRefProvider)),
        named("categoriesRefProvider", holder(categoriesRefProvider)),
        named("familiesRefProvider", holder(familiesRefProvider)),
        named("subFamiliesRefProvider", holder(subFamiliesRefProvider)),
        named("brandsRefProvider", holder(brandsRefProvider)),
        named("analyticsSalesProvider", holder(analyticsSalesProvider)),
        named("analyticsPurchasesProvider", holder(analyticsPurchasesProvider)),
        named("salesByProductProvider", holder(salesByProductProvider)),
        named("salesByDimensionProvider", member(salesByDimensionProvider, QString {})),
        named("purchasesByProductProvider", holder(purchasesByProductProvider)),
        named("purchasesByDimensionProvider", member(purchasesByDimensionProvider, QString {})),
        named("dashboardDataProvider", holder(dashboardDataProvider)),
        named("analyticsStockProvider", holder(analyticsStockProvider)),
        named("stockByDimensionProvider", member(stockByDimensionProvider, QString {})),
        named("analyticsFilterProvider", holder(analyticsFilterProvider)),
        named("productBomControllerProvider", holder(productBomControllerProvider)),
        named("manufacturingOrderControllerProvider", holder(manufacturingOrderControllerProvider)),
    };
}

} // namespace

// Lets Qt Test store a Holder in a data column and fetch it back. The macro specialises a Qt
// template, so it has to stand outside every namespace and after the complete definition of the
// type.
Q_DECLARE_METATYPE(Holder)

class TestLogoutEndsUserHolders : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds this by its _data ending and calls it before the test of the same name. If one
    // of the two is renamed, the other must follow, or the test runs without its rows.
    void aLogoutLeavesNothingOfTheUser_data();
    void aLogoutLeavesNothingOfTheUser();
    // Reads the source files as text and starts no app. It guards the table, since a provider left
    // out of it would otherwise go through no logout check at all.
    void everyUserScopedProviderHasItsRow();
};

// Turns the table into test rows, so that a holder which survives the logout fails under its own
// name and the remaining rows still run.
void TestLogoutEndsUserHolders::aLogoutLeavesNothingOfTheUser_data()
{
    // The column's name and type must match the QFETCH in the test, which looks the value up by
    // the name of its variable.
    QTest::addColumn<Holder>("holder");
    // The list is a temporary that lives until the loop ends. Streaming a holder into its row
    // copies it, so the test does not depend on the list afterwards.
    for (const Named& row : everyHolderOfTheUser())
        QTest::newRow(row.name) << row.holder;
}

// Runs once for each row. The order matters: sign in, fill the holder, make sure it is there, end
// the user's scope, drop the subscription, and only then ask whether anything is left.
void TestLogoutEndsUserHolders::aLogoutLeavesNothingOfTheUser()
{
    QFETCH(Holder, holder);
    // A new fixture for each row gives it a container of its own, so a holder filled by an earlier
    // row cannot be mistaken for this one's.
    AppFixture f;
    // Signing in comes before the filling, so that the holder is built while a user is present, as
    // it is when a page asks for it.
    f.signInAs(standin::demo::adminUser.toString(), {});
    {
        // Kept in a variable because a discarded subscription would end at once, and an
        // auto-disposed holder could then be gone before the logout. The inner block keeps it
        // alive through endUserScope(), like a page still listening, and releases it before the
        // last check.
        const ProviderSubscription listening = holder.fill(*f.container);
        // Without this, a row whose holder was not filled, or whose key led to another member,
        // would pass the last check for the wrong reason: nothing would be left because nothing
        // had been there.
        QVERIFY(holder.held(*f.container));
        // Handles the events already waiting, so that work queued by the filling gets a turn
        // before the logout. It does not wait for replies that come later; those may still be on
        // their way when the scope ends.
        QCoreApplication::processEvents();
        // The logout, as the shell's and a forced one end the session.
        f.container->endUserScope();
    }
    // Asked outside the block, once both the scope and the listener are gone. The text is shown
    // only on failure, under the row's tag, and names the usual remedy.
    QVERIFY2(!holder.held(*f.container), "still held after the logout: declare it userScoped");
}

// The rows above are checked against the code, not trusted: every provider that src/ declares
// userScoped has its row (named by the provider, or ending with its name).
void TestLogoutEndsUserHolders::everyUserScopedProviderHasItsRow()
{
    // Holds the provider names alone. Section -1 is the part after the last space: "b2b
    // authControllerProvider" gives "authControllerProvider", while a name without a space, such
    // as "cartProvider", is kept whole.
    QStringList rows;
    for (const Named& row : everyHolderOfTheUser())
        rows << QString::fromLatin1(row.name).section(u' ', -1);
    // Captures the word before an opening parenthesis when userScoped is the first argument, or
    // the second after autoDispose. So xProvider(autoDispose, userScoped, ...) gives xProvider,
    // while userScoped behind any other argument is not matched. The \s* parts also accept line
    // breaks, and the closing \b refuses longer words that merely begin with userScoped.
    const QRegularExpression declaration(
        QStringLiteral(R"((\w+)\s*\(\s*(?:autoDispose\s*,\s*)?userScoped\b)"));
    // Names are gathered here instead of failing at the first one, so a single run lists all the
    // rows still to be added.
    QStringList missing;
    // Counts matches and not distinct names: a provider matched in two places adds 2. It serves
    // only to show that the scan worked.
    qsizetype declared = 0;
    // Walks src and its subfolders, but reads only .cpp and .h files. A declaration kept in a file
    // with another ending would not be seen. If the folder is not found, the loop has nothing to
    // visit and the count stays 0.
    QDirIterator files(sourcePath(QStringLiteral("src")), { QStringLiteral("*.cpp"), QStringLiteral("*.h") },
        QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // A file that cannot be opened fails the test, because skipping it could hide a
        // declaration that has no row.
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The kept lines are joined again before the search, since a declaration may be spread
        // over several lines and a search line by line would miss it.
        QString text;
        // Lines that begin with // after their indent are left out, so that a declaration quoted
        // in such a comment does not ask for a row. Text in a comment behind code on the same line
        // stays in. Splitting removes the line ends, so one is put back to keep the words of
        // neighbouring lines apart.
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
            if (!line.trimmed().startsWith(QLatin1String("//")))
                text += line + u'\n';
        // Goes through all the matches in the file, as one file may declare several providers.
        for (const QRegularExpressionMatch& match : declaration.globalMatch(text)) {
            // Counted before the row is looked up, so the number tells how much the scan found,
            // whether or not the table covers it.
            ++declared;
            const QString name = match.captured(1);
            // The whole name has to match, with the same case. The check goes one way only: a row
            // whose name matches no declaration is not reported here.
            if (!rows.contains(name))
                missing << name;
        }
    }
    // If declarations came to be written in a form the pattern does not match, missing would stay
    // empty and the next check would pass with nothing examined. This floor prevents that: 101
    // matches pass, 100 do not. It has to be lowered if the program really comes to declare fewer.
    QVERIFY(declared > 100); // the scan found the declarations
    // Fails with the absent names separated by commas, each of which needs a row in
    // everyHolderOfTheUser(). A provider matched twice without a row is listed twice.
    QVERIFY2(missing.isEmpty(),
        qPrintable(QStringLiteral("userScoped without a row here: ") + missing.join(QStringLiteral(", "))));
}

// Creates the application object before the tests start; the event processing during the logout
// test relies on it.
QTEST_MAIN(TestLogoutEndsUserHolders)
#include "test_logout_ends_user_holders.moc"
