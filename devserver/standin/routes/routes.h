#pragma once

#include <QByteArray>
#include <QString>

namespace zantiro::standin {

class StandinServer;

// One function per feature, each in its own file of this folder.
void registerAnalyticsRoutes(StandinServer& server);
void registerAppVersionRoutes(StandinServer& server);
void registerArticleRoutes(StandinServer& server);
void registerAttachmentRoutes(StandinServer& server);
void registerAuthRoutes(StandinServer& server);
// Bills of materials; their demo adds raw materials to the articles on first use.
void registerBomRoutes(StandinServer& server);
// Manufacturing orders over the bills above; a finished one makes a draft delivery note.
void registerManufacturingOrderRoutes(StandinServer& server);
void registerB2BPortalRoutes(StandinServer& server);
void registerB2BShopRoutes(StandinServer& server);
void registerB2BAccountRoutes(StandinServer& server);
void registerCashRegisterRoutes(StandinServer& server);
void registerClientRoutes(StandinServer& server);
void registerCompanyRoutes(StandinServer& server);
void registerContextRoutes(StandinServer& server);
void registerDashboardRoutes(StandinServer& server);
void registerFamilyRoutes(StandinServer& server);
void registerFiscalSettingsRoutes(StandinServer& server);
void registerInventoryRoutes(StandinServer& server);
void registerStockHistoryRoutes(StandinServer& server);
void registerLabelRoutes(StandinServer& server);
void registerDebtRoutes(StandinServer& server);
void registerDocumentPdfRoutes(StandinServer& server);
void registerFaultRoutes(StandinServer& server);
void registerNotificationRoutes(StandinServer& server);
void registerPayrollRoutes(StandinServer& server);
void registerQuotationRoutes(StandinServer& server);
void registerReceiptPrintRoutes(StandinServer& server);
void registerReceiptOrderRoutes(StandinServer& server);
// The phone-scan sessions of the receipt orders above.
void registerScanSessionRoutes(StandinServer& server);
void registerPurchaseOrderRoutes(StandinServer& server);
// After the receipt orders: some demo returns are made from them.
void registerReturnOrderRoutes(StandinServer& server);
// After the suppliers and receipt orders: the demo cheques and bills are theirs.
void registerPaymentReminderRoutes(StandinServer& server);
void registerRealEstateRoutes(StandinServer& server);
// A prospect's record writes, requirement, activities and matching units.
void registerRealEstateProspectFileRoutes(StandinServer& server);
// The unit import and the dashboard of all projects, over the real-estate book.
void registerRealEstateDashboardRoutes(StandinServer& server);
// A one-page PDF showing its title.
QByteArray realEstateDemoPdf(const QString& title);
void registerReferenceCatalogRoutes(StandinServer& server);
// The till's carts and their lines.
void registerTillRoutes(StandinServer& server);
// The till's cash session (its status, opening, preview and closing) and the device's context.
void registerTillCashRoutes(StandinServer& server);
// The company's accounts, their status and access profiles.
void registerUserRoutes(StandinServer& server);
void registerSalesRoutes(StandinServer& server);
void registerSupplierRoutes(StandinServer& server);
// After the suppliers and receipt orders: a payment pays receipt orders of a supplier.
void registerSupplierPaymentRoutes(StandinServer& server);
// A supplier's ledger over its receipt orders and payments.
void registerSupplierLedgerRoutes(StandinServer& server);
// The receipt-order lines whose figures do not hold together.
void registerPurchaseControlRoutes(StandinServer& server);
// The supplier of the payment editor's walk-through ("Atlas Emballages"): receipt orders owing 120
// and 80, and a draft of 50 holding 40 on the second tied to none of its lines. The executable's
// demo only, so the suites keep their counts.
void seedSupplierPaymentEditorDemo(StandinServer& server);
void registerStockExitRoutes(StandinServer& server);
void registerWarehouseRoutes(StandinServer& server);
void registerWithholdingRoutes(StandinServer& server);
// The brands, families and sub-families the analytics pickers list.
void registerAnalyticsReferenceRoutes(StandinServer& server);
// Last: the client file's demo over the sales and debts above, and debt payments paying their sales.
void registerClientFileRoutes(StandinServer& server);
// The company as a portal supplier (its link requests and incoming orders) and the receipt orders
// its own delivered portal orders become; after the portal, suppliers, articles and receipt orders.
void registerB2BSupplierRoutes(StandinServer& server);

// The finance book: partners, distributions, cash movements, expenses and counts, and its totals.
void registerFinanceRoutes(StandinServer& server);
// The finance health check and the gap analysis of the demo company (in the red).
void registerFinanceHealthRoutes(StandinServer& server);
// The diagnostic reports: the company's, and a tenant's full one for root users.
void registerCopilotRoutes(StandinServer& server);
// The finance overview's margins by day, profitability simulation and cash evidence chain.
void registerFinanceOverviewRoutes(StandinServer& server);

// Calls every function above; a new feature adds its line to routes.cpp.
void registerAllRoutes(StandinServer& server);

} // namespace zantiro::standin
