// The real-estate dashboard: the chart rules (scale, compact labels, positions, donut), then the
// page against the stand-in (its six reads, the latest load, the figures, alerts, exports).
#include "common/charts/chart_view.h"
#include "common/widgets/ui_locale.h"
#include "core/network/answer_size_limit.h"
#include "core/network/dio_client.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "core/ui/platform/file_saver.h"
#include "core/ui/platform/pdf_print_service.h"
#include "core/util/module_loader.h"
#include "features/real_estate/presentation/dashboard/dashboard_chart_math.h"
#include "features/real_estate/presentation/dashboard/dashboard_charts.h"
#include "features/real_estate/presentation/dashboard/real_estate_dashboard_page.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/fake_platform.h"
#include "support/list_probe.h"
#include "support/settled.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using Load = RealEstateDashboardPage::Load;

// Before its first use: a compiler that optimises instantiates Qt's default at that use.
Q_DECLARE_METATYPE(DashboardScale)

namespace {

// Route of the main figures and also the prefix of the others: tests append parts such as
// "/activity" or "/export.csv" to it when they look up requests or build faults.
const QString kDashboard = QStringLiteral("/api/real-estate/projects/dashboard");

// French number formatting groups thousands with no-break spaces (U+202F or U+00A0), which look
// like ordinary ones and make a comparison fail. Both become plain spaces, so expected texts can
// be typed as "40 000,000 TND". The text is taken by value, so the caller's string keeps its
// spaces.
QString plain(QString text)
{
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

// First card under root whose title matches exactly, or null. The title is the translated text, so
// it matches only while the page is in the language of the caller's literal.
RealEstateKpiCard* cardOf(QWidget* root, const QString& title)
{
    for (RealEstateKpiCard* card : root->findChildren<RealEstateKpiCard*>())
        if (card->params().title == title)
            return card;
    return nullptr;
}

// Gives -1 when no tile has the label, so that a missing tile is not taken for one that shows
// zero.
int countOf(QWidget* root, const QString& label)
{
    for (MiniCount* count : root->findChildren<MiniCount*>())
        if (count->label() == label)
            return count->count();
    return -1;
}

// Whole: one line as wide as its text, or wrapped lines as tall as they need.
bool shownWhole(const QLabel* label)
{
    // The contents rectangle leaves out the frame, which the text cannot use.
    const int room = label->contentsRect().width();
    if (!label->wordWrap())
        return label->fontMetrics().horizontalAdvance(label->text()) <= room;
    // The width test catches a word too long to be broken; heightForWidth then gives the height
    // that the wrapped lines need at the label's present width.
    return label->width() >= label->minimumSizeHint().width()
        && label->height() >= label->heightForWidth(label->width());
}

} // namespace

// Chart rules are tested on free functions and on chart widgets built directly; page tests go
// through openPage() and wait on the page's load state. Qt Test runs init() and cleanup() around
// each data row too, so a row starts with its own server, container and folder, and faults set in
// one row do not reach the next.
class TestRealEstateDashboard : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. The expected texts are mostly French literals, so French
    // is the resting language: the tests that switch to Arabic set French again as their last
    // step.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init();
    void cleanup();

    void compactAmount_data();
    void compactAmount();
    void scale_data();
    void scale();
    void labelPositions_data();
    void labelPositions();
    void donut();
    void forecastMonthsReadWhole_data();
    void forecastMonthsReadWhole();
    void donutStandsBesideFrom361_data();
    void donutStandsBesideFrom361();
    void topFiveAndAlerts();

    void thePageShowsTheServersFigures();
    void oneFailingReadFailsTheLoad();
    void anAnswerTooLargeLeavesTheOthers_data();
    void anAnswerTooLargeLeavesTheOthers();
    void onlyTheLatestLoadShows();
    void exports_data();
    void exports();
    void amountsAndNamesShowWhole_data();
    void amountsAndNamesShowWhole();
    void chartsReadInTheLanguagesDirection_data();
    void chartsReadInTheLanguagesDirection();
    void withoutTheChartsModuleThePageShowsTheRest();

    void screenshots();

private:
    // The window takes ownership of the page; the returned pointer is a plain view of it, good
    // until cleanup() resets m_window or openPage() is called again. The page starts loading
    // without a further call, so a fault meant for the first load has to be added before this.
    RealEstateDashboardPage* openPage(int width = 1366)
    {
        auto* page = new RealEstateDashboardPage(*m_f->container);
        m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(page), width);
        m_window->navigator.resize(width, 768);
        return page;
    }

    // Holds the server and the container the page is built on. It is declared before the window
    // because members are destroyed in reverse order, and the page has to go before its container;
    // cleanup() keeps the same order explicitly.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<NavigatorWindow> m_window;
    // The container gets pointers to these two fakes, so they are members that outlive it. They
    // are the same objects for the whole run, which is why init() has to empty them.
    FakeFileSaver m_saver;
    FakePdfPrintService m_printer;
    std::unique_ptr<QTemporaryDir> m_folder;
};

// Prepares the surroundings but opens no page: tests first add their faults or change the
// language, then call openPage().
void TestRealEstateDashboard::init()
{
    m_f = std::make_unique<AppFixture>();
    m_f->storeDemoAdminToken();
    // Assigning a fresh value clears what the last test left (the next path, the asked count, the
    // suggested name) while the object keeps its address.
    m_saver = {};
    m_printer.jobs.clear();
    m_printer.failure.reset();
    m_folder = std::make_unique<QTemporaryDir>();
    // The casts hand over a pointer to the interface, the type the page's code asks the provider
    // for, not a pointer to the fake. Both overrides are in place before a page can read the
    // providers.
    m_f->container->overrideWithValue(fileSaverProvider, static_cast<FileSaver*>(&m_saver));
    m_f->container->overrideWithValue(pdfPrintServiceProvider, static_cast<PdfPrintService*>(&m_printer));
}

// Tears down in a fixed order: wait for the answers, drop the window, run the pending deletions,
// then drop the fixture. The result of the wait is checked last, because a failing QVERIFY returns
// at once and would skip the teardown.
void TestRealEstateDashboard::cleanup()
{
    // Status 0 marks a request that has no answer yet. Waiting here keeps a read in flight from
    // outliving the page and the server it belongs to.
    const bool settled = QTest::qWaitFor([&] {
        return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
    });
    m_window.reset();
    // Objects released with deleteLater() normally wait for the event loop. They are deleted now,
    // while the container they may still use exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_f.reset();
    QVERIFY(settled);
}

// --- Chart rules ---------------------------------------------------------------------------------

void TestRealEstateDashboard::compactAmount_data()
{
    // The rows stand around the limits of the three forms: whole number, thousands without a
    // decimal, millions with one. 1,250,000 is 1.25 million, exactly half way, and has to go up to
    // 1.3, where rounding half to even would give 1.2. A negative amount picks its form by its
    // size: -2,500,000 compared with its sign would fall below each limit and stay unshortened.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("999") << 999.0 << "999";
    QTest::newRow("1000") << 1000.0 << "1k";
    QTest::newRow("1500, no decimal for thousands") << 1500.0 << "2k";
    QTest::newRow("1250000") << 1'250'000.0 << "1.3M";
    QTest::newRow("2500000") << 2'500'000.0 << "2.5M";
    QTest::newRow("-12400 keeps its sign") << -12'400.0 << "-12k";
    QTest::newRow("-2500000 is tested on its size") << -2'500'000.0 << "-2.5M";
    QTest::newRow("950") << 950.0 << "950";
}

void TestRealEstateDashboard::compactAmount()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(dashboardCompactAmount(value), expected);
}

void TestRealEstateDashboard::scale_data()
{
    // The expected scale is written as bottom, top, step. With a greatest value of 400 the top is
    // 460, which is 15 % of headroom.
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<DashboardScale>("expected");
    QTest::addColumn<QList<double>>("grid");
    // With nothing above zero the top falls back to 1, so the axis keeps a height and a step that
    // can be divided by.
    QTest::newRow("all zeros") << QList<double> { 0, 0, 0 } << DashboardScale { 0, 1, 1 }
                               << QList<double> { 0, 1 };
    QTest::newRow("none") << QList<double> {} << DashboardScale { 0, 1, 1 } << QList<double> { 0, 1 };
    QTest::newRow("a greatest of 400") << QList<double> { 100, 400, 250 } << DashboardScale { 0, 460, 100 }
                                       << QList<double> { 0, 100, 200, 300, 400 };
    // Grid values are multiples of the step inside the range, not steps counted from the bottom:
    // from -150 with a step of 100 the first is -100, and 500 is left out because it lies above
    // 460.
    QTest::newRow("a negative value lowers the start") << QList<double> { -150,
        400 } << DashboardScale { -150, 460, 100 } << QList<double> { -100, 0, 100, 200, 300, 400 };
    QTest::newRow("only negatives") << QList<double> { -3 } << DashboardScale { -3, 1, 1 }
                                    << QList<double> { -3, -2, -1, 0, 1 };
}

// Compares the scale field by field, then the grid values drawn from that same scale, so a wrong
// step shows up in both places.
void TestRealEstateDashboard::scale()
{
    QFETCH(QList<double>, values);
    QFETCH(DashboardScale, expected);
    QFETCH(QList<double>, grid);
    const DashboardScale scale = dashboardScale(values);
    QCOMPARE(scale.bottom, expected.bottom);
    QVERIFY(qFuzzyCompare(scale.top, expected.top));
    QVERIFY(qFuzzyCompare(scale.step, expected.step));
    const QList<double> shown = dashboardGridValues(scale);
    // Sizes first: the loop below indexes both lists with the same counter.
    QCOMPARE(shown.size(), grid.size());
    // qFuzzyCompare is relative, so a tiny rounding residue never counts as equal to 0, and the
    // grids here contain 0. Adding 1 to both sides gives it a size to compare against.
    for (qsizetype i = 0; i < grid.size(); ++i)
        QVERIFY2(qFuzzyCompare(1 + shown.at(i), 1 + grid.at(i)), qPrintable(QString::number(shown.at(i))));
}

// Seven is the last count at which all points are named; from eight on it is one in two, starting
// at the first. With 12 months the last label is therefore position 10, and the twelfth month
// stays unnamed.
void TestRealEstateDashboard::labelPositions_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("12 months: every second") << 12 << QList<int> { 0, 2, 4, 6, 8, 10 };
    QTest::newRow("7 points: all") << 7 << QList<int> { 0, 1, 2, 3, 4, 5, 6 };
    QTest::newRow("8 points: every second") << 8 << QList<int> { 0, 2, 4, 6 };
    QTest::newRow("none") << 0 << QList<int> {};
}

// Checks the rule twice, once as a free function and once through the chart, so that a chart with
// a thinning of its own would fail even if the function is right. The row with 0 points also
// builds a chart from an empty list.
void TestRealEstateDashboard::labelPositions()
{
    QFETCH(int, count);
    QFETCH(QList<int>, expected);
    QCOMPARE(dashboardLabelPositions(count), expected);
    QList<RealEstateCaEvolutionPoint> points;
    for (int i = 0; i < count; ++i)
        points.append(
            { .year = 2025, .month = i % 12 + 1, .cumulativeCa = 1000.0 * i, .cumulativeCollected = 0 });
    CaEvolutionChart chart(points);
    QCOMPARE(chart.bottomPositions(), expected);
    // Position 0 is month 1 of 2025; the text is compared in one row because it depends on the
    // point and not on the count.
    if (count == 12)
        QCOMPARE(chart.bottomLabels().first(), QStringLiteral("Jan 2025"));
}

// The same six months at two widths. When there is no room for a label under each bar, whole
// labels are dropped instead of shortened: 6 become 3, each standing for two months.
void TestRealEstateDashboard::forecastMonthsReadWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("labels");
    const QStringList every { "Sept 2027", "Oct 2027", "Nov 2027", "Déc 2027", "Jan 2028", "Fév 2028" };
    QTest::newRow("wide card, every month") << 900 << every;
    // The card beside the open sidebar at 1366 once showed "Jan 2…" under every bar.
    QTest::newRow("the card at 1366 with the sidebar open")
        << 340 << QStringList { "Sept 2027", "Nov 2027", "Jan 2028" };
}

// Shows a real chart, since the choice of labels depends on the laid-out width, then measures the
// texts against the space they have.
void TestRealEstateDashboard::forecastMonthsReadWhole()
{
    QFETCH(int, width);
    QFETCH(QStringList, labels);
    QList<RealEstateCashForecastPoint> points;
    // Six months running over a new year: i = 0 gives (8 + 0) % 12 + 1 = 9, September 2027; i = 3
    // gives 12; i = 4 wraps to 1, which is why the year changes there.
    for (int i = 0; i < 6; ++i)
        points.append(
            { .year = i < 4 ? 2027 : 2028, .month = (8 + i) % 12 + 1, .expectedCollections = 1000.0 * i });
    CashForecastChart chart(points);
    chart.resize(width, 300);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // Retried, because the thinning follows the layout and may come after the first paint.
    QTRY_COMPARE(chart.bottomLabels(), labels);
    // Each label has the room of the months it stands for, once the chart is laid out.
    auto* view = qobject_cast<QChartView*>(chart.chartView());
    QVERIFY(view);
    // Measured in the axis's own label font; the widget's font could be of another size and make
    // the check meaningless.
    const QFontMetrics metrics(view->chart()->axes(Qt::Horizontal).first()->labelsFont());
    const auto fits = [&] {
        // Plot width per month times the months per label. The second division is between integers
        // and comes out exact here: 6 / 6 = 1 month per label on the wide card, 6 / 3 = 2 on the
        // narrow one.
        const double room
            = view->chart()->plotArea().width() / points.size() * (points.size() / labels.size());
        return std::ranges::all_of(
            labels, [&](const QString& label) { return metrics.horizontalAdvance(label) < room; });
    };
    // The plot area can still move after the labels are right, so the fit is retried as well.
    QTRY_VERIFY(fits());
}

void TestRealEstateDashboard::donut()
{
    // Eight projects, one more than there are colours. P0 stands exactly on the 8 % limit for a
    // title, the others just below it at 7.9, and P1 has no turnover.
    QList<RealEstateCaByProject> rows;
    for (int i = 0; i < 8; ++i)
        rows.append({ .projectName = QStringLiteral("P%1").arg(i),
            .ca = i == 1 ? 0.0 : 1000.0,
            .sharePercent = i == 0 ? 8.0 : 7.9 });
    CaByProjectDonut donut(rows);
    const QList<QColor> colours = donut.sectionColours();
    // The palette has seven colours and starts again: the eighth section takes the first one's.
    QCOMPARE(colours.at(7), colours.at(0));
    QCOMPARE(colours.at(0), QColor(0x00, 0x7C, 0xF0));
    QCOMPARE(colours.at(6), QColor(0x64, 0x74, 0x8B));
    QCOMPARE(donut.sectionValues().at(1), 0.0001); // no turnover: a hair-thin section
    QCOMPARE(donut.sectionTitles().at(0), QStringLiteral("8%"));
    QCOMPARE(donut.sectionTitles().at(2), QString()); // below 8 %
    QCOMPARE(donut.legendLines().size(), 8);
    // The legend rounds 7.9 to "8%", while the section title is decided on the unrounded share:
    // P2, also at 7.9, has no title above. Amounts in dinars carry three decimals.
    QCOMPARE(plain(donut.legendLines().at(1)), QStringLiteral("P1 8% (0,000 TND)"));
    // With no rows each of the three charts puts a sentence of its own in the place of the
    // drawing.
    CaByProjectDonut empty({});
    QCOMPARE(empty.findChild<QLabel*>(QStringLiteral("chart_empty"))->text(),
        QStringLiteral("Aucune vente enregistrée"));
    CashForecastChart forecast({});
    QCOMPARE(forecast.findChild<QLabel*>(QStringLiteral("chart_empty"))->text(),
        QStringLiteral("Aucune échéance à venir"));
    CaEvolutionChart evolution({});
    QCOMPARE(
        evolution.findChild<QLabel*>(QStringLiteral("chart_empty"))->text(), QStringLiteral("Aucune donnée"));
}

// The two widths on either side of the limit: 360 still puts the legend below, one pixel more puts
// it beside.
void TestRealEstateDashboard::donutStandsBesideFrom361_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("beside");
    QTest::newRow("360: below") << 360 << false;
    QTest::newRow("361: beside") << 361 << true;
}

// The side is chosen when the widget is laid out at its width, so the donut is resized before it
// is shown and the answer is retried.
void TestRealEstateDashboard::donutStandsBesideFrom361()
{
    QFETCH(int, width);
    QFETCH(bool, beside);
    CaByProjectDonut donut({ { .projectName = QStringLiteral("A"), .ca = 10, .sharePercent = 100 } });
    donut.resize(width, 400);
    donut.show();
    QTRY_COMPARE(donut.isLegendBeside(), beside);
}

void TestRealEstateDashboard::topFiveAndAlerts()
{
    // Seven projects for five places. All margins are 100 except P3's 900, so P3 moves to the
    // front and the rest shows how ties are treated; P5 and P6 drop out.
    QList<RealEstateProjectState> states;
    for (int i = 0; i < 7; ++i) {
        RealEstateProjectState state;
        state.projectName = QStringLiteral("P%1").arg(i);
        state.estimatedMargin = i == 3 ? 900.0 : 100.0;
        states.append(state);
    }
    const QList<RealEstateProjectState> top = topMarginProjects(states);
    QStringList names;
    for (const RealEstateProjectState& state : top)
        names << state.projectName;
    QCOMPARE(names, (QStringList { "P3", "P0", "P1", "P2", "P4" })); // equal margins keep the server's order

    // A count of 1 takes the singular. Stock is not low here, so there are two alerts and the
    // payment due tomorrow moves up to index 1.
    RealEstateDashboard one;
    one.lateScheduleCount = 1;
    one.lateAmountTotal = 40'000;
    one.dueTomorrowScheduleCount = 1;
    QCOMPARE(dashboardAlerts(one).size(), 2);
    QCOMPARE(plain(dashboardAlerts(one).at(0)), QStringLiteral("1 échéance en retard — 40 000,000 TND"));
    QCOMPARE(dashboardAlerts(one).at(1), QStringLiteral("1 paiement attendu demain"));
    RealEstateDashboard three;
    three.lateScheduleCount = 3;
    three.lateAmountTotal = 1'500.5;
    three.dueTomorrowScheduleCount = 3;
    three.lowStockWarehouse = true;
    // Joined into one text so that a single comparison covers the plurals, the number of alerts
    // and their order: late, stock, tomorrow.
    QCOMPARE(plain(dashboardAlerts(three).join(QLatin1Char('|'))),
        QStringLiteral("3 échéances en retard — 1 500,500 TND|Stock chantier faible sur au moins un entrepôt|"
                       "3 paiements attendus demain"));
    // Zero counts give no alert at all, not a line saying "0".
    QVERIFY(dashboardAlerts(RealEstateDashboard {}).isEmpty());
}

// --- The page ------------------------------------------------------------------------------------

void TestRealEstateDashboard::thePageShowsTheServersFigures()
{
    RealEstateDashboardPage* page = openPage();
    // Waits for the end of loading and not for success: a failed load then stops at the next line
    // with the page's own error text, instead of running into the timeout.
    QTRY_VERIFY(page->load() != Load::loading);
    QVERIFY2(page->load() == Load::loaded, qPrintable(page->errorText()));
    // Six reads, with their sizes.
    QCOMPARE(
        m_f->server.requestsTo(kDashboard + QStringLiteral("/monthly-evolution"), "GET").first().rawQuery,
        QStringLiteral("months=12"));
    QCOMPARE(m_f->server.requestsTo(kDashboard + QStringLiteral("/cash-forecast"), "GET").first().rawQuery,
        QStringLiteral("months=6"));
    QCOMPARE(m_f->server.requestsTo(kDashboard + QStringLiteral("/activity"), "GET").first().rawQuery,
        QStringLiteral("limit=15"));
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("dashboard_project_count"))->text(),
        QStringLiteral("3 projet(s)"));

    // Direction and colour are separate expectations: the trend text has no sign, and a fall is
    // not always bad. The amount left to collect falls in neutral grey, the margin falls in red.
    struct Expect {
        const char* title;
        const char* trend;
        const char* colour;
        bool up;
    };
    const Expect expected[] = {
        { "Chiffre d'affaires (TTC)", "4.8 % vs mois dernier", "#0CA30C", true },
        { "Encaissements", "2.1 % vs mois dernier", "#0CA30C", true },
        { "Reste à encaisser", "3.3 % vs mois dernier", "#64748B", false },
        { "Marge estimée", "1.4 % vs mois dernier", "#D03B3B", false },
    };
    for (const Expect& e : expected) {
        RealEstateKpiCard* card = cardOf(page, QString::fromUtf8(e.title));
        QVERIFY2(card, e.title);
        QCOMPARE(card->trendText(), QString::fromUtf8(e.trend));
        QCOMPARE(card->trendColour(), QColor(QString::fromLatin1(e.colour)));
        QCOMPARE(card->trendsUp(), e.up);
    }
    // The cards are used unchecked from here on because the loop above has already found both
    // titles.
    QVERIFY(cardOf(page, QStringLiteral("Marge estimée"))
                ->infoIcon()
                ->toolTip()
                .startsWith(QStringLiteral("Le montant inclut les lignes de budget")));
    QVERIFY(!cardOf(page, QStringLiteral("Encaissements"))->infoIcon());

    // Compared with the figures the page holds, not with literals: the total is not a field of its
    // own but the sum of sold, available and reserved units.
    const RealEstateDashboard& d = page->bundle()->dashboard;
    QCOMPARE(countOf(page, QStringLiteral("Totales")),
        d.unitsSoldCount + d.unitsAvailableCount + d.unitsReservedCount);
    QCOMPARE(countOf(page, QStringLiteral("Prospects")), d.prospectCount);

    QStringList alerts;
    // Read from a property of each row, so the check does not depend on how the row's labels are
    // arranged.
    for (QWidget* row : page->findChildren<QWidget*>(QStringLiteral("dashboard_alert")))
        alerts << plain(row->property("alertText").toString());
    QCOMPARE(alerts,
        (QStringList { "1 échéance en retard — 40 000,000 TND",
            "Stock chantier faible sur au moins un entrepôt", "3 paiements attendus demain" }));

    auto* top = page->findChild<QTableWidget*>(QStringLiteral("dashboard_top_margins"));
    QCOMPARE(top->rowCount(), 3);
    QCOMPARE(top->item(2, 0)->text(), QStringLiteral("Villa Carthage")); // the negative margin last
    // The margin cell carries a flag beside its text; it is false for this negative margin, which
    // is also drawn in red.
    QCOMPARE(top->item(2, 1)->data(Qt::UserRole).toBool(), false);
    QCOMPARE(top->item(2, 1)->foreground().color(), QColor(0xD0, 0x3B, 0x3B));
    QCOMPARE(top->item(2, 2)->text(), QStringLiteral("-7.7 %"));
    // A project past its plan: the label keeps the true 140 %, while the bar's fill stops at 1.0
    // so that it is not drawn outside its track. The flag makes the test fail if no such bar
    // exists, since the loop alone would then check nothing.
    bool found140 = false;
    for (QWidget* bar : top->findChildren<QWidget*>(QStringLiteral("dashboard_progress")))
        if (bar->findChild<QLabel*>()->text() == u"140%") {
            found140 = true;
            QCOMPARE(bar->property("fill").toDouble(), 1.0);
        }
    QVERIFY(found140);
    auto* activity = page->findChild<QTableWidget*>(QStringLiteral("dashboard_activity"));
    // At most 15 rows, the limit sent with the activity read.
    QVERIFY(activity->rowCount() > 0 && activity->rowCount() <= 15);
    // A chart view exists only when the charts' module could be loaded; without it the chart shows
    // a sentence instead.
    QVERIFY(page->findChild<CaEvolutionChart*>()->chartView());
    QVERIFY(page->findChild<CashForecastChart*>()->chartView());
}

// One 500 among the six reads is enough to fail the whole load, unlike an answer that is too
// large, which can stay within its own card.
void TestRealEstateDashboard::oneFailingReadFailsTheLoad()
{
    // Added before the page opens, because the page starts reading at once.
    m_f->server.faults().add(*standin::Fault::parse(
        QStringLiteral("GET ") + kDashboard + QStringLiteral("/ca-by-project status=500")));
    RealEstateDashboardPage* page = openPage();
    QTRY_COMPARE(page->load(), Load::failed);
    // Every read ended before the failure shows.
    QVERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
    const QString shown = page->findChild<QLabel*>(QStringLiteral("dashboard_error"))->text();
    QVERIFY2(shown.startsWith(QStringLiteral("Erreur : ")), qPrintable(shown));
    QCOMPARE(shown, page->errorText());
    // F5 reloads.
    page->setFocus();
    // The fault is not removed between the two loads, so success here also means that the 500 was
    // spent on the first load's read. The key goes to the page itself, which was given the focus
    // first.
    QTest::keyClick(page, Qt::Key_F5);
    QTRY_COMPARE(page->load(), Load::loaded);
}

void TestRealEstateDashboard::anAnswerTooLargeLeavesTheOthers_data()
{
    QTest::addColumn<QString>("part"); // after the dashboard's path
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("activity") << "/activity" << true << "Erreur : ";
    QTest::newRow("forecast") << "/cash-forecast" << true << "Erreur : ";
    QTest::newRow("trends") << "/kpi-deltas" << true << "Tendances indisponibles : ";
    // Without its own figures no card can show.
    QTest::newRow("the dashboard's figures") << "" << false << "Erreur : ";
}

// One answer over the size limit is said as too large, in its place; the other answers show.
void TestRealEstateDashboard::anAnswerTooLargeLeavesTheOthers()
{
    QFETCH(QString, part);
    QFETCH(bool, loaded);
    QFETCH(QString, prefix);
    // One byte over the limit. The body is nothing but spaces, which is not valid JSON either, so
    // the expected message also proves that the size is judged before the content is parsed.
    m_f->server.answerWith("GET", kDashboard + part,
        standin::Answer::raw(200, QByteArray(DioClient::kMaxJsonAnswerBytes + 1, ' '), "application/json"));
    RealEstateDashboardPage* page = openPage();
    QTRY_VERIFY(page->load() != Load::loading);
    // Built from the same limit and the same function as the client's message, so a change of the
    // limit does not break the test.
    const QString words = prefix + AnswerSizeLimit::messageFor(DioClient::kMaxJsonAnswerBytes);
    if (!loaded) {
        QCOMPARE(page->load(), Load::failed);
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("dashboard_error"))->text(), words);
        return;
    }
    QCOMPARE(page->load(), Load::loaded);
    const QList<QLabel*> said = page->findChildren<QLabel*>(QStringLiteral("dashboard_part_error"));
    // Exactly one: the refusal is said once, in the part it concerns, and does not spread to the
    // others.
    QCOMPARE(said.size(), 1);
    QCOMPARE(said.first()->text(), words);
    // The cards of the other answers are there.
    QVERIFY(page->findChild<QWidget*>(QStringLiteral("dashboard_kpis")));
    QVERIFY(page->findChild<QWidget*>(QStringLiteral("dashboard_counts")));
    // The number of cards is the same whichever of the three parts was refused.
    QCOMPARE(int(page->findChildren<QWidget*>(QStringLiteral("dashboard_card")).size()), 8);
}

// Two loads overlap: the first is held at the server, the second fails, then the first one's
// answer comes in late. The page has to keep the state of the second, or old figures would replace
// the newer result.
void TestRealEstateDashboard::onlyTheLatestLoadShows()
{
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("GET ") + kDashboard + QStringLiteral(" hold=1")));
    RealEstateDashboardPage* page = openPage();
    // The first load's read has to be at the server, and so be the one held, before the second
    // load is started.
    QTRY_VERIFY(!m_f->server.requestsTo(kDashboard, "GET").isEmpty());
    // Meanwhile the server's figures change and the page loads again.
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("GET ") + kDashboard + QStringLiteral("/activity status=500")));
    page->reload();
    // The second load's several reads take longer than the default wait on a loaded machine.
    QTRY_COMPARE_WITH_TIMEOUT(page->load(), Load::failed, 20000);
    // The held answer of the first load arrives.
    QTRY_VERIFY_WITH_TIMEOUT(m_f->server.requestsTo(kDashboard, "GET").first().status != 0, 20000);
    // The state is compared once more after the traffic has ended; the earlier check alone would
    // miss a late answer that overwrites it.
    QVERIFY(requestsSettled(*m_f));
    QCOMPARE(page->load(), Load::failed);
}

void TestRealEstateDashboard::exports_data()
{
    // An empty "where" means a cancelled save dialog for the CSV; for the PDF it has no meaning,
    // as no place is asked.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("where");
    QTest::newRow("the CSV saved") << "csv"
                                   << ""
                                   << "etat.csv";
    QTest::newRow("a cancelled dialog writes nothing") << "csv"
                                                       << ""
                                                       << "";
    QTest::newRow("a 500 gives its message") << "csv"
                                             << "status=500"
                                             << "etat.csv";
    QTest::newRow("the PDF reaches the print service") << "pdf"
                                                       << ""
                                                       << "";
    QTest::newRow("a failed PDF prints nothing") << "pdf"
                                                 << "status=500"
                                                 << "";
}

// Runs one export to its end and then looks at four places: the message, the file, the save dialog
// and the print jobs.
void TestRealEstateDashboard::exports()
{
    QFETCH(QString, kind);
    QFETCH(QString, fault);
    QFETCH(QString, where);
    RealEstateDashboardPage* page = openPage();
    QTRY_COMPARE(page->load(), Load::loaded);
    const QString route
        = kDashboard + (kind == u"csv" ? QStringLiteral("/export.csv") : QStringLiteral("/export.pdf"));
    if (!fault.isEmpty())
        m_f->server.faults().add(
            *standin::Fault::parse(QStringLiteral("GET ") + route + QLatin1Char(' ') + fault));
    const QString path = where.isEmpty() ? QString() : QDir(m_folder->path()).filePath(where);
    // Without this the fake saver keeps the empty state from init() and answers as a cancelled
    // dialog.
    if (!path.isEmpty())
        m_saver.next = path;
    // Returns when the export has finished, so the message, the file and the print job can be read
    // without retrying.
    awaitTask(kind == u"csv" ? page->exportCsv() : page->exportPdf());
    const QString message = plain(shownSnackbar(page));
    if (!fault.isEmpty()) {
        qInfo() << "said:" << message;
        // The message is for the user: it must be there, but must not carry the server's address
        // as a raw network error would.
        QVERIFY(!message.isEmpty() && !message.contains(QStringLiteral("127.0.0.1")));
        // A failed download leaves no file behind, not even an empty or partial one, although the
        // place had already been chosen.
        QVERIFY(path.isEmpty() || !QFile::exists(path));
        QVERIFY(m_printer.jobs.isEmpty());
        // A CSV's place is asked before it is fetched, straight into it; the PDF is printed.
        QCOMPARE(m_saver.asked, kind == u"csv" ? 1 : 0);
        return;
    }
    if (kind == u"pdf") {
        QCOMPARE(m_printer.jobs.size(), 1);
        QCOMPARE(m_printer.jobs.first().documentName, QStringLiteral("etat-projets.pdf"));
        // PDF files begin with this marker, so the bytes are the document and not an error page.
        QVERIFY(m_printer.jobs.first().bytes.startsWith("%PDF"));
        return;
    }
    QCOMPARE(m_saver.suggestedName, QStringLiteral("etat-projets.csv"));
    if (path.isEmpty()) {
        // Cancelling is not an error: nothing is said, and the folder stays empty.
        QCOMPARE(message, QString());
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList());
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("Projet;"));
    QCOMPARE(message, QStringLiteral("Export enregistré : ") + path);
}

void TestRealEstateDashboard::amountsAndNamesShowWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QLocale::Language>("language");
    // Two languages at five widths, ten rows. Arabic turns the layout round and changes the texts,
    // so it can run out of room at another width than French.
    for (const QLocale::Language language : { QLocale::French, QLocale::Arabic }) {
        const char* name = language == QLocale::French ? "French" : "Arabic";
        QTest::addRow("%s, 1366", name) << 1366 << language;
        // Beside the donut the legend's figures wrap under its names.
        QTest::addRow("%s, 1136", name) << 1136 << language;
        QTest::addRow("%s, 1000", name) << 1000 << language;
        QTest::addRow("%s, 700", name) << 700 << language;
        QTest::addRow("%s, 420", name) << 420 << language;
    }
}

// Looks for cut texts in three ways: an ellipsis in the text, a label smaller than its text, and
// glyphs drawn up to the label's edge.
void TestRealEstateDashboard::amountsAndNamesShowWhole()
{
    QFETCH(int, width);
    QFETCH(QLocale::Language, language);
    // The language is set before the page is built, so its texts and its layout direction start
    // out right.
    applyUiLocale(
        language == QLocale::French ? QLocale(QLocale::French, QLocale::France) : QLocale(language));
    RealEstateDashboardPage* page = openPage(width);
    QVERIFY(QTest::qWaitForWindowExposed(&m_window->navigator));
    QTRY_COMPARE(page->load(), Load::loaded);
    // A wrapped label's height depends on the width it gets, so one layout pass can ask for
    // another. A few rounds let the sizes come to rest before they are measured.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    const QList<QLabel*> amounts = page->findChildren<QLabel*>(QStringLiteral("dashboard_kpi_value"));
    QCOMPARE(amounts.size(), 4);
    for (const QLabel* amount : amounts) {
        // U+2026 is the ellipsis. A text that was already shortened fits its label and would pass
        // shownWhole(), so it is ruled out first.
        QVERIFY2(!amount->text().contains(QChar(0x2026)), qPrintable(amount->text()));
        QVERIFY2(shownWhole(amount), qPrintable(amount->text()));
    }
    const QList<QLabel*> names = page->findChildren<QLabel*>(QStringLiteral("donut_legend_name"));
    // Without this the loops below would pass on a page that has no legend.
    QVERIFY(!names.isEmpty());
    QVERIFY(
        std::ranges::any_of(names, [](const QLabel* n) { return n->text() == u"Résidence Les Jasmins"; }));
    for (const QLabel* label : names + page->findChildren<QLabel*>(QStringLiteral("donut_legend_figures")))
        QVERIFY2(shownWhole(label), qPrintable(label->text()));
    // Drawn whole too: no glyph reaches the label's bottom edge, where it would be cut.
    for (QLabel* label : page->findChildren<QLabel*>(QStringLiteral("donut_legend_figures"))) {
        // Grabs the label as drawn and reads its bottom row of pixels: all must be light (above
        // 200 of 255), as the background is. A dark one means that a glyph touches the edge.
        const QImage image = label->grab().toImage();
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(image.pixelColor(x, image.height() - 1).lightness() > 200, qPrintable(label->text()));
    }
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

void TestRealEstateDashboard::chartsReadInTheLanguagesDirection_data()
{
    QTest::addColumn<QLocale::Language>("language");
    QTest::newRow("French: the first month at the left") << QLocale::French;
    QTest::newRow("Arabic: the first month at the right") << QLocale::Arabic;
}

// Asks the laid-out charts where months stand in pixels, so it tests the drawing and not a
// setting.
void TestRealEstateDashboard::chartsReadInTheLanguagesDirection()
{
    QFETCH(QLocale::Language, language);
    const bool arabic = language == QLocale::Arabic;
    applyUiLocale(arabic ? QLocale(language) : QLocale(QLocale::French, QLocale::France));
    RealEstateDashboardPage* page = openPage(1366);
    QVERIFY(QTest::qWaitForWindowExposed(&m_window->navigator));
    QTRY_COMPARE(page->load(), Load::loaded);
    for (const char* name : { "ca_evolution_view", "cash_forecast_view" }) {
        auto* view = page->findChild<QChartView*>(QLatin1StringView(name));
        QVERIFY2(view, name);
        QChart* chart = view->chart();
        // value(0) gives null for a chart without series, which the next line reports under the
        // chart's name.
        QAbstractSeries* bars = chart->series().value(0);
        QVERIFY2(bars, name);
        // Pixel position of a month's index on the horizontal axis, in the coordinates of the
        // bars.
        const auto x = [&](int month) { return chart->mapToPosition(QPointF(month, 0), bars).x(); };
        // Compares the first and the sixth month, which both charts have. The 100 pixels of margin
        // rule out a chart not yet laid out, where the two nearly coincide; the check is retried
        // until then.
        QTRY_VERIFY2(arabic ? x(0) > x(5) + 100 : x(0) + 100 < x(5), name);
        // The amounts stand at the start side, beside the first month.
        const QList<QAbstractAxis*> values = chart->axes(Qt::Vertical);
        QCOMPARE(values.size(), 1);
        QCOMPARE(values.first()->alignment(), arabic ? Qt::AlignRight : Qt::AlignLeft);
    }
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// A workstation whose charts' module is missing: each chart's place says so, the rest of the page
// shows its figures, and a narrow card (the month labels thinned, the ring's legend moved)
// changes nothing of that.
void TestRealEstateDashboard::withoutTheChartsModuleThePageShowsTheRest()
{
    // An empty folder as the only place to search: loading the module fails as it would on a
    // station that lacks it.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    ModuleLoader nowhere({ empty.path() });
    // Set before the page is opened, since the charts are created with it.
    charts::useChartsFrom(&nowhere);
    // Goes back to the default loader even when a check returns early; otherwise later tests would
    // have no charts. Declared after the loader, it runs before the loader is destroyed, so the
    // charts never keep a dangling pointer.
    const auto restore = qScopeGuard([] { charts::useChartsFrom(nullptr); });
    RealEstateDashboardPage* page = openPage(1366);
    QVERIFY(QTest::qWaitForWindowExposed(&m_window->navigator));
    QTRY_COMPARE(page->load(), Load::loaded);
    const auto said = [page] {
        QStringList texts;
        for (const QLabel* label : page->findChildren<QLabel*>(QStringLiteral("chart_unavailable")))
            texts.append(label->text());
        return texts;
    };
    const QString sentence
        = QStringLiteral("Graphiques indisponibles sur ce poste : réinstallez l'application.");
    // Three charts on the page, three times the same sentence.
    QCOMPARE(said(), QStringList(3, sentence));
    QVERIFY(page->findChildren<QChartView*>().isEmpty());
    // The month labels come from the data and not from the drawing, so they exist without a view.
    QVERIFY(!page->findChild<CashForecastChart*>()->bottomLabels().isEmpty());

    // A narrow card: one month in every two named, the ring's legend below it, the sentence kept.
    QList<RealEstateCashForecastPoint> points;
    for (int i = 0; i < 6; ++i)
        points.append(
            { .year = i < 4 ? 2027 : 2028, .month = (8 + i) % 12 + 1, .expectedCollections = 1000.0 * i });
    // The same months and width as the narrow row of forecastMonthsReadWhole, with the same three
    // labels expected: the thinning does not need the module.
    CashForecastChart forecast(points);
    forecast.resize(340, 300);
    forecast.show();
    QTRY_COMPARE(forecast.bottomLabels(), (QStringList { "Sept 2027", "Nov 2027", "Jan 2028" }));
    QCOMPARE(forecast.findChild<QLabel*>(QStringLiteral("chart_unavailable"))->text(), sentence);
    CaByProjectDonut donut(
        { { .projectName = QStringLiteral("Les Jasmins"), .ca = 1000.0, .sharePercent = 100 } });
    donut.resize(300, 400);
    donut.show();
    // 300 is under the 361 from which the legend stands beside the ring.
    QTRY_VERIFY(!donut.isLegendBeside());
    QCOMPARE(donut.findChild<QLabel*>(QStringLiteral("chart_unavailable"))->text(), sentence);
}

// Saves pictures for a person to look at; nothing compares them. The test fails only if the page
// does not load, the direction does not turn or a file cannot be written.
void TestRealEstateDashboard::screenshots()
{
    RealEstateDashboardPage* page = openPage(1366);
    QVERIFY(QTest::qWaitForWindowExposed(&m_window->navigator));
    QTRY_COMPARE(page->load(), Load::loaded);
    // Lets the layout come to rest as in amountsAndNamesShowWhole, then saves. It returns whether
    // the file was written, so the caller's QVERIFY sees a failure.
    const auto save = [](QWidget* widget, const char* name) {
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        return widget->grab().save(QDir(testOutputDir()).filePath(QLatin1StringView(name)));
    };
    QVERIFY(save(&m_window->navigator, "real_estate_dashboard_fr.png"));
    // The widget inside the scroll area, not the area itself: the picture holds the whole content,
    // including what lies below the visible part.
    QVERIFY(save(
        page->findChild<QScrollArea*>("dashboard_scroll")->widget(), "real_estate_dashboard_content_fr.png"));
    applyUiLocale(QLocale(QLocale::Arabic));
    // The page stays open while the language changes, so the turn to right-to-left is awaited
    // before the resize and the picture.
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    m_window->navigator.resize(760, 700);
    QVERIFY(save(
        page->findChild<QScrollArea*>("dashboard_scroll")->widget(), "real_estate_dashboard_ar_760.png"));
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Supplies main() with an application object. The class is declared in a .cpp file, so the moc
// output has to be included after it for its slots to be found.
QTEST_MAIN(TestRealEstateDashboard)
#include "test_real_estate_dashboard.moc"
