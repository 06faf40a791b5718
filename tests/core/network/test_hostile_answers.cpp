#include "support/http_fixture.h"
#include "support/peak_memory.h"
#include "support/server_apart.h"

#include <QJsonObject>
#include <QTemporaryFile>
#include <QTest>

#include <limits>

using namespace zantiro;
using namespace zantiro::test;
using standin::Answer;

namespace {

using namespace std::chrono_literals;

// The redirect is served here and points to kLanding. With two paths, the requests logged for
// kLanding are only those of a redirect that was followed.
const QString kMoved = QStringLiteral("/api/moved");
const QString kLanding = QStringLiteral("/api/landing");
const QString kPassword = QStringLiteral("pw-SECRET");

// Either the JSON or the error of one call. On an error the result is an empty object, so the
// tests look at the error before they read the result.
struct Outcome {
    QJsonObject result;
    std::optional<ApiError> error;
};

// One JSON operation by method, with a body that holds a password when the method has one.
Outcome call(
    DioClient& client, const QByteArray& method, const QString& path, const HttpOptions& options = {})
{
    const QJsonObject body { { QStringLiteral("password"), kPassword } };
    try {
        // Only POST and PUT are told apart here. Another method name goes out as a GET, so a new
        // row with a third write method needs a branch of its own.
        if (method == "POST")
            return { awaitTask(client.postJson<QJsonObject>(path, body, {}, options)), {} };
        if (method == "PUT")
            return { awaitTask(client.putJson<QJsonObject>(path, body, {}, options)), {} };
        return { awaitTask(client.getJson<QJsonObject>(path, {}, options)), {} };
    } catch (const ApiError& error) {
        // Only an ApiError becomes an outcome; an exception of another type goes on to the test
        // and fails it.
        return { {}, error };
    }
}

// Makes a server answer the path with its own name under three methods, because a redirect may
// change the method: a POST sent on after a 303 arrives as a GET. Whatever arrives, the "server"
// field of the result tells who answered.
void answerEverywhere(standin::StandinServer& server, const QString& path, const QString& name)
{
    for (const QByteArray method : { "GET", "POST", "PUT" })
        server.answerWith(
            method, path, Answer::json(200, QJsonObject { { QStringLiteral("server"), name } }));
}

} // namespace

// What a hostile or broken server can answer, and what this client then sends, keeps and raises.
class TestHostileAnswers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Long receive time-out: a request that hangs fails the test instead of timing out quietly.
    void init() { m_f = std::make_unique<HttpFixture>(60s); }
    // Drops the server's routes, faults and logged requests together with the client, so that no
    // row sees what an earlier one left.
    void cleanup() { m_f.reset(); }

    void redirects_data();
    void redirects();
    void headerValuesThatWouldSplitTheRequest_data();
    void headerValuesThatWouldSplitTheRequest();
    void answerSizeCap_data();
    void answerSizeCap();
    void aFloodIsBoundedFromItsFirstByte_data();
    void aFloodIsBoundedFromItsFirstByte();
    void lostAnswerOfAWriteIsNotSentAgain_data();
    void lostAnswerOfAWriteIsNotSentAgain();

private:
    std::unique_ptr<HttpFixture> m_f;
};

// The rows follow three rules. A GET may be led to another server, a POST or PUT may be led on
// only within its own server, and a redirect that leaves HTTP for a file or ftp address is refused
// even for a GET.
void TestHostileAnswers::redirects_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("target"); // "other server", "same server", "file" or "ftp"
    QTest::addColumn<QString>("landsOn"); // the server whose answer is returned; empty: refused
    QTest::addColumn<QString>("refusal"); // a part of the French message

    // These words choose the branch that builds the Location in redirects(). A word that matches
    // no branch there ends up as the ftp address, so a new target needs its own branch.
    const QString other = QStringLiteral("other server");
    const QString same = QStringLiteral("same server");
    // Stops at the opening bracket, so the comparison covers the fixed words of the message and
    // not what the bracket holds.
    const QString elsewhere = QStringLiteral("vers un autre serveur (");
    QTest::newRow("GET 302 to another server")
        << QByteArray("GET") << 302 << other << QStringLiteral("foreign") << QString();
    QTest::newRow("GET 307 within the server")
        << QByteArray("GET") << 307 << same << QStringLiteral("home") << QString();
    // A 307 keeps the method and the body, so the landing path must receive a POST that still
    // holds the password.
    QTest::newRow("POST 307 within the server")
        << QByteArray("POST") << 307 << same << QStringLiteral("home") << QString();
    QTest::newRow("POST 307 to another server")
        << QByteArray("POST") << 307 << other << QString() << elsewhere;
    QTest::newRow("POST 308 to another server")
        << QByteArray("POST") << 308 << other << QString() << elsewhere;
    // After a 303 or a 302 many clients would go on with a GET without the body. The refusal is
    // expected all the same: a write is not led to another server under any of these statuses.
    QTest::newRow("POST 303 to another server")
        << QByteArray("POST") << 303 << other << QString() << elsewhere;
    QTest::newRow("POST 302 to another server")
        << QByteArray("POST") << 302 << other << QString() << elsewhere;
    QTest::newRow("PUT 308 to another server") << QByteArray("PUT") << 308 << other << QString() << elsewhere;
    // A client that followed this one would read a file of the user's own machine and hand it over
    // as the server's answer.
    QTest::newRow("GET 302 to a file")
        << QByteArray("GET") << 302 << QStringLiteral("file") << QString() << QStringLiteral("« file »");
    QTest::newRow("POST 307 to a file")
        << QByteArray("POST") << 307 << QStringLiteral("file") << QString() << QStringLiteral("« file »");
    QTest::newRow("GET 301 to ftp") << QByteArray("GET") << 301 << QStringLiteral("ftp") << QString()
                                    << QStringLiteral("« ftp »");
}

// Sets up both servers and the file before the call, so that each wrong way to follow the redirect
// would find something to return. The checks then split on landsOn: empty means refused, otherwise
// it names the server that must have answered.
void TestHostileAnswers::redirects()
{
    QFETCH(QByteArray, method);
    QFETCH(int, status);
    QFETCH(QString, target);
    QFETCH(QString, landsOn);
    QFETCH(QString, refusal);

    standin::StandinServer foreign;
    QVERIFY(foreign.listen());
    answerEverywhere(foreign, kLanding, QStringLiteral("foreign"));
    answerEverywhere(m_f->server, kLanding, QStringLiteral("home"));
    // The file holds JSON of the same shape as the servers' answers. If it were followed, the call
    // would succeed with it instead of failing on a parse error that could pass for a refusal.
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(R"({"server":"FILE-SECRET"})");
    // Without the flush the text could still sit in the QTemporaryFile's buffer, and a client that
    // opened the path would find an empty file.
    file.flush();

    QByteArray location;
    if (target == QLatin1StringView("other server"))
        location = foreign.url(kLanding).toEncoded();
    else if (target == QLatin1StringView("same server"))
        location = m_f->server.url(kLanding).toEncoded();
    else if (target == QLatin1StringView("file"))
        location = QUrl::fromLocalFile(file.fileName()).toEncoded();
    else
        location = "ftp://127.0.0.1/landing.json";
    m_f->server.answerWith(method, kMoved, Answer::redirect(status, location));
    // Stored before the call, so that the first request carries the token and the checks below can
    // see whether it travels on with the redirect.
    m_f->storeToken(QStringLiteral("tok"));

    const Outcome outcome = call(*m_f->client, method, kMoved);
    const QList<standin::HttpRequest> atHome = m_f->server.requestsTo(kLanding);
    if (landsOn.isEmpty()) {
        QVERIFY(outcome.error);
        QVERIFY2(
            outcome.error->detail().value_or(QString()).startsWith(QStringLiteral("Redirection refusée : ")),
            qPrintable(outcome.error->toString()));
        QVERIFY2(outcome.error->detail()->contains(refusal), qPrintable(outcome.error->toString()));
        // The user is shown the detail word for word, with nothing generic put in its place.
        QCOMPARE(outcome.error->toUserMessage(), *outcome.error->detail());
        // Status 0, not the 302 or 307 that came in: the failure is the client's own refusal, not
        // an answer to report by its status.
        QCOMPARE(outcome.error->status(), std::optional<int>(0));
        QCOMPARE(outcome.error->code(), std::optional<QString>(QStringLiteral("badResponse")));
        QVERIFY(!outcome.error->toString().contains(QLatin1StringView("FILE-SECRET")));
        // Together with the next check this shows that the refusal comes before any second
        // request: neither server saw the landing path.
        QVERIFY(foreign.requests().isEmpty());
        QVERIFY(atHome.isEmpty());
        return;
    }
    QVERIFY2(!outcome.error, outcome.error ? qPrintable(outcome.error->toString()) : "");
    QCOMPARE(outcome.result.value(QStringLiteral("server")).toString(), landsOn);
    if (landsOn == QLatin1StringView("foreign")) {
        QCOMPARE(foreign.requests().size(), 1);
        // The redirect itself may be followed, but the token belongs to the first server and must
        // not go along.
        QVERIFY(!foreign.lastRequest().hasHeader("Authorization"));
        return;
    }
    QVERIFY(foreign.requests().isEmpty());
    QCOMPARE(atHome.size(), 1);
    // Within the server all goes on as it was: the same method, the token, and for a write the
    // body.
    QCOMPARE(atHome.first().method, method);
    QCOMPARE(atHome.first().header("Authorization"), QByteArray("Bearer tok"));
    if (method != "GET")
        QCOMPARE(atHome.first().jsonObject().value(QStringLiteral("password")).toString(), kPassword);
}

// A header value can come from the stored token, from the tenant in the preferences or from the
// caller. Each row spoils at most one of the three, so refusedHeader names the one header that the
// message must blame.
void TestHostileAnswers::headerValuesThatWouldSplitTheRequest_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("tenant");
    QTest::addColumn<QByteArray>("note"); // a header value given by the caller
    QTest::addColumn<QString>("refusedHeader"); // empty: sent

    const QString tok = QStringLiteral("tok");
    const QString acme = QStringLiteral("acme");
    QTest::newRow("clean values") << tok << acme << QByteArray("a note") << QString();
    // Sent as it stands, the CR LF would end the Authorization line, and the server would read
    // X-Injected as a header of its own.
    QTest::newRow("token with CR LF inside")
        << QStringLiteral("tok\r\nX-Injected: 1") << acme << QByteArray() << QStringLiteral("Authorization");
    QTest::newRow("token with NUL") << QStringLiteral("tok") + QChar(0) + QStringLiteral("x") << acme
                                    << QByteArray() << QStringLiteral("Authorization");
    QTest::newRow("tenant with LF") << tok << QStringLiteral("acme\nX-Injected: 1") << QByteArray()
                                    << QStringLiteral("X-TenantID");
    // A CR without an LF is refused too, since some servers take it for the end of a line.
    QTest::newRow("tenant with a lone CR")
        << tok << QStringLiteral("acme\rX-Injected: 1") << QByteArray() << QStringLiteral("X-TenantID");
    QTest::newRow("caller's value with LF")
        << tok << acme << QByteArray("a\nX-Injected: 1") << QStringLiteral("X-Note");
}

void TestHostileAnswers::headerValuesThatWouldSplitTheRequest()
{
    QFETCH(QString, token);
    QFETCH(QString, tenant);
    QFETCH(QByteArray, note);
    QFETCH(QString, refusedHeader);
    const QString path = QStringLiteral("/api/products");
    m_f->server.answerWith("GET", path, Answer::json(200, QJsonObject()));
    m_f->storeToken(token);
    // Written under the key of the session service, so the value takes the usual way into
    // X-TenantID and is not set by the test on the request.
    m_f->preferences.setString(SessionService::kTenantId, tenant);
    HttpOptions options;
    // An empty note leaves the header out, so in the token and tenant rows nothing but the spoiled
    // value can cause the refusal.
    if (!note.isEmpty())
        options.headers.set("X-Note", note);

    const std::optional<ApiError> error = apiErrorOf(m_f->client->getJson(path, {}, options));
    if (refusedHeader.isEmpty()) {
        QVERIFY(!error);
        QCOMPARE(m_f->server.requests().size(), 1);
        // A clean value must arrive unchanged: the check refuses values and does not rewrite them.
        QCOMPARE(m_f->server.lastRequest().header("X-Note"), note);
        QVERIFY(!m_f->server.lastRequest().hasHeader("X-Injected"));
        return;
    }
    QVERIFY(error);
    QCOMPARE(error->detail(),
        std::optional<QString>(
            QStringLiteral("Requête non envoyée : l'en-tête « %1 » contient un retour à la ligne "
                           "ou un caractère nul.")
                .arg(refusedHeader)));
    QCOMPARE(error->status(), std::optional<int>(0));
    // The message names the header but must not quote its value, which for Authorization would put
    // the token into an error text.
    QVERIFY(!error->toString().contains(QLatin1StringView("Injected")));
    QVERIFY(m_f->server.requests().isEmpty());

    // The raw pipeline refuses it the same way.
    try {
        // The same path and options, this time without the JSON layer above. The error is
        // therefore a TransportError, and it must carry the same words as the ApiError before it.
        awaitTask(m_f->client->dio().get(path, {}, options));
        QFAIL("the request should be refused");
    } catch (const TransportError& refused) {
        QCOMPARE(refused.kind(), TransportErrorKind::unknown);
        QCOMPARE(refused.message(), *error->detail());
        // Nothing was sent, so there is no answer for the error to carry.
        QVERIFY(!refused.response());
    }
    QVERIFY(m_f->server.requests().isEmpty());
}

void TestHostileAnswers::answerSizeCap_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("announced"); // with its Content-Length
    QTest::addColumn<qint64>("written"); // what the server writes before holding the line; -1: all
    QTest::addColumn<qint64>("cap"); // the caller's own limit; 0: the client's
    QTest::addColumn<bool>("bytes"); // getBytes, which has no limit
    QTest::addColumn<QString>("refusal"); // empty: read

    constexpr qint64 mib = 1024 * 1024;
    // The sizes follow the client's constant, but the "(8 Mo)" of the message is written out
    // below, so a change of the constant needs a change there as well.
    const qint64 limit = DioClient::kMaxJsonAnswerBytes;
    const QString over8 = QStringLiteral("(8 Mo)");
    // Each over-long answer stops past the limit and holds the line: a client that waited for the
    // end to judge the size would hang there.
    QTest::newRow("Content-Length over the limit, then silence")
        << QByteArray("GET") << 200 << 64 * mib << true << qint64(1024) << qint64(0) << false << over8;
    // The client can only count here. The server writes the limit and 1 MiB more, 9 of the 64 MiB,
    // and the refusal must come on passing the eighth.
    QTest::newRow("no length, passing the limit, then silence")
        << QByteArray("GET") << 200 << 64 * mib << false << limit + mib << qint64(0) << false << over8;
    // The body of an error answer is read for its details, so it needs the bound too; the size is
    // then reported instead of the 500.
    QTest::newRow("error status with a long body")
        << QByteArray("GET") << 500 << 64 * mib << false << limit + mib << qint64(0) << false << over8;
    // The 128 KiB written are far below the client's own limit but pass the caller's 64 KiB. The
    // lower limit decides, and the message gives it in Ko.
    QTest::newRow("POST answer over the caller's limit")
        << QByteArray("POST") << 201 << 32 * mib << false << qint64(128 * 1024) << qint64(64 * 1024) << false
        << QStringLiteral("(64 Ko)");
    // The limit itself is still allowed: an answer is refused from one byte more.
    QTest::newRow("exactly the limit")
        << QByteArray("GET") << 200 << limit << true << qint64(-1) << qint64(0) << false << QString();
    // These 9 MiB pass the JSON limit but stay below kMaxDownloadBytes, the bound that holds for
    // getBytes, so the whole body must come back.
    QTest::newRow("getBytes over the JSON limit")
        << QByteArray("GET") << 200 << limit + mib << false << qint64(-1) << qint64(0) << true << QString();
}

void TestHostileAnswers::answerSizeCap()
{
    QFETCH(QByteArray, method);
    QFETCH(int, status);
    QFETCH(qint64, size);
    QFETCH(bool, announced);
    QFETCH(qint64, written);
    QFETCH(qint64, cap);
    QFETCH(bool, bytes);
    QFETCH(QString, refusal);
    const QString path = QStringLiteral("/api/company/current");
    // The server updates this record while it writes, so it can be read after the call. Its
    // completed count rises only when a whole body has gone out.
    const std::shared_ptr<const standin::LongAnswerProgress> progress = m_f->server.answerLong(method, path,
        { .status = status, .totalBytes = size, .announceLength = announced, .writeAtMost = written });
    HttpOptions options;
    // A cap of 0 leaves the option unset, so that the client's own limit is what gets tested.
    if (cap)
        options.maxResponseBytes = cap;

    if (bytes) {
        const QByteArray body = awaitTask(m_f->client->getBytes(path, QStringLiteral("*/*")));
        QCOMPARE(body.size(), size);
        QCOMPARE(progress->completed, 1);
        return;
    }
    const Outcome outcome = call(*m_f->client, method, path, options);
    // One request even when the answer is refused: an answer that is too long is not asked for
    // again.
    QCOMPARE(progress->requests, 1);
    if (refusal.isEmpty()) {
        QVERIFY2(!outcome.error, outcome.error ? qPrintable(outcome.error->toString()) : "");
        // The body is {"filler":"xxx..."}, where 11 characters stand before the filler and 2 after
        // it. A body of 100 bytes thus has a filler of 87, and any byte lost on the way would
        // show.
        QCOMPARE(outcome.result.value(QStringLiteral("filler")).toString().size(), size - 13);
        return;
    }
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->detail(),
        std::optional<QString>(QStringLiteral(
            "La réponse du serveur dépasse la taille maximale acceptée %1 ; elle n'a pas été lue.")
                                   .arg(refusal)));
    QCOMPARE(outcome.error->toUserMessage(), *outcome.error->detail());
    QCOMPARE(outcome.error->code(), std::optional<QString>(QStringLiteral("badResponse")));
    QCOMPARE(progress->completed, 0);
}

// Answers and refusals are both flooded, because the client reads the body of either: a bound on
// successful answers alone would let the 500 rows through.
void TestHostileAnswers::aFloodIsBoundedFromItsFirstByte_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("status");
    QTest::newRow("a list, answered") << QByteArray("GET") << 200;
    QTest::newRow("a list, refused") << QByteArray("GET") << 500;
    // A request with a body starts later than one without: its bound must hold all the same.
    QTest::newRow("a search, answered") << QByteArray("POST") << 200;
    QTest::newRow("a search, refused") << QByteArray("POST") << 500;
}

// A hostile server floods a body without a length while the window is busy from before its first
// byte: the client takes in no more than its bound and the read-ahead, and says so.
void TestHostileAnswers::aFloodIsBoundedFromItsFirstByte()
{
    QFETCH(QByteArray, method);
    QFETCH(int, status);
    constexpr qint64 mib = 1024 * 1024;
    // The network layer's read-ahead, the system's socket buffers at both ends and the server's own.
    constexpr qint64 held = 48 * mib;
    // What another reader takes meanwhile: a client taking in all it is sent holds as much.
    constexpr qint64 meanwhile = 1024 * mib;
    // The answer's bound and the buffers that read it, with room for a busy allocator.
    constexpr qint64 grown = 160 * mib + kSanitizerQuarantine;
    const QString path = QStringLiteral("/api/sales/search");
    // Read whole whatever the client takes in, so that a client taking in all it is sent holds
    // that much.
    const std::shared_ptr<FloodWhileBusy> flood
        = floodWhileBusy(m_f->server, method, path, status, meanwhile, std::numeric_limits<qint64>::max());
    // The peak is reset just before the call, so that the growth measured below is not that of an
    // earlier row.
    const qint64 before = resetPeakMemory();
    std::optional<Outcome> outcome;
    {
        // The inner scope ends this guard as soon as the call is over, before the peak is read and
        // the results are checked. The outcome is declared outside because it must outlive the
        // scope.
        const OnItsOwnThread apart(m_f->server);
        outcome = call(*m_f->client, method, path);
    }
    const qint64 peak = peakMemoryBytes();

    // A value that is not positive means there is no measure to compare, and the memory check is
    // left out; the byte counts below still hold the client to its bound.
    if (before > 0 && peak > 0) {
        QVERIFY2(peak - before <= grown,
            qPrintable(QStringLiteral("the process grew by %1 MiB").arg((peak - before) / mib)));
    }
    QVERIFY2(flood->writtenMeanwhile <= held,
        qPrintable(QStringLiteral("%1 bytes taken in while nothing was read").arg(flood->writtenMeanwhile)));
    // The other reader was answered all along: the server was not held back by anything else.
    QVERIFY2(flood->readMeanwhile >= meanwhile, qPrintable(QString::number(flood->readMeanwhile)));
    QVERIFY(outcome->error);
    QCOMPARE(outcome->error->toUserMessage(),
        QStringLiteral(
            "La réponse du serveur dépasse la taille maximale acceptée (8 Mo) ; elle n'a pas été lue."));
    QCOMPARE(flood->progress->completed, 0);
    // The total over the whole call: 8 MiB that the client may read plus 48 MiB that the buffers
    // may hold, so at most 56 MiB written.
    QVERIFY2(flood->progress->written.load() <= DioClient::kMaxJsonAnswerBytes + held,
        qPrintable(QString::number(flood->progress->written.load())));
}

void TestHostileAnswers::lostAnswerOfAWriteIsNotSentAgain_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<bool>("withBody");
    QTest::addColumn<bool>("keptAlive"); // a request went on the connection before
    for (const QByteArray method : { "POST", "PUT", "PATCH", "DELETE" }) {
        // POST, PUT and PATCH get four rows each and DELETE two, 14 in all. Both connection states
        // matter, since Qt treats a close on a reused connection differently from one on a new
        // connection.
        for (const bool keptAlive : { true, false }) {
            const char* connection = keptAlive ? "kept-alive" : "new";
            if (method != "DELETE") // the client's DELETE has no body
                QTest::addRow("%s with a body, %s connection", method.constData(), connection)
                    << method << true << keptAlive;
            QTest::addRow("%s without a body, %s connection", method.constData(), connection)
                << method << false << keptAlive;
        }
    }
}

// The server carries the write out, then the connection closes before the answer: Qt's HTTP layer
// would send the same request again by itself. Sent once, its outcome unknown.
void TestHostileAnswers::lostAnswerOfAWriteIsNotSentAgain()
{
    QFETCH(QByteArray, method);
    QFETCH(bool, withBody);
    QFETCH(bool, keptAlive);
    const QString path = QStringLiteral("/api/writes");
    // Counts how often the handler ran, apart from the requests the server logged. The lambda
    // holds it by reference, so it must live as long as requests can reach the route.
    int carriedOut = 0;
    m_f->server.route(
        method, path,
        [&carriedOut](const standin::HttpRequest&) {
            ++carriedOut;
            return Answer::json(200, QJsonObject { { QStringLiteral("stored"), carriedOut } });
        },
        standin::StandinServer::Access::Public);
    // This GET only serves to open the connection: once it is answered, the write that follows can
    // reuse it.
    m_f->server.answerWith("GET", path, Answer::json(200, QJsonObject {}));
    if (keptAlive)
        awaitTask(m_f->client->getJson<QJsonObject>(path));
    // Added after the GET and for the write's method only, so the warm-up is not hit. The fault
    // strikes one request: the POST at the end of the test is answered.
    m_f->server.faults().add(
        standin::Fault { .method = method, .path = path, .kind = standin::FaultKind::reset });

    const RequestData body
        = withBody ? RequestData(QJsonObject { { QStringLiteral("line"), 1 } }) : RequestData();
    std::optional<ApiError> error;
    if (method == "DELETE")
        error = apiErrorOf(m_f->client->deleteVoid(path));
    else if (method == "POST")
        error = apiErrorOf(m_f->client->postJson<QJsonObject>(path, body));
    else if (method == "PUT")
        error = apiErrorOf(m_f->client->putJson<QJsonObject>(path, body));
    else
        error = apiErrorOf(m_f->client->patchJson<QJsonObject>(path, body));

    QVERIFY(error);
    // A missing status and a status of 0 both pass, as either says that no answer was received.
    QCOMPARE(error->status().value_or(0), 0);
    QCOMPARE(error->code(), std::optional(QStringLiteral("connectionError")));
    QCOMPARE(error->toUserMessage(),
        QStringLiteral(
            "Connexion au serveur impossible ou interrompue. Vérifiez la connexion puis réessayez."));
    // Counted by method, so the warm-up GET on the same path does not add to the number.
    QCOMPARE(m_f->server.requestsTo(path, method).size(), 1);
    QCOMPARE(carriedOut, 1);

    // The client goes on: the next write is sent, once, and answered.
    if (method == "POST") {
        // The handler returns its own count, so 2 proves that the lost write ran once and this one
        // once; a hidden second sending would give 3.
        QCOMPARE(awaitTask(m_f->client->postJson<QJsonObject>(path, body)).value("stored").toInt(), 2);
        QCOMPARE(m_f->server.requestsTo(path, method).size(), 2);
    }
}

// Starts the tests with an event loop but no window system, which is enough for the sockets and
// the awaited tasks.
QTEST_GUILESS_MAIN(TestHostileAnswers)
#include "test_hostile_answers.moc"
