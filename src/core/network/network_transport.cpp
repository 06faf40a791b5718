#include "core/network/network_transport.h"

#include "core/network/answer_size_limit.h"
#include "core/network/cancel_token.h"
#include "core/network/completion.h"
#include "core/network/one_shot_body.h"
#include "core/network/redirect_policy.h"
#include "core/network/response_stream.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimerEvent>

#include <chrono>
#include <utility>
#include <vector>

namespace zantiro {

namespace {

// What an answer read as it comes (streamed, or under a size limit) may leave in the network layer
// unread: without it, that layer takes in everything the server sends before the reply's signals
// are seen.
constexpr qint64 kReadAhead = 1024 * 1024;

using std::chrono::milliseconds;

// Watches one reply: the connect timer runs until the connection carries the request, the send
// timer (when the request has one) from then until the whole body is sent, the receive timer from
// the moment it is, restarted by every piece of the answer. Lives as a child of the reply.
// (The reply says "request sent" once the headers are out, before the body: a stalled or slow
// upload is the send timer's, not the receive timer's.) A write's one-shot body may be rewound
// once the status line is in. A write without a body gives no sign of being sent before its
// answer comes, so its whole wait is the receive timer's: a time-out then means "maybe sent".
// The timers are the watch's own (no timer objects), and a piece of the answer only moves the
// receive wait's deadline on: the timer, when it fires before that deadline, waits out the rest.
class ReplyWatch final : public QObject {
public:
    ReplyWatch(QNetworkReply* reply, bool hasBody, OneShotBody* body, milliseconds connectTimeout,
        milliseconds sendTimeout, milliseconds receiveTimeout, CancelToken* token)
        : QObject(reply)
        , m_reply(reply)
        , m_body(body)
        , m_hasBody(hasBody)
        , m_sendTimeout(sendTimeout)
        , m_receiveTimeout(receiveTimeout)
    {
        connect(reply, &QNetworkReply::finished, this, [this] {
            stopWait();
            stopSendWait();
            m_headers.complete();
            m_done.complete();
        });
        // Without a body there is nothing to upload: the request sent is the sign.
        if (hasBody) {
            connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
                if (sent > 0)
                    markConnected();
                if (total > 0 && sent >= total)
                    markSent();
            });
        }
        connect(reply, &QNetworkReply::requestSent, this, [this] {
            markConnected();
            if (!m_hasBody)
                markSent();
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            onData();
            if (m_limit)
                m_limit->headersChanged();
        });
        connect(reply, &QNetworkReply::readyRead, this, [this] {
            onData();
            if (m_limit)
                m_limit->read();
        });
        if (token) {
            connect(token, &CancelToken::cancelled, this, [this] { abortWith(TransportErrorKind::cancel); });
        }
        if (body && !hasBody) {
            markConnected();
            markSent();
        } else if (connectTimeout.count() > 0) {
            m_connectTimeout = connectTimeout;
            startWait(connectTimeout);
        }
        if (reply->isFinished()) {
            m_headers.complete();
            m_done.complete();
        }
    }

    // Bounds the answer from now on (what came before counted).
    AnswerSizeLimit* limitAnswer(qint64 maxBytes)
    {
        m_limit.emplace(m_reply, maxBytes);
        return &*m_limit;
    }
    Completion& done() { return m_done; }
    // The status line and headers are in, or the reply is over.
    Completion& headers() { return m_headers; }
    const std::optional<TransportErrorKind>& reason() const { return m_reason; }
    bool connected() const { return m_connected; }
    milliseconds connectTimeout() const { return m_connectTimeout; }
    milliseconds sendTimeout() const { return m_sendTimeout; }
    milliseconds receiveTimeout() const { return m_receiveTimeout; }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == m_sendTimerId) {
            stopSendWait();
            abortWith(TransportErrorKind::sendTimeout);
            return;
        }
        if (event->timerId() != m_timerId)
            return;
        stopWait();
        const auto left = std::chrono::ceil<milliseconds>(m_deadline - Clock::now());
        if (left.count() > 0) {
            m_timerId = startTimer(left);
            m_firesAt = m_deadline;
            return;
        }
        onTimeout();
    }

private:
    using Clock = std::chrono::steady_clock;

    // The connect or receive wait, ending `limit` from now.
    void startWait(milliseconds limit)
    {
        m_deadline = Clock::now() + limit;
        if (m_timerId != 0 && m_firesAt <= m_deadline)
            return;
        stopWait();
        m_timerId = startTimer(limit);
        m_firesAt = m_deadline;
    }
    void stopWait()
    {
        if (m_timerId != 0)
            killTimer(std::exchange(m_timerId, 0));
    }
    void stopSendWait()
    {
        if (m_sendTimerId != 0)
            killTimer(std::exchange(m_sendTimerId, 0));
    }
    void markConnected()
    {
        if (m_connected)
            return;
        m_connected = true;
        stopWait();
        if (!m_sent && m_sendTimeout.count() > 0)
            m_sendTimerId = startTimer(m_sendTimeout);
    }
    void markSent()
    {
        if (m_sent)
            return;
        m_sent = true;
        stopSendWait();
        armReceive();
    }
    void armReceive()
    {
        if (m_receiveTimeout.count() > 0)
            startWait(m_receiveTimeout);
    }
    void onData()
    {
        markConnected();
        armReceive();
        if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
            if (m_body)
                m_body->allowRewind();
            m_headers.complete();
        }
    }
    void onTimeout()
    {
        abortWith(m_connected ? TransportErrorKind::receiveTimeout : TransportErrorKind::connectionTimeout);
    }
    void abortWith(TransportErrorKind kind)
    {
        if (m_reason || m_reply->isFinished())
            return;
        m_reason = kind;
        m_reply->abort();
    }

    QNetworkReply* m_reply;
    OneShotBody* m_body; // a child of the reply, or none
    std::optional<AnswerSizeLimit> m_limit;
    bool m_hasBody;
    int m_timerId = 0;
    int m_sendTimerId = 0;
    Clock::time_point m_deadline;
    Clock::time_point m_firesAt; // of the wait's timer
    Completion m_headers;
    Completion m_done;
    milliseconds m_connectTimeout { 0 };
    milliseconds m_sendTimeout;
    milliseconds m_receiveTimeout;
    std::optional<TransportErrorKind> m_reason;
    bool m_connected = false;
    bool m_sent = false;
};

// Methods that change nothing on the server; Qt may send them again by itself.
bool isSafeMethod(const QByteArray& method)
{
    return method == "GET" || method == "HEAD" || method == "OPTIONS";
}

// The network layer holds no more than kReadAhead unread, from the first byte on, whatever the
// method: a body without a length is then taken in only as fast as it is read, so its reader's
// bound holds in memory too, even while the window is too busy to see the headers come. Qt starts
// a request with a body on the next turn of the event loop, and a bound set before that start is
// lost: it is set again on that turn, after the start and before any answer can come.
void boundReadAhead(QNetworkReply* reply, bool startsLater)
{
    reply->setReadBufferSize(kReadAhead);
    if (startsLater) {
        QMetaObject::invokeMethod(
            reply, [reply] { reply->setReadBufferSize(kReadAhead); }, Qt::QueuedConnection);
    }
}

// A request that changes data goes with a one-shot body (`*oneShot`), which keeps Qt from sending
// it twice.
QNetworkReply* start(QNetworkAccessManager& manager, const QByteArray& method, const QNetworkRequest& request,
    const QByteArray& body, OneShotBody** oneShot)
{
    *oneShot = nullptr;
    if (!isSafeMethod(method)) {
        auto* device = new OneShotBody(body);
        QNetworkReply* reply = method == "POST" ? manager.post(request, device)
            : method == "PUT"                   ? manager.put(request, device)
                                                : manager.sendCustomRequest(request, method, device);
        device->setParent(reply);
        *oneShot = device;
        return reply;
    }
    if (method == "GET" && body.isEmpty())
        return manager.get(request);
    if (method == "HEAD")
        return manager.head(request);
    return body.isEmpty() ? manager.sendCustomRequest(request, method)
                          : manager.sendCustomRequest(request, method, body);
}

QNetworkRequest makeRequest(const QUrl& url, const HttpHeaders& headers)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Sessions are the bearer token's business: no cookie jar, as the server expects.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(0);
    for (const auto& [name, value] : headers.entries())
        request.setRawHeader(name, value);
    return request;
}

// "10 s", "250 ms": the limit as a user reads it.
QString limitText(std::chrono::milliseconds limit)
{
    if (limit.count() < 1000 || limit.count() % 1000 != 0)
        return QStringLiteral("%1 ms").arg(limit.count());
    return QStringLiteral("%1 s").arg(limit.count() / 1000);
}

// The transport's own texts are the detail of a failure without an answer, which pages show as
// they stand: French, and never an address.
QString timeoutMessage(TransportErrorKind kind, const ReplyWatch& watch)
{
    if (kind == TransportErrorKind::connectionTimeout)
        return QStringLiteral("La connexion au serveur n'a pas abouti en %1.")
            .arg(limitText(watch.connectTimeout()));
    if (kind == TransportErrorKind::sendTimeout)
        return QStringLiteral("L'envoi de la requête a pris plus de %1.").arg(limitText(watch.sendTimeout()));
    return QStringLiteral("Le serveur n'a rien répondu en %1.").arg(limitText(watch.receiveTimeout()));
}

std::optional<TransportErrorKind> failureOf(
    QNetworkReply::NetworkError error, int status, const ReplyWatch& watch)
{
    if (watch.reason())
        return watch.reason();
    if (error == QNetworkReply::NoError)
        return std::nullopt;
    if (error == QNetworkReply::OperationCanceledError)
        return TransportErrorKind::cancel;
    // Qt wanted to send a write again after its connection dropped: the one-shot body said no.
    if (error == QNetworkReply::ContentReSendError)
        return TransportErrorKind::connectionError;
    if (error == QNetworkReply::TimeoutError)
        return watch.connected() ? TransportErrorKind::receiveTimeout : TransportErrorKind::connectionTimeout;
    const bool networkLayer = (error > 0 && error < 100) || (error >= 101 && error < 200);
    if (networkLayer && error != QNetworkReply::TooManyRedirectsError
        && error != QNetworkReply::InsecureRedirectError)
        return TransportErrorKind::connectionError;
    // Content, protocol and server errors that came with a status are answers, not failures.
    if (status > 0)
        return std::nullopt;
    return TransportErrorKind::unknown;
}

QString failureMessage(TransportErrorKind kind, const QNetworkReply& reply, const ReplyWatch& watch)
{
    if (isTimeout(kind))
        return timeoutMessage(kind, watch);
    if (kind == TransportErrorKind::cancel)
        return QStringLiteral("La requête a été annulée.");
    // Qt's own texts are English and name the address: ours say the same in words.
    switch (reply.error()) {
    case QNetworkReply::ContentReSendError:
        return QStringLiteral(
            "La connexion a été coupée avant la réponse du serveur ; la requête n'a pas été renvoyée.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Le serveur a fermé la connexion avant de répondre.");
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Le serveur a refusé la connexion.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Le serveur est introuvable.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("La connexion sécurisée au serveur a échoué.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("Le réseau est indisponible.");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("La connexion par le proxy a échoué.");
    default:
        break;
    }
    return kind == TransportErrorKind::connectionError
        ? QStringLiteral("La connexion au serveur a échoué.")
        : QStringLiteral("La réponse du serveur est illisible.");
}

int statusOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Status line and headers only.
TransportReply readHead(QNetworkReply& reply)
{
    TransportReply out;
    out.url = reply.url();
    out.statusCode = statusOf(reply);
    out.reasonPhrase
        = QString::fromLatin1(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    for (const auto& [name, value] : reply.rawHeaderPairs())
        out.headers.add(name, value);
    return out;
}

TransportReply readReply(QNetworkReply& reply, const ReplyWatch& watch)
{
    if (const std::optional<TransportErrorKind> failure = failureOf(reply.error(), statusOf(reply), watch)) {
        TransportReply out;
        out.url = reply.url();
        out.failure = failure;
        out.failureMessage = failureMessage(*failure, reply, watch);
        return out;
    }
    TransportReply out = readHead(reply);
    out.body = reply.readAll();
    return out;
}

// The body of an accepted streamed answer. Owns the reply from here on; dropping the stream
// aborts the connection.
class ReplyStream final : public ResponseStream {
public:
    ReplyStream(QNetworkReply* reply, const ReplyWatch* watch)
        : m_reply(reply)
        , m_watch(watch)
    {
        reply->setParent(this);
    }

    ~ReplyStream() override { cancel(); }

    // For the transport going away: aborts and deletes the reply; the stream stays, silent.
    void closeReply()
    {
        cancel();
        delete std::exchange(m_reply, nullptr);
        m_watch = nullptr;
    }

    void start() override
    {
        if (m_started || m_cancelled)
            return;
        m_started = true;
        connect(m_reply, &QNetworkReply::readyRead, this, &ReplyStream::drain);
        connect(m_reply, &QNetworkReply::finished, this, &ReplyStream::end);
        // Bytes (or the end) that came before anyone listened.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_cancelled)
                    m_reply->isFinished() ? end() : drain();
            },
            Qt::QueuedConnection);
    }

    void cancel() override
    {
        if (m_cancelled)
            return;
        m_cancelled = true;
        m_reply->disconnect(this);
        if (!m_reply->isFinished())
            m_reply->abort();
    }

private:
    void drain()
    {
        if (m_cancelled)
            return;
        const QByteArray bytes = m_reply->readAll();
        if (!bytes.isEmpty())
            Q_EMIT chunk(bytes);
    }

    void end()
    {
        drain();
        if (m_cancelled || m_ended)
            return;
        m_ended = true;
        const std::optional<TransportErrorKind> failure = failureOf(m_reply->error(), 0, *m_watch);
        if (failure)
            Q_EMIT failed(failureMessage(*failure, *m_reply, *m_watch));
        else
            Q_EMIT finished();
    }

    QNetworkReply* m_reply;
    const ReplyWatch* m_watch; // a child of the reply
    bool m_started = false;
    bool m_cancelled = false;
    bool m_ended = false;
};

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// An answer this client does not take: nothing of it is passed on.
TransportReply refused(const QUrl& url, QString message)
{
    TransportReply out;
    out.url = url;
    out.failure = TransportErrorKind::badResponse;
    out.failureMessage = std::move(message);
    return out;
}

} // namespace

NetworkTransport::NetworkTransport() = default;

QNetworkAccessManager& NetworkTransport::manager()
{
    if (!m_manager)
        m_manager = std::make_unique<QNetworkAccessManager>();
    return *m_manager;
}

NetworkTransport::~NetworkTransport()
{
    for (const QPointer<ResponseStream>& stream : m_streams) {
        if (stream)
            static_cast<ReplyStream*>(stream.data())->closeReply();
    }
}

QCoro::Task<TransportReply> NetworkTransport::send(const RequestOptions& options)
{
    const std::shared_ptr<CancelToken> token = options.cancelToken;
    const milliseconds connectTimeout = options.connectTimeout;
    const milliseconds sendTimeout = options.sendTimeout;
    const milliseconds receiveTimeout = options.receiveTimeout;
    const bool streamed = options.responseType == ResponseType::stream;
    QUrl url = options.uri();
    QByteArray method = options.method;
    QByteArray body = options.data.toBytes();
    HttpHeaders headers = options.headers;

    for (int redirects = 0;; ++redirects) {
        if (token && token->isCancelled()) {
            TransportReply cancelled;
            cancelled.url = url;
            cancelled.failure = TransportErrorKind::cancel;
            cancelled.failureMessage = QStringLiteral("La requête a été annulée.");
            co_return cancelled;
        }
        OneShotBody* oneShot = nullptr;
        QNetworkReply* reply = start(manager(), method, makeRequest(url, headers), body, &oneShot);
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
            reply, [](QNetworkReply* r) { r->deleteLater(); });
        auto* watch = new ReplyWatch(
            reply, !body.isEmpty(), oneShot, connectTimeout, sendTimeout, receiveTimeout, token.get());
        AnswerSizeLimit* limit = !streamed && options.maxResponseBytes > 0
            ? watch->limitAnswer(options.maxResponseBytes)
            : nullptr;
        if (streamed || limit)
            boundReadAhead(reply, oneShot || !body.isEmpty());
        if (streamed) {
            co_await watch->headers().wait();
            const int status = statusOf(*reply);
            if (status > 0 && !isRedirect(status) && options.acceptsStatus(status)) {
                TransportReply head = readHead(*reply);
                // The stream goes to the event loop's deletion, as the reply would have.
                head.stream = std::shared_ptr<ResponseStream>(
                    new ReplyStream(owner.release(), watch), [](ResponseStream* s) { s->deleteLater(); });
                std::erase_if(m_streams, [](const QPointer<ResponseStream>& s) { return s.isNull(); });
                m_streams.emplace_back(head.stream.get());
                co_return head;
            }
            // A refusal is read whole: as bounded as any other answer held whole.
            if (options.maxResponseBytes > 0)
                limit = watch->limitAnswer(options.maxResponseBytes);
            else
                reply->setReadBufferSize(0);
        }
        co_await watch->done().wait();
        if (limit && limit->exceeded())
            co_return refused(url, limit->message());
        TransportReply out = readReply(*reply, *watch);
        if (limit)
            out.body.prepend(limit->takeBody());

        const QByteArray location = out.headers.value("Location");
        if (out.failure || !isRedirect(out.statusCode) || location.isEmpty() || redirects >= kMaxRedirects)
            co_return out;

        const QUrl next = url.resolved(QUrl::fromEncoded(location));
        if (std::optional<QString> refusal = RedirectPolicy::refusal(options, next))
            co_return refused(url, std::move(*refusal));
        if (!sameOrigin(next, url)) {
            for (QByteArrayView name : kCredentialHeaders)
                headers.remove(name);
        }
        const bool toGet = (out.statusCode == 303 && method != "HEAD")
            || ((out.statusCode == 301 || out.statusCode == 302) && method == "POST");
        if (toGet) {
            method = QByteArrayLiteral("GET");
            body.clear();
        }
        url = next;
    }
}

} // namespace zantiro
