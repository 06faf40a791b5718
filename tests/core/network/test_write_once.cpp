// A user's write done once: what a failure says of the outcome, and the flow that settles a lost
// answer by reading back, against the stand-in and its fault switch.

#include "core/network/api_error.h"
#include "core/network/cancel_token.h"
#include "core/network/dio_client.h"
#include "core/network/transport_error.h"
#include "core/network/write_once.h"
#include "core/session/signed_in_user.h"
#include "core/util/json_read.h"
#include "standin/faults.h"
#include "support/await_task.h"
#include "support/http_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace zantiro;
using zantiro::test::awaitTask;
using zantiro::test::HttpFixture;

namespace {

// Both routes, the client calls and the log queries use this path, but the fault texts in the
// tables and tests spell it out again, as in "POST /api/things reset". A change here has to be
// made in those texts too, or the faults no longer match the requests.
const QString kThings = QStringLiteral("/api/things");

// Builds the error of a request that did get a status. An empty detail or code becomes nullopt, so
// a row such as answered(500) tests the status alone, without words or a code to judge by.
ApiError answered(int status, const QString& detail = {}, const QString& code = {})
{
    return ApiError(std::nullopt, std::nullopt, status,
        detail.isEmpty() ? std::nullopt : std::optional(detail),
        code.isEmpty() ? std::nullopt : std::optional(code), std::nullopt);
}

// Status 0 marks a request without an answer. The French sentence is the same for each kind, so
// the code taken from kindName() is all that tells a timeout from a cancellation.
ApiError unanswered(TransportErrorKind kind)
{
    return ApiError(std::nullopt, std::nullopt, 0, QStringLiteral("La connexion au serveur a échoué."),
        kindName(kind), std::nullopt);
}

// Wraps an error of any copyable type, so ApiError, TransportError, JsonTypeError and
// NoSignedInUserError can share one table column. The static type E is what gets stored, and a
// later rethrow can be caught as that type.
template <class E> std::exception_ptr thrown(const E& error) { return std::make_exception_ptr(error); }

} // namespace

// These types travel through QTest's data tables, where addColumn() and QFETCH look them up by
// metatype. The macro specializes a Qt template, so it has to stand at global scope, outside the
// anonymous namespace.
Q_DECLARE_METATYPE(std::exception_ptr)
Q_DECLARE_METATYPE(zantiro::WriteFailure)
Q_DECLARE_METATYPE(zantiro::WriteStatus)
Q_DECLARE_METATYPE(zantiro::ReadAfterDone)

class TestWriteOnce : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function and, for a function with a
    // _data table, around each of its rows. A row therefore starts with a new server, no records
    // and no armed faults.
    void init();
    void cleanup();

    void failuresTellTheOutcome_data();
    void failuresTellTheOutcome();
    void oneIntentOnTheServer_data();
    void oneIntentOnTheServer();
    void aKeyLivesUntilADefinitiveAnswer();
    void aFirstRefusalAsDoneReadsBackOnlyWhenAsked_data();
    void aFirstRefusalAsDoneReadsBackOnlyWhenAsked();
    void aWriteCalledOffReadsNothingBack();
    void aFeatureRuleJudgesARefusalFirst();
    void aChangeAfterAnUnknownOutcomeSettlesTheFirst_data();
    void aChangeAfterAnUnknownOutcomeSettlesTheFirst();
    void aKeyTheServerBoundIsSettledToo();
    void aKeyStillInProgressIsNotDone();

private:
    // What the stand-in made: the "n" of each record, oldest first.
    QList<int> made() const;
    QCoro::Task<QJsonObject> create(int n, IdempotencyKey key);
    QCoro::Task<std::optional<QJsonObject>> findNewest(int n);

    // Held by pointer so that cleanup() can destroy the server and client of one row and init()
    // can build new ones for the next.
    std::unique_ptr<HttpFixture> m_f;
    // The server's side of the story: what the POST route really stored, whatever the client was
    // told. The tests compare it through made() to catch a write done twice or not at all.
    QList<QJsonObject> m_records;
};

// Signs the client in against a new server and gives that server a tiny resource to create and
// list. The handlers capture this and work on m_records, so the records last as long as the row
// does.
void TestWriteOnce::init()
{
    m_f = std::make_unique<HttpFixture>();
    m_f->storeToken(m_f->server.issueToken(QStringLiteral("demo"), QStringLiteral("admin")));
    m_records.clear();
    m_f->server.route("POST", kThings, [this](const standin::HttpRequest& request) {
        QJsonObject record = request.jsonObject();
        // The id is taken before the append, so it counts from 1: with no records yet the first
        // gets 0 + 1 = 1, the next 2.
        record.insert(QStringLiteral("id"), m_records.size() + 1);
        m_records.append(record);
        return standin::Answer::json(201, record);
    });
    m_f->server.route("GET", kThings, [this](const standin::HttpRequest&) {
        QJsonArray newestFirst;
        // Walks the records backwards so that the latest comes first in the answer. findNewest()
        // relies on this order, as it returns the first match it meets.
        for (auto it = m_records.crbegin(); it != m_records.crend(); ++it)
            newestFirst.append(*it);
        return standin::Answer::json(200, newestFirst);
    });
}

void TestWriteOnce::cleanup() { m_f.reset(); }

// Reads the stored records rather than the request log, so a POST that was refused or replayed
// adds nothing here. Two POSTs of 7 under one key should still give { 7 }.
QList<int> TestWriteOnce::made() const
{
    QList<int> ns;
    for (const QJsonObject& record : m_records)
        ns.append(record.value(QStringLiteral("n")).toInt());
    return ns;
}

// Sends {"n": n} with the key written into the request options. The body depends on n alone, so
// calling it again with the same n and key repeats the same request, which is what a replay needs;
// another n under that key is a different request.
QCoro::Task<QJsonObject> TestWriteOnce::create(int n, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    return m_f->client->postJson<QJsonObject>(
        m_f->url(kThings), QJsonObject { { QStringLiteral("n"), n } }, {}, options);
}

// The read-back that writeOnce() uses to settle a lost answer. It lists the records and takes the
// first whose "n" matches, which is the newest. An empty optional means the list was read and
// holds no such record; a failed GET throws out of the co_await instead.
QCoro::Task<std::optional<QJsonObject>> TestWriteOnce::findNewest(int n)
{
    const QJsonArray listed = co_await m_f->client->getJson<QJsonArray>(m_f->url(kThings));
    for (const QJsonValue& record : listed) {
        if (record.toObject().value(QStringLiteral("n")).toInt() == n)
            co_return record.toObject();
    }
    co_return std::nullopt;
}

// Each row pairs a failure with what it says of the write. The question is whether the server may
// have acted: unknown keeps the possibility open, refused rules it out, and alreadyDone says the
// wanted state was there before.
void TestWriteOnce::failuresTellTheOutcome_data()
{
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<WriteFailure>("expected");

    QTest::newRow("no connection") << thrown(unanswered(TransportErrorKind::connectionError))
                                   << WriteFailure::unknown;
    QTest::newRow("no answer in time")
        << thrown(unanswered(TransportErrorKind::receiveTimeout)) << WriteFailure::unknown;
    // Cancelling stops the wait, not the server: the request may have arrived already, so this
    // counts as unknown just like a lost connection.
    QTest::newRow("cancelled in flight")
        << thrown(unanswered(TransportErrorKind::cancel)) << WriteFailure::unknown;
    QTest::newRow("500") << thrown(answered(500)) << WriteFailure::unknown;
    QTest::newRow("503") << thrown(answered(503, QStringLiteral("Indisponible"))) << WriteFailure::unknown;
    // 408 and 429 are in the 4xx range but do not judge the content of the request, so they are
    // kept apart from 400, 403 and 422 and leave the outcome open.
    QTest::newRow("408") << thrown(answered(408)) << WriteFailure::unknown;
    QTest::newRow("429") << thrown(answered(429)) << WriteFailure::unknown;
    // A 200 that still ends as an error means the server accepted the request and the client could
    // not use the answer. Calling it refused would invite a second write of something that may
    // exist.
    QTest::newRow("a success that does not read")
        << thrown(answered(200, {}, QStringLiteral("HTTP_ERROR"))) << WriteFailure::unknown;
    // Not an ApiError at all: the answer arrived and parsing its fields failed. The write has
    // probably been made, so the outcome is unknown rather than refused.
    QTest::newRow("a body of another shape")
        << thrown(JsonTypeError(QStringLiteral("id: expected a number"))) << WriteFailure::unknown;
    QTest::newRow("400") << thrown(answered(400, QStringLiteral("Le nom est obligatoire.")))
                         << WriteFailure::refused;
    QTest::newRow("403") << thrown(answered(403)) << WriteFailure::refused;
    QTest::newRow("422") << thrown(answered(422, QStringLiteral("Crédit refusé pour ce client.")))
                         << WriteFailure::refused;
    // "existe déjà" says that some record holds the barcode, not that this write put it there.
    // Taking it for alreadyDone would show the user another article as their own.
    QTest::newRow("a code already taken is no proof")
        << thrown(answered(400, QStringLiteral("Un article avec ce code-barres existe déjà.")))
        << WriteFailure::refused;
    QTest::newRow("a barcode already used is no proof")
        << thrown(answered(400, QStringLiteral("Ce code-barres est déjà utilisé."))) << WriteFailure::refused;
    // A 409 with neither code nor words is taken as done. The rows below show what overrides that
    // default: a code about the key, a code naming another record, or words about another record.
    QTest::newRow("409") << thrown(answered(409)) << WriteFailure::alreadyDone;
    // The conflict is with an earlier sending of the same key that has not finished, so there is
    // no result yet to call done. The same status without this code would be alreadyDone.
    QTest::newRow("409, the same key still running")
        << thrown(answered(409, {}, QStringLiteral("IDEMPOTENCY_KEY_IN_USE"))) << WriteFailure::unknown;
    QTest::newRow("409, the same key still in progress")
        << thrown(answered(409, QStringLiteral("Une demande avec cette clé est encore en cours."),
               QStringLiteral("IDEMPOTENCY_KEY_IN_PROGRESS")))
        << WriteFailure::unknown;
    // The key went with another request: that one's outcome is still to be settled.
    QTest::newRow("422, the key went with another request") << thrown(
        answered(422, QStringLiteral("Idempotency key reused with a different payload"),
            QStringLiteral("IDEMPOTENCY_KEY_REUSED"))) << WriteFailure::unknown;
    // Another record's doing, whatever "déjà" says.
    QTest::newRow("déjà associé à un autre article")
        << thrown(answered(400, QStringLiteral("Ce code-barres est déjà associé à un autre article.")))
        << WriteFailure::refused;
    // The same words as in the row above, now with a 409, whose default is alreadyDone. The words
    // about another article win over the status.
    QTest::newRow("409, déjà associé à un autre article")
        << thrown(answered(409, QStringLiteral("Ce code-barres est déjà associé à un autre article.")))
        << WriteFailure::refused;
    // The code is judged before the words.
    QTest::newRow("a code naming another record") << thrown(answered(
        409, QStringLiteral("Ce code est déjà enregistré."), QStringLiteral("CASH_REGISTER_CODE_TAKEN")))
                                                  << WriteFailure::refused;
    QTest::newRow("an ALREADY code, whatever the words")
        << thrown(answered(409, QStringLiteral("Refusé."), QStringLiteral("CASH_SESSION_ALREADY_OPEN")))
        << WriteFailure::alreadyDone;
    // Here "déjà" is about the state of the very document being written, so a 400 counts as done,
    // unlike the barcode rows where the same word points at another record.
    QTest::newRow("déjà validé") << thrown(answered(400, QStringLiteral("Cette vente est déjà validée.")))
                                 << WriteFailure::alreadyDone;
    QTest::newRow("déjà été validé") << thrown(
        answered(422, QStringLiteral("Ce panier a déjà été validé (vente 12)")))
                                     << WriteFailure::alreadyDone;
    QTest::newRow("déjà annulé") << thrown(answered(400, QStringLiteral("Ce BE est déjà annulé.")))
                                 << WriteFailure::alreadyDone;
    // The document has left the draft state, which is what an earlier validation of it would have
    // caused. The refusal is therefore read as done, and the next row allows for a document type
    // between the words.
    QTest::newRow("only a draft") << thrown(
        answered(400, QStringLiteral("Seul un brouillon peut être modifié.")))
                                  << WriteFailure::alreadyDone;
    QTest::newRow("only a draft BE") << thrown(
        answered(400, QStringLiteral("Seul un BE en brouillon peut être modifié.")))
                                     << WriteFailure::alreadyDone;
    // A plain 400 without any detail: the ALREADY in the code is enough by itself, with no help
    // from the status or the words.
    QTest::newRow("an ALREADY code") << thrown(answered(400, {}, QStringLiteral("SALE_ALREADY_VALIDATED")))
                                     << WriteFailure::alreadyDone;
    // Refused here: nothing went out.
    QTest::newRow("a check of the page")
        << thrown(answered(-1, QStringLiteral("Choisissez une famille"))) << WriteFailure::refused;
    QTest::newRow("no signed-in user") << thrown(NoSignedInUserError()) << WriteFailure::refused;
    // The same class as the upload row below, with the opposite result. Kind unknown stands here
    // for a request stopped before it was sent, while connectionError can strike after the server
    // has received it.
    QTest::newRow("an interceptor's refusal")
        << thrown(TransportError(TransportErrorKind::unknown, QStringLiteral("Requête non envoyée"), {}))
        << WriteFailure::refused;
    QTest::newRow("an upload without an answer")
        << thrown(TransportError(TransportErrorKind::connectionError, QStringLiteral("coupée"), {}))
        << WriteFailure::unknown;
}

// Classifies the row's failure without a feature rule. Before that it turns the table's status of
// -1 into an error that has no status.
void TestWriteOnce::failuresTellTheOutcome()
{
    QFETCH(std::exception_ptr, failure);
    QFETCH(WriteFailure, expected);
    // A status below 0 stands for an error without one.
    try {
        // An exception_ptr cannot be inspected directly, so the failure is thrown again to get at
        // the ApiError inside. Errors of other types fall into the empty handler and stay as the
        // row made them.
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        // answered() takes a plain int and cannot leave the status out, hence the -1. The error is
        // rebuilt with its detail kept and its status and code empty, like one raised in the
        // client before anything was sent.
        if (error.status() == -1)
            failure = thrown(ApiError(
                std::nullopt, std::nullopt, std::nullopt, error.detail(), std::nullopt, std::nullopt));
    } catch (...) {
    }
    QCOMPARE(classifyWriteFailure(failure), expected);
}

// One user action under each kind of trouble. The last column is what the server holds in the end,
// retry included: { 7 } where the write went through, an empty list where it was refused or
// reported as done without being made here.
void TestWriteOnce::oneIntentOnTheServer_data()
{
    QTest::addColumn<QString>("fault"); // on the first attempt's POST, words of Fault::parse
    QTest::addColumn<QString>("readFault"); // on the read-back's GET
    QTest::addColumn<WriteStatus>("first");
    QTest::addColumn<bool>("retried"); // the user tries again
    QTest::addColumn<QList<int>>("expected");

    // The plain case: the POST is answered, so the status is saved rather than found, and neither
    // a retry nor a read-back is needed.
    QTest::newRow("answered") << QString() << QString() << WriteStatus::saved << false << QList<int> { 7 };
    // The record is stored and then the connection is lost. The GET finds n = 7, so the user gets
    // a success (found) instead of an error, and the server still holds one record.
    QTest::newRow("reset, found by reading back") << QStringLiteral("POST /api/things reset") << QString()
                                                  << WriteStatus::found << false << QList<int> { 7 };
    QTest::newRow("a cut answer, found by reading back")
        << QStringLiteral("POST /api/things malformed") << QString() << WriteStatus::found << false
        << QList<int> { 7 };
    // Nothing was made: the read-back says so, and the retry under the same key makes it.
    QTest::newRow("a 503 before the write, then the retry")
        << QStringLiteral("POST /api/things status=503") << QString() << WriteStatus::unknown << true
        << QList<int> { 7 };
    QTest::newRow("dropped before the write, then the retry")
        << QStringLiteral("POST /api/things drop") << QString() << WriteStatus::unknown << true
        << QList<int> { 7 };
    // Made, but the read-back fails too: the retry under the same key gets what was made.
    QTest::newRow("reset and unread, then the retry")
        << QStringLiteral("POST /api/things reset") << QStringLiteral("GET /api/things status=502")
        << WriteStatus::unknown << true << QList<int> { 7 };
    // The faulty 422 is answered in place of the route, so nothing is stored. A refusal is
    // definitive: no retry follows and the list stays empty.
    QTest::newRow("refused") << QStringLiteral("POST /api/things status=422") << QString()
                             << WriteStatus::refused << false << QList<int> {};
    // Done already: the record is read again and shown.
    QTest::newRow("already done") << QStringLiteral("POST /api/things status=409") << QString()
                                  << WriteStatus::alreadyDone << false << QList<int> {};
}

void TestWriteOnce::oneIntentOnTheServer()
{
    QFETCH(QString, fault);
    QFETCH(QString, readFault);
    QFETCH(WriteStatus, first);
    QFETCH(bool, retried);
    QFETCH(QList<int>, expected);

    // Both faults are armed before the first attempt. The retry is expected to succeed, so the
    // rows count on a fault being used up by the first request it matches; one that stayed active
    // would fail the retry as well.
    for (const QString& words : { fault, readFault }) {
        if (words.isEmpty())
            continue;
        QString error;
        const std::optional<standin::Fault> parsed = standin::Fault::parse(words, &error);
        QVERIFY2(parsed, qPrintable(error));
        m_f->server.faults().add(*parsed);
    }
    WriteIntent intent;
    // A copy of the key before the write. The intent may replace its key when the write settles,
    // so the later comparisons need this value.
    const IdempotencyKey before = intent.key();
    const auto attempt = [this](IdempotencyKey key) { return create(7, key); };
    const auto readBack = [this] { return findNewest(7); };

    const WriteResult<QJsonObject> result = awaitTask(writeOnce(intent, attempt, readBack));
    QCOMPARE(result.status, first);
    // found counts as saved: for the user it makes no difference whether the success came from the
    // answer or from the read-back.
    QCOMPARE(result.isSaved(), first == WriteStatus::saved || first == WriteStatus::found);
    // The failure is present exactly when the result is not a success, so a caller may rethrow it
    // after checking isSaved().
    QCOMPARE(bool(result.failure), !result.isSaved());
    if (result.isSaved())
        QCOMPARE(result.record->value(QStringLiteral("n")).toInt(), 7);
    // The key stays only while the outcome is unknown.
    QCOMPARE(intent.isPending(), first == WriteStatus::unknown);
    // An unknown outcome has to keep the same key, since only that key lets the server recognise
    // the retry. After a settled outcome the next write must get a new one, or it would be taken
    // for a repeat.
    QCOMPARE(intent.key() == before, first == WriteStatus::unknown);

    if (retried) {
        const WriteResult<QJsonObject> again = awaitTask(writeOnce(intent, attempt, readBack));
        // saved, not found, even in the row where the record was made the first time: the POST
        // under the same key is answered with the stored result, so no read-back is needed.
        QCOMPARE(again.status, WriteStatus::saved);
        QVERIFY(!intent.isPending());
        const QList<standin::HttpRequest> posts = m_f->server.requestsTo(kThings, "POST");
        // Two calls of writeOnce(), two POSTs: a single call does not send the request again by
        // itself. Resending is left to the user's next press.
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts.at(1).header("Idempotency-Key"), posts.at(0).header("Idempotency-Key"));
        QCOMPARE(posts.at(0).header("Idempotency-Key"), before.value.toUtf8());
    }
    QCOMPARE(made(), expected);
}

// Follows the life of a key without a server: unknown keeps it, success and refusal replace it,
// and copies see each change.
void TestWriteOnce::aKeyLivesUntilADefinitiveAnswer()
{
    // Copies are one intent: a dialog closed and opened again finds the key its controller kept.
    WriteIntent kept;
    // The copy shares its state with the original. Settling through dialog shows in kept and the
    // other way round, which the checks below use in both directions.
    WriteIntent dialog = kept;
    const IdempotencyKey first = kept.key();
    QVERIFY(!first.isEmpty());
    dialog.settle(WriteFailure::unknown);
    QVERIFY(kept.isPending());
    QCOMPARE(kept.key(), first);
    dialog.settle(WriteFailure::unknown);
    QCOMPARE(kept.key(), first);
    // nullopt means that there was no failure, so the write succeeded. It is settled through kept,
    // and dialog loses its pending state and its key with it.
    kept.settle(std::nullopt);
    QVERIFY(!dialog.isPending());
    QVERIFY(dialog.key() != first);
    const IdempotencyKey second = dialog.key();
    // A refusal ends the intent just as a success does. The corrected form is a new request, and
    // under the old key the server would see a different body.
    dialog.settle(WriteFailure::refused);
    QVERIFY(kept.key() != second);
    // Two intents never share a key.
    QVERIFY(WriteIntent().key() != WriteIntent().key());
}

// The rows vary two things: the rule for reading back after alreadyDone, and whether an attempt
// came before. With whenRetried, a first attempt skips the read, since no earlier sending of its
// own could have made the record.
void TestWriteOnce::aFirstRefusalAsDoneReadsBackOnlyWhenAsked_data()
{
    QTest::addColumn<ReadAfterDone>("afterDone");
    QTest::addColumn<bool>("retried"); // a 503 first, so that the refusal answers a retry
    QTest::addColumn<bool>("reads");
    QTest::newRow("always, first attempt") << ReadAfterDone::always << false << true;
    QTest::newRow("when retried, first attempt") << ReadAfterDone::whenRetried << false << false;
    QTest::newRow("when retried, a retry") << ReadAfterDone::whenRetried << true << true;
}

void TestWriteOnce::aFirstRefusalAsDoneReadsBackOnlyWhenAsked()
{
    QFETCH(ReadAfterDone, afterDone);
    QFETCH(bool, retried);
    QFETCH(bool, reads);
    WriteIntent intent;
    const auto attempt = [this](IdempotencyKey key) { return create(7, key); };
    const auto readBack = [this] { return findNewest(7); };
    if (retried) {
        // The 503 stores nothing and leaves the intent pending, so the call further down counts as
        // a retry of the same write.
        m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/things status=503")));
        QCOMPARE(awaitTask(writeOnce(intent, attempt, readBack, afterDone)).status, WriteStatus::unknown);
    }
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/things status=409")));
    // The first round has left its own requests in the log. Without this the GET count below would
    // mix both rounds.
    m_f->server.clearLog();
    const WriteResult<QJsonObject> result = awaitTask(writeOnce(intent, attempt, readBack, afterDone));
    // The status is alreadyDone in all three rows. The rule decides whether the record is fetched
    // for display, not how the refusal is judged.
    QCOMPARE(result.status, WriteStatus::alreadyDone);
    QCOMPARE(result.retried, retried);
    QCOMPARE(m_f->server.requestsTo(kThings, "GET").size(), reads ? 1 : 0);
    QVERIFY(!intent.isPending());
}

// A write called off while its answer is awaited (its page or the app closing): the outcome stays
// unknown under the same key, and nothing is read through the client that is ending.
void TestWriteOnce::aWriteCalledOffReadsNothingBack()
{
    // Holds the answer back, so the cancellation below arrives while the client is waiting for it.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/things hold=30")));
    // Shared between the test, which cancels, and the request options, which carry it into the
    // call.
    auto token = std::make_shared<CancelToken>();
    WriteIntent intent;
    const IdempotencyKey before = intent.key();
    int reads = 0;
    // Does what create() does, with a cancel token added. As a coroutine lambda it keeps its
    // captures in the closure and not in the coroutine frame, so the closure has to outlive the
    // running task.
    const auto attempt = [this, token](IdempotencyKey key) -> QCoro::Task<QJsonObject> {
        HttpOptions options;
        key.applyTo(options);
        options.cancelToken = token;
        return m_f->client->postJson<QJsonObject>(
            m_f->url(kThings), QJsonObject { { QStringLiteral("n"), 7 } }, {}, options);
    };
    const auto readBack = [this, &reads] {
        ++reads;
        return findNewest(7);
    };
    QCoro::Task<WriteResult<QJsonObject>> writing = writeOnce(intent, attempt, readBack);
    // Waits, with the event loop running, until the server has the request. Cancelling sooner
    // could stop it before it was sent, and then the unknown outcome would not be put to the test.
    QTRY_COMPARE(m_f->server.requestsTo(kThings, "POST").size(), 1);
    token->cancel();
    const WriteResult<QJsonObject> result = awaitTask(std::move(writing));
    QCOMPARE(result.status, WriteStatus::unknown);
    // Counted in the callback, while the server log is checked separately below: the read-back is
    // neither started nor seen on the wire.
    QCOMPARE(reads, 0);
    QVERIFY(intent.isPending());
    QCOMPARE(intent.key(), before);
    QVERIFY(m_f->server.requestsTo(kThings, "GET").isEmpty());
}

void TestWriteOnce::aFeatureRuleJudgesARefusalFirst()
{
    // "déjà ouverte" is done by the general rule; a feature where it may be another's says so.
    const std::exception_ptr open
        = thrown(answered(409, QStringLiteral("Une session est déjà ouverte sur ce poste."),
            QStringLiteral("CASH_SESSION_ALREADY_OPEN")));
    QCOMPARE(classifyWriteFailure(open), WriteFailure::alreadyDone);
    // A feature's rule is asked about a refusal first. A value is the verdict, and nullopt hands
    // the decision back to the general rule.
    const RefusalRule anotherCashier = [](const ApiError& error) -> std::optional<WriteFailure> {
        if (error.code() == QStringLiteral("CASH_SESSION_ALREADY_OPEN"))
            return WriteFailure::refused;
        return std::nullopt;
    };
    QCOMPARE(classifyWriteFailure(open, anotherCashier), WriteFailure::refused);
    // Unknown outcomes are not the feature's to judge.
    QCOMPARE(classifyWriteFailure(thrown(answered(503)), anotherCashier), WriteFailure::unknown);

    // The same precedence through the whole flow: a bare 409 would be alreadyDone, yet the rule
    // passed in WriteRules makes it refused. No read-back is given, so the rule alone decides.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/things status=409")));
    const WriteResult<QJsonObject> result = awaitTask(writeOnce(
        WriteIntent(), [this](IdempotencyKey key) { return create(7, key); }, nullptr,
        WriteRules {
            ReadAfterDone::always, [](const ApiError&) { return std::optional(WriteFailure::refused); } }));
    QCOMPARE(result.status, WriteStatus::refused);
}

// The first press sends 7 and ends unknown, the second comes with 8 on the same intent. The
// earlier column says whose result the second press reports: true for the write of 7, false for
// that of 8.
void TestWriteOnce::aChangeAfterAnUnknownOutcomeSettlesTheFirst_data()
{
    QTest::addColumn<QStringList>("firstFaults"); // on the first attempt and its read-back
    QTest::addColumn<QStringList>("settleFaults"); // on the first attempt sent again
    QTest::addColumn<WriteStatus>("status"); // of the press with the change
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<QList<int>>("made");

    // The reset loses the answer after the record was stored, and the failing GET prevents finding
    // it. Together they leave an unknown outcome although 7 exists on the server.
    const QStringList lostAndUnread { QStringLiteral("POST /api/things reset"),
        QStringLiteral("GET /api/things status=500") };
    // The first was made: sent again it is replayed, and the change is not sent under its key.
    QTest::newRow("made, unread: the first replayed")
        << lostAndUnread << QStringList() << WriteStatus::saved << true << QList<int> { 7 };
    // Not made: sent again as it was, it is made now (the change still not sent).
    QTest::newRow("a 503 first: the first made now")
        << QStringList { QStringLiteral("POST /api/things status=503") } << QStringList()
        << WriteStatus::saved << true << QList<int> { 7 };
    // Sent again, the first is refused: it made nothing, so the change goes at once, as a new intent.
    QTest::newRow("the first refused: the change goes")
        << QStringList { QStringLiteral("POST /api/things status=503") }
        << QStringList { QStringLiteral("POST /api/things status=422") } << WriteStatus::saved << false
        << QList<int> { 8 };
    // Still unknown: the change waits.
    QTest::newRow("the first still unknown: the change waits")
        << lostAndUnread << lostAndUnread << WriteStatus::unknown << true << QList<int> { 7 };
}

// The second press must not send 8 under the key of 7. Take the row where the first is refused: 7
// gets a 503, 7 again under the same key gets a 422, then 8 goes out under a new key and the
// server ends with { 8 }.
void TestWriteOnce::aChangeAfterAnUnknownOutcomeSettlesTheFirst()
{
    QFETCH(QStringList, firstFaults);
    QFETCH(QStringList, settleFaults);
    QFETCH(WriteStatus, status);
    QFETCH(bool, earlier);
    QFETCH(QList<int>, made);
    const auto arm = [this](const QStringList& faults) {
        for (const QString& words : faults)
            m_f->server.faults().add(*standin::Fault::parse(words));
    };
    WriteIntent intent;
    const IdempotencyKey firstKey = intent.key();
    arm(firstFaults);
    const WriteResult<QJsonObject> lost = awaitTask(writeOnce(
        intent, [this](IdempotencyKey key) { return create(7, key); }, [this] { return findNewest(7); }));
    QCOMPARE(lost.status, WriteStatus::unknown);

    // The user changes the form and presses again.
    arm(settleFaults);
    // The callbacks now speak of 8, while the intent still has the write of 7 open. Which of the
    // two goes out first is what this test is about.
    const WriteResult<QJsonObject> changed = awaitTask(writeOnce(
        intent, [this](IdempotencyKey key) { return create(8, key); }, [this] { return findNewest(8); }));
    QCOMPARE(changed.status, status);
    QCOMPARE(changed.earlier, earlier);
    // A saved earlier write is not a success of this press, so isSaved() stays false and a page
    // that checks it will not report the change as stored.
    QCOMPARE(changed.isSaved(), !earlier && status == WriteStatus::saved);
    QCOMPARE(changed.earlierIsSaved(), earlier && status == WriteStatus::saved);
    if (changed.earlierIsSaved()) {
        // The record handed back is that of the first write, which lets the page show the user
        // what was really saved.
        QCOMPARE(changed.record->value(QStringLiteral("n")).toInt(), 7);
        QVERIFY(changed.failure); // never an empty failure to rethrow
        QVERIFY(!intent.isPending());
    }
    QCOMPARE(intent.key() == firstKey, status == WriteStatus::unknown);
    // The local made from QFETCH hides the member function, hence the explicit this.
    QCOMPARE(this->made(), made);

    // Never another body under a key, on the wire or refused by the server.
    QHash<QByteArray, QByteArray> bodies;
    // Remembers the body sent under each key. A repeated key must come with identical bytes, as in
    // the replay of 7; a different body is reported with the key at fault.
    for (const standin::HttpRequest& post : m_f->server.requestsTo(kThings, "POST")) {
        const QByteArray key = post.header("Idempotency-Key");
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == post.body, key.constData());
        bodies.insert(key, post.body);
    }
    // The same rule seen from the server, which notes the paths where a key came back with another
    // body.
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// The server knows the key where this client does not (another window's client, a restart): its
// 422 settles the earlier request the same way.
void TestWriteOnce::aKeyTheServerBoundIsSettledToo()
{
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/things reset")));
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("GET /api/things status=500")));
    WriteIntent intent;
    QCOMPARE(awaitTask(writeOnce(
                           intent, [this](IdempotencyKey key) { return create(7, key); },
                           [this] { return findNewest(7); }))
                 .status,
        WriteStatus::unknown);
    // A new client on the same preferences and stored token: still signed in, but without what the
    // old one knew of the request sent under this key. The intent survives with its key, so the
    // change goes out under it.
    m_f->client = std::make_unique<DioClient>(DioClient::Dependencies {
        .preferences = m_f->preferences,
        .secureStore = m_f->secureStore,
        .performance = m_f->performance,
        .baseUrl = m_f->server.baseUrl().toString(),
    });
    const WriteResult<QJsonObject> changed = awaitTask(writeOnce(
        intent, [this](IdempotencyKey key) { return create(8, key); }, [this] { return findNewest(8); }));
    QVERIFY(changed.earlierIsSaved());
    QCOMPARE(changed.record->value(QStringLiteral("n")).toInt(), 7);
    // The 8 was turned away and not stored, so the user has to send it again as a new write.
    QCOMPARE(made(), QList<int> { 7 });
    // Exactly one reuse reached the server, which shows that this test went through the server's
    // refusal and not through the client's own check as in the test above.
    QCOMPARE(m_f->server.replays().reusedPaths().size(), 1);
}

// Two sendings of one key overlap. The second must not take the conflict for a finished write,
// since the first has no result yet.
void TestWriteOnce::aKeyStillInProgressIsNotDone()
{
    m_f->server.holdAnswers("POST", kThings);
    WriteIntent intent;
    const IdempotencyKey key = intent.key();
    // Sent directly, not through writeOnce(), so the intent hears nothing of it. The task begins
    // running at once and is kept in a variable to be awaited at the end.
    QCoro::Task<QJsonObject> first = create(7, key);
    // Makes sure that the first request is at the server before the second is sent; otherwise the
    // two would not overlap.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    // Another window's press under the same intent, while the first is being answered.
    const WriteResult<QJsonObject> meanwhile
        = awaitTask(writeOnce(intent, [this](IdempotencyKey k) { return create(7, k); }));
    // alreadyDone here would drop the key while the first request may still fail. Under the kept
    // key a later press can still fetch the real result.
    QCOMPARE(meanwhile.status, WriteStatus::unknown);
    QVERIFY(intent.isPending());
    QCOMPARE(intent.key(), key);
    // Lets the first request finish with an answer made by the test, so the task ends before the
    // fixture is destroyed.
    m_f->server.releaseHeld(standin::Answer::json(201, QJsonObject { { QStringLiteral("id"), 1 } }));
    QCOMPARE(awaitTask(std::move(first)).value(QStringLiteral("id")).toInt(), 1);
}

// Runs under a QCoreApplication, which gives the event loop that sockets and coroutines need
// without a display. The moc include below is required because the Q_OBJECT class is defined in
// this .cpp.
QTEST_GUILESS_MAIN(TestWriteOnce)
#include "test_write_once.moc"
