// The purchase control: the anomaly readers and request bodies, the holder over a fixed clock
// (its first period, filters, failures and overlapping loads) against the stand-in, and the page
// as a user sees it by width, with its labels, pager, period sheet and "Ouvrir le BE".
#include "purchase_fixture.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/generic_list/recycled_rows.h"
#include "common/widgets/ui_locale.h"
#include "core/network/answer_size_limit.h"
#include "core/network/dio_client.h"
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"
#include "core/ui/date_filter/date_filter_sheet.h"
#include "core/util/json_read.h"
#include "features/analytics/presentation/public/kpi_card.h"
#include "features/purchase/purchase_control/data/purchase_control_models.h"
#include "features/purchase/purchase_control/data/purchase_control_remote_datasource.h"
#include "features/purchase/purchase_control/presentation/purchase_control_page.h"
#include "features/purchase/purchase_control/purchase_control_controller.h"
#include "features/purchase/purchase_control/purchase_control_providers.h"
#include "standin/routes/routes.h"
#include "support/await_task.h"
#include "support/layout_requests.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/time_budget.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

// Lets a test's data table hold an optional text as a column, as aBlankTypeIsNotSent needs. The
// macro specialises a Qt template, so it has to stand at global scope, outside the anonymous
// namespace below.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using State = PurchaseControlState;
const QString kSearch = QStringLiteral("/api/data-quality/receipt-orders/anomalies/search");
const QString kSummary = QStringLiteral("/api/data-quality/receipt-orders/anomalies/summary");

// Text that is not a JSON object comes out as an empty object, without an error. A slip in one of
// the literals below would therefore look like absent fields, not like a parse failure.
QJsonObject parsed(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

struct ControlFixture : PurchaseFixture {
    PurchaseControlController* controller() { return container->notifier(purchaseControlControllerProvider); }
    const State& state() { return controller()->state(); }
    // Loading flags alone are not enough: they describe the current load, while a load that was
    // overtaken may still have a request open. Hence the count of requests in flight as well.
    bool settled()
    {
        return !state().page.isLoading() && !state().summary.isLoading() && inFlight->count == 0;
    }
    // Tests take last() of these lists as the latest request, and compare the sizes to show that
    // nothing was asked twice.
    QList<standin::HttpRequest> searches() const { return server.requestsTo(kSearch, "POST"); }
    QList<standin::HttpRequest> summaries() const { return server.requestsTo(kSummary, "POST"); }
    // Replaces the search answer only; the summary keeps whatever route it has. The answer is
    // fixed, so it carries the same page number whichever page is asked. Tests of paging therefore
    // look at the request and not at the lines that come back.
    void answerSearch(const QByteArray& json)
    {
        server.answerWith("POST", kSearch, standin::Answer::json(200, parsed(json)));
    }
};

// A holder of its own over the fixture's client, its clock fixed on 15 March 2024.
struct FixedClockController {
    // Declared before the controller, which is built with it: members are initialised in this
    // order and destroyed in reverse. The moment is neither the first of the month nor midnight,
    // so both ends of the default period visibly differ from it.
    ManualScheduler clock { QDateTime(QDate(2024, 3, 15), QTime(14, 20)) };
    PurchaseControlController controller;
    // Building the controller is enough to start its first load; no test calls load() for that.
    // The use case comes from the fixture's container, so the fixture is declared first in each
    // test and outlives this object.
    explicit FixedClockController(ControlFixture& f)
        : controller(f.container->read(getPurchaseAnomaliesUseCaseProvider), clock)
    {
    }
    // The same condition as the fixture's, read from this controller. The in-flight count is the
    // fixture's because its client carries the requests.
    bool settled(ControlFixture& f) const
    {
        return !controller.state().page.isLoading() && !controller.state().summary.isLoading()
            && f.inFlight->count == 0;
    }
};

// One line with several oddities that tests depend on: a quantity as text with a decimal comma, a
// severity in lower case, a type outside the three in the drop-down, and zero pages for one
// element. The last is what the pager must still show as "Page 1 / 1".
const QByteArray kOneAnomaly
    = R"({"content":[{"receiptNumber":"BE-2026-0101","receiptDate":"2026-01-05T10:00:00",
    "productReference":"ART-1","productName":"Sucre","warehouseName":"Dépôt central","quantity":"2,5","unitCostHt":0,
    "lineTotalHt":0,"expectedLineTotalHt":5,"gapAmount":5,"anomalyType":"PRICE_DRIFT","severity":"high"}],
    "totalPages":0,"totalElements":1,"number":0})";

// Shows the page in a navigator window of a given width, which decides the form it takes, and
// finds its widgets by object name.
struct OpenControl {
    ControlFixture& f;
    // Borrowed: the window takes ownership through the unique_ptr. It must stay declared before
    // the window, whose initialiser reads it.
    PurchaseControlPage* page;
    NavigatorWindow window;
    OpenControl(ControlFixture& fixture, int width)
        : f(fixture)
        , page(new PurchaseControlPage(*fixture.container))
        , window(std::unique_ptr<QWidget>(page), width)
    {
    }
    // A label that is missing or hidden gives an empty text. Comparing with a non-empty text
    // therefore also checks that the label is shown. Visibility is asked relative to the page, so
    // it does not depend on the window being on screen.
    QString text(const char* name) const
    {
        auto* label = page->findChild<QLabel*>(QLatin1String(name));
        return label && label->isVisibleTo(page) ? label->text() : QString();
    }
    // Searches all descendants and gives null when no widget has both this name and this type, so
    // the result also serves as a test of presence.
    template <class T = QWidget> T* named(const char* name) const
    {
        return page->findChild<T*>(QLatin1String(name));
    }
};

} // namespace

// Each test that needs the server builds its own fixture, so scripted answers do not carry over.
// The interface locale is shared by the whole process: a test that switches to Arabic has to put
// French back. Qt Test runs the slots in declaration order and calls the matching _data slot first
// to fill the rows.
class TestPurchaseControl : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. Setting the locale here keeps the results independent of the
    // machine's own language.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }

    void readsAnAnomalyLeniently();
    void readsTheSummaryCounts_data();
    void readsTheSummaryCounts();
    void aPageWithOtherCountsFails_data();
    void aPageWithOtherCountsFails();
    void aBlankTypeIsNotSent_data();
    void aBlankTypeIsNotSent();
    void theFirstLoadAsksThisMonth();
    void allTypesDropsTheTypeFromPageZero();
    void eitherFailureFailsBoth();
    void anOlderLoadAnsweredLastIsDropped();
    void theStandinFiltersByPeriodAndType();

    void theFormFollowsThePageWidth_data();
    void theFormFollowsThePageWidth();
    void theTableKeepsItsActionsInView_data();
    void theTableKeepsItsActionsInView();
    void labelsAndPager();
    void aFailureShowsInBothAreas_data();
    void aFailureShowsInBothAreas();
    void thePeriodSheetSendsWholeDays_data();
    void thePeriodSheetSendsWholeDays();
    void openingAReceiptOnlySays_data();
    void openingAReceiptOnlySays();
    void savesScreenshots();
    void aShownListStaysIdle_data();
    void aShownListStaysIdle();
    void aLongAnswerKeepsThePageAnswering_data();
    void aLongAnswerKeepsThePageAnswering();
};

void TestPurchaseControl::readsAnAnomalyLeniently()
{
    const PaginatedResponse<PurchaseAnomaly> page = purchaseAnomalyPageFromJson(parsed(kOneAnomaly));
    QCOMPARE(page.content.size(), 1);
    const PurchaseAnomaly& a = page.content.first();
    // The text "2,5" is read with the comma as decimal sign.
    QCOMPARE(a.quantity, 2.5);
    QCOMPARE(a.receiptDate, QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
    QCOMPARE(a.severity, QStringLiteral("high"));
    // A single bad field does not lose the line: the number 101 becomes the text "101", "hier"
    // leaves the date unset, "abc" gives 0, and an absent name is an empty text. The null gap only
    // has to be accepted without an exception.
    const PurchaseAnomaly odd = PurchaseAnomalyModel::fromJson(
        parsed(R"({"receiptNumber":101,"receiptDate":"hier","quantity":"abc","gapAmount":null})"));
    QCOMPARE(odd.receiptNumber, QStringLiteral("101"));
    QVERIFY(!odd.receiptDate);
    QCOMPARE(odd.quantity, 0.0);
    QCOMPARE(odd.productName, QString());
    // A null list counts as an empty page, whereas an object in its place throws, as
    // aPageWithOtherCountsFails shows.
    QCOMPARE(purchaseAnomalyPageFromJson(parsed(R"({"content":null})")).content.size(), 0);
}

void TestPurchaseControl::readsTheSummaryCounts_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<double>("gap");
    // Counts and amounts may both arrive as text; the amount accepts a decimal comma, so "3,5"
    // gives 3.5.
    QTest::newRow("text") << QByteArray(R"({"totalAnomalies":"12","totalGapAmount":"3,5"})") << qint64(12)
                          << 3.5;
    QTest::newRow("fraction cut") << QByteArray(R"({"totalAnomalies":12.7})") << qint64(12) << 0.0;
    // The fraction is cut towards zero: -2.7 gives -2, where rounding down would give -3.
    QTest::newRow("negative cut") << QByteArray(R"({"totalAnomalies":-2.7})") << qint64(-2) << 0.0;
    // Unlike an amount, a count does not accept a comma: "12,5" is not a whole number and gives 0,
    // not 12.
    QTest::newRow("text with comma") << QByteArray(R"({"totalAnomalies":"12,5"})") << qint64(0) << 0.0;
    QTest::newRow("absent") << QByteArray("{}") << qint64(0) << 0.0;
}

void TestPurchaseControl::readsTheSummaryCounts()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, total);
    QFETCH(double, gap);
    const PurchaseAnomalySummary s = PurchaseAnomalySummaryModel::fromJson(parsed(json));
    QCOMPARE(s.totalAnomalies, total);
    QCOMPARE(s.totalGapAmount, gap);
}

void TestPurchaseControl::aPageWithOtherCountsFails_data()
{
    // Qt reads 3.0 as the integer 3: a fraction is what tells a decimal apart.
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("decimal pages") << QByteArray(R"({"content":[],"totalPages":3.5})");
    // The page's own counters are stricter than the summary's: text is refused here, although "12"
    // is accepted as a summary total.
    QTest::newRow("pages as text") << QByteArray(R"({"content":[],"totalPages":"3"})");
    QTest::newRow("number as text") << QByteArray(R"({"content":[],"number":"0"})");
    QTest::newRow("content not a list") << QByteArray(R"({"content":{}})");
}

void TestPurchaseControl::aPageWithOtherCountsFails()
{
    QFETCH(QByteArray, json);
    // The exception is what makes an unreadable answer a failed load; eitherFailureFailsBoth sends
    // the same 3.5 pages through the controller.
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, purchaseAnomalyPageFromJson(parsed(json)));
}

void TestPurchaseControl::aBlankTypeIsNotSent_data()
{
    QTest::addColumn<std::optional<QString>>("type");
    QTest::addColumn<bool>("sent");
    QTest::newRow("none") << std::optional<QString>() << false;
    // An optional that holds a value, though an empty one: a check of has_value() alone would send
    // it.
    QTest::newRow("empty") << std::optional<QString>(QString()) << false;
    QTest::newRow("blanks") << std::optional<QString>(QStringLiteral("  ")) << false;
    QTest::newRow("a type") << std::optional<QString>(QStringLiteral("TOTAL_MISMATCH")) << true;
}

void TestPurchaseControl::aBlankTypeIsNotSent()
{
    QFETCH(std::optional<QString>, type);
    QFETCH(bool, sent);
    // The body is built without a server or a controller, so this checks the rule at its source.
    // Both dates are present in every row; only the type comes and goes.
    const QJsonObject body = PurchaseControlRemoteDatasource::buildBody(
        type, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 15), QTime(23, 59, 59)));
    // Dates go out as local wall time with milliseconds and no zone suffix.
    QCOMPARE(body.value("fromDate").toString(), QStringLiteral("2024-03-01T00:00:00.000"));
    QCOMPARE(body.value("toDate").toString(), QStringLiteral("2024-03-15T23:59:59.000"));
    QCOMPARE(body.contains("anomalyType"), sent);
}

void TestPurchaseControl::theFirstLoadAsksThisMonth()
{
    ControlFixture f;
    FixedClockController held(f);
    // Nothing has asked for a load: the requests counted next come from building the controller
    // alone.
    QTRY_VERIFY(held.settled(f));
    QCOMPARE(f.searches().size(), 1);
    QCOMPARE(f.summaries().size(), 1);
    const standin::HttpRequest search = f.searches().first();
    // The whole object is compared, which also proves that no anomalyType key is sent. From 15
    // March at 14:20 the period runs from the first of the month at 00:00:00 to the end of that
    // same day, not to the end of the month.
    QCOMPARE(search.jsonObject(),
        parsed(R"({"fromDate":"2024-03-01T00:00:00.000","toDate":"2024-03-15T23:59:59.000"})"));
    QCOMPARE(search.queryValue("page"), QStringLiteral("0"));
    QCOMPARE(search.queryValue("size"), QStringLiteral("20"));
    // Both calls must carry the same filters, or the counts would describe other lines than the
    // list.
    QCOMPARE(f.summaries().first().jsonObject(), search.jsonObject());
    // Only the start is compared, since a parameter such as a charset may follow the media type.
    for (const standin::HttpRequest& request : { search, f.summaries().first() })
        QVERIFY(request.header("Content-Type").startsWith("application/json"));
    QCOMPARE(held.controller.state().pageSize, 20);
    QVERIFY(!held.controller.state().anomalyType);
}

void TestPurchaseControl::allTypesDropsTheTypeFromPageZero()
{
    ControlFixture f;
    FixedClockController held(f);
    QTRY_VERIFY(held.settled(f));
    // Moves off page 0 first; otherwise the return to page 0 after a change of type could not be
    // seen. Pages are numbered from zero, and 2 goes out as 2.
    awaitTask(held.controller.load(2));
    QCOMPARE(f.searches().last().queryValue("page"), QStringLiteral("2"));
    awaitTask(held.controller.setAnomalyType(QStringLiteral("UNIT_COST_ZERO")));
    QCOMPARE(
        f.searches().last().jsonObject().value("anomalyType").toString(), QStringLiteral("UNIT_COST_ZERO"));
    QCOMPARE(f.searches().last().queryValue("page"), QStringLiteral("0"));
    awaitTask(held.controller.load(1));
    // No type at all is the "all types" choice. The key has to vanish from both bodies, and the
    // list starts again at page 0 although page 1 was showing.
    awaitTask(held.controller.setAnomalyType(std::nullopt));
    QVERIFY(!f.searches().last().jsonObject().contains("anomalyType"));
    QVERIFY(!f.summaries().last().jsonObject().contains("anomalyType"));
    QCOMPARE(f.searches().last().queryValue("page"), QStringLiteral("0"));
    // The state has to follow the request, since later loads and the pager build on it.
    QCOMPARE(held.controller.state().pageIndex, 0);
}

void TestPurchaseControl::eitherFailureFailsBoth()
{
    ControlFixture f;
    FixedClockController held(f);
    QTRY_VERIFY(held.settled(f));
    // Only the summary fails here, while the search still gets its usual answer. The list is
    // marked as failed all the same, with the very same error.
    f.server.answerWith("POST", kSummary,
        standin::Answer::problem(
            500, QStringLiteral("Internal Server Error"), QStringLiteral("Résumé indisponible.")));
    awaitTask(held.controller.load());
    QVERIFY(held.controller.state().page.hasError());
    QVERIFY(held.controller.state().summary.hasError());
    QCOMPARE(held.controller.state().page.error(), held.controller.state().summary.error());

    // Puts the summary's normal route back, so that in the second half only the search fails. That
    // answer has status 200 but a page count that cannot be read, which must count as a failure
    // just like a 500.
    standin::registerPurchaseControlRoutes(f.server);
    f.answerSearch(R"({"content":[],"totalPages":3.5,"totalElements":0,"number":0})");
    awaitTask(held.controller.load());
    QVERIFY(held.controller.state().page.hasError());
    QVERIFY(held.controller.state().summary.hasError());
}

void TestPurchaseControl::anOlderLoadAnsweredLastIsDropped()
{
    ControlFixture f;
    FixedClockController held(f);
    QTRY_VERIFY(held.settled(f));
    // The older load's answer has one line, while the newer load's page will be empty; the number
    // of lines tells which of the two the state holds.
    f.answerSearch(kOneAnomaly);
    // The first type's search answers a second late; the next type's at once.
    f.server.faults().add(
        standin::Fault { .method = "POST", .path = kSearch, .kind = standin::FaultKind::hold, .seconds = 1 });
    // A QCoro task runs at once up to its first suspension, so the older load is already under way
    // when the next type is set. It is kept, not awaited, to let the two overlap.
    QCoro::Task<> older = held.controller.setAnomalyType(QStringLiteral("UNIT_COST_ZERO"));
    // Gives the search its usual route again, so the second type gets an answer that depends on
    // the period.
    standin::registerPurchaseControlRoutes(f.server);
    awaitTask(held.controller.setAnomalyType(QStringLiteral("TOTAL_MISMATCH")));
    QVERIFY(held.controller.state().page.value());
    QVERIFY(held.controller.state().page.value()->content.isEmpty()); // none in March 2024
    // The overtaken load still has to finish. Only after that, with no request left open, has its
    // late answer had its chance to overwrite the newer state, which the last two checks rule out.
    awaitTask(std::move(older));
    QTRY_COMPARE(f.inFlight->count, 0);
    QCOMPARE(held.controller.state().anomalyType, std::optional<QString>(QStringLiteral("TOTAL_MISMATCH")));
    QVERIFY(held.controller.state().page.value()->content.isEmpty());
}

void TestPurchaseControl::theStandinFiltersByPeriodAndType()
{
    ControlFixture f;
    FixedClockController held(f);
    QTRY_VERIFY(held.settled(f));
    const QDate today = QDate::currentDate();
    const QDate lastMonth = today.addMonths(-1);
    // Only the year and month of lastMonth count. addMonths shortens the day where needed: one
    // month before 31 March is the last day of February, and the period still starts on 1
    // February.
    awaitTask(
        held.controller.setDateRange(QDateTime(QDate(lastMonth.year(), lastMonth.month(), 1), QTime(0, 0)),
            QDateTime(today, QTime(23, 59, 59))));
    const State& state = held.controller.state();
    QVERIFY(state.summary.value());
    // 45 lines at 20 a page make three pages of 20, 20 and 5.
    QCOMPARE(state.summary.value()->totalAnomalies, qint64(45));
    QCOMPARE(state.page.value()->content.size(), 20);
    QCOMPARE(state.page.value()->totalPages, 3);
    QSet<QString> types, severities;
    awaitTask(held.controller.load(2));
    // The types and severities are gathered over all three pages, since a single page need not
    // hold every one of them.
    for (int page = 0; page < 3; ++page) {
        awaitTask(held.controller.load(page));
        for (const PurchaseAnomaly& a : held.controller.state().page.value()->content) {
            types << a.anomalyType;
            severities << a.severity;
        }
    }
    QCOMPARE(types, QSet<QString>({ "UNIT_COST_ZERO", "LINE_TOTAL_ZERO", "TOTAL_MISMATCH" }));
    QCOMPARE(severities, QSet<QString>({ "HIGH", "MEDIUM", "LOW" }));
    awaitTask(held.controller.setAnomalyType(QStringLiteral("UNIT_COST_ZERO")));
    // The type filter reaches the summary as well: 15 of the 45 lines remain, all under the chosen
    // type, and the count of another type falls to zero.
    QCOMPARE(held.controller.state().summary.value()->totalAnomalies, qint64(15));
    QCOMPARE(held.controller.state().summary.value()->unitCostZeroCount, qint64(15));
    QCOMPARE(held.controller.state().summary.value()->lineTotalZeroCount, qint64(0));
}

void TestPurchaseControl::theFormFollowsThePageWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("cardsPerRow");
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("stacked");
    // Narrow pages stack the header and show a list of cards, middle ones a grid, wide ones a
    // table. The width is the page's own, not the screen's.
    QTest::newRow("650") << 650 << 1 << "control_list" << true;
    QTest::newRow("800") << 800 << 2 << "control_grid" << false;
    QTest::newRow("1200") << 1200 << 4 << "control_table" << false;
}

void TestPurchaseControl::theFormFollowsThePageWidth()
{
    QFETCH(int, width);
    QFETCH(int, cardsPerRow);
    QFETCH(QString, list);
    QFETCH(bool, stacked);
    ControlFixture f;
    f.answerSearch(kOneAnomaly);
    OpenControl open(f, width);
    QTRY_VERIFY(f.settled());
    QTRY_VERIFY(open.page->findChild<QWidget*>(list));
    QCOMPARE(open.page->cardsPerRow(), cardsPerRow);
    QCOMPARE(open.page->findChildren<KpiCard*>().size(), 4);
    // The header's layout class tells the two forms apart: a FlowLayout when its parts sit side by
    // side, another one when they are stacked.
    QCOMPARE(bool(dynamic_cast<FlowLayout*>(open.named("control_header")->layout())), !stacked);
    // The four cards fill rows of `cardsPerRow`.
    auto rows = [&open] {
        QSet<int> tops;
        for (int i = 0; i < 4; ++i)
            tops << open.page->findChild<KpiCard*>(QStringLiteral("control_card_%1").arg(i))->y();
        return int(tops.size());
    };
    // Retried because positions are only set once the event loop has run the layout.
    QTRY_COMPARE(rows(), 4 / cardsPerRow);
    if (list == u"control_table") {
        auto* table = open.page->findChild<QTableView*>(list);
        // The columns follow the viewport once its resize is through, later under load.
        const auto content = [table] {
            int width = 0;
            for (int c = 0; c < table->model()->columnCount(); ++c)
                width += table->columnWidth(c);
            return width;
        };
        QTRY_VERIFY(content() >= 1100);
        // The reference and the name share one column, and the quantity is shown with three
        // decimals: "2,5" in the answer becomes "2.500".
        QCOMPARE(table->model()->index(0, 2).data().toString(), QStringLiteral("ART-1 - Sucre"));
        QCOMPARE(table->model()->index(0, 4).data().toString(), QStringLiteral("2.500"));
    }
}

void TestPurchaseControl::theTableKeepsItsActionsInView_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<bool>("wholeYear");
    // 1118: the shell's page at 1366 with the sidebar open.
    QTest::newRow("shell page") << 1118 << false << false;
    QTest::newRow("shell page, Arabic") << 1118 << true << false;
    QTest::newRow("full width") << 1366 << false << false;
    // Lines enough for a vertical scroll bar, which takes its width from the columns' room.
    QTest::newRow("shell page, the year's lines") << 1118 << false << true;
    QTest::newRow("shell page, the year's lines, Arabic") << 1118 << true << true;
}

// The stand-in's lines of this month: long names give way (on more lines), the figures stay whole
// and "Ouvrir le BE" stays in view, with no sideways scrolling.
void TestPurchaseControl::theTableKeepsItsActionsInView()
{
    QFETCH(int, width);
    QFETCH(bool, arabic);
    QFETCH(bool, wholeYear);
    applyUiLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::French, QLocale::France));
    // A failed check returns from the test at once, so the guard is what brings French back for
    // the tests after it, whichever way this one ends.
    const auto french = qScopeGuard([] { applyUiLocale(QLocale(QLocale::French, QLocale::France)); });
    ControlFixture f;
    OpenControl open(f, width);
    // The height is fixed too, so that the number of lines alone decides whether a vertical scroll
    // bar appears.
    open.window.navigator.resize(width, 768);
    QTRY_VERIFY(f.settled());
    const QDate today = QDate::currentDate();
    const QDate from = wholeYear ? today.addYears(-1) : QDate(today.year(), today.month(), 1);
    awaitTask(
        f.controller()->setDateRange(QDateTime(from, QTime(0, 0)), QDateTime(today, QTime(23, 59, 59))));
    QTRY_VERIFY(f.settled());
    auto* table = open.page->findChild<QTableView*>(QStringLiteral("control_table"));
    QTRY_VERIFY(table && table->isVisible() && table->model()->rowCount() > 0);
    if (wholeYear)
        QTRY_VERIFY(table->verticalScrollBar()->isVisible());
    // The columns together fill the viewport exactly: a larger sum would need sideways scrolling,
    // a smaller one would leave a gap. The viewport is already narrowed by the vertical scroll bar
    // where there is one.
    QTRY_COMPARE(table->horizontalHeader()->length(), table->viewport()->width());
    // The table raises this property while it is still measuring its lines; sizes read before it
    // drops are not final.
    QTRY_VERIFY(!table->property("measuring").toBool());
    QVERIFY(!table->horizontalScrollBar()->isVisible());
    // QTableView narrows sizeHintForColumn to protected, while the base class has it public, hence
    // the base pointer for the calls below.
    const QAbstractItemView* view = table;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        // Both edges are checked because Arabic mirrors the columns, so the action would leave the
        // view on the left there. QRect::right() is the last pixel inside: in a viewport 1118
        // wide, a cell that touches the edge ends at 1117.
        const QRect box = table->visualRect(table->model()->index(row, 11));
        QVERIFY2(box.left() >= 0 && box.right() < table->viewport()->width(),
            qPrintable(
                QStringLiteral("row %1: the action at %2..%3").arg(row).arg(box.left()).arg(box.right())));
    }
    // Dates, numbers and figures as wide as they need.
    for (int column : { 0, 1, 4, 5, 6, 7, 8 })
        QVERIFY2(table->columnWidth(column) >= view->sizeHintForColumn(column),
            qPrintable(table->model()->headerData(column, Qt::Horizontal).toString()));
    QVERIFY(table->columnWidth(2) <= 220); // the product takes no more, whatever the room
}

void TestPurchaseControl::labelsAndPager()
{
    ControlFixture f;
    f.answerSearch(kOneAnomaly);
    OpenControl open(f, 650);
    QTRY_VERIFY(f.settled() && open.named("control_anomaly_card"));
    // A type the page does not know gets the same label as the choice of all types.
    QCOMPARE(PurchaseControlPage::typeLabel(QStringLiteral("PRICE_DRIFT")), QStringLiteral("Toutes"));
    QCOMPARE(
        open.page->findChild<QLabel*>(QStringLiteral("control_info_Type"))->text(), QStringLiteral("Toutes"));
    auto* severity = open.named<QLabel>("control_severity");
    // The severity is shown as it was sent, in lower case, and still gets its colour. The colour
    // is read from a property, so the test does not have to inspect a style sheet.
    QCOMPARE(severity->text(), QStringLiteral("high"));
    QCOMPARE(severity->property("severityColor").toString(), QColor(0xE5, 0x39, 0x35).name());
    // The answer says zero pages, and the pager shows one, with neither way open.
    QCOMPARE(open.text("control_page_text"), QStringLiteral("Page 1 / 1"));
    QVERIFY(!open.named<QToolButton>("control_previous_page")->isEnabled());
    QVERIFY(!open.named<QToolButton>("control_next_page")->isEnabled());

    // A middle page: both ways open; the next one asks page 2.
    f.answerSearch(R"({"content":[{"receiptNumber":"BE-1"}],"totalPages":3,"totalElements":41,"number":1})");
    QTest::mouseClick(open.named<QToolButton>("control_refresh"), Qt::LeftButton);
    QTRY_COMPARE(open.text("control_page_text"), QStringLiteral("Page 2 / 3"));
    QVERIFY(open.named<QToolButton>("control_previous_page")->isEnabled());
    QVERIFY(open.named<QToolButton>("control_next_page")->isEnabled());
    QTest::mouseClick(open.named<QToolButton>("control_next_page"), Qt::LeftButton);
    QTRY_COMPARE(f.searches().last().queryValue("page"), QStringLiteral("2"));

    f.answerSearch(R"({"content":[],"totalPages":0,"totalElements":0,"number":0})");
    QTest::mouseClick(open.named<QToolButton>("control_refresh"), Qt::LeftButton);
    QTRY_COMPARE(open.text("control_message"), QStringLiteral("Aucune anomalie détectée."));
    // An empty result hides the pager and leaves the message alone in the list area.
    QVERIFY(!open.named("control_pager")->isVisibleTo(open.page));

    // The type drop-down: "Toutes" first, then the three types; choosing one reloads page 0.
    auto* type = open.named<QComboBox>("control_type");
    QCOMPARE(type->count(), 4);
    QCOMPARE(type->itemText(0), QStringLiteral("Toutes"));
    type->setCurrentIndex(3);
    // QComboBox emits activated only for a choice made by the user. Setting the index from code
    // does not, so the signal is emitted by hand to stand for one.
    emit type->activated(3);
    QTRY_COMPARE(
        f.searches().last().jsonObject().value("anomalyType").toString(), QStringLiteral("TOTAL_MISMATCH"));
    QCOMPARE(f.searches().last().queryValue("page"), QStringLiteral("0"));
    // Lets the last load finish before the fixture it runs on is destroyed.
    QTRY_VERIFY(f.settled());
}

void TestPurchaseControl::aFailureShowsInBothAreas_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("tooLarge");
    QTest::addColumn<QString>("summaryText");
    QTest::addColumn<QString>("listText");
    // The text is taken from the limit's own function, so the expected message follows the limit
    // if that changes.
    const QString tooLarge = AnswerSizeLimit::messageFor(DioClient::kMaxJsonAnswerBytes);
    // The area whose own answer came whole says which answer failed.
    QTest::newRow("search refused") << kSearch << false
                                    << "Erreur résumé: la liste des anomalies n'a pas pu être chargée : "
                                       "Indisponible."
                                    << "Erreur chargement: Indisponible.";
    QTest::newRow("summary refused") << kSummary << false << "Erreur résumé: Indisponible."
                                     << "Erreur chargement: le résumé n'a pas pu être chargé : Indisponible.";
    QTest::newRow("search too large")
        << kSearch << true
        << QStringLiteral("Erreur résumé: la liste des anomalies n'a pas pu être chargée : ") + tooLarge
        << QStringLiteral("Erreur chargement: ") + tooLarge;
}

void TestPurchaseControl::aFailureShowsInBothAreas()
{
    QFETCH(QString, failing);
    QFETCH(bool, tooLarge);
    QFETCH(QString, summaryText);
    QFETCH(QString, listText);
    ControlFixture f;
    // The oversized answer has status 200 and is exactly one byte over the limit. Its size is thus
    // what has to stop it, and the error must say so instead of complaining about its content.
    f.server.answerWith("POST", failing,
        tooLarge ? standin::Answer::raw(
            200, QByteArray(DioClient::kMaxJsonAnswerBytes + 1, ' '), "application/json")
                 : standin::Answer::problem(
                     500, QStringLiteral("Internal Server Error"), QStringLiteral("Indisponible.")));
    OpenControl open(f, 1200);
    QTRY_VERIFY(f.settled());
    QTRY_COMPARE(open.text("control_summary_error"), summaryText);
    // The summary may fail first and show it while the page has yet to hear of the list's failure.
    QTRY_COMPARE(open.text("control_message"), listText);
}

void TestPurchaseControl::thePeriodSheetSendsWholeDays_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("presentation");
    QTest::newRow("dialog") << 1200 << "dateFilterDialog";
    QTest::newRow("bottom sheet") << 800 << "dateFilterBottomSheet";
}

void TestPurchaseControl::thePeriodSheetSendsWholeDays()
{
    QFETCH(int, width);
    QFETCH(QString, presentation);
    ControlFixture f;
    OpenControl open(f, width);
    QTRY_VERIFY(f.settled());
    // Leaves page 0, so that the new period's return to it can be seen in the request.
    awaitTask(f.controller()->load(1));
    // The clock moves after the page was opened. The sheet has to read it when it opens: a date
    // kept from the page's start, 1 January, would make last month December 2025.
    f.scheduler.advance(std::chrono::days(31)); // 1 February 2026: last month is January
    QTest::mouseClick(open.named<QPushButton>("control_period"), Qt::LeftButton);
    // The dialog belongs to the navigator's window, not to the page, so it is looked up from
    // there. It must exist as soon as the click returns; there is no wait.
    QDialog* dialog = open.window.navigator.window()->findChild<QDialog*>(presentation);
    QVERIFY(dialog);
    if (width >= 1024)
        QVERIFY(dialog->width() <= 500 + 2 * 20);
    auto* sheet = dialog->findChild<DateFilterSheet*>();
    QTest::mouseClick(sheet->chip(DateFilterPreset::lastMonth), Qt::LeftButton);
    QTRY_VERIFY(f.settled());
    // The whole last day is included, up to 23:59:59, although the preset was chosen at the very
    // start of February.
    QCOMPARE(f.searches().last().jsonObject(),
        parsed(R"({"fromDate":"2026-01-01T00:00:00.000","toDate":"2026-01-31T23:59:59.000"})"));
    QCOMPARE(f.searches().last().queryValue("page"), QStringLiteral("0"));
    QCOMPARE(open.named<QPushButton>("control_period")->toolTip(), QStringLiteral("01/01/2026 - 31/01/2026"));
}

void TestPurchaseControl::openingAReceiptOnlySays_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the row's action") << "click";
    QTest::newRow("Enter on the row") << "Enter";
    QTest::newRow("Space on the row") << "Space";
}

void TestPurchaseControl::openingAReceiptOnlySays()
{
    ControlFixture f;
    f.answerSearch(kOneAnomaly);
    OpenControl open(f, 1200);
    QTRY_VERIFY(f.settled() && open.named("control_table"));
    auto* table = open.named<QTableView>("control_table");
    QTRY_VERIFY(table->isVisible());
    // The depth of the navigator is kept to show at the end that only a message appeared and no
    // page was opened.
    const int pages = open.window.navigator.depth();
    QFETCH(QString, how);
    if (how == u"click") {
        const QModelIndex action = table->model()->index(0, 11);
        QCOMPARE(action.data(Qt::ToolTipRole).toString(), QStringLiteral("Ouvrir le BE"));
        // The action is a cell of the table and not a button of its own, so the click goes to the
        // viewport at the middle of that cell.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(action).center());
    } else {
        table->setFocus();
        QTRY_VERIFY(table->hasFocus());
        // Taking the focus has to be enough to make a row current; without one, Enter and Space
        // would have nothing to act on.
        QVERIFY(table->currentIndex().isValid());
        QTest::keyClick(table, how == u"Enter" ? Qt::Key_Return : Qt::Key_Space);
    }
    // The message names the receipt to open and the line to correct, built from the answer's
    // number, reference and name. All three ways must lead to the same text.
    QTRY_COMPARE(shownSnackbar(open.page),
        QStringLiteral("Ouvrir le BE BE-2026-0101 puis corriger la ligne ART-1 - Sucre"));
    QCOMPARE(open.window.navigator.depth(), pages);
}

void TestPurchaseControl::savesScreenshots()
{
    for (const bool arabic : { false, true }) {
        applyUiLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::French, QLocale::France));
        const QString lang = arabic ? QStringLiteral("ar") : QStringLiteral("fr");
        // One width for each form of the page: table, grid and list. Each picture gets a fresh
        // fixture, so nothing carries over from the one before.
        for (const int width : { 1366, 900, 600 }) {
            ControlFixture f;
            OpenControl open(f, width);
            open.window.navigator.resize(width, 768);
            QTRY_VERIFY(f.settled());
            // The stand-in's demo lines are of this month by the real calendar.
            const QDate today = QDate::currentDate();
            awaitTask(
                f.controller()->setDateRange(QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)),
                    QDateTime(today, QTime(23, 59, 59))));
            // Laying out one widget may post a layout request for another, so the queue is emptied
            // several times before the picture is taken.
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
            }
            QVERIFY(open.window.navigator.grab().save(
                QDir(testOutputDir())
                    .filePath(QStringLiteral("purchase_control_%1_%2.png").arg(lang).arg(width))));
        }
    }
    // The locale outlives this test, and the ones after it start from French.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

void TestPurchaseControl::aShownListStaysIdle_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("list") << 650;
    QTest::newRow("grid") << 800;
    QTest::newRow("table") << 1200;
}

// Once its lines are shown the page posts itself no more layout work, in each of its forms.
void TestPurchaseControl::aShownListStaysIdle()
{
    QFETCH(int, width);
    ControlFixture f;
    QJsonArray rows;
    // Sixty lines on one page, three times the usual page size, with long names that may wrap.
    for (int i = 0; i < 60; ++i)
        rows.append(QJsonObject { { "receiptNumber", QStringLiteral("BE-%1").arg(i) },
            { "productName", QStringLiteral("Sucre en poudre de canne %1").arg(i) }, { "severity", "high" },
            { "quantity", 2 } });
    f.server.answerWith("POST", kSearch,
        standin::Answer::json(200,
            QJsonObject {
                { "content", rows }, { "totalPages", 1 }, { "totalElements", 60 }, { "number", 0 } }));
    OpenControl open(f, width);
    QTRY_VERIFY(f.settled());
    // Either form will do: the list and the grid show cards, the wide page a table.
    QTRY_VERIFY(open.named("control_anomaly_card") || open.named("control_table"));
    // Any request counted after things have settled means that a layout keeps triggering itself,
    // which would use processor time for as long as the page is open.
    QCOMPARE(layoutRequestsOnceSettled(open.page), 0);
}

void TestPurchaseControl::aLongAnswerKeepsThePageAnswering_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("table") << 1118;
    QTest::newRow("list") << 650;
    QTest::newRow("grid") << 800;
}

// A refresh answered with 15,000 lines (about 7 MB): a timer of 20 ms keeps ticking while the page
// fills, and the first and the last line can be reached.
void TestPurchaseControl::aLongAnswerKeepsThePageAnswering()
{
    QFETCH(int, width);
    constexpr int kLines = 15'000;
    ControlFixture f;
    OpenControl open(f, width);
    open.window.navigator.resize(width, 768);
    // The first load must be over before the measuring starts, so that only the refresh is
    // counted.
    QTRY_VERIFY(f.settled());
    QJsonArray rows;
    // Names repeat every 800 lines and references every 977, so neighbouring lines differ and
    // their texts have to be measured on their own.
    for (int i = 0; i < kLines; ++i)
        rows.append(QJsonObject { { "receiptNumber", QStringLiteral("BE-%1").arg(i + 1) },
            { "receiptDate", "2026-01-05T10:00:00" },
            { "productReference", QStringLiteral("ART-%1").arg(i % 977) },
            { "productName",
                QStringLiteral("Concentré de tomate double %1 g, carton de douze").arg(i % 800) },
            { "warehouseName", QStringLiteral("Dépôt central %1").arg(i % 5) }, { "quantity", 2 + i % 40 },
            { "unitCostHt", 0 }, { "lineTotalHt", 0 }, { "expectedLineTotalHt", 12.9 + i % 50 },
            { "gapAmount", 12.9 + i % 50 }, { "anomalyType", "UNIT_COST_ZERO" },
            { "severity", i % 2 ? "HIGH" : "LOW" } });
    // Written once here, so the stand-in's own writing is not counted against the page.
    const QByteArray answer = QJsonDocument(
        QJsonObject { { "content", rows }, { "totalPages", 1 }, { "totalElements", kLines },
            { "number", 0 } }).toJson(QJsonDocument::Compact);
    f.server.answerWith("POST", kSearch, standin::Answer::raw(200, answer, "application/json"));

    // The gaps between ticks in this thread's processor time: a slice of work that keeps the event
    // loop counts whole, time the machine gave to other processes does not.
    QObject context;
    std::chrono::microseconds lastTick = threadCpuTime();
    std::chrono::microseconds longest { 0 };
    // Declared after the values its slot writes to, so it is destroyed before them, even when a
    // failed check leaves the test early.
    QTimer tick;
    // Keeps the largest gap between two ticks. With ticks at 5, 9 and 210 ms of processor time the
    // longest is 201: one slice of work that held the loop. The first gap counts from just before
    // the click, so work done inside the click itself is included.
    QObject::connect(&tick, &QTimer::timeout, &context, [&] {
        const std::chrono::microseconds now = threadCpuTime();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    tick.start(20);
    QTest::mouseClick(open.named<QToolButton>("control_refresh"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(f.settled(), 120'000);
    // Follows the page's own threshold for its wide form, so each width looks for the widget that
    // is really used. Below it, the list and the grid both run on RecycledRows.
    QAbstractItemView* table
        = width >= PurchaseControlPage::kWideFrom ? open.named<QTableView>("control_table") : nullptr;
    auto* cards = table ? nullptr : open.page->findChild<RecycledRows*>();
    QVERIFY(table || cards);
    // Waited for as long as the machine takes; how long the event loop was kept is judged below.
    if (table)
        QTRY_VERIFY_WITH_TIMEOUT(table->isVisible() && !table->property("measuring").toBool(), 120'000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(cards->isVisible() && open.named("control_anomaly_card"), 120'000);
    QCOMPARE(open.text("control_page_text"), QStringLiteral("Page 1 / 1"));
    // Stopped before the verdict, so the scrolling below does not count towards the longest gap.
    tick.stop();
    const qint64 longestMs = std::chrono::duration_cast<std::chrono::milliseconds>(longest).count();
    QVERIFY2(longestMs < timeBudgetMs(250),
        qPrintable(QStringLiteral("the event loop was kept %1 ms of processor time").arg(longestMs)));

    // The first and the last line, brought on screen.
    for (const int line : { 0, kLines - 1 }) {
        // Lines count from zero and receipt numbers from one: the last line, 14,999, is BE-15000.
        const QString number = QStringLiteral("BE-%1").arg(line + 1);
        if (table) {
            QCOMPARE(table->model()->rowCount(), kLines);
            const QModelIndex cell = table->model()->index(line, 1);
            table->scrollTo(cell);
            QCOMPARE(cell.data().toString(), number);
            // The cell's rectangle is read again at each try, since row heights may still change
            // after the scroll. The whole cell must lie inside the viewport, not just a part of
            // it.
            QTRY_VERIFY2(table->viewport()->rect().contains(table->visualRect(cell)),
                qPrintable(QStringLiteral("line %1 at %2+%3 in %4")
                               .arg(line)
                               .arg(table->visualRect(cell).top())
                               .arg(table->visualRect(cell).height())
                               .arg(table->viewport()->height())));
        } else {
            const bool grid = open.named("control_grid");
            QCOMPARE(cards->count(), grid ? kLines / 2 : kLines);
            // No scrolling is asked for here: rowWidget itself has to bring the row into view,
            // which the last check of this branch confirms.
            QWidget* row = cards->rowWidget(grid ? line / 2 : line);
            QVERIFY(row);
            QStringList shown;
            // A grid row has a number label on each of its two cards, so all the visible ones are
            // gathered and the wanted number may be on either. Hidden labels are left out, so they
            // cannot satisfy the check.
            for (const QLabel* label : row->findChildren<QLabel*>(QStringLiteral("control_card_number")))
                if (label->isVisibleTo(row))
                    shown << label->text();
            QVERIFY2(shown.contains(number), qPrintable(shown.join(u", ")));
            // Overlap is enough here, unlike for the table's cell: a row of cards may be only
            // partly in view.
            QVERIFY(cards->viewport()->rect().intersects(row->geometry()));
        }
    }
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// code moc generates for the test class, needed because a class with Q_OBJECT is defined in a
// source file and not in a header.
QTEST_MAIN(TestPurchaseControl)
#include "test_purchase_control.moc"
