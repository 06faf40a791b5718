/*
 * Checks the JSON readers against tables of literals, mostly at the edges where a number stops
 * fitting or a text stops being one. Each _data function fills the rows, and Qt Test runs the
 * function of the same name once for each of them. Integers go through withNumber(), which lets
 * the real parser decide how a literal is held, then through outcome(), which turns a value, an
 * absence or a JsonTypeError into one comparable QVariant. The decimal, date and list tests call
 * their readers directly. Throughout, a refusal is a JsonTypeError, distinct from the 0 or the
 * nothing that an unreadable text may give.
 */
#include "core/util/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>
#include <QVariant>

using namespace zantiro;

namespace {

// The member "n" of {"n": <literal>}, as the parser gives it.
QJsonObject withNumber(const QByteArray& literal)
{
    // The literal is pasted into the text rather than passed as a C++ number, so that the parser
    // chooses between integer and double: 9007199254740993 would lose its last digit as a double.
    // A literal with its own quotes gives a text.
    return QJsonDocument::fromJson("{\"n\": " + literal + "}").object();
}

// What a reader gave: its value, or nothing for a type error.
template <typename Read> QVariant outcome(Read read)
{
    // Three results stay apart: a value is a qint64, an absent member is the text "absent", and a
    // JsonTypeError is an invalid QVariant. Another kind of exception is not caught, so it cannot
    // pass for a refusal.
    try {
        const std::optional<qint64> v = read();
        return v ? QVariant(*v) : QVariant(QStringLiteral("absent"));
    } catch (const JsonTypeError&) {
        return QVariant();
    }
}

} // namespace

class TestJsonRead : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void integerReaders_data();
    void integerReaders();
    void figureCounts_data();
    void figureCounts();
    void narrowing_data();
    void narrowing();
    void lenientDecimal_data();
    void lenientDecimal();
    void lenientDecimalOrNothing_data();
    void lenientDecimalOrNothing();
    void dateOnly_data();
    void dateOnly();
    void objectLists_data();
    void objectLists();
};

void TestJsonRead::integerReaders_data()
{
    QTest::addColumn<QByteArray>("literal");
    // An invalid QVariant stands for a type error (nothing, for the lenient reader).
    QTest::addColumn<QVariant>("integer");
    QTest::addColumn<QVariant>("integerPart");

    // Left invalid on purpose, it equals what outcome() returns for a type error.
    const QVariant refused;
    const auto n = [](qint64 v) { return QVariant(v); };
    QTest::newRow("0") << QByteArray("0") << n(0) << n(0);
    QTest::newRow("-0") << QByteArray("-0") << n(0) << n(0);
    QTest::newRow("-0.0") << QByteArray("-0.0") << n(0) << n(0);
    QTest::newRow("2.0") << QByteArray("2.0") << n(2) << n(2);
    // The two columns part here: a fraction is refused as an integer, while the integer part is
    // cut toward zero, so -1.5 in the next row gives -1 and not -2.
    QTest::newRow("1.5") << QByteArray("1.5") << refused << n(1);
    QTest::newRow("-1.5") << QByteArray("-1.5") << refused << n(-1);
    QTest::newRow("2^53") << QByteArray("9007199254740992") << n(9007199254740992LL) << n(9007199254740992LL);
    // No double holds 2^53 + 1; one would give 9007199254740992. The row passes only if the number
    // stays an integer from the parser to the reader.
    QTest::newRow("2^53 + 1, exact") << QByteArray("9007199254740993") << n(9007199254740993LL)
                                     << n(9007199254740993LL);
    QTest::newRow("2^63 - 1") << QByteArray("9223372036854775807") << n(std::numeric_limits<qint64>::max())
                              << n(std::numeric_limits<qint64>::max());
    // One past the largest qint64, so even the integer part has nowhere to go. -2^63 in the next
    // row is the smallest qint64 and reads.
    QTest::newRow("2^63") << QByteArray("9223372036854775808") << refused << refused;
    QTest::newRow("-2^63") << QByteArray("-9223372036854775808") << n(std::numeric_limits<qint64>::min())
                           << n(std::numeric_limits<qint64>::min());
    QTest::newRow("1e20") << QByteArray("1e20") << refused << refused;
    QTest::newRow("1e300") << QByteArray("1e300") << refused << refused;
    QTest::newRow("-1e300") << QByteArray("-1e300") << refused << refused;
    // integerReaders() expects 7 from the lenient reader for a quoted literal, so a text row with
    // another number needs that expectation changed too.
    QTest::newRow("text") << QByteArray("\"7\"") << refused << refused;
}

// A count beyond any figure refuses; ids keep the whole 64-bit range (lenientInt above).
void TestJsonRead::figureCounts_data()
{
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<bool>("read");
    QTest::newRow("12") << QByteArray("12") << true;
    // The limit, 10^15, is itself accepted, and the next row is refused by one unit.
    QTest::newRow("the largest figure") << QByteArray("1000000000000000") << true;
    QTest::newRow("one more") << QByteArray("1000000000000001") << false;
    // This fits in 64 bits, so lenientInt reads it and figureCount has to refuse it; 1e20 in the
    // next row is already refused by lenientInt.
    QTest::newRow("-1e18") << QByteArray("-1000000000000000000") << false;
    QTest::newRow("1e20") << QByteArray("1e20") << false;
    QTest::newRow("NaN as a text") << QByteArray("\"NaN\"") << false;
    QTest::newRow("a word") << QByteArray("\"douze\"") << true; // unreadable: nothing, as before
}

void TestJsonRead::figureCounts()
{
    QFETCH(QByteArray, literal);
    QFETCH(bool, read);
    const QJsonValue value = withNumber(literal).value(QStringLiteral("n"));
    // figureCount sees only a number that lenientInt found. A text such as "douze" gives nothing,
    // which passes through as nothing and is not a refusal.
    const auto count = [&] {
        const std::optional<qint64> whole = json::lenientInt(value);
        return whole ? std::optional(json::figureCount(*whole, u"n")) : std::nullopt;
    };
    // The value is not compared: for these rows it is enough that no JsonTypeError comes out.
    if (read)
        count();
    else
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, count());
}

void TestJsonRead::integerReaders()
{
    QFETCH(QByteArray, literal);
    QFETCH(QVariant, integer);
    QFETCH(QVariant, integerPart);

    const QJsonObject json = withNumber(literal);
    const QString key = QStringLiteral("n");
    QCOMPARE(outcome([&] { return json::optInt(json, key); }), integer);
    // reqInt gives a plain number, wrapped in an optional so that outcome() can take it like the
    // others.
    QCOMPARE(outcome([&] { return std::optional<qint64>(json::reqInt(json, key)); }), integer);
    QCOMPARE(outcome([&] { return json::optIntegerPart(json, key); }), integerPart);
    QCOMPARE(outcome([&] { return std::optional<qint64>(json::reqIntegerPart(json, key)); }), integerPart);
    // The lenient reader takes a text too, and refuses what no id nor count is.
    const QVariant lenient = literal.startsWith('"') ? QVariant(qint64(7)) : integerPart;
    QCOMPARE(outcome([&] { return json::lenientInt(json.value(key)); }), lenient);
}

void TestJsonRead::narrowing_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("fits");

    QTest::newRow("int max") << qint64(std::numeric_limits<int>::max()) << true;
    // The conversion to qint64 comes before the addition, since adding 1 to the largest int as an
    // int would overflow.
    QTest::newRow("int max + 1") << qint64(std::numeric_limits<int>::max()) + 1 << false;
    QTest::newRow("int min") << qint64(std::numeric_limits<int>::min()) << true;
    QTest::newRow("int min - 1") << qint64(std::numeric_limits<int>::min()) - 1 << false;
}

void TestJsonRead::narrowing()
{
    QFETCH(qint64, value);
    QFETCH(bool, fits);
    // A value that fits must come back unchanged, and one that does not must throw rather than
    // wrap: 2147483648 forced into a 32-bit int would become -2147483648.
    if (fits)
        QCOMPARE(json::narrowed<int>(value, QStringLiteral("status")), int(value));
    else
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, json::narrowed<int>(value, QStringLiteral("status")));
}

// The record readers' decimals: what the server writes with a comma or as a text reads, anything
// else is 0; a number no figure reaches (and a text spelling one) refuses, never a NaN, an infinity
// or a 1e308 that would poison a total or wrap an integer.
void TestJsonRead::lenientDecimal_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QVariant>("expected"); // invalid: refused
    const QVariant refused;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QVariant(0.0);
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QVariant(0.0);
    QTest::newRow("number 12") << QJsonValue(12) << QVariant(12.0);
    QTest::newRow("number 7.9") << QJsonValue(7.9) << QVariant(7.9);
    QTest::newRow("comma") << QJsonValue(QStringLiteral("12,5")) << QVariant(12.5);
    QTest::newRow("blanks around") << QJsonValue(QStringLiteral(" 7.25 ")) << QVariant(7.25);
    QTest::newRow("negative") << QJsonValue(QStringLiteral("-3,5")) << QVariant(-3.5);
    // Blanks are dropped at the ends only. Neither this nor the next row's grouping by a point
    // gives 1234.5: both are unreadable and read as 0.
    QTest::newRow("blank inside") << QJsonValue(QStringLiteral("1 234,5")) << QVariant(0.0);
    QTest::newRow("two points") << QJsonValue(QStringLiteral("1.234,5")) << QVariant(0.0);
    QTest::newRow("empty") << QJsonValue(QString()) << QVariant(0.0);
    QTest::newRow("letters") << QJsonValue(QStringLiteral("abc")) << QVariant(0.0);
    QTest::newRow("true") << QJsonValue(true) << QVariant(0.0);
    QTest::newRow("array") << QJsonValue(QJsonArray { 1 }) << QVariant(0.0);
    QTest::newRow("exponent") << QJsonValue(QStringLiteral("1e3")) << QVariant(1000.0);
    QTest::newRow("the largest figure") << QJsonValue(1e15) << QVariant(1e15);
    QTest::newRow("the largest figure, negative") << QJsonValue(QStringLiteral("-1e15")) << QVariant(-1e15);
    // Doubles near 1e15 are 0.125 apart, so this one is stored as 1e15 + 0.25, hardly above the
    // limit, and must already refuse.
    QTest::newRow("past the largest figure") << QJsonValue(1.0000000000000002e15) << refused;
    QTest::newRow("1e308") << QJsonValue(1e308) << refused;
    QTest::newRow("-1e308") << QJsonValue(-1e308) << refused;
    QTest::newRow("1e308 as a text") << QJsonValue(QStringLiteral("1e308")) << refused;
    QTest::newRow("1,5e20 as a text") << QJsonValue(QStringLiteral("1,5e20")) << refused;
    QTest::newRow("NaN") << QJsonValue(QStringLiteral("NaN")) << refused;
    QTest::newRow("Infinity") << QJsonValue(QStringLiteral("Infinity")) << refused;
    QTest::newRow("-Infinity") << QJsonValue(QStringLiteral(" -Infinity ")) << refused;
    QTest::newRow("inf") << QJsonValue(QStringLiteral("inf")) << refused;
    // Too large for a double, this must refuse like an infinity and not fall to 0 like a text that
    // is no number.
    QTest::newRow("past a double") << QJsonValue(QStringLiteral("1e999")) << refused;
    // Not taken as 16, and not refused either: to these readers it is just a text that is no
    // decimal.
    QTest::newRow("hexadecimal") << QJsonValue(QStringLiteral("0x10")) << QVariant(0.0);
}

void TestJsonRead::lenientDecimal()
{
    QFETCH(QJsonValue, value);
    QFETCH(QVariant, expected);
    // All three readers have to refuse the same value. The return is needed because an invalid
    // expected would turn into 0 in the comparison below.
    if (!expected.isValid()) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, json::toDouble(value));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, json::toDoubleOrNull(value));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, json::lenientNumber(value));
        return;
    }
    QCOMPARE(json::toDouble(value), expected.toDouble());
    // The optional reader of the same text agrees, where the text reads.
    if (value.isString() && expected.toDouble() != 0.0)
        QCOMPARE(json::lenientNumber(value), std::optional<double>(expected.toDouble()));
}

void TestJsonRead::lenientDecimalOrNothing_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QVariant>("expected"); // invalid: nothing
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QVariant();
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QVariant();
    QTest::newRow("letters") << QJsonValue(QStringLiteral("abc")) << QVariant(0.0);
    QTest::newRow("zero") << QJsonValue(0) << QVariant(0.0);
    QTest::newRow("comma") << QJsonValue(QStringLiteral("2,5")) << QVariant(2.5);
}

void TestJsonRead::lenientDecimalOrNothing()
{
    QFETCH(QJsonValue, value);
    QFETCH(QVariant, expected);
    const std::optional<double> read = json::toDoubleOrNull(value);
    // Compared before the value is, so that a reader giving nothing where a number is due fails
    // here instead of being skipped by the if below.
    QCOMPARE(read.has_value(), expected.isValid());
    if (read)
        QCOMPARE(*read, expected.toDouble());
}

void TestJsonRead::dateOnly_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("expected");
    // In a zone behind UTC, a conversion to UTC would move 23:30 to 6 March. The next row, at
    // 00:05, catches the same mistake in a zone ahead of UTC, where it would give 8 January.
    QTest::newRow("late evening") << QDateTime(QDate(2026, 3, 5), QTime(23, 30))
                                  << QStringLiteral("2026-03-05");
    QTest::newRow("just after midnight")
        << QDateTime(QDate(2026, 1, 9), QTime(0, 5)) << QStringLiteral("2026-01-09");
    // The year is padded to four digits: 987 must give 0987.
    QTest::newRow("year 987") << QDateTime(QDate(987, 12, 31), QTime(12, 0)) << QStringLiteral("0987-12-31");
    // The date is the value's own, in UTC; converting to local time first would give 6 March in a
    // zone ahead of UTC.
    QTest::newRow("utc date") << QDateTime(QDate(2026, 3, 5), QTime(23, 30), QTimeZone::utc())
                              << QStringLiteral("2026-03-05");
}

void TestJsonRead::dateOnly()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, expected);
    QCOMPARE(json::dateOnly(value), std::optional<QString>(expected));
    // A bare date must give the same text as the date and time it comes from.
    QCOMPARE(json::dateOnly(value.date()), std::optional<QString>(expected));
    // An invalid date gives nothing rather than an empty text. This does not depend on the row.
    QCOMPARE(json::dateOnly(QDateTime()), std::nullopt);
}

// A list of records reads whole or fails naming the element that is no record, so a broken answer
// is never shown with a line missing.
void TestJsonRead::objectLists_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QList<qint64>>("ids"); // the records read, in order
    QTest::addColumn<QString>("error"); // the type error's words; empty when it reads

    // An empty object is still a record: it has no id, so the reader in objectLists() gives 0 for
    // it.
    QTest::newRow("records") << QByteArray(R"([{"id": 3}, {"id": 1}, {}])") << "lines"
                             << QList<qint64> { 3, 1, 0 } << "";
    QTest::newRow("none") << QByteArray("[]") << "lines" << QList<qint64>() << "";
    // Indexes count from 0, so the 7 in second place is named [1]. The good record before it is
    // not returned.
    QTest::newRow("a number among them") << QByteArray(R"([{"id": 3}, 7, {"id": 1}])") << "lines"
                                         << QList<qint64>() << R"("lines"[1]: expected object)";
    QTest::newRow("a null first") << QByteArray(R"([null])") << "orderDetails" << QList<qint64>()
                                  << R"("orderDetails"[0]: expected object)";
    // An element that is itself a list is refused, not opened, even though it holds a record.
    QTest::newRow("a list in the answer itself")
        << QByteArray(R"([{"id": 3}, [{"id": 1}]])") << "" << QList<qint64>() << "[1]: expected object";
}

void TestJsonRead::objectLists()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, key);
    QFETCH(QString, error);
    const QJsonArray array = QJsonDocument::fromJson(list).array();
    auto read
        = [](const QJsonObject& record) { return json::optInt(record, QStringLiteral("id")).value_or(0); };
    try {
        const QList<qint64> ids = json::objectList(array, read, key);
        // Either way out is checked: reading is right only where no error is expected, and a throw
        // must carry the exact words of the row. ids is compared only once the list has read.
        QVERIFY2(error.isEmpty(), "a list with an element that is no record read");
        QTEST(ids, "ids");
    } catch (const JsonTypeError& e) {
        QCOMPARE(e.message(), error);
    }
}

QTEST_GUILESS_MAIN(TestJsonRead)
#include "test_json_read.moc"
