/*
 * Checks the steps between a caller's request and the transport: the order of the interceptors,
 * the merging of options, the decoding of bodies, closing, and idempotency keys. Most tests queue
 * replies in a scripted transport, send a request through a pipeline built on it, then read what
 * came back, what the transport was given and what the links logged. Only the closing test goes
 * through the network, to a local server that accepts and stays silent. Each test builds its own
 * pipeline and transport, so the tests share no state.
 */
#include "core/network/http_pipeline.h"
#include "core/network/multipart_form.h"
#include "core/network/network_transport.h"
#include "core/network/write_intent.h"
#include "support/await_task.h"

#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <deque>
#include <stdexcept>

using namespace zantiro;
using zantiro::test::awaitTask;

namespace {

// Answers from a script, in order, and remembers what it was given.
class ScriptedTransport final : public Transport {
public:
    // Each send takes one reply from the front, so a test must queue at least as many as it
    // expects to be sent; front() on an empty deque is undefined.
    std::deque<TransportReply> replies;
    // Holds the options as they reach the transport, after the merge and after the links' changes.
    // Its size is the number of requests really sent.
    QList<RequestOptions> sent;

    QCoro::Task<TransportReply> send(const RequestOptions& options) override
    {
        // Recorded before the reply is taken, and the coroutine finishes without waiting for
        // anything, so the answer is there as soon as it is asked for.
        sent.append(options);
        TransportReply reply = replies.front();
        replies.pop_front();
        co_return reply;
    }
};

// Writes "<name>.<phase>" for each phase it runs and acts as told (one behaviour per link), taking
// its phases by a task or by a plain call; "passesBy" takes none, and would refuse if asked.
class RecordingInterceptor final : public Interceptor {
public:
    // The log is kept by reference and shared by the links of one pipeline, which is what gives
    // the order across links. It must outlive every request that runs through them.
    RecordingInterceptor(QString name, QString behaviour, QStringList& log, Takes takes = Takes::task)
        : Interceptor(phasesFor(behaviour, takes))
        , m_name(std::move(name))
        , m_behaviour(std::move(behaviour))
        , m_log(log)
    {
    }

    // Only the plain-call form of each phase is written here. The rows that take the phases by
    // task end up in the same code, so both ways are held to the same log and outcome.
    InterceptorResult requestNow(RequestOptions& options) override
    {
        m_log << m_name + QStringLiteral(".req");
        // Leaves a mark on the request, such as X-Seen-C, by which phases() sees that a link's
        // changes reach the transport.
        options.headers.set("X-Seen-" + m_name.toLatin1(), "1");
        // A link that passes by has declared that it takes no phase. If the pipeline asked it all
        // the same, this refusal would change the outcome and fail the row.
        if (m_behaviour == QLatin1StringView("rejectRequest") || m_behaviour == QLatin1StringView("passesBy"))
            return InterceptorResult::reject(TransportError(TransportErrorKind::cancel, m_name, options));
        if (m_behaviour == QLatin1StringView("resolveRequest"))
            return InterceptorResult::resolve(answer(options));
        // Not a TransportError on purpose: the pipeline must turn a foreign exception into one of
        // kind unknown that keeps its text.
        if (m_behaviour == QLatin1StringView("throwRequest"))
            throw std::runtime_error("broken link");
        return InterceptorResult::next();
    }
    InterceptorResult responseNow(Response& response) override
    {
        m_log << m_name + QStringLiteral(".res");
        if (m_behaviour == QLatin1StringView("rejectResponse")
            || m_behaviour == QLatin1StringView("passesBy")) {
            // The refusal carries the response it turns down, so the links that run next, and the
            // caller, can still look at the answer.
            return InterceptorResult::reject(
                TransportError(TransportErrorKind::badResponse, m_name, response.requestOptions, response));
        }
        return InterceptorResult::next();
    }
    InterceptorResult errorNow(TransportError& error) override
    {
        m_log << m_name + QStringLiteral(".err");
        // Turns a failure into an answer: the links that follow must then run their response
        // phase, not their error phase.
        if (m_behaviour == QLatin1StringView("resolveError"))
            return InterceptorResult::resolve(answer(error.requestOptions()));
        return InterceptorResult::next();
    }

private:
    // Static, with the behaviour passed in, because it runs for the base class's constructor,
    // before m_behaviour exists.
    static Phases phasesFor(const QString& behaviour, Takes takes)
    {
        if (behaviour == QLatin1StringView("passesBy"))
            return { .request = Takes::none, .response = Takes::none, .error = Takes::none };
        return { .request = takes, .response = takes, .error = takes };
    }
    static Response answer(const RequestOptions& options)
    {
        Response r;
        r.requestOptions = options;
        // A status that no scripted reply uses, so "answer 299" in an outcome can only come from a
        // link.
        r.statusCode = 299;
        return r;
    }

    QString m_name;
    QString m_behaviour;
    QStringList& m_log;
};

// The type is JSON unless told otherwise, so a test that needs another type, or none, must replace
// the headers.
TransportReply reply(int status, QByteArray body = {}, QByteArray contentType = "application/json")
{
    TransportReply r;
    r.statusCode = status;
    r.body = std::move(body);
    r.headers.set("Content-Type", contentType);
    return r;
}

// The phase rows, the links taking their phases by a plain call or by a task.
void addPhaseRows(bool byCall)
{
    // The ending keeps the names of the two passes apart, for instance "success, by call" and
    // "success, by task", so that a failure shows which form broke.
    const auto row = [byCall](const char* name) -> QTestData& {
        return QTest::newRow(qPrintable(QLatin1StringView(name) + (byCall ? ", by call" : ", by task")));
    };
    const QStringList plain { "", "", "" };
    // The answer goes through the links in the order they were added, as the request did, and not
    // back from C to A.
    row("success") << plain << QVariant(200) << "A.req B.req C.req A.res B.res C.res" << true << "answer 200"
                   << byCall;
    // With the default rule for statuses a 500 is a failure, so all three links run their error
    // phase and none its response phase.
    row("refused status") << plain << QVariant(500) << "A.req B.req C.req A.err B.err C.err" << true
                          << "badResponse" << byCall;
    row("no connection") << plain << QVariant() << "A.req B.req C.req A.err B.err C.err" << true
                         << "connectionError" << byCall;
    // A refusal goes forward to the links after B. A has already let the request pass and is not
    // told, and the transport is not reached.
    row("B refuses the request") << QStringList { "", "rejectRequest", "" } << QVariant(200)
                                 << "A.req B.req C.err" << false << "cancel B" << byCall;
    // An answer made by a link takes the same way as a refusal: only C, after B, sees it, and
    // nothing is sent.
    row("B answers the request") << QStringList { "", "resolveRequest", "" } << QVariant(200)
                                 << "A.req B.req C.res" << false << "answer 299" << byCall;
    row("B throws") << QStringList { "", "throwRequest", "" } << QVariant(200) << "A.req B.req C.err" << false
                    << "unknown broken link" << byCall;
    // The request had succeeded, but once A refuses the answer, B and C run their error phase and
    // the caller gets A's error.
    row("A refuses the answer") << QStringList { "rejectResponse", "", "" } << QVariant(200)
                                << "A.req B.req C.req A.res B.err C.err" << true << "badResponse A" << byCall;
    // C sees an answer where A saw a failure, and the caller gets 299 instead of an exception for
    // the 404.
    row("B recovers the failure") << QStringList { "", "resolveError", "" } << QVariant(404)
                                  << "A.req B.req C.req A.err B.err C.res" << true << "answer 299" << byCall;
    // B is missing from the log in both directions, while A and C run as if they were neighbours.
    row("B passes every phase by") << QStringList { "", "passesBy", "" } << QVariant(200)
                                   << "A.req C.req A.res C.res" << true << "answer 200" << byCall;
    row("B passes the failure by") << QStringList { "", "passesBy", "" } << QVariant(404)
                                   << "A.req C.req A.err C.err" << true << "badResponse" << byCall;
}

} // namespace

class TestHttpPipeline : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void phases_data();
    void phases();
    void optionsAreMergedOverTheBase();
    void bodiesAreDecodedByContentType_data();
    void bodiesAreDecodedByContentType();
    void closingEndsRequestsInFlight_data();
    void closingEndsRequestsInFlight();
    void aKeyGoesWithOneRequest_data();
    void aKeyGoesWithOneRequest();
    void aMultipartBodyUnderAKeyIsTheSameEachTime();
};

// The log column is the whole order of calls, so a phase that runs twice, too early or not at all
// fails the row even when the outcome is right.
void TestHttpPipeline::phases_data()
{
    QTest::addColumn<QStringList>("behaviours"); // of links A, B, C
    QTest::addColumn<QVariant>("transportStatus"); // invalid: a connection failure
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("outcome"); // "answer <status>" or "<kind name> <message>"
    QTest::addColumn<bool>("byCall"); // the links take their phases by a plain call, not a task

    // Every row is added twice, with the same expectations: the ten cases give 20 rows.
    for (const bool byCall : { false, true })
        addPhaseRows(byCall);
}

void TestHttpPipeline::phases()
{
    QFETCH(QStringList, behaviours);
    QFETCH(QVariant, transportStatus);
    QFETCH(QString, log);
    QFETCH(bool, sent);
    QFETCH(QString, outcome);
    QFETCH(bool, byCall);

    auto transport = std::make_shared<ScriptedTransport>();
    if (transportStatus.isValid()) {
        transport->replies.push_back(reply(transportStatus.toInt(), "{}"));
    } else {
        // A failed reply has a kind and a message instead of a status, as when no connection could
        // be made.
        TransportReply refused;
        refused.failure = TransportErrorKind::connectionError;
        refused.failureMessage = QStringLiteral("Connection refused");
        transport->replies.push_back(refused);
    }
    HttpPipeline pipeline(BaseOptions { .baseUrl = QStringLiteral("http://h:1/base") }, transport);
    QStringList calls;
    // Names the links A, B and C by their index and gives each its behaviour from the row. The
    // order in which they are added is the order in which they run.
    for (int i = 0; i < 3; ++i)
        pipeline.addInterceptor(std::make_shared<RecordingInterceptor>(QString(QChar(u'A' + i)),
            behaviours[i], calls, byCall ? Interceptor::Takes::call : Interceptor::Takes::task));

    QString got;
    try {
        const Response r = awaitTask(pipeline.get(QStringLiteral("/x")));
        got = QStringLiteral("answer %1").arg(r.statusCode);
    } catch (const TransportError& e) {
        got = kindName(e.kind());
        // The expected text decides how much is compared: "cancel B" has a space, so the message
        // counts, while for "connectionError" the kind alone must match.
        if (outcome.contains(u' ')) // rows without a message leave the transport's own text out
            got += QLatin1Char(' ') + e.message();
    }
    QCOMPARE(calls.join(u' '), log);
    QCOMPARE(got, outcome);
    QCOMPARE(transport->sent.size(), sent ? 1 : 0);
    // C is the last link before the transport, so its mark shows that the request was handed over
    // only after the whole chain.
    if (sent) // what the links did to the request reaches the transport
        QCOMPARE(transport->sent.first().headers.value("X-Seen-C"), QByteArray("1"));
}

// Sets some options on the request and leaves the others alone, then reads the merged result from
// the transport: what is set wins, what is not comes from the base.
void TestHttpPipeline::optionsAreMergedOverTheBase()
{
    auto transport = std::make_shared<ScriptedTransport>();
    transport->replies.push_back(reply(401, R"({"status":401})"));
    HttpPipeline pipeline(BaseOptions { .baseUrl = QStringLiteral("http://h:1/base") }, transport);

    HttpOptions options;
    // Written in lower case on purpose: header names ignore case, so this must replace the base's
    // Accept and not stand beside it.
    options.headers.set("accept", "text/csv");
    // Lets a 401 through as an answer, so get() returns it; without this the call would throw and
    // the test would end here.
    options.validateStatus = [](int status) { return status < 500; };
    // Zero is a value like any other and must reach the transport; a merge that took it for "not
    // set" would put the base's time-out back.
    options.receiveTimeout = std::chrono::milliseconds(0);
    options.extra.insert(QStringLiteral("k"), 1);
    const Response r = awaitTask(pipeline.get(QStringLiteral("/export"), {}, options));
    QCOMPARE(r.statusCode, 401);

    const RequestOptions& sent = transport->sent.first();
    QCOMPARE(sent.headers.values("Accept"), QList<QByteArray> { "text/csv" });
    QCOMPARE(sent.headers.value("content-type"), QByteArray("application/json; charset=utf-8"));
    QCOMPARE(sent.connectTimeout, std::chrono::milliseconds(10'000));
    QCOMPARE(sent.receiveTimeout, std::chrono::milliseconds(0));
    QCOMPARE(sent.extra.value(QStringLiteral("k")), QVariant(1));
    // The base's own path stays in front. Resolved as a plain absolute path, "/export" would have
    // dropped "/base".
    QCOMPARE(sent.uri(), QUrl(QStringLiteral("http://h:1/base/export")));
}

void TestHttpPipeline::bodiesAreDecodedByContentType_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("responseType");
    QTest::addColumn<QString>("kind"); // json, text, bytes, none
    QTest::addColumn<QString>("value");

    const int json = int(ResponseType::json);
    QTest::newRow("application/json")
        << QByteArray("application/json") << QByteArray(R"({"a":1})") << json << "json"
        << R"({"a":1})";
    QTest::newRow("text/json") << QByteArray("text/json") << QByteArray("[1]") << json << "json"
                               << "[1]";
    // The +json ending is enough for JSON, whatever parameters follow, and a bare true is a
    // complete document.
    QTest::newRow("+json") << QByteArray("application/vnd.x+json; charset=utf-8") << QByteArray("true")
                           << json << "json"
                           << "true";
    // In ISO-8859-1 the byte E9 is é, but alone it is not valid UTF-8. The text must therefore be
    // converted by its charset before it is parsed.
    QTest::newRow("Latin-1 charset") << QByteArray("application/json;charset=ISO-8859-1")
                                     << QByteArray("\"caf\xe9\"") << json << "json"
                                     << QStringLiteral("\"café\"");
    // JSON was asked for, but the type says otherwise: the body is kept as text and is not a parse
    // error.
    QTest::newRow("html") << QByteArray("text/html") << QByteArray("<p>é</p>") << json << "text"
                          << QStringLiteral("<p>é</p>");
    QTest::newRow("no type") << QByteArray() << QByteArray("ok") << json << "text"
                             << "ok";
    // An empty body is no value at all, where a JSON parser would report an error.
    QTest::newRow("empty JSON") << QByteArray("application/json") << QByteArray() << json << "none"
                                << "";
    // What the caller asks for wins over the Content-Type: this body would parse as JSON but stays
    // text here, and bytes in the next row.
    QTest::newRow("plain asked") << QByteArray("application/json") << QByteArray("{}")
                                 << int(ResponseType::plain) << "text"
                                 << "{}";
    QTest::newRow("bytes asked") << QByteArray("application/json") << QByteArray("{}")
                                 << int(ResponseType::bytes) << "bytes"
                                 << "{}";
}

void TestHttpPipeline::bodiesAreDecodedByContentType()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(int, responseType);
    QFETCH(QString, kind);
    QFETCH(QString, value);

    auto transport = std::make_shared<ScriptedTransport>();
    TransportReply r = reply(200, body);
    // The headers are replaced as a whole, since reply() sets a type by itself: the row without a
    // type must have no such header, not an empty one.
    r.headers = contentType.isEmpty() ? HttpHeaders() : HttpHeaders { { "content-type", contentType } };
    transport->replies.push_back(r);
    HttpPipeline pipeline(BaseOptions { .baseUrl = QStringLiteral("http://h") }, transport);
    HttpOptions options;
    options.responseType = ResponseType(responseType);
    const ResponseBody data = awaitTask(pipeline.get(QStringLiteral("/x"), {}, options)).data;

    // The JSON is written out again and compared as text, so the expected values must be in the
    // compact form without spaces.
    if (kind == QLatin1StringView("json"))
        QCOMPARE(QString::fromUtf8(RequestData(data.json()).toBytes()), value);
    else if (kind == QLatin1StringView("text"))
        QCOMPARE(data.text(), value);
    else if (kind == QLatin1StringView("bytes"))
        QCOMPARE(data.bytes(), value.toUtf8());
    else
        QVERIFY(data.isNone());
}

// A request may come with a cancel token or without one. Closing must end both, so the caller's
// token must not take the place of the pipeline's own way to cancel.
void TestHttpPipeline::closingEndsRequestsInFlight_data()
{
    QTest::addColumn<bool>("ownToken");
    QTest::newRow("no token of its own") << false;
    QTest::newRow("its own token") << true;
}

// A request waiting on a silent server when its pipeline goes ends at once as a cancel, and no
// link runs again: the services they hold may be gone with the client.
void TestHttpPipeline::closingEndsRequestsInFlight()
{
    QFETCH(bool, ownToken);
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    // The receive time-out is set to 0 so that it is not what ends the request: only closing the
    // pipeline should do that.
    auto pipeline = std::make_unique<HttpPipeline>(
        BaseOptions { .baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()),
            .receiveTimeout = std::chrono::milliseconds(0) },
        std::make_shared<NetworkTransport>());
    QStringList calls;
    pipeline->addInterceptor(std::make_shared<RecordingInterceptor>(QStringLiteral("A"), QString(), calls));
    HttpOptions options;
    if (ownToken)
        options.cancelToken = std::make_shared<CancelToken>();

    std::optional<QString> outcome;
    // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
    // named variable that lives until the task has ended.
    auto run = [&]() -> QCoro::Task<> {
        try {
            co_await pipeline->get(QStringLiteral("/hang"), {}, options);
            outcome = QStringLiteral("answer");
        } catch (const TransportError& e) {
            outcome = kindName(e.kind()) + QLatin1Char(' ') + e.message();
        }
    };
    // Started but not awaited: control comes back at the first wait, which lets the test close the
    // pipeline while the request is under way.
    QCoro::Task<> task = run();
    // Waits until the connection has reached the server, whether it is still pending or already
    // taken. Closing earlier would test a request that had not yet gone out.
    QTRY_VERIFY(silent.hasPendingConnections() || silent.findChildren<QTcpSocket*>().size() > 0);
    QVERIFY(!outcome);

    pipeline.reset();
    QTRY_VERIFY(outcome.has_value());
    QCOMPARE(*outcome, QStringLiteral("cancel La requête a été annulée : le client HTTP est fermé."));
    // No "A.err" after the request phase: the cancel goes straight to the caller and past the
    // links.
    QCOMPARE(calls, QStringList { QStringLiteral("A.req") });
}

// Each row describes the second request; the first is always a POST to /things with n = 1 under
// the key "k". Method, path, query and body each make a different request when they change alone.
void TestHttpPipeline::aKeyGoesWithOneRequest_data()
{
    QTest::addColumn<QByteArray>("method"); // of the second request
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("sent");

    // This is a retry: with everything equal, the key may be used again and the request goes out a
    // second time.
    QTest::newRow("the same request again") << QByteArray("POST") << "/things"
                                            << "" << 1 << "k" << true;
    QTest::newRow("another body") << QByteArray("POST") << "/things"
                                  << "" << 2 << "k" << false;
    QTest::newRow("another path") << QByteArray("POST") << "/others"
                                  << "" << 1 << "k" << false;
    QTest::newRow("another method") << QByteArray("PUT") << "/things"
                                    << "" << 1 << "k" << false;
    QTest::newRow("another query") << QByteArray("POST") << "/things"
                                   << "dry=1" << 1 << "k" << false;
    // The body differs as in the refused row, but under a key of its own it is simply a new
    // request.
    QTest::newRow("another key") << QByteArray("POST") << "/things"
                                 << "" << 2 << "k2" << true;
    // An empty key promises nothing, so a different body passes without being compared.
    QTest::newRow("no key") << QByteArray("POST") << "/things"
                            << "" << 2 << "" << true;
}

// A key is the promise of one request: another one under it is not sent, and says why.
void TestHttpPipeline::aKeyGoesWithOneRequest()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, query);
    QFETCH(int, n);
    QFETCH(QString, key);
    QFETCH(bool, sent);
    auto transport = std::make_shared<ScriptedTransport>();
    transport->replies.push_back(reply(201, "{}"));
    transport->replies.push_back(reply(201, "{}"));
    HttpPipeline pipeline(BaseOptions { .baseUrl = QStringLiteral("http://h:1/base") }, transport);
    // The empty value goes through applyTo as well, so the row without a key also tests that an
    // empty key leaves no trace that could be checked.
    const auto keyed = [](const QString& value) {
        HttpOptions options;
        IdempotencyKey { value }.applyTo(options);
        return options;
    };
    awaitTask(
        pipeline.post(QStringLiteral("/things"), QJsonObject { { "n", 1 } }, {}, keyed(QStringLiteral("k"))));
    // Splits the query at the first equals sign: "dry=1" gives the name "dry" and the value "1".
    QueryParameters parameters;
    if (!query.isEmpty())
        parameters.append({ query.section(QLatin1Char('='), 0, 0), query.section(QLatin1Char('='), 1) });
    // Kept as an exception pointer because both functions that judge the failure take one, and
    // because its type is not fixed here.
    std::exception_ptr failure;
    try {
        awaitTask(pipeline.request(method, path, parameters, QJsonObject { { "n", n } }, keyed(key)));
    } catch (...) {
        failure = std::current_exception();
    }
    // The first request counts too: 2 when the second was let through, 1 when it was stopped
    // before the transport.
    QCOMPARE(transport->sent.size(), sent ? 2 : 1);
    QCOMPARE(!failure, sent);
    if (!sent) {
        QVERIFY(isKeyReuse(failure));
        // Not the earlier request's doing either: its outcome is still to be known.
        QCOMPARE(classifyWriteFailure(failure), WriteFailure::unknown);
    }
}

// A retry under one key must repeat the request byte for byte, or it would count as another
// request. The content type is compared with the body because it names the boundary between the
// parts.
void TestHttpPipeline::aMultipartBodyUnderAKeyIsTheSameEachTime()
{
    const auto build = [](const IdempotencyKey& key) {
        MultipartForm form = MultipartForm::forKey(key);
        form.addField(QStringLiteral("entityId"), QStringLiteral("7"));
        form.addFile(QStringLiteral("file"), QStringLiteral("a.pdf"), "%PDF-1 a", "application/pdf");
        return std::pair { form.contentType(), form.body() };
    };
    const IdempotencyKey key = IdempotencyKey::fresh();
    // Two forms built apart from each other must be equal, so the boundary can depend on the key
    // and the content but not on chance or time.
    QCOMPARE(build(key), build(key));
    QVERIFY(build(IdempotencyKey::fresh()) != build(key));
    // The key itself does not show in the body.
    QVERIFY(!build(key).second.contains(key.value.toUtf8()));
    // Without a key, each form is its own.
    QVERIFY(build(IdempotencyKey {}) != build(IdempotencyKey {}));
}

QTEST_GUILESS_MAIN(TestHttpPipeline)
#include "test_http_pipeline.moc"
