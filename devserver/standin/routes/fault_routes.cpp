#include "standin/faults.h"
#include "standin/routes/routes.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

QJsonObject faultsJson(StandinServer& server)
{
    QJsonArray list;
    for (const Fault& fault : server.faults().faults())
        list.append(fault.toJson());
    return QJsonObject { { QStringLiteral("faults"), list } };
}

} // namespace

// A developer's switch, outside the API, to try the app against a faulty network or server:
// POST {"method": "POST", "path": "/api/cart-item/**", "fault": "reset", "times": 1} adds a fault,
// DELETE removes them all, GET lists those in force.
void registerFaultRoutes(StandinServer& server)
{
    const QString path = QStringLiteral("/dev/faults");
    server.route(
        "GET", path, [&server](const HttpRequest&) { return Answer::json(200, faultsJson(server)); },
        StandinServer::Access::Public);
    server.route(
        "POST", path,
        [&server](const HttpRequest& request) {
            QString error;
            const std::optional<Fault> fault = Fault::fromJson(request.jsonObject(), &error);
            if (!fault)
                return Answer::problem(400, QStringLiteral("Bad Request"),
                    error + QStringLiteral(". ") + FaultSwitch::usage(), QStringLiteral("VALIDATION_ERROR"),
                    request.rawPath);
            server.faults().add(*fault);
            return Answer::json(201, faultsJson(server));
        },
        StandinServer::Access::Public);
    server.route(
        "DELETE", path,
        [&server](const HttpRequest&) {
            server.faults().clear();
            return Answer::empty(204);
        },
        StandinServer::Access::Public);
}

} // namespace zantiro::standin
