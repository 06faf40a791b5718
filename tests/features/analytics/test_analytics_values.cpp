// The analytics filter, its holder, the lenient readers and the answer models, read without a server.
#include "core/state/provider_container.h"
#include "core/util/json_read.h"
#include "features/analytics/public/analytics_filter.h"
#include "features/analytics/public/analytics_filter_notifier.h"
#include "features/analytics/public/analytics_readers.h"
#include "features/analytics/public/analytics_sales_models.h"
#include "features/analytics/public/analytics_stock_models.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <limits>

using namespace zantiro;
using namespace zantiro::analytics;

// Test columns carry their values through Qt's metatype system, which these declarations make the
// two types known to. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(AnalyticsFilter)
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

// Builds a time in the zone of the machine running the test. Expected values made with it hold in
// any zone, where a fixed offset would tie the tests to one.
QDateTime local(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// "key=value" for each parameter, in the order sent.
QStringList sent(const AnalyticsFilter& filter)
{
    // A list and not a map: the tests compare the parameters in the order in which the filter
    // gives them.
    QStringList out;
    for (const auto& [key, value] : filter.toQueryParameters())
        out.append(key + QLatin1Char('=') + value.toString());
    return out;
}

// withDimension returns a changed copy, so each result is assigned back before the next id is
// added. The ids are applied in the order written.
AnalyticsFilter withIds(
    AnalyticsFilter filter, std::initializer_list<std::pair<AnalyticsDimension, qint64>> ids)
{
    for (const auto& [dimension, id] : ids)
        filter = filter.withDimension(dimension, id);
    return filter;
}

} // namespace

class TstAnalyticsValues : public QObject {
    Q_OBJECT
private slots:
    void queryParameters_data();
    void queryParameters();
    void dimensionsAddUpAndClear();
    void equalFiltersHashAlike();
    void choosingThePeriodAgainPublishes();
    void clearAllOnTheDefaultPublishesNothing();
    void customAfterANamedPeriodStartsWithoutARange();

    void toDouble_data();
    void toDouble();
    void toInt_data();
    void toInt();
    void toDateTime_data();
    void toDateTime();
    void toStr_data();
    void toStr();

    void trendsAndLists_data();
    void trendsAndLists();
    void emptyObjectsReadAsZeros();
    void dashboardReadsFinanceOnlyAsAnObject();
    void paymentModeLabels_data();
    void paymentModeLabels();
    void stockStatuses_data();
    void stockStatuses();
    void notTrainedInsight();
};

void TstAnalyticsValues::queryParameters_data()
{
    QTest::addColumn<AnalyticsFilter>("filter");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("default") << AnalyticsFilter::defaultFilter() << QStringList { "period=THIS_MONTH" };
    QTest::newRow("custom, both dates, a warehouse")
        << withIds(AnalyticsFilter(AnalyticsPeriod::custom, local(2025, 3, 1), local(2025, 3, 15)),
               { { AnalyticsDimension::warehouse, 3 } })
        << QStringList { "period=CUSTOM", "dateFrom=2025-03-01T00:00:00", "dateTo=2025-03-15T00:00:00",
               "warehouseId=3" };
    // A missing bound leaves its parameter out altogether; it is not sent empty.
    QTest::newRow("custom, only the end") << AnalyticsFilter(AnalyticsPeriod::custom, std::nullopt,
        local(2025, 3, 15)) << QStringList { "period=CUSTOM", "dateTo=2025-03-15T00:00:00" };
    QTest::newRow("custom, no range") << AnalyticsFilter(AnalyticsPeriod::custom, std::nullopt, std::nullopt)
                                      << QStringList { "period=CUSTOM" };
    // The dates stay in the filter but are sent with the custom period alone, so a named period is
    // not narrowed by a range left over from before.
    QTest::newRow("a named period over stored dates") << AnalyticsFilter(AnalyticsPeriod::lastYear,
        local(2025, 3, 1), local(2025, 3, 15)) << QStringList { "period=LAST_YEAR" };
    // The time of day is cut off, not rounded: 23:59 on 2 March is sent as midnight of 2 March,
    // not of the 3rd.
    QTest::newRow("a time of day is sent at midnight")
        << AnalyticsFilter(AnalyticsPeriod::custom, local(2025, 3, 1, 14, 30), local(2025, 3, 2, 23, 59))
        << QStringList { "period=CUSTOM", "dateFrom=2025-03-01T00:00:00", "dateTo=2025-03-02T00:00:00" };
    // On a machine at UTC+2, 01:00 on 1 June is 23:00 UTC on 31 May. The instant has to be turned
    // back into local time before the time of day is cut, or the filter would start a day early.
    QTest::newRow("a UTC instant is sent as its local day")
        << AnalyticsFilter(AnalyticsPeriod::custom, local(2025, 6, 1, 1, 0).toUTC(), std::nullopt)
        << QStringList { "period=CUSTOM", "dateFrom=2025-06-01T00:00:00" };
    // The ids are set from user to company and come out from company to user: the order belongs to
    // the filter, not to the sequence of calls.
    QTest::newRow("every dimension, in order, set backwards")
        << withIds(AnalyticsFilter(AnalyticsPeriod::today, std::nullopt, std::nullopt),
               { { AnalyticsDimension::user, 12 }, { AnalyticsDimension::brand, 11 },
                   { AnalyticsDimension::subFamily, 10 }, { AnalyticsDimension::family, 9 },
                   { AnalyticsDimension::category, 8 }, { AnalyticsDimension::product, 7 },
                   { AnalyticsDimension::supplier, 6 }, { AnalyticsDimension::client, 5 },
                   { AnalyticsDimension::seller, 4 }, { AnalyticsDimension::warehouse, 3 },
                   { AnalyticsDimension::store, 2 }, { AnalyticsDimension::company, 1 } })
        << QStringList { "period=TODAY", "companyId=1", "storeId=2", "warehouseId=3", "sellerId=4",
               "clientId=5", "supplierId=6", "productId=7", "categoryId=8", "familyId=9", "subFamilyId=10",
               "brandId=11", "userId=12" };
    // Zero is an id like another. What keeps a dimension out of the request is having no value, so
    // a test for a non-zero id would lose this one.
    QTest::newRow("id 0 is sent") << withIds(
        AnalyticsFilter::defaultFilter(), { { AnalyticsDimension::client, 0 } })
                                  << QStringList { "period=THIS_MONTH", "clientId=0" };
}

void TstAnalyticsValues::queryParameters()
{
    QFETCH(AnalyticsFilter, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(sent(filter), expected);
}

void TstAnalyticsValues::dimensionsAddUpAndClear()
{
    const AnalyticsFilter set
        = withIds(AnalyticsFilter(AnalyticsPeriod::custom, local(2025, 3, 1), std::nullopt),
            { { AnalyticsDimension::company, 4 }, { AnalyticsDimension::category, 2 },
                { AnalyticsDimension::user, 9 } });
    // The company, the category and the user count; the custom period and its start date do not.
    QCOMPARE(set.activeDimensionsCount(), 3);

    // Giving no value clears one dimension in a copy. The original still holds its three, and the
    // copy keeps the dates and the other two ids.
    const AnalyticsFilter cleared = set.withDimension(AnalyticsDimension::category, std::nullopt);
    QCOMPARE(cleared.activeDimensionsCount(), 2);
    QCOMPARE(sent(cleared),
        (QStringList { "period=CUSTOM", "dateFrom=2025-03-01T00:00:00", "companyId=4", "userId=9" }));
    QVERIFY(cleared.dateFrom() == set.dateFrom());
    QCOMPARE(AnalyticsFilter::defaultFilter().activeDimensionsCount(), 0);
}

void TstAnalyticsValues::equalFiltersHashAlike()
{
    // The two filters are built separately from the same values, so they must compare equal by
    // content.
    const AnalyticsFilter a
        = withIds(AnalyticsFilter(AnalyticsPeriod::custom, local(2025, 3, 1), local(2025, 3, 2)),
            { { AnalyticsDimension::brand, 5 } });
    const AnalyticsFilter b
        = withIds(AnalyticsFilter(AnalyticsPeriod::custom, local(2025, 3, 1), local(2025, 3, 2)),
            { { AnalyticsDimension::brand, 5 } });
    QCOMPARE(a, b);
    // Equal filters must have equal hashes, or a hash table keyed by filter could miss an entry
    // that is there.
    QCOMPARE(qHash(a), qHash(b));
    // An id of 0 differs from 5, and the next line moves the same 5 to another dimension: both the
    // number and the dimension it belongs to take part in the comparison.
    QVERIFY(a != a.withDimension(AnalyticsDimension::brand, 0));
    QVERIFY(a != a.withDimension(AnalyticsDimension::family, 5)); // the same id on another dimension
    QVERIFY(a != a.copyWith(AnalyticsPeriod::custom, local(2025, 3, 2)));
}

void TstAnalyticsValues::choosingThePeriodAgainPublishes()
{
    int builds = 0;
    // This provider stands in for a tab. It watches the holder and is built again at each
    // publication, which the counter records.
    const Provider<AnalyticsFilter> watching([&](Ref& ref) {
        ++builds;
        return ref.watch(analyticsFilterProvider).filter;
    });
    ProviderContainer container;
    // Listening builds the provider once, which is the 1 checked below.
    auto subscription = container.listen(watching, [](const AnalyticsFilter&) {});
    QCOMPARE(builds, 1);

    AnalyticsFilterNotifier* notifier = container.notifier(analyticsFilterProvider);
    notifier->setPeriod(AnalyticsPeriod::lastMonth);
    notifier->setPeriod(AnalyticsPeriod::lastMonth);
    // One build from listening and one for each of the two calls. There is no event loop in
    // between, so the second call is not merged with the first.
    QCOMPARE(builds, 3); // every tab reloads, though the two filters compare equal
    QCOMPARE(container.read(watching).period(), AnalyticsPeriod::lastMonth);
}

void TstAnalyticsValues::clearAllOnTheDefaultPublishesNothing()
{
    ProviderContainer container;
    int published = 0;
    // Listening does not itself call the callback, since the count is still 0 after the first
    // clearAll().
    auto subscription
        = container.listen(analyticsFilterProvider, [&](const PublishedAnalyticsFilter&) { ++published; });
    AnalyticsFilterNotifier* notifier = container.notifier(analyticsFilterProvider);

    notifier->clearAll();
    QCOMPARE(published, 0);

    notifier->setDimension(AnalyticsDimension::seller, 4);
    notifier->setCustomRange(local(2025, 1, 1), local(2025, 1, 31));
    notifier->clearAll();
    // One publication each for the dimension, the range and the clearing.
    QCOMPARE(published, 3);
    QCOMPARE(notifier->filter(), AnalyticsFilter::defaultFilter());
    // The filter is back at its default through clearAll(), so a second call has nothing to clear
    // and the count stays at 3.
    notifier->clearAll();
    QCOMPARE(published, 3);

    // The default reached by hand is a new value: clearing it still publishes.
    notifier->setPeriod(AnalyticsPeriod::thisMonth);
    notifier->clearAll();
    // The period is the fourth publication and the clearing the fifth, although the filter's
    // content equals the default both times.
    QCOMPARE(published, 5);
}

void TstAnalyticsValues::customAfterANamedPeriodStartsWithoutARange()
{
    ProviderContainer container;
    AnalyticsFilterNotifier* notifier = container.notifier(analyticsFilterProvider);
    notifier->setDimension(AnalyticsDimension::warehouse, 2);
    notifier->setCustomRange(local(2025, 3, 1), local(2025, 3, 15));
    // Four parameters: the period, the two dates and the warehouse.
    QCOMPARE(sent(notifier->filter()).size(), 4);

    // Choosing a named period drops the stored dates, so the custom period chosen next starts
    // without a range. The warehouse is untouched and is still sent.
    notifier->setPeriod(AnalyticsPeriod::thisMonth);
    QVERIFY(!notifier->filter().dateFrom());
    QVERIFY(!notifier->filter().dateTo());
    notifier->setPeriod(AnalyticsPeriod::custom);
    QCOMPARE(sent(notifier->filter()), (QStringList { "period=CUSTOM", "warehouseId=2" }));

    // Choosing the custom period again keeps the range the user picked.
    notifier->setCustomRange(local(2025, 4, 1), local(2025, 4, 2));
    notifier->setPeriod(AnalyticsPeriod::custom);
    // value_or turns a lost date into an invalid QDateTime, so the comparison fails cleanly and no
    // empty optional is read.
    QCOMPARE(notifier->filter().dateFrom().value_or(QDateTime()), local(2025, 4, 1));
}

void TstAnalyticsValues::toDouble_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QVariant>("expected"); // invalid: refused, the answer unreadable
    // An invalid QVariant marks the rows where the reader must throw. It cannot be confused with
    // an expected zero, because QVariant(0.0) is valid.
    const QVariant refused;
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QVariant(0.0);
    QTest::newRow("null") << QJsonValue() << QVariant(0.0);
    QTest::newRow("number 3") << QJsonValue(3) << QVariant(3.0);
    QTest::newRow("number 3.5") << QJsonValue(3.5) << QVariant(3.5);
    QTest::newRow("text 3.5") << QJsonValue("3.5") << QVariant(3.5);
    QTest::newRow("text with blanks") << QJsonValue(" 3.5 \n") << QVariant(3.5);
    // The comma is not a decimal sign here. The whole text is unreadable and gives 0, neither 3.5
    // nor the 3 before the comma.
    QTest::newRow("decimal comma") << QJsonValue("3,5") << QVariant(0.0);
    QTest::newRow("letters") << QJsonValue("abc") << QVariant(0.0);
    QTest::newRow("true") << QJsonValue(true) << QVariant(0.0);
    QTest::newRow("exponent") << QJsonValue("-1.5e3") << QVariant(-1500.0);
    QTest::newRow("leading point") << QJsonValue(".5") << QVariant(0.5);
    // Text that stands for a non-finite number is refused, while ordinary letters read as 0: a NaN
    // let through would spoil every sum it enters.
    QTest::newRow("NaN") << QJsonValue("NaN") << refused;
    QTest::newRow("Infinity") << QJsonValue("Infinity") << refused;
    QTest::newRow("-Infinity") << QJsonValue("-Infinity") << refused;
    QTest::newRow("inf") << QJsonValue("inf") << refused;
    // 1e308 still fits in a double, whose largest value is about 1.8e308, yet it is refused: the
    // reader's limit lies below that of the type.
    QTest::newRow("1e308") << QJsonValue(1e308) << refused;
    // This text overflows a double, so it is refused like an infinity and not read as 0.
    QTest::newRow("past a double") << QJsonValue("-1e400") << refused;
    // Hexadecimal text is not a number for this reader, whereas toInt reads the same text as 31.
    QTest::newRow("hexadecimal") << QJsonValue("0x1F") << QVariant(0.0);
    QTest::newRow("empty") << QJsonValue("") << QVariant(0.0);
    QTest::newRow("a list") << QJsonValue(QJsonArray { 1 }) << QVariant(0.0);
}

void TstAnalyticsValues::toDouble()
{
    QFETCH(QJsonValue, value);
    QFETCH(QVariant, expected);
    // The reader needs its namespace here: inside the class, the plain name would find the test
    // method of the same name.
    if (expected.isValid())
        QCOMPARE(analytics::toDouble(value), expected.toDouble());
    else
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, analytics::toDouble(value));
}

void TstAnalyticsValues::toInt_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << qint64(0);
    QTest::newRow("number 7") << QJsonValue(7) << qint64(7);
    // Decimals are cut toward zero. The next row shows it for a negative number: -3.7 gives -3,
    // where rounding down would give -4.
    QTest::newRow("number 7.9") << QJsonValue(7.9) << qint64(7);
    QTest::newRow("number -3.7") << QJsonValue(-3.7) << qint64(-3);
    QTest::newRow("text 7") << QJsonValue("7") << qint64(7);
    // Decimals are accepted in a JSON number but not in a text: "7.0" is not an integer text and
    // gives 0, not 7.
    QTest::newRow("text 7.0") << QJsonValue("7.0") << qint64(0);
    QTest::newRow("text 12.5") << QJsonValue("12.5") << qint64(0);
    QTest::newRow("empty") << QJsonValue("") << qint64(0);
    QTest::newRow("hexadecimal") << QJsonValue("0x1F") << qint64(31);
    // A reader that takes a leading zero for octal would give 8 here. The 0x prefix changes the
    // base; a zero alone does not.
    QTest::newRow("leading zero is decimal") << QJsonValue("010") << qint64(10);
    QTest::newRow("signed, with blanks") << QJsonValue(" -42 ") << qint64(-42);
    // A text too large for 64 bits reads as 0, whereas the number 1e300 checked in toInt() throws.
    QTest::newRow("past 64 bits") << QJsonValue("99999999999999999999") << qint64(0);
    // A double cannot hold this number exactly, its nearest value being 2^63, so the reader must
    // take the integer without passing through a double.
    QTest::newRow("the largest 64-bit number")
        << QJsonValue(qint64(9223372036854775807)) << std::numeric_limits<qint64>::max();
    QTest::newRow("true") << QJsonValue(true) << qint64(0);
}

void TstAnalyticsValues::toInt()
{
    QFETCH(QJsonValue, value);
    QFETCH(qint64, expected);
    QCOMPARE(analytics::toInt(value), expected);
    // No count nor id is 1e300: the answer is refused rather than read as a clamped 64-bit figure.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, analytics::toInt(QJsonValue(1e300)));
}

void TstAnalyticsValues::toDateTime_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<std::optional<QDateTime>>("expected");
    // A date alone is placed in the machine's zone. Read as UTC, it would fall on the previous day
    // wherever the local time is behind.
    QTest::newRow("a date alone is local midnight")
        << QJsonValue("2025-03-01") << std::optional(local(2025, 3, 1));
    QTest::newRow("Z is UTC") << QJsonValue("2025-03-01T10:15:00Z")
                              << std::optional(QDateTime(QDate(2025, 3, 1), QTime(10, 15), Qt::UTC));
    QTest::newRow("a blank before the time")
        << QJsonValue("2025-03-01 10:15") << std::optional(local(2025, 3, 1, 10, 15));
    // The offset is taken off and the result is in UTC: 10:15:30.250 at +01:00 becomes
    // 09:15:30.250. The milliseconds are kept.
    QTest::newRow("an offset") << QJsonValue("2025-03-01T10:15:30.250+01:00")
                               << std::optional(QDateTime(QDate(2025, 3, 1), QTime(9, 15, 30, 250), Qt::UTC));
    QTest::newRow("day first") << QJsonValue("01/03/2025") << std::optional<QDateTime>();
    // 30 February gives no date; it does not roll over into March.
    QTest::newRow("not a day") << QJsonValue("2025-02-30") << std::optional<QDateTime>();
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << std::optional<QDateTime>();
    // A bare number is read through its digits as year, month and day, not as a count of seconds.
    QTest::newRow("a number") << QJsonValue(20250301) << std::optional(local(2025, 3, 1));
    QTest::newRow("a local date-time") << QJsonValue("2025-03-01T10:15:30")
                                       << std::optional(QDateTime(QDate(2025, 3, 1), QTime(10, 15, 30)));
    // The fraction is part of a second: .5 means 500 milliseconds, not 5.
    QTest::newRow("a local date-time with a fraction") << QJsonValue(
        "2025-03-01T10:15:30.5") << std::optional(QDateTime(QDate(2025, 3, 1), QTime(10, 15, 30, 500)));
    QTest::newRow("not a month") << QJsonValue("2025-13-01") << std::optional<QDateTime>();
    // Hour 24 is refused and not carried over to 00:15:30 of the next day.
    QTest::newRow("not an hour") << QJsonValue("2025-03-01T24:15:30") << std::optional<QDateTime>();
    QTest::newRow("a letter for a digit") << QJsonValue("2025-0a-01") << std::optional<QDateTime>();
    QTest::newRow("a letter for the T") << QJsonValue("2025-03-01X10:15:30") << std::optional<QDateTime>();
}

void TstAnalyticsValues::toDateTime()
{
    QFETCH(QJsonValue, value);
    QFETCH(std::optional<QDateTime>, expected);
    const std::optional<QDateTime> read = analytics::toDateTime(value);
    // Checked first, so that both sides hold a date when they are dereferenced below.
    QCOMPARE(read.has_value(), expected.has_value());
    if (read) {
        QCOMPARE(*read, *expected);
        // Two QDateTime values are equal when they mark the same instant, whatever their zone. The
        // time spec is compared separately, so a UTC time returned as local time would fail.
        QCOMPARE(read->timeSpec(), expected->timeSpec());
    }
}

void TstAnalyticsValues::toStr_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QString();
    QTest::newRow("12") << QJsonValue(12) << QStringLiteral("12");
    // A JSON number does not remember how it was written, so 5.0 and 5 give the same text.
    QTest::newRow("5.0 reads as Qt holds it") << QJsonValue(5.0) << QStringLiteral("5");
    QTest::newRow("12.5") << QJsonValue(12.5) << QStringLiteral("12.5");
    QTest::newRow("true") << QJsonValue(true) << QStringLiteral("true");
    // The blanks around a text are kept here, while the number readers ignore them.
    QTest::newRow("a text") << QJsonValue(" Ventes ") << QStringLiteral(" Ventes ");
}

void TstAnalyticsValues::toStr()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, expected);
    QCOMPARE(analytics::toStr(value), expected);
}

void TstAnalyticsValues::trendsAndLists_data()
{
    QTest::addColumn<QJsonObject>("summary");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<double>("variation");
    QTest::addColumn<int>("direction");
    // The directions travel as int, so the column needs nothing declared for the enum.
    const auto up = int(TrendDirection::up);
    const auto flat = int(TrendDirection::flat);
    // The variation is given as text and the direction in lower case: the trend is read as
    // leniently as the single values.
    QTest::newRow("up in lower case") << QJsonObject {
        { "revenueTrend", QJsonObject { { "variationPct", "12.5" }, { "direction", "up" } } }
    } << false << 12.5 << up;
    QTest::newRow("another direction")
        << QJsonObject { { "revenueTrend", QJsonObject { { "direction", "SIDEWAYS" } } } } << false << 0.0
        << flat;
    // The direction is not worked out from the sign: a variation of -3 without a direction stays
    // flat.
    QTest::newRow("no direction") << QJsonObject {
        { "revenueTrend", QJsonObject { { "variationPct", -3 } } }
    } << false << -3.0 << flat;
    QTest::newRow("absent trend") << QJsonObject {} << false << 0.0 << flat;
    QTest::newRow("null trend") << QJsonObject { { "revenueTrend", QJsonValue() } } << false << 0.0 << flat;
    // A missing or null trend is a flat zero, but one of the wrong type makes the whole summary
    // unreadable. The last two values of such a row are not looked at.
    QTest::newRow("a trend that is a text") << QJsonObject { { "revenueTrend", "x" } } << true << 0.0 << flat;
    // Even an empty list is the wrong type and throws; it does not pass for a missing trend. This
    // row also covers the second trend field.
    QTest::newRow("a trend that is a list")
        << QJsonObject { { "marginTrend", QJsonArray {} } } << true << 0.0 << flat;
}

void TstAnalyticsValues::trendsAndLists()
{
    QFETCH(QJsonObject, summary);
    QFETCH(bool, fails);
    QFETCH(double, variation);
    QFETCH(int, direction);
    // A refused summary has no figures to compare, so the test ends here for such a row.
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, SalesSummary::fromJson(summary));
        return;
    }
    const SalesSummary read = SalesSummary::fromJson(summary);
    QCOMPARE(read.revenueTrend.variationPct, variation);
    QCOMPARE(int(read.revenueTrend.direction), direction);
}

void TstAnalyticsValues::emptyObjectsReadAsZeros()
{
    const SalesSummary sales = SalesSummary::fromJson({});
    QCOMPARE(sales.revenue, 0.0);
    QCOMPARE(sales.numberOfSales, qint64(0));
    // Compared with a default Trend, so a missing one must equal it in both its variation and its
    // direction.
    QCOMPARE(sales.marginTrend, Trend {});
    const FinanceFlows flows = FinanceFlows::fromJson({});
    QVERIFY(flows.byMode.isEmpty());
    QCOMPARE(flows.outTrend, Trend {});
    QVERIFY(ProductsAbc::fromJson({}).rows.isEmpty());
    QVERIFY(ChartResponse::fromJson({}).series.isEmpty());
    // Lenient reading stops at the structure: a text where a list belongs throws, and so does a
    // list whose items are not objects, such as the 4 below.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, FinanceFlows::fromJson(QJsonObject { { "byMode", "CASH" } }));
    QVERIFY_THROWS_EXCEPTION(
        JsonTypeError, ChartResponse::fromJson(QJsonObject { { "series", QJsonArray { 4 } } }));
}

void TstAnalyticsValues::dashboardReadsFinanceOnlyAsAnObject()
{
    const QJsonObject sales { { "revenue", 10 } };
    // Finance of another type counts as absent and the rest of the dashboard is still read.
    const QJsonObject financeAList { { "sales", sales }, { "finance", QJsonArray { 1 } } };
    QVERIFY(!DashboardModel::fromJson(financeAList).finance);
    const QJsonObject financeANumber { { "finance", 3 } };
    QVERIFY(!DashboardModel::fromJson(financeANumber).finance);
    const DashboardModel withFinance = DashboardModel::fromJson(
        { { "finance", QJsonObject { { "cashAvailable", "20.5" } } }, { "stockValue", "7" } });
    QVERIFY(withFinance.finance);
    QCOMPARE(withFinance.finance->cashAvailable, 20.5);
    // An id that was not sent stays without a value. It does not become 0, which the filter treats
    // as a real id.
    QVERIFY(!withFinance.finance->companyId);
    QCOMPARE(withFinance.stockValue, 7.0);
    // Sales and purchases are not optional as finance is: a wrong type there throws and the
    // dashboard is not read.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, DashboardModel::fromJson({ { "sales", QJsonArray {} } }));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, DashboardModel::fromJson({ { "purchases", "none" } }));
}

void TstAnalyticsValues::paymentModeLabels_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("label");
    // Modes are matched whatever their letter case, so "cash" gets the label of CASH.
    QTest::newRow("cash in lower case") << "cash"
                                        << "Espèces";
    QTest::newRow("on account") << "ON_ACCOUNT"
                                << "À crédit";
    QTest::newRow("meal ticket, mixed case") << "Meal_Ticket"
                                             << "Ticket resto";
    // A mode without a label of its own is shown as it came, letter case included, and not
    // replaced by an empty text.
    QTest::newRow("unknown keeps its text") << "crypto"
                                            << "crypto";
}

void TstAnalyticsValues::paymentModeLabels()
{
    QFETCH(QString, mode);
    QFETCH(QString, label);
    const QJsonObject flow { { "mode", mode } };
    QCOMPARE(PaymentModeFlow::fromJson(flow).label(), label);
}

void TstAnalyticsValues::stockStatuses_data()
{
    QTest::addColumn<QJsonValue>("status");
    QTest::addColumn<int>("expected");
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << int(StockStatus::ok);
    QTest::newRow("out of stock, lower case") << QJsonValue("out_of_stock") << int(StockStatus::outOfStock);
    QTest::newRow("negative") << QJsonValue("NEGATIVE") << int(StockStatus::negative);
    // A status the reader does not know counts as ok, like a missing one, so a new status from the
    // server does not make the row unreadable.
    QTest::newRow("unknown") << QJsonValue("EMPTY") << int(StockStatus::ok);
}

void TstAnalyticsValues::stockStatuses()
{
    QFETCH(QJsonValue, status);
    QFETCH(int, expected);
    QJsonObject row { { "code", "A1" } };
    // For the absent case the row is left without the key, so fromJson meets an object that really
    // has no status.
    if (!status.isUndefined())
        row.insert("status", status);
    QCOMPARE(int(LowStockRow::fromJson(row).status), expected);
}

void TstAnalyticsValues::notTrainedInsight()
{
    const QJsonObject notTrained { { "status", "model_not_trained" } };
    const QJsonObject trained { { "status", "OK" } };
    const QJsonObject classB { { "abcClass", "b" } };
    // The status is recognised in lower case too, and any other status, such as OK, counts as
    // trained.
    QVERIFY(AiInsight::fromJson(notTrained).isNotTrained());
    QVERIFY(!AiInsight::fromJson(trained).isNotTrained());
    // The class is put in upper case when read, so code that compares it with "B" need not care
    // how the server wrote it.
    QCOMPARE(AbcRow::fromJson(classB).abcClass, QStringLiteral("B"));
}

// These tests create no widgets, so a core application is enough and they can run without a
// display.
QTEST_GUILESS_MAIN(TstAnalyticsValues)
#include "test_analytics_values.moc"
