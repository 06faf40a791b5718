/*
 * Drives the HTTP client against a scripted local server, and against bare sockets where a peer
 * must misbehave, and checks what callers get back: a decoded value, an ApiError or, below the
 * mapping layer, a TransportError. Each test first scripts an answer by method and path, then runs
 * the client's coroutine to its end with awaitTask or apiErrorOf, and may then read the server's
 * request log or the queued performance lines. The two table tests take their rows from the
 * matching _data slots. The fixture holds the server, the client and the client's collaborators,
 * and tests that need other limits replace it or build a second client from its parts.
 */
#include "support/http_fixture.h"

#include "core/network/cancel_token.h"
#include "core/util/json_read.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <limits>

using namespace zantiro;
using namespace zantiro::test;
using standin::Answer;

namespace {

// A success leaves error empty, a failure leaves result empty. The "done" text gives deleteVoid,
// which returns nothing, a result that can be told from a failure.
struct Outcome {
    QByteArray result; // compact JSON, the bytes, or "done"
    std::optional<ApiError> error;
};

// Picks the client call by name so that one table can cover all of the operations. A name that
// matches no branch, such as "bytes", ends in getBytes. Only ApiError becomes an Outcome; another
// exception, such as JsonTypeError, leaves this function and fails the test.
Outcome run(DioClient& client, const QString& op, const QString& path)
{
    const auto json = [](const QJsonValue& v) { return RequestData(v).toBytes(); };
    const QJsonObject body { { QStringLiteral("n"), 1 } };
    try {
        if (op == QLatin1StringView("get"))
            return { json(awaitTask(client.getJson(path))), {} };
        if (op == QLatin1StringView("post"))
            return { json(awaitTask(client.postJson(path, body))), {} };
        if (op == QLatin1StringView("put"))
            return { json(awaitTask(client.putJson(path, body))), {} };
        if (op == QLatin1StringView("patch"))
            return { json(awaitTask(client.patchJson(path, body))), {} };
        if (op == QLatin1StringView("delete")) {
            awaitTask(client.deleteVoid(path));
            return { "done", {} };
        }
        return { awaitTask(client.getBytes(path)), {} };
    } catch (const ApiError& error) {
        return { {}, error };
    }
}

// Has to agree with the verbs behind run(), because the server's answers and its log are looked up
// by method and path. Both "get" and "bytes" fall through to GET.
QByteArray methodOf(const QString& op)
{
    if (op == QLatin1StringView("post"))
        return "POST";
    if (op == QLatin1StringView("put"))
        return "PUT";
    if (op == QLatin1StringView("patch"))
        return "PATCH";
    if (op == QLatin1StringView("delete"))
        return "DELETE";
    return "GET";
}

} // namespace

class TestDioClient : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each test function and again before each data row, so a row starts
    // with an empty request log and no scripted answers left from the row before.
    void init() { m_f = std::make_unique<HttpFixture>(); }
    void cleanup() { m_f.reset(); }

    void acceptedStatuses_data();
    void acceptedStatuses();
    void errorBodies_data();
    void errorBodies();
    void closedPortIsConnectionError();
    void connectionTimeout();
    void receiveTimeout();
    void sendTimeoutEndsABodyTheServerNeverReads();
    void slowUploadIsNotAReceiveTimeout();
    void receiveTimeoutCanBeSwitchedOff();
    void resultShapes();
    void urlAndQueryAreBuiltAsText();
    void requestBodyAndDefaultHeaders();
    void malformedJsonOnSuccess();
    void cancellation();
    void rawPipelineFailsWithTransportErrors();

private:
    // Tests that need a shorter receive limit assign a new fixture here. The new one is built
    // before the old one is destroyed, so references taken from the old one must not be kept
    // across the assignment.
    std::unique_ptr<HttpFixture> m_f;
};

void TestDioClient::acceptedStatuses_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("result"); // empty: an ApiError is expected
    // An empty cell also matches an error that has no code at all, since the test reads it through
    // value_or; the detail column works the same way.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("detail");

    const QByteArray obj = R"({"id":5})";
    QTest::newRow("getJson 200") << "get" << 200 << obj << obj << ""
                                 << "";
    // A JSON read needs a body, so 204 is an error here although it is a success for deleteVoid
    // below. With nothing to parse, the detail is the reason phrase.
    QTest::newRow("getJson 204") << "get" << 204 << QByteArray() << QByteArray() << "HTTP_ERROR"
                                 << "No Content";
    // Accepted by the transport, refused by the operation: the body is read as an error body.
    QTest::newRow("getJson 201") << "get" << 201 << obj << QByteArray() << ""
                                 << "";
    QTest::newRow("postJson 201") << "post" << 201 << obj << obj << ""
                                  << "";
    QTest::newRow("postJson 200") << "post" << 200 << obj << obj << ""
                                  << "";
    QTest::newRow("postJson 204") << "post" << 204 << QByteArray() << QByteArray() << "HTTP_ERROR"
                                  << "No Content";
    QTest::newRow("putJson 201") << "put" << 201 << obj << obj << ""
                                 << "";
    QTest::newRow("patchJson 200") << "patch" << 200 << obj << obj << ""
                                   << "";
    QTest::newRow("deleteVoid 200") << "delete" << 200 << QByteArray() << QByteArray("done") << ""
                                    << "";
    QTest::newRow("deleteVoid 204") << "delete" << 204 << QByteArray() << QByteArray("done") << ""
                                    << "";
    // Being in the 2xx range is not enough: deleteVoid takes 200 and 204 in this table, and 202
    // comes back as an error carrying its own reason phrase.
    QTest::newRow("deleteVoid 202") << "delete" << 202 << QByteArray() << QByteArray() << "HTTP_ERROR"
                                    << "Accepted";
    QTest::newRow("getBytes 200") << "bytes" << 200 << QByteArray("%PDF-1.4") << QByteArray("%PDF-1.4") << ""
                                  << "";
    // The status is fine but no bytes arrived, which getBytes reports as an error. The error
    // therefore carries status 200 and the phrase "OK".
    QTest::newRow("getBytes 200 empty") << "bytes" << 200 << QByteArray() << QByteArray() << "HTTP_ERROR"
                                        << "OK";
}

void TestDioClient::acceptedStatuses()
{
    QFETCH(QString, op);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, result);
    QFETCH(QString, code);
    QFETCH(QString, detail);

    const QString path = QStringLiteral("/api/status");
    // An empty body column selects an answer without content; otherwise the bytes go out
    // unchanged, typed as PDF for getBytes and as JSON for the rest.
    m_f->server.answerWith(methodOf(op), path,
        body.isEmpty() ? Answer::empty(status)
                       : Answer::raw(status, body,
                           op == QLatin1StringView("bytes") ? "application/pdf" : "application/json"));
    const Outcome outcome = run(*m_f->client, op, path);

    // Exactly one request must have arrived with this verb and path. A silent retry would give 2,
    // a wrong verb or path 0.
    QCOMPARE(m_f->server.requestsTo(path, methodOf(op)).size(), 1);
    // The result column decides which half of the test applies. The return keeps a successful row
    // away from the error checks, which would dereference an empty optional.
    if (!result.isEmpty()) {
        // The message reads the error only if there is one, so the expression is valid whether or
        // not the macro evaluates it on success.
        QVERIFY2(!outcome.error, qPrintable(outcome.error ? outcome.error->toString() : QString()));
        QCOMPARE(outcome.result, result);
        return;
    }
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->status(), std::optional<int>(status));
    QCOMPARE(outcome.error->code().value_or(QString()), code);
    QCOMPARE(outcome.error->detail().value_or(QString()), detail);
}

void TestDioClient::errorBodies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    // Kept apart from the HTTP status because a body may name its own: the "wrapped error" row is
    // sent as 400 and must be reported as 422.
    QTest::addColumn<int>("errStatus");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail"); // a trailing "*" compares the beginning only
    QTest::addColumn<QString>("type");

    QTest::newRow("problem+json 404")
        << 404
        << QByteArray(
               R"({"type":"urn:not-found","title":"Not Found","status":404,"detail":"Article introuvable"})")
        << QByteArray("application/problem+json") << 404 << ""
        << "Not Found"
        << "Article introuvable"
        << "urn:not-found";
    // The body names no status, so the HTTP one is filled in while code and detail still come from
    // the body.
    QTest::newRow("500 without status") << 500 << QByteArray(R"({"code":"BOOM","detail":"Panne"})")
                                        << QByteArray("application/json") << 500 << "BOOM"
                                        << ""
                                        << "Panne"
                                        << "";
    // HTML gives no JSON object to read, so the code is the name of the transport failure and the
    // detail is the transport's own sentence instead of the page's text.
    QTest::newRow("HTML 502")
        << 502 << QByteArray("<html><body>Bad gateway</body></html>") << QByteArray("text/html") << 502
        << "badResponse"
        << ""
        << "Le serveur a répondu par le statut 502 (Bad Gateway), que cette requête n'accepte pas."
        << "";
    // The byte E9 opens a three-byte sequence in UTF-8, but a space follows, so the body is not
    // valid UTF-8. It must then be read as Latin-1, where E9 is "é", rather than be lost.
    QTest::newRow("Latin-1 body") << 400
                                  << QByteArray(
                                         "{\"code\":\"STOCK\",\"detail\":\"Quantit\xe9 insuffisante\"}")
                                  << QByteArray("application/json") << 400 << "STOCK"
                                  << "" << QStringLiteral("Quantité insuffisante") << "";
    // EF BF BD is valid UTF-8 for the replacement character U+FFFD. Decoding succeeds, and the
    // character must reach the user as a plain "?".
    QTest::newRow("U+FFFD member") << 409
                                   << QByteArray("{\"status\":409,\"detail\":\"Prix \xef\xbf\xbd revoir\"}")
                                   << QByteArray("application/json") << 409 << ""
                                   << ""
                                   << "Prix ? revoir"
                                   << "";
    // A status of the wrong JSON type discards the whole body, not just that member: its detail
    // must not appear, and the result is the same as for a body that is not an object.
    QTest::newRow("status as text") << 422 << QByteArray(R"({"status":"422","detail":"ignored"})")
                                    << QByteArray("application/json") << 422 << "badResponse"
                                    << ""
                                    << "Le serveur a répondu par le statut 422*"
                                    << "";
    // Code and detail are taken from the inner "error" object, its "message" becoming the detail,
    // while the outer status 422 replaces the HTTP 400.
    QTest::newRow("wrapped error") << 400
                                   << QByteArray(
                                          R"({"status":422,"error":{"code":"VAL","message":"Champ requis"}})")
                                   << QByteArray("application/json") << 422 << "VAL"
                                   << ""
                                   << "Champ requis"
                                   << "";
    QTest::newRow("malformed JSON") << 500 << QByteArray("{oops") << QByteArray("application/json") << 500
                                    << "badResponse"
                                    << ""
                                    << "Le serveur a répondu par le statut 500*"
                                    << "";
}

void TestDioClient::errorBodies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(int, errStatus);
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(QString, detail);
    QFETCH(QString, type);

    m_f->server.answerWith("GET", QStringLiteral("/api/fails"), Answer::raw(status, body, contentType));
    const std::optional<ApiError> error = apiErrorOf(m_f->client->getJson(QStringLiteral("/api/fails")));
    QVERIFY(error);
    QCOMPARE(error->status(), std::optional<int>(errStatus));
    QCOMPARE(error->code().value_or(QString()), code);
    QCOMPARE(error->title().value_or(QString()), title);
    QCOMPARE(error->type().value_or(QString()), type);
    // The star is cut off before comparing, so "Le serveur a répondu par le statut 422*" accepts
    // any text that begins with the part before the star.
    if (detail.endsWith(QLatin1Char('*')))
        QVERIFY2(
            error->detail().value_or(QString()).startsWith(detail.chopped(1)), qPrintable(error->toString()));
    else
        QCOMPARE(error->detail().value_or(QString()), detail);
}

void TestDioClient::closedPortIsConnectionError()
{
    // Listening without naming a port lets the system choose a free one. Closing the probe again
    // leaves a port number on which a connection should be refused at once.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();

    const std::optional<ApiError> error
        = apiErrorOf(m_f->client->getJson(QStringLiteral("http://127.0.0.1:%1/api/x").arg(port)));
    QVERIFY(error);
    // Failures that happen before any HTTP answer carry status 0, not an empty status; the timeout
    // and cancel tests rely on the same rule.
    QCOMPARE(error->status(), std::optional<int>(0));
    QCOMPARE(error->code(), std::optional<QString>(QStringLiteral("connectionError")));
    // Only the presence of a message is checked here, not its wording.
    QVERIFY(!error->detail().value_or(QString()).isEmpty());
}

void TestDioClient::connectionTimeout()
{
    // A listener that accepts nobody, its queue filled: the next connection never completes.
    QTcpServer deaf;
    // The backlog is handed to the system by listen(), so it must be set before that call to have
    // an effect.
    deaf.setListenBacklogSize(0);
    QVERIFY(deaf.listen(QHostAddress::LocalHost));
    deaf.pauseAccepting();
    // Owns the sockets until the test ends. Destroying one earlier would give up its place in the
    // queue, and the client's connection could then complete.
    std::vector<std::unique_ptr<QTcpSocket>> fillers;
    for (int i = 0; i < 3; ++i) {
        fillers.push_back(std::make_unique<QTcpSocket>());
        fillers.back()->connectToHost(QHostAddress::LocalHost, deaf.serverPort());
    }
    // Waiting also runs the event loop, which the fillers need in order to connect. Once the first
    // is connected, the queue has begun to fill.
    QTRY_VERIFY(fillers.front()->state() == QAbstractSocket::ConnectedState);
    // The second client borrows the fixture's collaborators, so its performance line lands in the
    // same queue that is read at the end of the test.
    DioClient client({ .preferences = m_f->preferences,
        .secureStore = m_f->secureStore,
        .performance = m_f->performance,
        .baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(deaf.serverPort()),
        .connectTimeout = std::chrono::milliseconds(200) });

    const std::optional<ApiError> error = apiErrorOf(client.getJson(QStringLiteral("/api/x")));
    QVERIFY(error);
    // If even the last filler got through, the queue never filled and a connect timeout cannot be
    // provoked on this system. The request must still have failed, but its code is then not
    // compared.
    if (fillers.back()->state() == QAbstractSocket::ConnectedState)
        QSKIP("this system completes connections beyond the listen queue");
    QCOMPARE(error->code(), std::optional<QString>(QStringLiteral("connectionTimeout")));
    QCOMPARE(error->status(), std::optional<int>(0));
    QVERIFY(m_f->performance.queuedLines().constLast().endsWith(
        QLatin1StringView(" status=TIMEOUT errorType=connectionTimeout")));
}

void TestDioClient::receiveTimeout()
{
    // Replaces the fixture made by init() with one whose limit is 150 ms. The answer is due after
    // 5000 ms, so the limit expires long before it.
    m_f = std::make_unique<HttpFixture>(std::chrono::milliseconds(150));
    m_f->server.answerAfter("GET", QStringLiteral("/api/slow"), 5000, Answer::json(200, QJsonObject()));

    const std::optional<ApiError> error = apiErrorOf(m_f->client->getJson(QStringLiteral("/api/slow")));
    QVERIFY(error);
    QCOMPARE(error->status(), std::optional<int>(0));
    QCOMPARE(error->code(), std::optional<QString>(QStringLiteral("receiveTimeout")));

    const QStringList lines = m_f->performance.queuedLines();
    // One failed request must leave one performance line; a second would mean the failure was
    // recorded twice.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(QLatin1StringView(" PERF HTTP_ERROR ")), qPrintable(lines.first()));
    QVERIFY(lines.first().contains(QLatin1StringView(" path=/api/slow ")));
    QVERIFY(lines.first().contains(QLatin1StringView(" status=TIMEOUT errorType=receiveTimeout")));
}

void TestDioClient::sendTimeoutEndsABodyTheServerNeverReads()
{
    // The system completes the connection and nobody ever reads it: the body stalls once the
    // socket buffers fill.
    QTcpServer deaf;
    QVERIFY(deaf.listen(QHostAddress::LocalHost));
    deaf.pauseAccepting();
    DioClient client({ .preferences = m_f->preferences,
        .secureStore = m_f->secureStore,
        .performance = m_f->performance,
        .baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(deaf.serverPort()) });
    // Only the send limit may end this request. A receive limit of zero is switched off, so it
    // cannot fire first and change the code under test.
    HttpOptions options;
    options.sendTimeout = std::chrono::milliseconds(300);
    options.receiveTimeout = std::chrono::milliseconds(0);
    // 64 MiB of ASCII is one byte per character once encoded, so about 67 million bytes must leave
    // the client, meant to be far more than the socket buffers hold.
    const QJsonObject body { { QStringLiteral("blob"), QString(64 * 1024 * 1024, QLatin1Char('x')) } };
    const std::optional<ApiError> error = apiErrorOf(
        client.postJson<QJsonValue>(QStringLiteral("/api/upload"), body, {}, std::move(options)));
    QVERIFY(error);
    QCOMPARE(error->code(), std::optional<QString>(QStringLiteral("sendTimeout")));
    QCOMPARE(error->status(), std::optional<int>(0));
}

void TestDioClient::slowUploadIsNotAReceiveTimeout()
{
    // Stops reading after the first bytes for well over the receive limit, then reads the rest
    // and answers at once: the upload outlasts the limit, the answer does not.
    QTcpServer slow;
    QVERIFY(slow.listen(QHostAddress::LocalHost));
    QTcpSocket* peer = nullptr;
    QByteArray received;
    // Full size of the request in bytes, head included; -1 until the head has been read. The
    // lambdas below share it, along with peer and received, by reference.
    qint64 expected = -1;
    // Collects the request and answers once it is complete. The size is worked out once, when the
    // blank line after the head is in: with that line at offset 150 and a length of 30, 150 + 4 +
    // 30 = 184 bytes are awaited. Lowercasing keeps the offsets, so a position found in the
    // lowered copy is valid in the original; 16 is the length of "content-length: ".
    const auto readAll = [&] {
        received += peer->readAll();
        const qsizetype headEnd = received.indexOf("\r\n\r\n");
        if (expected < 0 && headEnd >= 0) {
            const qsizetype at = received.toLower().indexOf("content-length: ");
            expected
                = headEnd + 4 + received.mid(at + 16, received.indexOf("\r\n", at) - at - 16).toLongLong();
        }
        if (expected >= 0 && received.size() >= expected) {
            // Puts the target out of reach, so that a later readyRead cannot write a second
            // answer.
            expected = std::numeric_limits<qint64>::max();
            peer->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n\r\n"
                        "{\"ok\":true}");
        }
    };
    connect(&slow, &QTcpServer::newConnection, this, [&] {
        peer = slow.nextPendingConnection();
        // Once Qt's own buffer is full it stops reading from the socket. Together with the smaller
        // system buffer set next, this makes the sender stall after a limited amount of data.
        peer->setReadBufferSize(64 * 1024);
        peer->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 64 * 1024);
        // 1200 ms is three times the client's 400 ms receive limit. With peer as the context
        // object, the callback does not run if the socket is gone by then.
        QTimer::singleShot(1200, peer, [&] {
            // Zero lifts the size limit, so the rest of the upload can flow in.
            peer->setReadBufferSize(0);
            connect(peer, &QTcpSocket::readyRead, peer, readAll);
            // Bytes that arrived during the pause have already raised their signal, so they are
            // read directly here instead of waiting for the next readyRead.
            readAll();
        });
    });
    DioClient client({ .preferences = m_f->preferences,
        .secureStore = m_f->secureStore,
        .performance = m_f->performance,
        .baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(slow.serverPort()),
        .receiveTimeout = std::chrono::milliseconds(400) });
    // Beyond what the system buffers between the two ends, so the upload does stall.
    const QJsonObject body { { QStringLiteral("blob"), QString(16 * 1024 * 1024, QLatin1Char('x')) } };
    // If the limit also counted the time spent sending, this would throw at about 400 ms, well
    // before the peer resumes reading.
    const QJsonObject answer = awaitTask(client.postJson<QJsonObject>(QStringLiteral("/api/upload"), body));
    QCOMPARE(answer.value("ok"), QJsonValue(true));
}

void TestDioClient::receiveTimeoutCanBeSwitchedOff()
{
    // The client's limit is 50 ms and the answer takes 300 ms, so without the per-request zero
    // below the call would end in receiveTimeout.
    m_f = std::make_unique<HttpFixture>(std::chrono::milliseconds(50));
    m_f->server.answerAfter(
        "GET", QStringLiteral("/api/slow"), 300, Answer::json(200, QJsonObject { { "ok", true } }));
    HttpOptions options;
    options.receiveTimeout = std::chrono::milliseconds(0);
    const QJsonObject answer
        = awaitTask(m_f->client->getJson<QJsonObject>(QStringLiteral("/api/slow"), {}, std::move(options)));
    QCOMPARE(answer.value("ok"), QJsonValue(true));
}

void TestDioClient::resultShapes()
{
    DioClient& client = *m_f->client;
    m_f->server.answerWith("GET", QStringLiteral("/api/array"), Answer::json(200, QJsonArray { 1, 2 }));
    m_f->server.answerWith(
        "GET", QStringLiteral("/api/object"), Answer::json(200, QJsonObject { { "a", 1 } }));
    m_f->server.answerWith("GET", QStringLiteral("/api/text"), Answer::raw(200, "bonjour", "text/plain"));
    m_f->server.answerWith(
        "GET", QStringLiteral("/api/code"), Answer::raw(200, "\"FAM7\"", "application/json"));
    m_f->server.answerWith("GET", QStringLiteral("/api/empty"), Answer::raw(200, "", "application/json"));

    QCOMPARE(awaitTask(client.getJson<QJsonArray>(QStringLiteral("/api/array"))), (QJsonArray { 1, 2 }));
    QCOMPARE(
        awaitTask(client.getJson<QJsonObject>(QStringLiteral("/api/object"))), (QJsonObject { { "a", 1 } }));
    // The answer is valid JSON with an accepted status, so the wrong shape is a JsonTypeError and
    // not an ApiError. Nothing is converted or replaced by an empty object.
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, awaitTask(client.getJson<QJsonObject>(QStringLiteral("/api/array"))));
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, awaitTask(client.getJson<QJsonArray>(QStringLiteral("/api/object"))));
    // An empty body counts as JSON null. An object cannot be made from it, while the untyped call
    // below returns the null itself.
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, awaitTask(client.getJson<QJsonObject>(QStringLiteral("/api/empty"))));
    QCOMPARE(awaitTask(client.getJson(QStringLiteral("/api/empty"))), QJsonValue(QJsonValue::Null));
    QCOMPARE(awaitTask(client.getJson<QString>(QStringLiteral("/api/text"))), QStringLiteral("bonjour"));
    // A bare JSON scalar, which Qt 6.4 cannot read as a document.
    QCOMPARE(awaitTask(client.getJson<QString>(QStringLiteral("/api/code"))), QStringLiteral("FAM7"));

    // Asking for plain text skips the decoding: the same answer that gave an object above now
    // comes back as its literal characters.
    HttpOptions plain;
    plain.responseType = ResponseType::plain;
    QCOMPARE(awaitTask(client.getJson<QString>(QStringLiteral("/api/object"), {}, plain)),
        QStringLiteral(R"({"a":1})"));
}

void TestDioClient::urlAndQueryAreBuiltAsText()
{
    m_f->server.answerWith("GET", QStringLiteral("/api/search"), Answer::json(200, QJsonObject()));
    // One entry per encoding rule: "+" and the space are escaped as %2B and %20, a list repeats
    // its key, an invalid QVariant drops the entry, a bool is spelled out, and "é&=" becomes UTF-8
    // percent escapes, so it cannot split the query. The order written here is also the order
    // sent.
    const QueryParameters query { { QStringLiteral("q"), QStringLiteral("a+b c") },
        { QStringLiteral("ids"), QVariantList { 1, 2 } }, { QStringLiteral("skipped"), QVariant() },
        { QStringLiteral("flag"), true }, { QStringLiteral("name"), QStringLiteral("é&=") },
        { QStringLiteral("ratio"), 0.5 } };
    awaitTask(m_f->client->getJson(QStringLiteral("/api/search"), query));

    const standin::HttpRequest sent = m_f->server.lastRequest();
    // The base URL's own path comes before the request's path, whereas answers are scripted
    // without that prefix.
    QCOMPARE(sent.rawPath, QStringLiteral("/parameters/api/search"));
    QCOMPARE(sent.rawQuery, QStringLiteral("q=a%2Bb%20c&ids=1&ids=2&flag=true&name=%C3%A9%26%3D&ratio=0.5"));
    QCOMPARE(sent.queryValue(QStringLiteral("q")), QStringLiteral("a+b c"));

    // A full URL is taken as it is; its own query is kept before ours.
    awaitTask(m_f->client->getJson(
        m_f->url(QStringLiteral("/api/search?page=2")), { { QStringLiteral("size"), 20 } }));
    // The prefix appears once: the full URL already holds it and the base is not added again.
    QCOMPARE(m_f->server.lastRequest().rawPath, QStringLiteral("/parameters/api/search"));
    QCOMPARE(m_f->server.lastRequest().rawQuery, QStringLiteral("page=2&size=20"));
}

void TestDioClient::requestBodyAndDefaultHeaders()
{
    m_f->server.answerWith(
        "POST", QStringLiteral("/api/clients"), Answer::json(201, QJsonObject { { "id", 9 } }));
    const QJsonObject created = awaitTask(m_f->client->postJson<QJsonObject>(
        QStringLiteral("/api/clients"), QJsonObject { { "firstName", QStringLiteral("Zoé") } }));
    QCOMPARE(created.value("id"), QJsonValue(9));

    const standin::HttpRequest sent = m_f->server.lastRequest();
    // The body goes out as compact JSON in UTF-8, with "é" as the two bytes C3 A9, matching the
    // charset announced in Content-Type.
    QCOMPARE(sent.body, QByteArray("{\"firstName\":\"Zo\xc3\xa9\"}"));
    QCOMPARE(sent.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    // Comparing the whole list also proves that the header is sent once; a repeated Accept would
    // give a second element.
    QCOMPARE(sent.headerValues("Accept"), QList<QByteArray> { "application/json, application/problem+json" });
}

void TestDioClient::malformedJsonOnSuccess()
{
    m_f->server.answerWith(
        "GET", QStringLiteral("/api/broken"), Answer::raw(200, "{\"a\":", "application/json"));
    // A body that cannot be parsed is an ApiError although the status was accepted. It keeps the
    // 200 and takes the code "unknown".
    const std::optional<ApiError> error = apiErrorOf(m_f->client->getJson(QStringLiteral("/api/broken")));
    QVERIFY(error);
    QCOMPARE(error->status(), std::optional<int>(200));
    QCOMPARE(error->code(), std::optional<QString>(QStringLiteral("unknown")));
}

void TestDioClient::cancellation()
{
    const QString path = QStringLiteral("/api/held");
    m_f->server.holdAnswers("GET", path);
    HttpOptions options;
    options.cancelToken = std::make_shared<CancelToken>();
    // The task starts running at the call, before anything awaits it. The test keeps its handle,
    // and the options keep their share of the token, so the token can be cancelled from outside.
    QCoro::Task<QJsonValue> task = m_f->client->getJson(path, {}, options);
    // Cancelling only once the server holds the request makes this the in-flight case; earlier it
    // could turn into the unsent case tested below.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    options.cancelToken->cancel();
    std::optional<ApiError> error = apiErrorOf(std::move(task));
    QVERIFY(error);
    QCOMPARE(error->status(), std::optional<int>(0));
    QCOMPARE(error->code(), std::optional<QString>(QStringLiteral("cancel")));

    // Already cancelled: nothing is sent.
    m_f->server.clearLog();
    error = apiErrorOf(m_f->client->getJson(path, {}, options));
    QVERIFY(error);
    QCOMPARE(error->code(), std::optional<QString>(QStringLiteral("cancel")));
    QCOMPARE(m_f->server.requests().size(), 0);
}

void TestDioClient::rawPipelineFailsWithTransportErrors()
{
    m_f->server.answerWith(
        "GET", QStringLiteral("/api/missing"), Answer::problem(404, "Not Found", "absent"));
    try {
        // Going through dio() skips the step that turns failures into ApiError, so the
        // TransportError arrives with its kind and the decoded answer still attached.
        awaitTask(m_f->client->dio().get(QStringLiteral("/api/missing")));
        QFAIL("the request should fail");
    } catch (const TransportError& error) {
        QCOMPARE(error.kind(), TransportErrorKind::badResponse);
        QVERIFY(error.response());
        QCOMPARE(error.response()->statusCode, 404);
        QCOMPARE(error.response()->data.json().toObject().value("detail"), QJsonValue("absent"));
    }

    // A status rule of its own (the sign-in's): the 401 is an answer, not a failure.
    m_f->server.answerWith(
        "POST", QStringLiteral("/api/auth/signin"), Answer::problem(401, "Unauthorized", "Identifiants"));
    HttpOptions below500;
    // Replaces the default rule for this request only: 401 is below 500 and is returned as a
    // Response, while the 404 above was thrown under the default.
    below500.validateStatus = [](int status) { return status < 500; };
    const Response answer
        = awaitTask(m_f->client->dio().post(QStringLiteral("/api/auth/signin"), {}, {}, below500));
    QCOMPARE(answer.statusCode, 401);
}

// Sockets, timers and coroutines need an event loop but no GUI, so the tests run on a
// QCoreApplication.
QTEST_GUILESS_MAIN(TestDioClient)
#include "test_dio_client.moc"
