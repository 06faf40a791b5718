#include "standin/routes/notification_routes.h"

#include "standin/routes/routes.h"
#include "standin/standin_server.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>

#include <memory>

namespace zantiro::standin {

namespace {

const QString kStreamPath = QStringLiteral("/api/notifications/stream");

// Registered push devices: token to (tenant, user). A stand-in has no real push to send.
struct Devices {
    QHash<QString, QPair<QString, QString>> owners;
    qint64 nextId = 1;
};

Answer badRequest(const HttpRequest& request, const QString& detail)
{
    return Answer::problem(
        400, QStringLiteral("Bad Request"), detail, QStringLiteral("VALIDATION_ERROR"), request.rawPath);
}

std::optional<QString> deviceToken(const HttpRequest& request)
{
    const QJsonValue token = request.jsonObject().value(QStringLiteral("deviceToken"));
    if (!token.isString() || token.toString().trimmed().isEmpty())
        return std::nullopt;
    return token.toString();
}

Answer registerDevice(Devices& devices, const HttpRequest& request)
{
    const std::optional<QString> token = deviceToken(request);
    const QJsonValue platform = request.jsonObject().value(QStringLiteral("platform"));
    if (!token || !platform.isString())
        return badRequest(request, QStringLiteral("deviceToken et platform requis."));
    devices.owners.insert(*token, { request.session->tenant, request.session->username });
    return Answer::json(200,
        QJsonObject {
            { QStringLiteral("id"), devices.nextId++ },
            { QStringLiteral("deviceToken"), *token },
            { QStringLiteral("platform"), platform },
            { QStringLiteral("active"), true },
        });
}

Answer disableDevice(Devices& devices, const HttpRequest& request)
{
    const std::optional<QString> token = deviceToken(request);
    if (!token)
        return badRequest(request, QStringLiteral("deviceToken requis."));
    devices.owners.remove(*token);
    return Answer::empty(204);
}

} // namespace

int emitNotificationCreated(StandinServer& server, qint64 notificationId)
{
    const QByteArray data = QJsonDocument(QJsonObject { { QStringLiteral("notificationId"), notificationId } })
                                .toJson(QJsonDocument::Compact);
    const QList<std::shared_ptr<EventStream>> streams = server.openStreams(kStreamPath);
    for (const std::shared_ptr<EventStream>& stream : streams)
        stream->sendEvent(data, "notification-created", QByteArray::number(notificationId));
    return int(streams.size());
}

void registerNotificationRoutes(StandinServer& server)
{
    server.routeAsync("GET", kStreamPath, [](const HttpRequest&, Responder responder) { responder.openStream(); });

    const auto devices = std::make_shared<Devices>();
    server.route("POST", QStringLiteral("/api/notifications/devices"),
        [devices](const HttpRequest& request) { return registerDevice(*devices, request); });
    server.route("DELETE", QStringLiteral("/api/notifications/devices/current"),
        [devices](const HttpRequest& request) { return disableDevice(*devices, request); });

    // A developer's trigger, outside the API: {"notificationId": n}, or the next demo id.
    const auto nextDemoId = std::make_shared<qint64>(1);
    server.route(
        "POST", QStringLiteral("/dev/notifications/emit"),
        [&server, nextDemoId](const HttpRequest& request) {
            const QJsonValue asked = request.jsonObject().value(QStringLiteral("notificationId"));
            const qint64 id = asked.isDouble() ? qint64(asked.toDouble()) : (*nextDemoId)++;
            const int delivered = emitNotificationCreated(server, id);
            return Answer::json(200,
                QJsonObject { { QStringLiteral("notificationId"), id }, { QStringLiteral("delivered"), delivered } });
        },
        StandinServer::Access::Public);
}

} // namespace zantiro::standin
