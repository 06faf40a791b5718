// A product's stock history: the lenient readers, what fails the whole answer, and the one request
// against the stand-in.
#include "article_fixture.h"

#include "core/util/json_read.h"
#include "features/articles/data/stock_history_remote_datasource.h"
#include "support/await_task.h"

#include <QJsonDocument>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

class TestStockHistory : public QObject {
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void aMovement_data();
    void aMovement();
    void defaultsAndFilter();
    void whatFailsTheWholeHistory_data();
    void whatFailsTheWholeHistory();
    void theRequestAsksOnePageOf200();
};

// Each value is read as currentStock and shown by both formatters. A text counts as a number when
// it uses a decimal point; anything else in these rows gives 0 and no error.
void TestStockHistory::numbers_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("shortText");
    QTest::newRow("an integer") << QJsonValue(12) << "12"
                                << "12";
    QTest::newRow("a decimal keeps showing as one") << QJsonValue(12.5) << "12.5"
                                                    << "12.5";
    QTest::newRow("a numeric text") << QJsonValue("3") << "3"
                                    << "3";
    QTest::newRow("a decimal text") << QJsonValue("2.5") << "2.5"
                                    << "2.5";
    // The server's numbers take no comma, unlike the count a user types in the stock
    // investigation.
    QTest::newRow("a decimal comma is no number") << QJsonValue("12,5") << "0"
                                                  << "0";
    QTest::newRow("null") << QJsonValue() << "0"
                          << "0";
}

void TestStockHistory::numbers()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, plain);
    QFETCH(QString, shortText);
    const ProductStockHistory h = ProductStockHistory::fromJson(QJsonObject { { "currentStock", value } });
    QCOMPARE(h.currentStock.plainText(), plain);
    QCOMPARE(h.currentStock.shortText(), shortText);
    // Parsed from the wire, a whole count shows without decimals.
    const QJsonObject wire
        = QJsonDocument::fromJson(R"({"currentStock": 12.25, "activeEntriesCount": 3.0})").object();
    const ProductStockHistory parsed = ProductStockHistory::fromJson(wire);
    QCOMPARE(parsed.currentStock.plainText(), QStringLiteral("12.25"));
    // The wire says 3.0, which must not show as "3.0".
    QCOMPARE(parsed.activeEntriesCount.shortText(), QStringLiteral("3"));
}

void TestStockHistory::aMovement_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<bool>("entry");
    QTest::addColumn<bool>("canceled");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QDate>("date");
    // Without a zone the date is taken as written.
    QTest::newRow("an entry") << QJsonObject { { "direction", "IN" }, { "quantity", 3.0 },
        { "date", "2026-03-04T10:00:00" } }
                              << true << false << "3" << QDate(2026, 3, 4);
    // The comparison is case-sensitive: anything but the exact "IN" counts as an exit.
    QTest::newRow("lower-case in is an exit")
        << QJsonObject { { "direction", "in" }, { "quantity", 2.5 } } << false << false << "2.5" << QDate();
    // 23:30 at two hours behind UTC is 01:30 UTC on the next day, hence the 5th and not the 4th.
    QTest::newRow("a zone gives the UTC date")
        << QJsonObject { { "direction", "OUT" }, { "date", "2026-03-04T23:30:00-02:00" } } << false << false
        << "0" << QDate(2026, 3, 5);
    // Cancelling leaves the direction alone, so this is still an entry. The unreadable date gives
    // no date and the absent quantity gives 0.
    QTest::newRow("cancelled") << QJsonObject { { "direction", "IN" }, { "status", "CANCELED" },
        { "date", "hier" } } << true
                               << true << "0" << QDate();
}

void TestStockHistory::aMovement()
{
    QFETCH(QJsonObject, json);
    QFETCH(bool, entry);
    QFETCH(bool, canceled);
    QFETCH(QString, quantity);
    QFETCH(QDate, date);
    const StockHistoryEvent e = StockHistoryEvent::fromJson(json);
    QCOMPARE(e.isEntry(), entry);
    QCOMPARE(e.isCanceled(), canceled);
    QCOMPARE(e.quantity.shortText(), quantity);
    // A null QDate in a row stands for a movement without a date.
    QCOMPARE(e.date.value_or(QDate()), date);
}

void TestStockHistory::defaultsAndFilter()
{
    // One field is given, as text, to show that the id is converted and that the others fall back.
    // A movement without a direction therefore counts as an exit.
    const StockHistoryEvent e = StockHistoryEvent::fromJson({ { "sourceDocumentId", "42" } });
    QCOMPARE(e.direction, QStringLiteral("OUT"));
    QCOMPARE(e.status, QStringLiteral("ACTIVE"));
    QCOMPARE(e.actionTarget, QStringLiteral("NONE"));
    QCOMPARE(e.eventType, QStringLiteral("OTHER"));
    QCOMPARE(e.sourceDocumentId, 42);
    QVERIFY(!e.legacy);

    // A null list is read as an empty one, while an object in its place throws, as
    // whatFailsTheWholeHistory shows.
    const ProductStockHistory none = ProductStockHistory::fromJson({ { "events", QJsonValue() } });
    QVERIFY(none.events.isEmpty());
    QVERIFY(!none.hasMore);

    const QList<StockHistoryEvent> events { StockHistoryEvent::fromJson(
                                                { { "direction", "IN" }, { "status", "CANCELED" } }),
        StockHistoryEvent::fromJson({ { "direction", "OUT" } }) };
    QCOMPARE(applyDirectionFilter(events, StockDirectionFilter::all).size(), 2);
    // A cancelled entry is still an entry.
    QVERIFY(applyDirectionFilter(events, StockDirectionFilter::entries).first().isCanceled());
    // The cancelled entry stays out of the exits, so each movement falls on one side by its
    // direction alone.
    QCOMPARE(applyDirectionFilter(events, StockDirectionFilter::exits).size(), 1);
}

// One wrong value is enough, even deep inside a single event: the reader throws rather than return
// a history with that movement left out.
void TestStockHistory::whatFailsTheWholeHistory_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::newRow("a description that is a number")
        << QJsonObject { { "events", QJsonArray { QJsonObject { { "description", 5 } } } } };
    QTest::newRow("an event that is no object") << QJsonObject { { "events", QJsonArray { 1 } } };
    QTest::newRow("events that are no list") << QJsonObject { { "events", QJsonObject {} } };
    QTest::newRow("a product name that is a number") << QJsonObject { { "productName", 3 } };
}

void TestStockHistory::whatFailsTheWholeHistory()
{
    QFETCH(QJsonObject, json);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, ProductStockHistory::fromJson(json));
}

void TestStockHistory::theRequestAsksOnePageOf200()
{
    ArticleFixture f;
    // Declared after the fixture, so it is destroyed before the client it refers to.
    StockHistoryRemoteDatasource datasource(*f.client);
    const ProductStockHistory h = awaitTask(datasource.getStockHistory(1));
    QVERIFY(!h.events.isEmpty());
    const standin::HttpRequest request = f.requests(QStringLiteral("/api/products/1/stock-history")).last();
    // Pages count from 0. One call asks for one page, so a longer history is not fetched in full
    // here.
    QCOMPARE(request.queryValue("page"), QStringLiteral("0"));
    QCOMPARE(request.queryValue("size"), QStringLiteral("200"));

    // An answer sent as text is decoded first.
    f.server.answerWith("GET", QStringLiteral("/api/products/2/stock-history"),
        standin::Answer::raw(200, R"({"currentStock": 4})", "text/plain"));
    // The body is labelled as plain text, yet the number must come out as from a JSON answer.
    QCOMPARE(awaitTask(datasource.getStockHistory(2)).currentStock.plainText(), QStringLiteral("4"));
}

// No widget is created here, so a core application is enough.
QTEST_GUILESS_MAIN(TestStockHistory)
#include "test_stock_history.moc"
