// The read-only figures of a project's sheet and of the real-estate dashboard: overview, alerts,
// monthly points and their labels, dashboard rows, KPI deltas, turnover and activity. Members a
// record does not keep are still checked, and a refused row refuses its list.
#include "core/platform/clock.h"
#include "features/real_estate/data/real_estate_dashboard_model.h"
#include "features/real_estate/data/real_estate_evolution_point_models.h"
#include "features/real_estate/data/real_estate_json.h"
#include "features/real_estate/data/real_estate_project_overview_model.h"
#include "real_estate_json_samples.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTest>

using namespace zantiro;
using namespace zantiro::testing;

namespace {

// The undated rows of activity_data expect this instant, written as local 2026-01-01 09:00. It
// carries no time zone, so it is local time, and changing it means changing those rows too.
const QDateTime kNow(QDate(2026, 1, 1), QTime(9, 0));

// Wraps the text as member "a" of an object, because parseObject reads an object and not a bare
// list. Text that parses to something other than a list comes back as an empty array, since
// toArray does not fail.
QJsonArray parseArray(const QByteArray& text)
{
    return parseObject("{\"a\": " + text + "}").value("a").toArray();
}

// The sample mixes plain numbers with amounts written as text with a decimal comma, such as "20,5"
// and "250,75", and holds a null. It also carries members that fullOverview does not list, such as
// photoUrl, startDate, the costs and unitTypeBreakdown, so reading it shows that they are accepted
// beside the kept ones.
const QByteArray kOverview = R"({"projectId": 4, "projectCode": "P-004", "projectName": "Les Oliviers",
"photoUrl": null, "startDate": "2025-01-01", "plannedEndDate": "2027-01-01", "materialCost": 10,
"serviceCost": "20,5", "laborCost": 30, "nextDueAmount": 1500,
"unitTypeBreakdown": [{"unitType": "S+2", "count": 6, "percent": 60}, {"unitType": "S+3", "count": 4, "percent": "40"}],
"address": "Route de la Marsa", "projectType": "RESIDENTIAL", "ownerName": "Promo Sud", "architect": "A. Ben Ali",
"studyOffice": "BET Nord", "generalContractor": "BTP Cap Bon", "manager": "Sami", "commercialAgent": "Ines",
"description": "Deux blocs", "notes": "RAS", "currency": "TND", "status": "IN_PROGRESS",
"constructionProgressPercent": 35, "estimatedBudget": 2000000, "totalRealCost": 750000.5,
"salesTotal": "250,75", "collectedAmount": 100, "remainingToCollect": 150.75, "estimatedMargin": 50000,
"marginPercent": 12.5, "budgetOverrun": -1250, "unitsSold": 3, "unitsAvailable": 5, "unitsReserved": 2,
"totalUnits": 10, "totalSurfaceArea": 1050.5, "salesRatePercent": 30, "nextDueDate": "2026-02-15"})";

// Expected record for kOverview, built by hand so that it owes nothing to the reader under test.
// Values here and in the sample must change together. The currency is not set because the record
// already starts at TND, the value the sample sends.
RealEstateProjectOverview fullOverview()
{
    RealEstateProjectOverview o;
    o.address = QStringLiteral("Route de la Marsa");
    o.projectType = QStringLiteral("RESIDENTIAL");
    o.ownerName = QStringLiteral("Promo Sud");
    o.architect = QStringLiteral("A. Ben Ali");
    o.studyOffice = QStringLiteral("BET Nord");
    o.generalContractor = QStringLiteral("BTP Cap Bon");
    o.manager = QStringLiteral("Sami");
    o.commercialAgent = QStringLiteral("Ines");
    o.description = QStringLiteral("Deux blocs");
    o.notes = QStringLiteral("RAS");
    o.status = QStringLiteral("IN_PROGRESS");
    o.constructionProgressPercent = 35;
    o.estimatedBudget = 2000000;
    o.totalRealCost = 750000.5;
    // Sent as the text "250,75": the comma is taken as the decimal mark.
    o.salesTotal = 250.75;
    o.collectedAmount = 100;
    o.remainingToCollect = 150.75;
    o.estimatedMargin = 50000;
    o.marginPercent = 12.5;
    // Sent as a negative number and kept with its sign, not clamped to zero.
    o.budgetOverrun = -1250;
    o.unitsSold = 3;
    o.unitsAvailable = 5;
    o.unitsReserved = 2;
    o.totalUnits = 10;
    o.totalSurfaceArea = 1050.5;
    o.salesRatePercent = 30;
    // The sample sends only "2026-02-15", which reads as midnight local time on that day.
    o.nextDueDate = QDateTime(QDate(2026, 2, 15), QTime(0, 0));
    return o;
}

// Contains members that have no counterpart in fullDashboard, such as projectsByStatus, the cost
// totals and totalEstimatedBudget written as "5 000 000" with spaces. They must pass the reader
// without a refusal even though the comparison does not see them.
const QByteArray kDashboard
    = R"({"projectCount": 3, "totalSalesTotal": 900000, "totalCollectedAmount": "400000,5",
"totalRemainingToCollect": 499999.5, "totalEstimatedMargin": 120000, "unitsSoldCount": 12,
"unitsAvailableCount": 30, "unitsReservedCount": 4, "lateScheduleCount": 2, "lateAmountTotal": 8000,
"dueTomorrowScheduleCount": 1, "lowStockWarehouse": true, "prospectCount": 25, "activeProjectCount": 2,
"projectsByStatus": {"PLANNED": 1, "IN_PROGRESS": 2}, "totalEstimatedBudget": "5 000 000",
"averageMarginPercent": 13.3, "totalMaterialCost": 1, "totalServiceCost": 2, "totalLaborCost": 3,
"totalRealCost": 6,
"projectStates": [
 {"projectId": 4, "projectName": "Les Oliviers", "status": "IN_PROGRESS", "estimatedMargin": 50000,
  "marginPercent": 12.5, "constructionProgressPercent": 35, "estimatedBudget": 2000000, "budgetOverrun": null,
  "materialCost": 1, "serviceCost": 2, "laborCost": 3, "totalRealCost": 6, "salesTotal": 7,
  "collectedAmount": 8, "remainingToCollect": 9, "unitsSold": 3, "unitsAvailable": 5, "unitsReserved": 2},
 {"projectId": 5, "projectName": "Jasmins", "estimatedMargin": "70000"}]})";

// Expected record for kDashboard. The comparison covers the whole record, so a value changed in
// the sample needs the same change here.
RealEstateDashboard fullDashboard()
{
    RealEstateDashboard d;
    d.projectCount = 3;
    d.totalSalesTotal = 900000;
    d.totalCollectedAmount = 400000.5;
    d.totalRemainingToCollect = 499999.5;
    d.totalEstimatedMargin = 120000;
    d.unitsSoldCount = 12;
    d.unitsAvailableCount = 30;
    d.unitsReservedCount = 4;
    d.lateScheduleCount = 2;
    d.lateAmountTotal = 8000;
    d.dueTomorrowScheduleCount = 1;
    d.lowStockWarehouse = true;
    d.prospectCount = 25;
    d.activeProjectCount = 2;
    // Each row gives the name, status, estimated margin, margin percent and progress, in that
    // order. The second project sends no status, margin percent or progress, and these stay absent
    // instead of becoming zero, while its margin sent as the text "70000" reads as 70000. The
    // projectId is required in the JSON but is not part of the row.
    d.projectStates = {
        { QStringLiteral("Les Oliviers"), QStringLiteral("IN_PROGRESS"), 50000, 12.5, 35 },
        { QStringLiteral("Jasmins"), std::nullopt, 70000, std::nullopt, std::nullopt },
    };
    return d;
}

// A monthly point of one kind read from JSON, as its label.
QString pointLabel(const QString& kind, const QJsonObject& json)
{
    if (kind == u"financial")
        return RealEstateFinancialEvolutionPointModel::fromJson(json).label();
    if (kind == u"sales")
        return RealEstateSalesEvolutionPointModel::fromJson(json).label();
    if (kind == u"turnover")
        return RealEstateCaEvolutionPointModel::fromJson(json).label();
    // Reached by any kind other than the three tested above. The table uses "forecast" for it, and
    // a misspelt kind would also be read as a cash forecast point.
    return RealEstateCashForecastPointModel::fromJson(json).label();
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name without the suffix, which then runs once per row,
// so the two names must be changed together.
class TestRealEstateFigures : public QObject {
    Q_OBJECT

private slots:
    void overviewReadsEveryField();
    void overviewMembers_data();
    void overviewMembers();
    void alerts_data();
    void alerts();
    void monthlyPoints();
    void monthLabels_data();
    void monthLabels();
    void aRefusedPointFailsTheSeries();

    void dashboardReadsEveryField();
    void dashboardRefusals_data();
    void dashboardRefusals();
    void kpiDeltas_data();
    void kpiDeltas();
    void turnoverByProject();
    void activity_data();
    void activity();
    void aRefusedActivityFailsTheList();
    void activityTypeLabels_data();
    void activityTypeLabels();
};

void TestRealEstateFigures::overviewReadsEveryField()
{
    QCOMPARE(RealEstateProjectOverviewModel::fromJson(parseObject(kOverview)), fullOverview());
}

// Shows which members may be loose and which refuse the whole overview. Each row sends a small
// object and expects either five values joined with "|" or kRefused. Amounts accept text, while
// counts, the project code and the breakdown structure are strict.
void TestRealEstateFigures::overviewMembers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected"); // currency | status | units | margin % | sales total

    // The project id alone is enough. Missing counts and amounts become 0, the currency and status
    // take their defaults, and the margin percent stays absent, so "not given" can be told from
    // zero.
    QTest::newRow("only its project") << QByteArray(R"({"projectId": 4})") << "TND|PLANNED|0|absent|0";
    QTest::newRow("sales total 250,75")
        << QByteArray(R"({"projectId": 4, "salesTotal": "250,75"})") << "TND|PLANNED|0|absent|250.75";
    // A margin that is present but unreadable becomes 0, unlike a missing one, which stays absent.
    // The KPI deltas follow another rule: there, unreadable text gives absent.
    QTest::newRow("margin unreadable")
        << QByteArray(R"({"projectId": 4, "marginPercent": "n/a"})") << "TND|PLANNED|0|0|0";
    // The id 4.7, a date in day/month/year form, unreadable amounts and a breakdown item without
    // type or count are all tolerated here, and the result equals that of the first row.
    QTest::newRow("unkept members loose") << QByteArray(R"({"projectId": 4.7, "startDate": "01/01/2025",
        "materialCost": "x", "nextDueAmount": "y", "unitTypeBreakdown": [{"percent": "z"}]})")
                                          << "TND|PLANNED|0|absent|0";
    QTest::newRow("no project") << QByteArray(R"({"salesTotal": 1})") << kRefused;
    // The count inside a breakdown item must be a number, although the percent beside it may be
    // text, as "40" is in kOverview.
    QTest::newRow("breakdown count as text")
        << QByteArray(R"({"projectId": 4, "unitTypeBreakdown": [{"unitType": "S+1", "count": "2"}]})")
        << kRefused;
    QTest::newRow("breakdown item no object")
        << QByteArray(R"({"projectId": 4, "unitTypeBreakdown": [3]})") << kRefused;
    QTest::newRow("breakdown no list")
        << QByteArray(R"({"projectId": 4, "unitTypeBreakdown": {}})") << kRefused;
    QTest::newRow("project code 42") << QByteArray(R"({"projectId": 4, "projectCode": 42})") << kRefused;
    QTest::newRow("units as text") << QByteArray(R"({"projectId": 4, "totalUnits": "10"})") << kRefused;
}

void TestRealEstateFigures::overviewMembers()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    const QJsonObject object = parseObject(json);
    // The object is parsed before the lambda, so only the model's reading and the formatting run
    // inside it. A refusal then appears as kRefused in place of the joined words, which lets good
    // and refused rows share one comparison.
    QCOMPARE(wordsOrRefused([&] {
        const RealEstateProjectOverview o = RealEstateProjectOverviewModel::fromJson(object);
        return QStringList { o.currency, o.status, describe(o.totalUnits), describe(o.marginPercent),
            describe(o.salesTotal) }
            .join(u'|');
    }),
        expected);
}

// No alert member is required: an empty object gives three zeros. The late amount may be text, so
// "1200,5" reads as 1200.5, but a count or the low stock flag given as text refuses the alerts.
void TestRealEstateFigures::alerts_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QByteArray("{}") << "0|0|0";
    QTest::newRow("values") << QByteArray(R"({"lateScheduleCount": 2, "lateScheduleAmount": "1200,5",
        "dueTomorrowCount": 1, "lowStockWarehouse": true})")
                            << "2|1200.5|1";
    QTest::newRow("low stock as text") << QByteArray(R"({"lowStockWarehouse": "yes"})") << kRefused;
    QTest::newRow("count as text") << QByteArray(R"({"lateScheduleCount": "2"})") << kRefused;
}

void TestRealEstateFigures::alerts()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    const QJsonObject object = parseObject(json);
    // The words hold the two counts and the amount. The low stock flag is not among them; the
    // table checks it through the row where text in its place is refused.
    QCOMPARE(wordsOrRefused([&] {
        const RealEstateProjectAlerts a = RealEstateProjectAlertsModel::fromJson(object);
        return QStringList { describe(a.lateScheduleCount), describe(a.lateScheduleAmount),
            describe(a.dueTomorrowCount) }
            .join(u'|');
    }),
        expected);
}

void TestRealEstateFigures::monthlyPoints()
{
    // The text "1500,5" reads as 1500.5 and a null budget stays absent. The expected points stand
    // in extra parentheses because the commas inside their braces would otherwise split the
    // arguments of the QCOMPARE macro.
    QCOMPARE(RealEstateFinancialEvolutionPointModel::fromJson(parseObject(
                 R"({"year": 2025, "month": 6, "cumulativeRealCost": "1500,5", "estimatedBudget": null})")),
        (RealEstateFinancialEvolutionPoint { 2025, 6, 1500.5, std::nullopt }));
    // A fractional count loses its fraction and is not rounded up: 2.9 reserved gives 2. The third
    // count is not sent and becomes 0.
    QCOMPARE(RealEstateSalesEvolutionPointModel::fromJson(
                 parseObject(R"({"year": 2025, "month": 7, "sold": 3, "reserved": 2.9})")),
        (RealEstateSalesEvolutionPoint { 2025, 7, 3, 2, 0 }));
    // Unreadable text in an amount gives 0 and does not refuse the point.
    QCOMPARE(RealEstateCaEvolutionPointModel::fromJson(parseObject(
                 R"({"year": 2026, "month": 2, "cumulativeCa": 90000, "cumulativeCollected": "abc"})")),
        (RealEstateCaEvolutionPoint { 2026, 2, 90000, 0 }));
    QCOMPARE(RealEstateCashForecastPointModel::fromJson(
                 parseObject(R"({"year": 2026, "month": 3, "expectedCollections": 12000.5})")),
        (RealEstateCashForecastPoint { 2026, 3, 12000.5 }));
}

// The label is a short French month name followed by the year. June and July need four letters,
// Juin and Juil, because three would make them the same. The rows spread over the four kinds of
// point, so each model's label is exercised.
void TestRealEstateFigures::monthLabels_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("label");

    QTest::newRow("March") << "financial" << QByteArray(R"({"year": 2025, "month": 3})") << "Mar 2025";
    QTest::newRow("August") << "sales" << QByteArray(R"({"year": 2024, "month": 8})") << "Août 2024";
    QTest::newRow("December") << "turnover" << QByteArray(R"({"year": 2025, "month": 12})") << "Déc 2025";
    QTest::newRow("February") << "forecast" << QByteArray(R"({"year": 2026, "month": 2})") << "Fév 2026";
    QTest::newRow("June") << "financial" << QByteArray(R"({"year": 2025, "month": 6})") << "Juin 2025";
    QTest::newRow("July") << "financial" << QByteArray(R"({"year": 2025, "month": 7})") << "Juil 2025";
    QTest::newRow("September") << "sales" << QByteArray(R"({"year": 2025, "month": 9})") << "Sept 2025";
    // Outside 1 to 12 the month is neither refused nor wrapped into the next year: its number
    // takes the place of the name, giving "13 2025" here and "0 2025" for month 0.
    QTest::newRow("month 13") << "sales" << QByteArray(R"({"year": 2025, "month": 13})") << "13 2025";
    QTest::newRow("month 0") << "forecast" << QByteArray(R"({"year": 2025, "month": 0})") << "0 2025";
    QTest::newRow("month 4.0") << "forecast" << QByteArray(R"({"year": 2025, "month": 4.0})") << "Avr 2025";
    // The year and month are stricter than the amounts. A missing year, a null year and a month
    // given as text each refuse the point, whereas 4.0 passes because it is a whole number.
    QTest::newRow("no year") << "financial" << QByteArray(R"({"month": 3})") << kRefused;
    QTest::newRow("month as text") << "turnover" << QByteArray(R"({"year": 2025, "month": "3"})") << kRefused;
    QTest::newRow("year null") << "forecast" << QByteArray(R"({"year": null, "month": 3})") << kRefused;
}

void TestRealEstateFigures::monthLabels()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, json);
    QFETCH(QString, label);
    const QJsonObject object = parseObject(json);
    QCOMPARE(wordsOrRefused([&] { return pointLabel(kind, object); }), label);
}

// One bad item refuses the whole list, so a series is not shortened silently. The second point has
// its year as text, and positions count from zero, so the message begins with [1] and then names
// the member.
void TestRealEstateFigures::aRefusedPointFailsTheSeries()
{
    const QJsonArray series = parseArray(R"([{"year": 2025, "month": 1}, {"year": "2025", "month": 2}])");
    const QString refused
        = refusal([&] { rejson::readItems(series, RealEstateSalesEvolutionPointModel::fromJson); });
    QVERIFY2(refused.startsWith(QStringLiteral("[1]: \"year\"")), qPrintable(refused));
}

void TestRealEstateFigures::dashboardReadsEveryField()
{
    QCOMPARE(RealEstateDashboardModel::fromJson(parseObject(kDashboard)), fullDashboard());

    // No dashboard member is required: an empty object reads as a default record, with no rows and
    // the low stock flag off.
    const RealEstateDashboard empty = RealEstateDashboardModel::fromJson(QJsonObject());
    QVERIFY(empty.projectStates.isEmpty());
    QVERIFY(!empty.lowStockWarehouse);
    QCOMPARE(empty, RealEstateDashboard());
}

// The expected messages are prefixes that give the path to the bad member, such as
// "projectStates"[1] for the second row. An empty message means that the JSON must be read without
// a refusal.
void TestRealEstateFigures::dashboardRefusals_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message"); // empty when it reads

    QTest::newRow("status counts as text") << QByteArray(R"({"projectsByStatus": {"PLANNED": "2"}})")
                                           << R"("projectsByStatus"."PLANNED": expected a number)";
    QTest::newRow("status counts null") << QByteArray(R"({"projectsByStatus": {"PLANNED": null}})")
                                        << R"("projectsByStatus"."PLANNED": expected a number)";
    QTest::newRow("status counts as list")
        << QByteArray(R"({"projectsByStatus": [1]})") << R"("projectsByStatus": expected an object)";
    // Null in place of the whole object counts as no statuses and passes, while null as the count
    // of one status is refused by the row above.
    QTest::newRow("status counts null object") << QByteArray(R"({"projectsByStatus": null})") << "";
    QTest::newRow("row without project")
        << QByteArray(R"({"projectStates": [{"projectId": 1}, {"projectName": "B"}]})")
        << R"("projectStates"[1]: "projectId": required member missing)";
    // unitsSold is not kept in the dashboard row, yet its type is still checked. An unkept amount
    // is looser: totalRealCost given as "n/a" passes further down.
    QTest::newRow("row unkept units as text")
        << QByteArray(R"({"projectStates": [{"projectId": 1, "unitsSold": "3"}]})")
        << R"("projectStates"[0]: "unitsSold")";
    QTest::newRow("row status 3") << QByteArray(R"({"projectStates": [{"projectId": 1, "status": 3}]})")
                                  << R"("projectStates"[0]: "status")";
    QTest::newRow("rows not a list") << QByteArray(R"({"projectStates": {}})")
                                     << R"("projectStates": expected a list)";
    QTest::newRow("unkept cost unreadable") << QByteArray(R"({"totalRealCost": "n/a"})") << "";
    QTest::newRow("low stock as number")
        << QByteArray(R"({"lowStockWarehouse": 1})") << R"("lowStockWarehouse")";
}

void TestRealEstateFigures::dashboardRefusals()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const QJsonObject object = parseObject(json);
    const QString refused = refusal([&] { RealEstateDashboardModel::fromJson(object); });
    // The prefix test alone would not do for rows that must pass, because any text starts with an
    // empty string. Those rows therefore compare the refusal with an empty string.
    if (message.isEmpty())
        QCOMPARE(refused, QString());
    else
        QVERIFY2(refused.startsWith(message), qPrintable(refused));
}

// The value is raw JSON pasted after the member name, so text needs its own quotes inside the
// bytes. Empty bytes stand for a member that is left out. Nothing here refuses: what is not a
// number or readable text gives absent, even true.
void TestRealEstateFigures::kpiDeltas_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text 12,5") << QByteArray(R"("12,5")") << "12.5";
    QTest::newRow("text n/a") << QByteArray(R"("n/a")") << kAbsent;
    QTest::newRow("missing") << QByteArray() << kAbsent;
    QTest::newRow("null") << QByteArray("null") << kAbsent;
    QTest::newRow("number") << QByteArray("-3.5") << "-3.5";
    QTest::newRow("true") << QByteArray("true") << kAbsent;
}

void TestRealEstateFigures::kpiDeltas()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    // The same rule for the four deltas.
    using Delta = std::optional<double> RealEstateKpiDeltas::*;
    // Pairs each JSON name with a pointer to the member it should fill, so one loop can check the
    // four. A name read into the wrong member would show up, because each pass sends only that one
    // name.
    const std::pair<const char*, Delta> deltas[] {
        { "caDeltaPercent", &RealEstateKpiDeltas::caDeltaPercent },
        { "collectedDeltaPercent", &RealEstateKpiDeltas::collectedDeltaPercent },
        { "remainingToCollectDeltaPercent", &RealEstateKpiDeltas::remainingToCollectDeltaPercent },
        { "marginDeltaPercent", &RealEstateKpiDeltas::marginDeltaPercent },
    };
    for (const auto& [key, member] : deltas) {
        const QJsonObject json
            = value.isEmpty() ? QJsonObject() : parseObject("{\"" + QByteArray(key) + "\": " + value + "}");
        QCOMPARE(describe(RealEstateKpiDeltasModel::fromJson(json).*member), expected);
    }
}

// The second row sends neither name nor share, which read as an empty name and 0. The order of the
// JSON list is kept.
void TestRealEstateFigures::turnoverByProject()
{
    const QList<RealEstateCaByProject> rows = rejson::readItems(
        parseArray(
            R"([{"projectId": 4, "projectName": "Les Oliviers", "ca": "600000,5", "sharePercent": 66.7},
                       {"projectId": 5, "ca": 300000}])"),
        RealEstateCaByProjectModel::fromJson);
    QCOMPARE(rows,
        (QList<RealEstateCaByProject> {
            { QStringLiteral("Les Oliviers"), 600000.5, 66.7 }, { QString(), 300000, 0 } }));
    // Only the amount is sent. A missing name was accepted just above, so it is the missing
    // projectId that refuses this object.
    QVERIFY(!refusal([] { RealEstateCaByProjectModel::fromJson(parseObject(R"({"ca": 1})")); }).isEmpty());
}

// The date text starts with "utc" or "local", so the rows check the kind of time as well as the
// hour. The user and project may be absent and are quoted when present, while the type and
// description are plain text and become empty when missing.
void TestRealEstateFigures::activity_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected"); // date | type | description | user | project

    QTest::newRow("every member")
        << QByteArray(R"({"date": "2025-12-31T10:15:00Z", "type": "PAIEMENT",
        "description": "Échéance réglée", "user": "ines", "projectName": "Jasmins"})")
        << "utc 2025-12-31 10:15:00.000|PAIEMENT|Échéance réglée|\"ines\"|\"Jasmins\"";
    // A missing or null date takes the time of the clock passed to the reader. A date that is
    // present but unreadable is refused, as the day/month/year row shows, and is not replaced by
    // the current time.
    QTest::newRow("no date is now") << QByteArray(R"({"type": "NOTE"})")
                                    << "local 2026-01-01 09:00:00.000|NOTE||absent|absent";
    QTest::newRow("null date is now")
        << QByteArray(R"({"date": null})") << "local 2026-01-01 09:00:00.000|||absent|absent";
    QTest::newRow("local date") << QByteArray(R"({"date": "2025-12-31 18:00"})")
                                << "local 2025-12-31 18:00:00.000|||absent|absent";
    QTest::newRow("french date") << QByteArray(R"({"date": "31/12/2025"})") << kRefused;
    QTest::newRow("date as number") << QByteArray(R"({"date": 20251231})") << kRefused;
    QTest::newRow("user 3") << QByteArray(R"({"user": 3})") << kRefused;
    // A number as type is turned into the text "3", whereas a number as user refuses the activity
    // in the row above.
    QTest::newRow("type 3 is text") << QByteArray(R"({"date": "2025-12-31", "type": 3})")
                                    << "local 2025-12-31 00:00:00.000|3||absent|absent";
}

void TestRealEstateFigures::activity()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    // A clock held at kNow makes the undated rows repeatable, since the real time would differ at
    // each run.
    const ManualScheduler clock(kNow);
    const QJsonObject object = parseObject(json);
    QCOMPARE(wordsOrRefused([&] {
        const RealEstateActivity a = RealEstateActivityModel::fromJson(object, clock);
        return QStringList { describe(a.date), a.type, a.description, describe(a.user),
            describe(a.projectName) }
            .join(u'|');
    }),
        expected);
}

void TestRealEstateFigures::aRefusedActivityFailsTheList()
{
    const ManualScheduler clock(kNow);
    // readItems hands over one JSON object at a time, while this model also needs a clock. The
    // lambda supplies it, and captures by reference, so the clock must outlive the calls below.
    const auto read = [&](const QJsonObject& json) { return RealEstateActivityModel::fromJson(json, clock); };
    const QJsonArray good = parseArray(R"([{"date": "2025-12-30", "type": "PROJET"}, {"type": "COUT"}])");
    const QList<RealEstateActivity> activities = rejson::readItems(good, read);
    QCOMPARE(activities.size(), 2);
    QCOMPARE(activities.at(0).type, QStringLiteral("PROJET"));
    QCOMPARE(activities.at(1).date, kNow);

    // The bad date sits between two good items, so the expected [1] shows that the position
    // reported is that of the failing item, and that the good ones around it do not save the list.
    const QJsonArray bad = parseArray(R"([{"type": "PROJET"}, {"date": "31/12/2025"}, {"type": "COUT"}])");
    const QString refused = refusal([&] { rejson::readItems(bad, read); });
    QVERIFY2(refused.startsWith(QStringLiteral("[1]: \"date\"")), qPrintable(refused));
}

// The label is looked up from the type code. A code without a label, such as NOTE, is returned
// unchanged, and an empty type stays empty, so an unknown type still shows its code.
void TestRealEstateFigures::activityTypeLabels_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("label");
    QTest::newRow("PROJET") << "PROJET"
                            << "Projet";
    QTest::newRow("UNITE") << "UNITE"
                           << "Unité";
    QTest::newRow("PAIEMENT") << "PAIEMENT"
                              << "Paiement";
    QTest::newRow("DOCUMENT") << "DOCUMENT"
                              << "Document";
    QTest::newRow("COUT") << "COUT"
                          << "Coût";
    QTest::newRow("CONTRAT") << "CONTRAT"
                             << "Contrat";
    QTest::newRow("PROSPECT") << "PROSPECT"
                              << "Prospect";
    QTest::newRow("NOTE") << "NOTE"
                          << "NOTE";
    QTest::newRow("empty") << ""
                           << "";
}

void TestRealEstateFigures::activityTypeLabels()
{
    QFETCH(QString, type);
    QFETCH(QString, label);
    // The record is filled directly, without JSON or a clock, because the label depends only on
    // the type set here.
    RealEstateActivity activity;
    activity.type = type;
    QCOMPARE(activity.typeLabel(), label);
}

int main(int argc, char** argv)
{
    // Set before the tests run, since many expected dates are local times and should not depend on
    // the time zone of the machine.
    useTunisTime();
    QCoreApplication app(argc, argv);
    TestRealEstateFigures test;
    // The result of qExec becomes the exit code: zero when the tests pass, non-zero when one
    // fails.
    return QTest::qExec(&test, argc, argv);
}

#include "test_real_estate_figures.moc"
