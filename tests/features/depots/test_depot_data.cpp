// The warehouse search against the stand-in: the request, the page read, failures, and the
// controller every picker reads.
#include "depot_fixture.h"

#include "core/util/json_read.h"
#include "features/depots/data/depot_remote_datasource.h"
#include "features/depots/domain/depot_repository.h"
#include "features/depots/public/depot_controller.h"
#include "features/depots/public/depot_picks.h"
#include "features/depots/public/providers.h"

#include <QJsonDocument>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

// Qt Test runs init() before and cleanup() after each test function and each data row. Canned
// answers, faults and the request log therefore start fresh every time, and a count such as
// searches().size() covers the current test alone.
class TestDepotData : public QObject {
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<DepotFixture>(); }
    void cleanup() { m_f.reset(); }
    void searchesOnePage();
    void readsTheDemoWarehousesPageByPage();
    void aMalformedWarehouseFailsThePage();
    void aRefusalIsAnApiError();
    void theControllerLoadsItsFirstPageOnCreation();
    void pickersFindByNameOrCode_data();
    void pickersFindByNameOrCode();
    void aPickerSearchThatFailsSaysSo();

private:
    std::unique_ptr<DepotFixture> m_f;
};

void TestDepotData::searchesOnePage()
{
    // Built straight on the client, without the container or the repository, so the request and
    // the model are checked by themselves.
    DepotRemoteDatasource datasource(*m_f->client);
    const PaginatedResponse<DepotModel> page = awaitTask(datasource.getAllDepots(2, 5));

    const standin::HttpRequest request = m_f->searches().last();
    // Paging travels in the query, while the body is an empty JSON object. Pages count from 0:
    // page 2 of size 5 skips ten warehouses, hence the first id of 11 below.
    QCOMPARE(request.rawQuery, QStringLiteral("page=2&size=5"));
    QCOMPARE(request.json(), QJsonDocument(QJsonObject {}));
    QVERIFY(request.header("Authorization").startsWith("Bearer "));
    QCOMPARE(request.status, 200);
    QCOMPARE(page.number, 2);
    QCOMPARE(page.content.size(), 5);
    QCOMPARE(page.content.first().id, 11);
}

void TestDepotData::readsTheDemoWarehousesPageByPage()
{
    const std::shared_ptr<DepotRepository> repository = m_f->container->read(depotRepositoryProvider);
    const PaginatedResponse<Depot> first = awaitTask(repository->getDepots(0, 20));
    QCOMPARE(first.content.size(), 20);
    QCOMPARE(first.totalPages, 2);
    // 36 warehouses at 20 a page make two pages, the second holding the remaining 16.
    QCOMPARE(first.totalElements, 36);
    QCOMPARE(first.content.first(), (Depot { 1, "Dépôt central Tunis", "DEP-001", true }));
    const PaginatedResponse<Depot> last = awaitTask(repository->getDepots(1, 20));
    QCOMPARE(last.content.size(), 16);
    QCOMPARE(last.number, 1);
    // Closed warehouses come through the repository. Leaving them out is up to the caller, as the
    // warehouses screen does.
    QVERIFY(
        std::any_of(last.content.cbegin(), last.content.cend(), [](const Depot& d) { return !*d.active; }));
}

void TestDepotData::aMalformedWarehouseFailsThePage()
{
    QJsonArray warehouses { warehouse(1, "Tunis", true) };
    // The first record is valid and this one has no id. The whole page must fail, not come back
    // one warehouse short.
    warehouses.append(QJsonObject { { "name", "Sans identifiant" } });
    m_f->server.answerWith(
        "POST", "/api/warehouses/search", standin::Answer::json(200, warehousePage(warehouses)));
    DepotRemoteDatasource datasource(*m_f->client);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, awaitTask(datasource.getAllDepots(0, 20)));
}

void TestDepotData::aRefusalIsAnApiError()
{
    m_f->server.answerWith("POST", "/api/warehouses/search",
        standin::Answer::problem(
            403, "Forbidden", "Accès refusé aux dépôts", "FORBIDDEN", "/api/warehouses/search"));
    DepotRemoteDatasource datasource(*m_f->client);
    const std::optional<ApiError> error = apiErrorOf(datasource.getAllDepots(0, 20));
    // QVERIFY leaves the test when no ApiError came out, so the dereferences below have a value.
    QVERIFY(error);
    QCOMPARE(error->status(), 403);
    QCOMPARE(error->detail(), QStringLiteral("Accès refusé aux dépôts"));
}

void TestDepotData::theControllerLoadsItsFirstPageOnCreation()
{
    DepotController* controller = m_f->container->notifier(depotControllerProvider);
    // Read before the event loop runs again. QTRY_VERIFY then spins the loop until the load that
    // creation started has ended.
    QVERIFY(controller->state().isLoading());
    QTRY_VERIFY(!controller->state().isLoading());
    QCOMPARE(m_f->searches().size(), 1);
    QCOMPARE(m_f->searches().first().rawQuery, QStringLiteral("page=0&size=5"));
    QCOMPARE(controller->state().value()->content.size(), 5);

    // A picker's own fetch records its page as the current one.
    const PaginatedResponse<Depot> all = awaitTask(controller->fetchPage(1, 50));
    // Page 1 at 50 a page starts past the 36 demo warehouses, so it is empty, yet it still becomes
    // the current page.
    QVERIFY(all.content.isEmpty());
    QCOMPARE(controller->page(), 1);
    QCOMPARE(m_f->container->notifier(depotControllerProvider), controller); // one for the whole run
}

void TestDepotData::pickersFindByNameOrCode_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("labels");
    const QStringList all { "DEP-001 - Dépôt central Tunis", "Sfax Nord", "MAG-7 - Magasin Sousse" };
    QTest::newRow("blank: every one") << QString() << all;
    QTest::newRow("by name, case aside") << "SFAX" << QStringList { "Sfax Nord" };
    QTest::newRow("by code") << "mag-7" << QStringList { "MAG-7 - Magasin Sousse" };
    // Each of the three names holds an "s", so names alone match them all, including the warehouse
    // without a code.
    QTest::newRow("name or code") << "s" << all;
    QTest::newRow("by the start of a code") << "dep-" << QStringList { all.first() };
    QTest::newRow("none") << "Bizerte" << QStringList {};
}

void TestDepotData::pickersFindByNameOrCode()
{
    QFETCH(QString, query);
    QFETCH(QStringList, labels);
    // The same answer serves the controller's first load and the picker's search. Its third
    // warehouse is closed and is still expected among the results.
    m_f->server.answerWith("POST", "/api/warehouses/search",
        standin::Answer::json(200,
            warehousePage({ warehouse(1, "Dépôt central Tunis", true, "DEP-001"),
                warehouse(2, "Sfax Nord", true), warehouse(3, "Magasin Sousse", false, "MAG-7") })));
    DepotController* controller = m_f->container->notifier(depotControllerProvider);
    // Waits out the load made on creation, so that the last request logged below is the picker's
    // own.
    QTRY_VERIFY(!controller->state().isLoading());
    const QList<Depot> found = awaitTask(DepotPicks::firstPageMatching(controller, query));
    QStringList shown;
    for (const Depot& depot : found)
        shown << DepotPicks::label(depot);
    QCOMPARE(shown, labels);
    // The typed text is not in the query: one page of 50 is asked for, whatever the search.
    QCOMPARE(m_f->searches().last().rawQuery, QStringLiteral("page=0&size=50"));
}

void TestDepotData::aPickerSearchThatFailsSaysSo()
{
    DepotController* controller = m_f->container->notifier(depotControllerProvider);
    QTRY_VERIFY(!controller->state().isLoading());
    // Added once the first load is over, so the 503 meets the picker's search and not the
    // controller's creation.
    m_f->server.faults().add(standin::Fault { .method = "POST",
        .path = QStringLiteral("/api/warehouses/search"),
        .kind = standin::FaultKind::status,
        .status = 503 });
    // The failure must reach the caller as an ApiError, which an empty result list would hide.
    QVERIFY(apiErrorOf(DepotPicks::firstPageMatching(controller, QStringLiteral("Tunis"))));
}

QTEST_GUILESS_MAIN(TestDepotData)
#include "test_depot_data.moc"
