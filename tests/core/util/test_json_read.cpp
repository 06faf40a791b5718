#include "core/util/json_read.h"

#include <QJsonDocument>
#include <QTest>
#include <QVariant>

using namespace zantiro;

namespace {

// The member "n" of {"n": <literal>}, as the parser gives it.
QJsonObject withNumber(const QByteArray& literal)
{
    return QJsonDocument::fromJson("{\"n\": " + literal + "}").object();
}

// What a reader gave: its value, or nothing for a type error.
template <typename Read> QVariant outcome(Read read)
{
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
    void narrowing_data();
    void narrowing();
};

void TestJsonRead::integerReaders_data()
{
    QTest::addColumn<QByteArray>("literal");
    // An invalid QVariant stands for a type error (nothing, for the lenient reader).
    QTest::addColumn<QVariant>("integer");
    QTest::addColumn<QVariant>("integerPart");

    const QVariant refused;
    const auto n = [](qint64 v) { return QVariant(v); };
    QTest::newRow("0") << QByteArray("0") << n(0) << n(0);
    QTest::newRow("-0") << QByteArray("-0") << n(0) << n(0);
    QTest::newRow("-0.0") << QByteArray("-0.0") << n(0) << n(0);
    QTest::newRow("2.0") << QByteArray("2.0") << n(2) << n(2);
    QTest::newRow("1.5") << QByteArray("1.5") << refused << n(1);
    QTest::newRow("-1.5") << QByteArray("-1.5") << refused << n(-1);
    QTest::newRow("2^53") << QByteArray("9007199254740992") << n(9007199254740992LL) << n(9007199254740992LL);
    QTest::newRow("2^53 + 1, exact") << QByteArray("9007199254740993") << n(9007199254740993LL)
                                     << n(9007199254740993LL);
    QTest::newRow("2^63 - 1") << QByteArray("9223372036854775807") << n(std::numeric_limits<qint64>::max())
                              << n(std::numeric_limits<qint64>::max());
    QTest::newRow("2^63") << QByteArray("9223372036854775808") << refused << refused;
    QTest::newRow("-2^63") << QByteArray("-9223372036854775808") << n(std::numeric_limits<qint64>::min())
                           << n(std::numeric_limits<qint64>::min());
    QTest::newRow("1e20") << QByteArray("1e20") << refused << refused;
    QTest::newRow("1e300") << QByteArray("1e300") << refused << refused;
    QTest::newRow("-1e300") << QByteArray("-1e300") << refused << refused;
    QTest::newRow("text") << QByteArray("\"7\"") << refused << refused;
}

void TestJsonRead::integerReaders()
{
    QFETCH(QByteArray, literal);
    QFETCH(QVariant, integer);
    QFETCH(QVariant, integerPart);

    const QJsonObject json = withNumber(literal);
    const QString key = QStringLiteral("n");
    QCOMPARE(outcome([&] { return json::optInt(json, key); }), integer);
    QCOMPARE(outcome([&] { return std::optional<qint64>(json::reqInt(json, key)); }), integer);
    QCOMPARE(outcome([&] { return json::optIntegerPart(json, key); }), integerPart);
    QCOMPARE(outcome([&] { return std::optional<qint64>(json::reqIntegerPart(json, key)); }), integerPart);
    // The lenient reader takes a text too, and answers nothing where the others refuse.
    const QVariant lenient = literal.startsWith('"') ? QVariant(qint64(7)) : integerPart;
    QCOMPARE(outcome([&] { return json::lenientInt(json.value(key)); }),
        lenient.isValid() ? lenient : QVariant(QStringLiteral("absent")));
}

void TestJsonRead::narrowing_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("fits");

    QTest::newRow("int max") << qint64(std::numeric_limits<int>::max()) << true;
    QTest::newRow("int max + 1") << qint64(std::numeric_limits<int>::max()) + 1 << false;
    QTest::newRow("int min") << qint64(std::numeric_limits<int>::min()) << true;
    QTest::newRow("int min - 1") << qint64(std::numeric_limits<int>::min()) - 1 << false;
}

void TestJsonRead::narrowing()
{
    QFETCH(qint64, value);
    QFETCH(bool, fits);
    if (fits)
        QCOMPARE(json::narrowed<int>(value, QStringLiteral("status")), int(value));
    else
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, json::narrowed<int>(value, QStringLiteral("status")));
}

QTEST_GUILESS_MAIN(TestJsonRead)
#include "test_json_read.moc"
