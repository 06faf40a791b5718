// The lenient reading rules of every real-estate record, one table per rule over the same values,
// and the ISO-8601 reader with the written date, under a fixed time zone.
#include "features/real_estate/data/real_estate_json.h"
#include "real_estate_json_samples.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTest>

using namespace zantiro;
using namespace zantiro::testing;

namespace {

// The key passed to the rules under test. It must stay equal to the "v" spelled out in holding and
// in listsReadInOrder, or every rule would see a missing member.
const QString kKey = QStringLiteral("v");

// The member "v" as written in JSON; empty for a missing member.
QJsonObject holding(const QByteArray& value)
{
    // The value is pasted in as raw JSON, so a text sample has to bring its own quotes. That keeps
    // a missing member (no bytes at all) apart from an empty text, which is the two quote
    // characters.
    return value.isEmpty() ? QJsonObject() : parseObject("{\"v\": " + value + "}");
}

// Plain C strings let the shared table be constexpr, and the same type carries the extra rows of a
// single rule.
struct Sample {
    const char* name;
    const char* json;
};

// The values every rule is shown, in this order.
constexpr Sample kSamples[] = {
    { "missing", "" },
    { "null", "null" },
    { "12", "12" },
    { "12.9", "12.9" },
    { "text 12", "\"12\"" },
    { "text 12,5", "\"12,5\"" },
    { "text 1 250,5", "\"1 250,5\"" },
    { "text 1,250.5", "\"1,250.5\"" },
    { "text 12.0", "\"12.0\"" },
    { "5.0", "5.0" },
    { "true", "true" },
    { "array", "[1, 2]" },
};

// One row per sample with its expected outcome, then the rule's own extra rows.
void addRows(std::initializer_list<const char*> expected, std::initializer_list<Sample> extraValues = {},
    std::initializer_list<const char*> extraExpected = {})
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");
    // Expectations are matched to samples by position alone, so both lists need the same length. A
    // sample added to kSamples needs an outcome at the same place in every addRows call.
    Q_ASSERT(expected.size() == std::size(kSamples));
    Q_ASSERT(extraValues.size() == extraExpected.size());
    auto want = expected.begin();
    // The explicit QByteArray matters: QtTest stores a bare C string as a QString, which would not
    // match the type of the "value" column.
    for (const Sample& sample : kSamples)
        QTest::newRow(sample.name) << QByteArray(sample.json) << QString::fromUtf8(*want++);
    want = extraExpected.begin();
    for (const Sample& sample : extraValues)
        QTest::newRow(sample.name) << QByteArray(sample.json) << QString::fromUtf8(*want++);
}

// The outcome of a rule on the row's value, and the outcome the row expects.
template <typename Rule> QString ruleOutcome(Rule rule)
{
    // QFETCH finds the cell of the current row by the variable's name and type, so both must match
    // the column that addRows declares.
    QFETCH(QByteArray, value);
    const QJsonObject json = holding(value);
    // The rule is handed over as a callable instead of being run here, so that a refusal is turned
    // into comparable text just like a value or an absence.
    return outcome([&] { return rule(json, kKey); });
}

// Only fetches and returns. The QCOMPARE stays in the test slots because on failure it leaves the
// function it is written in.
QString expectedOutcome()
{
    QFETCH(QString, expected);
    return expected;
}

} // namespace

// QtTest runs the private slots in order of declaration. Where a slot has a twin ending in _data,
// the twin runs first to fill the table and the test then runs once per row, so a new rule needs
// both slots declared. A slot without a twin runs once.
class TestRealEstateReading : public QObject {
    Q_OBJECT

private slots:
    void decimal_data();
    void decimal();
    void optionalDecimal_data();
    void optionalDecimal();
    void optionalDecimalIfReadable_data();
    void optionalDecimalIfReadable();
    void optionalInteger_data();
    void optionalInteger();
    void count_data();
    void count();
    void optionalCount_data();
    void optionalCount();
    void requiredInteger_data();
    void requiredInteger();
    void id_data();
    void id();
    void text_data();
    void text();
    void optionalText_data();
    void optionalText();
    void flag_data();
    void flag();
    void date_data();
    void date();
    void strictDate_data();
    void strictDate();

    void isoDateTime_data();
    void isoDateTime();
    void writtenDate_data();
    void writtenDate();
    void qtKeepsIntegralNumbersAsIntegers();
    void refusalsNameTheMember_data();
    void refusalsNameTheMember();
    void listsReadInOrder();
};

void TestRealEstateReading::decimal_data()
{
    // Missing, null and unreadable values all become 0. A lone comma is a decimal separator, so
    // "12,5" gives 12.5, while "1 250,5" and "1,250.5" with their grouping are unreadable and give
    // 0. Infinity and 1e308 are refused instead of falling back to 0.
    addRows({ "0", "0", "12", "12.9", "12", "12.5", "0", "0", "12", "5", "0", "0" },
        { { "blanks around", "\" 12,5 \"" }, { "exponent", "\"1e3\"" }, { "word", "\"abc\"" },
            { "infinity text", "\"inf\"" }, { "object", "{\"a\": 1}" }, { "negative", "-2.5" },
            { "no figure", "1e308" } },
        { "12.5", "1000", "0", "refused", "0", "-2.5", "refused" });
}

void TestRealEstateReading::decimal() { QCOMPARE(ruleOutcome(rejson::decimal), expectedOutcome()); }

void TestRealEstateReading::optionalDecimal_data()
{
    // Differs from decimal in the first two samples only: missing and null are absent. A value
    // that is present but unreadable, the empty text included, still counts as 0.
    addRows({ "absent", "absent", "12", "12.9", "12", "12.5", "0", "0", "12", "5", "0", "0" },
        { { "word", "\"abc\"" }, { "empty text", "\"\"" } }, { "0", "0" });
}

void TestRealEstateReading::optionalDecimal()
{
    QCOMPARE(ruleOutcome(rejson::optionalDecimal), expectedOutcome());
}

void TestRealEstateReading::optionalDecimalIfReadable_data()
{
    // Here an unreadable value is absent instead of 0, so "n/a" cannot be mistaken for a real
    // zero. The text "nan" is still refused.
    addRows(
        { "absent", "absent", "12", "12.9", "12", "12.5", "absent", "absent", "12", "5", "absent", "absent" },
        { { "word", "\"n/a\"" }, { "not a number", "\"nan\"" } }, { "absent", "refused" });
}

void TestRealEstateReading::optionalDecimalIfReadable()
{
    QCOMPARE(ruleOutcome(rejson::optionalDecimalIfReadable), expectedOutcome());
}

void TestRealEstateReading::optionalInteger_data()
{
    // Numbers lose their fraction towards zero, 12.9 giving 12 and -12.9 giving -12. Text must be
    // a whole number as written, with blanks around it allowed, so even "12.0" is absent. A value
    // too large for an int is absent, not clipped.
    addRows({ "absent", "absent", "12", "12", "12", "absent", "absent", "absent", "absent", "5", "absent",
                "absent" },
        { { "signed text", "\" -7 \"" }, { "negative fraction", "-12.9" },
            { "beyond int", "\"99999999999\"" } },
        { "-7", "-12", "absent" });
}

void TestRealEstateReading::optionalInteger()
{
    QCOMPARE(ruleOutcome(rejson::optionalInteger), expectedOutcome());
}

void TestRealEstateReading::count_data()
{
    // Takes JSON numbers and refuses text, even "12". Missing and null count as 0. The 40.6 row
    // shows that the fraction is cut, since rounding would give 41.
    addRows({ "0", "0", "12", "12", "refused", "refused", "refused", "refused", "refused", "5", "refused",
                "refused" },
        { { "40.6", "40.6" }, { "object", "{}" }, { "beyond int", "1e12" } }, { "40", "refused", "refused" });
}

void TestRealEstateReading::count() { QCOMPARE(ruleOutcome(rejson::count), expectedOutcome()); }

void TestRealEstateReading::optionalCount_data()
{
    // Same outcomes as count on the shared samples, except that missing and null stay absent
    // instead of becoming 0.
    addRows({ "absent", "absent", "12", "12", "refused", "refused", "refused", "refused", "refused", "5",
        "refused", "refused" });
}

void TestRealEstateReading::optionalCount()
{
    QCOMPARE(ruleOutcome(rejson::optionalCount), expectedOutcome());
}

void TestRealEstateReading::requiredInteger_data()
{
    // Missing and null are refused here. The large id is 2^53 + 1, which a double cannot hold: a
    // reader going through double would return 9007199254740992, so this row guards the 64-bit
    // path.
    addRows({ "refused", "refused", "12", "12", "refused", "refused", "refused", "refused", "refused", "5",
                "refused", "refused" },
        { { "large id", "9007199254740993" } }, { "9007199254740993" });
}

void TestRealEstateReading::requiredInteger()
{
    QCOMPARE(ruleOutcome(rejson::requiredInteger), expectedOutcome());
}

void TestRealEstateReading::id_data()
{
    // 5.0 reads as 5: Qt's parser keeps a number written 5.0 as the integer 5 (see below).
    addRows({ "absent", "absent", "12", "refused", "refused", "refused", "refused", "refused", "refused", "5",
                "refused", "refused" },
        { { "negative", "-3" }, { "beyond 64 bits", "1e30" } }, { "-3", "refused" });
}

void TestRealEstateReading::id() { QCOMPARE(ruleOutcome(rejson::id), expectedOutcome()); }

void TestRealEstateReading::text_data()
{
    // Anything present is turned into text: numbers and booleans as JSON writes them, arrays and
    // objects as compact JSON, so "[1, 2]" loses its blank. The outer quotes in each expectation
    // come from the outcome's description; the inner ones are not escaped.
    addRows({ "\"\"", "\"\"", "\"12\"", "\"12.9\"", "\"12\"", "\"12,5\"", "\"1 250,5\"", "\"1,250.5\"",
                "\"12.0\"", "\"5\"", "\"true\"", "\"[1,2]\"" },
        { { "object", "{\"a\": 1}" }, { "false", "false" } }, { "\"{\"a\":1}\"", "\"false\"" });
}

void TestRealEstateReading::text()
{
    // The lambda pins the call to the two arguments that ruleOutcome passes, the object and the
    // key.
    QCOMPARE(ruleOutcome([](const QJsonObject& json, const QString& key) { return rejson::text(json, key); }),
        expectedOutcome());
}

void TestRealEstateReading::optionalText_data()
{
    // Unlike text, nothing is converted: a number, boolean or array is refused. An empty text is a
    // value of its own and does not turn into absent.
    addRows({ "absent", "absent", "refused", "refused", "\"12\"", "\"12,5\"", "\"1 250,5\"", "\"1,250.5\"",
                "\"12.0\"", "refused", "refused", "refused" },
        { { "42", "42" }, { "empty text", "\"\"" } }, { "refused", "\"\"" });
}

void TestRealEstateReading::optionalText() { QCOMPARE(ruleOutcome(rejson::optionalText), expectedOutcome()); }

void TestRealEstateReading::flag_data()
{
    // Only JSON booleans are accepted besides missing and null, which read as false. Neither the
    // number 12 nor the text "true" is taken for a flag.
    addRows({ "false", "false", "refused", "refused", "refused", "refused", "refused", "refused", "refused",
                "refused", "true", "refused" },
        { { "false", "false" }, { "text true", "\"true\"" } }, { "false", "refused" });
}

void TestRealEstateReading::flag() { QCOMPARE(ruleOutcome(rejson::flag), expectedOutcome()); }

void TestRealEstateReading::date_data()
{
    // The lenient date never refuses in these rows; what it cannot read is absent. A number is
    // read through its digits, so 20250305 is 5 March 2025 while 12 is no date.
    addRows({ "absent", "absent", "absent", "absent", "absent", "absent", "absent", "absent", "absent",
                "absent", "absent", "absent" },
        { { "iso date", "\"2025-03-05\"" }, { "french date", "\"05/03/2025\"" },
            { "number 20250305", "20250305" } },
        { "local 2025-03-05 00:00:00.000", "absent", "local 2025-03-05 00:00:00.000" });
}

void TestRealEstateReading::date() { QCOMPARE(ruleOutcome(rejson::date), expectedOutcome()); }

void TestRealEstateReading::strictDate_data()
{
    // The strict rule wants ISO text: missing, null and numbers are refused, even the number
    // 20250305 that the lenient rule accepts.
    addRows({ "refused", "refused", "refused", "refused", "refused", "refused", "refused", "refused",
                "refused", "refused", "refused", "refused" },
        { { "iso date", "\"2025-03-05\"" }, { "french date", "\"05/03/2025\"" },
            { "number 20250305", "20250305" } },
        { "local 2025-03-05 00:00:00.000", "refused", "refused" });
}

void TestRealEstateReading::strictDate() { QCOMPARE(ruleOutcome(rejson::strictDate), expectedOutcome()); }

void TestRealEstateReading::isoDateTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // A date without a time means midnight in local time.
    const QString midnight = QStringLiteral("local 2025-03-05 00:00:00.000");
    QTest::newRow("date") << "2025-03-05" << midnight;
    QTest::newRow("no hyphens") << "20250305" << midnight;
    QTest::newRow("signed six-digit year") << "+002025-03-05" << midnight;
    QTest::newRow("blank and hh:mm") << "2025-03-05 14:30"
                                     << "local 2025-03-05 14:30:00.000";
    QTest::newRow("hours only") << "2025-03-05T14"
                                << "local 2025-03-05 14:00:00.000";
    QTest::newRow("no colons") << "20250305T143005"
                               << "local 2025-03-05 14:30:05.000";
    QTest::newRow("comma fraction") << "2025-03-05T14:30:00,5"
                                    << "local 2025-03-05 14:30:00.500";
    // The fraction is cut to milliseconds, not rounded: .123987 would round to .124.
    QTest::newRow("long fraction cut") << "2025-03-05T14:30:00.123987"
                                       << "local 2025-03-05 14:30:00.123";
    QTest::newRow("Z") << "2025-03-05T14:30:00Z"
                       << "utc 2025-03-05 14:30:00.000";
    QTest::newRow("z") << "2025-03-05T14:30:00z"
                       << "utc 2025-03-05 14:30:00.000";
    QTest::newRow("blank before Z") << "2025-03-05T14:30 Z"
                                    << "utc 2025-03-05 14:30:00.000";
    // With an offset the result is converted to UTC by subtracting it: 14:30 at +01:00 is 13:30,
    // and 14:30 at -02:00 is 16:30. Texts without a zone stay in local time.
    QTest::newRow("+01:00") << "2025-03-05T14:30:00+01:00"
                            << "utc 2025-03-05 13:30:00.000";
    QTest::newRow("-0200") << "2025-03-05T14:30:00-0200"
                           << "utc 2025-03-05 16:30:00.000";
    QTest::newRow("+01") << "2025-03-05T14:30+01"
                         << "utc 2025-03-05 13:30:00.000";
    QTest::newRow("+05:30") << "2025-03-05T14:30:00+05:30"
                            << "utc 2025-03-05 09:00:00.000";
    QTest::newRow("offset crosses midnight") << "2025-03-05T23:30:00-02:00"
                                             << "utc 2025-03-06 01:30:00.000";

    // From here on the texts must give no date at all. Several are near misses of accepted forms,
    // so loosening the reader shows up here.
    QTest::newRow("day first") << "05/03/2025" << kAbsent;
    QTest::newRow("no such day") << "2025-02-30" << kAbsent;
    QTest::newRow("hour 24") << "2025-03-05T24:00" << kAbsent;
    QTest::newRow("T without time") << "2025-03-05T" << kAbsent;
    QTest::newRow("zone without time") << "2025-03-05Z" << kAbsent;
    QTest::newRow("lower-case t") << "2025-03-05t14:30" << kAbsent;
    QTest::newRow("one-digit month") << "2025-3-05" << kAbsent;
    QTest::newRow("offset minutes 75") << "2025-03-05T14:30+0175" << kAbsent;
    // Unicode counts these characters as digits, so a digit test that is not limited to ASCII
    // would let this row through.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("٢٠٢٥-٠٣-٠٥") << kAbsent;
    QTest::newRow("empty") << "" << kAbsent;
}

void TestRealEstateReading::isoDateTime()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(describe(rejson::readIsoDateTime(text)), expected);
}

void TestRealEstateReading::writtenDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QJsonValue>("written");

    QTest::newRow("date") << "2025-03-05" << QJsonValue(QStringLiteral("2025-03-05"));
    QTest::newRow("local late evening") << "2025-03-05T23:30" << QJsonValue(QStringLiteral("2025-03-05"));
    // Kept in UTC: the written date is the UTC one, though Tunis is already on the 6th.
    QTest::newRow("utc late evening") << "2025-03-05T23:30:00Z" << QJsonValue(QStringLiteral("2025-03-05"));
    QTest::newRow("offset crosses midnight")
        << "2025-03-05T23:30:00-02:00" << QJsonValue(QStringLiteral("2025-03-06"));
    // 00:30 at +01:00 is 23:30 UTC on the day before, so the written date is the 4th.
    QTest::newRow("offset goes back a day")
        << "2025-03-05T00:30+01:00" << QJsonValue(QStringLiteral("2025-03-04"));
    QTest::newRow("early year") << "0900-01-02" << QJsonValue(QStringLiteral("0900-01-02"));
    // A year beyond 9999 is written with a sign and six digits, the form the reader accepts back.
    QTest::newRow("expanded year") << "+012025-03-05" << QJsonValue(QStringLiteral("+012025-03-05"));
    // The empty text reads as absent, and an absent date is written as JSON null, not as an empty
    // string.
    QTest::newRow("absent") << "" << QJsonValue(QJsonValue::Null);
}

void TestRealEstateReading::writtenDate()
{
    QFETCH(QString, text);
    QFETCH(QJsonValue, written);
    const std::optional<QDateTime> value = rejson::readIsoDateTime(text);
    QCOMPARE(rejson::writtenDate(value), written);
    // What is written reads back as the same day.
    if (value)
        QCOMPARE(rejson::readIsoDateTime(written.toString())->date(), value->date());
}

void TestRealEstateReading::qtKeepsIntegralNumbersAsIntegers()
{
    // The id rule would refuse 5.0 if the written form survived parsing; on this Qt it does not, so
    // 5.0 and 5 are one value and both read as the id 5. Should a later Qt keep the form, this
    // fails and the id rule can refuse 5.0 as the server intends.
    const QJsonObject json = parseObject(R"({"a": 5, "b": 5.0})");
    // toVariant shows how Qt stored the number: LongLong for an integer, Double otherwise.
    QCOMPARE(json.value(QStringLiteral("a")).toVariant().typeId(), QMetaType::LongLong);
    QCOMPARE(json.value(QStringLiteral("b")).toVariant().typeId(), QMetaType::LongLong);
}

void TestRealEstateReading::refusalsNameTheMember_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    // The expected messages are beginnings only, compared with startsWith, so the wording after
    // them may change without breaking a row.
    QTest::newRow("count as text") << QByteArray(R"({"units": "3"})") << R"("units": expected)";
    QTest::newRow("missing required") << QByteArray("{}") << R"("projectId": required member missing)";
    QTest::newRow("strict date") << QByteArray(R"({"date": "31/12/2025"})")
                                 << R"("date": "31/12/2025" is no ISO-8601 date)";
    // List positions count from zero and come before the member inside the item: the second row's
    // bad "projectId" is reported under "rows"[1].
    QTest::newRow("list item") << QByteArray(R"({"rows": [{"projectId": 1}, {"projectId": "x"}]})")
                               << R"("rows"[1]: "projectId": expected)";
    QTest::newRow("list item not an object")
        << QByteArray(R"({"rows": [{"projectId": 1}, 7]})") << R"("rows"[1]: expected an object)";
    QTest::newRow("list not an array")
        << QByteArray(R"({"rows": {"projectId": 1}})") << R"("rows": expected a list)";
}

void TestRealEstateReading::refusalsNameTheMember()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const QJsonObject object = parseObject(json);
    const QString refused = refusal([&] {
        // The member present in the row's object selects the rule to run. An object with none of
        // the three, such as {}, falls through to the required integer.
        if (object.contains(QStringLiteral("units")))
            rejson::count(object, QStringLiteral("units"));
        else if (object.contains(QStringLiteral("date")))
            rejson::strictDate(object, QStringLiteral("date"));
        else if (object.contains(QStringLiteral("rows")))
            rejson::readMemberItems(object, QStringLiteral("rows"), [](const QJsonObject& row) {
                return rejson::requiredInteger(row, QStringLiteral("projectId"));
            });
        else
            rejson::requiredInteger(object, QStringLiteral("projectId"));
    });
    // Prints the whole message on failure, since a bare startsWith would only report false.
    QVERIFY2(refused.startsWith(message), qPrintable(refused));
}

void TestRealEstateReading::listsReadInOrder()
{
    // The numbers are deliberately out of order, so a reader that sorted them would fail.
    const QJsonArray items = parseObject(R"({"v": [{"n": 3}, {"n": 1}, {"n": 2}]})").value(kKey).toArray();
    const QList<int> read = rejson::readItems(
        items, [](const QJsonObject& item) { return rejson::count(item, QStringLiteral("n")); });
    QCOMPARE(read, QList<int>({ 3, 1, 2 }));
    // A missing list reads as an empty one, whereas a member that is not an array is refused. The
    // lambda has no item to run on and serves to set the element type to int.
    QCOMPARE(
        rejson::readMemberItems(QJsonObject(), kKey, [](const QJsonObject&) { return 0; }), QList<int>());
    // All three items would be refused as text, so index 0 shows that the first failure is the one
    // reported. readItems gets a bare array and has no member name to put before the index; the
    // nine characters compared are exactly [0]: "n":.
    QCOMPARE(refusal([&] {
        rejson::readItems(
            items, [](const QJsonObject& item) { return rejson::optionalText(item, QStringLiteral("n")); });
    }).left(9),
        QStringLiteral("[0]: \"n\":"));
}

int main(int argc, char** argv)
{
    // Comes first so that the zone is in place before the application object exists or any test
    // touches local time. This order is why main is written out instead of using a QTEST macro.
    useTunisTime();
    QCoreApplication app(argc, argv);
    TestRealEstateReading test;
    // The return value becomes the exit code; it is zero when no test failed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_real_estate_reading.moc"
