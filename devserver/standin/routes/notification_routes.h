#pragma once

#include <QtGlobal>

namespace zantiro::standin {

class StandinServer;

// Announces a created notification on every open notification stream; returns how many got it.
int emitNotificationCreated(StandinServer& server, qint64 notificationId);

} // namespace zantiro::standin
