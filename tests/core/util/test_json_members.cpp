// Reading the members a list shows from a JSON text: each read must give what QJsonDocument gives,
// and a text it does not read must fail rather than give a part of it.
#include "core/util/json_members.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zantiro;

namespace {

// The order is part of the test: the callback's members are indexed by it, name at 0, amount at 1
// and day at 2, and the comparison with the document goes position by position.
const QList<QLatin1StringView> kNames { QLatin1StringView("name"), QLatin1StringView("amount"),
    QLatin1StringView("day") };

// Of each object, its members in the order of kNames.
using Members = QJsonArray;

} // namespace

class TestJsonMembers : public QObject {
    Q_OBJECT

private slots:
    void readsAsTheDocument_data();
    void readsAsTheDocument();
    void aTextItDoesNotRead_data();
    void aTextItDoesNotRead();
};

void TestJsonMembers::readsAsTheDocument_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty list") << QByteArray("[]");
    QTest::newRow("spaces everywhere") << QByteArray(" \n[ { \"name\" : \"A\" , \"amount\" :1 } ,\t{}\r\n] ");
    QTest::newRow("members absent, null and of every type") << QByteArray(
        R"([{"name": null, "amount": true, "day": false}, {"amount": "12,5"}, {"name": 7, "day": [1, {"a": 2}]}])");
    // The names inside lines and extra must not be taken for the object's own: the answer is
    // "outer" and 3, not "inner", 99 or "deep".
    QTest::newRow("others passed over, nested ones named alike")
        << QByteArray(R"([{"id": 1, "lines": [{"name": "inner", "amount": 99}], "name": "outer",
            "extra": {"name": "deep", "x": [[], {}]}, "amount": 3}])");
    QTest::newRow("the last of a member named twice") << QByteArray(R"([{"name": "first", "name": "last"}])");
    // 9007199254740993 is 2^53 + 1, which no double holds, and 9223372036854775808 is 2^63, one
    // past the largest qint64. The first must stay exact, the second can only be read as a double.
    QTest::newRow("whole numbers and others") << QByteArray(
        R"([{"amount": 0}, {"amount": -0}, {"amount": 9007199254740993}, {"amount": -9223372036854775808},
            {"amount": 9223372036854775808}, {"amount": 1.5e3}, {"amount": -0.000125}, {"amount": 1E-2},
            {"amount": 0.1}, {"amount": 123456789012345678901234567890}])");
    QTest::newRow("escapes") << QByteArray(
        R"([{"name": "a\"b\\c\/d\b\f\n\r\t", "day": "\u00e9\u0627\ud83d\ude00 \u0000end"}])");
    QTest::newRow("UTF-8 of two, three and four bytes") << QByteArray("[{\"name\": \"Employé مستودع €𝄞\"}]");
    QTest::newRow("an object or an array asked")
        << QByteArray(R"([{"day": {"from": "2026-01-01"}}, {"day": []}])");
}

// The members given are the document's, object by object.
void TestJsonMembers::readsAsTheDocument()
{
    QFETCH(QByteArray, text);
    QJsonParseError error;
    const QJsonArray document = QJsonDocument::fromJson(text, &error).array();
    // A text QJsonDocument refuses would give an empty array, no use as an expectation, so such a
    // row stops here.
    QCOMPARE(error.error, QJsonParseError::NoError);
    Members expected;
    for (const QJsonValue& object : document) {
        QJsonArray members;
        for (const QLatin1StringView name : kNames)
            members.append(object.toObject().value(name));
        expected.append(members);
    }
    Members read;
    // The callback runs once for each object, in the order of the list, with one member for each
    // name in kNames; indexes past kNames.size() are out of range.
    const bool ok = readObjectMembers(text, kNames, [&read](const JsonMember* members) {
        QJsonArray each;
        for (qsizetype i = 0; i < kNames.size(); ++i) {
            // A QCOMPARE in here would leave the lambda only, not the test. A string() that
            // differs from value() is therefore added as an extra entry, which makes the
            // comparison with expected fail.
            each.append(members[i].value());
            // A string's text is its value's.
            if (members[i].kind == JsonMember::Kind::string
                && members[i].string() != members[i].value().toString())
                each.append(QStringLiteral("string differs"));
        }
        read.append(each);
    });
    QVERIFY(ok);
    QCOMPARE(read, expected);
    // Numbers keep their kind: a whole number within 64 bits is read as one, exactly.
    for (qsizetype i = 0; i < read.size(); ++i) {
        const QJsonArray got = read[i].toArray();
        const QJsonArray want = expected[i].toArray();
        // toInteger(-1) gives -1 for a fraction or a number outside 64 bits, so 0.1 compares as -1
        // on both sides, while 9007199254740993 must come back with its last digit.
        for (qsizetype m = 0; m < kNames.size(); ++m)
            if (want[m].isDouble())
                QCOMPARE(got[m].toInteger(-1), want[m].toInteger(-1));
    }
}

void TestJsonMembers::aTextItDoesNotRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("nothing") << QByteArray("");
    QTest::newRow("an object") << QByteArray(R"({"name": "A"})");
    QTest::newRow("an element not an object") << QByteArray(R"([{"name": "A"}, 3])");
    // The first object is whole and may already have been handed over when the end is missed; the
    // return value must still be false.
    QTest::newRow("cut short") << QByteArray(R"([{"name": "A"}, {"name": "B")");
    QTest::newRow("cut in a string") << QByteArray(R"([{"name": "A)");
    QTest::newRow("a comma too many") << QByteArray(R"([{"name": "A",}])");
    QTest::newRow("a list's comma too many") << QByteArray(R"([{"name": "A"},])");
    QTest::newRow("no colon") << QByteArray(R"([{"name" "A"}])");
    QTest::newRow("text after the list") << QByteArray(R"([{"name": "A"}] x)");
    QTest::newRow("a second list") << QByteArray(R"([][])");
    QTest::newRow("a number with a leading zero") << QByteArray(R"([{"amount": 012}])");
    QTest::newRow("a number without digits after its point") << QByteArray(R"([{"amount": 1.}])");
    // The largest double is about 1.8e308, so 1e400 has no finite value to give.
    QTest::newRow("a number too large") << QByteArray(R"([{"amount": 1e400}])");
    QTest::newRow("a word that is no literal") << QByteArray(R"([{"amount": nul}])");
    QTest::newRow("an unknown escape") << QByteArray(R"([{"name": "a\qb"}])");
    QTest::newRow("a short unicode escape") << QByteArray(R"([{"name": "\u12"}])");
    QTest::newRow("a lone surrogate") << QByteArray(R"([{"name": "\ud83d"}])");
    QTest::newRow("a control character") << QByteArray("[{\"name\": \"a\tb\"}]");
    // 0xC3 opens a two-byte sequence and 0x28 cannot continue it. The member is not in kNames, so
    // this row requires that values passed over are checked too.
    QTest::newRow("invalid UTF-8 in a member passed over") << QByteArray("[{\"other\": \"\xC3\x28\"}]");
    // 0xC0 0xAF spells "/" in two bytes where one is enough, a form UTF-8 forbids.
    QTest::newRow("an overlong UTF-8 form") << QByteArray("[{\"name\": \"\xC0\xAF\"}]");
    QTest::newRow("a broken value passed over") << QByteArray(R"([{"other": [1, 2}])");
    // This is valid JSON and the name is "name" once the escape is undone. The reader has to
    // refuse the text rather than report the member as absent.
    QTest::newRow("a name with escapes") << QByteArray(R"([{"n\u0061me": "A"}])");
}

// Each fails, whatever it gave before the fault: the caller reads such a text whole or refuses it.
void TestJsonMembers::aTextItDoesNotRead()
{
    QFETCH(QByteArray, text);
    QVERIFY(!readObjectMembers(text, kNames, [](const JsonMember*) {}));
}

QTEST_MAIN(TestJsonMembers)
#include "test_json_members.moc"
