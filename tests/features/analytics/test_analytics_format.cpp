// The French figures by code point, the reading of a picker's entries, the KPI grid's arithmetic
// and the trend badge's look: pure tables, without a server.
#include "features/analytics/presentation/widgets/analytics_kpi_grid.h"
#include "features/analytics/presentation/widgets/trend_badge.h"
#include "features/analytics/public/analytics_format.h"
#include "features/analytics/public/ref_item.h"

#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace zantiro;

using Format = std::function<QString()>;
// Qt Test keeps the cells of its tables by their meta type, so a type that Qt does not know must
// be declared before a column can hold it. The declarations must stand outside any namespace.
Q_DECLARE_METATYPE(Format)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(Trend)

namespace {

// U+202F between groups, U+00A0 before the units: written out so a wrong space shows.
const QString G = QString(QChar(0x202F));
const QString S = QString(QChar(0x00A0));

} // namespace

// Each test is a table and a short body that reads one row, calls one function and compares. The
// functions work on plain values, so no widget is shown and a failing row points to one rule.
class TstAnalyticsFormat : public QObject {
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void refItems_data();
    void refItems();
    void kpiGrid_data();
    void kpiGrid();
    void trendBadge_data();
    void trendBadge();
};

// A row holds a call, not its result: the formatter runs later, in formats(), under the name of
// its row. The expected texts are built with the special spaces by name.
void TstAnalyticsFormat::formats_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("expected");
    using F = AnalyticsFormat;
    // Turns each lambda into the column's type; streamed as it is, a lambda would not match the
    // declared column.
    const auto row = [](const char* name, Format format, const QString& expected) {
        QTest::newRow(name) << format << expected;
    };
    // The rows below take this by value, as they are called after this function has returned.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    row(
        "money grouped", [] { return F::money(1234.5); }, "1" + G + "234,50" + S + "TND");
    row(
        "money millions", [] { return F::money(1234567.891); }, "1" + G + "234" + G + "567,89" + S + "TND");
    row(
        "money negative", [] { return F::money(-1234.5); }, "-1" + G + "234,50" + S + "TND");
    // 0.125 is exact in binary, so this is a true tie: away from zero gives 0,13, where rounding
    // to the even digit would give 0,12.
    row(
        "money tie away from zero", [] { return F::money(0.125); }, "0,13" + S + "TND");
    row(
        "money small", [] { return F::money(999); }, "999,00" + S + "TND");
    row(
        "money not finite", [nan] { return F::money(nan); }, "—");
    // The compact rows agree with three significant digits, zeros at the end dropped: 1.234567
    // million gives 1,23, 12.345 gives 12,3 and 1.5 thousand gives 1,5.
    row(
        "compact millions", [] { return F::moneyCompact(1234567); }, "1,23" + S + "M" + S + "TND");
    row(
        "compact thousands", [] { return F::moneyCompact(1500); }, "1,5" + S + "k" + S + "TND");
    row(
        "compact below a thousand", [] { return F::moneyCompact(999); }, "999" + S + "TND");
    // The unit is settled after rounding: 999.999 thousand rounds to 1000, which must read as 1
    // million and not as 1000 k.
    row(
        "compact rounds up a unit", [] { return F::moneyCompact(999999); }, "1" + S + "M" + S + "TND");
    row(
        "compact billions", [] { return F::moneyCompact(2.5e9); }, "2,5" + S + "Md" + S + "TND");
    row(
        "compact trillions", [] { return F::moneyCompact(3e12); }, "3" + S + "Bn" + S + "TND");
    row(
        "compact negative", [] { return F::moneyCompact(-12340); }, "-12,3" + S + "k" + S + "TND");
    row(
        "compact fraction", [] { return F::moneyCompact(12.345); }, "12,3" + S + "TND");
    row(
        "compact zero", [] { return F::moneyCompact(0); }, "0" + S + "TND");
    row(
        "compact quantity", [] { return F::compact(1500); }, "1,5" + S + "k");
    row(
        "compact quantity small", [] { return F::compact(42.5); }, "42,5");
    row(
        "integer", [] { return F::integer(12345); }, "12" + G + "345");
    row(
        "integer negative", [] { return F::integer(-1234567); }, "-1" + G + "234" + G + "567");
    row(
        "integer small", [] { return F::integer(7); }, "7");
    row(
        "qty", [] { return F::qty(12.5); }, "12,500");
    row(
        "qty grouped", [] { return F::qty(1130.25); }, "1" + G + "130,250");
    row(
        "percent", [] { return F::percent(12.5); }, "12,50 %");
    row(
        "percent zero", [] { return F::percent(0); }, "0,00 %");
    row(
        "percent grouped", [] { return F::percent(1250); }, "1" + G + "250,00 %");
    row(
        "signed up", [] { return F::signedPercent(3.14); }, "+3,1 %");
    row(
        "signed down", [] { return F::signedPercent(-2); }, "-2,0 %");
    // The sign comes from the figure before rounding: -0.04 rounds to 0,0 and keeps its minus,
    // while an exact 0 has no sign at all.
    row(
        "signed tiny below zero", [] { return F::signedPercent(-0.04); }, "-0,0 %");
    row(
        "signed zero", [] { return F::signedPercent(0); }, "0,0 %");
    row(
        "signed rounded", [] { return F::signedPercent(12.345); }, "+12,3 %");
    row(
        "signed not finite", [nan] { return F::signedPercent(nan); }, "—");
}

void TstAnalyticsFormat::formats()
{
    QFETCH(Format, format);
    QFETCH(QString, expected);
    const QString shown = format();
    // By code point, so a plain space where a narrow one belongs fails with its number.
    QCOMPARE(shown.toUcs4(), expected.toUcs4());
}

// The rows give the order in which a label is found: code and name joined, then a name alone, then
// the code alone, then the id after a hash sign. A text of spaces counts as missing, and names are
// trimmed.
void TstAnalyticsFormat::refItems_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("label");
    QTest::addColumn<std::optional<QString>>("code");
    QTest::newRow("code and name") << QJsonObject { { "id", 3 }, { "code", "D01" },
        { "name", "Dépôt central" } }
                                   << qint64(3) << "D01 · Dépôt central" << std::optional<QString>("D01");
    QTest::newRow("name only") << QJsonObject { { "id", 4 }, { "name", "  Dépôt central " } } << qint64(4)
                               << "Dépôt central" << std::optional<QString>();
    // The code has become the label here, so the item's own code stays empty and the same text is
    // not held twice.
    QTest::newRow("code only") << QJsonObject { { "id", 5 }, { "code", "D05" }, { "name", "  " } }
                               << qint64(5) << "D05" << std::optional<QString>();
    QTest::newRow("neither") << QJsonObject { { "id", 7 } } << qint64(7) << "#7" << std::optional<QString>();
    // An id sent as text is read as the number it holds.
    QTest::newRow("text id") << QJsonObject { { "id", "8" }, { "label", "Zitouna" } } << qint64(8)
                             << "Zitouna" << std::optional<QString>();
    // A blank name does not end the search: the next key is tried, and its text is trimmed.
    QTest::newRow("company name after a blank name")
        << QJsonObject { { "id", 9 }, { "name", " " }, { "raisonSociale", " Sotupa SARL " } } << qint64(9)
        << "Sotupa SARL" << std::optional<QString>();
    QTest::newRow("full name before the designation")
        << QJsonObject { { "id", 10 }, { "fullName", "Amel Ben Salah" }, { "designation", "x" } }
        << qint64(10) << "Amel Ben Salah" << std::optional<QString>();
    QTest::newRow("nom last") << QJsonObject { { "id", 11 }, { "nom", "Boissons" } } << qint64(11)
                              << "Boissons" << std::optional<QString>();
}

void TstAnalyticsFormat::refItems()
{
    QFETCH(QJsonObject, json);
    QFETCH(qint64, id);
    QFETCH(QString, label);
    QFETCH(std::optional<QString>, code);
    const RefItem item = RefItem::fromErp(json);
    QCOMPARE(item.id, id);
    QCOMPARE(item.label, label);
    QCOMPARE(item.code, code);
}

// The rows agree with tiles at least 200 wide and gaps of 12. Six tiles in 900: (900 + 12) / 212
// is 4.3, so 4 columns, each (900 - 3 × 12) / 4 = 216 wide. There are no more columns than items,
// so two in 1000 get 494 each, and no fewer than one, even for no item or a width below 200.
void TstAnalyticsFormat::kpiGrid_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("tileWidth");
    QTest::newRow("six in 900") << 6 << 900 << 4 << 216.0;
    QTest::newRow("six in 150") << 6 << 150 << 1 << 150.0;
    QTest::newRow("two in 1000") << 2 << 1000 << 2 << 494.0;
    QTest::newRow("three in 2000") << 3 << 2000 << 3 << (2000.0 - 24) / 3;
    QTest::newRow("none") << 0 << 900 << 1 << 900.0;
}

void TstAnalyticsFormat::kpiGrid()
{
    QFETCH(int, items);
    QFETCH(int, width);
    QFETCH(int, columns);
    QFETCH(double, tileWidth);
    const AnalyticsKpiGrid::Columns shape = AnalyticsKpiGrid::columnsFor(width, items, 200);
    QCOMPARE(shape.count, columns);
    QCOMPARE(shape.tileWidth, tileWidth);
}

// Colour and arrow follow the direction, and the text follows the figure. The first two rows set
// them against each other to show that neither is worked out from the other. 4.25 is a true tie
// and goes up to 4,3; a trend left empty reads as flat.
void TstAnalyticsFormat::trendBadge_data()
{
    QTest::addColumn<Trend>("trend");
    QTest::addColumn<QString>("tone");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("text");
    QTest::newRow("up with a fall") << Trend { -3, TrendDirection::up } << "#16a34a"
                                    << "arrow_upward"
                                    << "-3,0 %";
    QTest::newRow("down with a rise") << Trend { 4.25, TrendDirection::down } << "#dc2626"
                                      << "arrow_downward"
                                      << "+4,3 %";
    QTest::newRow("flat from no trend") << Trend {} << "#64748b"
                                        << "remove"
                                        << "0,0 %";
    QTest::newRow("rounded") << Trend { 12.345, TrendDirection::up } << "#16a34a"
                             << "arrow_upward"
                             << "+12,3 %";
}

// name() gives the colour as lower-case hexadecimal, the form in which the table writes it.
void TstAnalyticsFormat::trendBadge()
{
    QFETCH(Trend, trend);
    QFETCH(QString, tone);
    QFETCH(QString, icon);
    QFETCH(QString, text);
    const TrendBadge::Look look = TrendBadge::lookOf(trend);
    QCOMPARE(look.tone.name(), tone);
    QCOMPARE(look.icon, icon);
    QCOMPARE(look.text, text);
}

// Starts the application object and runs the tables; the moc code included after it belongs to the
// class above.
QTEST_MAIN(TstAnalyticsFormat)
#include "test_analytics_format.moc"
