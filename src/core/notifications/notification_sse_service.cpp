#include "core/notifications/notification_sse_service.h"

#include "core/network/api_constants.h"
#include "core/network/auth_tenant_headers.h"
#include "core/network/dio_client.h"
#include "core/network/reauth_interceptor.h"
#include "core/network/response_stream.h"
#include "core/platform/clock.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>

namespace zantiro {

namespace {

Q_LOGGING_CATEGORY(lcNotificationStream, "zantiro.notifications")

NotificationSseService* s_instance = nullptr;

bool isAuthFailure(const SseHttpException& error, bool* tenantMismatch)
{
    *tenantMismatch = error.status() == 403 && error.authError() == QStringLiteral("TENANT_MISMATCH");
    return error.status() == 401 || *tenantMismatch;
}

} // namespace

std::chrono::milliseconds nextSseBackoff(std::chrono::milliseconds d)
{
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
    if (!m_chunkSourceFactory)
        m_chunkSourceFactory = [&client = m_client] { return createSseChunkSource(client); };
}

NotificationSseService::~NotificationSseService()
{
    disconnect();
    if (s_instance == this)
        s_instance = nullptr;
}

NotificationSseService* NotificationSseService::instance() { return s_instance; }

void NotificationSseService::setInstance(NotificationSseService* service) { s_instance = service; }

bool NotificationSseService::hasPendingReconnect() const { return m_reconnect && m_reconnect->isActive(); }

void NotificationSseService::connect()
{
    if (!m_stopped)
        return;
    m_stopped = false;
    m_backoff = kInitialBackoff;
    ++m_generation;
    // Not awaited: the attempt runs on by itself.
    QCoro::Task<> attempt = _open(m_generation);
}

void NotificationSseService::disconnect()
{
    m_stopped = true;
    ++m_generation;
    if (m_reconnect) {
        m_reconnect->cancel();
        m_reconnect.reset();
    }
    _cancelSubscription();
}

QCoro::Task<HttpHeaders> NotificationSseService::_buildHeaders() const
{
    const AuthTenantHeaders auth(m_preferences, m_secureStore);
    const std::optional<QString> tenant = auth.currentTenantId();
    QCoro::Task<std::optional<QString>> reading = auth.currentToken();
    const std::optional<QString> token = co_await reading;
    HttpHeaders headers { { "Accept", "text/event-stream" } };
    if (token)
        headers.set(QByteArrayLiteral("Authorization"), "Bearer " + token->toUtf8());
    if (tenant)
        headers.set(QByteArrayLiteral("X-TenantID"), tenant->toUtf8());
    co_return headers;
}

QCoro::Task<> NotificationSseService::_open(quint64 generation)
{
    // The service may go while this waits: every resumption checks it is still there first.
    const std::weak_ptr<int> alive = m_alive;
    if (!isCurrent(generation))
        co_return;

    std::shared_ptr<SseChunkSource> source;
    std::shared_ptr<ResponseStream> stream;
    std::exception_ptr failure;
    try {
        QCoro::Task<HttpHeaders> building = _buildHeaders();
        HttpHeaders headers = co_await building;
        if (alive.expired() || !isCurrent(generation))
            co_return;
        source = m_chunkSourceFactory();
        m_source = source;
        QCoro::Task<std::shared_ptr<ResponseStream>> opening
            = source->connect(ApiConstants::notificationsUrl() + QStringLiteral("/stream"), std::move(headers));
        stream = co_await opening;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired() || !isCurrent(generation)) {
        // Stopped or superseded meanwhile: whatever came back is dropped, failures included, so a
        // late 401 after a logout opens no second re-login.
        if (stream)
            stream->cancel();
        co_return;
    }
    if (m_source == source)
        m_source.reset();
    if (failure)
        _onFailure(failure, generation);
    else
        _listen(std::move(stream), generation);
}

void NotificationSseService::_listen(std::shared_ptr<ResponseStream> stream, quint64 generation)
{
    m_backoff = kInitialBackoff;
    qCInfo(lcNotificationStream) << "Notification stream connected";
    // A new connection starts clean: a frame cut by the last one never merges with this one's.
    m_parser.reset();
    m_decoder.resetState();
    m_stream = stream;
    QObject::connect(stream.get(), &ResponseStream::chunk, &m_context, [this, generation](const QByteArray& bytes) {
        if (isCurrent(generation))
            _onChunk(m_decoder.decode(bytes), generation);
    });
    QObject::connect(
        stream.get(), &ResponseStream::finished, &m_context, [this, generation] { _scheduleReconnect(generation); });
    QObject::connect(
        stream.get(), &ResponseStream::failed, &m_context, [this, generation] { _scheduleReconnect(generation); });
    stream->start();
}

void NotificationSseService::_onChunk(const QString& text, quint64 generation)
{
    const std::vector<SseFrame> frames = m_parser.feed(text);
    for (const SseFrame& frame : frames) {
        // The handler may have disconnected the service.
        if (!isCurrent(generation))
            return;
        const std::optional<qint64> id = extractNotificationId(frame);
        if (!id || !onNotificationCreated)
            continue;
        // The shell's failures stay in the shell.
        try {
            onNotificationCreated(*id);
        } catch (const std::exception& error) {
            qWarning().noquote() << "Notification handler failed:" << error.what();
        } catch (...) {
            qWarning().noquote() << "Notification handler failed";
        }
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
            QCoro::Task<> relogin = m_client.reauthInterceptor().handleAuthFailure(tenantMismatch);
            return;
        }
    } catch (...) {
    }
    _scheduleReconnect(generation);
}

void NotificationSseService::_scheduleReconnect(quint64 generation)
{
    // A superseded attempt has nothing of its own left to cancel here.
    if (!isCurrent(generation))
        return;
    _cancelSubscription();
    if (m_reconnect)
        m_reconnect->cancel();
    qCInfo(lcNotificationStream).noquote()
        << QStringLiteral("Notification stream closed; reconnecting in %1 s").arg(m_backoff.count() / 1000.0);
    m_reconnect = m_scheduler.schedule(m_backoff, &m_context, [this, generation] {
        m_reconnect.reset();
        QCoro::Task<> attempt = _open(generation);
    });
    m_backoff = nextSseBackoff(m_backoff);
}

void NotificationSseService::_cancelSubscription()
{
    if (m_source) {
        m_source->cancel();
        m_source.reset();
    }
    if (m_stream) {
        QObject::disconnect(m_stream.get(), nullptr, &m_context, nullptr);
        m_stream->cancel();
        m_stream.reset();
    }
}

} // namespace zantiro
