// A server started soon after another takes a copy of the books that one seeded instead of seeding
// its own: it must answer as a freshly seeded server does, and what it changes stays its own.

#include "devserver/standin_client.h"

#include "standin/demo_data.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace zantiro::standin;
using zantiro::test::ClientReply;
using zantiro::test::RequestHeaders;
using zantiro::test::StandinClient;

namespace {

// Two seedings differ in their times and generated ids only; two servers in their addresses.
QString comparable(const QByteArray& body)
{
    static const QRegularExpression address(QStringLiteral(R"(http://127\.0\.0\.1:\d+)"));
    static const QRegularExpression time(
        QStringLiteral(R"(\d{4}-\d\d-\d\d[T ]\d\d:\d\d(:\d\d(\.\d+)?)?(Z|[+-]\d\d:?\d\d)?)"));
    static const QRegularExpression uuid(
        QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}"));
    QString text = QString::fromUtf8(body);
    text.replace(time, QStringLiteral("<time>"));
    text.replace(uuid, QStringLiteral("<uuid>"));
    text.replace(address, QStringLiteral("<server>"));
    return text;
}

// The path and both answers from a little before where they part.
QString firstDifference(const QString& path, const QString& actual, const QString& expected)
{
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(0, at - 80);
    return QStringLiteral("%1 differs at %2:\n copy:  %3\n fresh: %4")
        .arg(path)
        .arg(at)
        .arg(actual.mid(from, 200), expected.mid(from, 200));
}

struct Running {
    std::unique_ptr<StandinServer> server;
    std::unique_ptr<StandinClient> client;
    RequestHeaders headers;

    // As the administrator; a POST carries the JSON body, {} when none is given.
    ClientReply send(const QByteArray& method, const QString& path, const QByteArray& body = "{}") const
    {
        if (method != "POST")
            return client->send(method, path, {}, headers);
        RequestHeaders json = headers;
        json.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        return client->send(method, path, body, json);
    }
};

Running started(const StandinSettings& settings = {})
{
    Running running;
    running.server = std::make_unique<StandinServer>(settings);
    if (!running.server->listen())
        qFatal("stand-in did not start: %s", qPrintable(running.server->errorString()));
    running.client = std::make_unique<StandinClient>(running.server->baseUrl());
    const QString token
        = running.server->issueToken(demo::companyCode.toString(), demo::adminUser.toString());
    running.headers = { { "Authorization", "Bearer " + token.toUtf8() } };
    return running;
}

QList<qint64> clientIds(const Running& running)
{
    const ClientReply answer = running.send("POST", QStringLiteral("/api/clients/search?size=1000"));
    QList<qint64> ids;
    for (const QJsonValue& row : answer.json().value(QStringLiteral("content")).toArray())
        ids.append(row.toObject().value(QStringLiteral("id")).toInteger());
    return ids;
}

} // namespace

class StandinSeededBooksTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { StandinServer::forgetSeededBooks(); }

    void aCopyAnswersAsASeeding();
    void aCopyKeepsItsChanges();
    void otherSettingsSeedAgain();
};

// Every read of the API and every search, as the administrator: a seeding step left out of
// StandinServer::seed would run again on the copy, and a step that adds records would add them twice.
void StandinSeededBooksTest::aCopyAnswersAsASeeding()
{
    const Running seeded = started();
    const Running copy = started();
    QVERIFY(seeded.server->seededItsBooks());
    QVERIFY(!copy.server->seededItsBooks());

    // Streams stay open. A parameter names the first record (most demo books start at 1).
    static const QRegularExpression parameter(QStringLiteral(R"(\{[^}]*\})"));
    const auto readable = [](const QString& path) {
        return path.startsWith(QLatin1String("/api/")) && !path.endsWith(QLatin1String("/stream"));
    };
    QList<std::pair<QByteArray, QString>> reads;
    for (QString path : seeded.server->routePaths("GET"))
        if (readable(path))
            reads.append({ "GET", path.replace(parameter, QStringLiteral("1")) });
    for (const QString& path : seeded.server->routePaths("POST"))
        if (readable(path) && path.endsWith(QLatin1String("/search")) && !path.contains(QLatin1Char('{')))
            reads.append({ "POST", path + QStringLiteral("?size=1000") });
    reads.append({ "GET", QStringLiteral("/api/attachments?entityType=REAL_ESTATE_PROJECT&entityId=1") });

    int compared = 0;
    for (const auto& [method, path] : reads) {
        const ClientReply fresh = seeded.send(method, path);
        const ClientReply copied = copy.send(method, path);
        QVERIFY2(copied.status == fresh.status, qPrintable(path));
        QCOMPARE(copied.header("content-type"), fresh.header("content-type"));
        if (fresh.header("content-type").startsWith("application/json")) {
            const QString expected = comparable(fresh.body);
            const QString actual = comparable(copied.body);
            QVERIFY2(actual == expected, qPrintable(firstDifference(path, actual, expected)));
            ++compared;
        }
    }
    QVERIFY2(compared > 50, qPrintable(QString::number(compared)));
}

// The copy is the copy's: what one server writes neither reaches the server it was copied from
// nor the next copy.
void StandinSeededBooksTest::aCopyKeepsItsChanges()
{
    const Running seeded = started();
    const Running first = started();
    const QList<qint64> before = clientIds(seeded);
    QVERIFY(!before.isEmpty());

    const QByteArray client = QJsonDocument(QJsonObject {
                                                { QStringLiteral("firstName"), QStringLiteral("Amel") },
                                                { QStringLiteral("lastName"), QStringLiteral("Copie") },
                                                { QStringLiteral("phone"), QStringLiteral("22 000 111") },
                                            })
                                  .toJson(QJsonDocument::Compact);
    const ClientReply created = first.send("POST", QStringLiteral("/api/clients"), client);
    QVERIFY2(created.status == 200 || created.status == 201, created.body.constData());
    QCOMPARE(clientIds(first).size(), before.size() + 1);

    const Running next = started();
    QVERIFY(!next.server->seededItsBooks());
    QCOMPARE(clientIds(seeded), before);
    QCOMPARE(clientIds(next), before);
}

void StandinSeededBooksTest::otherSettingsSeedAgain()
{
    const Running seeded = started();
    StandinSettings other;
    other.demoPassword = QStringLiteral("another-password");
    const Running reseeded = started(other);
    QVERIFY(reseeded.server->seededItsBooks());
    // The next server with those settings copies the books seeded with them.
    QVERIFY(!started(other).server->seededItsBooks());
    QVERIFY(started().server->seededItsBooks());
}

QTEST_GUILESS_MAIN(StandinSeededBooksTest)
#include "test_standin_seeded_books.moc"
