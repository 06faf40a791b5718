// The portal's own client against the stand-in: bearer and tenant headers, one refresh and one
// retry after a 401, the session's end when that fails, the failures' French messages, and the
// stored tokens' renewal.
#include "b2b_fixture.h"

#include "core/network/transport_error.h"
#include "core/util/json_read.h"
#include "features/b2b_portal/data/dashboard_repository.h"
#include "features/b2b_portal/data/supplier_repository.h"
#include "features/b2b_portal/domain/order_repository.h"
#include "features/b2b_portal/public/api_exception.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTest>

// Runs the portal client over HTTP against a local scripted server and checks both what the caller
// receives and what the server logged. The two conversion tests at the start need no server: they
// build a transport failure by hand and look at the exception made from it. The others work on a
// B2BFixture, which holds the server, the token store, the client and the count of session ends;
// they prepare it (sign in, script a route, expire tokens), then run one or more coroutines to
// their end and read the fixture back. That order matters, since signing in stores the tokens
// which later steps expire or renew. The two optional types are declared as metatypes because the
// data tables use them as columns.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

using namespace zantiro;
using namespace zantiro::b2b;
using namespace zantiro::test;

namespace {

const QString kOrdersPath = QStringLiteral("/api/v1/b2b/suppliers/laiterie-cap-bon/orders");
const QString kRefreshPath = QStringLiteral("/api/v1/b2b/auth/refresh");
const QString kMePath = QStringLiteral("/api/v1/b2b/me");

// Gives the whole header value, scheme included, so callers compare it with "Bearer " plus the
// token or cut the first seven characters off.
QByteArray bearerOf(const standin::HttpRequest& request) { return request.header("Authorization"); }

// An order placement that takes only the portal's valid access tokens.
void scriptOrders(B2BFixture& f)
{
    // The handler keeps a reference to the fixture, so the fixture has to outlive every request
    // made to this route. The route is Public and the handler judges the token itself.
    f.server.route(
        "POST", kOrdersPath,
        [&f](const standin::HttpRequest& request) {
            // mid(7) drops "Bearer ", seven characters with its space: "Bearer abc" leaves "abc".
            // A token expired through the book finds no account and gets the 401 that sets off a
            // refresh.
            const QByteArray authorization = bearerOf(request);
            if (!f.book().accountForAccessToken(QString::fromUtf8(authorization.mid(7))))
                return standin::Answer::json(
                    401, QJsonObject { { QStringLiteral("error"), QStringLiteral("EXPIRED") } });
            return standin::Answer::json(201,
                QJsonObject { { QStringLiteral("orderId"), QStringLiteral("o-1") },
                    { QStringLiteral("orderNumber"), QStringLiteral("CMD-0001") },
                    { QStringLiteral("status"), QStringLiteral("PENDING") } });
        },
        standin::StandinServer::Access::Public);
}

// Runs the task to its end and turns its outcome into a value: the ApiException it threw, or
// nothing if it succeeded, its result being dropped. Any other exception type passes through and
// fails the test, so a failure left unconverted is noticed.
template <class T> std::optional<ApiException> portalErrorOf(QCoro::Task<T>&& task)
{
    try {
        awaitTask(std::move(task));
    } catch (const ApiException& error) {
        return error;
    }
    return std::nullopt;
}

// Builds by hand the response that a transport failure carries, so the conversion tests can pair
// any status with any body without a connection.
Response answer(int status, ResponseBody body)
{
    Response response;
    response.statusCode = status;
    response.data = std::move(body);
    return response;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. The class has no fields: what a test needs is built
// in its own body.
class TestB2BClient : public QObject {
    Q_OBJECT

private slots:
    void convertsFailures_data();
    void convertsFailures();
    void aWronglyTypedProblemBodyIsATypeError();
    void aRefusedConnectionIsANetworkError();
    void demoAccountSignsIn();
    void headersOfEachRequest_data();
    void headersOfEachRequest();
    void a401IsRefreshedAndRetriedOnce();
    void aFailedRetryEndsTheSessionWithTheFirst401();
    void noRefreshTokenEndsTheSession();
    void aWrongPasswordIsNoExpiry();
    void a403NeverRefreshes();
    void concurrent401sRefreshInTurn();
    void acceptsTwoHundredsOnly_data();
    void acceptsTwoHundredsOnly();
    void refreshKeepsOrReplacesTokens_data();
    void refreshKeepsOrReplacesTokens();
    void aStalledRefreshDoesNotHoldTheQueue();
    void aKeyStoreFailureIsNoNetworkError();
    void closingTheClientCancelsARetryInFlight();
};

void TestB2BClient::convertsFailures_data()
{
    // The enumeration is stored as an int here and cast back in convertsFailures().
    QTest::addColumn<int>("kind");
    // 0 means that no response came at all; the test then hands over an empty optional instead of
    // a response.
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QByteArray>("body"); // "text:" for a plain text body, empty for none
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("message");
    const int bad = int(TransportErrorKind::badResponse);
    // Without a response the status is 0 and the error NETWORK_ERROR; the kind alone picks the
    // message. Both time-outs share one message, a refused connection has its own.
    QTest::newRow("receive time-out")
        << int(TransportErrorKind::receiveTimeout) << 0 << QByteArray() << 0 << "NETWORK_ERROR"
        << "Le serveur met trop de temps à répondre.";
    QTest::newRow("connect time-out")
        << int(TransportErrorKind::connectionTimeout) << 0 << QByteArray() << 0 << "NETWORK_ERROR"
        << "Le serveur met trop de temps à répondre.";
    QTest::newRow("refused connection")
        << int(TransportErrorKind::connectionError) << 0 << QByteArray() << 0 << "NETWORK_ERROR"
        << "Connexion impossible. Vérifiez votre réseau.";
    // The body names the error but has no message, so the French text is chosen from the status,
    // 409.
    QTest::newRow("409 without message")
        << bad << 409 << QByteArray(R"({"status":409,"error":"X"})") << 409 << "X"
        << "Conflit : opération impossible en l'état.";
    // What the body states wins over the HTTP line: 422 replaces 400, and its message replaces the
    // standard one.
    QTest::newRow("body's own status and message")
        << bad << 400 << QByteArray(R"({"status":422,"error":"STATE","message":"Commande déjà livrée."})")
        << 422 << "STATE"
        << "Commande déjà livrée.";
    // Two sources are mixed here: status() comes from the body, 409, while the message follows the
    // HTTP 404. Were it chosen by the body's status, the text would be the "Conflit" one of the
    // 409 row. The missing error code becomes INTERNAL_ERROR.
    QTest::newRow("message by the HTTP status, not the body's")
        << bad << 404 << QByteArray(R"({"status":409})") << 409 << "INTERNAL_ERROR"
        << "Ressource introuvable.";
    QTest::newRow("plain-text 500") << bad << 500 << QByteArray("text:Internal Server Error") << 500
                                    << "INTERNAL_ERROR"
                                    << "Une erreur est survenue. Réessayez.";
    QTest::newRow("401 without body") << bad << 401 << QByteArray() << 401 << "INTERNAL_ERROR"
                                      << "Session expirée, reconnectez-vous.";
    // A JSON array is no problem object, so it counts like an absent body: HTTP status,
    // INTERNAL_ERROR and the standard message. It does not throw, unlike an object whose members
    // have the wrong type.
    QTest::newRow("403 array body") << bad << 403 << QByteArray("[1]") << 403 << "INTERNAL_ERROR"
                                    << "Accès refusé.";
    // Well-typed path and details members are read without a failure and leave the three compared
    // values at their defaults for a 400. In particular the detail's own message, "court", does
    // not become the exception's.
    QTest::newRow("extras accepted") << bad << 400
                                     << QByteArray(
                                            R"({"path":"/x","details":[{"field":"q","message":"court"}]})")
                                     << 400 << "INTERNAL_ERROR"
                                     << "Requête invalide.";
}

void TestB2BClient::convertsFailures()
{
    QFETCH(int, kind);
    QFETCH(int, httpStatus);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, error);
    QFETCH(QString, message);
    std::optional<Response> response;
    // A response exists only for rows with an HTTP status; the time-out and connection rows leave
    // the optional empty.
    if (httpStatus > 0) {
        // Stays default-built for an empty body. "text:" is cut off (five characters) and the rest
        // passed as a string; other bodies are parsed and passed as an array or an object, the
        // forms a decoded JSON answer can take here.
        ResponseBody decoded;
        if (body.startsWith("text:"))
            decoded = ResponseBody(QString::fromUtf8(body.mid(5)));
        else if (!body.isEmpty())
            decoded = ResponseBody(QJsonDocument::fromJson(body).isArray()
                    ? QJsonValue(QJsonDocument::fromJson(body).array())
                    : QJsonValue(QJsonDocument::fromJson(body).object()));
        response = answer(httpStatus, decoded);
    }
    // The failure's own text is "x" in every row, so a message that leaked through from the
    // transport would fail the comparison.
    const ApiException converted
        = ApiException::fromDio(TransportError(TransportErrorKind(kind), QStringLiteral("x"), {}, response));
    QCOMPARE(converted.status(), status);
    QCOMPARE(converted.error(), error);
    QCOMPARE(converted.message(), message);
}

void TestB2BClient::aWronglyTypedProblemBodyIsATypeError()
{
    // Each body has a single member of the wrong JSON type, the last one nested in a details
    // entry. The conversion must throw JsonTypeError instead of falling back to the defaults used
    // for a missing member.
    for (const char* body : { R"({"error": 7})", R"({"status": "409"})", R"({"message": false})",
             R"({"details": [{"field": 1}]})" }) {
        const Response response
            = answer(409, ResponseBody(QJsonValue(QJsonDocument::fromJson(body).object())));
        const TransportError failure(TransportErrorKind::badResponse, QStringLiteral("x"), {}, response);
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, ApiException::fromDio(failure));
    }
}

void TestB2BClient::aRefusedConnectionIsANetworkError()
{
    B2BFixture f;
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    // Listening on a free port and closing it again gives a port where connections are refused.
    // The number is read before close(), because a server that no longer listens reports port 0.
    const quint16 closed = probe.serverPort();
    probe.close();
    // A second client, aimed at the closed port, is built beside the fixture's own; it borrows
    // just the fixture's tokens.
    auto client = buildPortalClient(QStringLiteral("http://127.0.0.1:%1/parameters").arg(closed), f.tokens);
    AuthRepository auth(client);
    const std::optional<ApiException> error = portalErrorOf(auth.me());
    QVERIFY(error);
    // Status 0 tells a failure without any HTTP answer from one the server sent.
    QCOMPARE(error->status(), 0);
    QCOMPARE(error->error(), QStringLiteral("NETWORK_ERROR"));
    QCOMPARE(error->message(), QStringLiteral("Connexion impossible. Vérifiez votre réseau."));
}

void TestB2BClient::demoAccountSignsIn()
{
    B2BFixture f;
    const Session session = f.signInDemo();
    QVERIFY(!session.accessToken.isEmpty());
    QVERIFY(!session.refreshToken.isEmpty());
    QCOMPARE(session.account.email, QString::fromLatin1(standin::B2BPortalBook::kDemoEmail));
    QCOMPARE(session.memberships.size(), 3);
    // The demo account has three memberships of which two are active, so the account must keep the
    // inactive link in its list and not filter it out.
    int active = 0;
    for (const Membership& membership : session.memberships)
        active += membership.linkStatus == LinkStatus::active ? 1 : 0;
    QCOMPARE(active, 2);
    // The sign-in itself carries no bearer, its password goes only in the body.
    QVERIFY(
        !f.server.requestsTo(QStringLiteral("/api/v1/b2b/auth/login")).first().hasHeader("Authorization"));

    // The counterpart of the sign-in check above: the next call does carry the bearer, and it is
    // the access token the session returned.
    AuthRepository auth(f.client);
    const Me me = awaitTask(auth.me());
    QCOMPARE(me.memberships.size(), 3);
    QCOMPARE(bearerOf(f.server.lastRequest()), "Bearer " + session.accessToken.toUtf8());
}

void TestB2BClient::headersOfEachRequest_data()
{
    QTest::addColumn<QString>("path");
    // The optional separates two cases: no value means that no tenant header is sent, an empty
    // string means that the header is sent with an empty value. For ownTenant an empty array
    // simply means that the request brings no header of its own.
    QTest::addColumn<std::optional<QString>>("hookTenant");
    QTest::addColumn<QByteArray>("ownTenant");
    QTest::addColumn<bool>("bearer");
    QTest::addColumn<std::optional<QByteArray>>("tenantSent");
    using Tenant = std::optional<QString>;
    using Sent = std::optional<QByteArray>;
    // The exchange path goes out without a bearer even though the test has signed in and a token
    // is stored; the dashboard stands for ordinary paths.
    const QString exchange = QStringLiteral("/api/v1/b2b/auth/exchange");
    const QString dashboard = QStringLiteral("/api/v1/b2b/dashboard");
    QTest::newRow("exchange: tenant, no bearer")
        << exchange << Tenant(QStringLiteral("T1")) << QByteArray() << false << Sent("T1");
    QTest::newRow("normal path: both")
        << dashboard << Tenant(QStringLiteral("T1")) << QByteArray() << true << Sent("T1");
    QTest::newRow("empty hook is sent") << dashboard << Tenant(QString()) << QByteArray() << true << Sent("");
    QTest::newRow("no hook, no tenant") << dashboard << Tenant() << QByteArray() << true << Sent();
    // A tenant header set on the request itself wins over the hook: with T1 from the hook and OWN
    // on the request, OWN is sent.
    QTest::newRow("own tenant kept") << dashboard << Tenant(QStringLiteral("T1")) << QByteArray("OWN") << true
                                     << Sent("OWN");
}

void TestB2BClient::headersOfEachRequest()
{
    QFETCH(QString, path);
    QFETCH(std::optional<QString>, hookTenant);
    QFETCH(QByteArray, ownTenant);
    QFETCH(bool, bearer);
    QFETCH(std::optional<QByteArray>, tenantSent);
    B2BFixture f;
    f.signInDemo();
    // Set after the sign-in and before the post, so it bears on the request under test.
    hostHooks().tenantId = hookTenant;
    f.server.answerWith("POST", path, standin::Answer::json(200, QJsonObject {}));
    HttpOptions options;
    if (!ownTenant.isEmpty())
        options.headers.set("X-TenantID", ownTenant);
    awaitTask(f.client->post(path, QJsonObject {}, {}, options));
    const standin::HttpRequest sent = f.server.lastRequest();
    // Presence is checked apart from the value, because one row expects a header that is there but
    // empty.
    QCOMPARE(sent.hasHeader("Authorization"), bearer);
    QCOMPARE(sent.hasHeader("X-TenantID"), tenantSent.has_value());
    if (tenantSent)
        QCOMPARE(sent.header("X-TenantID"), *tenantSent);
}

void TestB2BClient::a401IsRefreshedAndRetriedOnce()
{
    B2BFixture f;
    f.signInDemo();
    scriptOrders(f);
    // Read before the call, since the refresh overwrites the stored token and the old one is
    // needed for comparison.
    const std::optional<QString> oldRefresh = f.storedRefresh();
    // The access token from the sign-in stops being accepted while the refresh token still works,
    // so the first placement gets a 401 and the refresh succeeds.
    f.book().expireAccessTokens();

    OrderRepository orders(f.client);
    const OrderCreated created = awaitTask(
        orders.place(QStringLiteral("laiterie-cap-bon"), { { QStringLiteral("p1"), 2 } }, {}, {}));
    QCOMPARE(created.orderNumber, QStringLiteral("CMD-0001"));

    const QList<standin::HttpRequest> sent = f.server.requestsTo(kOrdersPath);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].status, 401);
    QCOMPARE(sent[1].status, 201);
    // The retry must repeat the key and the body unchanged: a new key would let a server take the
    // second attempt for a second order.
    QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    QCOMPARE(sent[1].body, sent[0].body);
    // The retry has to pick up the renewed token from the store. Resending the first request's
    // headers as they were would bring the expired one back.
    QCOMPARE(bearerOf(sent[1]), "Bearer " + f.storedAccess()->toUtf8());
    QVERIFY(bearerOf(sent[1]) != bearerOf(sent[0]));
    QCOMPARE(f.requestCount(kRefreshPath), 1);
    QVERIFY(f.storedRefresh() != oldRefresh); // the stand-in hands out a new one
    QCOMPARE(f.sessionExpiredCalls, 0);
}

void TestB2BClient::aFailedRetryEndsTheSessionWithTheFirst401()
{
    B2BFixture f;
    f.signInDemo();
    int calls = 0;
    // Replaces the profile answer with a 401 that the refresh cannot cure. The count makes the two
    // refusals differ in their message, so the test can tell which one reaches the caller.
    f.server.route(
        "GET", kMePath,
        [&calls](const standin::HttpRequest&) {
            ++calls;
            return standin::Answer::json(401,
                QJsonObject { { QStringLiteral("error"), QStringLiteral("EXPIRED") },
                    { QStringLiteral("message"),
                        calls == 1 ? QStringLiteral("premier refus") : QStringLiteral("second refus") } });
        },
        standin::StandinServer::Access::Public);
    AuthRepository auth(f.client);
    const std::optional<ApiException> error = portalErrorOf(auth.me());
    QVERIFY(error);
    QCOMPARE(error->status(), 401);
    // Trace: call 1 answers "premier refus", the refresh goes through, call 2 answers "second
    // refus". The caller sees the first, there is no third call, and the session ends once.
    QCOMPARE(error->message(), QStringLiteral("premier refus"));
    QCOMPARE(calls, 2);
    QCOMPARE(f.requestCount(kRefreshPath), 1);
    QCOMPARE(f.sessionExpiredCalls, 1);
}

void TestB2BClient::noRefreshTokenEndsTheSession()
{
    // No sign-in, so no token is stored. The request still goes out, without a bearer, and its 401
    // ends the session without a refresh being tried.
    B2BFixture f;
    AuthRepository auth(f.client);
    const std::optional<ApiException> error = portalErrorOf(auth.me());
    QVERIFY(error);
    QCOMPARE(error->status(), 401);
    QCOMPARE(error->message(), QStringLiteral("Session expirée, reconnectez-vous."));
    QVERIFY(!f.server.lastRequest().hasHeader("Authorization"));
    QCOMPARE(f.requestCount(kRefreshPath), 0);
    QCOMPARE(f.sessionExpiredCalls, 1);
}

void TestB2BClient::aWrongPasswordIsNoExpiry()
{
    B2BFixture f;
    // Signing in first puts a refresh token in the store. The zero refresh count below therefore
    // shows that a 401 from the login is left alone, not that there was nothing to refresh with.
    f.signInDemo();
    AuthRepository auth(f.client);
    const std::optional<ApiException> error = portalErrorOf(
        auth.login(QString::fromLatin1(standin::B2BPortalBook::kDemoEmail), QStringLiteral("faux")));
    QVERIFY(error);
    QCOMPARE(error->status(), 401);
    QCOMPARE(error->error(), QStringLiteral("BAD_CREDENTIALS"));
    QCOMPARE(error->message(), QStringLiteral("Identifiant ou mot de passe incorrect."));
    QCOMPARE(f.requestCount(kRefreshPath), 0);
    QCOMPARE(f.sessionExpiredCalls, 0);
}

void TestB2BClient::a403NeverRefreshes()
{
    B2BFixture f;
    // As with the wrong password, a refresh token is stored, so a refresh would be possible here
    // and the 403 alone must hold it back.
    f.signInDemo();
    f.server.answerWith("GET", QStringLiteral("/api/v1/b2b/dashboard"),
        standin::Answer::json(403, QJsonObject { { QStringLiteral("error"), QStringLiteral("FORBIDDEN") } }));
    DashboardRepository dashboard(f.client);
    const std::optional<ApiException> error = portalErrorOf(dashboard.load());
    QVERIFY(error);
    QCOMPARE(error->status(), 403);
    QCOMPARE(error->error(), QStringLiteral("FORBIDDEN"));
    QCOMPARE(error->message(), QStringLiteral("Accès refusé."));
    QCOMPARE(f.requestCount(kRefreshPath), 0);
    QCOMPARE(f.sessionExpiredCalls, 0);
}

void TestB2BClient::concurrent401sRefreshInTurn()
{
    B2BFixture f;
    f.signInDemo();
    f.book().expireAccessTokens();
    // Drops the sign-in from the log, as the loop below sorts every logged request into a 401, a
    // refresh or a retry.
    f.server.clearLog();
    AuthRepository auth(f.client);
    // A QCoro task starts running when it is created, so all three calls are under way before the
    // first is awaited. Creating and awaiting them one by one would remove the race.
    std::vector<QCoro::Task<Me>> calls;
    for (int i = 0; i < 3; ++i)
        calls.push_back(auth.me());
    for (QCoro::Task<Me>& call : calls)
        QCOMPARE(awaitTask(std::move(call)).memberships.size(), 3);

    // Three 401s, and each failure's own refresh followed by its retry, one after the other. A 401
    // may reach the server while an earlier refresh is under way (the three calls race for the
    // connections): the refreshes and retries alone keep their turn, and a refresh never comes
    // before the 401 it answers.
    QStringList turns;
    int unauthorised = 0;
    for (const standin::HttpRequest& request : f.server.requests()) {
        if (request.status == 401 && request.path != kRefreshPath) {
            ++unauthorised;
            continue;
        }
        const bool refresh = request.path == kRefreshPath;
        // At each refresh the 401s seen so far must outnumber the refreshes already counted: the
        // first needs one 401 before it, the second two, the third three.
        if (refresh)
            QVERIFY2(unauthorised > turns.count(QStringLiteral("refresh")), "a refresh before its 401");
        turns << (refresh ? QStringLiteral("refresh") : QString::number(request.status));
    }
    QCOMPARE(unauthorised, 3);
    QCOMPARE(turns, QStringList({ "refresh", "200", "refresh", "200", "refresh", "200" }));
    QCOMPARE(f.sessionExpiredCalls, 0);
}

void TestB2BClient::acceptsTwoHundredsOnly_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("204") << 204 << QByteArray() << true;
    QTest::newRow("201") << 201 << QByteArray() << true;
    // A redirect without a Location cannot be followed, so the 302 itself becomes the outcome and
    // counts as a failure, like the 304.
    QTest::newRow("302 without a place to go") << 302 << QByteArray() << false;
    QTest::newRow("304") << 304 << QByteArray() << false;
    // The client follows the redirect with a GET, the method under which the test scripts the
    // target. The Location carries the /parameters prefix, the scripted route does not.
    QTest::newRow("302 followed to a 200")
        << 302 << QByteArray("/parameters/api/v1/b2b/suppliers/elsewhere/attachment") << true;
}

void TestB2BClient::acceptsTwoHundredsOnly()
{
    QFETCH(int, status);
    QFETCH(QByteArray, location);
    QFETCH(bool, succeeds);
    B2BFixture f;
    f.signInDemo();
    const QString path = QStringLiteral("/api/v1/b2b/suppliers/moulins-sfax/attachment");
    f.server.answerWith("POST", path,
        location.isEmpty() ? standin::Answer::empty(status) : standin::Answer::redirect(status, location));
    f.server.answerWith(
        "GET", QStringLiteral("/api/v1/b2b/suppliers/elsewhere/attachment"), standin::Answer::empty(200));
    SupplierRepository suppliers(f.client);
    const std::optional<ApiException> error
        = portalErrorOf(suppliers.requestAttachment(QStringLiteral("moulins-sfax"), IdempotencyKey::fresh()));
    // No exception means success, so its absence is compared with the row's flag.
    QCOMPARE(!error, succeeds);
    if (error) {
        // Failing rows keep the server's status, 302 or 304, and get the general message, these
        // codes having none of their own.
        QCOMPARE(error->status(), status);
        QCOMPARE(error->message(), QStringLiteral("Une erreur est survenue. Réessayez."));
    }
}

void TestB2BClient::refreshKeepsOrReplacesTokens_data()
{
    QTest::addColumn<std::optional<QString>>("storedRefresh");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    // What refresh() returns: the new access token, or nothing if none was obtained. The two
    // columns after it give the stored tokens afterwards, with "" for none or empty.
    QTest::addColumn<std::optional<QString>>("result");
    QTest::addColumn<QString>("accessAfter");
    QTest::addColumn<QString>("refreshAfter");
    QTest::addColumn<int>("requests");
    using Text = std::optional<QString>;
    QTest::newRow("both renewed") << Text("R1") << 200
                                  << QByteArray(R"({"accessToken":"A2","refreshToken":"R2"})") << Text("A2")
                                  << "A2"
                                  << "R2" << 1;
    QTest::newRow("no refreshToken keeps the old one")
        << Text("R1") << 200 << QByteArray(R"({"accessToken":"A2"})") << Text("A2") << "A2"
        << "R1" << 1;
    // The refresh token R2 arrives without an access token and is ignored: A1 and R1 both stay
    // stored, so half an answer cannot break up the stored pair.
    QTest::newRow("no accessToken changes nothing")
        << Text("R1") << 200 << QByteArray(R"({"accessToken":null,"refreshToken":"R2"})") << Text() << "A1"
        << "R1" << 1;
    QTest::newRow("empty answer") << Text("R1") << 200 << QByteArray() << Text() << "A1"
                                  << "R1" << 1;
    QTest::newRow("refused") << Text("R1") << 401 << QByteArray(R"({"error":"INVALID"})") << Text() << "A1"
                             << "R1" << 1;
    QTest::newRow("none stored: no request")
        << Text() << 200 << QByteArray(R"({"accessToken":"A2"})") << Text() << "A1"
        << "" << 0;
    // An empty stored token counts as none: no request is sent and A1 stays.
    QTest::newRow("empty stored: no request")
        << Text("") << 200 << QByteArray(R"({"accessToken":"A2"})") << Text() << "A1"
        << "" << 0;
}

void TestB2BClient::refreshKeepsOrReplacesTokens()
{
    QFETCH(std::optional<QString>, storedRefresh);
    QFETCH(int, status);
    // Inside this function the fetched variable hides the helper answer() defined at the top.
    QFETCH(QByteArray, answer);
    QFETCH(std::optional<QString>, result);
    QFETCH(QString, accessAfter);
    QFETCH(QString, refreshAfter);
    QFETCH(int, requests);
    B2BFixture f;
    // Written straight to the store instead of signing in, so the tokens have known values and the
    // log starts without a sign-in.
    awaitTask(f.secureStore.write(QString::fromLatin1(TokenStorage::kAccessTokenKey), QStringLiteral("A1")));
    if (storedRefresh)
        awaitTask(f.secureStore.write(QString::fromLatin1(TokenStorage::kRefreshTokenKey), *storedRefresh));
    f.server.answerWith("POST", kRefreshPath,
        answer.isEmpty() ? standin::Answer::empty(status)
                         : standin::Answer::raw(status, answer, QByteArrayLiteral("application/json")));
    QCOMPARE(awaitTask(f.tokens->refresh()), result);
    QCOMPARE(f.storedAccess().value_or(QString()), accessAfter);
    QCOMPARE(f.storedRefresh().value_or(QString()), refreshAfter);
    QCOMPARE(f.requestCount(kRefreshPath), requests);
    // Rows that expect a request all have a stored refresh token, which makes dereferencing the
    // optional below valid; the rows without one expect no request.
    if (requests > 0) {
        const standin::HttpRequest sent = f.server.lastRequest();
        QCOMPARE(QJsonDocument::fromJson(sent.body).object().value(QStringLiteral("refreshToken")).toString(),
            *storedRefresh);
        // The refresh identifies itself by the token in its body; the access token A1 is in the
        // store but must not be sent along.
        QVERIFY(!sent.hasHeader("Authorization"));
    }
}

void TestB2BClient::aStalledRefreshDoesNotHoldTheQueue()
{
    B2BFixture f(std::chrono::milliseconds(300));
    f.signInDemo();
    f.book().expireAccessTokens();
    // The refresh gets no answer while me() runs, so the call can end only if the client gives the
    // refresh up by itself. The caller then receives the 401 that started it, and the session ends
    // as after a refused refresh.
    f.server.holdAnswers("POST", kRefreshPath);
    AuthRepository auth(f.client);
    const std::optional<ApiException> error = portalErrorOf(auth.me());
    QVERIFY(error);
    QCOMPARE(error->status(), 401);
    QCOMPARE(f.sessionExpiredCalls, 1);
    // Answers the held request once the checks are done, so that it is not left open when the
    // fixture goes.
    f.server.releaseHeld(standin::Answer::empty(204));
}

void TestB2BClient::aKeyStoreFailureIsNoNetworkError()
{
    B2BFixture f;
    f.signInDemo();
    // Switched on after the sign-in, which needs a working store for its tokens.
    f.secureStore.setFailing(true);
    AuthRepository auth(f.client);
    const std::optional<ApiException> error = portalErrorOf(auth.me());
    QVERIFY(error);
    QCOMPARE(error->error(), QStringLiteral("KEY_STORE_ERROR"));
    QCOMPARE(error->message(), ApiException::keyStoreMessage());
    // The tokens are read before sending, so the failure stops the request from leaving. It says
    // nothing about the session, hence no session end either.
    QCOMPARE(f.requestCount(kMePath), 0);
    QCOMPARE(f.sessionExpiredCalls, 0);
}

void TestB2BClient::closingTheClientCancelsARetryInFlight()
{
    B2BFixture f;
    f.signInDemo();
    // The first read meets a 401; its retry, after the refresh, is left unanswered.
    f.server.faults().add(standin::Fault {
        .method = "GET", .path = kMePath, .kind = standin::FaultKind::status, .status = 401 });
    // The fault takes the first GET and answers 401; the hold then catches the second, which is
    // the retry.
    f.server.holdAnswers("GET", kMePath);
    AuthRepository auth(f.client);
    std::optional<ApiException> error;
    bool done = false;
    // The lambda is kept in a named variable because its coroutine reaches the captures through
    // the lambda object, which must live until the coroutine ends. The flag is set after success
    // and failure alike; a success would show as an empty error.
    auto run = [&]() -> QCoro::Task<> {
        try {
            co_await auth.me();
        } catch (const ApiException& failure) {
            error = failure;
        }
        done = true;
    };
    QCoro::Task<> reading = run();
    // Turns the event loop until the retry has reached the server and is held there. Closing
    // earlier could hit the first read or the refresh instead.
    QTRY_COMPARE(f.server.heldCount(), 1);
    QCOMPARE(f.requestCount(kRefreshPath), 1);

    closePortalClient(*f.client);
    QTRY_VERIFY(done);
    QVERIFY(error);
    // The cancelled retry surfaces as a failure without an HTTP answer, not as the 401 of the
    // first read.
    QCOMPARE(error->status(), 0);
    // A client closed is no expired session: the user stays signed in, the tokens stored.
    QCOMPARE(f.sessionExpiredCalls, 0);
    QVERIFY(f.storedAccess());
    f.server.releaseHeld(standin::Answer::empty(204));
}

// Supplies a main() with a core application and no GUI, which gives the sockets and coroutines
// their event loop.
QTEST_GUILESS_MAIN(TestB2BClient)
#include "test_b2b_client.moc"
