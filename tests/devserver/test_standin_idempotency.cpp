// The stand-in binds an "Idempotency-Key" to the write (POST, PUT, PATCH) it first came with, as
// payment APIs do: the same request again gets the answer it gave without the route running again;
// another method, path or body under that key is refused with 422; the same one while it is being
// answered, with 409. Whatever the route, at its dispatch, over real loopback HTTP.

#include "devserver/standin_client.h"

#include "core/network/one_shot_body.h"
#include "standin/books/manufacturing_order_book.h"
#include "standin/faults.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTest>

using namespace zantiro::standin;
using zantiro::test::ClientReply;
using zantiro::test::RequestHeaders;
using zantiro::test::StandinClient;

namespace {

const QString kThings = QStringLiteral("/api/things");

// One attempt of a table row: who sends it, under which key, to which path, after which fault.
struct Attempt {
    QByteArray method = "POST";
    QString user = QStringLiteral("admin");
    QString key = QStringLiteral("key-1");
    QString path = kThings;
    QString fault {}; // words of Fault::parse for this attempt alone, or nothing
    int body = 1; // the "n" sent
    QByteArray raw {}; // the body as sent instead, when not empty

    Attempt by(const QString& other) const { return with(&Attempt::user, other); }
    Attempt under(const QString& other) const { return with(&Attempt::key, other); }
    Attempt to(const QString& other) const { return with(&Attempt::path, other); }
    Attempt after(const QString& words) const { return with(&Attempt::fault, words); }
    Attempt as(const QByteArray& verb) const
    {
        Attempt copy = *this;
        copy.method = verb;
        return copy;
    }
    Attempt sending(int n) const
    {
        Attempt copy = *this;
        copy.body = n;
        return copy;
    }
    Attempt sendingRaw(const QByteArray& bytes) const
    {
        Attempt copy = *this;
        copy.raw = bytes;
        return copy;
    }

private:
    Attempt with(QString Attempt::*member, const QString& value) const
    {
        Attempt copy = *this;
        copy.*member = value;
        return copy;
    }
};

const Attempt kFirst;

} // namespace

Q_DECLARE_METATYPE(QList<Attempt>)

class StandinIdempotencyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void replays_data();
    void replays();
    void aKeyStillRunningIsRefused();
    void aWaitFaultHoldsTheKeyInProgress_data();
    void aWaitFaultHoldsTheKeyInProgress();
    void aMultipartBodyIsBoundByItsParts();
    void aFeatureRouteCreatesOnce();
    void aPutThatMakesRecordsMakesThemOnce();

private:
    RequestHeaders headersOf(const QString& user, const QString& key);
    // A write as the app sends it: Qt may not send it again by itself after a lost answer.
    ClientReply postOnce(const QString& path, const QByteArray& body, const RequestHeaders& headers)
    {
        return sendOnce("POST", path, body, headers);
    }
    ClientReply sendOnce(
        const QByteArray& method, const QString& path, const QByteArray& body, const RequestHeaders& headers);

    std::unique_ptr<StandinServer> m_server;
    std::unique_ptr<StandinClient> m_client;
    QNetworkAccessManager m_manager;
    QHash<QString, QString> m_tokens;
    int m_runs = 0;
};

void StandinIdempotencyTest::init()
{
    StandinSettings settings;
    settings.demoPassword = QStringLiteral("replay-test-password");
    m_server = std::make_unique<StandinServer>(settings);
    QVERIFY2(m_server->listen(), qPrintable(m_server->errorString()));
    m_client = std::make_unique<StandinClient>(m_server->baseUrl());
    m_tokens.clear();
    m_runs = 0;
    // Routes of the test's own: each run makes a record of its own, numbered (a PUT or PATCH may
    // make records too, as manufacturing prepared from a quotation).
    for (const QString& path : { kThings, QStringLiteral("/api/others") }) {
        for (const QByteArray& method : { QByteArrayLiteral("POST"), QByteArrayLiteral("PUT"),
                 QByteArrayLiteral("PATCH"), QByteArrayLiteral("DELETE") }) {
            m_server->route(method, path, [this](const HttpRequest& request) {
                ++m_runs;
                return Answer::json(201,
                    QJsonObject { { QStringLiteral("id"), m_runs },
                        { QStringLiteral("n"), request.jsonObject().value(QStringLiteral("n")) } });
            });
        }
    }
}

void StandinIdempotencyTest::cleanup()
{
    m_client.reset();
    m_server.reset();
}

RequestHeaders StandinIdempotencyTest::headersOf(const QString& user, const QString& key)
{
    if (!m_tokens.contains(user))
        m_tokens.insert(user, m_server->issueToken(QStringLiteral("demo"), user));
    RequestHeaders headers { { "Authorization", "Bearer " + m_tokens.value(user).toUtf8() },
        { "Content-Type", "application/json" } };
    if (!key.isEmpty())
        headers.append({ "Idempotency-Key", key.toUtf8() });
    return headers;
}

ClientReply StandinIdempotencyTest::sendOnce(
    const QByteArray& method, const QString& path, const QByteArray& body, const RequestHeaders& headers)
{
    QNetworkRequest request(m_server->url(path));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    auto* device = new zantiro::OneShotBody(body);
    std::unique_ptr<QNetworkReply> reply(m_manager.sendCustomRequest(request, method, device));
    device->setParent(reply.get());
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10'000))
        return {};
    return StandinClient::collect(*reply);
}

void StandinIdempotencyTest::replays_data()
{
    QTest::addColumn<QList<Attempt>>("attempts");
    QTest::addColumn<int>("runs"); // how many times the route ran
    QTest::addColumn<QList<int>>("ids"); // the id each attempt read, 0 for no answer, -1 for a 422

    QTest::newRow("the same key twice") << QList<Attempt> { kFirst, kFirst } << 1 << QList<int> { 1, 1 };
    QTest::newRow("another key") << QList<Attempt> { kFirst, kFirst.under(QStringLiteral("key-2")) } << 2
                                 << QList<int> { 1, 2 };
    QTest::newRow("no key") << QList<Attempt> { kFirst.under({}), kFirst.under({}) } << 2
                            << QList<int> { 1, 2 };
    // The answer was lost after the route ran: the retry reads what it made.
    QTest::newRow("a reset then the replay")
        << QList<Attempt> { kFirst.after(QStringLiteral("POST /api/things reset")), kFirst } << 1
        << QList<int> { 0, 1 };
    QTest::newRow("a cut answer then the replay")
        << QList<Attempt> { kFirst.after(QStringLiteral("POST /api/things malformed")), kFirst } << 1
        << QList<int> { 0, 1 };
    // Refused before the route ran: the retry runs it.
    QTest::newRow("a 503 then the retry")
        << QList<Attempt> { kFirst.after(QStringLiteral("POST /api/things status=503")), kFirst } << 1
        << QList<int> { 0, 1 };
    QTest::newRow("a dropped request then the retry")
        << QList<Attempt> { kFirst.after(QStringLiteral("POST /api/things drop")), kFirst } << 1
        << QList<int> { 0, 1 };
    // A key is bound to its first request: another body, path or method under it is refused (422,
    // -1 below), and the route does not run for it.
    QTest::newRow("the same key with another body")
        << QList<Attempt> { kFirst, kFirst.sending(2) } << 1 << QList<int> { 1, -1 };
    QTest::newRow("another body after a reset") << QList<Attempt> {
        kFirst.after(QStringLiteral("POST /api/things reset")), kFirst.sending(2), kFirst
    } << 1 << QList<int> { 0, -1, 1 };
    QTest::newRow("the same key from another user")
        << QList<Attempt> { kFirst, kFirst.by(QStringLiteral("cashier")) } << 2 << QList<int> { 1, 2 };
    QTest::newRow("the same key to another path")
        << QList<Attempt> { kFirst, kFirst.to(QStringLiteral("/api/others")) } << 1 << QList<int> { 1, -1 };
    // What a body means, not how it is written: members in another order are the same body.
    const Attempt ordered = kFirst.sendingRaw(R"({"n":1,"note":"a","lines":[{"q":2,"p":3}]})");
    QTest::newRow("JSON members in another order") << QList<Attempt> { ordered,
        kFirst.sendingRaw(R"({ "lines": [ {"p": 3, "q": 2} ], "note": "a", "n": 1 })") }
                                                   << 1 << QList<int> { 1, 1 };
    QTest::newRow("JSON lines in another order")
        << QList<Attempt> { ordered, kFirst.sendingRaw(R"({"n":1,"note":"a","lines":[{"q":3,"p":2}]})") } << 1
        << QList<int> { 1, -1 };
    // Refused before the route ran: nothing is bound, the next request under the key runs it.
    QTest::newRow("another body after a 503")
        << QList<Attempt> { kFirst.after(QStringLiteral("POST /api/things status=503")), kFirst.sending(2) }
        << 1 << QList<int> { 0, 1 };
    const Attempt put = kFirst.as("PUT");
    const Attempt patch = kFirst.as("PATCH");
    QTest::newRow("a PUT reset then the replay")
        << QList<Attempt> { put.after(QStringLiteral("PUT /api/things reset")), put } << 1
        << QList<int> { 0, 1 };
    QTest::newRow("a PATCH reset then the replay")
        << QList<Attempt> { patch.after(QStringLiteral("PATCH /api/things reset")), patch } << 1
        << QList<int> { 0, 1 };
    QTest::newRow("a PUT refused with a 503 then the retry")
        << QList<Attempt> { put.after(QStringLiteral("PUT /api/things status=503")), put } << 1
        << QList<int> { 0, 1 };
    QTest::newRow("a PUT under another key")
        << QList<Attempt> { put, put.under(QStringLiteral("key-2")) } << 2 << QList<int> { 1, 2 };
    QTest::newRow("a PUT without a key")
        << QList<Attempt> { put.under({}), put.under({}) } << 2 << QList<int> { 1, 2 };
    QTest::newRow("the same key, a POST then a PUT")
        << QList<Attempt> { kFirst, put } << 1 << QList<int> { 1, -1 };
    // Done again, a delete is the same: it runs each time.
    QTest::newRow("a DELETE under the same key runs again")
        << QList<Attempt> { kFirst.as("DELETE"), kFirst.as("DELETE") } << 2 << QList<int> { 1, 2 };
}

void StandinIdempotencyTest::replays()
{
    QFETCH(QList<Attempt>, attempts);
    QFETCH(int, runs);
    QFETCH(QList<int>, ids);

    QList<QByteArray> bodies;
    for (qsizetype i = 0; i < attempts.size(); ++i) {
        const Attempt& attempt = attempts.at(i);
        if (!attempt.fault.isEmpty()) {
            QString error;
            const std::optional<Fault> fault = Fault::parse(attempt.fault, &error);
            QVERIFY2(fault, qPrintable(error));
            m_server->faults().add(*fault);
        }
        const QByteArray body = !attempt.raw.isEmpty()
            ? attempt.raw
            : QJsonDocument(QJsonObject { { QStringLiteral("n"), attempt.body } })
                  .toJson(QJsonDocument::Compact);
        const ClientReply reply
            = sendOnce(attempt.method, attempt.path, body, headersOf(attempt.user, attempt.key));
        if (ids.at(i) < 0) {
            QCOMPARE(reply.status, 422);
            QVERIFY(reply.header("Content-Type").startsWith("application/problem+json"));
            QCOMPARE(reply.json().value(QStringLiteral("code")).toString(),
                QStringLiteral("IDEMPOTENCY_KEY_REUSED"));
            QVERIFY(reply.json()
                        .value(QStringLiteral("detail"))
                        .toString()
                        .contains(QStringLiteral("déjà servi")));
            continue;
        }
        const int id = reply.status == 201 ? reply.json().value(QStringLiteral("id")).toInt() : 0;
        QCOMPARE(id, ids.at(i));
        if (id)
            bodies.append(reply.body);
    }
    QCOMPARE(m_runs, runs);
    QCOMPARE(m_server->replays().reusedPaths().size(), ids.count(-1));
    // A replay is the stored answer itself, body and all.
    if (runs == 1 && bodies.size() == 2)
        QCOMPARE(bodies.at(1), bodies.at(0));
}

void StandinIdempotencyTest::aKeyStillRunningIsRefused()
{
    m_server->holdAnswers("POST", kThings);
    const RequestHeaders headers = headersOf(QStringLiteral("admin"), QStringLiteral("key-1"));
    const std::unique_ptr<QNetworkReply> first = m_client->start("POST", kThings, "{}", headers);
    QTRY_COMPARE(m_server->heldCount(), 1);

    const ClientReply second = m_client->send("POST", kThings, "{}", headers);
    QCOMPARE(second.status, 409);
    QCOMPARE(second.json().value(QStringLiteral("code")).toString(),
        QStringLiteral("IDEMPOTENCY_KEY_IN_PROGRESS"));
    // Another body under the key meanwhile is another request: refused as such.
    const ClientReply other = m_client->send("POST", kThings, R"({"n":2})", headers);
    QCOMPARE(other.status, 422);

    // Once the first has its answer, the key replays it.
    m_server->releaseHeld(Answer::json(201, QJsonObject { { QStringLiteral("id"), 7 } }));
    QTRY_VERIFY(first->isFinished());
    const ClientReply third = m_client->send("POST", kThings, "{}", headers);
    QCOMPARE(third.status, 201);
    QCOMPARE(third.json().value(QStringLiteral("id")).toInt(), 7);
}

void StandinIdempotencyTest::aWaitFaultHoldsTheKeyInProgress_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("released"); // by releaseWaits, else by its own timer
    QTest::newRow("released by the test") << QStringLiteral("POST /api/things wait=3600") << true;
    QTest::newRow("its time over") << QStringLiteral("POST /api/things wait=0") << false;
}

// A wait fault: the client's connection closed at once, the route not run yet; the same request
// under its key meanwhile is answered 409 IDEMPOTENCY_KEY_IN_PROGRESS (the route still not run),
// and once the held request ran, the key replays its answer.
void StandinIdempotencyTest::aWaitFaultHoldsTheKeyInProgress()
{
    QFETCH(QString, fault);
    QFETCH(bool, released);
    m_server->faults().add(*Fault::parse(fault));
    const RequestHeaders headers = headersOf(QStringLiteral("admin"), QStringLiteral("key-1"));
    const ClientReply first = sendOnce("POST", kThings, R"({"n":1})", headers);
    QCOMPARE(first.status, 0); // no answer
    if (released) {
        QCOMPARE(m_server->waitingCount(), 1);
        QCOMPARE(m_runs, 0);
        const ClientReply meanwhile = sendOnce("POST", kThings, R"({"n":1})", headers);
        QCOMPARE(meanwhile.status, 409);
        QCOMPARE(meanwhile.json().value(QStringLiteral("code")).toString(),
            QStringLiteral("IDEMPOTENCY_KEY_IN_PROGRESS"));
        QCOMPARE(m_runs, 0);
        QCOMPARE(m_server->releaseWaits(), 1);
    }
    QTRY_COMPARE(m_runs, 1);
    QCOMPARE(m_server->waitingCount(), 0);
    const ClientReply after = sendOnce("POST", kThings, R"({"n":1})", headers);
    QCOMPARE(after.status, 201);
    QCOMPARE(after.json().value(QStringLiteral("id")).toInt(), 1);
    QCOMPARE(m_runs, 1);
}

void StandinIdempotencyTest::aMultipartBodyIsBoundByItsParts()
{
    const auto form = [](const QByteArray& boundary, const QByteArray& bytes) {
        return QByteArray("--" + boundary
            + "\r\nContent-Disposition: form-data; name=\"entityId\"\r\n\r\n7\r\n--" + boundary
            + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.pdf\"\r\n"
              "Content-Type: application/pdf\r\n\r\n"
            + bytes + "\r\n--" + boundary + "--\r\n");
    };
    const auto headers = [this](const QByteArray& boundary) {
        RequestHeaders list = headersOf(QStringLiteral("admin"), QStringLiteral("file-key"));
        for (auto& [name, value] : list) {
            if (name == "Content-Type")
                value = "multipart/form-data; boundary=" + boundary;
        }
        return list;
    };
    const ClientReply first = postOnce(kThings, form("one", "%PDF-1 a"), headers("one"));
    QCOMPARE(first.status, 201);
    // The same parts under another boundary: the same request, replayed.
    const ClientReply again = postOnce(kThings, form("two", "%PDF-1 a"), headers("two"));
    QCOMPARE(again.status, 201);
    QCOMPARE(again.body, first.body);
    QCOMPARE(m_runs, 1);
    // Another file under the key: refused.
    const ClientReply other = postOnce(kThings, form("one", "%PDF-1 b"), headers("one"));
    QCOMPARE(other.status, 422);
    QCOMPARE(m_runs, 1);
}

void StandinIdempotencyTest::aFeatureRouteCreatesOnce()
{
    // A product family, through the feature's own route: a reset, then the client's retry.
    const QString path = QStringLiteral("/api/categories");
    const auto count = [this] {
        const ClientReply page
            = m_client->send("POST", QStringLiteral("/api/categories/search?page=0&size=500"), "{}",
                headersOf(QStringLiteral("admin"), {}));
        return page.json().value(QStringLiteral("totalElements")).toInt();
    };
    const int before = count();
    m_server->faults().add(Fault { .method = "POST", .path = path, .kind = FaultKind::reset });
    const QByteArray body = R"({"id":0,"code":"FAMREPLAY","name":"Rejouée","active":true})";
    const RequestHeaders headers = headersOf(QStringLiteral("admin"), QStringLiteral("family-key"));
    const ClientReply lost = postOnce(path, body, headers);
    QCOMPARE(lost.status, 0);
    const ClientReply retry = postOnce(path, body, headers);
    QVERIFY2(retry.status == 200 || retry.status == 201, retry.body.constData());
    QCOMPARE(retry.json().value(QStringLiteral("code")).toString(), QStringLiteral("FAMREPLAY"));
    QCOMPARE(count(), before + 1);
}

void StandinIdempotencyTest::aPutThatMakesRecordsMakesThemOnce()
{
    // Manufacturing prepared from an accepted quotation (16: two products to make): the answer is
    // lost, the client's retry under the same key gets the orders, not "déjà préparée".
    const QString path = QStringLiteral("/api/sales/quotations/16/prepare-manufacturing");
    const QString tenant = QStringLiteral("demo");
    const qsizetype before = m_server->book<ManufacturingOrderBook>().orders(tenant).size();
    m_server->faults().add(Fault { .method = "PUT", .path = path, .kind = FaultKind::reset });
    const RequestHeaders headers = headersOf(QStringLiteral("admin"), QStringLiteral("prepare-key"));
    const ClientReply lost = sendOnce("PUT", path, {}, headers);
    QCOMPARE(lost.status, 0);
    const ClientReply retry = sendOnce("PUT", path, {}, headers);
    QVERIFY2(retry.status == 200, retry.body.constData());
    const QJsonArray orders = QJsonDocument::fromJson(retry.body).array();
    QCOMPARE(orders.size(), 2);
    QCOMPARE(m_server->book<ManufacturingOrderBook>().orders(tenant).size(), before + 2);
    // Another key is another intent: the server says it is done already.
    const ClientReply again
        = sendOnce("PUT", path, {}, headersOf(QStringLiteral("admin"), QStringLiteral("other-key")));
    QCOMPARE(again.status, 409);
    QCOMPARE(m_server->book<ManufacturingOrderBook>().orders(tenant).size(), before + 2);
}

QTEST_GUILESS_MAIN(StandinIdempotencyTest)
#include "test_standin_idempotency.moc"
