// The dashboard, stock and warehouses tabs as a user meets them, against the stand-in: the
// requests they send together, what a failure shows, the layout by width, the stock alerts; and
// screenshots of the three tabs in French and in Arabic.
#include "analytics_test_window.h"
#include "support/app_fixture.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include "common/widgets/choice_chip.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "features/analytics/presentation/pages/analytics_dashboard_page.h"
#include "features/analytics/presentation/pages/analytics_stock_page.h"
#include "features/analytics/presentation/pages/analytics_warehouses_page.h"
#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/analytics/presentation/public/analytics_shell.h"
#include "features/analytics/presentation/public/kpi_card.h"
#include "features/analytics/presentation/public/low_stock_card.h"
#include "features/analytics/presentation/widgets/analytics_screen_scaffold.h"
#include "features/analytics/public/analytics_filter_notifier.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kSummary = QStringLiteral("/api/analytics/stock/summary");
const QString kMovements = QStringLiteral("/api/analytics/stock/movements/timeseries");
const QString kLowStock = QStringLiteral("/api/analytics/stock/low-stock");
const QString kFinance = QStringLiteral("/api/analytics/finance/flows");
// The no-break space that the French texts put between a figure and its unit, as in "10,00" + S +
// "TND". A plain space in its place would make the comparisons with the tiles fail.
const QString S(QChar(0x00A0));
using Shown = AnalyticsScreenScaffoldBase::Shown;

// The finance path is not in this list. dashboardRequestsGoTogether holds these six and waits for
// a held count of exactly 6, while finance gets the server's ordinary answer.
const QStringList kDashboardPaths { "/api/analytics/dashboard", "/api/analytics/sales/timeseries",
    "/api/analytics/sales/by-category", "/api/analytics/sales/by-product", kSummary, kLowStock };

// Each test builds its own fixture, so its request counts begin with the page it opens. The token
// is stored here, before a test creates its page.
struct TabsFixture : AppFixture {
    TabsFixture()
        : AppFixture({ .manualClock = true })
    {
        storeDemoAdminToken();
    }
    // Counts the GETs recorded since the fixture was built, including those whose answer is still
    // held. After a refresh a test therefore expects a total such as 2, or an earlier count plus
    // one.
    int sent(const QString& path) const { return int(server.requestsTo(path, "GET").size()); }
};

// Keeps the order of the given list, so first() on the result is the text of the first tile.
QStringList tileValues(const QList<KpiCard*>& tiles)
{
    QStringList out;
    for (const KpiCard* tile : tiles)
        out.append(tile->valueLabel()->text());
    return out;
}

// A tile without a caption label gives an empty string instead of being skipped, so position i in
// the result still belongs to tile i.
QStringList tileCaptions(const QList<KpiCard*>& tiles)
{
    QStringList out;
    for (const KpiCard* tile : tiles)
        out.append(tile->captionLabel() ? tile->captionLabel()->text() : QString());
    return out;
}

// Goes through fromJson so that the status text is read as it would be from an answer: letter case
// and unknown statuses are part of what the tile colours check.
LowStockRow lowRow(const char* name, const char* status)
{
    return LowStockRow::fromJson(QJsonObject { { "code", "C" }, { "name", name }, { "status", status } });
}

} // namespace

class TstAnalyticsTabs : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests, so each widget is built with the theme and the French formats.
    // The expected texts depend on both: decimal commas, French labels and theme colours.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // Runs after each data row. The Arabic screenshots turn the whole application right to left,
    // and without this reset that direction would carry over into whatever runs next.
    void cleanup() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

    void lowStockCounters_data();
    void lowStockCounters();
    void lowStockTiles();

    void stockRequestsGoTogetherAndARefreshKeepsTheTiles();
    void stockDimensionsAskTheirSegment();
    void failingBreakdownStaysInItsSection();
    void failingStockShowsTheTabsError();

    void dashboardRequestsGoTogether();
    void dashboardWithoutFinanceFlows();
    void dashboardFailsOnAnyOtherRequest();
    void dashboardRefreshReplacesTheFigures();
    void dashboardLayoutByWidth_data();
    void dashboardLayoutByWidth();

    void warehouseCards();

    void screenshots_data();
    void screenshots();
};

// The second row gives 30 and 0 in place of the summary's 3 and 5. The zero matters: a given count
// of 0 has to replace the 5, not be mistaken for a count that was not given.
void TstAnalyticsTabs::lowStockCounters_data()
{
    QTest::addColumn<std::optional<qint64>>("outOfStock");
    QTest::addColumn<std::optional<qint64>>("negative");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("the summary's") << std::optional<qint64>() << std::optional<qint64>()
                                   << QStringList { "2 Critique", "3 Rupture", "4 Bas", "5 Négatif" };
    QTest::newRow("given counts replace them") << std::optional<qint64>(
        30) << std::optional<qint64>(0) << QStringList { "2 Critique", "30 Rupture", "4 Bas", "0 Négatif" };
}

void TstAnalyticsTabs::lowStockCounters()
{
    QFETCH(std::optional<qint64>, outOfStock);
    QFETCH(std::optional<qint64>, negative);
    QFETCH(QStringList, texts);
    // The four counts differ, so two counters exchanged on the card would change the texts and
    // fail the comparison.
    StockSummary summary;
    summary.criticalStockCount = 2;
    summary.outOfStockCount = 3;
    summary.lowStockCount = 4;
    summary.negativeStockCount = 5;
    LowStockCard card(summary, {}, outOfStock, negative);
    QCOMPARE(card.counterTexts(), texts);
    // The counters still show without rows.
    QCOMPARE(card.emptyText(), QStringLiteral("Aucune alerte stock 🎉"));
}

void TstAnalyticsTabs::lowStockTiles()
{
    // With an empty name the tile shows the code instead, hence "P-9" as the third name expected
    // below. The code is set by hand because lowRow gives each row the same one.
    LowStockRow nameless = lowRow("", "CRITICAL");
    nameless.code = "P-9";
    LowStockCard card(
        StockSummary {}, { lowRow("Café", "low"), lowRow("Thé", "WHATEVER"), nameless, lowRow("Sel", "") });
    QCOMPARE(card.tileNames(), (QStringList { "Café", "Thé", "P-9", "Sel" }));
    // "WHATEVER" and the empty status both end up with the colour of ok, while "low" and
    // "CRITICAL" get colours of their own. fromRgba reads alpha first, so the leading FF means
    // opaque.
    const QColor ok = LowStockCard::statusColor(StockStatus::ok);
    QCOMPARE(card.tileColors(),
        (QList<QColor> { QColor::fromRgba(0xFFF59E0B), ok, QColor::fromRgba(0xFFEA580C), ok }));
    // With rows to show, the card has no empty text, even though its summary is a default one.
    QCOMPARE(card.emptyText(), QString());
}

void TstAnalyticsTabs::stockRequestsGoTogetherAndARefreshKeepsTheTiles()
{
    // Declared before the window and therefore destroyed after it: the page inside the window
    // works on this fixture's container.
    TabsFixture f;
    // The holds are set before the page exists. Set later, an answer could slip through and the
    // page might leave its loading state before the test looks at it.
    for (const QString& path : { kSummary, kMovements, kLowStock })
        f.server.holdAnswers("GET", path);
    auto* page = new AnalyticsStockPage(*f.container);
    Window w(page);
    // All three are out before any answer.
    QTRY_COMPARE(f.server.heldCount(), 3);
    QCOMPARE(page->scaffold()->shown(), Shown::loading);
    QCOMPARE(queryValue(f.server.requestsTo(kLowStock).last(), "size"), QStringLiteral("20"));
    QCOMPARE(
        queryValue(f.server.requestsTo(kLowStock).last(), "sort"), QStringLiteral("quantityInStock,asc"));
    // One body answers all three held requests, and each part of the page takes the fields it
    // needs: the first tile the value and the number of articles, the line chart the series.
    f.server.releaseHeld(standin::Answer::json(200,
        QJsonObject { { "stockValuePmp", 1500 }, { "numberOfArticles", 12 },
            { "series", QJsonArray { QJsonObject { { "value", 40 }, { "secondaryValue", 12 } } } } }));
    QTRY_COMPARE(page->scaffold()->shown(), Shown::data);
    const QList<KpiCard*> tiles = page->scaffold()->dataView()->findChildren<KpiCard*>();
    // 1500 is written "1", a narrow no-break space (U+202F) for the thousands, "500,00", a
    // no-break space, then "TND".
    QCOMPARE(tileValues(tiles).first(), "1" + QString(QChar(0x202F)) + "500,00" + S + "TND");
    QCOMPARE(tileCaptions(tiles).first(), QStringLiteral("12 articles"));

    // The movements are quantities: no currency in their tooltip.
    auto* movements = page->scaffold()->dataView()->findChild<AnalyticsLineChart*>();
    QVERIFY(movements);
    // This is forty with three decimals after a French comma, not forty thousand. The angle
    // brackets tie the match to the whole text between two tags, so "140,000" would not pass.
    QVERIFY(movements->tooltipLines(0).at(0).contains(">40,000<"));
    QVERIFY(!movements->tooltipLines(0).join(' ').contains("TND"));

    // A refresh keeps the tiles until the three new answers are in; the breakdown is not asked again.
    QTRY_COMPARE(page->dimensionTabs()->shown(), RankingTabs::Shown::rows);
    // Taken once the breakdown shows its rows, so its own first request is already counted. Any
    // growth after this point would come from the refresh.
    const int breakdowns = f.sent("/api/analytics/stock/by-warehouse");
    QTest::mouseClick(page->scaffold()->refreshButton(), Qt::LeftButton);
    // The three paths are still held after the first release, so the refresh stops at the same
    // point. The count is 3 again, not 6, because released answers no longer count.
    QTRY_COMPARE(f.server.heldCount(), 3);
    // The page stays on its data while the new answers are pending; going back to loading would
    // take the tiles away from the user.
    QCOMPARE(page->scaffold()->shown(), Shown::data);
    QVERIFY(page->scaffold()->dataView()->findChild<KpiCard*>());
    f.server.releaseHeld(standin::Answer::json(200, QJsonObject { { "stockValuePmp", 10 } }));
    QTRY_COMPARE(
        tileValues(page->scaffold()->dataView()->findChildren<KpiCard*>()).first(), "10,00" + S + "TND");
    // Read after the new value has reached the tile, when the refresh has done its work, so a
    // repeated breakdown request would have had time to show up.
    QCOMPARE(f.sent("/api/analytics/stock/by-warehouse"), breakdowns);
}

void TstAnalyticsTabs::stockDimensionsAskTheirSegment()
{
    TabsFixture f;
    auto* page = new AnalyticsStockPage(*f.container);
    Window w(page);
    // The tabs belong to the data view and do not exist until the first figures are in, so the
    // pointer has to be waited for before it is used.
    QTRY_VERIFY(page->dimensionTabs());
    RankingTabs* tabs = page->dimensionTabs();
    QTRY_COMPARE(tabs->shown(), RankingTabs::Shown::rows);
    QCOMPARE(tabs->path(), QStringLiteral("by-warehouse"));
    QVERIFY(tabs->chip("by-warehouse")->isChecked());
    // Opening the page asks the first dimension once. The later counts in this test build on this
    // 1.
    QCOMPARE(f.sent("/api/analytics/stock/by-warehouse"), 1);

    QTest::mouseClick(tabs->chip("by-brand"), Qt::LeftButton);
    QTRY_COMPARE(f.sent("/api/analytics/stock/by-brand"), 1);
    // The ranking is ordered by the server, highest stock value first, so the sort has to travel
    // with the request.
    QCOMPARE(queryValue(f.server.requestsTo("/api/analytics/stock/by-brand").last(), "sort"),
        QStringLiteral("stockValuePmp,desc"));
    QTRY_COMPARE(tabs->shown(), RankingTabs::Shown::rows);
    QVERIFY(tabs->chip("by-brand")->isChecked());
    // Tapping the chosen chip keeps it and asks nothing.
    QTest::mouseClick(tabs->chip("by-brand"), Qt::LeftButton);
    QVERIFY(tabs->chip("by-brand")->isChecked());
    // Lets whatever the second click may have queued run before the count is read; otherwise the
    // check could pass simply by being too early.
    QCoreApplication::processEvents();
    QCOMPARE(f.sent("/api/analytics/stock/by-brand"), 1);

    // A refresh keeps the chosen dimension.
    QTest::mouseClick(page->scaffold()->refreshButton(), Qt::LeftButton);
    // The first request came from opening the page, the second from this refresh.
    QTRY_COMPARE(f.sent(kSummary), 2);
    // The refresh builds a new tabs widget, so the old pointer is compared here and not
    // dereferenced. Without this wait the next check could read the path from the old widget.
    QTRY_VERIFY(page->dimensionTabs() != tabs);
    QCOMPARE(page->dimensionTabs()->path(), QStringLiteral("by-brand"));
    tabs = page->dimensionTabs();

    // Back to the first one: released when left, so asked again.
    QTest::mouseClick(tabs->chip("by-warehouse"), Qt::LeftButton);
    // One request on opening and one now. The refresh in between did not add one for this
    // dimension, because by-brand was the chosen one at that time.
    QTRY_COMPARE(f.sent("/api/analytics/stock/by-warehouse"), 2);

    // New figures for a new filter start again on the first dimension.
    page->dimensionTabs()->choose("by-supplier");
    // Waits until the new choice has really been asked, so that the change of period below starts
    // from a dimension other than the first.
    QTRY_COMPARE(f.sent("/api/analytics/stock/by-supplier"), 1);
    // A new period publishes a new filter, which reloads the page like a refresh but does not keep
    // the dimension: by-supplier is chosen here and by-warehouse is expected afterwards.
    f.container->notifier(analyticsFilterProvider)->setPeriod(AnalyticsPeriod::lastMonth);
    // The third request for the summary, after the opening and the refresh.
    QTRY_COMPARE(f.sent(kSummary), 3);
    QTRY_COMPARE(page->scaffold()->shown(), Shown::data);
    QTRY_VERIFY(page->dimensionTabs());
    QCOMPARE(page->dimensionTabs()->path(), QStringLiteral("by-warehouse"));
    QVERIFY(page->dimensionTabs()->chip("by-warehouse")->isChecked());
}

void TstAnalyticsTabs::failingBreakdownStaysInItsSection()
{
    TabsFixture f;
    // The detail of the problem answer is what the section shows, after the prefix "Erreur : ".
    // Its title and its status are not in the text.
    f.server.answerWith("GET", "/api/analytics/stock/by-warehouse",
        standin::Answer::problem(
            500, "Internal Server Error", QStringLiteral("Le calcul de la répartition a échoué.")));
    // An object without rows is a valid answer with nothing to rank, so the section shows its
    // empty state and not an error.
    f.server.answerWith(
        "GET", "/api/analytics/stock/by-category", standin::Answer::json(200, QJsonObject {}));
    auto* page = new AnalyticsStockPage(*f.container);
    Window w(page);
    QTRY_VERIFY(page->dimensionTabs());
    QTRY_COMPARE(page->dimensionTabs()->shown(), RankingTabs::Shown::error);
    QCOMPARE(page->dimensionTabs()->shownTexts(),
        (QStringList { QStringLiteral("Erreur : Le calcul de la répartition a échoué.") }));
    // The breakdown's failure does not reach the scaffold: the figures and the low-stock card stay
    // on screen, and another dimension can still be chosen.
    QCOMPARE(page->scaffold()->shown(), Shown::data);
    QVERIFY(page->lowStockCard());

    page->dimensionTabs()->choose("by-category");
    QTRY_COMPARE(page->dimensionTabs()->shown(), RankingTabs::Shown::empty);
    QCOMPARE(page->dimensionTabs()->shownTexts(),
        (QStringList { QStringLiteral("Aucune donnée sur la période") }));
}

void TstAnalyticsTabs::failingStockShowsTheTabsError()
{
    TabsFixture f;
    // One failure among the three main requests is enough to put the whole tab in error, unlike a
    // failure of the breakdown. The problem's detail becomes the message under the tab's own
    // title.
    f.server.answerWith("GET", kMovements,
        standin::Answer::problem(
            503, "Service Unavailable", QStringLiteral("Le service de stock est indisponible.")));
    auto* page = new AnalyticsStockPage(*f.container);
    Window w(page);
    QTRY_COMPARE(page->scaffold()->shown(), Shown::error);
    QCOMPARE(labelText(page, "stateTitle"), QStringLiteral("Impossible de charger le stock."));
    QCOMPARE(labelText(page, "stateMessage"), QStringLiteral("Le service de stock est indisponible."));
    // The other two ended too before the tab failed.
    QCOMPARE(f.sent(kSummary), 1);
    QCOMPARE(f.sent(kLowStock), 1);
}

void TstAnalyticsTabs::dashboardRequestsGoTogether()
{
    TabsFixture f;
    // Held before the page is created, so that none of the six can be answered, and free its
    // connection, before the count is checked.
    for (const QString& path : kDashboardPaths)
        f.server.holdAnswers("GET", path);
    auto* page = new AnalyticsDashboardPage(*f.container);
    Window w(page);
    // Six held at once: none waits for another. (The client keeps six connections to a server,
    // so the seventh goes out as soon as one is free.)
    QTRY_COMPARE(f.server.heldCount(), 6);
    QCOMPARE(page->scaffold()->shown(), Shown::loading);
    // Reads a parameter of the latest request to a path. The path must already have been asked,
    // since last() needs a non-empty list; the wait for six held requests ensures it.
    const auto query = [&f](const QString& path, const char* key) {
        return queryValue(f.server.requestsTo(path).last(), QString::fromLatin1(key));
    };
    // The dashboard asks for short lists: 6 categories, 5 products and 8 low-stock rows. The stock
    // tab asks the same low-stock path for 20.
    QCOMPARE(query("/api/analytics/sales/by-category", "size"), QStringLiteral("6"));
    QCOMPARE(query("/api/analytics/sales/by-product", "size"), QStringLiteral("5"));
    QCOMPARE(query(kLowStock, "size"), QStringLiteral("8"));
    // The same empty object answers all six requests, and missing fields read as zeros or empty
    // lists, so the page reaches its data state without an error.
    f.server.releaseHeld(standin::Answer::json(200, QJsonObject {}));
    QTRY_COMPARE(page->scaffold()->shown(), Shown::data);
    QCOMPARE(f.sent(kFinance), 1);
    // An answer without sales: zero figures.
    QCOMPARE(tileValues(page->body()->tiles()).first(), "0,00" + S + "TND");
}

void TstAnalyticsTabs::dashboardWithoutFinanceFlows()
{
    TabsFixture f;
    // Finance is the one request the dashboard can do without. Its failure leaves the page in its
    // data state and shows on one tile.
    f.server.answerWith("GET", kFinance, standin::Answer::problem(500, "Internal Server Error", "Panne."));
    auto* page = new AnalyticsDashboardPage(*f.container);
    Window w(page);
    QTRY_COMPARE(page->scaffold()->shown(), Shown::data);
    const QList<KpiCard*> tiles = page->body()->tiles();
    // The number of tiles does not change: the treasury tile keeps its place at the end, with a
    // dash as its value and the reason as its caption.
    QCOMPARE(tiles.size(), 5);
    QCOMPARE(tiles.last()->nameLabel()->text(), QStringLiteral("Trésorerie"));
    QCOMPARE(tiles.last()->valueLabel()->text(), QStringLiteral("—"));
    QCOMPARE(tiles.last()->captionLabel()->text(), QStringLiteral("Indisponible"));
    // The other figures are the server's.
    for (int i = 0; i < 4; ++i)
        QVERIFY2(
            tiles.at(i)->valueLabel()->text().endsWith("TND"), qPrintable(tiles.at(i)->valueLabel()->text()));
    // Without this check the loop above would also accept four zero amounts, which is what a page
    // that lost its sales figures would show.
    QVERIFY(tiles.at(0)->valueLabel()->text() != "0,00" + S + "TND");
    QVERIFY(page->body()->findChild<TopProductsCard*>());
    QVERIFY(page->body()->findChild<LowStockCard*>());
}

void TstAnalyticsTabs::dashboardFailsOnAnyOtherRequest()
{
    TabsFixture f;
    // The summary is not optional as finance is: when it fails the tab shows an error, even though
    // the other requests get their ordinary answers.
    f.server.answerWith("GET", kSummary,
        standin::Answer::problem(500, "Internal Server Error", QStringLiteral("Le stock ne répond pas.")));
    auto* page = new AnalyticsDashboardPage(*f.container);
    Window w(page);
    QTRY_COMPARE(page->scaffold()->shown(), Shown::error);
    QCOMPARE(labelText(page, "stateTitle"), QStringLiteral("Impossible de charger les indicateurs."));
    QCOMPARE(labelText(page, "stateMessage"), QStringLiteral("Le stock ne répond pas."));

    // "Réessayer" asks again and shows the figures.
    f.server.answerWith(
        "GET", kSummary, standin::Answer::json(200, QJsonObject { { "numberOfArticles", 3 } }));
    // The count is read before the retry and compared with asked + 1, so the test does not depend
    // on how many requests the failed load made.
    const int asked = f.sent(kSummary);
    page->scaffold()->refresh();
    QTRY_COMPARE(f.sent(kSummary), asked + 1);
    QTRY_COMPARE(page->scaffold()->shown(), Shown::data);
    // Tile 3 is the stock tile, the one whose caption carries the summary's number of articles.
    QCOMPARE(page->body()->tiles().at(3)->captionLabel()->text(), QStringLiteral("3 articles"));
}

// The figures read again take the place of those shown: one body, the new one, and no card of the
// old one left behind.
void TstAnalyticsTabs::dashboardRefreshReplacesTheFigures()
{
    TabsFixture f;
    f.server.answerWith(
        "GET", kSummary, standin::Answer::json(200, QJsonObject { { "numberOfArticles", 3 } }));
    auto* page = new AnalyticsDashboardPage(*f.container);
    Window w(page);
    QTRY_COMPARE(page->scaffold()->shown(), Shown::data);
    QCOMPARE(page->body()->tiles().at(3)->captionLabel()->text(), QStringLiteral("3 articles"));
    // A QPointer turns null when its widget is destroyed, so the old body can be watched without
    // the risk of a dangling pointer.
    const QPointer<DashboardBody> before = page->body();

    f.server.answerWith(
        "GET", kSummary, standin::Answer::json(200, QJsonObject { { "numberOfArticles", 7 } }));
    const int asked = f.sent(kSummary);
    page->scaffold()->refresh();
    QTRY_COMPARE(f.sent(kSummary), asked + 1);
    // Waits on the caption and not on shown(), which can already be data from the first load and
    // would not tell the new figures from the old.
    QTRY_COMPARE(page->body()->tiles().at(3)->captionLabel()->text(), QStringLiteral("7 articles"));
    // The old body may be deleted a little after the new one is in place, so its end is waited for
    // before the widgets are counted.
    QTRY_VERIFY(!before);
    // findChildren searches the whole page, hidden widgets included: an old body left behind would
    // give 2 bodies here and 10 tiles on the next line.
    QCOMPARE(page->findChildren<DashboardBody*>().size(), 1);
    QCOMPARE(page->findChildren<KpiCard*>().size(), 5);
    // isVisible() is true when the widget and all its ancestors are shown, so this also catches a
    // new body placed in a hidden container.
    QVERIFY(page->body()->isVisible());
    for (KpiCard* tile : page->body()->tiles())
        QVERIFY(tile->isVisible());
}

// Between them the widths reach four numbers of columns: 5, 3, 2 and 1. At 700 and 580 the count
// is the same, and the cards stand side by side at 1100 alone.
void TstAnalyticsTabs::dashboardLayoutByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("1100") << 1100 << 5 << true;
    QTest::newRow("900") << 900 << 3 << false;
    QTest::newRow("700") << 700 << 2 << false;
    QTest::newRow("580") << 580 << 2 << false;
    QTest::newRow("500") << 500 << 1 << false;
}

void TstAnalyticsTabs::dashboardLayoutByWidth()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    QFETCH(bool, sideBySide);
    // The body is built directly from data, without page or server, so the width under test is
    // exactly the one given to resize().
    DashboardData data;
    data.topCategories.append(
        DimensionSalesRow::fromJson(QJsonObject { { "label", "" }, { "revenue", 20 } }));
    data.topCategories.append(
        DimensionSalesRow::fromJson(QJsonObject { { "label", "Épicerie" }, { "revenue", 80 } }));
    DashboardBody body(data);
    body.resize(width, 1400);
    body.show();
    QTRY_COMPARE(body.kpiColumns(), columns);
    QCOMPARE(body.sideBySide(), sideBySide);
    // The tiles of the first row share its width, 12 apart.
    const int tileWidth = body.tiles().first()->width();
    // Tile widths are whole pixels, so up to one pixel per column may be lost. At 1100 with 5
    // columns the gaps take 48 and leave 210.4 a tile: 210 gives 1050 + 48 = 1098, 2 short, within
    // the 5 allowed.
    QVERIFY2(qAbs(tileWidth * columns + 12 * (columns - 1) - width) <= columns,
        qPrintable(QString::number(tileWidth)));
    // The last tile of the first row stands as high as the first one. With a single column this
    // compares the tile with itself.
    QCOMPARE(body.tiles().at(columns - 1)->y(), body.tiles().first()->y());
    // A category without a label keeps an empty legend text.
    QCOMPARE(body.findChild<AnalyticsDonutChart*>()->legendLabels(), (QStringList { "", "Épicerie" }));
}

void TstAnalyticsTabs::warehouseCards()
{
    TabsFixture f;
    // The first warehouse has an empty name and falls back to its id, "Dépôt #7". It comes before
    // id 2, so the names expected below also show that the server's order is kept.
    f.server.answerWith("GET", "/api/analytics/warehouse/overview",
        standin::Answer::json(200,
            QJsonArray {
                QJsonObject { { "warehouseId", 7 }, { "warehouseName", "" }, { "outOfStockCount", 0 } },
                QJsonObject { { "warehouseId", 2 }, { "warehouseName", "Dépôt central" },
                    { "outOfStockCount", 1 }, { "sharePct", 62.5 } } }));
    auto* page = new AnalyticsWarehousesPage(*f.container);
    Window w(page);
    QTRY_COMPARE(page->scaffold()->shown(), Shown::data);
    QWidget* body = page->scaffold()->dataView();
    QStringList names;
    for (const ElidedLabel* name : body->findChildren<ElidedLabel*>("analytics_warehouse_name"))
        names.append(name->text());
    QCOMPARE(names, (QStringList { "Dépôt #7", "Dépôt central" }));
    const QList<QWidget*> cards = body->findChildren<QWidget*>("analytics_warehouse_card");
    QCOMPARE(cards.size(), 2);
    // Finds a metric by its visible label and returns the label holding its value, so the checks
    // do not depend on the position of the metric in the card.
    const auto ruptures = [](QWidget* card) -> QLabel* {
        for (QWidget* metric : card->findChildren<QWidget*>("analytics_warehouse_metric"))
            if (metric->findChild<QLabel*>("analytics_metric_label")->text() == QStringLiteral("Ruptures"))
                return metric->findChild<QLabel*>("analytics_metric_value");
        return nullptr;
    };
    // The answer gives this warehouse a single count, yet its card has all nine metrics.
    QCOMPARE(cards.at(0)->findChildren<QWidget*>("analytics_warehouse_metric").size(), 9);
    QCOMPARE(ruptures(cards.at(0))->text(), QStringLiteral("0"));
    // A count of 0 is ordinary and keeps the ink colour; from the second card, a count of 1 is
    // highlighted in red. The property and the colour actually painted are checked separately.
    QCOMPARE(ruptures(cards.at(0))->property("highlighted").toBool(), false);
    QCOMPARE(ruptures(cards.at(1))->property("highlighted").toBool(), true);
    QCOMPARE(ruptures(cards.at(1))->palette().color(QPalette::WindowText), QColor(0xDC, 0x26, 0x26));
    QCOMPARE(ruptures(cards.at(0))->palette().color(QPalette::WindowText), AppTheme::colors().ink);
    QCOMPARE(cards.at(1)->findChild<QLabel*>("analytics_warehouse_share")->text(), QStringLiteral("62,50 %"));

    // An empty list is a success without warehouses. After the refresh its own text takes the
    // place of the cards.
    f.server.answerWith(
        "GET", "/api/analytics/warehouse/overview", standin::Answer::json(200, QJsonArray {}));
    page->scaffold()->refresh();
    QTRY_COMPARE(labelText(page, "analytics_warehouses_empty"), QStringLiteral("Aucun dépôt sur la période"));
}

void TstAnalyticsTabs::screenshots_data()
{
    // The name becomes the start of the file names, so each row needs its own; two rows with the
    // same name would overwrite each other's pictures.
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("name");
    QTest::newRow("French") << Qt::LeftToRight << 1366 << "analytics_fr";
    // Beside the application's menu: five narrow tiles.
    QTest::newRow("French beside the menu") << Qt::LeftToRight << 1150 << "analytics_fr_menu";
    QTest::newRow("French narrow") << Qt::LeftToRight << 700 << "analytics_fr_narrow";
    QTest::newRow("Arabic") << Qt::RightToLeft << 1366 << "analytics_ar";
}

void TstAnalyticsTabs::screenshots()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, width);
    QFETCH(QString, name);
    // Set before the shell is built, so that its widgets are laid out in this direction from the
    // start.
    QGuiApplication::setLayoutDirection(direction);
    TabsFixture f;
    auto* shell = new AnalyticsShell(*f.container);
    Window w(shell, width, 768);
    // Waits until the window system really shows the window, so that the pictures are taken from a
    // window already laid out at its size.
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    auto* dashboard = qobject_cast<AnalyticsDashboardPage*>(shell->page(0));
    QVERIFY(dashboard);
    QTRY_COMPARE(dashboard->scaffold()->shown(), Shown::data);
    // Lets layout and paint events left over from the arrival of the figures run before the
    // picture is taken.
    QCoreApplication::processEvents();
    QVERIFY(w.window.grab().save(QDir(testOutputDir()).filePath(name + "_dashboard.png")));
    // Every figure whole, written smaller where a tile is narrow.
    for (const KpiCard* tile : dashboard->body()->tiles())
        QVERIFY2(!tile->valueLabel()->isElided(), qPrintable(tile->valueLabel()->text()));

    // The shell numbers its pages: 0 is the dashboard, 3 the stock and 4 the warehouses. The casts
    // below fail the test if that order changes.
    shell->select(3);
    auto* stock = qobject_cast<AnalyticsStockPage*>(shell->page(3));
    QVERIFY(stock);
    QTRY_COMPARE(stock->scaffold()->shown(), Shown::data);
    // The breakdown loads separately from the main figures, so the data state alone could still
    // give a picture without its rows.
    QTRY_COMPARE(stock->dimensionTabs()->shown(), RankingTabs::Shown::rows);
    QCoreApplication::processEvents();
    QVERIFY(w.window.grab().save(QDir(testOutputDir()).filePath(name + "_stock.png")));
    // The whole body, scrolled past the first screen.
    QWidget* stockBody = stock->scaffold()->dataView();
    // grab() on the body renders the widget at its full size, including what the scroll area hides
    // in the window's picture.
    QVERIFY(stockBody->grab().save(QDir(testOutputDir()).filePath(name + "_stock_body.png")));

    shell->select(4);
    auto* warehouses = qobject_cast<AnalyticsWarehousesPage*>(shell->page(4));
    QVERIFY(warehouses);
    QTRY_COMPARE(warehouses->scaffold()->shown(), Shown::data);
    QCoreApplication::processEvents();
    QVERIFY(w.window.grab().save(QDir(testOutputDir()).filePath(name + "_warehouses.png")));

    // Goes back to the dashboard first, so that its body is grabbed while its tab is the one
    // shown.
    shell->select(0);
    QVERIFY(dashboard->body()->grab().save(QDir(testOutputDir()).filePath(name + "_dashboard_body.png")));
}

// The tests build widgets, so they need the full QApplication that this macro creates; the values
// test does with less.
QTEST_MAIN(TstAnalyticsTabs)
#include "test_analytics_tabs.moc"
