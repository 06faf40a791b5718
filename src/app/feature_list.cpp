/*
 * Registers the app's features with one FeatureContext, split into a start group and a later
 * group. A caller can run the two groups apart, start group first, or take both at once through
 * registerFeatures. What is registered gathers in the context passed in; nothing is kept here. A
 * new feature needs its include and a call in exactly one of the groups, since registerFeatures
 * runs both and would register a feature listed twice two times.
 */
#include "app/feature_list.h"

#include "core/navigation/feature_context.h"
#include "features/analytics/presentation/public/analytics_feature.h"
#include "features/articles/presentation/public/articles_feature.h"
#include "features/auth/presentation/public/auth_feature.h"
#include "features/b2b_portal/presentation/public/b2b_portal_feature.h"
#include "features/clients/presentation/public/clients_feature.h"
#include "features/company/presentation/public/company_feature.h"
#include "features/dashboard/presentation/public/dashboard_feature.h"
#include "features/debts/presentation/public/debts_feature.h"
#include "features/depots/presentation/public/depots_feature.h"
#include "features/finance/presentation/public/finance_feature.h"
#include "features/help/presentation/public/help_feature.h"
#include "features/home/presentation/public/home_feature.h"
#include "features/inventory/presentation/public/inventory_feature.h"
#include "features/manufacturing/presentation/public/manufacturing_feature.h"
#include "features/payroll/presentation/public/payroll_feature.h"
#include "features/pos/presentation/public/pos_feature.h"
#include "features/printing/documents/presentation/public/document_pdf_feature.h"
#include "features/printing/presentation/public/printing_feature.h"
#include "features/purchase/presentation/public/purchase_feature.h"
#include "features/quotation/presentation/public/quotation_feature.h"
#include "features/real_estate/presentation/public/real_estate_feature.h"
#include "features/real_estate/presentation/public/real_estate_project_create_route.h"
#include "features/reference_catalog/presentation/public/reference_catalog_admin_feature.h"
#include "features/selling/presentation/public/selling_feature.h"
#include "features/stock/presentation/public/stock_feature.h"

namespace zantiro {

// Until the later group has run, the context has been given only these five features. Anything
// that must be reachable before then belongs in this list, at the cost of more work in the first
// step.
Z_RUNS_ONCE_AT_START void registerStartFeatures(FeatureContext& context)
{
    registerPosFeature(context);
    registerAuthFeature(context);
    registerHomeFeature(context);
    registerArticlesFeature(context);
    registerRealEstateFeature(context);
}

// Completes a context that registerStartFeatures has already filled, so it must be given the same
// one.
void registerLaterFeatures(FeatureContext& context)
{
    registerDashboardFeature(context);
    registerDepotsFeature(context);
    registerClientsFeature(context);
    registerInventoryFeature(context);
    registerManufacturingFeature(context);
    registerDocumentPdfFeature(context);
    registerPrintingFeature(context);
    registerDebtsFeature(context);
    registerSellingFeature(context);
    registerQuotationFeature(context);
    registerPurchaseFeature(context);
    registerB2BPortalFeature(context);
    registerPayrollFeature(context);
    registerStockFeature(context);
    registerAnalyticsFeature(context);
    registerCompanyFeature(context);
    registerHelpFeature(context);
    registerReferenceCatalogFeature(context);
    registerFinanceFeature(context);
    // Real estate is spread over both groups: the feature itself is registered at the start, and
    // its project creation page only here. Between the two steps, code must not count on this call
    // having been made.
    registerRealEstateProjectCreatePage(context);
}

// For callers that want the full set in one go. It keeps the order of the split start, and it
// replaces the two separate calls: using it beside them on the same context would repeat
// registrations.
void registerFeatures(FeatureContext& context)
{
    registerStartFeatures(context);
    registerLaterFeatures(context);
}

} // namespace zantiro
