// The stock-count calls and their two state holders against the stand-in: what each request
// carries, how strictly the answers are read, and when the holders read the count again.
#include "support/app_fixture.h"
#include "support/await_task.h"

#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "core/util/json_read.h"
#include "features/inventory/controllers/inventory_detail_controller.h"
#include "features/inventory/controllers/inventory_list_controller.h"
#include "features/inventory/domain/inventory_use_cases.h"
#include "features/inventory/providers.h"
#include "features/inventory/public/inventory_use_cases.h"
#include "features/inventory/public/providers.h"
#include "standin/books/inventory_book.h"
#include "standin/faults.h"

#include <QJsonArray>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

using ProductIds = std::optional<QList<qint64>>;
using Statuses = std::optional<QStringList>;
// The optional keeps "no list given" apart from "an empty list given"; the rows test both.
Q_DECLARE_METATYPE(ProductIds)
Q_DECLARE_METATYPE(Statuses)

namespace {

using QueryItems = QList<QPair<QString, QString>>;

// The query items of a search in the order they are expected, since lists are compared item by
// item. Page size 20 and newest date first belong to each search; status items are appended after
// these four.
QueryItems searchItems(const QString& warehouse, const QString& page)
{
    return { { "warehouseId", warehouse }, { "page", page }, { "size", "20" },
        { "sort", "inventoryDate,desc" } };
}

// One line of a count as JSON, with quantities that agree: 2.5 counted against 4 expected gives
// -1.5. A key in "more" replaces the default value. Passing Null sends an explicit null, so a key
// that should be absent has to be removed afterwards.
QJsonObject line(const QJsonObject& more = {})
{
    QJsonObject json { { "id", 3 }, { "productId", 42 }, { "productCode", "ART0042" },
        { "productName", "Farine" }, { "theoreticalQty", 4 }, { "realQty", 2.5 }, { "differenceQty", -1.5 } };
    for (auto it = more.begin(); it != more.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

// A whole count holding one default line. Overrides work as in line(), so a row states only the
// field it is about.
QJsonObject count(const QJsonObject& more = {})
{
    QJsonObject json { { "id", 5 }, { "code", "INV-1" }, { "inventoryDate", "2026-03-05T10:00:00" },
        { "status", "DRAFT" }, { "warehouseId", 1 }, { "lines", QJsonArray { line() } } };
    for (auto it = more.begin(); it != more.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

} // namespace

enum class Operation { increment, setQuantity, deleteLine, start, backToDraft, validate, cancel };
Q_DECLARE_METATYPE(Operation)

namespace {

// Turns a row's operation into the controller call. The quantities are fixed, an increment of 2
// and a set value of 7.5, and each write gets a new intent, so no two runs count as retries of one
// another. The status changes ignore productId, for which their rows pass 0.
QCoro::Task<> run(InventoryDetailController& controller, Operation operation, qint64 productId)
{
    switch (operation) {
    case Operation::increment:
        return controller.incrementByScan(productId, 2, WriteIntent());
    case Operation::setQuantity:
        return controller.setRealQty(productId, 7.5, WriteIntent());
    case Operation::deleteLine:
        return controller.deleteLine(productId, WriteIntent());
    case Operation::start:
        return controller.start();
    case Operation::backToDraft:
        return controller.backToDraft();
    case Operation::validate:
        return controller.validate();
    case Operation::cancel:
        return controller.cancel();
    }
    // The cases above return for each enumerator; a new one needs its own case before it may be
    // used in a row.
    Q_UNREACHABLE();
}

} // namespace

class TestInventoryData : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before each test and each data row, so requests, faults and created counts
    // do not carry over. Ids depend on that: creatingACount expects its count to be number 1.
    void init()
    {
        m_f = std::make_unique<AppFixture>();
        m_f->storeDemoAdminToken();
    }
    // Waits until no logged request is still unanswered, which shows as status 0. A test that cuts
    // a connection on purpose must therefore clear the log at its end, or this wait runs out and
    // the test fails.
    void cleanup()
    {
        const bool settled = QTest::qWaitFor([this] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        // The fixture is released before the check, because QVERIFY leaves the function on
        // failure.
        m_f.reset();
        QVERIFY(settled);
    }

    void searchingAsksOneStatusParameterPerCode_data();
    void searchingAsksOneStatusParameterPerCode();
    void creatingACount_data();
    void creatingACount();
    void settingAndIncrementingALine();
    void deletingALineAddressesItsProduct();
    void theStatusChain_data();
    void theStatusChain();
    void readingIsStrict_data();
    void readingIsStrict();
    void aPageWithoutSizeDoesNotRead();
    void aRefusalIsAnApiError();

    void theListShowsTheLastWarehouseAsked();
    void theListAsksThePageItIsGiven();
    void aChangeShowsWhatTheServerHolds_data();
    void aChangeShowsWhatTheServerHolds();
    void aScanRetriedAfterALostAnswerCountsOnce();
    void aDeletionRetriedAfterALostAnswerEndsDeleted();
    void overlappingWritesToALineEndAsTheServerHoldsIt();

private:
    // Creates a draft count in warehouse 1 with a line for each given product and returns its id,
    // for tests that need a count of their own.
    qint64 newCount(const QList<qint64>& productIds)
    {
        return awaitTask(
            m_f->container->read(createInventoryUC)->call(1, productIds, IdempotencyKey::fresh()))
            .id;
    }

    std::unique_ptr<AppFixture> m_f;
};

void TestInventoryData::searchingAsksOneStatusParameterPerCode_data()
{
    QTest::addColumn<Statuses>("statuses");
    QTest::addColumn<QueryItems>("statusItems");
    QTest::addColumn<int>("found");
    // 20 is a full page, not the total: the warehouse holds more counts than that, as the two
    // pages seen in theListAsksThePageItIsGiven show.
    QTest::newRow("every status") << Statuses() << QueryItems {} << 20;
    QTest::newRow("an empty list is every status") << Statuses(QStringList {}) << QueryItems {} << 20;
    // The codes are sent as a repeated parameter in the order given, not joined into one value.
    QTest::newRow("DRAFT then VALIDATED")
        << Statuses(QStringList { "DRAFT", "VALIDATED" })
        << QueryItems { { "statuses", "DRAFT" }, { "statuses", "VALIDATED" } } << 19;
    QTest::newRow("cancelled only") << Statuses(QStringList { "CANCELLED" })
                                    << QueryItems { { "statuses", "CANCELLED" } } << 4;
}

void TestInventoryData::searchingAsksOneStatusParameterPerCode()
{
    QFETCH(Statuses, statuses);
    QFETCH(QueryItems, statusItems);
    QFETCH(int, found);
    // The arguments are the page, the statuses and the warehouse.
    const PaginatedResponse<Inventory> page
        = awaitTask(m_f->container->read(searchInventoriesUC)->call(0, statuses, 1));
    QCOMPARE(m_f->server.lastRequest().queryItems, searchItems("1", "0") + statusItems);
    QCOMPARE(page.content.size(), found);
    QCOMPARE(page.number, 0);
    for (const Inventory& inventory : page.content) {
        QCOMPARE(inventory.warehouseId, 1);
        // With no filter, or an empty one, any status is accepted; otherwise each count found must
        // carry one of those asked for.
        QVERIFY(!statuses || statuses->isEmpty() || statuses->contains(inventory.status));
    }
    // Newest count date first.
    for (qsizetype i = 1; i < page.content.size(); ++i)
        QVERIFY(page.content[i - 1].inventoryDate >= page.content[i].inventoryDate);
}

void TestInventoryData::creatingACount_data()
{
    QTest::addColumn<ProductIds>("productIds");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<int>("lines");
    // One product asked for gives a count of exactly one line.
    QTest::newRow("of one product") << ProductIds(
        QList<qint64> { 42 }) << QJsonObject { { "warehouseId", 3 }, { "productIds", QJsonArray { 42 } } }
                                    << 1;
    // The whole warehouse: the server gives it a line per article.
    QTest::newRow("an empty list is not sent")
        << ProductIds(QList<qint64> {}) << QJsonObject { { "warehouseId", 3 } } << 300;
    // No list and an empty list must end in the same request, one without a productIds key.
    QTest::newRow("no list") << ProductIds() << QJsonObject { { "warehouseId", 3 } } << 300;
}

void TestInventoryData::creatingACount()
{
    QFETCH(ProductIds, productIds);
    QFETCH(QJsonObject, body);
    QFETCH(int, lines);
    const Inventory created
        = awaitTask(m_f->container->read(createInventoryUC)->call(3, productIds, IdempotencyKey::fresh()));
    // The whole body is compared, so a productIds key sent with an empty array would fail here.
    QCOMPARE(m_f->server.requestsTo("/api/inventory", "POST").last().jsonObject(), body);
    QCOMPARE(created.id, 1); // the run's first: the demo counts are numbered apart
    QCOMPARE(created.warehouseId, 3);
    QCOMPARE(created.status, QStringLiteral("DRAFT"));
    QCOMPARE(created.lines.size(), lines);
    QVERIFY(!created.lines.first().productCode.isEmpty());
    // Nothing has been counted yet, so the real quantity is 0 and the difference is the
    // theoretical quantity with its sign turned.
    QCOMPARE(created.lines.first().differenceQty, -created.lines.first().theoreticalQty);
}

void TestInventoryData::settingAndIncrementingALine()
{
    const qint64 id = newCount({ 1 });
    const std::shared_ptr<UpsertLine> upsert = m_f->container->read(upsertLineUC);
    const QString path = QStringLiteral("/api/inventory/%1/lines").arg(id);

    // After the count and the product come the increment, then the quantity to set. An argument
    // left out must not appear in the body at all, not even as null.
    const InventoryLine set = awaitTask(upsert->call(id, 1, std::nullopt, 12.5, IdempotencyKey::fresh()));
    QCOMPARE(set.productId, 1);
    QCOMPARE(set.realQty, 12.5);
    QCOMPARE(m_f->server.requestsTo(path, "POST").last().jsonObject(),
        (QJsonObject { { "productId", 1 }, { "realQty", 12.5 } }));

    // The increment adds to what the line holds: 12.5 set before, plus 2, gives 14.5. The
    // difference follows from the new quantity.
    const InventoryLine added = awaitTask(upsert->call(id, 1, 2.0, std::nullopt, IdempotencyKey::fresh()));
    QCOMPARE(added.realQty, 14.5);
    QCOMPARE(added.differenceQty, 14.5 - added.theoreticalQty);
    QCOMPARE(m_f->server.requestsTo(path, "POST").last().jsonObject(),
        (QJsonObject { { "productId", 1 }, { "incrementBy", 2 } }));

    // With both given, the quantity is set first and the increment added to it: 3 + 1 = 4,
    // whatever the line held before.
    awaitTask(upsert->call(id, 1, 1.0, 3.0, IdempotencyKey::fresh()));
    QCOMPARE(m_f->server.requestsTo(path, "POST").last().jsonObject(),
        (QJsonObject { { "productId", 1 }, { "realQty", 3 }, { "incrementBy", 1 } }));
    // With neither given, the request still goes out, naming just the product, and leaves the
    // quantity as it was.
    awaitTask(upsert->call(id, 1, std::nullopt, std::nullopt, IdempotencyKey::fresh()));
    QCOMPARE(m_f->server.requestsTo(path, "POST").last().jsonObject(), (QJsonObject { { "productId", 1 } }));

    const Inventory sheet = awaitTask(m_f->container->read(getInventoryUC)->call(id));
    QCOMPARE(sheet.lines.size(), 1);
    // Still 4: the result of the third call, unchanged by the fourth.
    QCOMPARE(sheet.lines.first().realQty, 4.0);
}

void TestInventoryData::deletingALineAddressesItsProduct()
{
    m_f->server.answerWith("DELETE", "/api/inventory/7/lines/42", standin::Answer::empty(204));
    awaitTask(m_f->container->read(deleteLineUC)->call(7, 42, IdempotencyKey::fresh()));
    QCOMPARE(m_f->server.lastRequest().method, QByteArray("DELETE"));
    QCOMPARE(m_f->server.lastRequest().path, QStringLiteral("/api/inventory/7/lines/42"));

    // On the stand-in's own count: the line goes; a second time there is none.
    const qint64 id = newCount({ 1, 2 });
    awaitTask(m_f->container->read(deleteLineUC)->call(id, 2, IdempotencyKey::fresh()));
    const Inventory left = awaitTask(m_f->container->read(getInventoryUC)->call(id));
    QCOMPARE(left.lines.size(), 1);
    QCOMPARE(left.lines.first().productId, 1);
    // Called directly, the use case reports the missing line as a 404. Forgiving that 404 on a
    // retry is the detail controller's work, shown in aDeletionRetriedAfterALostAnswerEndsDeleted.
    const std::optional<ApiError> again
        = apiErrorOf(m_f->container->read(deleteLineUC)->call(id, 2, IdempotencyKey::fresh()));
    QVERIFY(again);
    QCOMPARE(again->status(), 404);
}

void TestInventoryData::theStatusChain_data()
{
    QTest::addColumn<QStringList>("steps"); // "start", "draft", "validate", "cancel"
    QTest::addColumn<QString>("status"); // after the steps
    // The index of the step the server turns down, counted from 0. The status column then holds
    // what the count had before that step.
    QTest::addColumn<int>("refusedAt"); // -1: none
    QTest::newRow("started, back to draft") << QStringList { "start", "draft" } << "DRAFT" << -1;
    QTest::newRow("validated from a draft") << QStringList { "validate" } << "VALIDATED" << -1;
    QTest::newRow("cancelled while under way") << QStringList { "start", "cancel" } << "CANCELLED" << -1;
    QTest::newRow("a draft cannot go back to draft") << QStringList { "draft" } << "DRAFT" << 0;
    // Step 0 validates and passes, step 1 is refused, and the count stays VALIDATED.
    QTest::newRow("nothing after a validation") << QStringList { "validate", "start" } << "VALIDATED" << 1;
    QTest::newRow("nor after a cancellation") << QStringList { "cancel", "validate" } << "CANCELLED" << 1;
}

void TestInventoryData::theStatusChain()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, status);
    QFETCH(int, refusedAt);
    ProviderContainer& c = *m_f->container;
    const qint64 id = newCount({ 1 });
    for (int i = 0; i < steps.size(); ++i) {
        const QString& step = steps[i];
        // The step names double as the last segment of the request path, which the check below
        // relies on. A name that is none of the first three falls through to cancel, so a new step
        // needs its own branch.
        QCoro::Task<Inventory> moving = step == "start"
            ? c.read(startInventoryUC)->call(id, IdempotencyKey::fresh())
            : step == "draft"    ? c.read(backToDraftUC)->call(id, IdempotencyKey::fresh())
            : step == "validate" ? c.read(validateInventoryUC)->call(id, IdempotencyKey::fresh())
                                 : c.read(cancelInventoryUC)->call(id, IdempotencyKey::fresh());
        // A refused move must raise a 409 that also has words to show the user; the other steps
        // must return the same count.
        if (i == refusedAt) {
            const std::optional<ApiError> refused = apiErrorOf(std::move(moving));
            QVERIFY(refused);
            QCOMPARE(refused->status(), 409);
            QVERIFY(!refused->toUserMessage().isEmpty());
        } else {
            QCOMPARE(awaitTask(std::move(moving)).id, id);
        }
        // Checked after refused steps as well: the request went out, and the refusal is the
        // server's.
        QCOMPARE(m_f->server.lastRequest().path, QStringLiteral("/api/inventory/%1/%2").arg(id).arg(step));
        QVERIFY(m_f->server.lastRequest().body.isEmpty());
    }
    // Read afresh from the server, so a refused step is shown to have changed nothing there.
    QCOMPARE(awaitTask(c.read(getInventoryUC)->call(id)).status, status);
}

void TestInventoryData::readingIsStrict_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("day");
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("realQty"); // of the first line
    QTest::addColumn<double>("differenceQty");
    QTest::newRow("whole") << count() << true << "INV-1"
                           << "2026-03-05" << 1 << 2.5 << -1.5;
    // A bare date is accepted and gives the same day as the full form.
    QTest::newRow("a date without time") << count({ { "inventoryDate", "2026-03-05" } }) << true << "INV-1"
                                         << "2026-03-05" << 1 << 2.5 << -1.5;
    // Half past midnight at +01:00 is 23:30 UTC on the day before, hence 4 March.
    QTest::newRow("a zone offset is taken in UTC")
        << count({ { "inventoryDate", "2026-03-05T00:30:00+01:00" } }) << true << "INV-1"
        << "2026-03-04" << 1 << 2.5 << -1.5;
    // These two may be null: the code then reads as empty text and the lines as an empty list.
    QTest::newRow("no code, no lines")
        << count({ { "code", QJsonValue::Null }, { "lines", QJsonValue::Null } }) << true << ""
        << "2026-03-05" << 0 << 0.0 << 0.0;
    // The keys are removed, not set to null, so this row covers absent quantities; they read as 0.
    QJsonObject bare = line();
    bare.remove("theoreticalQty");
    bare.remove("realQty");
    bare.remove("differenceQty");
    QTest::newRow("quantities left out read 0")
        << count({ { "lines", QJsonArray { bare } } }) << true << "INV-1"
        << "2026-03-05" << 1 << 0.0 << 0.0;
    // Text is not converted, even when it spells a number. The remaining columns are fillers in
    // the rows that do not read, since QTest wants a value for each column.
    QTest::newRow("a quantity as text")
        << count({ { "lines", QJsonArray { line({ { "realQty", "2" } }) } } }) << false << ""
        << "" << 0 << 0.0 << 0.0;
    QTest::newRow("a product id as text")
        << count({ { "lines", QJsonArray { line({ { "productId", "42" } }) } } }) << false << ""
        << "" << 0 << 0.0 << 0.0;
    // A fractional id is refused rather than cut down to 5.
    QTest::newRow("an id with a fraction") << count({ { "id", 5.5 } }) << false << ""
                                           << "" << 0 << 0.0 << 0.0;
    QTest::newRow("no status") << count({ { "status", QJsonValue::Null } }) << false << ""
                               << "" << 0 << 0.0 << 0.0;
    // Day-first dates are not in the ISO form the reader takes.
    QTest::newRow("a date that is none") << count({ { "inventoryDate", "05/03/2026" } }) << false << ""
                                         << "" << 0 << 0.0 << 0.0;
    QTest::newRow("no warehouse") << count({ { "warehouseId", QJsonValue::Null } }) << false << ""
                                  << "" << 0 << 0.0 << 0.0;
}

void TestInventoryData::readingIsStrict()
{
    QFETCH(QJsonObject, answer);
    QFETCH(bool, reads);
    m_f->server.answerWith("GET", "/api/inventory/5", standin::Answer::json(200, answer));
    QCoro::Task<Inventory> reading = m_f->container->read(getInventoryUC)->call(5);
    // The failure must be the reader's own error type, raised through the task. The columns for
    // the fields are fetched after this branch, as they mean nothing when reading fails.
    if (!reads) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, awaitTask(std::move(reading)));
        return;
    }
    QFETCH(QString, code);
    QFETCH(QString, day);
    QFETCH(int, lines);
    const Inventory read = awaitTask(std::move(reading));
    QCOMPARE(read.code, code);
    QCOMPARE(read.inventoryDate.date().toString(Qt::ISODate), day);
    QCOMPARE(read.lines.size(), lines);
    // Without lines there is no first line to look at, so the quantities are skipped.
    if (lines > 0) {
        QFETCH(double, realQty);
        QFETCH(double, differenceQty);
        QCOMPARE(read.lines.first().realQty, realQty);
        QCOMPARE(read.lines.first().differenceQty, differenceQty);
    }
}

void TestInventoryData::aPageWithoutSizeDoesNotRead()
{
    // The page is complete except for "size".
    const QJsonObject page { { "content", QJsonArray { count() } }, { "totalPages", 1 },
        { "totalElements", 1 }, { "number", 0 } };
    m_f->server.answerWith("GET", "/api/inventory", standin::Answer::json(200, page));
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, awaitTask(m_f->container->read(searchInventoriesUC)->call(0, std::nullopt, 1)));
    // The same page with its size reads, which shows that the missing key alone caused the failure
    // above.
    QJsonObject sized = page;
    sized.insert("size", 20);
    m_f->server.answerWith("GET", "/api/inventory", standin::Answer::json(200, sized));
    QCOMPARE(
        awaitTask(m_f->container->read(searchInventoriesUC)->call(0, std::nullopt, 1)).content.size(), 1);
}

// Count 999 does not exist, and the server's 404 reaches the caller as an ApiError with its status
// kept.
void TestInventoryData::aRefusalIsAnApiError()
{
    const std::optional<ApiError> refused = apiErrorOf(
        m_f->container->read(upsertLineUC)->call(999, 1, std::nullopt, 1.0, IdempotencyKey::fresh()));
    QVERIFY(refused);
    QCOMPARE(refused->status(), 404);
}

void TestInventoryData::theListShowsTheLastWarehouseAsked()
{
    // The holder's own first load (warehouse 1) is answered after the page's (warehouse 28).
    m_f->server.faults().add(standin::Fault {
        .method = "GET", .path = "/api/inventory", .kind = standin::FaultKind::hold, .seconds = 1 });
    InventoryListController* list = m_f->container->notifier(inventoryListControllerProvider);
    // Held in a variable so that the subscription lasts until the end of the test.
    const ProviderSubscription watching
        = m_f->container->listen(inventoryListControllerProvider, [](const auto&) {});
    list->setWarehouseId(28);
    // Not awaited, because both requests have to be under way together for their answers to come
    // back in the wrong order.
    fireAndForget(list->loadPage(0));
    QTRY_COMPARE(m_f->server.requestsTo("/api/inventory", "GET").size(), 2);
    // Confirms that the held request is the one for warehouse 1, without which the test would
    // prove nothing about order.
    QCOMPARE(m_f->server.requestsTo("/api/inventory", "GET").first().queryItems, searchItems("1", "0"));
    // Waits for the late answer too. Checking sooner could pass before the older result had its
    // chance to replace the newer one.
    QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
    QTRY_VERIFY(list->state().value());
    // Two counts, both from warehouse 28, mean the late answer for warehouse 1 was dropped.
    QCOMPARE(list->state().value()->content.size(), 2);
    for (const Inventory& inventory : list->state().value()->content)
        QCOMPARE(inventory.warehouseId, 28);
}

void TestInventoryData::theListAsksThePageItIsGiven()
{
    InventoryListController* list = m_f->container->notifier(inventoryListControllerProvider);
    const ProviderSubscription watching
        = m_f->container->listen(inventoryListControllerProvider, [](const auto&) {});
    // Lets the holder's own first load finish, so that the requests checked below are the ones
    // made here.
    QTRY_VERIFY(list->state().value());
    QCOMPARE(list->state().value()->totalPages, 2);
    // Page 3 lies beyond the two that exist. It is asked for as given, not brought back into
    // range, and comes back empty.
    awaitTask(list->loadPage(3));
    QCOMPARE(m_f->server.lastRequest().queryItems, searchItems("1", "3"));
    QVERIFY(list->state().value()->content.isEmpty());
    // A new filter, then the current page again.
    list->setStatuses(QStringList { "VALIDATED" });
    awaitTask(list->loadPage(0));
    // Without an argument the current page is asked for again, here page 0, and the filter stays
    // in force.
    awaitTask(list->loadPage());
    QCOMPARE(m_f->server.lastRequest().queryItems,
        (searchItems("1", "0") + QueryItems { { "statuses", "VALIDATED" } }));
    m_f->server.answerWith("GET", "/api/inventory", standin::Answer::problem(500, "Erreur", "Indisponible"));
    awaitTask(list->loadPage());
    // loadPage does not raise on a server failure; the error is left in the state for whoever
    // listens.
    QVERIFY(list->state().hasError());
}

void TestInventoryData::aChangeShowsWhatTheServerHolds_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<qint64>("productId");
    QTest::addColumn<QString>("fault"); // on the change's request; empty: none
    QTest::addColumn<int>("refusal"); // the status it raises; 0: none raised
    // Counts GET requests for the count itself. 0 means the change's own answer was enough, 1 that
    // the count was read once, 2 that it was read to look for the write and then again for the
    // sheet.
    QTest::addColumn<int>("reads"); // the whole count read again after it
    QTest::addColumn<QString>("status"); // of the count shown at the end
    QTest::addColumn<int>("lines");
    // A line's answer is the line as the server holds it: the count is not read again for it.
    QTest::newRow("increment") << Operation::increment << qint64(1) << "" << 0 << 0 << "DRAFT" << 2;
    // Product 3 is not among the two the count starts with, so the scan adds a line and three are
    // shown.
    QTest::newRow("increment of a product not counted yet")
        << Operation::increment << qint64(3) << "" << 0 << 0 << "DRAFT" << 3;
    QTest::newRow("increment of an unknown product")
        << Operation::increment << qint64(999999) << "" << 404 << 0 << "DRAFT" << 2;
    // A 400 settles the matter: the write was not made, so nothing needs reading back. The same
    // holds for the 404 and 409 rows.
    QTest::newRow("increment refused")
        << Operation::increment << qint64(1) << "status=400" << 400 << 0 << "DRAFT" << 2;
    // The server counted it: reading the count back finds the line counted by the scan's quantity.
    QTest::newRow("increment whose answer was lost, found in the count")
        << Operation::increment << qint64(3) << "reset" << 0 << 1 << "DRAFT" << 3;
    // The count read back does not hold it: the sheet shows what it holds, then says it failed.
    QTest::newRow("increment met a server failure")
        << Operation::increment << qint64(1) << "status=503" << 503 << 2 << "DRAFT" << 2;
    QTest::newRow("quantity set") << Operation::setQuantity << qint64(2) << "" << 0 << 0 << "DRAFT" << 2;
    // The reset hides the answer, not the write: the count read back holds 7.5 for product 2, so
    // the change ends without an error.
    QTest::newRow("quantity set whose answer was lost, found in the count")
        << Operation::setQuantity << qint64(2) << "reset" << 0 << 1 << "DRAFT" << 2;
    QTest::newRow("quantity set met a server failure")
        << Operation::setQuantity << qint64(2) << "status=503" << 503 << 2 << "DRAFT" << 2;
    // A deletion that succeeds takes the line off the sheet without reading the count again.
    QTest::newRow("line deleted") << Operation::deleteLine << qint64(2) << "" << 0 << 0 << "DRAFT" << 1;
    // Deleted: reading the count back finds the line gone.
    QTest::newRow("deletion whose answer was lost, found gone in the count")
        << Operation::deleteLine << qint64(2) << "reset" << 0 << 1 << "DRAFT" << 1;
    QTest::newRow("deletion met a server failure")
        << Operation::deleteLine << qint64(2) << "status=503" << 503 << 2 << "DRAFT" << 2;
    QTest::newRow("deletion refused")
        << Operation::deleteLine << qint64(2) << "status=409" << 409 << 0 << "DRAFT" << 2;
    // Unlike a line change, a change of status is followed by one reading of the whole count.
    QTest::newRow("started") << Operation::start << qint64(0) << "" << 0 << 1 << "IN_PROGRESS" << 2;
    // No fault is needed here: the server itself refuses to send a draft back to draft.
    QTest::newRow("back to draft refused")
        << Operation::backToDraft << qint64(0) << "" << 409 << 0 << "DRAFT" << 2;
    QTest::newRow("validated") << Operation::validate << qint64(0) << "" << 0 << 1 << "VALIDATED" << 2;
    QTest::newRow("validation refused")
        << Operation::validate << qint64(0) << "status=409" << 409 << 0 << "DRAFT" << 2;
    QTest::newRow("cancelled") << Operation::cancel << qint64(0) << "" << 0 << 1 << "CANCELLED" << 2;
}

void TestInventoryData::aChangeShowsWhatTheServerHolds()
{
    QFETCH(Operation, operation);
    QFETCH(qint64, productId);
    QFETCH(QString, fault);
    QFETCH(int, refusal);
    QFETCH(int, reads);
    QFETCH(QString, status);
    QFETCH(int, lines);
    const qint64 id = newCount({ 1, 2 });
    InventoryDetailController* sheet = m_f->container->notifier(inventoryDetailControllerProvider);
    const ProviderSubscription watching
        = m_f->container->listen(inventoryDetailControllerProvider, [](const auto&) {});
    sheet->setId(id);
    awaitTask(sheet->load());
    // A copy taken before the change, to compare with the sheet after a refusal.
    const Inventory before = *sheet->state().value();
    if (!fault.isEmpty())
        m_f->server.faults().add(
            *standin::Fault::parse(QStringLiteral("* /api/inventory/%1/** %2").arg(id).arg(fault)));
    // Drops the requests of the setup, so that the reads counted below are those caused by the
    // change.
    m_f->server.clearLog();

    QCoro::Task<> changing = run(*sheet, operation, productId);
    if (refusal == 0) {
        awaitTask(std::move(changing));
    } else {
        try {
            awaitTask(std::move(changing));
            QFAIL("the change did not raise");
        } catch (const ApiError& error) {
            if (refusal > 0)
                QCOMPARE(error.status(), refusal);
        }
    }
    // Has to come before the comparison at the end, which reads the count once more and would add
    // to this number.
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/inventory/%1").arg(id), "GET").size(), reads);
    // Even a change that raised leaves the sheet showing a count: the error goes to the caller,
    // not into the state.
    QVERIFY(!sheet->state().hasError());
    const Inventory shown = *sheet->state().value();
    // After a refusal the sheet must equal the earlier copy in full, not just in status and number
    // of lines.
    if (refusal > 0)
        QCOMPARE(shown, before);
    QCOMPARE(shown.status, status);
    QCOMPARE(shown.lines.size(), lines);
    // No line left as it was before the change, none shown that the server does not hold.
    QCOMPARE(shown, awaitTask(m_f->container->read(getInventoryUC)->call(id)));
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

// Two writes to one line at once may be answered in either order: once both are, the line shows
// what the server ended with, read again.

// A scan whose answer, read-back and count read again are all lost raises; its retry under the
// same intent is given back what the first attempt did, so the line counts the scan once.
void TestInventoryData::aScanRetriedAfterALostAnswerCountsOnce()
{
    const qint64 id = newCount({ 1, 2 });
    InventoryDetailController* sheet = m_f->container->notifier(inventoryDetailControllerProvider);
    const ProviderSubscription watching
        = m_f->container->listen(inventoryDetailControllerProvider, [](const auto&) {});
    sheet->setId(id);
    awaitTask(sheet->load());
    // Reads product 1's quantity from the sheet as it stands at the call; -1 means the line is not
    // there, which no real quantity in this test equals.
    const auto counted = [sheet] {
        for (const InventoryLine& line : sheet->state().value()->lines)
            if (line.productId == 1)
                return line.realQty;
        return -1.0;
    };
    const double before = counted();
    // The first POST reaches the server and is counted, but its answer is cut off. The retry
    // further down gets through.
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST /api/inventory/%1/lines reset").arg(id)));
    // Makes both the read-back and the reload fail, so the controller cannot find out whether the
    // scan was counted. Later reads succeed again.
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("GET /api/inventory/%1 status=502 2").arg(id)));
    // One intent serves both attempts. Making a new one for the retry would turn it into a second
    // scan.
    const WriteIntent scan;
    bool raised = false;
    try {
        awaitTask(sheet->incrementByScan(1, 2.5, scan));
    } catch (const std::exception&) {
        raised = true;
    }
    QVERIFY(raised);
    // The outcome is unknown, so the intent stays open and can be used again; it closes once the
    // retry has its answer.
    QVERIFY(scan.isPending());
    awaitTask(sheet->incrementByScan(1, 2.5, scan));
    QVERIFY(!scan.isPending());
    // 2.5 more than at the start, not 5, although two requests were sent.
    QCOMPARE(counted(), before + 2.5);
    // The sheet alone could hide a double count, so the server's own copy is checked as well.
    const Inventory stored = awaitTask(m_f->container->read(getInventoryUC)->call(id));
    for (const InventoryLine& line : stored.lines)
        if (line.productId == 1)
            QCOMPARE(line.realQty, before + 2.5);
    const QList<standin::HttpRequest> sent
        = m_f->server.requestsTo(QStringLiteral("/api/inventory/%1/lines").arg(id), "POST");
    // The retry did go out, and under the same key, which is what lets the server recognise it as
    // the first scan.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

// A deletion whose answer and every read of the count are lost raises; its retry under the same
// intent finds no line (404): that is the first attempt's doing, so it ends deleted.
void TestInventoryData::aDeletionRetriedAfterALostAnswerEndsDeleted()
{
    const qint64 id = newCount({ 1, 2 });
    InventoryDetailController* sheet = m_f->container->notifier(inventoryDetailControllerProvider);
    const ProviderSubscription watching
        = m_f->container->listen(inventoryDetailControllerProvider, [](const auto&) {});
    sheet->setId(id);
    awaitTask(sheet->load());
    // The line is deleted on the server, but the answer saying so is cut off.
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("DELETE /api/inventory/%1/lines/2 reset").arg(id)));
    // As in the scan test, both reads of the count fail, so the missing line cannot be noticed
    // before the retry.
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("GET /api/inventory/%1 status=502 2").arg(id)));
    const WriteIntent deletion;
    bool raised = false;
    try {
        awaitTask(sheet->deleteLine(2, deletion));
    } catch (const std::exception&) {
        raised = true;
    }
    QVERIFY(raised);
    QVERIFY(deletion.isPending());
    // Must not raise: under an intent still pending, a missing line means the first attempt did
    // its work.
    awaitTask(sheet->deleteLine(2, deletion));
    QVERIFY(!deletion.isPending());
    QVERIFY(sheet->state().hasValue());
    QCOMPARE(sheet->state().value()->lines.size(), 1);
    // The sheet has dropped the line and agrees with the server in full, not just in the number of
    // lines.
    QCOMPARE(*sheet->state().value(), awaitTask(m_f->container->read(getInventoryUC)->call(id)));
    const QList<standin::HttpRequest> sent
        = m_f->server.requestsTo(QStringLiteral("/api/inventory/%1/lines/2").arg(id), "DELETE");
    QCOMPARE(sent.size(), 2);
    // The server did answer the retry with 404, so the success seen above is the controller's
    // reading of it.
    QCOMPARE(sent.last().status, 404);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestInventoryData::overlappingWritesToALineEndAsTheServerHoldsIt()
{
    const qint64 id = newCount({ 1, 2 });
    InventoryDetailController* sheet = m_f->container->notifier(inventoryDetailControllerProvider);
    const ProviderSubscription watching
        = m_f->container->listen(inventoryDetailControllerProvider, [](const auto&) {});
    sheet->setId(id);
    awaitTask(sheet->load());
    m_f->server.clearLog();

    // The first line is product 1's, the one both writes go to.
    const double counted = sheet->state().value()->lines.at(0).realQty;
    // A QCoro task starts running when it is called, so both writes are under way before either is
    // awaited. Awaiting the first before making the second would remove the overlap.
    QCoro::Task<> first = sheet->incrementByScan(1, 2, WriteIntent());
    QCoro::Task<> second = sheet->incrementByScan(1, 3, WriteIntent());
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    // One reading serves both writes; two writes that did not overlap would need none. This too
    // must be counted before the test reads the count itself.
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/inventory/%1").arg(id), "GET").size(), 1);
    const Inventory held = awaitTask(m_f->container->read(getInventoryUC)->call(id));
    QCOMPARE(*sheet->state().value(), held);
    // Both increments are kept whichever was answered first: 2 + 3 = 5 more than before.
    QCOMPARE(held.lines.at(0).realQty, counted + 5);
}

// No widgets are involved, so an application object without a GUI is enough to run the event loop.
QTEST_GUILESS_MAIN(TestInventoryData)
#include "test_inventory_data.moc"
