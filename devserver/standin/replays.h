#pragma once

#include "standin/answer.h"
#include "standin/http_request.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro::standin {

class Exchange;

// The answers given to writes (POST, PUT, PATCH) carrying an "Idempotency-Key". The same key
// again, from the same company and user to the same method and path, gets the stored answer and
// the route does not run again; the body is not compared, so a retry whose form changed meanwhile
// still finds what the first attempt made (an edit after a lost answer needs a key of its own).
// Only successes are kept: a refusal or a server error leaves the key free for a retry that runs
// the route.
class Replays {
public:
    // The key of a request that can be replayed; empty for any other request.
    static QString keyOf(const HttpRequest& request);

    std::optional<Answer> stored(const QString& key) const;
    // An attempt under this key is still being answered.
    bool isRunning(const QString& key) const;
    void start(const QString& key, const std::shared_ptr<Exchange>& exchange);
    // The attempt ended with this answer; none when it ended without one.
    void finish(const QString& key, const Answer* answer);

private:
    QHash<QString, Answer> m_answers;
    QHash<QString, std::weak_ptr<Exchange>> m_running;
};

} // namespace zantiro::standin
