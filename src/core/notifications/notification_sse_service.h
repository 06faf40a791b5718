#pragma once

#include "core/network/http_headers.h"
#include "core/notifications/sse_chunk_source.h"
#include "core/notifications/sse_frame_parser.h"

#include <QCoroTask>
#include <QObject>
#include <QStringDecoder>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

namespace zantiro {

class DioClient;
class Preferences;
class ResponseStream;
class ScheduledCall;
class Scheduler;
class SecureStore;

// The next reconnection delay: twice the whole seconds of d, from 1 s to 30 s.
std::chrono::milliseconds nextSseBackoff(std::chrono::milliseconds d);

// Keeps one connection open to the server's notification stream while the shell is shown and
// hands the id of every notification announced as created to onNotificationCreated. A connection
// that ends or fails is reopened after 2, 4, 8, 16, then 30 s (2 s again after a success); an
// authentication failure goes to the re-login flow instead. Everything of an attempt that is no
// longer current (after disconnect, or a newer connect) is dropped, its failures included.
class NotificationSseService {
public:
    using ChunkSourceFactory = std::function<std::shared_ptr<SseChunkSource>()>;

    static constexpr std::chrono::milliseconds kInitialBackoff { 2'000 };

    struct Dependencies {
        DioClient& client; // the stream's request and the re-login flow
        Preferences& preferences;
        SecureStore& secureStore;
        Scheduler& scheduler; // reconnection timers
        ChunkSourceFactory chunkSourceFactory = {}; // none: a DioSseChunkSource on the client's pipeline
    };

    explicit NotificationSseService(Dependencies dependencies);
    ~NotificationSseService();
    NotificationSseService(const NotificationSseService&) = delete;
    NotificationSseService& operator=(const NotificationSseService&) = delete;

    // The process's service, set by whoever creates it (the application container).
    static NotificationSseService* instance();
    static void setInstance(NotificationSseService* service);

    // Set by the shell; called with each announced notification id.
    std::function<void(qint64 notificationId)> onNotificationCreated;

    // Starts the connection; does nothing while started.
    void connect();
    // Stops everything: pending reconnection, connection being opened, open stream. Harmless twice.
    void disconnect();

    bool isStopped() const { return m_stopped; }
    quint64 generation() const { return m_generation; }
    std::chrono::milliseconds backoff() const { return m_backoff; }
    bool isStreaming() const { return m_stream != nullptr; }
    bool hasPendingReconnect() const;

private:
    bool isCurrent(quint64 generation) const { return !m_stopped && generation == m_generation; }
    QCoro::Task<> _open(quint64 generation);
    QCoro::Task<HttpHeaders> _buildHeaders() const;
    void _listen(std::shared_ptr<ResponseStream> stream, quint64 generation);
    void _onChunk(const QString& text, quint64 generation);
    void _onFailure(const std::exception_ptr& failure, quint64 generation);
    void _scheduleReconnect(quint64 generation);
    void _cancelSubscription();

    DioClient& m_client;
    Preferences& m_preferences;
    SecureStore& m_secureStore;
    Scheduler& m_scheduler;
    ChunkSourceFactory m_chunkSourceFactory;

    SseFrameParser m_parser;
    QStringDecoder m_decoder { QStringDecoder::Utf8 };
    std::shared_ptr<SseChunkSource> m_source; // the attempt under way
    std::shared_ptr<ResponseStream> m_stream; // the subscription
    std::shared_ptr<ScheduledCall> m_reconnect;
    std::chrono::milliseconds m_backoff = kInitialBackoff;
    bool m_stopped = true;
    quint64 m_generation = 0;

    QObject m_context; // owns the stream's connections and the timers
    std::shared_ptr<int> m_alive = std::make_shared<int>(0); // attempts still running check it
};

// A new DioSseChunkSource on the process's client.
std::shared_ptr<SseChunkSource> createSseChunkSource(DioClient& client);

} // namespace zantiro
