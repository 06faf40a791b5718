// The notification stream service against the stand-in's event stream, with a manual scheduler.

#include "support/http_fixture.h"
#include "core/http/pressable_relogin_prompt.h"

#include "core/network/api_constants.h"
#include "core/network/completion.h"
#include "core/network/reauth_interceptor.h"
#include "core/network/relogin_prompt.h"
#include "core/notifications/notification_sse_service.h"
#include "standin/routes/notification_routes.h"

#include <QTcpServer>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;
using standin::Answer;
using Delays = std::vector<std::chrono::milliseconds>;

namespace {

const QString kStreamPath = QStringLiteral("/api/notifications/stream");
const QString kTenant = QStringLiteral("T1");

using TestPrompt = PressableReloginPrompt;

// Fails every connection with the given answer, without any request.
class RefusingSource final : public SseChunkSource {
public:
    explicit RefusingSource(SseHttpException error)
        : m_error(std::move(error))
    {
    }
    QCoro::Task<std::shared_ptr<ResponseStream>> connect(QString, HttpHeaders) override
    {
        throw m_error;
        co_return std::shared_ptr<ResponseStream>();
    }
    void cancel() override { }

private:
    SseHttpException m_error;
};

enum class Failure { forbidden, forbiddenOtherAuthError, serverError, emptyAnswer, refusedConnection };

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

Q_DECLARE_METATYPE(Failure)

class TestNotificationSseService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void deliversAnnouncedNotifications();
    void connectTwiceOpensOneConnection();
    void backoffGrowsThenResetsAfterSuccess();
    void disconnectWhileConnectingNeverReads();
    void disconnectCancelsThePendingReconnect();
    void disconnectClosesTheStream();
    void supersededAttemptIsDropped();
    void newConnectionStartsWithAnEmptyBuffer();
    void authFailureOpensOneRelogin_data();
    void authFailureOpensOneRelogin();
    void ownAuthFailureGoesToRelogin_data();
    void ownAuthFailureGoesToRelogin();
    void otherFailuresAreRetried_data();
    void otherFailuresAreRetried();

private:
    void makeService(NotificationSseService::ChunkSourceFactory factory = {});
    ReauthInterceptor& reauth() { return m_f->client->reauthInterceptor(); }
    ManualScheduler& scheduler() { return m_f->scheduler; }
    qsizetype attempts() const { return m_f->server.requestsTo(kStreamPath, "GET").size(); }
    std::shared_ptr<standin::EventStream> openStream() const
    {
        const auto streams = m_f->server.openStreams(kStreamPath);
        return streams.isEmpty() ? nullptr : streams.first();
    }

    std::unique_ptr<HttpFixture> m_f;
    std::shared_ptr<TestPrompt> m_prompt;
    std::unique_ptr<NotificationSseService> m_service;
    QList<qint64> m_ids;
    QString m_token;
};

void TestNotificationSseService::init()
{
    m_f = std::make_unique<HttpFixture>();
    ApiConstants::loadEnvText(QStringLiteral("API_BASE_URL=") + m_f->server.baseUrl().toString());
    m_token = m_f->server.issueToken(kTenant, QStringLiteral("ana"));
    m_f->storeToken(m_token);
    m_f->preferences.setString(QStringLiteral("tenantId"), kTenant);
    m_prompt = std::make_shared<TestPrompt>();
    reauth().setPrompt(m_prompt);
    m_ids.clear();
    makeService();
}

void TestNotificationSseService::cleanup()
{
    m_service.reset();
    m_f.reset();
    ApiConstants::resetEnv();
}

void TestNotificationSseService::makeService(NotificationSseService::ChunkSourceFactory factory)
{
    m_service.reset();
    m_service = std::make_unique<NotificationSseService>(NotificationSseService::Dependencies {
        .client = *m_f->client,
        .preferences = m_f->preferences,
        .secureStore = m_f->secureStore,
        .scheduler = scheduler(),
        .chunkSourceFactory = std::move(factory),
    });
    m_service->onNotificationCreated = [this](qint64 id) { m_ids << id; };
    // As the application wires it: the forced logout stops the stream first.
    reauth().setDisconnectStream([service = m_service.get()] { service->disconnect(); });
}

void TestNotificationSseService::deliversAnnouncedNotifications()
{
    m_service->connect();
    QTRY_VERIFY(openStream());
    QTRY_VERIFY(m_service->isStreaming());
    const standin::HttpRequest request = m_f->server.requestsTo(kStreamPath).first();
    QCOMPARE(request.header("Accept"), QByteArray("text/event-stream"));
    QCOMPARE(request.header("Authorization"), "Bearer " + m_token.toUtf8());
    QCOMPARE(request.header("X-TenantID"), kTenant.toUtf8());

    QCOMPARE(standin::emitNotificationCreated(m_f->server, 12), 1);
    QTRY_COMPARE(m_ids, QList<qint64> { 12 });

    // One event cut inside its data, an event of another kind, a comment: only the id counts.
    openStream()->sendRaw("event: notification-created\ndata: {\"notifica");
    openStream()->sendRaw("tionId\": 7}\n\n: ping\n\n");
    openStream()->sendEvent(R"({"notificationId": 99})", "notification-read");
    standin::emitNotificationCreated(m_f->server, 8);
    QTRY_COMPARE(m_ids, (QList<qint64> { 12, 7, 8 }));
    QCOMPARE(scheduler().pendingCount(), 0);
}

void TestNotificationSseService::connectTwiceOpensOneConnection()
{
    m_service->connect();
    m_service->connect();
    QCOMPARE(m_service->generation(), quint64(1));
    QTRY_VERIFY(m_service->isStreaming());
    QCOMPARE(attempts(), 1);
    QCOMPARE(m_f->server.openStreams(kStreamPath).size(), 1);
}

void TestNotificationSseService::backoffGrowsThenResetsAfterSuccess()
{
    m_f->server.answerWith("GET", kStreamPath, Answer::problem(500, {}, QStringLiteral("boom")));
    m_service->connect();
    const Delays expected { 2s, 4s, 8s, 16s, 30s, 30s, 30s };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QTRY_COMPARE(scheduler().pendingDelays(), Delays { expected[i] });
        QCOMPARE(attempts(), qsizetype(i + 1));
        if (i + 1 < expected.size())
            scheduler().advance(expected[i]);
    }

    m_f->server.streamAt("GET", kStreamPath);
    scheduler().advance(30s);
    QTRY_VERIFY(m_service->isStreaming());
    QCOMPARE(m_service->backoff(), 2s);
    QCOMPARE(scheduler().pendingCount(), 0);

    // A connection that worked and ends is reopened after 2 s, then the steps start again.
    openStream()->close();
    QTRY_COMPARE(scheduler().pendingDelays(), Delays { 2s });
    QCOMPARE(m_service->backoff(), 4s);
    scheduler().advance(2s);
    QTRY_VERIFY(openStream());
}

void TestNotificationSseService::disconnectWhileConnectingNeverReads()
{
    m_f->server.holdAnswers("GET", kStreamPath);
    m_service->connect();
    QTRY_COMPARE(m_f->server.heldCount(), 1);

    m_service->disconnect();
    // The request under way is abandoned: the server sees its client go.
    QTRY_COMPARE(m_f->server.heldCount(), 0);
    QVERIFY(!m_service->isStreaming());
    QCOMPARE(scheduler().pendingCount(), 0);
    QVERIFY(m_ids.isEmpty());
}

void TestNotificationSseService::disconnectCancelsThePendingReconnect()
{
    m_f->server.answerWith("GET", kStreamPath, Answer::problem(500, {}, QStringLiteral("boom")));
    m_service->connect();
    QTRY_COMPARE(scheduler().pendingCount(), 1);
    m_service->disconnect();
    m_service->disconnect();
    QCOMPARE(scheduler().pendingCount(), 0);
    scheduler().advance(60s);
    QCOMPARE(attempts(), 1);
    QVERIFY(m_service->isStopped());
}

void TestNotificationSseService::disconnectClosesTheStream()
{
    m_service->connect();
    QTRY_VERIFY(m_service->isStreaming());
    m_service->disconnect();
    QVERIFY(!m_service->isStreaming());
    QTRY_VERIFY(!openStream());
    QCOMPARE(standin::emitNotificationCreated(m_f->server, 3), 0);

    // Started again: a fresh connection, and events flow once more.
    m_service->connect();
    QTRY_VERIFY(openStream());
    QTRY_VERIFY(m_service->isStreaming());
    standin::emitNotificationCreated(m_f->server, 4);
    QTRY_COMPARE(m_ids, QList<qint64> { 4 });
}

void TestNotificationSseService::supersededAttemptIsDropped()
{
    m_f->server.holdAnswers("GET", kStreamPath);
    m_service->connect();
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    m_service->disconnect();
    m_service->connect();
    QTRY_COMPARE(attempts(), 2);
    QTRY_COMPARE(m_f->server.heldCount(), 1);

    m_f->server.releaseHeld(Answer::problem(500, {}, QStringLiteral("boom")));
    // Only the current attempt schedules its reconnection.
    QTRY_COMPARE(scheduler().pendingDelays(), Delays { 2s });
}

void TestNotificationSseService::newConnectionStartsWithAnEmptyBuffer()
{
    m_service->connect();
    QTRY_VERIFY(openStream());
    QTRY_VERIFY(m_service->isStreaming());
    openStream()->sendRaw("event: notification-created\ndata: {\"notificationId\": 5");
    openStream()->abort();
    QTRY_COMPARE(scheduler().pendingDelays(), Delays { 2s });

    scheduler().advance(2s);
    QTRY_VERIFY(openStream());
    QTRY_VERIFY(m_service->isStreaming());
    // Would complete the cut frame of the last connection if its text were kept.
    openStream()->sendRaw("}\n\n");
    standin::emitNotificationCreated(m_f->server, 6);
    QTRY_COMPARE(m_ids, QList<qint64> { 6 });
}

void TestNotificationSseService::authFailureOpensOneRelogin_data()
{
    QTest::addColumn<bool>("tenantMismatch");
    QTest::newRow("expired token") << false;
    QTest::newRow("tenant mismatch") << true;
}

void TestNotificationSseService::authFailureOpensOneRelogin()
{
    QFETCH(bool, tenantMismatch);
    if (tenantMismatch)
        m_f->preferences.setString(QStringLiteral("tenantId"), QStringLiteral("OTHER"));
    else
        m_f->server.revokeToken(m_token);

    m_service->connect();
    QTRY_COMPARE(m_prompt->shows, 1);
    QCOMPARE(m_prompt->mismatchFlags, QList<bool> { tenantMismatch });
    m_prompt->press();
    QTRY_COMPARE(m_prompt->logins, 1);
    QTRY_VERIFY(!reauth().isPending());

    // The failure reaches the service after the logout stopped it: no second dialog, no retry.
    QCOMPARE(m_prompt->shows, 1);
    QVERIFY(m_service->isStopped());
    QCOMPARE(scheduler().pendingCount(), 0);
    scheduler().advance(60s);
    QCOMPARE(attempts(), 1);
    QVERIFY(!m_f->hasToken());
}

void TestNotificationSseService::ownAuthFailureGoesToRelogin_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("authError");
    QTest::addColumn<bool>("tenantMismatch");
    QTest::newRow("401") << 401 << QString() << false;
    QTest::newRow("403 tenant mismatch") << 403 << QStringLiteral("TENANT_MISMATCH") << true;
}

void TestNotificationSseService::ownAuthFailureGoesToRelogin()
{
    QFETCH(int, status);
    QFETCH(QString, authError);
    QFETCH(bool, tenantMismatch);
    int sources = 0;
    makeService([&sources, status, authError] {
        ++sources;
        return std::make_shared<RefusingSource>(
            SseHttpException(status, authError.isNull() ? std::nullopt : std::optional(authError)));
    });
    reauth().setDisconnectStream({});

    m_service->connect();
    QTRY_COMPARE(m_prompt->shows, 1);
    QCOMPARE(m_prompt->mismatchFlags, QList<bool> { tenantMismatch });
    QCOMPARE(sources, 1);
    // Started but idle: nothing pending, and connect() does nothing until a disconnect.
    QVERIFY(!m_service->isStopped());
    QCOMPARE(scheduler().pendingCount(), 0);
    m_service->connect();
    QCOMPARE(sources, 1);
    m_prompt->press();
    QTRY_VERIFY(!reauth().isPending());
}

void TestNotificationSseService::otherFailuresAreRetried_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<int>("secondDelayS");
    QTest::newRow("403 without x-auth-error") << Failure::forbidden << 4;
    QTest::newRow("403 with another x-auth-error") << Failure::forbiddenOtherAuthError << 4;
    QTest::newRow("500") << Failure::serverError << 4;
    // Accepted and at once ended: a connection that worked, so the delay starts over.
    QTest::newRow("204, nothing to read") << Failure::emptyAnswer << 2;
    QTest::newRow("connection refused") << Failure::refusedConnection << 4;
}

void TestNotificationSseService::otherFailuresAreRetried()
{
    QFETCH(Failure, failure);
    QFETCH(int, secondDelayS);
    const Answer forbidden = Answer::problem(403, {}, QStringLiteral("Interdit"), QStringLiteral("FORBIDDEN"));
    switch (failure) {
    case Failure::forbidden:
        m_f->server.answerWith("GET", kStreamPath, forbidden);
        break;
    case Failure::forbiddenOtherAuthError:
        m_f->server.answerWith("GET", kStreamPath, Answer(forbidden).withHeader("x-auth-error", "tenant_mismatch"));
        break;
    case Failure::serverError:
        m_f->server.answerWith("GET", kStreamPath, Answer::problem(500, {}, QStringLiteral("boom")));
        break;
    case Failure::emptyAnswer:
        m_f->server.answerWith("GET", kStreamPath, Answer::empty(204));
        break;
    case Failure::refusedConnection:
        ApiConstants::loadEnvText(
            QStringLiteral("API_BASE_URL=http://127.0.0.1:%1/parameters").arg(closedPort()));
        break;
    }

    m_service->connect();
    QTRY_COMPARE(scheduler().pendingDelays(), Delays { 2s });
    scheduler().advance(2s);
    QTRY_COMPARE(scheduler().pendingDelays(), Delays { std::chrono::seconds(secondDelayS) });
    QCOMPARE(attempts(), failure == Failure::refusedConnection ? 0 : 2);
    QCOMPARE(m_prompt->shows, 0);
    QVERIFY(m_f->hasToken());
}

QTEST_GUILESS_MAIN(TestNotificationSseService)
#include "test_notification_sse_service.moc"
