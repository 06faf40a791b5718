/*
 * Checks small value types and readers of the core against literal inputs: time texts read as
 * wall-clock time, document type names, option entries, window widths and JSON members. A slot
 * whose name ends in _data fills a table, and Qt Test then runs the slot of the same base name
 * once for each row, where QFETCH reads the columns back by name and type. The remaining slots run
 * once with their inputs inline. The class has no fields, so the slots share no state and a row
 * can be added or removed without touching the others.
 */
#include "core/layout/app_layout_mode.h"
#include "core/models/doc_type.h"
#include "core/models/enum_option_model.h"
#include "core/time/api_time.h"
#include "core/util/json_read.h"

#include <QJsonDocument>
#include <QTest>

#include <cmath>
#include <limits>

using namespace zantiro;

class TestCoreValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wallTime_data();
    void wallTime();
    void wallTimeIgnoresZone();
    void wallTimeFromValues();
    void docType_data();
    void docType();
    void enumOption();
    void layoutMode_data();
    void layoutMode();
    void jsonReaders();
};

void TestCoreValues::wallTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QDateTime>("expected");
    QTest::addColumn<int>("micro");

    const QDate d(2025, 3, 1);
    // The fraction is split by position: 123 goes into the QTime as milliseconds, 456 into the
    // separate microsecond value, and 789 is dropped. The +01:00 does not move the hour.
    QTest::newRow("nine digit fraction and zone")
        << "2025-03-01T14:05:09.123456789+01:00" << true << QDateTime(d, QTime(14, 5, 9, 123)) << 456;
    QTest::newRow("blank separator no seconds")
        << "2025-03-01 14:05" << true << QDateTime(d, QTime(14, 5)) << 0;
    QTest::newRow("lower case t and z")
        << "2025-03-01t14:05:09z" << true << QDateTime(d, QTime(14, 5, 9)) << 0;
    // One digit is a tenth of a second, so .5 must give 500 ms and not 5.
    QTest::newRow("short fraction padded")
        << "2025-03-01T14:05:09.5" << true << QDateTime(d, QTime(14, 5, 9, 500)) << 0;
    QTest::newRow("comma fraction") << "2025-03-01T14:05:09,000123" << true << QDateTime(d, QTime(14, 5, 9))
                                    << 123;
    // Outer blanks and an offset without a colon are accepted. Converting 23:59:59 from -0530
    // would land on 2 March, so this row also catches a shifted date.
    QTest::newRow("compact zone") << "  2025-03-01T23:59:59-0530 " << true << QDateTime(d, QTime(23, 59, 59))
                                  << 0;
    QTest::newRow("date only is midnight") << "2025-03-01" << true << QDateTime(d, QTime(0, 0)) << 0;
    QTest::newRow("blank") << "   " << false << QDateTime() << 0;
    QTest::newRow("garbage") << "hier" << false << QDateTime() << 0;
    // A day the month does not have must be refused, not rolled over into March.
    QTest::newRow("impossible date") << "2025-02-30T10:00" << false << QDateTime() << 0;
}

void TestCoreValues::wallTime()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QDateTime, expected);
    QFETCH(int, micro);
    const std::optional<ApiTime::WallTime> t = ApiTime::businessWallTime(text);
    QCOMPARE(t.has_value(), valid);
    // The optional is empty here, so the dereferences below must not be reached.
    if (!valid)
        return;
    QCOMPARE(t->dateTime, expected);
    // QDateTime equality compares instants, so the time spec needs its own check.
    QCOMPARE(t->dateTime.timeSpec(), Qt::LocalTime);
    QCOMPARE(t->microsecond, micro);
}

void TestCoreValues::wallTimeIgnoresZone()
{
    const auto a = ApiTime::businessWallTime(QStringLiteral("2025-03-01T14:05:00Z"));
    const auto b = ApiTime::businessWallTime(QStringLiteral("2025-03-01T14:05:00+09:00"));
    QVERIFY(a && b);
    QCOMPARE(a->dateTime.time(), QTime(14, 5));
    // As instants these two texts lie nine hours apart; they are equal only because the zone is
    // dropped.
    QCOMPARE(a->dateTime, b->dateTime);
}

void TestCoreValues::wallTimeFromValues()
{
    const QDateTime dt(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC);
    QCOMPARE(ApiTime::businessWallTime(QVariant(dt))->dateTime, dt);
    QVERIFY(!ApiTime::businessWallTime(QVariant()).has_value());
    QCOMPARE(ApiTime::businessWallTime(QVariant(QStringLiteral("2024-01-02T03:04:05")))->dateTime,
        QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
}

void TestCoreValues::docType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("delivery lower") << "delivery_note" << int(DocType::deliveryNote);
    QTest::newRow("invoice") << "INVOICE" << int(DocType::invoice);
    QTest::newRow("receipt") << "RECEIPT" << int(DocType::receipt);
    // Unknown and empty names both fall back to receipt instead of failing.
    QTest::newRow("unknown") << "CREDIT_NOTE" << int(DocType::receipt);
    QTest::newRow("empty") << "" << int(DocType::receipt);
}

void TestCoreValues::docType()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QCOMPARE(int(DocTypeX::fromBackend(name)), type);
    // Because of that fallback, a wrong backend name for invoice or deliveryNote would come back
    // as receipt and fail here.
    for (DocType t : { DocType::receipt, DocType::deliveryNote, DocType::invoice })
        QCOMPARE(DocTypeX::fromBackend(DocTypeX::toBackend(t)), t);
}

void TestCoreValues::enumOption()
{
    // A JSON number becomes its text, 12 to "12"; below, a missing value and a null label both
    // give empty strings.
    const auto o
        = EnumOptionModel::fromJson(QJsonDocument::fromJson(R"({"value":12,"label":"Pièce"})").object());
    QCOMPARE(o, (EnumOptionModel { QStringLiteral("12"), QStringLiteral("Pièce") }));
    const auto empty = EnumOptionModel::fromJson(QJsonDocument::fromJson(R"({"label":null})").object());
    QCOMPARE(empty, (EnumOptionModel { QString(), QString() }));
}

void TestCoreValues::layoutMode_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("mode");
    QTest::newRow("0") << 0.0 << int(AppLayoutMode::compact);
    // Each limit belongs to the wider mode: 599.9 is compact, 600 already medium, 1100 already
    // expanded.
    QTest::newRow("599.9") << 599.9 << int(AppLayoutMode::compact);
    QTest::newRow("600") << 600.0 << int(AppLayoutMode::medium);
    QTest::newRow("1099.9") << 1099.9 << int(AppLayoutMode::medium);
    QTest::newRow("1100") << 1100.0 << int(AppLayoutMode::expanded);
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << int(AppLayoutMode::expanded);
    // NaN compares false with every number, so its result depends on the order and direction of
    // the comparisons; this row fixes it as expanded.
    QTest::newRow("not a number") << std::nan("") << int(AppLayoutMode::expanded);
}

void TestCoreValues::layoutMode()
{
    QFETCH(double, width);
    QFETCH(int, mode);
    QCOMPARE(int(AppLayoutSpec::modeForWidth(width)), mode);
}

void TestCoreValues::jsonReaders()
{
    const QJsonObject o
        = QJsonDocument::fromJson(R"({"n":2.0,"f":2.5,"t":"12,5","s":"x","z":null,"b":true,"i":"42"})")
              .object();
    // The strict readers take 2.0 as the integer 2 but throw on 2.5 instead of rounding.
    QCOMPARE(json::optInt(o, QStringLiteral("n")), std::optional<qint64>(2));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, json::optInt(o, QStringLiteral("f")));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, json::optNumber(o, QStringLiteral("t")));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, json::reqText(o, QStringLiteral("z")));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, json::reqBool(o, QStringLiteral("missing")));
    // The same null member that makes reqText throw counts as absent for optText.
    QCOMPARE(json::optText(o, QStringLiteral("z")), std::nullopt);
    // The lenient readers convert instead: a decimal comma is read, "42" becomes 42, and 2.5
    // becomes 2 or "2.5" depending on the type asked for.
    QCOMPARE(json::lenientNumber(o.value(QStringLiteral("t"))), std::optional<double>(12.5));
    QCOMPARE(json::lenientInt(o.value(QStringLiteral("i"))), std::optional<qint64>(42));
    QCOMPARE(json::lenientInt(o.value(QStringLiteral("f"))), std::optional<qint64>(2));
    QCOMPARE(json::lenientText(o.value(QStringLiteral("f"))), std::optional<QString>(QStringLiteral("2.5")));
    // The null "z" is passed over although it is listed first and present.
    QCOMPARE(
        json::firstOf(o, { QLatin1StringView("z"), QLatin1StringView("s") }).toString(), QStringLiteral("x"));
}

QTEST_GUILESS_MAIN(TestCoreValues)
#include "test_core_values.moc"
