// The notification stream service against the stand-in's event stream, with a manual scheduler.

#include "support/http_fixture.h"

#include "core/network/pressable_relogin_prompt.h"

#include "core/async/fire_and_forget.h"
#include "core/network/api_constants.h"
#include "core/network/completion.h"
#include "core/network/reauth_interceptor.h"
#include "core/network/relogin_prompt.h"
#include "core/network/response_stream.h"
#include "core/notifications/coalesced_reload.h"
#include "core/notifications/notification_sse_service.h"
#include "standin/routes/notification_routes.h"
#include "support/time_budget.h"

#include <QJsonArray>
#include <QTcpServer>
#include <QTest>

#include <stdexcept>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;
using standin::Answer;
using Delays = std::vector<std::chrono::milliseconds>;

namespace {

const QString kStreamPath = QStringLiteral("/api/notifications/stream");
// The token is issued for this tenant and the preferences name it too. The mismatch test changes
// only the preference, so that the two disagree.
const QString kTenant = QStringLiteral("T1");

using TestPrompt = PressableReloginPrompt;

// Fails every connection with the given answer, without any request.
class RefusingSource final : public SseChunkSource {
public:
    // The error is stored and thrown again at each connect(), so a service that retried would meet
    // the same failure each time.
    explicit RefusingSource(SseHttpException error)
        : m_error(std::move(error))
    {
    }
    QCoro::Task<std::shared_ptr<ResponseStream>> connect(QString, HttpHeaders) override
    {
        throw m_error;
        // Never reached, but the co_return makes this function a coroutine. The exception is then
        // kept in the task and comes out at the caller's co_await; without it the throw would
        // leave connect() directly.
        co_return std::shared_ptr<ResponseStream>();
    }
    void cancel() override { }

private:
    SseHttpException m_error;
};

// A re-login dialog that cannot be shown.
class BrokenPrompt final : public ReloginPrompt {
public:
    // Claims that a dialog can be shown, so that the re-login goes on to show() and meets the
    // exception there.
    bool hasContext() const override { return true; }
    QCoro::Task<bool> show(bool) override
    {
        throw std::runtime_error("no window for the dialog");
        // Unreachable like the one in RefusingSource, and needed for the same reason: it turns the
        // throw into a failed task.
        co_return false;
    }
    void close() override { }
    void goToLogin(const LogoutResult&) override { }
};

// The failures that must lead to a plain retry without a re-login dialog.
// otherFailuresAreRetried() sets the server up differently for each.
enum class Failure { forbidden, forbiddenOtherAuthError, serverError, emptyAnswer, refusedConnection };

// Finds a port where nobody listens: the system picks a free one for the probe, and the probe
// closes when the function returns. A connection to it is then refused.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// One frame at 60 Hz: the longest the service may keep the event loop with one chunk.
constexpr std::chrono::milliseconds kFrameBudget { 16 };

// The real stream, passed on piece by piece; reports how long the listeners took with each piece.
class TimedStream final : public ResponseStream {
public:
    using Report = std::function<void(std::chrono::microseconds)>;

    // Connects to the inner stream before start() is passed on, so no piece can go by unmeasured.
    // Results and failures are forwarded unchanged.
    TimedStream(std::shared_ptr<ResponseStream> inner, Report report)
        : m_inner(std::move(inner))
    {
        connect(m_inner.get(), &ResponseStream::chunk, this,
            [this, report = std::move(report)](const QByteArray& bytes) {
                const std::chrono::microseconds before = threadCpuTime();
                // Directly connected listeners run inside this emit, so the two clock readings
                // around it enclose all the work the service does with the piece.
                Q_EMIT chunk(bytes);
                report(threadCpuTime() - before);
            });
        connect(m_inner.get(), &ResponseStream::finished, this, &ResponseStream::finished);
        connect(m_inner.get(), &ResponseStream::failed, this, &ResponseStream::failed);
    }
    void start() override { m_inner->start(); }
    void cancel() override { m_inner->cancel(); }

private:
    // Shared ownership keeps the real stream alive for as long as its wrapper is in use.
    std::shared_ptr<ResponseStream> m_inner;
};

// The real source, whose streams are timed.
class TimedSource final : public SseChunkSource {
public:
    // Opens connections through the given pipeline, as the real source does, and hands out each
    // stream wrapped for timing.
    TimedSource(HttpPipeline& pipeline, TimedStream::Report report)
        : m_inner(pipeline)
        , m_report(std::move(report))
    {
    }
    QCoro::Task<std::shared_ptr<ResponseStream>> connect(QString url, HttpHeaders headers) override
    {
        QCoro::Task<std::shared_ptr<ResponseStream>> opening
            = m_inner.connect(std::move(url), std::move(headers));
        std::shared_ptr<ResponseStream> stream = co_await opening;
        // The report function is copied, not moved, so the source still has it if another stream
        // is opened.
        co_return std::make_shared<TimedStream>(std::move(stream), m_report);
    }
    void cancel() override { m_inner.cancel(); }

private:
    DioSseChunkSource m_inner;
    TimedStream::Report m_report;
};

} // namespace

// Both enums are columns of data tables, and QTest needs their metatypes for that. The macro has
// to be used at global scope.
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(standin::HostileStream)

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
    void aFailedReloginIsReported();
    void otherFailuresAreRetried_data();
    void otherFailuresAreRetried();
    void hostileStreamsAreSurvived_data();
    void hostileStreamsAreSurvived();

private:
    // What the shell does for announced ids: one list reload for all of them.
    QCoro::Task<> reloadNotifications(QSet<qint64> ids);

    void makeService(NotificationSseService::ChunkSourceFactory factory = {});
    ReauthInterceptor& reauth() { return m_f->client->reauthInterceptor(); }
    // Time stands still until a test calls advance(). Delays of up to 30 s are tested without
    // waiting, and pendingDelays() shows what is scheduled.
    ManualScheduler& scheduler() { return m_f->scheduler; }
    qsizetype attempts() const { return m_f->server.requestsTo(kStreamPath, "GET").size(); }
    // The first open stream on the server's side, or null when there is none. Tests wait for it
    // with QTRY_VERIFY before they send through it.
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
    std::chrono::microseconds m_longestChunk { 0 };
    // The largest amount of unfinished text seen in the service after a piece was handled.
    // hostileStreamsAreSurvived() compares it with the parser's cap.
    qsizetype m_largestPendingText = 0;
    int m_reloadsStarted = 0;
    // Raised when a reload starts and lowered when it ends; m_mostReloadsInFlight keeps its
    // highest value, which shows whether two ever overlapped.
    int m_reloadsInFlight = 0;
    int m_mostReloadsInFlight = 0;
    QSet<qint64> m_reloadedIds;
};

// Builds a signed-in client whose token and tenant agree, then the service on top of it.
// makeService() comes last because it needs the fixture's client and the re-login hooks.
void TestNotificationSseService::init()
{
    m_f = std::make_unique<HttpFixture>();
    // The base URL is process-wide state, not part of the fixture. cleanup() resets it so that the
    // next test does not inherit the address of a server that is gone.
    ApiConstants::loadEnvText(QStringLiteral("API_BASE_URL=") + m_f->server.baseUrl().toString());
    m_token = m_f->server.issueToken(kTenant, QStringLiteral("ana"));
    m_f->storeToken(m_token);
    m_f->preferences.setString(QStringLiteral("tenantId"), kTenant);
    m_prompt = std::make_shared<TestPrompt>();
    reauth().setPrompt(m_prompt);
    m_ids.clear();
    m_longestChunk = std::chrono::microseconds(0);
    m_largestPendingText = 0;
    m_reloadsStarted = m_reloadsInFlight = m_mostReloadsInFlight = 0;
    m_reloadedIds.clear();
    makeService();
}

// The service goes first, as it was built on the fixture's client, preferences and scheduler and
// may still have a connection or a timer there.
void TestNotificationSseService::cleanup()
{
    m_service.reset();
    m_f.reset();
    ApiConstants::resetEnv();
}

// Replaces the service and wires the new one to m_ids and to the forced logout. The logout hook
// holds a plain pointer to the service, so it has to be set again with each replacement, as is
// done here.
void TestNotificationSseService::makeService(NotificationSseService::ChunkSourceFactory factory)
{
    // Ends the old service before the new one exists, so the two never listen at the same time.
    m_service.reset();
    m_service = std::make_unique<NotificationSseService>(NotificationSseService::Dependencies {
        .client = *m_f->client,
        .preferences = m_f->preferences,
        .secureStore = m_f->secureStore,
        .scheduler = scheduler(),
        .chunkSourceFactory = std::move(factory),
    });
    QObject::connect(m_service.get(), &NotificationSseService::notificationCreated, this,
        [this](qint64 id) { m_ids << id; });
    // As the application wires it: the forced logout stops the stream first.
    reauth().setDisconnectStream([service = m_service.get()] { service->disconnect(); });
}

// Covers the normal path: the headers of the request, one whole event, then events that are cut,
// foreign or mixed with comments.
void TestNotificationSseService::deliversAnnouncedNotifications()
{
    m_service->connect();
    QTRY_VERIFY(openStream());
    QTRY_VERIFY(m_service->isStreaming());
    const standin::HttpRequest request = m_f->server.requestsTo(kStreamPath).first();
    QCOMPARE(request.header("Accept"), QByteArray("text/event-stream"));
    QCOMPARE(request.header("Authorization"), "Bearer " + m_token.toUtf8());
    QCOMPARE(request.header("X-TenantID"), kTenant.toUtf8());

    // The return value is the number of streams the event was written to, so 1 confirms that the
    // service is listening.
    QCOMPARE(standin::emitNotificationCreated(m_f->server, 12), 1);
    QTRY_COMPARE(m_ids, QList<qint64> { 12 });

    // One event cut inside its data, an event of another kind, a comment: only the id counts.
    openStream()->sendRaw("event: notification-created\ndata: {\"notifica");
    // Completes the piece sent before, giving {"notificationId": 7}, and adds a comment line as a
    // frame of its own. The service has to join text across pieces and report nothing for the
    // comment.
    openStream()->sendRaw("tionId\": 7}\n\n: ping\n\n");
    // Has an id in the same form but another event name. If the name were ignored, 99 would turn
    // up between 7 and 8.
    openStream()->sendEvent(R"({"notificationId": 99})", "notification-read");
    standin::emitNotificationCreated(m_f->server, 8);
    QTRY_COMPARE(m_ids, (QList<qint64> { 12, 7, 8 }));
    // With events flowing, neither a deadline nor a reconnection is left on the scheduler.
    QCOMPARE(scheduler().pendingCount(), 0);
}

void TestNotificationSseService::connectTwiceOpensOneConnection()
{
    m_service->connect();
    m_service->connect();
    // The second connect() is ignored while the first is under way: the generation stays at 1,
    // where a restart would have raised it.
    QCOMPARE(m_service->generation(), quint64(1));
    QTRY_VERIFY(m_service->isStreaming());
    QCOMPARE(attempts(), 1);
    QCOMPARE(m_f->server.openStreams(kStreamPath).size(), 1);
}

void TestNotificationSseService::backoffGrowsThenResetsAfterSuccess()
{
    m_f->server.answerWith("GET", kStreamPath, Answer::problem(500, {}, QStringLiteral("boom")));
    m_service->connect();
    // The delay doubles from 2 s and is capped: 2, 4, 8, 16, then 30 instead of 32, and it stays
    // there.
    const Delays expected { 2s, 4s, 8s, 16s, 30s, 30s, 30s };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QTRY_COMPARE(scheduler().pendingDelays(), Delays { expected[i] });
        QCOMPARE(attempts(), qsizetype(i + 1));
        // The last delay is left pending, so the server can be changed to a working stream before
        // the next attempt goes out.
        if (i + 1 < expected.size())
            scheduler().advance(expected[i]);
    }

    m_f->server.streamAt("GET", kStreamPath);
    scheduler().advance(30s);
    QTRY_VERIFY(m_service->isStreaming());
    // Open is not enough: the delay starts over once the connection stayed up.
    QCOMPARE(m_service->backoff(), 30s);
    scheduler().advance(NotificationSseService::kWorkingUptime);
    // backoff() is the delay the next failure will use. After the required uptime it falls from 30
    // s back to 2 s.
    QCOMPARE(m_service->backoff(), 2s);
    QCOMPARE(scheduler().pendingCount(), 0);

    // A connection that worked and ends is reopened after 2 s, then the steps start again.
    openStream()->close();
    QTRY_COMPARE(scheduler().pendingDelays(), Delays { 2s });
    // Scheduling the 2 s wait has already moved the next step to 4 s. Should the new connection
    // fail at once, the growth goes on from there.
    QCOMPARE(m_service->backoff(), 4s);
    scheduler().advance(2s);
    QTRY_VERIFY(openStream());
}

// Disconnects while the server still owes its answer. The wait for heldCount() first makes sure
// that the request is really under way.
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
    QTRY_VERIFY(m_service->hasPendingReconnect());
    QCOMPARE(scheduler().pendingCount(), 1);
    m_service->disconnect();
    // A second disconnect() has to be harmless, as the logout and the application may both call
    // it.
    m_service->disconnect();
    QCOMPARE(scheduler().pendingCount(), 0);
    // Longer than the largest delay of 30 s, so a reconnection that had survived would have fired
    // by now.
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
    // Zero streams reached: the server has noticed the close too, and 3 can never arrive.
    QCOMPARE(standin::emitNotificationCreated(m_f->server, 3), 0);

    // Started again: a fresh connection, and events flow once more.
    m_service->connect();
    QTRY_VERIFY(openStream());
    QTRY_VERIFY(m_service->isStreaming());
    standin::emitNotificationCreated(m_f->server, 4);
    QTRY_COMPARE(m_ids, QList<qint64> { 4 });
}

// Starts a second attempt while the first is still being given up. The late end of the first must
// not affect the state of the second.
void TestNotificationSseService::supersededAttemptIsDropped()
{
    m_f->server.holdAnswers("GET", kStreamPath);
    m_service->connect();
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    m_service->disconnect();
    m_service->connect();
    QTRY_COMPARE(attempts(), 2);
    // Two requests have arrived and one is held, so the first is gone and the answer released
    // below goes to the second.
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
    // The event lacks its closing brace and the blank line that ends a frame, so it stays in the
    // buffer when the connection breaks.
    openStream()->sendRaw("event: notification-created\ndata: {\"notificationId\": 5");
    openStream()->abort();
    QTRY_COMPARE(scheduler().pendingDelays(), Delays { 2s });

    scheduler().advance(2s);
    QTRY_VERIFY(openStream());
    QTRY_VERIFY(m_service->isStreaming());
    // Would complete the cut frame of the last connection if its text were kept.
    openStream()->sendRaw("}\n\n");
    // Proves that the new connection works. With old text kept, 5 would be reported ahead of 6.
    standin::emitNotificationCreated(m_f->server, 6);
    QTRY_COMPARE(m_ids, QList<qint64> { 6 });
}

void TestNotificationSseService::authFailureOpensOneRelogin_data()
{
    QTest::addColumn<bool>("tenantMismatch");
    QTest::newRow("expired token") << false;
    QTest::newRow("tenant mismatch") << true;
}

// The server itself rejects the stream request, so the failure passes through the HTTP client and
// its re-login before the service sees it. The service must not open a second dialog for it.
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
    // The press starts the logout, which finishes later. The checks after this line need it to be
    // complete.
    QTRY_VERIFY(!reauth().isPending());

    // The failure reaches the service after the logout stopped it: no second dialog, no retry.
    QCOMPARE(m_prompt->shows, 1);
    QVERIFY(m_service->isStopped());
    QCOMPARE(scheduler().pendingCount(), 0);
    // No retry may come later either: the forced logout stopped the service, and the token is
    // gone.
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

// The failure comes straight from the source and not from a request, so the HTTP client never sees
// it. The service has to ask for the re-login itself.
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
    // Takes away the stop that the logout would trigger, so the state checked below is the one the
    // service reached by itself.
    reauth().setDisconnectStream({});

    m_service->connect();
    QTRY_COMPARE(m_prompt->shows, 1);
    QCOMPARE(m_prompt->mismatchFlags, QList<bool> { tenantMismatch });
    QCOMPARE(sources, 1);
    // Started but idle: nothing pending, and connect() does nothing until a disconnect.
    QVERIFY(!m_service->isStopped());
    QCOMPARE(scheduler().pendingCount(), 0);
    // The factory count stays at 1, so this call did not even ask for a source.
    m_service->connect();
    QCOMPARE(sources, 1);
    m_prompt->press();
    QTRY_VERIFY(!reauth().isPending());
}

void TestNotificationSseService::aFailedReloginIsReported()
{
    QStringList reported;
    // Puts the previous hook back when the function is left, also when a failed check returns
    // early. It is declared after reported and so destroyed before it, and the hook never outlives
    // the list it writes to.
    struct Hooked {
        UncaughtAsyncErrorHook previous;
        ~Hooked() { setUncaughtAsyncErrorHook(std::move(previous)); }
    } hooked { setUncaughtAsyncErrorHook([&reported](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reported << QString::fromUtf8(e.what());
        }
    }) };
    makeService([] { return std::make_shared<RefusingSource>(SseHttpException(401, std::nullopt)); });
    reauth().setPrompt(std::make_shared<BrokenPrompt>());

    // Has to be set before the message is logged. It also makes the test fail if the message never
    // appears.
    QTest::ignoreMessage(QtCriticalMsg, "Uncaught error in a task nobody awaited: no window for the dialog");
    m_service->connect();
    QTRY_COMPARE(reported, QStringList { QStringLiteral("no window for the dialog") });
    QCOMPARE(scheduler().pendingCount(), 0);
}

void TestNotificationSseService::otherFailuresAreRetried_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<int>("secondDelayS");
    QTest::newRow("403 without x-auth-error") << Failure::forbidden << 4;
    QTest::newRow("403 with another x-auth-error") << Failure::forbiddenOtherAuthError << 4;
    QTest::newRow("500") << Failure::serverError << 4;
    // Accepted and at once ended: not a connection that worked, so the delay grows as for a failure.
    QTest::newRow("204, nothing to read") << Failure::emptyAnswer << 4;
    QTest::newRow("connection refused") << Failure::refusedConnection << 4;
}

// Runs two failures in a row and reads the delays: 2 s, then 4 s. That shows both that the service
// keeps trying and that none of these failures resets the delay.
void TestNotificationSseService::otherFailuresAreRetried()
{
    QFETCH(Failure, failure);
    QFETCH(int, secondDelayS);
    const Answer forbidden
        = Answer::problem(403, {}, QStringLiteral("Interdit"), QStringLiteral("FORBIDDEN"));
    switch (failure) {
    case Failure::forbidden:
        m_f->server.answerWith("GET", kStreamPath, forbidden);
        break;
    case Failure::forbiddenOtherAuthError:
        // The header has the right word in lower case. Only the exact TENANT_MISMATCH leads to the
        // re-login, so this stays an ordinary failure.
        m_f->server.answerWith(
            "GET", kStreamPath, Answer(forbidden).withHeader("x-auth-error", "tenant_mismatch"));
        break;
    case Failure::serverError:
        m_f->server.answerWith("GET", kStreamPath, Answer::problem(500, {}, QStringLiteral("boom")));
        break;
    case Failure::emptyAnswer:
        m_f->server.answerWith("GET", kStreamPath, Answer::empty(204));
        break;
    case Failure::refusedConnection:
        // The service already exists at this point, so the change works because the address is
        // read when connecting, not when the service is built.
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

// Fetches the list once for a whole batch of ids. The counters rise before the first suspension,
// so an overlapping reload would be seen, and the ids are noted as served only after the list has
// arrived.
QCoro::Task<> TestNotificationSseService::reloadNotifications(QSet<qint64> ids)
{
    ++m_reloadsStarted;
    m_mostReloadsInFlight = std::max(m_mostReloadsInFlight, ++m_reloadsInFlight);
    QCoro::Task<Response> listing = m_f->client->dio().get(ApiConstants::notificationsUrl());
    co_await listing;
    --m_reloadsInFlight;
    m_reloadedIds.unite(ids);
}

// The two delays of a row tell whether the connection counted as working: 2 s then 4 s means it
// never did, 2 s twice means the events reset the delay.
void TestNotificationSseService::hostileStreamsAreSurvived_data()
{
    QTest::addColumn<standin::HostileStream>("kind");
    QTest::addColumn<Delays>("delays"); // of the reconnections after the first and the second connection
    // A server that never answers costs one deadline per attempt, and the delay grows.
    QTest::newRow("no status line") << standin::HostileStream::silent << Delays { 2s, 4s };
    // The line outgrows the buffer: the connection is dropped, and it never worked.
    QTest::newRow("endless line") << standin::HostileStream::endlessLine << Delays { 2s, 4s };
    // Events prove the connection: the delay starts over.
    QTest::newRow("flood") << standin::HostileStream::flood << Delays { 2s, 2s };
    QTest::newRow("closed at once") << standin::HostileStream::closedAtOnce << Delays { 2s, 4s };
}

void TestNotificationSseService::hostileStreamsAreSurvived()
{
    QFETCH(standin::HostileStream, kind);
    QFETCH(Delays, delays);
    makeService([this] {
        return std::make_shared<TimedSource>(m_f->client->dio(), [this](std::chrono::microseconds took) {
            m_longestChunk = std::max(m_longestChunk, took);
            // Read after each piece, when the text still waiting for its end of frame is what
            // remains in the buffer.
            m_largestPendingText = std::max(m_largestPendingText, m_service->pendingTextSize());
        });
    });
    const standin::HostileStreamShape shape { .events = 2'500 };
    standin::answerNotificationStreamWith(m_f->server, kind, shape);
    // A reload takes a while, as a real one does, so announcements pile up behind it.
    m_f->server.answerAfter("GET", QStringLiteral("/api/notifications"), 20,
        Answer::json(200, QJsonObject { { QStringLiteral("items"), QJsonArray {} } }));
    CoalescedReload reloads([this](QSet<qint64> ids) { return reloadNotifications(std::move(ids)); });
    // Comes after makeService(), which built a new service. This listener is added to the one
    // filling m_ids, so each id is both recorded and passed to the reloads.
    QObject::connect(m_service.get(), &NotificationSseService::notificationCreated, this,
        [&reloads](qint64 id) { reloads.add(id); });

    m_service->connect();
    // One round per connection. Each ends with the connection gone and a reconnection pending, and
    // advancing the time by that delay starts the next round.
    for (std::size_t round = 1; round <= delays.size(); ++round) {
        QTRY_COMPARE(attempts(), qsizetype(round));
        switch (kind) {
        case standin::HostileStream::silent:
            QTRY_COMPARE(m_f->server.heldCount(), 1);
            // The only thing scheduled is the deadline for the first answer, so advancing by it
            // makes the service give up.
            QCOMPARE(scheduler().pendingDelays(), Delays { NotificationSseService::kFirstAnswerDeadline });
            scheduler().advance(NotificationSseService::kFirstAnswerDeadline);
            // Given up: the request is abandoned, the server sees its client go.
            QTRY_COMPARE(m_f->server.heldCount(), 0);
            break;
        case standin::HostileStream::endlessLine:
            // Dropped long before the server is done writing its 200 MB.
            QTRY_VERIFY(m_f->server.openStreams(kStreamPath).isEmpty() && m_service->hasPendingReconnect());
            break;
        case standin::HostileStream::flood:
            // m_ids grows over the rounds: 2,500 after the first and 5,000 after the second. The
            // ids start again with each connection, which is why the last one is 2,500 both times.
            QTRY_COMPARE_WITH_TIMEOUT(m_ids.size(), qsizetype(round) * shape.events, 30'000);
            QCOMPARE(m_ids.last(), qint64(shape.events));
            // Every announcement was served by one of few reloads, never two at once.
            QTRY_VERIFY(!reloads.isRunning());
            QVERIFY(m_reloadedIds.contains(shape.events));
            QCOMPARE(m_mostReloadsInFlight, 1);
            // The reload count also runs on over the rounds, so the limit grows with them: fewer
            // than 250 after the first and fewer than 500 after the second.
            QVERIFY2(m_reloadsStarted < int(round) * shape.events / 10,
                qPrintable(QString::number(m_reloadsStarted)));
            // The flood leaves its stream open, so the test closes it to bring about the
            // reconnection.
            openStream()->close();
            break;
        case standin::HostileStream::closedAtOnce:
            break;
        }
        QTRY_COMPARE(scheduler().pendingDelays(), Delays { delays[round - 1] });
        QVERIFY(!m_service->isStreaming());
        // After the last round the delay is only checked. Advancing would open a connection that
        // no round looks after.
        if (round < delays.size())
            scheduler().advance(delays[round - 1]);
    }

    // Bounded: an unfinished event never held above the cap, nothing kept once dropped.
    QVERIFY2(m_largestPendingText <= SseFrameParser::kDefaultMaxPending,
        qPrintable(QString::number(m_largestPendingText)));
    QCOMPARE(m_service->pendingTextSize(), 0);
    // The limit is one frame, passed through timeBudget(), for the slowest single piece. An
    // average would hide one piece that freezes the interface.
    QVERIFY2(m_longestChunk <= zantiro::test::timeBudget(kFrameBudget),
        qPrintable(QString::number(m_longestChunk.count())));
    QCOMPARE(m_prompt->shows, 0);
}

// An event loop without a display is enough here, as the dialogs are replaced by prompts made for
// tests.
QTEST_GUILESS_MAIN(TestNotificationSseService)
#include "test_notification_sse_service.moc"
