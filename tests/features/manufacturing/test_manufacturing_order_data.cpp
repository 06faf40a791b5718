// Manufacturing orders: how an order reads (alone, as the quotations read them, and in a page),
// what a create and an update write back, the search body, and when the state holder reads the
// first orders again, against the stand-in.
#include "support/app_fixture.h"
#include "support/await_task.h"

#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "core/util/json_read.h"
#include "features/manufacturing/controllers/manufacturing_order_controller.h"
#include "features/manufacturing/data/manufacturing_order_remote_datasource.h"
#include "features/manufacturing/providers.h"
#include "features/manufacturing/public/manufacturing_order_model.h"
#include "features/manufacturing/public/manufacturing_writes.h"
#include "standin/answer.h"
#include "standin/books/bom_book.h"
#include "standin/books/manufacturing_order_book.h"
#include "standin/demo_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace zantiro;
using namespace zantiro::test;

// Lets a QTest data column carry a lambda held in this function type, as the last test's table
// does. The macro has to stand outside any namespace, which is why the type is spelled out in full
// here, ahead of the Change alias the test itself uses.
Q_DECLARE_METATYPE(std::function<void(zantiro::ManufacturingOrder&)>)

namespace {

const QString kTenant = standin::demo::companyCode.toString();
const QString kOrders = QStringLiteral("/api/manufacturing/orders");

// Text that is not valid JSON comes back as an empty object, not as an error. Keep the rows below
// well formed: an empty object has no productId, so a mistyped row in the bad-shape table would
// still throw and pass for the wrong reason.
QJsonObject parsed(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

} // namespace

// Three kinds of test share this class. The first ones read and write the order model on JSON in
// memory; the middle ones drive the controller against the fixture's server, then check the
// request log, the books and the controller's state; theServerRefuses goes through the HTTP client
// directly. Slots ending in _data fill the table of the test with the same name, and that test
// runs once for each row.
class TestManufacturingOrderData : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function and again around each data row. A
    // release, a creation or a canned answer therefore lives in one row's fixture, and the fixed
    // ids and counts below (25 orders, order 8 released) can be relied on.
    void init()
    {
        m_f = std::make_unique<AppFixture>();
        m_f->storeDemoAdminToken();
    }
    void cleanup() { m_f.reset(); }

    void amountsRead_data();
    void amountsRead();
    void anOrderReads_data();
    void anOrderReads();
    void aBadShapeFailsTheReading_data();
    void aBadShapeFailsTheReading();
    void aCreateIsWrittenWithoutIdAndWithANullNote();
    void anUpdateWritesTheLinesBack();
    void theSearchSendsOnlyItsFilters_data();
    void theSearchSendsOnlyItsFilters();
    void oneBadOrderFailsItsPage();
    void aStepReloadsTheFirstOrders();
    void aFailedReloadLeavesTheStepDone();
    void aRefusedStepSkipsTheReload();
    void theServerRefuses_data();
    void theServerRefuses();
    void aQuotationsPreparedOrdersAreListed();
    void aReadBackTakesOnlyTheOrderAsSent_data();
    void aReadBackTakesOnlyTheOrderAsSent();

private:
    // Asked from the container at each call, not kept in a member: the fixture is replaced for
    // each row, so a reference held past cleanup would point into a fixture that is gone.
    ManufacturingOrderController& controller()
    {
        return *m_f->container->notifier(manufacturingOrderControllerProvider);
    }
    std::unique_ptr<AppFixture> m_f;
};

// Amounts are read leniently, unlike the ids further down: a value that gives no number becomes 0
// and the order still reads. The value column is raw JSON, so the rows for text carry their own
// quotes.
void TestManufacturingOrderData::amountsRead_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<double>("read");
    QTest::newRow("number") << QByteArray("12.5") << 12.5;
    QTest::newRow("text with a point") << QByteArray("\"12.5\"") << 12.5;
    // A decimal comma is not understood: "12,5" gives 0, neither 12.5 nor a cut-off 12.
    QTest::newRow("text with a comma") << QByteArray("\"12,5\"") << 0.0;
    QTest::newRow("null") << QByteArray("null") << 0.0;
    QTest::newRow("word") << QByteArray("\"douze\"") << 0.0;
    QTest::newRow("flag") << QByteArray("true") << 0.0;
}

void TestManufacturingOrderData::amountsRead()
{
    QFETCH(QByteArray, value);
    QFETCH(double, read);
    // The same raw value goes into a header amount and a line amount, so both must follow the same
    // rule. For the comma row the text becomes "quantityToProduce": "12,5" and the line's
    // "unitCostHt": "12,5", and both must read 0.
    const QByteArray json = R"({"productId": 1, "warehouseId": 2, "quantityToProduce": )" + value
        + R"(, "lines": [{"componentProductId": 3, "unitCostHt": )" + value + "}]}";
    const ManufacturingOrderModel order = ManufacturingOrderModel::fromJson(parsed(json));
    // QCOMPARE on doubles allows a tiny relative difference, which shrinks to nothing at 0: the
    // rows expecting 0.0 pass only on an exact zero.
    QCOMPARE(order.quantityToProduce, read);
    QCOMPARE(order.lines.first().unitCostHt, read);
}

// What may be left out of an order. A status that is missing or null reads as DRAFT, and lines
// that are missing or null read as an empty list. The plain literals in the status column are
// stored by Qt Test as QString, which matches the column's type.
void TestManufacturingOrderData::anOrderReads_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("hasNumber");
    QTest::newRow("bare") << QByteArray(R"({"productId": 1, "warehouseId": 2})") << "DRAFT" << 0 << false;
    QTest::newRow("lines null") << QByteArray(
        R"({"productId": 1, "warehouseId": 2, "lines": null, "status": null})")
                                << "DRAFT" << 0 << false;
    // A status that is present is kept letter for letter: "done" stays in lower case and is
    // neither raised to DONE nor replaced by DRAFT. The first line holds just its component, which
    // is enough for a line to read.
    QTest::newRow("status as sent") << QByteArray(
        R"({"id": 4, "number": "OF-1", "productId": 1, "warehouseId": 2, "status": "done", "quotationId": 9,
            "lines": [{"componentProductId": 3}, {"componentProductId": 5, "lineIndex": 2, "unit": "KG"}]})")
                                    << "done" << 2 << true;
}

void TestManufacturingOrderData::anOrderReads()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, status);
    QFETCH(int, lines);
    QFETCH(bool, hasNumber);
    const ManufacturingOrderModel order = ManufacturingOrderModel::fromJson(parsed(json));
    QCOMPARE(order.status, status);
    QCOMPARE(order.lines.size(), lines);
    QCOMPARE(order.number.has_value(), hasNumber);
    // These two values are fixed here and not in the table, so a new row must also use product 1
    // and warehouse 2.
    QCOMPARE(order.productId, qint64(1));
    QCOMPARE(order.warehouseId, qint64(2));
}

// Where reading is strict. Product, warehouse and a line's component are required, and the two
// order ids must be whole JSON numbers; "12.5" as text passes for an amount, but "1" as text fails
// for productId. Likewise null lines are accepted above, while an object in their place is not.
void TestManufacturingOrderData::aBadShapeFailsTheReading_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("no productId") << QByteArray(R"({"warehouseId": 2})");
    QTest::newRow("warehouseId null") << QByteArray(R"({"productId": 1, "warehouseId": null})");
    QTest::newRow("productId as text") << QByteArray(R"({"productId": "1", "warehouseId": 2})");
    // A decimal id is refused, not cut down to 1, which would point at another product.
    QTest::newRow("productId decimal") << QByteArray(R"({"productId": 1.5, "warehouseId": 2})");
    QTest::newRow("number as a number") << QByteArray(R"({"productId": 1, "warehouseId": 2, "number": 7})");
    QTest::newRow("line without component")
        << QByteArray(R"({"productId": 1, "warehouseId": 2, "lines": [{}]})");
    QTest::newRow("line not an object") << QByteArray(R"({"productId": 1, "warehouseId": 2, "lines": [3]})");
    QTest::newRow("lines an object") << QByteArray(R"({"productId": 1, "warehouseId": 2, "lines": {}})");
}

void TestManufacturingOrderData::aBadShapeFailsTheReading()
{
    QFETCH(QByteArray, json);
    // Another exception type, or none at all, fails the row: callers can count on JsonTypeError
    // for a bad shape.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, ManufacturingOrderModel::fromJson(parsed(json)));
}

// The number, product name and total cost are filled in on purpose: they belong to the entity but
// must not appear in what is sent. The id is left unset, as for an order not yet created, and its
// key must then be absent.
void TestManufacturingOrderData::aCreateIsWrittenWithoutIdAndWithANullNote()
{
    ManufacturingOrder order;
    order.number = QStringLiteral("OF-9");
    order.productId = 7;
    order.productName = QStringLiteral("Pain");
    order.warehouseId = 2;
    order.quantityToProduce = 2.5;
    order.laborCostHt = 10;
    order.totalProductionCostHt = 99;
    const QJsonObject json = ManufacturingOrderModel::fromEntity(order).toJson();
    // QJsonObject returns its keys sorted, so the expected list has to stay in alphabetical order.
    // Comparing the whole list catches a key too many as well as one too few.
    QCOMPARE(json.keys(),
        (QStringList { "laborCostHt", "lines", "note", "overheadCostHt", "productId", "quantityToProduce",
            "warehouseId" }));
    QCOMPARE(json.value("quantityToProduce"), QJsonValue(2.5));
    // A missing key gives an undefined value, for which isNull() is false. This check therefore
    // holds only if the note is written as an explicit null.
    QVERIFY(json.value("note").isNull());
    QCOMPARE(json.value("lines"), QJsonValue(QJsonArray()));
}

// Takes an order from JSON to model and back to JSON, so an edit that leaves the lines alone does
// not lose any of their figures. The first line has every field filled, the second just its
// component, to show what is written for the gaps.
void TestManufacturingOrderData::anUpdateWritesTheLinesBack()
{
    const ManufacturingOrderModel read = ManufacturingOrderModel::fromJson(parsed(R"({"id": 4, "productId": 1,
        "warehouseId": 2, "note": "Vite", "lines": [{"id": 11, "componentProductId": 3, "componentProductName": "Farine",
        "plannedQuantity": 1.5, "consumedQuantity": 0.5, "unit": "KG", "unitCostHt": 2, "totalCostHt": 3,
        "lineIndex": 1}, {"componentProductId": 5}]})"));
    const QJsonObject json = ManufacturingOrderModel::fromEntity(read).toJson();
    QCOMPARE(json.value("id"), QJsonValue(4));
    QCOMPARE(json.value("note"), QJsonValue("Vite"));
    const QJsonArray lines = json.value("lines").toArray();
    // Object equality covers the full set of keys, so this also proves that componentProductName,
    // which was read, is not written back.
    QCOMPARE(lines.at(0).toObject(),
        (QJsonObject { { "id", 11 }, { "componentProductId", 3 }, { "plannedQuantity", 1.5 },
            { "consumedQuantity", 0.5 }, { "unit", "KG" }, { "unitCostHt", 2 }, { "totalCostHt", 3 },
            { "lineIndex", 1 } }));
    // The gaps are not all written alike: the line's id is left out, unit and lineIndex are sent
    // as null, and the four amounts are sent as 0.
    QCOMPARE(lines.at(1).toObject(),
        (QJsonObject { { "componentProductId", 5 }, { "plannedQuantity", 0 }, { "consumedQuantity", 0 },
            { "unit", QJsonValue() }, { "unitCostHt", 0 }, { "totalCostHt", 0 },
            { "lineIndex", QJsonValue() } }));
}

// The body column is the exact JSON expected on the wire, so an unused filter must be absent, not
// null. The found column counts the demo orders that match: 25 without a filter, so a change to
// the demo data must be carried over here.
void TestManufacturingOrderData::theSearchSendsOnlyItsFilters_data()
{
    QTest::addColumn<std::optional<QString>>("keyword");
    QTest::addColumn<std::optional<QString>>("status");
    QTest::addColumn<std::optional<qint64>>("quotationId");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<int>("found");
    const std::optional<QString> none;
    QTest::newRow("nothing") << none << none << std::optional<qint64>() << QJsonObject() << 25;
    // A keyword that is present but empty counts as no keyword: the body stays empty and all 25
    // orders are found.
    QTest::newRow("empty keyword") << std::optional<QString>(QString()) << none << std::optional<qint64>()
                                   << QJsonObject() << 25;
    QTest::newRow("all three") << std::optional<QString>(QStringLiteral("OF-2026"))
                               << std::optional<QString>("DRAFT") << std::optional<qint64>(17)
                               << QJsonObject { { "keyword", "OF-2026" }, { "status", "DRAFT" },
                                      { "quotationId", 17 } }
                               << 2;
    QTest::newRow("status") << none << std::optional<QString>("CANCELED") << std::optional<qint64>()
                            << QJsonObject { { "status", "CANCELED" } } << 3;
}

void TestManufacturingOrderData::theSearchSendsOnlyItsFilters()
{
    QFETCH(std::optional<QString>, keyword);
    QFETCH(std::optional<QString>, status);
    QFETCH(std::optional<qint64>, quotationId);
    QFETCH(QJsonObject, body);
    QFETCH(int, found);
    const PaginatedResponse<ManufacturingOrder> page
        = awaitTask(controller().searchPage(0, 50, keyword, status, quotationId));
    // The log is read after the task has finished. Exactly one search must be there, so a second
    // read started by the controller on its own would fail the test.
    const auto sent = m_f->server.requestsTo(kOrders + "/search", "POST");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().jsonObject(), body);
    QCOMPARE(sent.first().queryValue("size"), QStringLiteral("50"));
    // The total comes from the page's own count of matches and is not the page size of 50 that was
    // asked for.
    QCOMPARE(page.totalElements, qint64(found));
    QVERIFY(controller().state().isLoading()); // a search leaves the state alone
}

// The answer is a 200 whose second order lacks productId, so the failure comes from reading it,
// not from HTTP. The good first order is not returned alone: a shortened list would contradict its
// totalElements without anyone noticing.
void TestManufacturingOrderData::oneBadOrderFailsItsPage()
{
    m_f->server.answerWith("POST", kOrders + "/search",
        standin::Answer::json(200,
            QJsonObject { { "content",
                              QJsonArray { QJsonObject { { "productId", 1 }, { "warehouseId", 2 } },
                                  QJsonObject { { "warehouseId", 2 } } } },
                { "totalPages", 1 }, { "totalElements", 2 }, { "number", 0 } }));
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, awaitTask(controller().searchPage(0, 20, std::nullopt, std::nullopt, std::nullopt)));
}

// A step that succeeds is followed by one fresh search, with no filter and a size of 20, whose
// result becomes the controller's state. With 25 demo orders the state holds 20 afterwards, not
// the whole list.
void TestManufacturingOrderData::aStepReloadsTheFirstOrders()
{
    const QJsonObject draft = m_f->server.book<standin::ManufacturingOrderBook>().orders(kTenant).last();
    const qint64 id = draft.value("id").toInteger();
    // Guards the demo data: the test needs the book's last order to be a draft. If that changes,
    // it stops here and not at a puzzling refusal later.
    QCOMPARE(draft.value("status"), QJsonValue("DRAFT"));
    // From here the log holds just what the release sends, so the counts below can be exact.
    m_f->server.clearLog();
    awaitTask(controller().release(id, IdempotencyKey()));
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("%1/%2/release").arg(kOrders).arg(id), "PUT").size(), 1);
    const auto reads = m_f->server.requestsTo(kOrders + "/search", "POST");
    QCOMPARE(reads.size(), 1);
    QCOMPARE(reads.first().jsonObject(), QJsonObject());
    QCOMPARE(reads.first().queryValue("size"), QStringLiteral("20"));
    QCOMPARE(controller().state().value()->size(), 20);
    // Read from the server's book, not from the controller's state, to show that the step took
    // effect on the server.
    QCOMPARE(m_f->server.book<standin::ManufacturingOrderBook>().find(kTenant, id)->value("status"),
        QJsonValue("RELEASED"));
}

// The step and the reload that follows are kept apart. If the reload's error came out of
// release(), the user would take a finished step for a failed one and try again; the error goes
// into the state instead.
void TestManufacturingOrderData::aFailedReloadLeavesTheStepDone()
{
    const qint64 id
        = m_f->server.book<standin::ManufacturingOrderBook>().orders(kTenant).last().value("id").toInteger();
    // Just the search path is made to fail. The release goes to another path and still reaches the
    // book.
    m_f->server.answerWith("POST", kOrders + "/search",
        standin::Answer::problem(500, "Internal Server Error", "Base indisponible.", "DB_DOWN"));
    awaitTask(controller().release(id, IdempotencyKey())); // returns, no exception
    QVERIFY(controller().state().hasError());
    QCOMPARE(m_f->server.book<standin::ManufacturingOrderBook>().find(kTenant, id)->value("status"),
        QJsonValue("RELEASED"));

    // A creation still answers the created order: made from the demo's one active bill.
    qint64 productId = 0;
    // Finds the product through its active bill, not by a fixed id. Should several bills be
    // active, the last one wins; with none, productId stays 0.
    for (const standin::StandinBom& bill : m_f->server.book<standin::BomBook>().boms(kTenant))
        if (bill.active)
            productId = bill.productId;
    ManufacturingOrder order;
    order.productId = productId;
    order.warehouseId = 1;
    order.quantityToProduce = 3;
    const ManufacturingOrder created = awaitTask(controller().createFromBom(order, IdempotencyKey::fresh()));
    QVERIFY(created.id.has_value());
    QVERIFY(created.number.has_value());
    // The order was sent without lines, so those returned were made by the server from the bill.
    // They reach the caller although the list could not be reloaded.
    QVERIFY(!created.lines.isEmpty());
    QVERIFY(controller().state().hasError());
}

// The opposite of the two tests above: when the server refuses the step, the ApiError reaches the
// caller and no search is sent, since nothing has changed that would need reading again.
void TestManufacturingOrderData::aRefusedStepSkipsTheReload()
{
    // The demo's first order is cancelled: starting it is refused.
    const QJsonObject cancelled = m_f->server.book<standin::ManufacturingOrderBook>().orders(kTenant).first();
    QCOMPARE(cancelled.value("status"), QJsonValue("CANCELED"));
    m_f->server.clearLog();
    bool conflict = false;
    try {
        awaitTask(controller().start(cancelled.value("id").toInteger(), IdempotencyKey()));
    } catch (const ApiError& error) {
        // Only the status decides. A different ApiError leaves the flag false and fails the check
        // below; an exception of another type is not caught here.
        conflict = error.status() == 409;
    }
    QVERIFY(conflict);
    QCOMPARE(m_f->server.requestsTo(kOrders + "/search", "POST").size(), 0);
}

// What the stand-in refuses, as the sheet meets it: words and the status of each refusal.
void TestManufacturingOrderData::theServerRefuses_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("detail");
    // Product 2 has a bill, but not an active one; order 8 is released, 18 done, 1 a draft.
    QTest::newRow("no active bill") << QByteArray("POST") << kOrders + "/from-bom"
                                    << QJsonObject { { "productId", 2 }, { "warehouseId", 1 },
                                           { "quantityToProduce", 1 } }
                                    << 400 << "Aucune nomenclature active pour ce produit fini.";
    // The body has no warehouseId at all; the server answers with the same kind of refusal as for
    // a record it cannot find, a 400 with its own words.
    QTest::newRow("no warehouse") << QByteArray("POST") << kOrders + "/from-bom"
                                  << QJsonObject { { "productId", 1 }, { "quantityToProduce", 1 } } << 400
                                  << "Dépôt introuvable.";
    QTest::newRow("edit a released order")
        << QByteArray("PUT") << kOrders + "/8"
        << QJsonObject { { "productId", 1 }, { "warehouseId", 1 }, { "quantityToProduce", 1 } } << 409
        << "Seul un ordre en brouillon peut être modifié.";
    // One call is enough, as order 8 is already released in the demo data. The message names the
    // status by its French label, « Lancé », not by the RELEASED code used in the JSON.
    QTest::newRow("release twice") << QByteArray("PUT") << kOrders + "/8/release" << QJsonObject() << 409
                                   << "Action impossible : l'ordre est au statut « Lancé ».";
    QTest::newRow("note of a draft") << QByteArray("POST") << kOrders + "/1/delivery-note"
                                     << QJsonObject { { "clientId", 2 } } << 409
                                     << "Le BL peut être créé uniquement après fabrication terminée.";
    // Order 18 is done, so the rule on finished manufacturing is met and the unknown client is
    // what gets refused. With a draft such as order 1 the answer would be the 409 of the row
    // above.
    QTest::newRow("note for no client")
        << QByteArray("POST") << kOrders + "/18/delivery-note" << QJsonObject { { "clientId", 999999 } }
        << 400 << "Client introuvable.";
}

// Sends each request through the client, without the controller, so that the table can name any
// path and body. What is checked is the status and the sentence shown to the user.
void TestManufacturingOrderData::theServerRefuses()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QJsonObject, body);
    QFETCH(int, status);
    QFETCH(QString, detail);
    const QString url = m_f->server.baseUrl().toString() + path;
    // Stays empty if the server accepts the request, so an unexpected success fails at the QVERIFY
    // below and is not passed over.
    std::optional<ApiError> refused;
    try {
        // The method column knows two cases: POST, and anything else, which is sent as PUT. A row
        // with another verb needs its own branch here.
        if (method == "POST")
            awaitTask(m_f->client->postJson<QJsonObject>(url, RequestData(body)));
        else
            awaitTask(m_f->client->putJson<QJsonObject>(url, RequestData(body)));
    } catch (const ApiError& error) {
        refused = error;
    }
    QVERIFY(refused);
    QCOMPARE(refused->status(), status);
    QCOMPARE(refused->toUserMessage(), detail);
}

// Follows one action across two features: the sales call answers the two orders it made, the
// search by quotation must count the same two, and reading one by its id must give the link back
// to quotation 16, a draft status and a number.
void TestManufacturingOrderData::aQuotationsPreparedOrdersAreListed()
{
    // Quotation 16 is accepted and needs two products made.
    const QJsonArray prepared = awaitTask(m_f->client->putJson<QJsonArray>(
        m_f->server.baseUrl().toString() + "/api/sales/quotations/16/prepare-manufacturing", RequestData()));
    QCOMPARE(prepared.size(), 2);
    const PaginatedResponse<ManufacturingOrder> listed
        = awaitTask(controller().searchPage(0, 20, std::nullopt, std::nullopt, 16));
    QCOMPARE(listed.totalElements, qint64(2));
    const ManufacturingOrder one
        = awaitTask(controller().findById(prepared.at(0).toObject().value("id").toInteger()));
    QCOMPARE(one.quotationId, std::optional<qint64>(16));
    QCOMPARE(one.status, QStringLiteral("DRAFT"));
    QVERIFY(one.number.has_value());
}

namespace {

// A new order as the sheet sends it.
ManufacturingOrder sentOrder()
{
    // The test calls this twice, once as the base of the stored order and once as the order sent.
    // The rows below rely on these values: each changed field must differ from what is set here.
    ManufacturingOrder order;
    order.productId = 12;
    order.warehouseId = 1;
    order.quantityToProduce = 40;
    order.laborCostHt = 12.5;
    order.overheadCostHt = 3;
    order.note = QStringLiteral("Fournée du matin");
    return order;
}

} // namespace

// Each row after the first alters a single header field, so a failing row names the field that the
// comparison has stopped looking at.
void TestManufacturingOrderData::aReadBackTakesOnlyTheOrderAsSent_data()
{
    using Change = std::function<void(ManufacturingOrder&)>;
    QTest::addColumn<Change>("change"); // from the order the server made of what was sent
    QTest::addColumn<bool>("held");
    QTest::newRow("as made by the server") << Change([](ManufacturingOrder&) {}) << true;
    QTest::newRow("another warehouse") << Change([](ManufacturingOrder& o) { o.warehouseId = 2; }) << false;
    QTest::newRow("another quantity")
        << Change([](ManufacturingOrder& o) { o.quantityToProduce = 41; }) << false;
    // Costs are compared finely: 12.501 against the 12.5 sent, a difference of 0.001, is already
    // another order. A tolerance wide enough to take in a cent would break this row.
    QTest::newRow("another labour cost")
        << Change([](ManufacturingOrder& o) { o.laborCostHt = 12.501; }) << false;
    QTest::newRow("another overhead") << Change([](ManufacturingOrder& o) { o.overheadCostHt = 0; }) << false;
    QTest::newRow("no note") << Change([](ManufacturingOrder& o) { o.note.reset(); }) << false;
}

// A lost creation is settled only by an order holding the header the save wrote: a twin that
// differs in any of it is not the user's; the lines and figures are the server's.
void TestManufacturingOrderData::aReadBackTakesOnlyTheOrderAsSent()
{
    using Change = std::function<void(ManufacturingOrder&)>;
    QFETCH(Change, change);
    QFETCH(bool, held);
    // Starts from what was sent and adds what the server fills in: id, number, product name,
    // computed costs and a line. The sent order has none of these, yet the unchanged row must be
    // held, so the comparison has to leave them out.
    ManufacturingOrder stored = sentOrder();
    stored.id = 44;
    stored.number = QStringLiteral("OF-2026-0044");
    stored.productName = QStringLiteral("Pain");
    stored.plannedMaterialCostHt = 80;
    stored.totalProductionCostHt = 95.5;
    ManufacturingOrderLine line;
    line.id = 7;
    line.componentProductId = 3;
    line.plannedQuantity = 20;
    stored.lines = { line };
    // Applied last, so that the row's change is not overwritten by the values set above.
    change(stored);
    // The order read back comes first and the one sent second; both have the same type, so the
    // compiler will not notice a swap.
    QCOMPARE(orderHoldsWhatWasSent(stored, sentOrder()), held);
}

// Runs the tests on a QCoreApplication, with an event loop but no display. The .moc include after
// it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestManufacturingOrderData)
#include "test_manufacturing_order_data.moc"
