// The customer record and its JSON: the derived names, the lenient and strict members, what toJson
// leaves out, and the credit-status answer.
#include "core/util/json_read.h"
#include "features/clients/data/client_credit_status_model.h"
#include "features/clients/public/client_model.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zantiro;

namespace {

// Text that does not parse, or whose root is not an object, comes back as an empty object, so a
// typing slip in a row would read like {} instead of stopping the test.
QJsonObject parsed(const char* json) { return QJsonDocument::fromJson(json).object(); }

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds, so a
// new case is usually one more row. The columns must match the QFETCH names and types.
class TestClientModels : public QObject {
    Q_OBJECT

private slots:
    void displayName_data();
    void displayName();
    void readsLenientMembers_data();
    void readsLenientMembers();
    void strictMembersFailTheRecord_data();
    void strictMembersFailTheRecord();
    void writesJson_data();
    void writesJson();
    void fromEntityDropsTheCeilingWithoutCredit();
    void readsCreditStatus_data();
    void readsCreditStatus();
    void aCreditStatusOfTheWrongTypeFails();
};

// The rows fix an order of choice: a name that is typed and not blank wins, then a walk-in becomes
// "Client comptoir", and otherwise the id is shown after "Société #" for a company or "Client #"
// for anyone else.
void TestClientModels::displayName_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<bool>("walkIn");

    // The space before Leila is trimmed before the two names are joined, so just one space
    // separates them.
    QTest::newRow("individual") << QByteArray(R"({"id":4,"firstName":" Leila","lastName":"Gharbi"})")
                                << "Leila Gharbi" << false;
    QTest::newRow("last name only") << QByteArray(R"({"id":4,"lastName":"Gharbi"})") << "Gharbi" << false;
    QTest::newRow("company") << QByteArray(R"({"id":5,"customerType":"COMPANY","companyName":" Atlas SA "})")
                             << "Atlas SA" << false;
    // A company name made of spaces counts as missing, and a company does not fall back on the
    // first and last names: the result is "Société #5", not "Sami T".
    QTest::newRow("blank company name, names given") << QByteArray(
        R"({"id":5,"customerType":"COMPANY","companyName":"  ","firstName":"Sami","lastName":"T"})")
                                                     << "Société #5" << false;
    QTest::newRow("company without name")
        << QByteArray(R"({"id":6,"customerType":"COMPANY"})") << "Société #6" << false;
    QTest::newRow("blank first name, no last name")
        << QByteArray(R"({"id":7,"firstName":"   "})") << "Client #7" << false;
    // The type alone is enough: isWalkIn() is true here although the flag says false. The next row
    // shows that the flag alone is enough too.
    QTest::newRow("walk-in by type only")
        << QByteArray(R"({"id":8,"customerType":"WALK_IN","walkIn":false})") << "Client comptoir" << true;
    QTest::newRow("walk-in by flag") << QByteArray(R"({"id":1,"walkIn":true})") << "Client comptoir" << true;
    // A typed name replaces "Client comptoir" but does not change what the customer is: isWalkIn()
    // stays true.
    QTest::newRow("named walk-in") << QByteArray(R"({"id":1,"walkIn":true,"firstName":"Passage"})")
                                   << "Passage" << true;
    // Each name reads as typed: a direction control of one field never turns the next around.
    QTest::newRow("an override left open")
        << QByteArray(R"({"id":4,"firstName":"Mehdi\u202e","lastName":"Hammami"})") << "Mehdi Hammami"
        << false;
    QTest::newRow("isolates") << QByteArray(
        R"({"id":4,"firstName":"\u2066Mehdi\u2069","lastName":"\u2067Hammami\u2068"})")
                              << "Mehdi Hammami" << false;
    QTest::newRow("a company's override")
        << QByteArray(R"({"id":5,"customerType":"COMPANY","companyName":"\u202eAtlas SA"})") << "Atlas SA"
        << false;
    QTest::newRow("markup stays characters")
        << QByteArray(R"({"id":4,"firstName":"<b>Mehdi</b>","lastName":"Hammami"})") << "<b>Mehdi</b> Hammami"
        << false;
    // The name must come out whole whatever its length: 10,000 letters plus the 8 characters of "
    // Hammami" make 10,008, with the override after the last letter removed.
    const QString word(10'000, QLatin1Char('m'));
    QTest::newRow("a word of 10,000 characters")
        << (R"({"id":4,"firstName":")" + word.toLatin1() + R"(\u202e","lastName":"Hammami"})")
        << word + " Hammami" << false;
}

// The name is checked after the full path from JSON to model to entity, so a row fails if reading,
// conversion or derivation breaks.
void TestClientModels::displayName()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, displayName);
    QFETCH(bool, walkIn);
    const Client client = ClientModel::fromJson(parsed(json)).toEntity();
    QCOMPARE(client.displayName(), displayName);
    QCOMPARE(client.isWalkIn(), walkIn);
}

void TestClientModels::readsLenientMembers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("walkIn");
    QTest::addColumn<bool>("creditAllowed");
    QTest::addColumn<double>("creditLimit");

    QTest::newRow("absent") << QByteArray("{}") << false << false << 0.0;
    // An explicit null gives the same values as an absent member, and does not throw.
    QTest::newRow("nulls") << QByteArray(R"({"walkIn":null,"creditAllowed":null,"creditLimit":null})")
                           << false << false << 0.0;
    // The word is matched without regard to case, but the next row shows that the number 1 does
    // not count as true.
    QTest::newRow("text True") << QByteArray(R"({"walkIn":"True","creditAllowed":"TRUE"})") << true << true
                               << 0.0;
    QTest::newRow("number 1") << QByteArray(R"({"walkIn":1,"creditAllowed":1})") << false << false << 0.0;
    QTest::newRow("booleans") << QByteArray(R"({"walkIn":true,"creditAllowed":false})") << true << false
                              << 0.0;
    QTest::newRow("ceiling as number") << QByteArray(R"({"creditLimit":1500})") << false << false << 1500.0;
    QTest::newRow("ceiling as text with point")
        << QByteArray(R"({"creditLimit":"250.5"})") << false << false << 250.5;
    // A decimal comma makes the whole text unreadable: the ceiling becomes 0, neither 250.5 nor
    // the 250 before the comma.
    QTest::newRow("ceiling with decimal comma")
        << QByteArray(R"({"creditLimit":"250,5"})") << false << false << 0.0;
    QTest::newRow("ceiling not a number")
        << QByteArray(R"({"creditLimit":"beaucoup"})") << false << false << 0.0;
    // Even an object is read as 0 here, where a strict member of the wrong type would throw.
    QTest::newRow("ceiling as object") << QByteArray(R"({"creditLimit":{"v":3}})") << false << false << 0.0;
}

void TestClientModels::readsLenientMembers()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, walkIn);
    QFETCH(bool, creditAllowed);
    QFETCH(double, creditLimit);
    const ClientModel model = ClientModel::fromJson(parsed(json));
    QCOMPARE(model.walkIn, walkIn);
    QCOMPARE(model.creditAllowed, creditAllowed);
    // QCOMPARE allows doubles a tolerance relative to their size, which shrinks to nothing against
    // 0.0, so the rows expecting 0 accept only zero.
    QCOMPARE(model.creditLimit, creditLimit);
    QVERIFY(!model.active); // absent stays absent
}

// One member per row has the wrong JSON type. Text that looks right is no excuse: "active":"true"
// fails here, while walkIn and creditAllowed accept the same word.
void TestClientModels::strictMembersFailTheRecord_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("id as text") << QByteArray(R"({"id":"12","firstName":"Sami"})");
    QTest::newRow("points as text") << QByteArray(R"({"id":12,"loyaltyPoints":"40"})");
    QTest::newRow("name as number") << QByteArray(R"({"id":12,"firstName":7})");
    QTest::newRow("type as boolean") << QByteArray(R"({"id":12,"customerType":true})");
    QTest::newRow("active as text") << QByteArray(R"({"id":12,"active":"true"})");
}

void TestClientModels::strictMembersFailTheRecord()
{
    QFETCH(QByteArray, json);
    // The exception has to come from fromJson itself, so a caller gets no half-filled record.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, ClientModel::fromJson(parsed(json)));
}

void TestClientModels::writesJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("written");

    // An absent id, text, points or active is left out, while customerType is written as null and
    // the flags and the ceiling are written even at their defaults.
    QTest::newRow("new record: no id, null type")
        << QByteArray("{}")
        << QByteArray(R"({"customerType":null,"walkIn":false,"invoiceRequired":false,"receiptOnly":false,)"
                      R"("creditAllowed":false,"creditLimit":0})");
    // With credit off the ceiling is written as 0, so the 1500 that was read does not go back out.
    QTest::newRow("credit off with 1500")
        << QByteArray(R"({"id":3,"customerType":"INDIVIDUAL","creditAllowed":false,"creditLimit":1500})")
        << QByteArray(R"({"id":3,"customerType":"INDIVIDUAL","walkIn":false,"invoiceRequired":false,)"
                      R"("receiptOnly":false,"creditAllowed":false,"creditLimit":0})");
    // An active of false is written, whereas the other rows, which do not give it, write no such
    // member: absent and false stay distinct.
    QTest::newRow("credit on with 1500")
        << QByteArray(R"({"id":3,"creditAllowed":true,"creditLimit":1500,"active":false})")
        << QByteArray(R"({"id":3,"customerType":null,"walkIn":false,"invoiceRequired":false,)"
                      R"("receiptOnly":false,"creditAllowed":true,"creditLimit":1500,"active":false})");
    // Points are cut, not rounded, so 12.9 gives 12. The text "true" comes out as a real boolean,
    // and the empty email is kept because it was given.
    QTest::newRow("texts and points, empty text kept")
        << QByteArray(
               R"({"id":9,"customerType":"COMPANY","companyName":"Atlas","email":"","loyaltyPoints":12.9,)"
               R"("taxIdentifier":"123A","billingAddress":"Tunis","invoiceRequired":"true"})")
        << QByteArray(R"({"id":9,"customerType":"COMPANY","walkIn":false,"companyName":"Atlas","email":"",)"
                      R"("loyaltyPoints":12,"taxIdentifier":"123A","billingAddress":"Tunis",)"
                      R"("invoiceRequired":true,"receiptOnly":false,"creditAllowed":false,"creditLimit":0})");
}

void TestClientModels::writesJson()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, written);
    // Both sides are compared as objects, so the order of members does not matter, but one member
    // too many or too few fails the row.
    QCOMPARE(ClientModel::fromJson(parsed(json)).toJson(), parsed(written));
}

// The same client gives 0 with credit off and 900 once it is on, so fromEntity drops the ceiling
// from the model and leaves the entity's own value alone.
void TestClientModels::fromEntityDropsTheCeilingWithoutCredit()
{
    Client client;
    client.creditLimit = 900;
    QCOMPARE(ClientModel::fromEntity(client).creditLimit, 0.0);
    client.creditAllowed = true;
    QCOMPARE(ClientModel::fromEntity(client).creditLimit, 900.0);
    QCOMPARE(ClientModel::fromEntity(client).toEntity().creditLimit, 900.0);
}

void TestClientModels::readsCreditStatus_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("clientId");
    QTest::addColumn<bool>("creditAllowed");
    QTest::addColumn<double>("outstanding");
    QTest::addColumn<double>("availableCredit");

    // The figures agree with each other: 3000 - 860 = 2140, and 860 / 3000 is about 28.667 %. The
    // ceiling and the percentage are in the answer but are not compared.
    QTest::newRow("whole answer") << QByteArray(
        R"({"clientId":9,"creditAllowed":true,"creditLimit":3000,"outstanding":860,)"
        R"("availableCredit":2140,"usagePercent":28.667})")
                                  << qint64(9) << true << 860.0 << 2140.0;
    QTest::newRow("empty answer") << QByteArray("{}") << qint64(0) << false << 0.0 << 0.0;
    // The id is cut from 4.8 to 4, the text "12.5" is read as a number, and the comma in "1,5"
    // turns that amount into 0.
    QTest::newRow("amounts as text") << QByteArray(
        R"({"clientId":4.8,"outstanding":"12.5","availableCredit":"1,5"})")
                                     << qint64(4) << false << 12.5 << 0.0;
}

void TestClientModels::readsCreditStatus()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, clientId);
    QFETCH(bool, creditAllowed);
    QFETCH(double, outstanding);
    QFETCH(double, availableCredit);
    // The id is checked on the model and the amounts on the entity made from it, so both steps are
    // covered.
    const ClientCreditStatusModel model = ClientCreditStatusModel::fromJson(parsed(json));
    QCOMPARE(model.clientId, clientId);
    const ClientCreditStatus status = model.toEntity();
    QCOMPARE(status.creditAllowed, creditAllowed);
    QCOMPARE(status.outstanding, outstanding);
    QCOMPARE(status.availableCredit, availableCredit);
}

// creditAllowed is strict here, unlike in the customer record, which accepts "TRUE" as text.
// Amounts given as text still pass, as the rows above show.
void TestClientModels::aCreditStatusOfTheWrongTypeFails()
{
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, ClientCreditStatusModel::fromJson(parsed(R"({"creditAllowed":"true"})")));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, ClientCreditStatusModel::fromJson(parsed(R"({"clientId":"9"})")));
}

// No widget is used, so a core application without a display is enough. The moc file included
// below is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestClientModels)
#include "test_client_models.moc"
