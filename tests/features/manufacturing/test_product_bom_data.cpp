// Bills of materials: how the answers read and what a save sends, and when the state holder reads
// the list again, against the stand-in.
#include "support/app_fixture.h"
#include "support/await_task.h"

#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "features/manufacturing/controllers/product_bom_controller.h"
#include "features/manufacturing/data/product_bom_model.h"
#include "features/manufacturing/providers.h"
#include "features/manufacturing/public/manufacturing_writes.h"
#include "standin/answer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace zantiro;
using namespace zantiro::test;

// Lets a std::function be a column type, since QTest stores its cells by their meta-type. The
// read-back table needs this to hand each row a change to run on a bill. It stays at global scope
// because the macro specialises a Qt template.
Q_DECLARE_METATYPE(std::function<void(zantiro::ProductBom&)>)

class TestProductBomData : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row as well as before every plain test, so each one starts on a fresh
    // fixture with the admin token already stored.
    void init()
    {
        m_f = std::make_unique<AppFixture>();
        m_f->storeDemoAdminToken();
    }
    void cleanup() { m_f.reset(); }

    void aBillReads_data();
    void aBillReads();
    void aLineReads_data();
    void aLineReads();
    void aBillIsSentAsItsProductVersionStatusAndLines_data();
    void aBillIsSentAsItsProductVersionStatusAndLines();
    void searchPageKeepsTheFlagAsked();
    void aRefusedCreateKeepsTheStateAndReadsNothing();
    void aChangeReadsTheListAgain();
    void aReadBackTakesOnlyTheBillAsSent_data();
    void aReadBackTakesOnlyTheBillAsSent();

private:
    // Asked of the container on each call, so no reference outlives the fixture. Tests that load
    // first and look at the state afterwards count on getting the same state holder back within
    // one test.
    ProductBomController& controller() { return *m_f->container->notifier(productBomControllerProvider); }
    // Null between cleanup() and the next init(), so controller() may be called only from inside a
    // test.
    std::unique_ptr<AppFixture> m_f;
};

// Each row gives an answer and what must be read from it. Fields left out of the answer are
// expected as product 0, version "V1", status "DRAFT", not active and no lines.
void TestProductBomData::aBillReads_data()
{
    // The values of a row must follow the order and the types of these columns. That is why ids
    // are written as qint64(7); plain literals are taken as UTF-8 text for the QString columns.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("productId");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("lines");
    QTest::newRow("bare") << QByteArray(R"({"productId": 7})") << qint64(7) << "Produit #7"
                          << "V1"
                          << "DRAFT" << false << 0;
    // Only a JSON boolean turns the flag on: the text "true" reads as false. The name alone is the
    // label when there is no code.
    QTest::newRow("active as text") << QByteArray(
        R"({"productId": 7, "active": "true", "productName": "Pain"})")
                                    << qint64(7) << "Pain"
                                    << "V1"
                                    << "DRAFT" << false << 0;
    QTest::newRow("active") << QByteArray(R"({"productId": 7, "active": true, "status": "ACTIVE"})")
                            << qint64(7) << "Produit #7"
                            << "V1"
                            << "ACTIVE" << true << 0;
    // The blank productCode beside the embedded product keeps "P12" out of the label, which is
    // then the name alone. The version sent as the number 2 reads as the text "2".
    QTest::newRow("embedded product") << QByteArray(
        R"({"product": {"id": 12, "code": "P12", "name": "Gâteau"}, "productCode": " ", "version": 2})")
                                      << qint64(12) << "Gâteau"
                                      << "2"
                                      << "DRAFT" << false << 0;
    QTest::newRow("no product at all") << QByteArray(R"({"lines": []})") << qint64(0) << "Produit #0"
                                       << "V1"
                                       << "DRAFT" << false << 0;
    QTest::newRow("code and name") << QByteArray(
        R"({"productId": 3, "productCode": "P3", "productName": "Tarte", "lines": [{"componentProductId": 9}]})")
                                   << qint64(3) << "P3 - Tarte"
                                   << "V1"
                                   << "DRAFT" << false << 1;
}

void TestProductBomData::aBillReads()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, productId);
    QFETCH(QString, label);
    QFETCH(QString, version);
    QFETCH(QString, status);
    QFETCH(bool, active);
    QFETCH(int, lines);
    // Text that is not valid JSON gives an empty object here, not an error, so a mistyped row
    // shows up only in the comparisons below.
    const ProductBom bom = ProductBomModel::fromJson(QJsonDocument::fromJson(json).object()).toEntity();
    QCOMPARE(bom.productId, productId);
    QCOMPARE(bom.displayLabel(), label);
    QCOMPARE(bom.version, version);
    QCOMPARE(bom.status, status);
    QCOMPARE(bom.active, active);
    QCOMPARE(bom.lines.size(), lines);
}

void TestProductBomData::aLineReads_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("wasteRate");
    QTest::addColumn<QString>("label");
    // A quantity sent as text is read with a decimal point only, so "1,5" gives 0 and not 1.5. The
    // editor's own field does accept a comma, as the page tests show.
    QTest::newRow("comma text reads 0")
        << QByteArray(R"({"componentProductId": 4, "quantity": "1,5"})") << 0.0 << 0.0 << "Composant #4";
    QTest::newRow("point text") << QByteArray(
        R"({"componentProductId": 4, "quantity": "1.5", "wasteRate": "0.05"})")
                                << 1.5 << 0.05 << "Composant #4";
    QTest::newRow("numbers") << QByteArray(R"({"componentProductId": 4, "quantity": 2, "wasteRate": 0.1})")
                             << 2.0 << 0.1 << "Composant #4";
    // The code beside the embedded component wins over the one inside it, even as a number: 55
    // becomes "55" and replaces "MP5", while the name still comes from the embedded object.
    QTest::newRow("embedded component") << QByteArray(
        R"({"componentProduct": {"id": 5, "code": "MP5", "name": "Sel"}, "componentProductCode": 55})")
                                        << 0.0 << 0.0 << "55 - Sel";
}

void TestProductBomData::aLineReads()
{
    QFETCH(QByteArray, json);
    QFETCH(double, quantity);
    QFETCH(double, wasteRate);
    QFETCH(QString, label);
    const ProductBomLine line
        = ProductBomLineModel::fromJson(QJsonDocument::fromJson(json).object()).toEntity();
    QCOMPARE(line.quantity, quantity);
    QCOMPARE(line.wasteRate, wasteRate);
    QCOMPARE(line.displayLabel(), label);
    // The table has no id column. This checks that an id was found at all, whether given flat (4)
    // or inside the embedded component (5).
    QVERIFY(line.componentProductId > 0);
}

// Pairs the version as typed with the version as sent: trimmed and put in upper case, or "V1" when
// nothing is left after trimming.
void TestProductBomData::aBillIsSentAsItsProductVersionStatusAndLines_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("sent");
    QTest::newRow("lower case with blanks") << " v2 "
                                            << "V2";
    QTest::newRow("blank") << "  "
                           << "V1";
    QTest::newRow("empty") << ""
                           << "V1";
}

void TestProductBomData::aBillIsSentAsItsProductVersionStatusAndLines()
{
    QFETCH(QString, version);
    QFETCH(QString, sent);
    ProductBom bom;
    // The id, the product's code and name and the active flag are filled in on purpose: the exact
    // key list below then proves that they are not sent.
    bom.id = 4;
    bom.productId = 7;
    bom.productCode = QStringLiteral("P7");
    bom.productName = QStringLiteral("Pain");
    bom.version = version;
    bom.status = QStringLiteral("VALIDATED");
    bom.active = true;
    ProductBomLine line;
    line.id = 9;
    line.componentProductId = 3;
    line.componentProductName = QStringLiteral("Farine");
    line.quantity = 1.5;
    line.wasteRate = 0.05;
    line.lineIndex = 1;
    bom.lines = { line };
    const QJsonObject json = ProductBomModel::fromEntity(bom).toJson();
    // QJsonObject returns its keys sorted, so the expected list must be alphabetical. Comparing
    // the whole list catches an extra field as well as a missing one.
    QCOMPARE(json.keys(), (QStringList { "description", "lines", "productId", "status", "version" }));
    QCOMPARE(json.value("productId"), QJsonValue(7));
    QCOMPARE(json.value("version"), QJsonValue(sent));
    QCOMPARE(json.value("status"), QJsonValue("VALIDATED"));
    // An unset description is sent as an explicit null. A key left out would read as undefined,
    // for which isNull() is false.
    QVERIFY(json.value("description").isNull());
    const QJsonObject sentLine = json.value("lines").toArray().at(0).toObject();
    // The line's own id and its component's name stay out too; the unset unit and note are sent as
    // null.
    QCOMPARE(sentLine.keys(),
        (QStringList { "componentProductId", "lineIndex", "note", "quantity", "unit", "wasteRate" }));
    QCOMPARE(sentLine.value("quantity"), QJsonValue(1.5));
    QCOMPARE(sentLine.value("wasteRate"), QJsonValue(0.05));
    QVERIFY(sentLine.value("unit").isNull() && sentLine.value("note").isNull());
}

void TestProductBomData::searchPageKeepsTheFlagAsked()
{
    // An empty optional asks for both kinds of bill, true for the active ones and false for the
    // others.
    const auto page
        = [this](std::optional<bool> active) { return awaitTask(controller().searchPage(active)); };
    const PaginatedResponse<ProductBom> all = page(std::nullopt);
    QCOMPARE(all.content.size(), 6);
    QCOMPARE(all.totalPages, 1);
    const PaginatedResponse<ProductBom> inactive = page(false);
    QCOMPARE(inactive.totalElements, 5);
    // The demo list has six bills, one of them active. This makes sure that the five counted are
    // the right five.
    QVERIFY(std::ranges::none_of(inactive.content, &ProductBom::active));
    QCOMPARE(page(true).content.size(), 1);

    // From here the list answers with an empty array, to show that an empty result still counts as
    // one page, numbered 0.
    m_f->server.answerWith("GET", "/api/manufacturing/boms", standin::Answer::json(200, QJsonArray()));
    const PaginatedResponse<ProductBom> none = page(false);
    QCOMPARE(none.content.size(), 0);
    QCOMPARE(none.totalPages, 1);
    QCOMPARE(none.totalElements, 0);
    QCOMPARE(none.number, 0);
    QVERIFY(controller().state().isLoading()); // never loaded by a search
}

void TestProductBomData::aRefusedCreateKeepsTheStateAndReadsNothing()
{
    awaitTask(controller().load());
    QCOMPARE(controller().state().value()->size(), 6);
    // Forgets the read made by load(), so that the count of GETs at the end covers the create
    // alone.
    m_f->server.clearLog();
    ProductBom bom;
    bom.productId = 999999; // unknown to the stand-in
    ProductBomLine line;
    line.componentProductId = 2;
    line.quantity = 1;
    bom.lines = { line };
    bool refused = false;
    try {
        awaitTask(controller().create(bom, IdempotencyKey::fresh()));
    } catch (const ApiError& error) {
        // Any other status leaves the flag false and fails the test: the refusal has to be the
        // server's 400.
        refused = error.status() == 400;
    }
    QVERIFY(refused);
    QCOMPARE(controller().state().value()->size(), 6);
    QCOMPARE(m_f->server.requestsTo("/api/manufacturing/boms", "GET").size(), 0);
}

void TestProductBomData::aChangeReadsTheListAgain()
{
    awaitTask(controller().load());
    // A copy, because the activation below replaces the list in the state.
    const QList<ProductBom> before = *controller().state().value();
    const ProductBom draft = before.at(1);
    QVERIFY(!draft.active);
    m_f->server.clearLog();
    awaitTask(controller().activate(*draft.id, IdempotencyKey::fresh()));
    QCOMPARE(
        m_f->server.requestsTo(QStringLiteral("/api/manufacturing/boms/%1/activate").arg(*draft.id), "PUT")
            .size(),
        1);
    // Exactly one read of the list follows the activation. The new flag and status are then looked
    // up at the same index, so the order of the bills must survive the reading.
    QCOMPARE(m_f->server.requestsTo("/api/manufacturing/boms", "GET").size(), 1);
    const QList<ProductBom> after = *controller().state().value();
    QVERIFY(after.at(1).active);
    QCOMPARE(after.at(1).status, QStringLiteral("ACTIVE"));

    awaitTask(controller().remove(*draft.id, IdempotencyKey::fresh()));
    QCOMPARE(controller().state().value()->size(), 5);
}

namespace {

// A bill as the editor sends it: two lines, placed from 1.
ProductBom sentBill()
{
    ProductBom bill;
    bill.productId = 12;
    bill.version = QStringLiteral("V2");
    bill.description = QStringLiteral("Recette d'été");
    for (const qint64 component : { 3, 4 }) {
        ProductBomLine line;
        line.componentProductId = component;
        line.quantity = 1.5;
        line.unit = QStringLiteral("kg");
        line.wasteRate = 0.05;
        // Component 3 gives index 1 and component 4 gives index 2.
        line.lineIndex = component - 2;
        bill.lines.append(line);
    }
    return bill;
}

} // namespace

// The first row leaves the bill as the server made it and must be accepted. Every other row
// changes one thing and must be refused, so a field dropped from the comparison fails under its
// own name.
void TestProductBomData::aReadBackTakesOnlyTheBillAsSent_data()
{
    using Change = std::function<void(ProductBom&)>;
    QTest::addColumn<Change>("change"); // from the bill the server made of what was sent
    QTest::addColumn<bool>("held");
    QTest::newRow("as made by the server") << Change([](ProductBom&) {}) << true;
    QTest::newRow("another version") << Change([](ProductBom& b) { b.version = QStringLiteral("V3"); })
                                     << false;
    QTest::newRow("another status") << Change([](ProductBom& b) { b.status = QStringLiteral("ACTIVE"); })
                                    << false;
    QTest::newRow("no description") << Change([](ProductBom& b) { b.description.reset(); }) << false;
    QTest::newRow("a line's unit") << Change([](ProductBom& b) { b.lines[0].unit = QStringLiteral("g"); })
                                   << false;
    QTest::newRow("a line's waste") << Change([](ProductBom& b) { b.lines[1].wasteRate = 0.1; }) << false;
    // The lines are sent without a note, so a note found on the stored bill is a difference like
    // any other.
    QTest::newRow("a line's note") << Change([](ProductBom& b) { b.lines[1].note = QStringLiteral("Bio"); })
                                   << false;
    QTest::newRow("a line less") << Change([](ProductBom& b) { b.lines.removeLast(); }) << false;
}

// A lost answer is settled only by a bill holding what the save wrote: a twin that differs in any
// of it is not the user's.
void TestProductBomData::aReadBackTakesOnlyTheBillAsSent()
{
    using Change = std::function<void(ProductBom&)>;
    QFETCH(Change, change);
    QFETCH(bool, held);
    // sentBill() is called once here and again in the comparison, so the change made to the stored
    // bill cannot reach the one it is compared with.
    ProductBom stored = sentBill();
    // What the server adds by itself, the ids of the bill and its lines and the product's name,
    // must not count as a difference.
    stored.id = 30;
    stored.productName = QStringLiteral("Pain");
    stored.lines[0].id = 301;
    stored.lines[1].id = 302;
    change(stored);
    QCOMPARE(bomHoldsWhatWasSent(stored, sentBill()), held);
}

// Runs on a QCoreApplication without widgets, which is enough here: it gives the awaited tasks an
// event loop. The .moc include must follow the class because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TestProductBomData)
#include "test_product_bom_data.moc"
