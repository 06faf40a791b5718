#include "standin/replays.h"

#include "standin/exchange.h"

#include <QStringList>

namespace zantiro::standin {

QString Replays::keyOf(const HttpRequest& request)
{
    // A PUT or PATCH may make records too (manufacturing prepared from a quotation): replayed
    // alike, so that a retry gets what the first attempt did rather than a refusal as done. A
    // delete is the same when done again.
    if (request.method != "POST" && request.method != "PUT" && request.method != "PATCH")
        return {};
    const QString key = QString::fromUtf8(request.header("Idempotency-Key")).trimmed();
    if (key.isEmpty())
        return {};
    // Routes with a sign-in of their own (the portal) are told apart by their bearer.
    const QString who = request.session
        ? request.session->tenant + QChar(0) + request.session->username
        : QString::fromUtf8(request.header("X-TenantID") + '\0' + request.header("Authorization"));
    return QStringList { who, QString::fromLatin1(request.method), request.path, key }.join(QChar(1));
}

std::optional<Answer> Replays::stored(const QString& key) const
{
    const auto it = m_answers.constFind(key);
    if (it == m_answers.cend())
        return std::nullopt;
    return *it;
}

bool Replays::isRunning(const QString& key) const
{
    const std::shared_ptr<Exchange> running = m_running.value(key).lock();
    return running && !running->isAnswered() && running->isConnected();
}

void Replays::start(const QString& key, const std::shared_ptr<Exchange>& exchange)
{
    m_running.insert(key, exchange);
}

void Replays::finish(const QString& key, const Answer* answer)
{
    m_running.remove(key);
    if (answer && answer->status >= 200 && answer->status < 300)
        m_answers.insert(key, *answer);
}

} // namespace zantiro::standin
