#include "standin/routes/routes.h"

#include "standin/standin_server.h"

#include <QJsonObject>

namespace zantiro::standin {

void registerCompanyRoutes(StandinServer& server)
{
    // The demo company estimates its margins on the weighted average cost.
    server.route("GET", QStringLiteral("/api/settings/profitability"), [](const HttpRequest&) {
        return Answer::json(
            200, QJsonObject { { QStringLiteral("profitabilityCostBasis"), QStringLiteral("PMP") } });
    });
}

} // namespace zantiro::standin
