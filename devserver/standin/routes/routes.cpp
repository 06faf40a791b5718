/*
 * Registers the features' routes on one server, in a fixed sequence. The sequence matters where a
 * feature's demo data builds on another's, so a new call belongs below the ones whose records it
 * reads.
 */
#include "standin/routes/routes.h"

#include "standin/standin_server.h"
#include "standin/till_demo_data.h"

namespace zantiro::standin {

void registerAllRoutes(StandinServer& server)
{
    registerAnalyticsRoutes(server);
    registerAppVersionRoutes(server);
    registerArticleRoutes(server);
    registerAttachmentRoutes(server);
    registerAuthRoutes(server);
    registerBomRoutes(server);
    registerManufacturingOrderRoutes(server);
    registerB2BPortalRoutes(server);
    registerB2BShopRoutes(server);
    registerB2BAccountRoutes(server);
    registerCashRegisterRoutes(server);
    registerClientRoutes(server);
    registerCompanyRoutes(server);
    registerContextRoutes(server);
    registerDashboardRoutes(server);
    registerFamilyRoutes(server);
    registerFiscalSettingsRoutes(server);
    registerWithholdingRoutes(server);
    registerInventoryRoutes(server);
    registerStockHistoryRoutes(server);
    registerLabelRoutes(server);
    registerDebtRoutes(server);
    registerDocumentPdfRoutes(server);
    registerFaultRoutes(server);
    registerNotificationRoutes(server);
    registerReceiptPrintRoutes(server);
    registerReferenceCatalogRoutes(server);
    registerTillRoutes(server);
    registerTillCashRoutes(server);
    registerUserRoutes(server);
    registerSalesRoutes(server);
    registerSupplierRoutes(server);
    registerWarehouseRoutes(server);
    registerAnalyticsReferenceRoutes(server);
    registerQuotationRoutes(server);
    // Stays below the suppliers and above the scan sessions, supplier payments, returns and
    // payment reminders, which work on receipt orders.
    registerReceiptOrderRoutes(server);
    registerScanSessionRoutes(server);
    registerSupplierPaymentRoutes(server);
    registerSupplierLedgerRoutes(server);
    registerPurchaseControlRoutes(server);
    registerPurchaseOrderRoutes(server);
    registerReturnOrderRoutes(server);
    registerPaymentReminderRoutes(server);
    registerPayrollRoutes(server);
    registerStockExitRoutes(server);
    registerRealEstateRoutes(server);
    registerRealEstateProspectFileRoutes(server);
    registerRealEstateDashboardRoutes(server);
    // A seed handed over directly here, not through a feature's register function; it sits below
    // the article routes.
    server.seed([&] { seedTillArticles(server); });
    // Needs the sales and debt registrations above it, since its demo data is laid over theirs.
    registerClientFileRoutes(server);
    registerFinanceRoutes(server);
    registerFinanceHealthRoutes(server);
    registerCopilotRoutes(server);
    registerFinanceOverviewRoutes(server);
    // Its portal, supplier, article and receipt-order prerequisites are all registered higher up.
    registerB2BSupplierRoutes(server);
}

} // namespace zantiro::standin
