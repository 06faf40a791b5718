// The raw pipeline's streamed answers (ResponseType::stream) against the stand-in.

#include "support/http_fixture.h"

#include "core/network/response_stream.h"

#include <QTest>

using namespace zantiro;
using namespace zantiro::test;
using standin::Answer;

namespace {

// Used for both the server's routes and the client's requests, which have to agree.
const QString kPath = QStringLiteral("/api/events");

// Everything a stream delivers, from the moment it is started.
struct Recorder {
    // Joined over all chunks, so tests compare content and do not depend on how the network splits
    // it.
    QByteArray bytes;
    int chunks = 0;
    int finished = 0;
    QStringList failures;
    // Declared last and so destroyed first: the connections are gone before the fields their
    // lambdas write to.
    QObject context;

    void listen(ResponseStream& stream)
    {
        QObject::connect(&stream, &ResponseStream::chunk, &context, [this](const QByteArray& b) {
            bytes += b;
            ++chunks;
        });
        QObject::connect(&stream, &ResponseStream::finished, &context, [this] { ++finished; });
        QObject::connect(
            &stream, &ResponseStream::failed, &context, [this](const QString& m) { failures << m; });
        // Started after the connections are made, so nothing delivered from here on is missed.
        stream.start();
    }
    // Counts both kinds of ending: 0 means still open or silent, 1 means ended exactly once.
    int ends() const { return finished + int(failures.size()); }
};

HttpOptions streamed()
{
    HttpOptions options;
    options.responseType = ResponseType::stream;
    options.receiveTimeout = std::chrono::milliseconds(0);
    return options;
}

} // namespace

class TestStreamedResponse : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void chunksArriveAsWritten();
    void shortAnswerStillStreams();
    void refusedStatusIsReadWhole();
    void droppedConnectionEndsTheStream();
    void cancelClosesTheConnection();
    void clientGoneClosesItsStreams();

private:
    // Kept out of the slots, since QTest would run it as a test.
    Response open();
    std::unique_ptr<HttpFixture> m_f;
};

// Runs before each test, so no route, token or open stream carries over to the next.
void TestStreamedResponse::init() { m_f = std::make_unique<HttpFixture>(); }

// A test's own response and recorder are already destroyed when this takes down the client and the
// server.
void TestStreamedResponse::cleanup() { m_f.reset(); }

// For a streamed answer this returns while the body is still open; a refused status comes out as a
// thrown `TransportError`.
Response TestStreamedResponse::open() { return awaitTask(m_f->client->dio().get(kPath, {}, streamed())); }

void TestStreamedResponse::chunksArriveAsWritten()
{
    m_f->server.streamAt("GET", kPath);
    // Stored before the request, so that the Authorization header checked below can carry it.
    m_f->storeToken(QStringLiteral("tok"));
    const Response response = open();
    QCOMPARE(response.statusCode, 200);
    QCOMPARE(response.headers.value("Content-Type"), QByteArray("text/event-stream"));
    // The body is left out of `data` and has to be read from `stream`.
    QVERIFY(response.data.isNone());
    QVERIFY(response.stream);
    // The interceptors ran for it as for any request.
    QCOMPARE(m_f->server.lastRequest().header("Authorization"), QByteArray("Bearer tok"));

    // QTRY_COMPARE keeps the event loop running while it waits; a plain QCOMPARE would give the
    // signals no chance to arrive.
    QTRY_COMPARE(m_f->server.openStreams(kPath).size(), 1);
    const std::shared_ptr<standin::EventStream> server = m_f->server.openStreams(kPath).first();
    // Written before anyone listens: kept for the listener.
    server->sendRaw("early;");
    Recorder recorder;
    recorder.listen(*response.stream);
    QTRY_COMPARE(recorder.bytes, QByteArray("early;"));
    // One SSE event in two writes: the first half must arrive before its blank line is sent, so
    // the stream passes raw bytes on without framing them.
    server->sendRaw("data: 1\n");
    QTRY_COMPARE(recorder.bytes, QByteArray("early;data: 1\n"));
    server->sendRaw("\n");
    QTRY_COMPARE(recorder.bytes, QByteArray("early;data: 1\n\n"));
    QCOMPARE(recorder.ends(), 0);

    // An orderly close by the server counts as `finished`, not as a failure.
    server->close();
    QTRY_COMPARE(recorder.finished, 1);
    QVERIFY(recorder.failures.isEmpty());
}

void TestStreamedResponse::shortAnswerStillStreams()
{
    m_f->server.answerWith("GET", kPath, Answer::raw(200, "data: 1\n\n", "text/event-stream"));
    const Response response = open();
    QVERIFY(response.stream);
    Recorder recorder;
    recorder.listen(*response.stream);
    // Waiting for the end first also shows that the bytes come before it, since they are compared
    // without another wait.
    QTRY_COMPARE(recorder.finished, 1);
    QCOMPARE(recorder.bytes, QByteArray("data: 1\n\n"));
    QVERIFY(recorder.failures.isEmpty());
}

void TestStreamedResponse::refusedStatusIsReadWhole()
{
    m_f->server.answerWith("GET", kPath,
        Answer::problem(503, QStringLiteral("Service Unavailable"), QStringLiteral("Bientôt."),
            QStringLiteral("MAINTENANCE")));
    try {
        open();
        // Reached when `open()` does not throw; without it the test would pass with nothing
        // checked.
        QFAIL("a 503 must fail");
    } catch (const TransportError& error) {
        QCOMPARE(error.kind(), TransportErrorKind::badResponse);
        QVERIFY(error.response());
        QCOMPARE(error.response()->statusCode, 503);
        // The error body is in `data` instead, so the caller can read its code without listening
        // to a stream.
        QVERIFY(!error.response()->stream);
        QCOMPARE(
            error.response()->data.json()[QStringLiteral("code")].toString(), QStringLiteral("MAINTENANCE"));
    }
}

void TestStreamedResponse::droppedConnectionEndsTheStream()
{
    m_f->server.streamAt("GET", kPath);
    const Response response = open();
    Recorder recorder;
    recorder.listen(*response.stream);
    QTRY_COMPARE(m_f->server.openStreams(kPath).size(), 1);
    m_f->server.openStreams(kPath).first()->sendRaw("partial");
    // Makes sure the body is under way before the connection is cut.
    QTRY_COMPARE(recorder.bytes, QByteArray("partial"));
    m_f->server.openStreams(kPath).first()->abort();
    // Qt reads a connection that drops between two chunks as an end of body when the socket is
    // already closed by the time it looks; the stream then finishes. Either way it ends once.
    QTRY_COMPARE(recorder.ends(), 1);
    QVERIFY(m_f->waitForWhatWasSent());
    // Checked again after the wait, as a late second signal would make it 2.
    QCOMPARE(recorder.ends(), 1);
}

void TestStreamedResponse::cancelClosesTheConnection()
{
    m_f->server.streamAt("GET", kPath);
    const Response response = open();
    Recorder recorder;
    recorder.listen(*response.stream);
    QTRY_COMPARE(m_f->server.openStreams(kPath).size(), 1);
    response.stream->cancel();
    QTRY_VERIFY(m_f->server.openStreams(kPath).isEmpty());
    // Cancelling is silent: the listener gets neither `finished` nor `failed`.
    QCOMPARE(recorder.ends(), 0);
    QCOMPARE(recorder.chunks, 0);
}

void TestStreamedResponse::clientGoneClosesItsStreams()
{
    m_f->server.streamAt("GET", kPath);
    // Not const, unlike in the other tests, because the stream is released by hand below.
    Response response = open();
    Recorder recorder;
    recorder.listen(*response.stream);
    QTRY_COMPARE(m_f->server.openStreams(kPath).size(), 1);
    m_f->client.reset(); // the transport and its manager go while the stream is held
    // The server belongs to the fixture, not to the client, so it can still be asked.
    QTRY_VERIFY(m_f->server.openStreams(kPath).isEmpty());
    response.stream->cancel(); // still safe to use, and silent
    response.stream.reset();
    // Covers all three steps: losing the client, cancelling and releasing the stream signal no
    // ending.
    QCOMPARE(recorder.ends(), 0);
}

QTEST_GUILESS_MAIN(TestStreamedResponse)
#include "test_streamed_response.moc"
