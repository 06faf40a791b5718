// Push-device registration: the gateway over a scripted push client, the service, and the two
// device requests against the stand-in.

#include "support/http_fixture.h"

#include "core/push/firebase_messaging_gateway.h"
#include "core/push/firebase_notification_service.h"
#include "core/push/notification_device_api.h"

#include <QJsonObject>
#include <QTest>

#include <algorithm>

using namespace zantiro;
using namespace zantiro::test;
using standin::Answer;
using Status = PushMessagingClient::AuthorizationStatus;

namespace {

// The POST that registers a device goes to this path and the DELETE that withdraws it to the one
// below, so a check on one path says nothing about the other.
const QString kDevices = QStringLiteral("/api/notifications/devices");
const QString kCurrent = QStringLiteral("/api/notifications/devices/current");

// A push client whose answers the test sets, counting what it is asked.
class ScriptedPushClient final : public PushMessagingClient {
public:
    Status status = Status::authorized;
    std::optional<QString> token = QStringLiteral("device-1");
    int permissionRequests = 0;
    int tokenRequests = 0;
    int initialMessageRequests = 0;
    int messageSubscriptions = 0;
    int openedSubscriptions = 0;
    // Entries are appended and never taken out, so the size counts every listen call, cancelled or
    // not. activeRefreshListeners() gives the number still live.
    QList<std::pair<TokenHandler, std::shared_ptr<PushSubscription>>> refreshListeners;

    QCoro::Task<Status> requestPermission() override
    {
        ++permissionRequests;
        co_return status;
    }
    QCoro::Task<std::optional<QString>> getToken() override
    {
        ++tokenRequests;
        // A copy: QCoro moves from whatever co_return is given.
        std::optional<QString> current = token;
        co_return current;
    }
    QCoro::Task<std::optional<QVariantMap>> getInitialMessage() override
    {
        ++initialMessageRequests;
        co_return std::nullopt;
    }
    std::shared_ptr<PushSubscription> onMessage(MessageHandler) override
    {
        // The handler is dropped: this client never delivers a message, it just counts who
        // subscribed.
        ++messageSubscriptions;
        return std::make_shared<PushSubscription>();
    }
    std::shared_ptr<PushSubscription> onMessageOpenedApp(MessageHandler) override
    {
        ++openedSubscriptions;
        return std::make_shared<PushSubscription>();
    }
    std::shared_ptr<PushSubscription> onTokenRefresh(TokenHandler handler) override
    {
        // One subscription object is shared between the list and the caller. When the caller
        // cancels its copy, isCancelled() turns true here too, and refreshToken() then skips that
        // handler.
        auto subscription = std::make_shared<PushSubscription>();
        refreshListeners.append({ std::move(handler), subscription });
        return subscription;
    }

    int activeRefreshListeners() const
    {
        return int(std::count_if(refreshListeners.cbegin(), refreshListeners.cend(),
            [](const auto& listener) { return !listener.second->isCancelled(); }));
    }
    // Plays a token change by calling each live handler directly. A request started by a handler
    // may still be running when this returns, so a test that expects a result has to wait for it.
    void refreshToken(const QString& fresh) const
    {
        for (const auto& [handler, subscription] : refreshListeners) {
            if (!subscription->isCancelled())
                handler(fresh);
        }
    }
};

} // namespace

// QTest data columns go through QMetaType, which this macro tells about the enum. It specialises a
// Qt template, so it stands at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(zantiro::PushMessagingClient::AuthorizationStatus)

class TestPushRegistration : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init() before and cleanup() after each test function and each data row, so the
    // counters and the server's request list start fresh every time.
    void init();
    void cleanup();

    void gatewayPermission_data();
    void gatewayPermission();
    void desktopSendsNothing();
    void nothingToRegister_data();
    void nothingToRegister();
    void registersThenWithdraws();
    void twiceRegistersTwiceListensOnce();
    void refreshedTokensAreRegistered();
    void failedRegistrationKeepsThePreviousToken();
    void failedWithdrawalKeepsTokenAndListener();
    void initializeSubscribesOnce();

private:
    // Asks for both device paths with no method given, then merges the two lists by sequence
    // number. An empty result means that neither a registration nor a withdrawal was sent.
    QList<standin::HttpRequest> deviceRequests() const
    {
        QList<standin::HttpRequest> out = m_f->server.requestsTo(kDevices);
        out += m_f->server.requestsTo(kCurrent);
        std::sort(
            out.begin(), out.end(), [](const auto& a, const auto& b) { return a.sequence < b.sequence; });
        return out;
    }
    // Counts registrations as sent, not as accepted: the answer's status is not looked at here.
    QList<QJsonObject> registeredBodies() const
    {
        QList<QJsonObject> out;
        for (const standin::HttpRequest& request : m_f->server.requestsTo(kDevices, "POST"))
            out << request.jsonObject();
        return out;
    }

    // Declared in build order. Members are destroyed in reverse, so the service would go before
    // the gateway, and the gateway before the fixture that owns the HTTP client.
    std::unique_ptr<HttpFixture> m_f;
    std::shared_ptr<ScriptedPushClient> m_push;
    std::unique_ptr<FirebaseMessagingGateway> m_gateway;
    std::unique_ptr<FirebaseNotificationService> m_service;
};

void TestPushRegistration::init()
{
    m_f = std::make_unique<HttpFixture>();
    // Signs a user in before the service exists, so the device requests have a stored token to go
    // out with.
    m_f->storeToken(m_f->server.issueToken(QStringLiteral("T1"), QStringLiteral("ana")));
    m_push = std::make_shared<ScriptedPushClient>();
    m_gateway = std::make_unique<FirebaseMessagingGateway>(m_push);
    m_service = std::make_unique<FirebaseNotificationService>(
        *m_gateway, std::make_shared<HttpNotificationDeviceApi>(*m_f->client));
}

void TestPushRegistration::cleanup()
{
    // Taken down from the top: the service was built on the gateway and on the fixture's client,
    // so it is released before both.
    m_service.reset();
    m_gateway.reset();
    m_push.reset();
    m_f.reset();
}

void TestPushRegistration::gatewayPermission_data()
{
    QTest::addColumn<Status>("status");
    QTest::addColumn<bool>("granted");
    QTest::newRow("authorized") << Status::authorized << true;
    // Provisional counts as granted, just like authorized; the two other statuses give false.
    QTest::newRow("provisional") << Status::provisional << true;
    QTest::newRow("denied") << Status::denied << false;
    QTest::newRow("not determined") << Status::notDetermined << false;
}

void TestPushRegistration::gatewayPermission()
{
    QFETCH(Status, status);
    QFETCH(bool, granted);
    m_push->status = status;
    QCOMPARE(awaitTask(m_gateway->requestPermission()), granted);
}

void TestPushRegistration::desktopSendsNothing()
{
    // Built without a push client, the gateway has no messaging and answers every question with
    // "no" or nothing instead of throwing.
    FirebaseMessagingGateway desktop;
    QVERIFY(!desktop.hasMessaging());
    QVERIFY(!awaitTask(desktop.requestPermission()));
    QCOMPARE(awaitTask(desktop.getToken()), std::nullopt);
    QCOMPARE(awaitTask(desktop.getInitialMessage()), std::nullopt);

    FirebaseNotificationService service(desktop, std::make_shared<HttpNotificationDeviceApi>(*m_f->client));
    // Both calls must end normally as well as send nothing: an exception from either one would
    // fail the test.
    awaitTask(service.registerAfterLogin());
    awaitTask(service.disableBeforeLogout());
    QVERIFY(deviceRequests().isEmpty());
    QCOMPARE(service.registeredToken(), std::nullopt);
}

void TestPushRegistration::nothingToRegister_data()
{
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("tokenRequests");
    // The token offered here is a usable one, so the refused permission alone has to stop the
    // registration, and before getToken() is reached.
    QTest::newRow("no permission: no token asked") << Status::denied << QStringLiteral("device-1") << 0;
    QTest::newRow("empty token") << Status::authorized << QString("") << 1;
    QTest::newRow("no token") << Status::authorized << QString() << 1;
}

void TestPushRegistration::nothingToRegister()
{
    QFETCH(Status, status);
    QFETCH(QString, token);
    QFETCH(int, tokenRequests);
    m_push->status = status;
    // A null QString in the table means that the client has no token and becomes nullopt. A
    // non-null one, even empty, is handed over as it is.
    m_push->token = token.isNull() ? std::nullopt : std::optional(token);

    awaitTask(m_service->registerAfterLogin());
    QCOMPARE(m_push->tokenRequests, tokenRequests);
    // Without a registration there must be no refresh listener either, or a later token change
    // could register a device by itself.
    QCOMPARE(m_push->refreshListeners.size(), 0);
    QVERIFY(deviceRequests().isEmpty());
}

void TestPushRegistration::registersThenWithdraws()
{
    awaitTask(m_service->registerAfterLogin());
    const QJsonObject registered { { "deviceToken", "device-1" }, { "platform", "ANDROID" } };
    QCOMPARE(registeredBodies(), QList<QJsonObject> { registered });
    QCOMPARE(m_service->registeredToken(), std::optional<QString>(QStringLiteral("device-1")));

    // The gateway's current token differs: the registered one is withdrawn, without asking.
    m_push->token = QStringLiteral("device-2");
    // Taken after the registration, which asks for the token itself, so that the comparison below
    // covers the logout alone.
    const int tokenRequests = m_push->tokenRequests;
    awaitTask(m_service->disableBeforeLogout());
    QCOMPARE(m_push->tokenRequests, tokenRequests);
    const QList<standin::HttpRequest> withdrawals = m_f->server.requestsTo(kCurrent, "DELETE");
    QCOMPARE(withdrawals.size(), 1);
    QCOMPARE(withdrawals.first().jsonObject(), (QJsonObject { { "deviceToken", "device-1" } }));
    QCOMPARE(withdrawals.first().status, 204);
    QCOMPARE(m_service->registeredToken(), std::nullopt);
    // The logout cancelled its subscription. That is why the refresh below reaches no handler and
    // the number of registrations stays at 1.
    QCOMPARE(m_push->activeRefreshListeners(), 0);

    // Signed out: a refreshed token registers nothing.
    m_push->refreshToken(QStringLiteral("device-3"));
    QCOMPARE(registeredBodies().size(), 1);
}

void TestPushRegistration::twiceRegistersTwiceListensOnce()
{
    awaitTask(m_service->registerAfterLogin());
    awaitTask(m_service->registerAfterLogin());
    // A second login sends the token again, though it has not changed, but keeps the listener it
    // has. The full list size is compared, so a cancelled and replaced listener would also fail.
    QCOMPARE(registeredBodies().size(), 2);
    QCOMPARE(m_push->refreshListeners.size(), 1);
}

void TestPushRegistration::refreshedTokensAreRegistered()
{
    awaitTask(m_service->registerAfterLogin());
    // A null token must be ignored: the two bodies expected below are device-1 from the login and
    // device-9 from the second refresh.
    m_push->refreshToken(QString());
    m_push->refreshToken(QStringLiteral("device-9"));
    // The handler only starts the registration, so the test runs the event loop until the service
    // holds the new token. The bodies are read after that.
    QTRY_COMPARE(m_service->registeredToken(), std::optional<QString>(QStringLiteral("device-9")));
    const QList<QJsonObject> bodies = registeredBodies();
    QCOMPARE(bodies.size(), 2);
    QCOMPARE(bodies.last().value("deviceToken").toString(), QStringLiteral("device-9"));
}

void TestPushRegistration::failedRegistrationKeepsThePreviousToken()
{
    awaitTask(m_service->registerAfterLogin());
    // Stays in force for later POSTs to this path: the second service's registration further down
    // fails on it as well.
    m_f->server.answerWith("POST", kDevices, Answer::problem(500, {}, QStringLiteral("indisponible")));
    m_push->token = QStringLiteral("device-2");
    try {
        awaitTask(m_service->registerAfterLogin());
        QFAIL("the registration must fail");
    } catch (const ApiError& error) {
        QCOMPARE(error.status(), std::optional<int>(500));
    }
    QCOMPARE(m_service->registeredToken(), std::optional<QString>(QStringLiteral("device-1")));

    // Nothing registered at all: the logout asks the gateway for the current token.
    FirebaseNotificationService fresh(*m_gateway, std::make_shared<HttpNotificationDeviceApi>(*m_f->client));
    QVERIFY_THROWS_EXCEPTION(ApiError, awaitTask(fresh.registerAfterLogin()));
    QCOMPARE(fresh.registeredToken(), std::nullopt);
    // Just the POST was told to fail, so this DELETE goes through. With no registered token of its
    // own, the service takes device-2, which the script currently offers.
    awaitTask(fresh.disableBeforeLogout());
    QCOMPARE(m_f->server.requestsTo(kCurrent, "DELETE").last().jsonObject().value("deviceToken").toString(),
        QStringLiteral("device-2"));
}

void TestPushRegistration::failedWithdrawalKeepsTokenAndListener()
{
    awaitTask(m_service->registerAfterLogin());
    m_f->server.answerWith("DELETE", kCurrent, Answer::problem(503, {}, QStringLiteral("indisponible")));
    // The raw client's error, not an ApiError.
    QVERIFY_THROWS_EXCEPTION(TransportError, awaitTask(m_service->disableBeforeLogout()));
    // The token and the listener are given up only once the server has accepted the withdrawal;
    // after a 503 both are as they were before the call.
    QCOMPARE(m_service->registeredToken(), std::optional<QString>(QStringLiteral("device-1")));
    QCOMPARE(m_push->activeRefreshListeners(), 1);
}

void TestPushRegistration::initializeSubscribesOnce()
{
    awaitTask(m_service->initialize());
    awaitTask(m_service->initialize());
    awaitTask(m_service->registerAfterLogin());
    QCOMPARE(m_push->messageSubscriptions, 1);
    QCOMPARE(m_push->openedSubscriptions, 1);
    // Subscriptions are made once, but the initial message is asked for again by each of the three
    // calls, registerAfterLogin() included.
    QCOMPARE(m_push->initialMessageRequests, 3);
}

// Runs under a QCoreApplication with no GUI. The moc file has to be included below because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestPushRegistration)
#include "test_push_registration.moc"
