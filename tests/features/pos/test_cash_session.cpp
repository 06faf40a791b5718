#include "till_fixture.h"

#include "core/session/signed_in_user.h"
#include "core/util/json_read.h"
#include "features/cash/data/cash_me_remote_datasource.h"
#include "features/cash/domain/cash_use_case.h"
#include "features/cash/public/cash_controller.h"
#include "features/cash/public/cash_models.h"
#include "features/cash/public/cash_providers.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace zantiro;
using namespace zantiro::test;
using standin::Answer;
using standin::Fault;
using standin::FaultKind;

namespace {

const QString kStatus = QStringLiteral("/pos/api/me/cash/status");
const QString kOpen = QStringLiteral("/pos/api/me/cash/open");
const QString kPreview = QStringLiteral("/pos/api/me/cash/preview");
const QString kClose = QStringLiteral("/pos/api/me/cash/close");

// Text that is not valid JSON gives a null document and so an empty object, which means a typo in
// a literal reads exactly like "{}" and raises nothing here.
QJsonObject parse(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

struct CashFixture : TillFixture {
    // The signed-in cashier's controller; it restores at once.
    CashController& controller()
    {
        // The key is worked out from the preferences at the call, so a signed-in user must be
        // there by then; without one signedInCashControllerKey throws, as keyedBySignedInUser
        // shows.
        return *container->notifier(cashControllerProvider(signedInCashControllerKey(preferences)));
    }
    // A request is logged before it is answered, with status 0 until then, hence the second
    // condition. Only the first status read counts, so this says nothing about later restores. It
    // tells that the server has answered, not that the controller has applied the answer: tests
    // that need the restored session wait for the state as well.
    bool restoreAnswered() const
    {
        const QList<standin::HttpRequest> reads = server.requestsTo(kStatus);
        return !reads.isEmpty() && reads.first().status != 0;
    }
    // Empty when the key is absent, which differs from a stored 0; failedOpenStoresNothing relies
    // on that difference.
    std::optional<qint64> storedSession() const { return preferences.getInt(CashUseCase::kSessionKey); }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows of the
// one it is named after. Tests that need a server build their own fixture, once per row, so no
// session, fault or log carries over from one to the next.
class TestCashSession : public QObject {
    Q_OBJECT

private slots:
    void readsStatus_data();
    void readsStatus();
    void readsPreviewAmounts();
    void readsTheTillContext_data();
    void readsTheTillContext();
    void opensAndClosesAsTheSignedInCashier();
    void restoresAnOpenSessionOnlyWithBothIds();
    void closingWithoutSessionSendsNothing();
    void failedPreviewKeepsIdsAndPreview();
    void everyOperationClearsTheError();
    void failedOpenStoresNothing();
    void lostAnswerOpensOrClosesOnce_data();
    void lostAnswerOpensOrClosesOnce();
    void aChangeAfterAnUnknownOutcomeSettlesTheFirst_data();
    void aChangeAfterAnUnknownOutcomeSettlesTheFirst();
    void alreadyOpenIsTheCashiersOnlyWhenItIsTheSessionAsked_data();
    void alreadyOpenIsTheCashiersOnlyWhenItIsTheSessionAsked();
    void keyedBySignedInUser();
};

// When "reads" is false the row expects a JsonTypeError, and its "open" and "session" values are
// never compared.
void TestCashSession::readsStatus_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<bool>("open");
    QTest::addColumn<qint64>("session"); // -1: none
    QTest::newRow("empty") << QByteArray("{}") << true << false << qint64(-1);
    QTest::newRow("open without register")
        << QByteArray(R"({"open":true,"sessionId":12})") << true << true << qint64(12);
    // A fractional id is cut, not rounded: 7.9 gives 7.
    QTest::newRow("session 7.9") << QByteArray(R"({"open":true,"sessionId":7.9,"cashRegisterId":1})") << true
                                 << true << qint64(7);
    QTest::newRow("openedAt ISO") << QByteArray(R"({"open":false,"openedAt":"2026-01-02T08:00:00"})") << true
                                  << false << qint64(-1);
    // A date that cannot be parsed is an error, not an absent date: "hier" throws where the ISO
    // text of the row above is accepted.
    QTest::newRow("openedAt not a date")
        << QByteArray(R"({"openedAt":"hier"})") << false << false << qint64(-1);
    // No conversion from text here: "true" is not a bool and "12" is not a number, so both throw.
    // The till context below is more lenient.
    QTest::newRow("open as text") << QByteArray(R"({"open":"true"})") << false << false << qint64(-1);
    QTest::newRow("session as text") << QByteArray(R"({"sessionId":"12"})") << false << false << qint64(-1);
}

void TestCashSession::readsStatus()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, reads);
    QFETCH(bool, open);
    QFETCH(qint64, session);
    if (!reads) {
        // The exception is raised by fromJson; parse itself accepts all these texts, which are
        // well-formed JSON.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, CashStatusResponse::fromJson(parse(json)));
        return;
    }
    const CashStatusResponse status = CashStatusResponse::fromJson(parse(json));
    QCOMPARE(status.open, open);
    // An absent id becomes -1 so that it can be compared with the row's value.
    QCOMPARE(status.sessionId.value_or(-1), session);
}

void TestCashSession::readsPreviewAmounts()
{
    const CashPreviewResponse preview = CashPreviewResponse::fromJson(
        parse(R"({"sessionId":7.9,"expectedByType":{"CASH":10,"CHECK":null},"expectedTotal":10})"));
    // Absent numbers read as 0 (cashRegisterId, netExpectedTotal), and a type whose amount is null
    // is left out of the map, so CHECK does not appear as 0.
    QCOMPARE(preview.sessionId, 7);
    QCOMPARE(preview.cashRegisterId, 0);
    QCOMPARE(preview.expectedByType, (AmountsByType { { QStringLiteral("CASH"), 10.0 } }));
    QCOMPARE(preview.expectedTotal, 10.0);
    QCOMPARE(preview.netExpectedTotal, 0.0);
    // An array where an object is expected counts as no amounts, while an amount given as text
    // inside a proper object throws.
    QVERIFY(CashPreviewResponse::fromJson(parse(R"({"expectedByType":[1]})")).expectedByType.isEmpty());
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, CashPreviewResponse::fromJson(parse(R"({"expectedByType":{"CASH":"10"}})")));

    const CashCloseRequest close { 2, { { QStringLiteral("CASH"), 10.12345 } }, std::nullopt };
    const QJsonObject body = close.toJson();
    // isNull is false for a missing key, which Qt reports as undefined, so this requires "notes"
    // to be sent as an explicit null.
    QVERIFY(body.value("notes").isNull());
    // Amounts are sent with three decimals: 10.12345 leaves as 10.123.
    QCOMPARE(body.value("countedByType").toObject().value("CASH").toDouble(), 10.123);
}

// This reading falls back instead of throwing. A store id given as text is converted ("15" gives
// 15) and an unreadable one gives 0; "true" as text counts as false. For the session, null or
// absent means none, but a value that is not a number gives 0, so the two stay distinct.
void TestCashSession::readsTheTillContext_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("storeId");
    QTest::addColumn<qint64>("session"); // -1: none
    QTest::addColumn<bool>("sessionOpen");
    QTest::newRow("store as text") << QByteArray(R"({"storeId":"15","sessionOpen":true,"sessionId":4})")
                                   << qint64(15) << qint64(4) << true;
    QTest::newRow("store unreadable")
        << QByteArray(R"({"storeId":"abc","sessionOpen":"true"})") << qint64(0) << qint64(-1) << false;
    QTest::newRow("null session") << QByteArray(R"({"storeId":2,"sessionId":null})") << qint64(2)
                                  << qint64(-1) << false;
    QTest::newRow("session not a number")
        << QByteArray(R"({"sessionId":"x"})") << qint64(0) << qint64(0) << false;
}

void TestCashSession::readsTheTillContext()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, storeId);
    QFETCH(qint64, session);
    QFETCH(bool, sessionOpen);
    const MeContextModel context = MeContextModel::fromJson(parse(json));
    QCOMPARE(context.storeId, storeId);
    QCOMPARE(context.sessionId.value_or(-1), session);
    QCOMPARE(context.sessionOpen, sessionOpen);
}

// The whole cycle on one controller: open with a float of 150, preview 150 expected in cash, then
// close with 149.5 counted, which gives a difference of -0.5. The steps depend on each other,
// since the preview and the close act on the session the opening left in the state.
void TestCashSession::opensAndClosesAsTheSignedInCashier()
{
    CashFixture f;
    CashController& cash = f.controller();
    QTRY_VERIFY(f.restoreAnswered());
    QVERIFY(!cash.state().sessionId);

    const CashPreviewResponse opened = awaitTask(cash.open(150, QStringLiteral("matin")));
    QCOMPARE(f.lastBody(kOpen).value("openedByUserId").toInteger(), TillFixture::kCashierId);
    // The request names register 0; the register kept in the state, 1, comes from the server's
    // answer.
    QCOMPARE(f.lastBody(kOpen).value("cashRegisterId").toInteger(), 0);
    QCOMPARE(cash.state().sessionId, opened.sessionId);
    QCOMPARE(cash.state().cashRegisterId, 1);
    // The opening is answered with a CashPreviewResponse, yet it is not kept as the preview: that
    // stays empty until preview() is called.
    QVERIFY(!cash.state().preview);
    QCOMPARE(f.storedSession(), opened.sessionId);
    // The device header names the till.
    QCOMPARE(f.server.requestsTo(kOpen).last().header("X-Device-Uuid"), TillFixture::kDevice.toUtf8());

    const CashPreviewResponse preview = awaitTask(cash.preview());
    QCOMPARE(preview.expectedByType.value(QStringLiteral("CASH")), 150.0);
    QCOMPARE(cash.state().preview, preview);

    const CashCloseResponse closed
        = awaitTask(cash.close({ { QStringLiteral("CASH"), 149.5 } }, std::nullopt));
    QCOMPARE(f.lastBody(kClose).value("closedByUserId").toInteger(), TillFixture::kCashierId);
    QVERIFY(f.lastBody(kClose).value("notes").isNull());
    QCOMPARE(closed.differenceTotal, -0.5);
    // Compared with a default CashState, so ids, preview and error must all be gone, not the
    // session id alone.
    QCOMPARE(cash.state(), CashState());
    QVERIFY(!f.storedSession());

    // The context follows the device's session.
    const MeContextModel context = awaitTask(MeContextRemoteDatasource(*f.client).fetchContext());
    // Read through the client directly, without the controller, so it shows that the server itself
    // considers the session closed.
    QCOMPARE(context.storeId, 1);
    QCOMPARE(context.deviceUuid, TillFixture::kDevice);
    QVERIFY(!context.sessionOpen);
}

void TestCashSession::restoresAnOpenSessionOnlyWithBothIds()
{
    CashFixture f;
    // Opened on the server before the controller exists, so that the restore it makes on creation
    // finds this session.
    const qint64 session = f.openSession().id;
    CashController& cash = f.controller();
    QTRY_VERIFY(f.restoreAnswered());
    QTRY_COMPARE(cash.state().sessionId, session);
    QCOMPARE(f.storedSession(), session);

    f.server.answerWith(
        "GET", kStatus, Answer::json(200, QJsonObject { { "open", true }, { "sessionId", 12 } }));
    // The answer says open but has no cashRegisterId, so it is treated as no session: the state is
    // reset and the id stored by the first restore is removed.
    awaitTask(cash.restore());
    QCOMPARE(cash.state(), CashState());
    QVERIFY(!f.storedSession());

    // A status given as JSON text is read too.
    f.server.answerWith("GET", kStatus,
        Answer::json(200, QJsonValue(QStringLiteral(R"({"open":true,"sessionId":3,"cashRegisterId":1})"))));
    awaitTask(cash.restore());
    QCOMPARE(cash.state().sessionId, 3);

    // A failure leaves only the error: the session shows as closed.
    f.server.answerWith("GET", kStatus, Answer::problem(500, "Erreur", "panne", "BOOM"));
    // restore() ends normally even on a 500; the failure is reported in the state and not thrown,
    // unlike that of open, close and preview.
    awaitTask(cash.restore());
    QVERIFY(!cash.state().sessionId);
    // The server's French detail, as the cashier reads it.
    QCOMPARE(cash.state().error, QStringLiteral("panne"));
}

void TestCashSession::closingWithoutSessionSendsNothing()
{
    CashFixture f;
    CashController& cash = f.controller();
    QTRY_VERIFY(f.restoreAnswered());
    // The restore has already sent a status read; without clearing it the check for an empty log
    // below would fail.
    f.server.clearLog();
    QSignalSpy changes(&cash, &StateNotifierBase::stateChanged);
    try {
        awaitTask(cash.close({}, std::nullopt));
        QFAIL("closed without a session");
    } catch (const std::logic_error& error) {
        // The refusal is a local logic_error and not an ApiError, since no request was made.
        QCOMPARE(QString::fromUtf8(error.what()), "Aucune session de caisse ouverte");
    }
    QVERIFY(f.server.requests().isEmpty());
    // Refused before the state is touched: there is no change notice, and the message is carried
    // by the exception alone, not by the state's error.
    QCOMPARE(changes.count(), 0);
    QVERIFY(!cash.state().error);
}

void TestCashSession::failedPreviewKeepsIdsAndPreview()
{
    CashFixture f;
    f.openSession(80);
    CashController& cash = f.controller();
    QTRY_VERIFY(f.restoreAnswered());
    QTRY_VERIFY(cash.state().sessionId);
    // A first preview must succeed, so that there is something to keep when the next one fails.
    const CashPreviewResponse preview = awaitTask(cash.preview());

    f.server.answerWith("GET", kPreview, Answer::problem(503, "Indisponible", "plus tard", "DOWN"));
    QVERIFY(apiErrorOf(cash.preview()));
    QVERIFY(cash.state().sessionId);
    QCOMPARE(cash.state().cashRegisterId, 1);
    // The last good preview stays beside the new error, so the cashier still sees the amounts.
    QCOMPARE(cash.state().preview, preview);
    QCOMPARE(cash.state().error, QStringLiteral("plus tard"));
}

void TestCashSession::everyOperationClearsTheError()
{
    CashFixture f;
    f.openSession();
    CashController& cash = f.controller();
    QTRY_VERIFY(f.restoreAnswered());
    QTRY_VERIFY(cash.state().sessionId);
    // This answer stays in force for both previews below, unlike a Fault, which the tests here
    // count on for a single request.
    f.server.answerWith("GET", kPreview, Answer::problem(503, "Indisponible", "plus tard", "DOWN"));
    QList<std::optional<QString>> errors;
    QObject::connect(
        &cash, &StateNotifierBase::stateChanged, &cash, [&] { errors.append(cash.state().error); });

    // The first preview starts without an error, so it publishes only its failure. The second
    // publishes the cleared state, then the failure: error, none, error makes three entries.
    QVERIFY(apiErrorOf(cash.preview()));
    QVERIFY(apiErrorOf(cash.preview()));
    // Cleared at the start of each: the same text is published twice.
    QCOMPARE(errors.size(), 3);
    QVERIFY(errors[0] && errors[2]);
    QVERIFY(!errors[1]);
    QCOMPARE(*errors[0], *errors[2]);

    errors.clear();
    awaitTask(cash.restore());
    QVERIFY(!errors.isEmpty());
    // The first state published by restore() already has no error, so the clearing comes before
    // the result and not with it.
    QVERIFY(!errors.first());
    QVERIFY(!cash.state().error);
}

void TestCashSession::failedOpenStoresNothing()
{
    CashFixture f;
    CashController& cash = f.controller();
    QTRY_VERIFY(f.restoreAnswered());
    f.server.answerWith(
        "POST", kOpen, Answer::problem(409, "Conflit", "déjà ouverte", "CASH_SESSION_ALREADY_OPEN"));
    const std::optional<ApiError> error = apiErrorOf(cash.open(10, std::nullopt));
    QVERIFY(error);
    // The server's book holds no session here, so the 409 stays a refusal: its code reaches the
    // caller, and nothing is stored.
    QCOMPARE(error->code(), "CASH_SESSION_ALREADY_OPEN");
    QVERIFY(!f.storedSession());
    QVERIFY(!cash.state().sessionId);
    QVERIFY(cash.state().error);

    // An opening answer without session id stores 0.
    f.server.answerWith("POST", kOpen, Answer::json(201, QJsonObject { { "cashRegisterId", 1 } }));
    awaitTask(cash.open(10, std::nullopt));
    // The stored value is present and equal to 0, not absent: a successful answer is stored even
    // when it gives no id.
    QCOMPARE(f.storedSession(), 0);
}

// Four faults for each write, so eight rows. With the answer cut or cut short the server has done
// the work and only the reply is lost; with a 503 or a connection closed before, nothing was done.
// "done" decides whether one call is enough or a retry is needed.
void TestCashSession::lostAnswerOpensOrClosesOnce_data()
{
    QTest::addColumn<QString>("write"); // open, close
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("done"); // the server carried it out
    for (const char* write : { "open", "close" }) {
        QTest::addRow("%s, answer cut", write) << write << int(FaultKind::reset) << 0 << true;
        QTest::addRow("%s, answer cut short", write) << write << int(FaultKind::malformed) << 0 << true;
        QTest::addRow("%s, answer 503", write) << write << int(FaultKind::status) << 503 << false;
        QTest::addRow("%s, closed before", write) << write << int(FaultKind::drop) << 0 << false;
    }
}

// A lost answer: the server's status tells what was done; when it was not, the cashier's retry
// does it once, under the same key.
void TestCashSession::lostAnswerOpensOrClosesOnce()
{
    QFETCH(QString, write);
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(bool, done);
    CashFixture f;
    CashController& cash = f.controller();
    QTRY_VERIFY(f.restoreAnswered());
    const bool opening = write == QLatin1String("open");
    // A close needs an open session. These calls come before the fault is added, so that it
    // strikes the write under test.
    if (!opening) {
        awaitTask(cash.open(150, std::nullopt));
        awaitTask(cash.preview());
    }
    const QString path = opening ? kOpen : kClose;
    Fault fault { .method = "POST", .path = path, .kind = FaultKind(kind) };
    fault.status = status;
    f.server.faults().add(fault);
    // The call as it should end: it throws nothing and, for a close, gives 149.5 - 150 = -0.5. In
    // the "done" rows this result is reached without a second POST, although the reply to the
    // first was lost.
    const auto attempt = [&] {
        if (opening)
            awaitTask(cash.open(150, std::nullopt));
        else
            QCOMPARE(
                awaitTask(cash.close({ { QStringLiteral("CASH"), 149.5 } }, std::nullopt)).differenceTotal,
                -0.5);
    };
    if (done) {
        attempt();
    } else {
        if (opening)
            QVERIFY_THROWS_EXCEPTION(ApiError, awaitTask(cash.open(150, std::nullopt)));
        else
            QVERIFY_THROWS_EXCEPTION(
                ApiError, awaitTask(cash.close({ { QStringLiteral("CASH"), 149.5 } }, std::nullopt)));
        QVERIFY(cash.state().error);
        // A failed write leaves the session as it was: still none after an opening, still there
        // after a close, which lets the retry close it.
        QCOMPARE(bool(cash.state().sessionId), !opening);
        attempt();
    }
    const QList<standin::HttpRequest> sent = f.server.requestsTo(path);
    // One POST when the server had carried it out, two when the cashier had to retry. The key
    // comparison that follows has meaning only with two; with one, the request is compared with
    // itself.
    QCOMPARE(sent.size(), done ? 1 : 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    // The book gives the session open for this company and device, or null when there is none, so
    // this checks the server's record and not what the controller believes.
    const standin::TillSession* open
        = f.book().openSession(standin::demo::companyCode.toString(), TillFixture::kDevice);
    if (opening) {
        QVERIFY(open);
        QCOMPARE(cash.state().sessionId, open->id);
        // Relies on session ids following one another: a second opening would have taken the next
        // id.
        QVERIFY(!f.book().session(open->id + 1)); // one session, not two
        QCOMPARE(f.storedSession(), open->id);
    } else {
        QVERIFY(!open);
        QCOMPARE(cash.state(), CashState());
        QVERIFY(!f.storedSession());
    }
}

// Each row is the fault on the write alone; the test adds a failing status read to all of them, so
// the controller cannot learn whether the write was carried out. The cut rows leave it done on the
// server, the 503 rows do not, and the outcome must be the same.
void TestCashSession::aChangeAfterAnUnknownOutcomeSettlesTheFirst_data()
{
    QTest::addColumn<QString>("write"); // open, close
    QTest::addColumn<int>("kind"); // the fault of the first attempt
    QTest::addColumn<int>("status");
    for (const char* write : { "open", "close" }) {
        QTest::addRow("%s, answer cut, read-back failing", write) << write << int(FaultKind::reset) << 0;
        QTest::addRow("%s, answer cut short, read-back failing", write)
            << write << int(FaultKind::malformed) << 0;
        QTest::addRow("%s, answered 503 before, read-back failing", write)
            << write << int(FaultKind::status) << 503;
    }
}

// The answer lost and the status unreadable, then the cashier asks again with another float or
// another count: the request first sent is settled in its place, sent again as it was, and the
// answer is what the server recorded for it (an opening and a close have no update).
void TestCashSession::aChangeAfterAnUnknownOutcomeSettlesTheFirst()
{
    QFETCH(QString, write);
    QFETCH(int, kind);
    QFETCH(int, status);
    CashFixture f;
    CashController& cash = f.controller();
    QTRY_VERIFY(f.restoreAnswered());
    const bool opening = write == QLatin1String("open");
    if (!opening) {
        awaitTask(cash.open(150, std::nullopt));
        awaitTask(cash.preview());
    }
    const QString path = opening ? kOpen : kClose;
    Fault lost { .method = "POST", .path = path, .kind = FaultKind(kind) };
    lost.status = status;
    f.server.faults().add(lost);
    // Added after the initial restore has been answered, otherwise that read would use up the
    // fault and the read-back would succeed.
    f.server.faults().add(
        Fault { .method = "GET", .path = kStatus, .kind = FaultKind::status, .status = 500 });
    if (opening) {
        QVERIFY_THROWS_EXCEPTION(ApiError, awaitTask(cash.open(150, QStringLiteral("matin"))));
        QVERIFY(!cash.state().sessionId);
        // Asks for 120 without notes, but the opening still pending is the one with 150 and
        // "matin". That one is settled, so the answer, the state and the book all show the first
        // request, and the 120 is never sent.
        const CashPreviewResponse opened = awaitTask(cash.open(120, std::nullopt));
        QCOMPARE(opened.openingCashAmount, 150.0); // the float sent first
        QCOMPARE(cash.state().sessionId, opened.sessionId);
        const standin::TillSession* open
            = f.book().openSession(standin::demo::companyCode.toString(), TillFixture::kDevice);
        QVERIFY(open);
        QCOMPARE(open->openingCashAmount, 150.0);
        QCOMPARE(open->notes, QStringLiteral("matin"));
        QVERIFY(!f.book().session(open->id + 1)); // one session
    } else {
        QVERIFY_THROWS_EXCEPTION(
            ApiError, awaitTask(cash.close({ { QStringLiteral("CASH"), 149.5 } }, std::nullopt)));
        // With the outcome unknown the session is kept, otherwise the next close would be refused
        // for want of a session.
        QVERIFY(cash.state().sessionId);
        const CashCloseResponse closed
            = awaitTask(cash.close({ { QStringLiteral("CASH"), 140 } }, QStringLiteral("recompté")));
        QCOMPARE(closed.countedByType.value(QStringLiteral("CASH")), 149.5); // the count sent first
        // 149.5 - 150 = -0.5, from the first count; the second count of 140 would have given -10.
        QCOMPARE(closed.differenceTotal, -0.5);
        QCOMPARE(cash.state(), CashState());
        QVERIFY(!f.book().openSession(standin::demo::companyCode.toString(), TillFixture::kDevice));
    }
    const QList<standin::HttpRequest> sent = f.server.requestsTo(path);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    // Compared as parsed JSON, so spacing and key order do not matter, only the content. With the
    // same key and the same content, the second request is a repeat of the first for the server.
    QCOMPARE(QJsonDocument::fromJson(sent.last().body), QJsonDocument::fromJson(sent.first().body));
    QVERIFY(f.server.replays().reusedPaths().isEmpty());

    // Settled, the next write of that kind is another intent.
    if (opening) {
        // The settled session has to be closed before another can be opened on the device. The
        // third POST on the opening path must then carry a new key, or the server could take the
        // 60 for a repeat of the first opening. "sent" was filled before this and still holds the
        // two earlier requests.
        awaitTask(cash.preview());
        awaitTask(cash.close({ { QStringLiteral("CASH"), 150 } }, std::nullopt));
        awaitTask(cash.open(60, std::nullopt));
        QCOMPARE(f.server.requestsTo(path).size(), 3);
        QVERIFY(f.server.requestsTo(path).last().header("Idempotency-Key")
            != sent.first().header("Idempotency-Key"));
    }
}

// The cashier always asks for 150. The open session is taken as theirs only if both the user and
// the float match: user 7 with 150 is refused, and so is the cashier with 80. The verdict does not
// depend on whether an attempt came before.
void TestCashSession::alreadyOpenIsTheCashiersOnlyWhenItIsTheSessionAsked_data()
{
    QTest::addColumn<bool>("retried"); // a first attempt whose outcome was unknown came before
    QTest::addColumn<qint64>("openedBy");
    QTest::addColumn<double>("openingCash");
    QTest::addColumn<bool>("theCashiers");
    QTest::newRow("retried, the cashier's, with the float sent")
        << true << TillFixture::kCashierId << 150.0 << true;
    QTest::newRow("retried, another cashier's") << true << qint64(7) << 150.0 << false;
    QTest::newRow("retried, the cashier's, another float")
        << true << TillFixture::kCashierId << 80.0 << false;
    QTest::newRow("first attempt, the cashier's, with the float sent")
        << false << TillFixture::kCashierId << 150.0 << true;
    QTest::newRow("first attempt, another cashier's") << false << qint64(7) << 150.0 << false;
}

// "Une session de caisse est déjà ouverte sur cet appareil" (409 CASH_SESSION_ALREADY_OPEN): the
// cashier's own opening only when the session read back is the one asked, this cashier's with
// this float; any other is a refusal said in words that say what to do.
void TestCashSession::alreadyOpenIsTheCashiersOnlyWhenItIsTheSessionAsked()
{
    QFETCH(bool, retried);
    QFETCH(qint64, openedBy);
    QFETCH(double, openingCash);
    QFETCH(bool, theCashiers);
    CashFixture f;
    CashController& cash = f.controller();
    QTRY_VERIFY(f.restoreAnswered());
    // Both faults are used up by this one call, so the next opening reaches the server and its
    // read-back can succeed.
    if (retried) {
        // The first attempt goes unanswered and its read-back fails: its outcome is unknown.
        f.server.faults().add(
            Fault { .method = "POST", .path = kOpen, .kind = FaultKind::status, .status = 503 });
        f.server.faults().add(
            Fault { .method = "GET", .path = kStatus, .kind = FaultKind::status, .status = 500 });
        QVERIFY_THROWS_EXCEPTION(ApiError, awaitTask(cash.open(150, std::nullopt)));
    }
    // Meanwhile the device's session is open on the server.
    const qint64 session = f.book()
                               .startSession(standin::demo::companyCode.toString(), TillFixture::kDevice,
                                   openedBy, openingCash, {}, QDateTime::currentDateTime())
                               .id;
    if (theCashiers) {
        const CashPreviewResponse opened = awaitTask(cash.open(150, std::nullopt));
        // The call succeeds despite the 409: the session created directly in the book is adopted
        // in the answer, the state and the preferences.
        QCOMPARE(opened.sessionId, session);
        QCOMPARE(cash.state().sessionId, session);
        QVERIFY(!cash.state().error);
        QCOMPARE(f.storedSession(), session);
    } else {
        const std::optional<ApiError> error = apiErrorOf(cash.open(150, std::nullopt));
        QVERIFY(error);
        // The caller still gets the server's code; only the text shown in the state is replaced by
        // one that tells the cashier what to do.
        QCOMPARE(error->code(), "CASH_SESSION_ALREADY_OPEN");
        QVERIFY(!cash.state().sessionId);
        QCOMPARE(cash.state().error,
            QStringLiteral(
                "Une session de caisse est déjà ouverte sur ce poste, par un autre caissier ou avec "
                "un autre fond de caisse. Reprenez-la depuis la caisse, ou faites-la clôturer avant "
                "d'ouvrir la vôtre."));
        QVERIFY(!f.storedSession());
    }
    // The 409 is settled without posting again: one request for this call, plus the failed first
    // attempt in the retried rows.
    QCOMPARE(f.server.requestsTo(kOpen).size(), retried ? 2 : 1);
    QVERIFY(!f.book().session(session + 1)); // no second session
    QVERIFY(f.server.replays().reusedPaths().isEmpty());
}

void TestCashSession::keyedBySignedInUser()
{
    CashFixture f;
    QCOMPARE(f.controller().userId(), TillFixture::kCashierId);
    // With the user gone the key throws instead of falling back on a default id, so no controller
    // can be obtained for nobody.
    f.preferences.remove(SessionService::kUser);
    QVERIFY_THROWS_EXCEPTION(NoSignedInUserError, signedInCashControllerKey(f.preferences));
}

// Provides a main with a QCoreApplication, whose event loop the waits and signals need, without a
// display. The moc file is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestCashSession)
#include "test_cash_session.moc"
