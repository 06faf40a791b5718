#pragma once

#include "standin/answer.h"
#include "standin/http_request.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro::standin {

class Exchange;

// What a write carrying an "Idempotency-Key" (POST, PUT, PATCH) is bound to, as payment APIs do:
// per company and user, a key remembers the first request it came with (method, path and query,
// and a fingerprint of the body). The same request again gets the stored answer without the route
// running again; another method, path or body under that key is refused (422), and so is the same
// request while its first attempt is still being answered (409). Only successes are stored: after
// a refusal or a server error the same request runs the route again, another one is still refused.
class Replays {
public:
    enum class Verdict {
        fresh, // the key's first request, or the same one again after a failure: the route runs
        replay, // the same request, already answered with success: its stored answer
        running, // the same request, still being answered
        reused, // another request under a used key
    };

    // Who sends the request and the key it carries; empty for a request that is not replayed.
    static QString keyOf(const HttpRequest& request);
    // What the key binds: the method, the path and query, and the body as a canonical fingerprint
    // (JSON whatever its members' order; multipart by its parts, whatever the boundary).
    static QByteArray requestPrint(const HttpRequest& request);

    Verdict judge(const QString& key, const QByteArray& print) const;
    std::optional<Answer> stored(const QString& key) const;
    // The request is being answered under this key from now on.
    void start(const QString& key, const QByteArray& print, const std::shared_ptr<Exchange>& exchange);
    // The attempt ended with this answer; none when it ended without one.
    void finish(const QString& key, const Answer* answer);

    // How many requests were refused for reusing a key, oldest first (their paths), for tests.
    const QList<QString>& reusedPaths() const { return m_reused; }
    void noteReused(const QString& path) { m_reused.append(path); }

private:
    struct Binding {
        QByteArray print;
        std::optional<Answer> answer;
        std::weak_ptr<Exchange> running;
    };
    QHash<QString, Binding> m_bindings;
    QList<QString> m_reused;
};

} // namespace zantiro::standin
