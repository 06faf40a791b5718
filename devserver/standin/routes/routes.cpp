#include "standin/routes/routes.h"

namespace zantiro::standin {

void registerAllRoutes(StandinServer& server)
{
    registerAppVersionRoutes(server);
    registerArticleRoutes(server);
    registerAttachmentRoutes(server);
    registerAuthRoutes(server);
    registerClientRoutes(server);
    registerCompanyRoutes(server);
    registerContextRoutes(server);
    registerDashboardRoutes(server);
    registerFamilyRoutes(server);
    registerDebtRoutes(server);
    registerDocumentPdfRoutes(server);
    registerNotificationRoutes(server);
    registerReceiptPrintRoutes(server);
    registerReferenceCatalogRoutes(server);
    registerTillRoutes(server);
    registerSalesRoutes(server);
    registerWarehouseRoutes(server);
    registerClientFileRoutes(server);
}

} // namespace zantiro::standin
