// The supplier record and its JSON: the alternative keys, the withholding values flat or nested, the
// lenient rate, the strict types, what toJson writes; the balance and the withholding types.
#include "core/util/json_read.h"
#include "features/purchase/data/fournisseur/fournisseur_model.h"
#include "features/purchase/supplier_payment/data/supplier_payment_models.h"
#include "features/purchase/withholding/data/withholding_tax_type_model.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zantiro;

namespace {

// Checks how a supplier record, its balance and its withholding types are read from JSON, and how
// the supplier is written back. Most readings are table-driven: a _data function sets a JSON text
// beside the expected values, and the test of the same name runs once per row, passing the text
// through fromJson and toEntity before comparing. The texts go through one helper, which turns
// anything that is not a valid JSON object into an empty one, so a mistyped row reads as {}
// instead of stopping the test. The tests share no state and may run in any order.
QJsonObject parsed(const char* json) { return QJsonDocument::fromJson(json).object(); }

using OptId = std::optional<qint64>;
using OptText = std::optional<QString>;

} // namespace

// The optionals travel through the data tables as columns, so addColumn and QFETCH need them as
// metatypes. The macro specialises a Qt template and must stand at global scope, after the unnamed
// namespace is closed.
Q_DECLARE_METATYPE(OptId)
Q_DECLARE_METATYPE(OptText)

class TestFournisseurModels : public QObject {
    Q_OBJECT

private slots:
    void readsNamesAndIds_data();
    void readsNamesAndIds();
    void readsWithholdingValues_data();
    void readsWithholdingValues();
    void aMemberOfTheWrongTypeFails_data();
    void aMemberOfTheWrongTypeFails();
    void writesJson();
    void writesNoWithholdingKeyWithoutType();
    void equalByIdOnly();
    void readsBalance();
    void readsWithholdingTypes_data();
    void readsWithholdingTypes();
};

void TestFournisseurModels::readsNamesAndIds_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<OptId>("id");
    QTest::addColumn<QString>("raisonSociale");
    QTest::addColumn<OptText>("phone");

    // Both spellings of each value are present, so this row fixes the precedence: raisonSociale
    // wins over name and phoneNumber over telephone. Values are streamed in column order, and
    // QtTest stores a bare literal as a QString, which fits the QString column.
    QTest::newRow("the usual keys") << QByteArray(
        R"({"id":3,"raisonSociale":"Sahel SARL","name":"Autre","phoneNumber":"71 000","telephone":"72"})")
                                    << OptId(3) << "Sahel SARL" << OptText("71 000");
    QTest::newRow("name only") << QByteArray(R"({"id":3,"name":"Sahel"})") << OptId(3) << "Sahel"
                               << OptText();
    // A null member counts as absent, so the second key still gets its turn.
    QTest::newRow("null company name, then name")
        << QByteArray(R"({"raisonSociale":null,"name":"Sahel"})") << OptId() << "Sahel" << OptText();
    // Without a name the company name is an empty string and not an error, while a missing phone
    // stays an empty optional.
    QTest::newRow("neither name") << QByteArray(R"({"id":3})") << OptId(3) << "" << OptText();
    QTest::newRow("telephone only") << QByteArray(R"({"telephone":"72 111"})") << OptId() << ""
                                    << OptText("72 111");
    QTest::newRow("null phoneNumber, telephone")
        << QByteArray(R"({"phoneNumber":null,"telephone":"72 111"})") << OptId() << "" << OptText("72 111");
    QTest::newRow("id 12.0") << QByteArray(R"({"id":12.0})") << OptId(12) << "" << OptText();
    // The record's own id is read leniently: a fraction is cut, 12.7 giving 12, and the text "12"
    // two rows down gives no id at all. Neither throws, unlike withholdingTaxTypeId below.
    QTest::newRow("id 12.7 cut") << QByteArray(R"({"id":12.7})") << OptId(12) << "" << OptText();
    QTest::newRow("id as text") << QByteArray(R"({"id":"12"})") << OptId() << "" << OptText();
    QTest::newRow("id null") << QByteArray(R"({"id":null})") << OptId() << "" << OptText();
}

void TestFournisseurModels::readsNamesAndIds()
{
    QFETCH(QByteArray, json);
    QFETCH(OptId, id);
    QFETCH(QString, raisonSociale);
    QFETCH(OptText, phone);
    const Fournisseur f = FournisseurModel::fromJson(parsed(json)).toEntity();
    QCOMPARE(f.id, id);
    QCOMPARE(f.raisonSociale, raisonSociale);
    QCOMPARE(f.phoneNumber, phone);
}

void TestFournisseurModels::readsWithholdingValues_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<OptId>("typeId");
    QTest::addColumn<OptText>("code");
    QTest::addColumn<OptText>("label");
    QTest::addColumn<double>("rate");

    // An empty object still yields a rate of 0.0, not an empty optional.
    QTest::newRow("none") << QByteArray("{}") << OptId() << OptText() << OptText() << 0.0;
    QTest::newRow("flat") << QByteArray(
        R"({"withholdingTaxTypeId":2,"withholdingTaxCode":"RS","withholdingTaxLabel":"Loyers","withholdingTaxRate":0.1})")
                          << OptId(2) << OptText("RS") << OptText("Loyers") << 0.1;
    QTest::newRow("nested alone") << QByteArray(
        R"({"withholdingTaxType":{"id":1,"code":"HON","label":"Honoraires","rate":0.015}})")
                                  << OptId(1) << OptText("HON") << OptText("Honoraires") << 0.015;
    // The choice is made member by member: the flat id 7 wins over the nested 1, while code, label
    // and rate, which have no flat value here, come from the nested type.
    QTest::newRow("flat id beside the nested type") << QByteArray(
        R"({"withholdingTaxTypeId":7,"withholdingTaxType":{"id":1,"code":"HON","label":"Honoraires","rate":0.015}})")
                                                    << OptId(7) << OptText("HON") << OptText("Honoraires")
                                                    << 0.015;
    // Null flat members do not hide the nested ones. The nested rate is text with a decimal comma,
    // "0,5", and reads as 0.5; code and label are in neither place and stay empty.
    QTest::newRow("null flat members give way") << QByteArray(
        R"({"withholdingTaxTypeId":null,"withholdingTaxRate":null,"withholdingTaxType":{"id":1,"rate":"0,5"}})")
                                                << OptId(1) << OptText() << OptText() << 0.5;
    QTest::newRow("rate 1,5") << QByteArray(R"({"withholdingTaxRate":"1,5"})") << OptId() << OptText()
                              << OptText() << 1.5;
    // A rate that cannot be read as a number becomes 0.0 and does not throw, whether it is text
    // or, as in the next row, a boolean.
    QTest::newRow("rate abc") << QByteArray(R"({"withholdingTaxRate":"abc"})") << OptId() << OptText()
                              << OptText() << 0.0;
    QTest::newRow("rate true") << QByteArray(R"({"withholdingTaxRate":true})") << OptId() << OptText()
                               << OptText() << 0.0;
}

void TestFournisseurModels::readsWithholdingValues()
{
    QFETCH(QByteArray, json);
    QFETCH(OptId, typeId);
    QFETCH(OptText, code);
    QFETCH(OptText, label);
    QFETCH(double, rate);
    const Fournisseur f = FournisseurModel::fromJson(parsed(json)).toEntity();
    QCOMPARE(f.withholdingTaxTypeId, typeId);
    QCOMPARE(f.withholdingTaxCode, code);
    QCOMPARE(f.withholdingTaxLabel, label);
    // The -1 stands for a missing rate. No row expects it, so an empty optional cannot pass for
    // the 0.0 of the lenient rows.
    QCOMPARE(f.withholdingTaxRate.value_or(-1), rate);
}

void TestFournisseurModels::aMemberOfTheWrongTypeFails_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("number as company name") << QByteArray(R"({"raisonSociale":12})");
    QTest::newRow("number as name") << QByteArray(R"({"name":12})");
    QTest::newRow("number as code") << QByteArray(R"({"code":5})");
    QTest::newRow("number as telephone") << QByteArray(R"({"telephone":71000000})");
    QTest::newRow("text as active") << QByteArray(R"({"active":"true"})");
    // Stricter than the record's own id: 2.5 is refused here where an id of 12.7 is cut, and the
    // text "2" is refused where an id as text is merely ignored.
    QTest::newRow("decimal type id") << QByteArray(R"({"withholdingTaxTypeId":2.5})");
    QTest::newRow("text type id") << QByteArray(R"({"withholdingTaxTypeId":"2"})");
    QTest::newRow("nested type as text") << QByteArray(R"({"withholdingTaxType":"HON"})");
    // The strictness reaches inside the nested type as well.
    QTest::newRow("nested label as number") << QByteArray(R"({"withholdingTaxType":{"label":3}})");
}

void TestFournisseurModels::aMemberOfTheWrongTypeFails()
{
    QFETCH(QByteArray, json);
    // The error must come from fromJson itself, before any entity is built, and must be a
    // JsonTypeError; another exception type fails the row.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, FournisseurModel::fromJson(parsed(json)));
}

void TestFournisseurModels::writesJson()
{
    Fournisseur f;
    f.id = 7;
    f.code = QStringLiteral("FRS-007");
    f.raisonSociale = QStringLiteral("Olivier du Sahel");
    // The optional is set but holds a null string, so it is written as "". The fields never set,
    // such as matriculeFiscal, are written as null.
    f.email = QString();
    f.phoneNumber = QStringLiteral("73 000 000");
    f.active = false;
    f.withholdingTaxTypeId = 3;
    // Code, label and rate are set here but absent from the expected object: of the withholding
    // values only the type id is written.
    f.withholdingTaxCode = QStringLiteral("RS-LOY");
    f.withholdingTaxLabel = QStringLiteral("Loyers");
    f.withholdingTaxRate = 0.1;
    const QJsonObject expected = parsed(R"({"id":7,"code":"FRS-007","raisonSociale":"Olivier du Sahel",
        "matriculeFiscal":null,"registreCommerce":null,"email":"","phoneNumber":"73 000 000","contactNom":null,
        "description":null,"active":false,"withholdingTaxTypeId":3})");
    QCOMPARE(f.toJson(), expected);
    // The entity and the model each have a toJson, and both must give the same object. Key order
    // does not matter to the comparison.
    QCOMPARE(FournisseurModel::fromEntity(f).toJson(), expected);
    // What was read with "telephone" is written as "phoneNumber".
    QCOMPARE(FournisseurModel::fromJson(parsed(R"({"telephone":"72"})")).toJson().value("phoneNumber"),
        QJsonValue("72"));
}

void TestFournisseurModels::writesNoWithholdingKeyWithoutType()
{
    const QJsonObject json = Fournisseur {}.toJson();
    QVERIFY(!json.contains("withholdingTaxTypeId"));
    // A missing key would give an undefined value, which differs from null, so this also proves
    // that the key is written.
    QCOMPARE(json.value("id"), QJsonValue(QJsonValue::Null));
    QCOMPARE(json.value("active"), QJsonValue(QJsonValue::Null));
    QCOMPARE(json.value("raisonSociale"), QJsonValue(""));
    // Ten keys: the eleven of writesJson less withholdingTaxTypeId, which is left out instead of
    // being written as null.
    QCOMPARE(json.size(), 10);
}

void TestFournisseurModels::equalByIdOnly()
{
    Fournisseur a;
    a.id = 4;
    a.raisonSociale = QStringLiteral("A");
    Fournisseur b;
    b.id = 4;
    b.raisonSociale = QStringLiteral("B");
    QVERIFY(a == b);
    b.id = 5;
    QVERIFY(!(a == b));
    // Without an id a record equals only itself, the same object. Even an exact copy differs, so a
    // search by equality will not find an unsaved supplier through its copy.
    const Fournisseur unsaved;
    const Fournisseur copy = unsaved;
    QVERIFY(unsaved == unsaved);
    QVERIFY(!(unsaved == copy));
    QVERIFY(!(unsaved == a));
}

void TestFournisseurModels::readsBalance()
{
    const SupplierBalance balance = SupplierBalanceModel::fromJson(
        parsed(
            R"({"totalPurchases":"6234,5","totalPaid":5000,"remainingDue":1234.5,"advanceAvailable":"x","openReceiptOrdersCount":2})"))
                                        .toEntity();
    QCOMPARE(balance.totalPurchases, 6234.5);
    QCOMPARE(balance.totalPaid, 5000.0);
    QCOMPARE(balance.remainingDue, 1234.5);
    QCOMPARE(balance.advanceAvailable, 0.0);
    // The net balance is missing from the JSON and stays 0.0 although 1234.5 remains due: it is
    // read, not worked out from the other amounts.
    QCOMPARE(balance.netBalance, 0.0);
    QCOMPARE(balance.openReceiptOrdersCount, 2);
    QCOMPARE(SupplierBalanceModel::fromJson({}).toEntity(), SupplierBalance {});
}

void TestFournisseurModels::readsWithholdingTypes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("displayLabel");
    QTest::addColumn<bool>("active");

    // The label shows the rate as a percentage with two decimals: 0.015 times 100 gives 1.50%.
    QTest::newRow("full") << QByteArray(
        R"({"id":1,"code":"HON","label":"Honoraires","rate":0.015,"active":false})")
                          << qint64(1) << "Honoraires (1.50%)" << false;
    QTest::newRow("rate as text") << QByteArray(R"({"id":2,"label":"Loyers","rate":"0,1"})") << qint64(2)
                                  << "Loyers (10.00%)" << true;
    // The defaults: id 0, active, and an empty label, which leaves the space before the bracket in
    // place.
    QTest::newRow("empty") << QByteArray("{}") << qint64(0) << " (0.00%)" << true;
}

void TestFournisseurModels::readsWithholdingTypes()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, id);
    QFETCH(QString, displayLabel);
    QFETCH(bool, active);
    const WithholdingTaxType type = WithholdingTaxTypeModel::fromJson(parsed(json)).toEntity();
    QCOMPARE(type.id, id);
    QCOMPARE(type.displayLabel(), displayLabel);
    QCOMPARE(type.active, active);
}

// No widget is used, so a core application without a GUI is enough. The .moc include below is
// needed because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TestFournisseurModels)
#include "test_fournisseur_models.moc"
