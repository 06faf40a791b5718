#include "core/network/api_error.h"
#include "core/platform/preferences.h"
#include "core/util/json_read.h"
#include "features/pos/data/models/ticket_config_json.h"
#include "features/pos/public/pos_prefs.h"
#include "features/pos/public/receipt_controller.h"
#include "features/pos/public/receipt_providers.h"
#include "support/app_fixture.h"

#include <QJsonDocument>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;
using standin::HttpRequest;

// Lets QTest carry the type through a data column in a QVariant. The macro must stay at global
// scope, outside the namespace of the type it names.
Q_DECLARE_METATYPE(zantiro::TicketConfig)

class TestReceiptConfig : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this before every test function and every data row, and cleanup() after it, so no
    // cached config or request count passes from one row to the next.
    void init();
    void cleanup() { m_f.reset(); }

    void parsing_data();
    void parsing();
    void parsingRefuses_data();
    void parsingRefuses();
    void demoConfigOfTheStoredScope();
    void cacheServesTwoMinutes_data();
    void cacheServesTwoMinutes();
    void consecutiveReceipts();
    void anotherScopeAsksAgain();
    void updatedConfigIsServedWithoutAGet();
    void failureKeepsTheCacheAndClearsLoading();
    void warmupWritesTheScope();
    void snapshotOfAPrintedSale_data();
    void snapshotOfAPrintedSale();

private:
    ReceiptController& controller() { return *m_f->container->notifier(receiptControllerProvider); }
    // Counts reads alone: a PUT to the same path is left out, which lets a test tell an update
    // from a reload.
    qsizetype gets() const
    {
        return m_f->server.requestsTo(QStringLiteral("/api/receipt-print/config"), "GET").size();
    }

    std::unique_ptr<AppFixture> m_f;
};

void TestReceiptConfig::init()
{
    m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
    m_f->storeDemoAdminToken();
}

void TestReceiptConfig::parsing_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<TicketConfig>("expected");
    QTest::newRow("empty: wide paper, empty name") << "{}" << TicketConfig {};
    TicketConfig nulls;
    nulls.shopName = QString();
    QTest::newRow("nulls")
        << R"({"shopName": null, "footer": null, "is80mm": null, "charsPerLineOverride": null})" << nulls;
    // Aggregate initialisation follows the field order, so reordering fields of the struct would
    // silently shift these texts. The JSON below also holds an unknown "logo" key, which parsing
    // has to ignore.
    TicketConfig full { QStringLiteral("Boutique"), QStringLiteral("Rue 1"), QStringLiteral("71"),
        QStringLiteral("TVA1"), QStringLiteral("Au revoir"), false, 40 };
    QTest::newRow("full, override cut toward zero")
        << R"({"shopName": "Boutique", "shopAddress": "Rue 1", "shopPhone": "71", "taxId": "TVA1",
              "footer": "Au revoir", "is80mm": false, "charsPerLineOverride": 40.7, "logo": 3})"
        << full;
    TicketConfig negative;
    // -3.9 becomes -3, where rounding down would give -4. A negative override is kept as it is,
    // not refused.
    negative.charsPerLineOverride = -3;
    QTest::newRow("negative override") << R"({"charsPerLineOverride": -3.9})" << negative;
}

void TestReceiptConfig::parsing()
{
    QFETCH(QString, json);
    QFETCH(TicketConfig, expected);
    QCOMPARE(TicketConfigJson::fromJson(QJsonDocument::fromJson(json.toUtf8()).object()), expected);
}

void TestReceiptConfig::parsingRefuses_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("number for a text") << R"({"shopName": 5})";
    QTest::newRow("text for the flag") << R"({"is80mm": "true"})";
    QTest::newRow("text for the number") << R"({"charsPerLineOverride": "40"})";
}

void TestReceiptConfig::parsingRefuses()
{
    QFETCH(QString, json);
    // A wrong type must throw, even where the text could be converted, such as "40" or "true";
    // falling back to a default would hide a malformed answer.
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, TicketConfigJson::fromJson(QJsonDocument::fromJson(json.toUtf8()).object()));
}

void TestReceiptConfig::demoConfigOfTheStoredScope()
{
    // The scope is saved first because loadConfig() is called without arguments; the query checked
    // below must then carry these two ids.
    PosPrefs::saveCompanyStore(m_f->preferences, 1, 1);
    const TicketConfig config = awaitTask(controller().loadConfig());
    QCOMPARE(config.shopName, QStringLiteral("Boutique Démo"));
    QVERIFY(config.is80mm);
    const HttpRequest request = m_f->server.lastRequest();
    QCOMPARE(
        request.queryItems, (QList<QPair<QString, QString>> { { "companyId", "1" }, { "storeId", "1" } }));
}

void TestReceiptConfig::cacheServesTwoMinutes_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("gets");
    QTest::newRow("at once") << 0 << 1;
    QTest::newRow("119.9 s") << 119 << 1;
    QTest::newRow("120 s") << 120 << 2;
}

void TestReceiptConfig::cacheServesTwoMinutes()
{
    QFETCH(int, seconds);
    QFETCH(int, gets);
    awaitTask(controller().loadConfig());
    // The column holds whole seconds, so the 119 row gets its missing 900 ms here: 119.9 s still
    // hits the cache, while exactly 120 s asks again.
    m_f->scheduler.advance(std::chrono::seconds(seconds) + (seconds == 119 ? 900ms : 0ms));
    awaitTask(controller().loadConfig());
    // The fetched local variable hides the method of the same name, hence the explicit this.
    QCOMPARE(this->gets(), gets);
}

void TestReceiptConfig::consecutiveReceipts()
{
    PosPrefs::saveCompanyStore(m_f->preferences, 1, 1);
    awaitTask(controller().loadConfig());
    m_f->scheduler.advance(30s);
    awaitTask(controller().loadConfig());
    QCOMPARE(gets(), 1);
    // Now 130 s after the first load but only 100 s after the second. The second GET proves that a
    // cache hit doesn't extend the two minutes.
    m_f->scheduler.advance(100s);
    awaitTask(controller().loadConfig());
    QCOMPARE(gets(), 2);
}

// Another company's header must never print here: the cache answers only its own scope.
void TestReceiptConfig::anotherScopeAsksAgain()
{
    const TicketConfig first = awaitTask(controller().loadConfig(1, 1));
    const TicketConfig second = awaitTask(controller().loadConfig(2, 5));
    QCOMPARE(gets(), 2);
    QCOMPARE(first.shopName, QStringLiteral("Boutique Démo"));
    QCOMPARE(second.shopName, QString());
    QCOMPARE(m_f->server.lastRequest().queryItems,
        (QList<QPair<QString, QString>> { { "companyId", "2" }, { "storeId", "5" } }));
}

void TestReceiptConfig::updatedConfigIsServedWithoutAGet()
{
    TicketConfig edited;
    edited.shopName = QStringLiteral("Boutique Lac");
    edited.footer = QStringLiteral("A bientôt");
    edited.is80mm = false;
    const TicketConfig stored = awaitTask(controller().updateConfig(3, edited, 8));
    QCOMPARE(stored, edited);
    const HttpRequest put = m_f->server.lastRequest();
    QCOMPARE(put.method, QByteArray("PUT"));
    QCOMPARE(put.queryItems, (QList<QPair<QString, QString>> { { "companyId", "3" }, { "storeId", "8" } }));
    // QJsonValue() is JSON null: unset fields are sent as explicit nulls, not left out of the
    // body.
    QCOMPARE(put.jsonObject(),
        QJsonObject({ { "shopName", "Boutique Lac" }, { "shopAddress", QJsonValue() },
            { "shopPhone", QJsonValue() }, { "taxId", QJsonValue() }, { "footer", "A bientôt" },
            { "is80mm", false }, { "charsPerLineOverride", QJsonValue() } }));

    // The PUT alone filled the cache for scope 3/8, so this load sends no GET.
    QCOMPARE(awaitTask(controller().loadConfig(3, 8)), edited);
    QCOMPARE(gets(), 0);
    controller().invalidateCache();
    QCOMPARE(awaitTask(controller().loadConfig(3, 8)), edited); // the stand-in kept it
    QCOMPARE(gets(), 1);
}

void TestReceiptConfig::failureKeepsTheCacheAndClearsLoading()
{
    awaitTask(controller().loadConfig(1, 1));
    // Holding the answer keeps the request in flight, so the loading flag can be observed before
    // the failure arrives.
    m_f->server.holdAnswers("GET", QStringLiteral("/api/receipt-print/config"));
    QCoro::Task<TicketConfig> failing = controller().loadConfig(2, 2);
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QVERIFY(controller().state().loading);
    m_f->server.releaseHeld(
        standin::Answer::problem(503, QStringLiteral("Indisponible"), QStringLiteral("maintenance")));
    QVERIFY(apiErrorOf(std::move(failing)));
    QVERIFY(!controller().state().loading);

    // Only 10 s on, the 1/1 entry is still fresh. A third GET would mean the failed load of 2/2
    // had dropped or replaced it.
    m_f->scheduler.advance(10s);
    QCOMPARE(awaitTask(controller().loadConfig(1, 1)).shopName, QStringLiteral("Boutique Démo"));
    QCOMPARE(gets(), 2); // the first and the failed one
}

void TestReceiptConfig::warmupWritesTheScope()
{
    // init() stores a token but no company, so the scope starts out missing.
    QVERIFY(controller().isScopeMissing());
    awaitTask(controller().warmup());
    QVERIFY(!controller().isScopeMissing());
    // No store: the parameter is left out, not sent empty.
    QCOMPARE(m_f->server.lastRequest().queryItems, (QList<QPair<QString, QString>> { { "companyId", "1" } }));
    QCOMPARE(PosPrefs::getCompanyId(m_f->preferences), std::optional<qint64>(1));
    QCOMPARE(PosPrefs::getStoreId(m_f->preferences), std::optional<qint64>());
    // Served from what warmup already fetched: the one GET counted is its own.
    awaitTask(controller().loadConfig());
    QCOMPARE(gets(), 1);
}

void TestReceiptConfig::snapshotOfAPrintedSale_data()
{
    QTest::addColumn<std::optional<qint64>>("store");
    QTest::addColumn<QJsonValue>("sentStore");
    QTest::newRow("with a store") << std::optional<qint64>(4) << QJsonValue(4);
    // Without a store the body carries a null storeId, unlike the config query, which omits the
    // parameter.
    QTest::newRow("without") << std::optional<qint64>() << QJsonValue();
}

void TestReceiptConfig::snapshotOfAPrintedSale()
{
    QFETCH(std::optional<qint64>, store);
    QFETCH(QJsonValue, sentStore);
    // snapshotSale() receives just the sale id, so the company and store in the body must come
    // from these preferences.
    PosPrefs::saveCompanyStore(m_f->preferences, 3, store);
    awaitTask(controller().snapshotSale(77));
    const QList<HttpRequest> posts
        = m_f->server.requestsTo(QStringLiteral("/api/receipt-print/sales/77/snapshot"), "POST");
    // A failed QCOMPARE returns from the test, so first() below is never called on an empty list.
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.first().status, 201);
    QCOMPARE(posts.first().jsonObject(), QJsonObject({ { "companyId", 3 }, { "storeId", sentStore } }));
    QCOMPARE(posts.first().header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    QCOMPARE(posts.first().header("Accept"), QByteArray("application/json"));
}

QTEST_GUILESS_MAIN(TestReceiptConfig)
#include "test_receipt_config.moc"
