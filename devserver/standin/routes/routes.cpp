#include "standin/routes/routes.h"

namespace zantiro::standin {

void registerAllRoutes(StandinServer& server)
{
    registerAppVersionRoutes(server);
    registerAuthRoutes(server);
    registerContextRoutes(server);
    registerDashboardRoutes(server);
    registerDocumentPdfRoutes(server);
    registerNotificationRoutes(server);
    registerWarehouseRoutes(server);
}

} // namespace zantiro::standin
