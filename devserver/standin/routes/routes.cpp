#include "standin/routes/routes.h"

namespace zantiro::standin {

void registerAllRoutes(StandinServer& server)
{
    registerAuthRoutes(server);
    registerContextRoutes(server);
    registerNotificationRoutes(server);
    registerSideFeatureRoutes(server);
    registerWarehouseRoutes(server);
}

} // namespace zantiro::standin
