/*
 * Serves the notification event stream and lets a developer push events into it, or swap in a
 * stream that misbehaves. An ordinary stream is opened and left idle until emitNotificationCreated
 * writes to each one the server has open on the path. The misbehaving kinds that keep sending are
 * driven by writeEachTick, one piece per timer tick, until the piece writer declines or the stream
 * closes. Device registration stands apart, in a table in memory shared by its two handlers.
 */
#include "standin/routes/notification_routes.h"

#include "standin/routes/route_helpers.h"
#include "standin/routes/routes.h"
#include "standin/standin_server.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QTimer>

#include <functional>
#include <memory>

namespace zantiro::standin {

namespace {

// Registration, holding and the search for open streams all use this one path; if they differed,
// emitted events would reach nobody.
const QString kStreamPath = QStringLiteral("/api/notifications/stream");

// Registered push devices: token to (tenant, user). A stand-in has no real push to send.
struct Devices {
    // Keyed by token, so a device has one owner at a time: registering it again under another user
    // replaces the first.
    QHash<QString, QPair<QString, QString>> owners;
    qint64 nextId = 1;
};

// Trimming serves only to reject a blank token; an accepted one is returned exactly as sent,
// spaces included.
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
    // Each successful call takes a new id, even for a known token: registering the same one twice
    // answers 1, then 2, with a single entry in the table.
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
    // Removing an unknown token changes nothing and still answers 204, so a client may repeat the
    // call.
    devices.owners.remove(*token);
    return Answer::empty(204);
}

// Calls write on every tick while the stream is open and write asks for more. The server owns the
// stream (it lets its streams go before its sockets): the timer only looks at it.
void writeEachTick(StandinServer& server, const std::weak_ptr<EventStream>& stream,
    std::chrono::milliseconds tick, std::function<bool(EventStream&)> write)
{
    // The server is the timer's parent, so a timer still running when the server is destroyed goes
    // with it.
    auto* timer = new QTimer(&server);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(tick);
    // The lambda holds the weak pointer, so a waiting timer does not keep a dropped stream alive.
    // It is locked only for the length of one tick.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, stream, write = std::move(write)] {
        const std::shared_ptr<EventStream> open = stream.lock();
        if (!open || !open->isOpen() || !write(*open)) {
            // Stopping prevents another tick, and deleteLater is needed because this code runs
            // inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

QByteArray notificationCreatedEvent(qint64 id)
{
    // Compact JSON has no line breaks, so the data fits one line of the event: id 5 gives
    // {"notificationId":5}.
    const QByteArray data = QJsonDocument(
        QJsonObject { { QStringLiteral("notificationId"),
            id } }).toJson(QJsonDocument::Compact);
    return EventStream::formatEvent(data, "notification-created", QByteArray::number(id));
}

} // namespace

// Returns the number of streams written to, 0 when none is open; it does not confirm that a client
// read the event.
int emitNotificationCreated(StandinServer& server, qint64 notificationId)
{
    const QByteArray event = notificationCreatedEvent(notificationId);
    const QList<std::shared_ptr<EventStream>> streams = server.openStreams(kStreamPath);
    for (const std::shared_ptr<EventStream>& stream : streams)
        stream->sendRaw(event);
    return int(streams.size());
}

void answerNotificationStreamWith(StandinServer& server, HostileStream kind, HostileStreamShape shape)
{
    switch (kind) {
    case HostileStream::silent:
        // Held: the connection stays open with nothing written on it.
        server.holdAnswers("GET", kStreamPath);
        return;
    // Starts a data line and never ends it, so the client must keep buffering without receiving a
    // complete event. With chunks of 1000 bytes and a total of 2500, three ticks send 3000 bytes;
    // then the timer stops and the line stays unfinished.
    case HostileStream::endlessLine:
        server.routeAsync(
            "GET", kStreamPath,
            [&server, shape](const HttpRequest&, Responder responder) {
                const std::shared_ptr<EventStream> stream = responder.openStream();
                stream->sendRaw("event: notification-created\ndata: ");
                // Shared so the count survives from tick to tick, as the callback cannot change
                // what it captured by value. Each connection starts its own count.
                auto written = std::make_shared<qsizetype>(0);
                const QByteArray chunk(shape.lineChunkBytes, 'x');
                writeEachTick(
                    server, stream, shape.tick, [written, chunk, total = shape.lineBytes](EventStream& s) {
                        s.sendRaw(chunk);
                        *written += chunk.size();
                        return *written < total;
                    });
            },
            StandinServer::Access::Public);
        return;
    case HostileStream::flood:
        server.routeAsync(
            "GET", kStreamPath,
            [&server, shape](const HttpRequest&, Responder responder) {
                const std::shared_ptr<EventStream> stream = responder.openStream();
                auto next = std::make_shared<qint64>(1);
                writeEachTick(server, stream, shape.tick, [next, shape](EventStream& s) {
                    QByteArray burst;
                    // Sends a burst per tick with ids from 1. With 5 events at 2 per tick, the
                    // bursts are 1-2, 3-4 and 5; next is then 6, which ends both the loop and the
                    // timer.
                    for (int i = 0; i < shape.eventsPerTick && *next <= shape.events; ++i)
                        burst += notificationCreatedEvent((*next)++);
                    s.sendRaw(burst);
                    return *next <= shape.events;
                });
            },
            StandinServer::Access::Public);
        return;
    case HostileStream::closedAtOnce:
        // The client sees a stream that is accepted and then ends before any event.
        server.routeAsync(
            "GET", kStreamPath,
            [](const HttpRequest&, Responder responder) { responder.openStream()->close(); },
            StandinServer::Access::Public);
        return;
    }
}

void registerNotificationRoutes(StandinServer& server)
{
    // The returned stream can be dropped here because the server keeps it, and
    // emitNotificationCreated finds it there later.
    server.routeAsync(
        "GET", kStreamPath, [](const HttpRequest&, Responder responder) { responder.openStream(); });

    // Both handlers share this table, which lives as long as either of them is registered.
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
            // A given id leaves the demo counter alone: asking for 50 and then sending no id emits
            // 50, then 1.
            const qint64 id = asked.isDouble() ? qint64(asked.toDouble()) : (*nextDemoId)++;
            const int delivered = emitNotificationCreated(server, id);
            return Answer::json(200,
                QJsonObject {
                    { QStringLiteral("notificationId"), id }, { QStringLiteral("delivered"), delivered } });
        },
        StandinServer::Access::Public);
}

} // namespace zantiro::standin
