/*
 * Checks how warehouse JSON is read into the two types Depot and DepotModel, written back, and
 * converted from one to the other. Depot keeps a missing code or active flag as absent, while
 * DepotModel fills in an empty text or false. The reading tests are table driven: a _data method
 * supplies JSON literals with the expected fields, and the method of the same name parses and
 * compares them. Wrong types must throw JsonTypeError from both readers. No server or container is
 * involved.
 */
#include "core/util/json_read.h"
#include "features/depots/public/depot.h"
#include "features/depots/public/depot_model.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zantiro;

// addColumn and QFETCH need DepotModel known to Qt's meta-type system. The macro has to stand
// outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(zantiro::DepotModel)

namespace {

// Text that is not valid JSON, or not an object at the top, gives an empty object, which has no
// id. A row must therefore hold valid JSON to test what its name says.
QJsonObject parse(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

} // namespace

class TestDepotModels : public QObject {
    Q_OBJECT

private slots:
    void readsTheRecord_data();
    void readsTheRecord();
    void readsTheModel_data();
    void readsTheModel();
    void refusesWrongTypes_data();
    void refusesWrongTypes();
    void writesBoth();
    void convertsBetweenModelAndRecord();
};

// The optional fields are carried as plain values with a marker for absence, which keeps absent
// apart from false: active is 1, 0 or -1.
void TestDepotModels::readsTheRecord_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code"); // "<none>" when absent
    QTest::addColumn<int>("active"); // -1 when absent
    QTest::newRow("full") << QByteArray(R"({"id":4,"name":"Sfax","code":"D4","active":true})") << qint64(4)
                          << "Sfax"
                          << "D4" << 1;
    QTest::newRow("libelle only") << QByteArray(R"({"id":5,"libelle":"Sousse"})") << qint64(5) << "Sousse"
                                  << "<none>" << -1;
    QTest::newRow("name wins") << QByteArray(R"({"id":5,"name":"Sousse","libelle":"Ancien"})") << qint64(5)
                               << "Sousse"
                               << "<none>" << -1;
    // A null name counts as missing, so the reader goes on to "libelle" instead of stopping at the
    // null.
    QTest::newRow("null name, libelle")
        << QByteArray(R"({"id":5,"name":null,"libelle":"Sousse"})") << qint64(5) << "Sousse"
        << "<none>" << -1;
    // Having neither name nor "libelle" is no error: the name is empty. A null code reads as
    // absent, and false stays 0, not -1.
    QTest::newRow("no name") << QByteArray(R"({"id":6,"code":null,"active":false})") << qint64(6) << ""
                             << "<none>" << 0;
    // The fraction is cut off, not rounded: 7.9 gives 7, where rounding would give 8.
    QTest::newRow("id truncated") << QByteArray(R"({"id":7.9,"name":"Gabès"})") << qint64(7) << "Gabès"
                                  << "<none>" << -1;
}

void TestDepotModels::readsTheRecord()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, id);
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(int, active);
    const Depot depot = Depot::fromJson(parse(json));
    QCOMPARE(depot.id, id);
    QCOMPARE(depot.name, name);
    QCOMPARE(depot.code.value_or(QStringLiteral("<none>")), code);
    QCOMPARE(depot.active ? int(*depot.active) : -1, active);
}

void TestDepotModels::readsTheModel_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<DepotModel>("model");
    // DepotModel lists the code before the name and Depot the name before the code. Both are
    // texts, so a swapped pair still compiles and shows up only in the comparison.
    QTest::newRow("full") << QByteArray(
        R"({"id":1,"code":"DEP-001","name":"Tunis","active":true,"central":true})")
                          << DepotModel { 1, "DEP-001", "Tunis", true, true };
    // The model does not read "libelle": the record does.
    QTest::newRow("libelle only") << QByteArray(R"({"id":5,"libelle":"Sousse"})")
                                  << DepotModel { 5, "", "", false, false };
    // An explicit null gives the same defaults as a missing member, except for the id, which both
    // readers require.
    QTest::newRow("nulls") << QByteArray(R"({"id":2,"code":null,"name":null,"active":null,"central":null})")
                           << DepotModel { 2, "", "", false, false };
}

void TestDepotModels::readsTheModel()
{
    QFETCH(QByteArray, json);
    QFETCH(DepotModel, model);
    QCOMPARE(DepotModel::fromJson(parse(json)), model);
}

void TestDepotModels::refusesWrongTypes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("no id") << QByteArray(R"({"name":"Tunis"})");
    QTest::newRow("id as text") << QByteArray(R"({"id":"1","name":"Tunis"})");
    // 1e300 is a finite double but far above the largest qint64, about 9.2e18. It must be refused
    // before conversion, since C++ leaves that conversion undefined.
    QTest::newRow("id beyond 64 bits") << QByteArray(R"({"id":1e300,"name":"Tunis"})");
    QTest::newRow("name as number") << QByteArray(R"({"id":1,"name":12})");
    QTest::newRow("code as number") << QByteArray(R"({"id":1,"code":12})");
    // The text "true" is not turned into a flag: only a JSON boolean, a null or a missing member
    // is taken.
    QTest::newRow("active as text") << QByteArray(R"({"id":1,"active":"true"})");
}

void TestDepotModels::refusesWrongTypes()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, Depot::fromJson(parse(json)));
    // Both readers face the same rows, so a new row must be wrong for each of them.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, DepotModel::fromJson(parse(json)));
}

void TestDepotModels::writesBoth()
{
    // Absent values are written as explicit nulls, not left out of the object.
    QCOMPARE(Depot({ 3, "Ariana", std::nullopt, std::nullopt }).toJson(),
        parse(R"({"id":3,"name":"Ariana","code":null,"active":null})"));
    QCOMPARE(Depot({ 3, "Ariana", "MAG-3", true }).toJson(),
        parse(R"({"id":3,"name":"Ariana","code":"MAG-3","active":true})"));
    QCOMPARE(DepotModel({ 3, "MAG-3", "Ariana", true, false }).toJson(),
        parse(R"({"id":3,"code":"MAG-3","name":"Ariana","active":true,"central":false})"));
}

void TestDepotModels::convertsBetweenModelAndRecord()
{
    // The record has no central flag, so true is lost here and cannot be recovered by converting
    // back.
    QCOMPARE(DepotModel({ 9, "DEP-9", "Monastir", true, true }).toEntity(),
        (Depot { 9, "Monastir", "DEP-9", true }));
    // Without code or flag: the empty code, inactive, and central true.
    const DepotModel embedded = DepotModel::fromEntity(Depot { 9, "Monastir", std::nullopt, std::nullopt });
    QCOMPARE(embedded, (DepotModel { 9, "", "Monastir", false, true }));
    // The code goes out as a text, where the record's own toJson() writes null for a missing one.
    QCOMPARE(embedded.toJson().value("code"), QJsonValue(QString()));
    QCOMPARE(embedded.toJson().value("central"), QJsonValue(true));
}

QTEST_GUILESS_MAIN(TestDepotModels)
#include "test_depot_models.moc"
