#pragma once

#include <QtGlobal>

#include <chrono>

namespace zantiro::standin {

class StandinServer;

// Announces a created notification on every open notification stream; returns how many got it.
int emitNotificationCreated(StandinServer& server, qint64 notificationId);

// Ways the notification stream misbehaves, for the client's robustness tests.
enum class HostileStream {
    silent, // takes the request and never sends a status line
    endlessLine, // 200, then one line that never ends, a chunk per tick
    flood, // 200, then notification-created events, a burst per tick
    closedAtOnce, // 200 and the end of the body at once
};

struct HostileStreamShape {
    std::chrono::milliseconds tick { 1 };
    qsizetype lineChunkBytes = 64 * 1024; // endlessLine: bytes per tick
    qsizetype lineBytes = qsizetype(200) * 1024 * 1024; // endlessLine: then the server stops writing
    int eventsPerTick = 5; // flood: 5 000 a second at the default tick
    int events = 5'000; // flood: ids 1..events, then the stream stays open and quiet
};

// Answers every later request to the notification stream that way.
void answerNotificationStreamWith(StandinServer& server, HostileStream kind, HostileStreamShape shape = {});

} // namespace zantiro::standin
