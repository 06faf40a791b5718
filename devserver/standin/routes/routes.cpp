#include "standin/routes/routes.h"

namespace zantiro::standin {

void registerAllRoutes(StandinServer& server)
{
    registerAppVersionRoutes(server);
    registerAuthRoutes(server);
    registerClientRoutes(server);
    registerContextRoutes(server);
    registerDashboardRoutes(server);
    registerNotificationRoutes(server);
    registerSalesRoutes(server);
    registerWarehouseRoutes(server);
}

} // namespace zantiro::standin
