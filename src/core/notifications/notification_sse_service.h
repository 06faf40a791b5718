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
// emits notificationCreated for every notification announced as created. A connection that ends
// or fails is reopened after 2, 4, 8, 16, then 30 s; the delay starts over at 2 s only once a
// connection proved itself (stayed up, or delivered an event), so a server that closes at once is
// retried ever more slowly. An authentication failure goes to the re-login flow instead.
// Everything of an attempt that is no longer current (after disconnect, or a newer connect) is
// dropped, its failures included.
class NotificationSseService : public QObject {
    Q_OBJECT

public:
    using ChunkSourceFactory = std::function<std::shared_ptr<SseChunkSource>()>;

    static constexpr std::chrono::milliseconds kInitialBackoff { 2'000 };
    // A server that takes the request and sends no status line is given up after this.
    static constexpr std::chrono::milliseconds kFirstAnswerDeadline { 15'000 };
    // A connection up this long has worked: the next reconnection waits 2 s again.
    static constexpr std::chrono::milliseconds kWorkingUptime { 10'000 };

    struct Dependencies {
        DioClient& client; // the stream's request and the re-login flow
        Preferences& preferences;
        SecureStore& secureStore;
        Scheduler& scheduler; // reconnection, first-answer and uptime timers
        ChunkSourceFactory chunkSourceFactory = {}; // none: a DioSseChunkSource on the client's pipeline
    };

    explicit NotificationSseService(Dependencies dependencies);
    ~NotificationSseService() override;
    NotificationSseService(const NotificationSseService&) = delete;
    NotificationSseService& operator=(const NotificationSseService&) = delete;

    // Starts the connection; does nothing while started.
    void connect();
    // Stops everything: pending reconnection, connection being opened, open stream. Harmless twice.
    void disconnect();
    // The listener stops listening (a shell going away); the service stops only when no one else
    // listens, so a shell deleted after its successor leaves the successor's stream alone.
    void release(const QObject* listener);

    bool hasListeners() const;
    bool isStopped() const { return m_stopped; }
    quint64 generation() const { return m_generation; }
    std::chrono::milliseconds backoff() const { return m_backoff; }
    bool isStreaming() const { return m_stream != nullptr; }
    bool hasPendingReconnect() const;
    // Text of the event under way, not yet ended by a blank line.
    qsizetype pendingTextSize() const { return m_parser.buffer().size(); }

Q_SIGNALS:
    // One announced notification id.
    void notificationCreated(qint64 notificationId);

private:
    bool isCurrent(quint64 generation) const { return !m_stopped && generation == m_generation; }
    QCoro::Task<> _open(quint64 generation);
    QCoro::Task<HttpHeaders> _buildHeaders() const;
    void _listen(std::shared_ptr<ResponseStream> stream, quint64 generation);
    void _onChunk(const QString& text, quint64 generation);
    void _onFailure(const std::exception_ptr& failure, quint64 generation);
    void _scheduleReconnect(quint64 generation);
    void _connectionWorked();
    void _cancelSubscription();

    DioClient& m_client;
    Preferences& m_preferences;
    SecureStore& m_secureStore;
    Scheduler& m_scheduler;
    ChunkSourceFactory m_chunkSourceFactory;

    SseFrameParser m_parser;
    QStringDecoder m_decoder { QStringDecoder::Utf8 };
    std::shared_ptr<SseChunkSource> m_source; // the attempt under way
    std::shared_ptr<ScheduledCall> m_firstAnswerDeadline; // of the attempt under way
    std::shared_ptr<ResponseStream> m_stream; // the subscription
    std::shared_ptr<ScheduledCall> m_uptime; // of the subscription, until it worked
    std::shared_ptr<ScheduledCall> m_reconnect;
    std::chrono::milliseconds m_backoff = kInitialBackoff;
    bool m_stopped = true;
    quint64 m_generation = 0;
};

// A new DioSseChunkSource on the process's client.
std::shared_ptr<SseChunkSource> createSseChunkSource(DioClient& client);

} // namespace zantiro
