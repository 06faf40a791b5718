/*
 * Holds one streaming HTTP connection and turns the text arriving on it into notificationCreated
 * signals. connect() starts a coroutine that builds the headers, requests the stream and hands the
 * answer to _listen(); chunks then pass through the decoder and the frame parser to the signal.
 * Endings and failures, except authentication failures, meet in _scheduleReconnect(), which opens
 * again after the back-off. Starting a stopped service and disconnecting both raise m_generation,
 * and the asynchronous steps carry the number they began with, so work left from an earlier
 * connection recognises itself and stops.
 */
#include "core/notifications/notification_sse_service.h"

#include "core/async/fire_and_forget.h"
#include "core/network/api_constants.h"
#include "core/network/auth_tenant_headers.h"
#include "core/network/dio_client.h"
#include "core/network/reauth_interceptor.h"
#include "core/network/response_stream.h"
#include "core/platform/clock.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QPointer>

#include <algorithm>

namespace zantiro {

namespace {

Q_LOGGING_CATEGORY(lcNotificationStream, "zantiro.notifications")

bool isAuthFailure(const SseHttpException& error, bool* tenantMismatch)
{
    *tenantMismatch = error.status() == 403 && error.authError() == QStringLiteral("TENANT_MISMATCH");
    // A 403 counts only with TENANT_MISMATCH; with any other reason it is retried like an ordinary
    // failure.
    return error.status() == 401 || *tenantMismatch;
}

// Takes the pointer by reference and clears it, so a second cancel of the same member does
// nothing.
void cancel(std::shared_ptr<ScheduledCall>& call)
{
    if (call) {
        call->cancel();
        call.reset();
    }
}

} // namespace

std::chrono::milliseconds nextSseBackoff(std::chrono::milliseconds d)
{
    // Whole seconds are doubled: 1500 ms counts as 1 s and gives 2 s, while 500 ms counts as 0 and
    // is raised to 1 s. At 16 s the result would be 32 and is cut to 30.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(d).count();
    return std::chrono::seconds(std::clamp<qint64>(2 * seconds, 1, 30));
}

std::shared_ptr<SseChunkSource> createSseChunkSource(DioClient& client)
{
    return std::make_shared<DioSseChunkSource>(client.dio());
}

NotificationSseService::NotificationSseService(Dependencies d)
    : m_client(d.client)
    , m_preferences(d.preferences)
    , m_secureStore(d.secureStore)
    , m_scheduler(d.scheduler)
    , m_chunkSourceFactory(std::move(d.chunkSourceFactory))
{
    // The default factory refers to the client itself, which must outlive this service.
    if (!m_chunkSourceFactory)
        m_chunkSourceFactory = [&client = m_client] { return createSseChunkSource(client); };
}

NotificationSseService::~NotificationSseService() { disconnect(); }

bool NotificationSseService::hasPendingReconnect() const { return m_reconnect && m_reconnect->isActive(); }

bool NotificationSseService::hasListeners() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&NotificationSseService::notificationCreated));
}

void NotificationSseService::connect()
{
    if (!m_stopped)
        return;
    m_stopped = false;
    m_backoff = kInitialBackoff;
    // The new number keeps attempts from before the last disconnect() out of date, although
    // m_stopped is false again.
    ++m_generation;
    fireAndForget(_open(m_generation));
}

void NotificationSseService::disconnect()
{
    // The state changes before anything is cancelled, so a callback set off by the cancellations
    // below is no longer current and schedules no reconnection.
    m_stopped = true;
    ++m_generation;
    cancel(m_reconnect);
    _cancelSubscription();
}

void NotificationSseService::release(const QObject* listener)
{
    // Qualified because this class's own disconnect() hides the one of QObject.
    QObject::disconnect(this, &NotificationSseService::notificationCreated, listener, nullptr);
    if (!hasListeners())
        disconnect();
}

QCoro::Task<HttpHeaders> NotificationSseService::_buildHeaders() const
{
    const AuthTenantHeaders auth(m_preferences, m_secureStore);
    // The tenant is read before the wait, so nothing after it touches a member of a service that
    // may be gone by then.
    const std::optional<QString> tenant = auth.currentTenantId();
    QCoro::Task<std::optional<QString>> reading = auth.currentToken();
    const std::optional<QString> token = co_await reading;
    HttpHeaders headers { { "Accept", "text/event-stream" } };
    // Without a token or a tenant the header is left out, and the request is still sent.
    if (token)
        headers.set(QByteArrayLiteral("Authorization"), "Bearer " + token->toUtf8());
    if (tenant)
        headers.set(QByteArrayLiteral("X-TenantID"), tenant->toUtf8());
    co_return headers;
}

QCoro::Task<> NotificationSseService::_open(quint64 generation)
{
    // The service may go while this waits: every resumption checks it is still there first.
    const QPointer<NotificationSseService> self = this;
    if (!isCurrent(generation))
        co_return;

    std::shared_ptr<SseChunkSource> source;
    std::shared_ptr<ResponseStream> stream;
    std::exception_ptr failure;
    try {
        QCoro::Task<HttpHeaders> building = _buildHeaders();
        HttpHeaders headers = co_await building;
        if (!self || !isCurrent(generation))
            co_return;
        source = m_chunkSourceFactory();
        // Shared through m_source so that disconnect() and the deadline can abandon the request
        // during the wait; the local pointer keeps the source alive when they do.
        m_source = source;
        // A server that takes the request and never answers would hold the stream for good:
        // abandoning the request makes it fail like any other, and the usual reconnection follows.
        m_firstAnswerDeadline = m_scheduler.schedule(kFirstAnswerDeadline, this, [this] {
            m_firstAnswerDeadline.reset();
            qCWarning(lcNotificationStream).noquote()
                << QStringLiteral("Notification stream: no answer within %1 s")
                       .arg(kFirstAnswerDeadline.count() / 1000);
            if (m_source)
                m_source->cancel();
        });
        QCoro::Task<std::shared_ptr<ResponseStream>> opening = source->connect(
            ApiConstants::notificationsUrl() + QStringLiteral("/stream"), std::move(headers));
        stream = co_await opening;
    } catch (...) {
        // Only stored here, because whether it still matters depends on the check below. A throw
        // while building the headers or the source takes the same way.
        failure = std::current_exception();
    }
    if (!self || !isCurrent(generation)) {
        // Stopped or superseded meanwhile: whatever came back is dropped, failures included, so a
        // late 401 after a logout opens no second re-login.
        if (stream)
            stream->cancel();
        co_return;
    }
    // The request has ended, so the deadline must not fire later and close the stream it gave.
    if (m_source == source) {
        m_source.reset();
        cancel(m_firstAnswerDeadline);
    }
    if (failure)
        _onFailure(failure, generation);
    else
        _listen(std::move(stream), generation);
}

void NotificationSseService::_listen(std::shared_ptr<ResponseStream> stream, quint64 generation)
{
    qCInfo(lcNotificationStream) << "Notification stream connected";
    // A new connection starts clean: a frame cut by the last one never merges with this one's.
    m_parser.reset();
    // The decoder holds back a UTF-8 character split between two chunks; half a character from the
    // last connection must not join this one's first bytes.
    m_decoder.resetState();
    m_stream = stream;
    m_uptime = m_scheduler.schedule(kWorkingUptime, this, [this] {
        m_uptime.reset();
        _connectionWorked();
    });
    QObject::connect(stream.get(), &ResponseStream::chunk, this, [this, generation](const QByteArray& bytes) {
        if (isCurrent(generation))
            _onChunk(m_decoder.decode(bytes), generation);
    });
    QObject::connect(stream.get(), &ResponseStream::finished, this,
        [this, generation] { _scheduleReconnect(generation); });
    QObject::connect(
        stream.get(), &ResponseStream::failed, this, [this, generation] { _scheduleReconnect(generation); });
    // Started last, once the handlers are connected, so nothing that arrives at once is missed.
    stream->start();
}

void NotificationSseService::_onChunk(const QString& text, quint64 generation)
{
    const std::vector<SseFrame> frames = m_parser.feed(text);
    // Only frames with an event or data line count as proof; a stream of bare comments has to last
    // for kWorkingUptime instead.
    if (!frames.empty())
        _connectionWorked();
    for (const SseFrame& frame : frames) {
        // A listener may have disconnected the service.
        if (!isCurrent(generation))
            return;
        if (const std::optional<qint64> id = extractNotificationId(frame))
            Q_EMIT notificationCreated(*id);
    }
    if (m_parser.overflowed() && isCurrent(generation)) {
        qCWarning(lcNotificationStream).noquote() << QStringLiteral(
            "Notification stream: an event longer than %1 characters; dropping the connection")
                                                         .arg(SseFrameParser::kDefaultMaxPending);
        _scheduleReconnect(generation);
    }
}

void NotificationSseService::_onFailure(const std::exception_ptr& failure, quint64 generation)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SseHttpException& error) {
        bool tenantMismatch = false;
        if (isAuthFailure(error, &tenantMismatch)) {
            // Not awaited, and no reconnection: the re-login ends this session.
            fireAndForget(m_client.reauthInterceptor().handleAuthFailure(tenantMismatch));
            return;
        }
    } catch (...) {
    }
    // Reached by other HTTP statuses, transport errors and exceptions of unknown type alike.
    _scheduleReconnect(generation);
}

void NotificationSseService::_scheduleReconnect(quint64 generation)
{
    // A superseded attempt has nothing of its own left to cancel here.
    if (!isCurrent(generation))
        return;
    // Detaches from the stream first, so a later signal from it cannot schedule a second attempt
    // and double the delay again.
    _cancelSubscription();
    cancel(m_reconnect);
    qCInfo(lcNotificationStream).noquote()
        << QStringLiteral("Notification stream closed; reconnecting in %1 s").arg(m_backoff.count() / 1000.0);
    // The retry keeps its generation, as it continues the same connect().
    m_reconnect = m_scheduler.schedule(m_backoff, this, [this, generation] {
        m_reconnect.reset();
        fireAndForget(_open(generation));
    });
    // Doubled after scheduling: this retry waits 2 s, and the one after it 4 s.
    m_backoff = nextSseBackoff(m_backoff);
}

void NotificationSseService::_connectionWorked()
{
    m_backoff = kInitialBackoff;
    cancel(m_uptime);
}

void NotificationSseService::_cancelSubscription()
{
    cancel(m_firstAnswerDeadline);
    if (m_source) {
        m_source->cancel();
        m_source.reset();
    }
    cancel(m_uptime);
    if (m_stream) {
        // Detached before cancelling, so closing on purpose is not heard as a lost connection.
        QObject::disconnect(m_stream.get(), nullptr, this, nullptr);
        m_stream->cancel();
        m_stream.reset();
    }
}

} // namespace zantiro
