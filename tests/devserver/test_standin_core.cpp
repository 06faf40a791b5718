// The stand-in's own mechanics: request log, routes and overrides, access checks,
// held and streamed answers, over real loopback HTTP.

#include "devserver/standin_client.h"

#include "standin/csv_sheet.h"
#include "standin/standin_server.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace zantiro::standin;
using zantiro::test::ClientReply;
using zantiro::test::RequestHeaders;
using zantiro::test::StandinClient;

// Lets an Answer be a column of a test table, since addColumn and QFETCH go through Qt's metatype
// system. The macro has to stand outside any namespace, hence the fully qualified name.
Q_DECLARE_METATYPE(zantiro::standin::Answer)

class StandinCoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // These two run around each test function and each data row, so routes, faults, tokens and the
    // request log never carry over from one row to the next.
    void init();
    void cleanup();

    void listensOnLoopbackWithBasePath();
    void logsEveryRequest();
    void overrideAnswers_data();
    void overrideAnswers();
    void unmatchedRequests_data();
    void unmatchedRequests();
    void pathPlaceholders();
    void protectedRoutes_data();
    void protectedRoutes();
    void aRouteRefusesAUserWithoutItsRight_data();
    void aRouteRefusesAUserWithoutItsRight();
    void delayedAnswer();
    void heldAnswersReleasedTogether();
    void answerAfterClientLeft();
    void streamedEvents();
    void streamDropped();
    void serverGoneWithPendingAnswers();
    void faultWords_data();
    void faultWords();
    void faultsTakeTheirRequests_data();
    void faultsTakeTheirRequests();
    void faultsFromTheDevRoute();
    void csvCellsNeverRunAsFormulas_data();
    void csvCellsNeverRunAsFormulas();

private:
    // Reset by serverGoneWithPendingAnswers() in mid-test; cleanup() copes because resetting an
    // empty pointer does nothing.
    std::unique_ptr<StandinServer> m_server;
    std::unique_ptr<StandinClient> m_client;
};

void StandinCoreTest::init()
{
    StandinSettings settings;
    settings.demoPassword = QStringLiteral("core-test-password");
    m_server = std::make_unique<StandinServer>(settings);
    // The base URL contains the port, so the client can be built only after listening has
    // succeeded.
    QVERIFY2(m_server->listen(), qPrintable(m_server->errorString()));
    m_client = std::make_unique<StandinClient>(m_server->baseUrl());
}

void StandinCoreTest::cleanup()
{
    // Client before server, so that it never points at a server that is already gone.
    m_client.reset();
    m_server.reset();
}

void StandinCoreTest::listensOnLoopbackWithBasePath()
{
    QVERIFY(m_server->port() != 0);
    // The port is taken from the running server and not fixed here, so the test does not depend on
    // a certain port being free.
    QCOMPARE(m_server->baseUrl().toString(),
        QStringLiteral("http://127.0.0.1:%1/parameters").arg(m_server->port()));

    StandinSettings settings;
    // The base path is normalised: a leading slash is added and the trailing one dropped. The
    // client joins base URL and path as plain text, so a slash left at the end would give
    // "//api/...", which matches no route.
    settings.basePath = QStringLiteral("api-root/");
    StandinServer other(settings);
    QVERIFY(other.listen());
    QCOMPARE(other.baseUrl().path(), QStringLiteral("/api-root"));
}

void StandinCoreTest::logsEveryRequest()
{
    m_server->answerWith("PUT", QStringLiteral("/api/echo"),
        Answer::json(201, QJsonObject { { QStringLiteral("ok"), true } }));
    const QByteArray body = R"({"name":"Café","qty":2})";
    // The spy must exist before the request is sent, or it would miss the signal.
    QSignalSpy answered(m_server.get(), &StandinServer::requestAnswered);
    const ClientReply reply
        = m_client->send("PUT", QStringLiteral("/api/echo?page=0&q=a%2Bb%20c&q=second"), body,
            { { "Content-Type", "application/json" }, { "X-TenantID", "demo" }, { "X-Custom-Thing", "v1" } });
    QCOMPARE(reply.status, 201);

    const QList<HttpRequest> logged = m_server->requestsTo(QStringLiteral("/api/echo"));
    QCOMPARE(logged.size(), 1);
    const HttpRequest& request = logged.first();
    QCOMPARE(request.method, QByteArray("PUT"));
    // rawPath keeps the base path and path has it removed; routes and requestsTo() work with the
    // short form.
    QCOMPARE(request.rawPath, QStringLiteral("/parameters/api/echo"));
    QCOMPARE(request.path, QStringLiteral("/api/echo"));
    QVERIFY(request.underBasePath);
    // The raw query keeps the client's encoding, so a '+' sent as %2B can be told from a space.
    QVERIFY2(request.rawQuery.contains(QLatin1String("q=a%2Bb%20c")), qPrintable(request.rawQuery));
    // The query has q twice, and the first one wins, decoded from a%2Bb%20c to "a+b c". The second
    // still counts among the three query items.
    QCOMPARE(request.queryValue(QStringLiteral("q")), QStringLiteral("a+b c"));
    QCOMPARE(request.queryValue(QStringLiteral("page")), QStringLiteral("0"));
    QCOMPARE(request.queryItems.size(), 3);
    QVERIFY(!request.hasQueryItem(QStringLiteral("size")));
    // Header names are found whatever their case, as HTTP requires.
    QCOMPARE(request.header("x-tenantid"), QByteArray("demo"));
    QCOMPARE(request.header("X-CUSTOM-THING"), QByteArray("v1"));
    QCOMPARE(request.header("content-type"), QByteArray("application/json"));
    QVERIFY(!request.hasHeader("Authorization"));
    // Compared as bytes, so the UTF-8 of "Café" must arrive unchanged.
    QCOMPARE(request.body, body);
    QCOMPARE(request.jsonObject().value(QStringLiteral("name")).toString(), QStringLiteral("Café"));
    QCOMPARE(request.status, 201);
    QCOMPARE(answered.count(), 1);
    // The signal carries the method, the raw path with its base, and the status.
    QCOMPARE(
        answered.first(), (QVariantList { QByteArray("PUT"), QStringLiteral("/parameters/api/echo"), 201 }));

    // Only PUT is registered for this path. The GET is logged all the same, and the method
    // argument of requestsTo() tells the two apart.
    m_client->get(QStringLiteral("/api/echo"));
    QCOMPARE(m_server->requests().size(), 2);
    QCOMPARE(m_server->lastRequest().method, QByteArray("GET"));
    QCOMPARE(m_server->requestsTo(QStringLiteral("/api/echo"), "PUT").size(), 1);
    m_server->clearLog();
    QVERIFY(m_server->requests().isEmpty());
    // With an empty log lastRequest() gives a blank request, recognised by sequence 0, so callers
    // need no check before calling it.
    QCOMPARE(m_server->lastRequest().sequence, quint64(0));
}

void StandinCoreTest::overrideAnswers_data()
{
    QTest::addColumn<QString>("path");
    // The row holds the answer itself, which serves both as the override and as the expected
    // result; a new kind of answer needs only a new row.
    QTest::addColumn<Answer>("answer");

    QTest::newRow("json object with header")
        << QStringLiteral("/api/products")
        << Answer::json(200, QJsonObject { { QStringLiteral("content"), QJsonArray { 1, 2 } } },
               { { "X-Total-Count", "2" } });
    // The body is a bare JSON string, quotes included, and not an object or array.
    QTest::newRow("top-level scalar")
        << QStringLiteral("/api/products/next-code") << Answer::json(200, QStringLiteral("FAM7"));
    QTest::newRow("problem 409") << QStringLiteral("/api/sales")
                                 << Answer::problem(409, QStringLiteral("Conflict"),
                                        QStringLiteral("Déjà validé"), QStringLiteral("ALREADY_DONE"));
    // Raw answers are passed on byte for byte, so a body that no JSON parser accepts still reaches
    // the client.
    QTest::newRow("malformed json") << QStringLiteral("/api/products")
                                    << Answer::raw(200, "{\"content\": [", "application/json");
    // The byte e9 is é in Latin-1 and would be invalid UTF-8 in this place, so any re-encoding on
    // the way would show. The literal is split after \xe9 because a hex escape takes in all hex
    // digits that follow, and the "fa" of the next word would become part of it.
    QTest::newRow("latin-1 html error page") << QStringLiteral("/api/products")
                                             << Answer::raw(502,
                                                    QByteArray("<html><body>Passerelle d\xe9"
                                                               "faillante</body></html>"),
                                                    "text/html; charset=iso-8859-1");
    QTest::newRow("no content") << QStringLiteral("/api/products/5") << Answer::empty(204);
    QTest::newRow("status outside Qt's table")
        << QStringLiteral("/api/products") << Answer::raw(299, "odd", "text/plain");
    // Overrides are public: a demo route answers what the test says, without a token.
    QTest::newRow("replaces a demo route")
        << QStringLiteral("/api/me/context") << Answer::problem(500, {}, QStringLiteral("Panne"));
}

void StandinCoreTest::overrideAnswers()
{
    QFETCH(QString, path);
    QFETCH(Answer, answer);
    // No token is sent in this test, so each row also relies on overrides being open to everyone.
    m_server->answerWith("GET", path, answer);

    const ClientReply reply = m_client->get(path);
    QCOMPARE(reply.status, answer.status);
    QCOMPARE(reply.body, answer.body);
    QCOMPARE(reply.header("Content-Type"), answer.contentType);
    // Only the headers named in the answer are compared; others that the server adds are ignored.
    for (const auto& [name, value] : answer.headers)
        QCOMPARE(reply.header(name), value);
    QCOMPARE(m_server->lastRequest().status, answer.status);
}

void StandinCoreTest::unmatchedRequests_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("underBasePath");

    QTest::newRow("unknown path") << QByteArray("GET") << QStringLiteral("/api/nope") << 404 << true;
    // The path exists for another method, hence 405 and not 404. No token is sent either, so the
    // method is judged before access, or this would be 401.
    QTest::newRow("known path, other method")
        << QByteArray("DELETE") << QStringLiteral("/api/me/context") << 405 << true;
    // Slashes are not merged: what remains after the base path is "//api/me/context", which is no
    // known route although it is still under the base.
    QTest::newRow("double slash after the base")
        << QByteArray("GET") << QStringLiteral("//api/me/context") << 404 << true;
}

void StandinCoreTest::unmatchedRequests()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, url);
    QFETCH(int, status);
    QFETCH(bool, underBasePath);

    const ClientReply reply = m_client->send(method, url);
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.header("Content-Type"), QByteArray("application/problem+json"));
    const QJsonObject problem = reply.json();
    QCOMPARE(problem.value(QStringLiteral("status")).toInt(), status);
    // The problem body names the raw path, including the base path.
    QCOMPARE(problem.value(QStringLiteral("path")).toString(), m_server->lastRequest().rawPath);
    QCOMPARE(m_server->lastRequest().underBasePath, underBasePath);
}

void StandinCoreTest::pathPlaceholders()
{
    // The placeholder's value reaches the handler through pathParams under the name between the
    // braces.
    m_server->route(
        "GET", QStringLiteral("/api/items/{id}"),
        [](const HttpRequest& request) {
            return Answer::json(200,
                QJsonObject { { QStringLiteral("id"), request.pathParams.value(QStringLiteral("id")) } });
        },
        StandinServer::Access::Public);
    // Registered after the {id} route, which would match this path too; the fixed path must win
    // all the same.
    m_server->answerWith("GET", QStringLiteral("/api/items/special"),
        Answer::json(200, QJsonObject { { QStringLiteral("special"), true } }));

    QCOMPARE(m_client->get(QStringLiteral("/api/items/42")).json().value(QStringLiteral("id")).toString(),
        QStringLiteral("42"));
    QVERIFY(
        m_client->get(QStringLiteral("/api/items/special")).json().value(QStringLiteral("special")).toBool());
    // A placeholder covers exactly one segment, so the extra "/lines" leaves no match.
    QCOMPARE(m_client->get(QStringLiteral("/api/items/42/lines")).status, 404);
    // An encoded "/" belongs to its segment.
    QCOMPARE(m_client->get(QStringLiteral("/api/items/FAC%2F2026%2F7"))
                 .json()
                 .value(QStringLiteral("id"))
                 .toString(),
        QStringLiteral("FAC/2026/7"));

    // The result tells whether there was a route to remove, so the same call returns false the
    // second time.
    QVERIFY(m_server->removeRoute("GET", QStringLiteral("/api/items/{id}")));
    QCOMPARE(m_client->get(QStringLiteral("/api/items/42")).status, 404);
    QVERIFY(!m_server->removeRoute("GET", QStringLiteral("/api/items/{id}")));
    // The routes registered after the removed one are still found, replaced and removed.
    QVERIFY(
        m_client->get(QStringLiteral("/api/items/special")).json().value(QStringLiteral("special")).toBool());
    // Answering the same method and path again replaces the earlier answer instead of adding a
    // second route: 200 with a body becomes 204.
    m_server->answerWith("GET", QStringLiteral("/api/items/special"), Answer::empty(204));
    QCOMPARE(m_client->get(QStringLiteral("/api/items/special")).status, 204);
    // The method is given in lower case here and must still find the route registered as GET.
    QVERIFY(m_server->removeRoute("get", QStringLiteral("/api/items/special")));
    QCOMPARE(m_client->get(QStringLiteral("/api/items/special")).status, 404);
}

void StandinCoreTest::aRouteRefusesAUserWithoutItsRight_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("status");
    QTest::newRow("holds it") << QStringLiteral("admin") << 200;
    QTest::newRow("lacks it") << QStringLiteral("caissier") << 403;
    // The right does not hold back this user name, which the test makes up for itself; it gets 200
    // where the cashier gets 403.
    QTest::newRow("a test's own user") << QStringLiteral("someone") << 200;
}

// A route naming a right runs only for a user of the store who holds it.
void StandinCoreTest::aRouteRefusesAUserWithoutItsRight()
{
    QFETCH(QString, user);
    QFETCH(int, status);
    bool ran = false;
    // The handler holds a reference to a local, so no request may reach this route after the slot
    // returns; cleanup() drops the server before the next row starts.
    m_server->route("POST", QStringLiteral("/api/guarded/{id}"), [&ran](const HttpRequest&) {
        ran = true;
        return Answer::json(200, QJsonObject {});
    });
    // The right is attached by the same method and pattern the route was registered with, not by
    // the path of an actual request.
    m_server->requirePermission(
        "POST", QStringLiteral("/api/guarded/{id}"), QStringLiteral("SUPPLIER_PAYMENT_CANCEL"));
    const QString token = m_server->issueToken(QStringLiteral("demo"), user);
    const ClientReply reply = m_client->send("POST", QStringLiteral("/api/guarded/7"), "{}",
        { { "Authorization", QByteArray("Bearer ") + token.toUtf8() } });
    QCOMPARE(reply.status, status);
    // On refusal the handler must not have run at all: a 403 sent after the work was done would be
    // wrong.
    QCOMPARE(ran, status == 200);
    if (status == 403)
        QCOMPARE(reply.json().value(QStringLiteral("code")).toString(), QStringLiteral("ACCESS_DENIED"));
}

void StandinCoreTest::protectedRoutes_data()
{
    // A null string, as in the first row, leaves the header out.
    QTest::addColumn<QString>("authorization"); // "{token}" stands for a token issued for "demo"
    QTest::addColumn<QByteArray>("tenant"); // empty: no tenant header
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("authError");

    QTest::newRow("no token") << QString() << QByteArray("demo") << 401 << QByteArray();
    QTest::newRow("unknown token") << QStringLiteral("Bearer nope") << QByteArray("demo") << 401
                                   << QByteArray();
    // The token itself is valid here; it is the scheme that gets the request refused.
    QTest::newRow("other scheme") << QStringLiteral("Basic {token}") << QByteArray() << 401 << QByteArray();
    QTest::newRow("scheme only") << QStringLiteral("Bearer ") << QByteArray() << 401 << QByteArray();
    QTest::newRow("same tenant") << QStringLiteral("Bearer {token}") << QByteArray("demo") << 200
                                 << QByteArray();
    // The tenant header is optional once there is a token, but if sent it must name the token's
    // company.
    QTest::newRow("no tenant header")
        << QStringLiteral("Bearer {token}") << QByteArray() << 200 << QByteArray();
    QTest::newRow("scheme in lower case")
        << QStringLiteral("bearer {token}") << QByteArray() << 200 << QByteArray();
    QTest::newRow("other tenant") << QStringLiteral("Bearer {token}") << QByteArray("shop01") << 403
                                  << QByteArray("TENANT_MISMATCH");
    // Company names are compared with their case, so "DEMO" is another company than "demo".
    QTest::newRow("tenant in capitals")
        << QStringLiteral("Bearer {token}") << QByteArray("DEMO") << 403 << QByteArray("TENANT_MISMATCH");
}

void StandinCoreTest::protectedRoutes()
{
    QFETCH(QString, authorization);
    QFETCH(QByteArray, tenant);
    QFETCH(int, status);
    QFETCH(QByteArray, authError);

    QString seenBy;
    // No access argument is given, and such a route demands a token; the routes in other tests
    // that work without one pass Access::Public.
    m_server->route("GET", QStringLiteral("/api/probe"), [&seenBy](const HttpRequest& request) {
        // The session is read without a check because access is settled before the handler is
        // called.
        seenBy = request.session->username;
        return Answer::json(200, QJsonObject {});
    });
    const QString token = m_server->issueToken(QStringLiteral("demo"), QStringLiteral("admin"));
    RequestHeaders headers;
    // isNull() and not isEmpty(), so only a null cell drops the header. The placeholder is
    // replaced in this row's own copy of the text.
    if (!authorization.isNull())
        headers.append({ "Authorization", authorization.replace(QLatin1String("{token}"), token).toUtf8() });
    if (!tenant.isEmpty())
        headers.append({ "X-TenantID", tenant });

    const ClientReply reply = m_client->get(QStringLiteral("/api/probe"), headers);
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.header("x-auth-error"), authError);
    if (status == 200) {
        QCOMPARE(seenBy, QStringLiteral("admin"));
        return;
    }
    // Still empty, which proves that the refused request never got to the handler.
    QVERIFY(seenBy.isEmpty());
    QCOMPARE(reply.header("Content-Type"), QByteArray("application/problem+json"));
    QCOMPARE(reply.json().value(QStringLiteral("status")).toInt(), status);
}

void StandinCoreTest::delayedAnswer()
{
    m_server->answerAfter("GET", QStringLiteral("/api/slow"), 300,
        Answer::json(200, QJsonObject { { QStringLiteral("late"), true } }));
    QElapsedTimer clock;
    // Started before the request, so the measured time cannot be shorter than the server's delay.
    clock.start();
    const std::unique_ptr<QNetworkReply> reply = m_client->start("GET", QStringLiteral("/api/slow"));

    // The QTRY macros run the event loop while they wait, and without it the request would not
    // even be sent.
    QTRY_COMPARE(m_server->requestsTo(QStringLiteral("/api/slow")).size(), 1);
    QVERIFY(!reply->isFinished());
    // A request is logged on arrival with status 0, and the entry gets its real status once the
    // answer goes out.
    QCOMPARE(m_server->lastRequest().status, 0);

    QTRY_VERIFY(reply->isFinished());
    // 10 ms below the 300 ms asked for, as a timer may fire slightly early.
    QVERIFY(clock.elapsed() >= 290);
    const ClientReply answer = StandinClient::collect(*reply);
    QCOMPARE(answer.status, 200);
    QVERIFY(answer.json().value(QStringLiteral("late")).toBool());
    QCOMPARE(m_server->lastRequest().status, 200);
}

void StandinCoreTest::heldAnswersReleasedTogether()
{
    m_server->holdAnswers("GET", QStringLiteral("/api/products"));
    const std::unique_ptr<QNetworkReply> first = m_client->start("GET", QStringLiteral("/api/products"));
    const std::unique_ptr<QNetworkReply> second = m_client->start("GET", QStringLiteral("/api/products"));

    // Both requests must have arrived before the release, or it would answer fewer than two and
    // the count below would fail.
    QTRY_COMPARE(m_server->heldCount(), 2);
    QVERIFY(!first->isFinished());
    QVERIFY(!second->isFinished());

    // One answer goes to all held requests and the number answered is returned. This reproduces
    // several calls in flight that are refused at the same moment.
    QCOMPARE(m_server->releaseHeld(Answer::problem(401, {}, QStringLiteral("Expiré"))), 2);
    QTRY_VERIFY(first->isFinished() && second->isFinished());
    QCOMPARE(StandinClient::collect(*first).status, 401);
    QCOMPARE(StandinClient::collect(*second).status, 401);
    QCOMPARE(m_server->heldCount(), 0);
}

void StandinCoreTest::answerAfterClientLeft()
{
    QSignalSpy answered(m_server.get(), &StandinServer::requestAnswered);
    m_server->holdAnswers("GET", QStringLiteral("/api/slow"));
    std::unique_ptr<QNetworkReply> reply = m_client->start("GET", QStringLiteral("/api/slow"));
    QTRY_COMPARE(m_server->heldCount(), 1);
    reply->abort();
    reply.reset();
    // The server learns of the closed connection only through the event loop, so the count drops a
    // little later and has to be waited for.
    QTRY_COMPARE(m_server->heldCount(), 0);

    // Writing to the closed connection is skipped and the server goes on.
    QCOMPARE(m_server->releaseHeld(Answer::json(200, QJsonObject {})), 0);
    // An answer nobody received does not count as given: no signal is sent and the log entry keeps
    // status 0.
    QCOMPARE(answered.count(), 0);
    QCOMPARE(m_server->lastRequest().status, 0);
    QCOMPARE(m_client->get(QStringLiteral("/api/nope")).status, 404);
}

void StandinCoreTest::streamedEvents()
{
    m_server->streamAt("GET", QStringLiteral("/api/events"));
    const std::unique_ptr<QNetworkReply> reply
        = m_client->start("GET", QStringLiteral("/api/events"), {}, { { "Accept", "text/event-stream" } });
    QByteArray received;
    int chunks = 0;
    // readAll() takes only what has arrived so far, so the text is gathered piece by piece and the
    // pieces are counted.
    connect(reply.get(), &QNetworkReply::readyRead, this, [&] {
        received += reply->readAll();
        ++chunks;
    });

    QTRY_COMPARE(m_server->openStreams(QStringLiteral("/api/events")).size(), 1);
    // The shared pointer keeps the stream object alive for this test even after the server has
    // taken it off its list.
    const std::shared_ptr<EventStream> stream = m_server->openStreams().first();
    // Status and headers arrive before any event is sent, so a client can tell that the stream is
    // open while it is still silent.
    QTRY_COMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(reply->rawHeader("Content-Type"), QByteArray("text/event-stream"));

    // The arguments are data, event name and id, while on the wire the data comes last and a blank
    // line ends the event.
    stream->sendEvent(R"({"id":1})", "notification", "1");
    const QByteArray firstEvent = "event: notification\nid: 1\ndata: {\"id\":1}\n\n";
    QTRY_COMPARE(received, firstEvent);
    QVERIFY(!reply->isFinished());

    // Without a name or id those lines are left out, and each line of the data gets its own
    // "data:" prefix, as the event stream format demands.
    stream->sendEvent("line one\nline two");
    QTRY_COMPARE(received, firstEvent + "data: line one\ndata: line two\n\n");
    // At least two pieces show that the events went out as they were sent and were not saved up
    // until the stream closed.
    QVERIFY(chunks >= 2);
    QVERIFY(!reply->isFinished());

    stream->close();
    QTRY_VERIFY(reply->isFinished());
    // close() ends the answer properly, so the client sees no error, unlike abort() in
    // streamDropped().
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QVERIFY(m_server->openStreams().isEmpty());
}

void StandinCoreTest::streamDropped()
{
    m_server->streamAt("GET", QStringLiteral("/api/events"));
    const std::unique_ptr<QNetworkReply> reply = m_client->start("GET", QStringLiteral("/api/events"));
    QTRY_COMPARE(m_server->openStreams().size(), 1);
    m_server->openStreams().first()->sendComment("ping");
    // Waiting for the first bytes makes sure that the break comes in the middle of an answer
    // already under way.
    QTRY_VERIFY(reply->bytesAvailable() > 0);

    m_server->openStreams().first()->abort();
    QTRY_VERIFY(reply->isFinished());
    QVERIFY(reply->error() != QNetworkReply::NoError);
    QVERIFY(m_server->openStreams().isEmpty());
}

void StandinCoreTest::serverGoneWithPendingAnswers()
{
    m_server->streamAt("GET", QStringLiteral("/api/events"));
    // One minute is far longer than the QTRY macros wait by default, so this request can finish in
    // time only because the server goes away.
    m_server->answerAfter("GET", QStringLiteral("/api/slow"), 60000, Answer::empty());
    m_server->holdAnswers("GET", QStringLiteral("/api/held"));
    const std::unique_ptr<QNetworkReply> stream = m_client->start("GET", QStringLiteral("/api/events"));
    const std::unique_ptr<QNetworkReply> slow = m_client->start("GET", QStringLiteral("/api/slow"));
    const std::unique_ptr<QNetworkReply> held = m_client->start("GET", QStringLiteral("/api/held"));
    // All three must have reached the server before it is destroyed, or the test would only show
    // refused connections.
    QTRY_COMPARE(m_server->requests().size(), 3);
    QTRY_COMPARE(m_server->openStreams().size(), 1);

    // From here on m_server is null and must not be used in this slot.
    m_server.reset();
    QTRY_VERIFY(stream->isFinished() && slow->isFinished() && held->isFinished());
    // The two requests that never got an answer must end with an error; for the stream it is
    // enough that it finishes.
    QVERIFY(slow->error() != QNetworkReply::NoError);
    QVERIFY(held->error() != QNetworkReply::NoError);
}

void StandinCoreTest::faultWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read"); // Fault::describe(); empty: refused
    // A fault reads as method, path pattern, fault word and an optional count. describe() gives
    // the normal form, here with the method in capitals and the default count 1 written out.
    QTest::newRow("reset, once by default") << "post /api/cart-item/** reset"
                                            << "POST /api/cart-item/** reset 1";
    QTest::newRow("hold, twice") << "PATCH /api/cart-item/*/shopping-cart/* hold=30 2"
                                 << "PATCH /api/cart-item/*/shopping-cart/* hold=30 2";
    QTest::newRow("wait, once") << "POST /api/sales/*/validate wait=5"
                                << "POST /api/sales/*/validate wait=5 1";
    QTest::newRow("wait without seconds") << "POST /api/x wait"
                                          << "";
    // A * as method takes any method, and a count of 0 means every request with no limit.
    QTest::newRow("any method, every request") << "* /api/shopping-cart/** status=409 0"
                                               << "* /api/shopping-cart/** status=409 0";
    QTest::newRow("drop") << "DELETE /api/cart-item/{id} drop"
                          << "DELETE /api/cart-item/{id} drop 1";
    QTest::newRow("endless pages") << "GET /api/debts pages=endless 0"
                                   << "GET /api/debts pages=endless 0";
    QTest::newRow("a page repeated") << "POST /api/products/search pages=repeat"
                                     << "POST /api/products/search pages=repeat 1";
    QTest::newRow("unknown pages") << "GET /api/debts pages=some"
                                   << "";
    QTest::newRow("malformed") << "POST /api/x malformed"
                               << "POST /api/x malformed 1";
    QTest::newRow("no fault") << "POST /api/x"
                              << "";
    QTest::newRow("unknown fault") << "POST /api/x explode"
                                   << "";
    // 42 is a number but no HTTP status, so it is refused when read and not when the fault is
    // used.
    QTest::newRow("status out of range") << "POST /api/x status=42"
                                         << "";
    QTest::newRow("hold without seconds") << "POST /api/x hold"
                                          << "";
    QTest::newRow("relative path") << "POST api/x reset"
                                   << "";
    QTest::newRow("times not a number") << "POST /api/x reset often"
                                        << "";
}

void StandinCoreTest::faultWords()
{
    QFETCH(QString, text);
    QFETCH(QString, read);
    QString error;
    const std::optional<Fault> fault = Fault::parse(text, &error);
    // A refused text becomes an empty string, which is what the rows with an empty second column
    // expect.
    QCOMPARE(fault ? fault->describe() : QString(), read);
    // The error text must be set exactly when no fault is returned, never together with one.
    QCOMPARE(error.isEmpty(), fault.has_value());
}

void StandinCoreTest::faultsTakeTheirRequests_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("taken"); // the fault applies to the request
    QTest::addColumn<int>("status"); // of the answer; 0: none came
    QTest::addColumn<bool>("carriedOut"); // the route ran
    QTest::addColumn<bool>("json"); // the answer's body reads as JSON
    // With reset the route does its work and only the answer is lost; with drop the route never
    // runs. The client sees status 0 both times. The count 0 keeps the fault in force should the
    // request be sent a second time.
    QTest::newRow("reset") << "POST /api/faulty reset 0" << true << 0 << true << false;
    QTest::newRow("drop") << "POST /api/faulty drop 0" << true << 0 << false << false;
    QTest::newRow("status 409") << "POST /api/faulty status=409" << true << 409 << false << true;
    // The route runs and its status 201 is kept; only the body is spoiled.
    QTest::newRow("malformed") << "POST /api/faulty malformed" << true << 201 << true << false;
    QTest::newRow("hold") << "POST /api/faulty hold=1" << true << 201 << true << true;
    QTest::newRow("any method, the rest of the path")
        << "* /api/** status=503" << true << 503 << false << true;
    QTest::newRow("another method") << "GET /api/faulty status=500" << false << 201 << true << true;
    // The * stands for one more segment, which /api/faulty does not have, so the request passes
    // untouched.
    QTest::newRow("another path") << "POST /api/faulty/* status=500" << false << 201 << true << true;
}

// Real requests through each fault; a fault taken once lets the next request through.
void StandinCoreTest::faultsTakeTheirRequests()
{
    QFETCH(QString, fault);
    QFETCH(bool, taken);
    QFETCH(int, status);
    QFETCH(bool, carriedOut);
    QFETCH(bool, json);
    int ran = 0;
    m_server->route(
        "POST", QStringLiteral("/api/faulty"),
        [&ran](const HttpRequest&) {
            ++ran;
            // The running number is part of the answer, but the checks below look only at whether
            // the body is an object.
            return Answer::json(201, QJsonObject { { QStringLiteral("stored"), ran } });
        },
        StandinServer::Access::Public);
    // Dereferenced without a check, so the first column must hold texts that Fault::parse accepts.
    m_server->faults().add(*Fault::parse(fault));
    QSignalSpy applied(m_server.get(), &StandinServer::faultApplied);

    QElapsedTimer clock;
    clock.start();
    const ClientReply answer = m_client->send("POST", QStringLiteral("/api/faulty"), "{}");
    QCOMPARE(answer.status, status);
    // Tested as more than zero and not as exactly one, so a request sent again by the network
    // layer does not fail the row.
    QCOMPARE(ran > 0, carriedOut);
    // When no answer came, the body is empty and does not parse, which gives the false expected
    // for reset and drop.
    QCOMPARE(QJsonDocument::fromJson(answer.body).isObject(), json);
    QCOMPARE(applied.count() > 0, taken);
    // A little under the full second of hold=1, to allow for timer tolerance.
    if (fault.contains(QLatin1String("hold")))
        QVERIFY(clock.elapsed() >= 950);
    if (status == 409)
        QCOMPARE(answer.json().value(QStringLiteral("code")).toString(), QStringLiteral("STANDIN_FAULT"));

    // Rows without a lasting fault also check that the route gives its own 201 once the list is
    // cleared. Clearing matters for the rows whose fault matched nothing and is still waiting.
    if (!fault.endsWith(QLatin1String(" 0"))) {
        m_server->faults().clear();
        QCOMPARE(m_client->send("POST", QStringLiteral("/api/faulty"), "{}").status, 201);
    }
}

void StandinCoreTest::faultsFromTheDevRoute()
{
    const QByteArray fault
        = R"({"method": "post", "path": "/api/faulty", "fault": "status=500", "times": 2})";
    // Sent without a token: the dev route is open, and the method given as "post" is listed as
    // POST.
    const ClientReply added = m_client->send("POST", QStringLiteral("/dev/faults"), fault);
    QCOMPARE(added.status, 201);
    const QJsonArray listed = m_client->get(QStringLiteral("/dev/faults")).json().value("faults").toArray();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().toObject().value("method").toString(), QStringLiteral("POST"));
    QCOMPARE(listed.first().toObject().value("fault").toString(), QStringLiteral("status=500"));
    // The fault comes before the route, even one registered later: with times 2 the first two
    // requests get 500 and the third reaches the 200 given here.
    m_server->answerWith("POST", QStringLiteral("/api/faulty"), Answer::json(200, QJsonObject {}));
    QCOMPARE(m_client->send("POST", QStringLiteral("/api/faulty"), "{}").status, 500);
    QCOMPARE(m_client->send("POST", QStringLiteral("/api/faulty"), "{}").status, 500);
    QCOMPARE(m_client->send("POST", QStringLiteral("/api/faulty"), "{}").status, 200);

    // A fault on every path leaves the switch itself alone.
    const QJsonObject everywhere { { QStringLiteral("method"), QStringLiteral("*") },
        { QStringLiteral("path"), QStringLiteral("/**") },
        { QStringLiteral("fault"), QStringLiteral("drop") }, { QStringLiteral("times"), QJsonValue(0) } };
    QCOMPARE(m_client->send("POST", QStringLiteral("/dev/faults"), QJsonDocument(everywhere).toJson()).status,
        201);
    // If the drop on every path also caught this request, nothing could lift the fault over HTTP
    // any more.
    QCOMPARE(m_client->send("DELETE", QStringLiteral("/dev/faults")).status, 204);
    QVERIFY(m_server->faults().faults().isEmpty());
    QCOMPARE(m_client->send("POST", QStringLiteral("/api/faulty"), "{}").status, 200);

    const ClientReply refused
        = m_client->send("POST", QStringLiteral("/dev/faults"), R"({"path": "/api/x", "fault": "explode"})");
    QCOMPARE(refused.status, 400);
    // The problem's detail must carry the reason, so that a mistyped fault can be put right from
    // the answer alone.
    QVERIFY(refused.json().value("detail").toString().contains(QStringLiteral("unknown fault")));
}

void StandinCoreTest::csvCellsNeverRunAsFormulas_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QByteArray>("line");
    // Cells are joined with semicolons and the line ends with CR and LF.
    QTest::newRow("plain") << QStringList { "Atlas SA", "12.500" } << QByteArray("Atlas SA;12.500\r\n");
    // Two rules meet here: the leading = gets an apostrophe in front, and the quotes inside the
    // cell are doubled and the whole cell quoted. The apostrophe therefore ends up inside the
    // outer quotes.
    QTest::newRow("a formula") << QStringList { "=HYPERLINK(\"http://x\")", "1" }
                               << QByteArray("\"'=HYPERLINK(\"\"http://x\"\")\";1\r\n");
    // -2+3 starts like a number but is not one as a whole, so it gets the apostrophe.
    QTest::newRow("plus, minus, at") << QStringList { "+cmd", "-2+3", "@SUM(A1)" }
                                     << QByteArray("'+cmd;'-2+3;'@SUM(A1)\r\n");
    // A spreadsheet may skip a leading tab and then see the =, so a tab counts as a risky first
    // character too.
    QTest::newRow("a tab first") << QStringList { "\t=1" } << QByteArray("'\t=1\r\n");
    // A sign followed by nothing but a number, with a decimal point or comma, stays as it is, so
    // amounts can still be summed.
    QTest::newRow("numbers stay numbers")
        << QStringList { "-12.000", "+3", "-4,5" } << QByteArray("-12.000;+3;-4,5\r\n");
    // An unquoted semicolon would split this name into two columns.
    QTest::newRow("a separator quoted") << QStringList { "Dar; Salam" } << QByteArray("\"Dar; Salam\"\r\n");
}

// Every export of the stand-in writes its lines so: a name never opens as a formula.
void StandinCoreTest::csvCellsNeverRunAsFormulas()
{
    QFETCH(QStringList, cells);
    QFETCH(QByteArray, line);
    QCOMPARE(csvLine(cells), line);
}

// Supplies a main() with an event loop but without a GUI, which is enough for the sockets and
// timers used here and lets the tests run without a display.
QTEST_GUILESS_MAIN(StandinCoreTest)
#include "test_standin_core.moc"
