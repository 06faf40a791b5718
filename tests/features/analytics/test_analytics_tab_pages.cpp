// The sales, purchases, customers, suppliers, finance and products tabs and the negative-stock page
// as a user meets them, against the stand-in: what each asks, its rankings and bars, its chips, its
// failures, and the section shell with every tab real; screenshots in French and in Arabic.
#include "analytics_test_window.h"
#include "support/app_fixture.h"
#include "support/fake_platform.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/choice_chip.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/kit/adaptive_section_navigation.h"
#include "common/widgets/ui_locale.h"
#include "core/platform/platform_providers.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "features/analytics/presentation/charts/chart_parts.h"
#include "features/analytics/presentation/charts/pareto_chart.h"
#include "features/analytics/presentation/pages/analytics_dashboard_page.h"
#include "features/analytics/presentation/pages/analytics_partner_pages.h"
#include "features/analytics/presentation/pages/analytics_products_page.h"
#include "features/analytics/presentation/pages/analytics_trade_pages.h"
#include "features/analytics/presentation/pages/negative_stock_page.h"
#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/analytics/presentation/public/analytics_shell.h"
#include "features/analytics/presentation/widgets/analytics_screen_scaffold.h"
#include "features/analytics/presentation/widgets/export_menu_button.h"
#include "features/analytics/public/analytics_filter_notifier.h"
#include "features/analytics/public/analytics_format.h"
#include "features/analytics/public/providers.h"
#include "standin/books/article_book.h"
#include "standin/demo_data.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zantiro;
using namespace zantiro::test;

namespace {

using Shown = AnalyticsScreenScaffoldBase::Shown;
// The no-break space expected between an amount and its currency. The expected strings are built
// as "13,76" + S + "TND"; with an ordinary space the comparison fails, although both look the same
// in the test output.
const QString S(QChar(0x00A0));
// These paths serve both to script an answer and to count or read back the requests, so one wrong
// character would make a count stay at 0 as well as leave the scripted answer unused.
const QString kSalesSummary = QStringLiteral("/api/analytics/sales/summary");
const QString kSalesSeries = QStringLiteral("/api/analytics/sales/timeseries");
const QString kByProduct = QStringLiteral("/api/analytics/sales/by-product");
const QString kAbc = QStringLiteral("/api/analytics/products/abc");
const QString kNeverSold = QStringLiteral("/api/analytics/products/never-sold");
const QString kFinance = QStringLiteral("/api/analytics/finance/flows");
const QString kSearch = QStringLiteral("/api/products/search");

// Signed in as the demo administrator over a manual clock, with the share function of the test.
struct TabsFixture : AppFixture {
    // The directory is removed with the fixture. The temporary folder and the suggested export
    // path both lie under it, so what a test writes there goes away with it.
    QTemporaryDir root;
    // The fakes are members because the container is handed their addresses. A test reads them
    // afterwards (share.shared, saver.suggestedName) or sets them beforehand (saver.next).
    FakeKnownFolders folders;
    FakeShareService share;
    FakeFileSaver saver;

    // The token and the three overrides are in place before a test body runs, so a page built on
    // the container finds them from its first read. The casts give each provider the interface
    // pointer instead of the fake's own type.
    TabsFixture()
        : AppFixture({ .manualClock = true })
    {
        storeDemoAdminToken();
        folders.temporaryFolder = root.filePath(QStringLiteral("tmp"));
        container->overrideWithValue(knownFoldersProvider, static_cast<KnownFolders*>(&folders));
        container->overrideWithValue(shareServiceProvider, static_cast<ShareService*>(&share));
        container->overrideWithValue(fileSaverProvider, static_cast<FileSaver*>(&saver));
        // The save dialog keeps the name it suggests, in the user's own folder.
        saver.next = root.filePath(QStringLiteral("export"));
    }
    // Counts the requests since the fixture was made, not since the last call. That is why the
    // tests expect running totals, such as 1 after loading, 2 after a refresh and 3 after a change
    // of filter. A POST must be asked for by name, or only the GETs are counted.
    int sent(const QString& path, QByteArrayView method = "GET") const
    {
        return int(server.requestsTo(path, method).size());
    }
    // Scripts a 200 answer for GET. A value that is not an array goes through toObject(), which
    // gives an empty object for a null or a scalar, so a body of that kind cannot be sent with
    // this helper. Calling it again for a path changes what later requests get, which the refresh
    // tests use.
    void answer(const QString& path, const QJsonValue& body)
    {
        server.answerWith("GET", path,
            body.isArray() ? standin::Answer::json(200, body.toArray())
                           : standin::Answer::json(200, body.toObject()));
    }
    // Scripts a 500 whose detail is a sentence of the test's own. The tests then look for that
    // same sentence on screen, which shows that the server's words reach the user and not a
    // general message.
    void refuse(const QString& path, const QString& detail, QByteArrayView method = "GET")
    {
        server.answerWith(method, path, standin::Answer::problem(500, "Internal Server Error", detail));
    }
    // Returns the demo company's catalogue by reference, so a test can change quantities and
    // prices in place. This has to happen before the page under test asks for its articles.
    standin::Catalogue& catalogue()
    {
        return server.book<standin::ArticleBook>().catalogue(standin::demo::companyCode.toString());
    }
};

// A page holding nothing but its rows, without totals. pageOf({}) is an empty page, which the
// ranking tests use to bring up the message for no data.
QJsonObject pageOf(const QJsonArray& content) { return QJsonObject { { "content", content } }; }

// The order is that of findChildren, which walks the object tree child by child. The expected
// lists therefore check the order in which the tiles were added as well as their names.
QStringList tileLabels(QWidget* body)
{
    QStringList out;
    for (const KpiCard* tile : body->findChildren<KpiCard*>())
        out.append(tile->nameLabel()->text());
    return out;
}

// A tile without a caption gives an empty string instead of being skipped, so index n here is the
// same tile as index n in tileLabels().
QStringList tileCaptions(QWidget* body)
{
    QStringList out;
    for (const KpiCard* tile : body->findChildren<KpiCard*>())
        out.append(tile->captionLabel() ? tile->captionLabel()->text() : QString());
    return out;
}

// Finds the labels by object name at any depth under root. A renamed label gives an empty list,
// and a first() or at() on that list would then stop the test with an assertion instead of a
// readable failure.
QStringList texts(QWidget* root, const char* name)
{
    QStringList out;
    for (const QLabel* label : root->findChildren<QLabel*>(QString::fromUtf8(name)))
        out.append(label->text());
    return out;
}

// The counterpart of texts() for labels that are ElidedLabel. The search is by type, so a label
// has to be looked up with the helper that matches its class.
QStringList elidedTexts(QWidget* root, const char* name)
{
    QStringList out;
    for (const ElidedLabel* label : root->findChildren<ElidedLabel*>(QString::fromUtf8(name)))
        out.append(label->text());
    return out;
}

QStringList chipTexts(QWidget* root)
{
    QStringList out;
    for (const ChoiceChip* chip : root->findChildren<ChoiceChip*>())
        out.append(chip->text());
    return out;
}

// Quantity, margin and share are fixed so that the caption can be written out in full: 2, 25 and
// 12.5 become "Qté 2,000 · marge 25,00 % · part 12,50 %". Only the revenue, which sizes the bar,
// is left to the caller.
QJsonObject productRow(const char* code, const char* name, double revenue)
{
    return QJsonObject { { "code", code }, { "name", name }, { "revenue", revenue }, { "quantitySold", 2 },
        { "marginRate", 25 }, { "sharePct", 12.5 } };
}

// Each row has a revenue of 10 and a code made from its name, such as "C-Riz". The cumulative
// share and the class are passed through unchecked, so a test can send values out of range or a
// class that does not exist.
QJsonObject abcRow(const char* name, double cumulativePct, const char* abcClass)
{
    return QJsonObject { { "code", QStringLiteral("C-%1").arg(name) }, { "name", name }, { "revenue", 10 },
        { "cumulativePct", cumulativePct }, { "abcClass", abcClass } };
}

// Quantity, price and family are QJsonValue, not numbers and text, so that a test can send a JSON
// null for any of them. The family is null unless given.
QJsonObject article(int id, const char* code, const char* name, QJsonValue quantity, QJsonValue price,
    QJsonValue family = QJsonValue())
{
    return QJsonObject { { "id", id }, { "code", code }, { "name", name }, { "quantity", quantity },
        { "defaultPurchasePriceHt", price }, { "category", family } };
}

// totalElements is always announced as 100 for each page, whatever the content holds. One article
// on a single page is thus announced as 100, yet the retry test expects "1 article(s)": the count
// on screen has to come from the rows read.
QJsonObject articlePage(const QJsonArray& content, int number, int totalPages)
{
    return QJsonObject { { "content", content }, { "totalPages", totalPages },
        { "totalElements", totalPages * 100 }, { "number", number } };
}

} // namespace

// A slot that shows a page makes its own TabsFixture, so scripted answers, held requests and
// counts do not pass from one test to the next. The Window is declared after the fixture and is
// therefore destroyed before it, while the container its page was built on still exists. Loading
// is asynchronous, hence the QTRY_ macros wherever a state depends on an answer.
class TstAnalyticsTabPages : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. The expected texts depend on the French locale: amounts are
    // written with a decimal comma, as in "12,00", and dates as "05/03/25".
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // The layout direction belongs to the whole application, and the Arabic rows of screenshots()
    // reverse it. QTest calls this after each test and each data row, even a failed one, so the
    // next one starts from left to right again.
    void cleanup() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

    void salesFiguresOfTheDemo();
    void salesRankingLabels();
    void salesBarRatios_data();
    void salesBarRatios();
    void salesChipSwitchShowsTheIndicatorInTheListOnly();
    void salesFailingRankingStaysInItsPlace();
    void salesFilterChangeStartsAgainOnProduct();
    void salesRefreshAsksTheSummaryAndSeriesOnly();
    void salesFailingSeriesShowsTheTabsError();
    void purchasesRankByTheirDimensions();

    void customerSubtitles_data();
    void customerSubtitles();
    void customersAndSuppliersRankTheirTop();
    void financeNetColour_data();
    void financeNetColour();
    void financeModes();
    void financeWithoutModes();
    void financeModesNotAListFailTheTab();

    void productsOfTheDemo();
    void productsParetoClassesAndDonut();
    void neverSoldIsAskedEachTimeItIsShown();
    void neverSoldFailureStaysInItsSection();

    void tabsExportTheirReport_data();
    void tabsExportTheirReport();
    void shellTabsAreRealAndComeBackWithoutARequest();

    void shortfallValue_data();
    void shortfallValue();
    void negativeStockReadsEveryPageInTurn();
    void negativeStockTilesAndCopy();
    void negativeStockFailureRetriesFromTheFirstPage();
    void negativeStockGivesUpOnALyingServer_data();
    void negativeStockGivesUpOnALyingServer();

    void screenshots_data();
    void screenshots();
};

// Nothing is scripted here: the figures come from the demo data. The captions are therefore
// checked by how they begin and end, not by their amounts, while the labels, the counts and the
// query are checked exactly.
void TstAnalyticsTabPages::salesFiguresOfTheDemo()
{
    TabsFixture f;
    auto* page = new AnalyticsSalesPage(*f.container);
    Window w(page);
    QTRY_COMPARE(page->scaffold()->shown(), Shown::data);
    QWidget* body = page->scaffold()->dataView();
    QCOMPARE(tileLabels(body),
        (QStringList {
            "Chiffre d'affaires", "Marge", "Panier moyen", "Ventes", "Remise moyenne", "Taux de retour" }));
    const QStringList captions = tileCaptions(body);
    QVERIFY2(captions.at(1).startsWith("Taux ") && captions.at(1).endsWith(" %"), qPrintable(captions.at(1)));
    QVERIFY2(captions.at(2).endsWith(" tickets"), qPrintable(captions.at(2)));
    QVERIFY2(captions.at(3).startsWith("Qté "), qPrintable(captions.at(3)));
    QVERIFY2(captions.at(5).endsWith(" retours"), qPrintable(captions.at(5)));
    QCOMPARE(body->findChild<AnalyticsLineChart*>()->points().size(), 30);

    // Seven chips from "Produit"; the server holds 20 products, the tab asks and shows 15.
    RankingTabs* tabs = page->rankingTabs();
    // The chips are compared as one ordered list, so a chip added, removed or moved shows up here.
    QCOMPARE(chipTexts(tabs),
        (QStringList { "Produit", "Catégorie", "Marque", "Fournisseur", "Dépôt", "Vendeur", "Client" }));
    QCOMPARE(tabs->path(), QStringLiteral("product"));
    QVERIFY(tabs->chip("product")->isChecked());
    // The ranking has its own request, separate from the one for the tiles, so the tab can already
    // show its data while the list is still loading. This second wait is needed before the rows
    // are read.
    QTRY_COMPARE(tabs->shown(), RankingTabs::Shown::rows);
    const standin::HttpRequest asked = f.server.requestsTo(kByProduct).last();
    QCOMPARE(queryValue(asked, "size"), QStringLiteral("15"));
    QCOMPARE(queryValue(asked, "sort"), QStringLiteral("revenue,desc"));
    QCOMPARE(tabs->shownTexts().size(), 15);
    // The bars are measured against the largest amount. The server was asked for revenue in
    // descending order, so the first row is that largest amount and its bar is full.
    QCOMPARE(tabs->ratios().first(), 1.0);
    const QStringList lineCaptions = texts(tabs, "analytics_rank_caption");
    QVERIFY2(lineCaptions.first().contains(" · marge ") && lineCaptions.first().contains(" · part "),
        qPrintable(lineCaptions.first()));

    // "Marque" ranks the brands.
    QTest::mouseClick(tabs->chip("by-brand"), Qt::LeftButton);
    QTRY_COMPARE(tabs->shown(), RankingTabs::Shown::rows);
    QCOMPARE(tabs->shownTexts().first(), QStringLiteral("Zitouna"));
}

// A row without a name is still identified. A product falls back on its code, so "" with "P-1"
// shows as "P-1", and another dimension on its id, so "" with 12 shows as "#12". A row that has a
// name keeps it.
void TstAnalyticsTabPages::salesRankingLabels()
{
    TabsFixture f;
    // Both answers are scripted before the page exists, because the product ranking is asked for
    // without any action of the test once the page is shown.
    f.answer(kByProduct, pageOf({ productRow("P-1", "", 10), productRow("P-2", "Café", 5) }));
    f.answer("/api/analytics/sales/by-category",
        pageOf({ QJsonObject { { "dimensionId", 12 }, { "label", "" }, { "revenue", 3 } },
            QJsonObject { { "dimensionId", 4 }, { "label", "Épicerie" }, { "revenue", 2 } } }));
    auto* page = new AnalyticsSalesPage(*f.container);
    Window w(page);
    QTRY_VERIFY(page->rankingTabs());
    QTRY_COMPARE(page->rankingTabs()->shown(), RankingTabs::Shown::rows);
    QCOMPARE(page->rankingTabs()->shownTexts(), (QStringList { "P-1", "Café" }));
    QCOMPARE(texts(page->rankingTabs(), "analytics_rank_caption").first(),
        QStringLiteral("Qté 2,000 · marge 25,00 % · part 12,50 %"));
    page->rankingTabs()->choose("by-category");
    // Waits for the texts themselves, not for the rows state. The product list was in that state
    // already, so only the new labels prove that the category answer has arrived.
    QTRY_COMPARE(page->rankingTabs()->shownTexts(), (QStringList { "#12", "Épicerie" }));
}

// Each ratio is the amount divided by the largest one, with nothing below 0. For 200 and 50 this
// gives 1 and 50 / 200 = 0.25; for -10, 40 and 10 it gives 0, 1 and 10 / 40 = 0.25. When no amount
// is above 0 there is nothing to divide by, and every bar is empty.
void TstAnalyticsTabPages::salesBarRatios_data()
{
    QTest::addColumn<QList<double>>("amounts");
    QTest::addColumn<QList<double>>("ratios");
    QTest::newRow("largest first") << QList<double> { 200, 50 } << QList<double> { 1, 0.25 };
    QTest::newRow("all 0: empty bars") << QList<double> { 0, 0 } << QList<double> { 0, 0 };
    QTest::newRow("a negative amount: an empty bar")
        << QList<double> { -10, 40, 10 } << QList<double> { 0, 1, 0.25 };
    QTest::newRow("only negatives") << QList<double> { -5, -1 } << QList<double> { 0, 0 };
}

// The rows share one code and one name, so the test also needs equal rows to stay separate lines.
// The ratios are compared in the order sent: -10 stays ahead of 40, which shows that the tab does
// not sort what the server returns.
void TstAnalyticsTabPages::salesBarRatios()
{
    QFETCH(QList<double>, amounts);
    QFETCH(QList<double>, ratios);
    TabsFixture f;
    QJsonArray rows;
    for (double amount : amounts)
        rows.append(productRow("P", "Produit", amount));
    f.answer(kByProduct, pageOf(rows));
    auto* page = new AnalyticsSalesPage(*f.container);
    Window w(page);
    QTRY_VERIFY(page->rankingTabs());
    QTRY_COMPARE(page->rankingTabs()->shown(), RankingTabs::Shown::rows);
    QCOMPARE(page->rankingTabs()->ratios(), ratios);
}

// Holding the answer for the brands freezes the moment between the click and the new list, which
// would otherwise pass too quickly to be checked. Only that path is held, so the tiles, the curve
// and the product ranking load as usual.
void TstAnalyticsTabPages::salesChipSwitchShowsTheIndicatorInTheListOnly()
{
    TabsFixture f;
    f.server.holdAnswers("GET", "/api/analytics/sales/by-brand");
    auto* page = new AnalyticsSalesPage(*f.container);
    Window w(page);
    QTRY_VERIFY(page->rankingTabs());
    QTRY_COMPARE(page->rankingTabs()->shown(), RankingTabs::Shown::rows);
    // Lets the pending layout run before the height is taken. Measured too early, it would not be
    // the height of the filled list, and the comparison below would mean nothing.
    QCoreApplication::processEvents();
    const int listed = page->rankingTabs()->height();
    QTest::mouseClick(page->rankingTabs()->chip("by-brand"), Qt::LeftButton);
    // Waits until the request has reached the server and is held there. From here to releaseHeld()
    // the loading state cannot end by itself, so plain comparisons are enough.
    QTRY_COMPARE(f.server.heldCount(), 1);
    QCOMPARE(page->rankingTabs()->shown(), RankingTabs::Shown::loading);
    // The list keeps its height while the next one loads: the page does not jump under the pointer.
    QCoreApplication::processEvents();
    QCOMPARE(page->rankingTabs()->height(), listed);
    QVERIFY(page->rankingTabs()->chip("by-brand")->isChecked());
    QVERIFY(!page->rankingTabs()->chip("product")->isChecked());
    // The tiles and the curve stay.
    QCOMPARE(page->scaffold()->shown(), Shown::data);
    QCOMPARE(page->scaffold()->dataView()->findChildren<KpiCard*>().size(), 6);
    QVERIFY(page->scaffold()->dataView()->findChild<AnalyticsLineChart*>());
    // Answers the held request with no rows, which also covers the step from loading to empty. In
    // that state shownTexts() gives the message instead of row labels.
    f.server.releaseHeld(standin::Answer::json(200, pageOf({})));
    QTRY_COMPARE(page->rankingTabs()->shown(), RankingTabs::Shown::empty);
    QCOMPARE(page->rankingTabs()->shownTexts(), (QStringList { "Aucune vente sur la période" }));
}

// The ranking and the rest of the tab fail separately. A refused ranking shows "Erreur : " and the
// server's detail in the place of the list, the scaffold stays on its data, and another chip
// replaces the error with its own rows.
void TstAnalyticsTabPages::salesFailingRankingStaysInItsPlace()
{
    TabsFixture f;
    f.refuse("/api/analytics/sales/by-seller", QStringLiteral("Le classement des vendeurs a échoué."));
    auto* page = new AnalyticsSalesPage(*f.container);
    Window w(page);
    QTRY_VERIFY(page->rankingTabs());
    // Chosen as soon as the chips exist, without waiting for the product ranking. If that answer
    // is still on its way, it must not take the place of the sellers' error.
    page->rankingTabs()->choose("by-seller");
    QTRY_COMPARE(page->rankingTabs()->shown(), RankingTabs::Shown::error);
    QCOMPARE(page->rankingTabs()->shownTexts(),
        (QStringList { QStringLiteral("Erreur : Le classement des vendeurs a échoué.") }));
    QCOMPARE(page->scaffold()->shown(), Shown::data);
    // The other chips still work.
    QTest::mouseClick(page->rankingTabs()->chip("by-client"), Qt::LeftButton);
    QTRY_COMPARE(page->rankingTabs()->shown(), RankingTabs::Shown::rows);
}

// Separates two ways of reloading. A refresh asks for the same figures again and keeps the ranking
// the user chose; a new filter goes back to the product ranking. The chip, the path and the last
// request are all checked, so that they agree with one another.
void TstAnalyticsTabPages::salesFilterChangeStartsAgainOnProduct()
{
    TabsFixture f;
    auto* page = new AnalyticsSalesPage(*f.container);
    Window w(page);
    QTRY_VERIFY(page->rankingTabs());
    page->rankingTabs()->choose("by-warehouse");
    QTRY_COMPARE(f.sent("/api/analytics/sales/by-warehouse"), 1);
    // A refresh keeps the chosen ranking.
    page->scaffold()->refresh();
    QTRY_COMPARE(f.sent(kSalesSummary), 2);
    QTRY_COMPARE(page->scaffold()->shown(), Shown::data);
    // rankingTabs() is read again at each step and not kept in a variable, since a reload may
    // replace the widgets of the data view.
    QTRY_COMPARE(page->rankingTabs()->path(), QStringLiteral("by-warehouse"));

    f.container->notifier(analyticsFilterProvider)->setPeriod(AnalyticsPeriod::lastMonth);
    QTRY_COMPARE(f.sent(kSalesSummary), 3);
    QTRY_COMPARE(page->scaffold()->shown(), Shown::data);
    QTRY_VERIFY(page->rankingTabs());
    QCOMPARE(page->rankingTabs()->path(), QStringLiteral("product"));
    QVERIFY(page->rankingTabs()->chip("product")->isChecked());
    QVERIFY(!page->rankingTabs()->chip("by-warehouse")->isChecked());
    QTRY_COMPARE(page->rankingTabs()->shown(), RankingTabs::Shown::rows);
    // The earlier product request was for another period. Reading the last one shows that the
    // ranking was asked again with the new filter and not filled from the rows already held.
    QCOMPARE(queryValue(f.server.requestsTo(kByProduct).last(), "period"), QStringLiteral("LAST_MONTH"));
}

// A refresh costs two requests, the summary and the series. The product ranking is back on screen
// afterwards with its count still at 1, so its rows were kept.
void TstAnalyticsTabPages::salesRefreshAsksTheSummaryAndSeriesOnly()
{
    TabsFixture f;
    auto* page = new AnalyticsSalesPage(*f.container);
    Window w(page);
    QTRY_VERIFY(page->rankingTabs());
    QTRY_COMPARE(page->rankingTabs()->shown(), RankingTabs::Shown::rows);
    QCOMPARE(f.sent(kSalesSummary), 1);
    QCOMPARE(f.sent(kSalesSeries), 1);
    QCOMPARE(f.sent(kByProduct), 1);
    QTest::mouseClick(page->scaffold()->refreshButton(), Qt::LeftButton);
    QTRY_COMPARE(f.sent(kSalesSummary), 2);
    QTRY_COMPARE(f.sent(kSalesSeries), 2);
    QTRY_COMPARE(page->scaffold()->shown(), Shown::data);
    QTRY_COMPARE(page->rankingTabs()->shown(), RankingTabs::Shown::rows);
    // Gives a product request started by mistake the chance to go out before the count is read.
    // Without it the count could still be 1 only because the event loop had not run.
    QCoreApplication::processEvents();
    QCOMPARE(f.sent(kByProduct), 1);
}

// The summary and the series are needed together: with the summary answered and only the series
// refused, the whole tab shows its error. The title names the tab and the message is the server's
// detail.
void TstAnalyticsTabPages::salesFailingSeriesShowsTheTabsError()
{
    TabsFixture f;
    f.refuse(kSalesSeries, QStringLiteral("La série des ventes est indisponible."));
    auto* page = new AnalyticsSalesPage(*f.container);
    Window w(page);
    QTRY_COMPARE(page->scaffold()->shown(), Shown::error);
    QCOMPARE(labelText(page, "stateTitle"), QStringLiteral("Impossible de charger les ventes."));
    QCOMPARE(labelText(page, "stateMessage"), QStringLiteral("La série des ventes est indisponible."));
    // The summary was asked exactly once, so the failure of its companion does not lead to a new
    // attempt without the user.
    QCOMPARE(f.sent(kSalesSummary), 1);
}

// The purchases tab has the same ranking widget as sales but other settings: five chips, a
// descending sort on amountHt, a caption with a unit price and its own wording for an empty list.
// It has no export button.
void TstAnalyticsTabPages::purchasesRankByTheirDimensions()
{
    TabsFixture f;
    f.answer("/api/analytics/purchases/by-brand", pageOf({}));
    auto* page = new AnalyticsPurchasesPage(*f.container);
    Window w(page);
    QTRY_COMPARE(page->scaffold()->shown(), Shown::data);
    QCOMPARE(tileLabels(page->scaffold()->dataView()),
        (QStringList { "Montant HT", "Montant TTC", "Quantité achetée", "Achats", "Prix d'achat moyen",
            "Réception moyenne" }));
    QVERIFY(!page->findChild<ExportMenuButton*>());
    RankingTabs* tabs = page->rankingTabs();
    QCOMPARE(chipTexts(tabs), (QStringList { "Produit", "Fournisseur", "Catégorie", "Marque", "Dépôt" }));
    QTRY_COMPARE(tabs->shown(), RankingTabs::Shown::rows);
    QCOMPARE(queryValue(f.server.requestsTo("/api/analytics/purchases/by-product").last(), "sort"),
        QStringLiteral("amountHt,desc"));
    QTest::mouseClick(tabs->chip("by-supplier"), Qt::LeftButton);
    QTRY_COMPARE(tabs->shown(), RankingTabs::Shown::rows);
    const standin::HttpRequest asked = f.server.requestsTo("/api/analytics/purchases/by-supplier").last();
    QCOMPARE(queryValue(asked, "size"), QStringLiteral("15"));
    QCOMPARE(tabs->shownTexts().first(), QStringLiteral("Grossiste Sud"));
    const QString caption = texts(tabs, "analytics_rank_caption").first();
    QVERIFY2(caption.startsWith("Qté ") && caption.contains(" · PU 13,76" + S + "TND · part "),
        qPrintable(caption));
    QTest::mouseClick(tabs->chip("by-brand"), Qt::LeftButton);
    QTRY_COMPARE(tabs->shownTexts(), (QStringList { "Aucun achat sur la période" }));
}

// The date part appears only when there is a readable date. "2025-03-05T10:00:00" ends the line
// with "dernier 05/03/25"; a missing value and "hier" both leave that part out. The last row has
// no debt either, which reads as 0,00.
void TstAnalyticsTabPages::customerSubtitles_data()
{
    QTest::addColumn<QJsonObject>("row");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("a last purchase") << QJsonObject { { "numberOfPurchases", 3 }, { "debt", 12 },
        { "lastPurchase", "2025-03-05T10:00:00" } }
                                     << "3 achats · dette 12,00" + S + "TND · dernier 05/03/25";
    QTest::newRow("none known") << QJsonObject { { "numberOfPurchases", 1 }, { "debt", 0 } }
                                << "1 achats · dette 0,00" + S + "TND";
    QTest::newRow("not a date") << QJsonObject { { "numberOfPurchases", 1 }, { "lastPurchase", "hier" } }
                                << "1 achats · dette 0,00" + S + "TND";
}

// Needs neither a window nor a server: the row is parsed and worded by static functions. Starting
// from JSON also covers what a missing or unreadable field becomes.
void TstAnalyticsTabPages::customerSubtitles()
{
    QFETCH(QJsonObject, row);
    QFETCH(QString, subtitle);
    QCOMPARE(AnalyticsCustomersPage::subtitleOf(TopCustomerRow::fromJson(row)), subtitle);
}

// Goes through the shell so that the numbers of the two tabs are checked together with their
// pages. Rows without a label show their id, "#7" and "#3", and some fields are left out on
// purpose to show that a partial row is still listed.
void TstAnalyticsTabPages::customersAndSuppliersRankTheirTop()
{
    TabsFixture f;
    f.answer("/api/analytics/customers/top",
        pageOf({ QJsonObject { { "clientId", 7 }, { "label", "" }, { "revenue", 0 }, { "sharePct", 0 } },
            QJsonObject { { "clientId", 8 }, { "label", "Café des Amis" }, { "revenue", 0 } } }));
    f.answer("/api/analytics/suppliers/top",
        pageOf({ QJsonObject { { "supplierId", 3 }, { "label", "" }, { "totalPurchaseHt", 400 },
                     { "numberOfReceipts", 2 }, { "debt", 50 }, { "sharePct", 40 } },
            QJsonObject { { "supplierId", 4 }, { "label", "Hygiène Plus" }, { "totalPurchaseHt", 100 } } }));
    auto* shell = new AnalyticsShell(*f.container);
    Window w(shell);
    shell->select(5);
    auto* customers = qobject_cast<AnalyticsCustomersPage*>(shell->page(5));
    // The cast gives null when the tab holds another kind of page. Checking it here ends the test
    // before the pointer is used.
    QVERIFY(customers);
    QTRY_COMPARE(customers->scaffold()->shown(), Shown::data);
    QWidget* body = customers->scaffold()->dataView();
    QCOMPARE(tileLabels(body),
        (QStringList {
            "Chiffre d'affaires", "Dette clients", "Clients actifs", "Nouveaux clients", "Panier moyen" }));
    QCOMPARE(elidedTexts(body, "analytics_rank_label"), (QStringList { "#7", "Café des Amis" }));
    // Every revenue 0: every bar empty.
    for (const QWidget* bar : body->findChildren<QWidget*>("analytics_thin_bar"))
        QCOMPARE(analytics::charts::thinBarRatio(bar), 0.0);

    shell->select(6);
    auto* suppliers = qobject_cast<AnalyticsSuppliersPage*>(shell->page(6));
    QVERIFY(suppliers);
    QTRY_COMPARE(suppliers->scaffold()->shown(), Shown::data);
    body = suppliers->scaffold()->dataView();
    QCOMPARE(elidedTexts(body, "analytics_rank_label"), (QStringList { "#3", "Hygiène Plus" }));
    QCOMPARE(texts(body, "analytics_rank_caption").first(),
        "2 réceptions · dette 50,00" + S + "TND · part 40,00 %");
    // The supplier bars are scaled on the purchases: 400 is the largest, so its bar is 1.0, and
    // 100 / 400 gives 0.25.
    QList<double> ratios;
    for (const QWidget* bar : body->findChildren<QWidget*>("analytics_thin_bar"))
        ratios.append(analytics::charts::thinBarRatio(bar));
    QCOMPARE(ratios, (QList<double> { 1.0, 0.25 }));

    // The new answer must be scripted before refresh(), because it is the refresh that asks for
    // the list again. With no rows left, the message takes the place of the ranking.
    f.answer("/api/analytics/suppliers/top", pageOf({}));
    suppliers->scaffold()->refresh();
    QTRY_COMPARE(labelText(suppliers, "analytics_ranked_empty"), QStringLiteral("Aucun fournisseur"));
}

// The limit lies at 0, and 0 itself counts as good: 0 and 12.5 are green, while -0.01, a single
// hundredth below, is already red.
void TstAnalyticsTabPages::financeNetColour_data()
{
    QTest::addColumn<double>("net");
    QTest::addColumn<QColor>("color");
    QTest::newRow("0 is green") << 0.0 << QColor(0x16, 0xA3, 0x4A);
    QTest::newRow("above 0") << 12.5 << QColor(0x16, 0xA3, 0x4A);
    QTest::newRow("-0.01 is red") << -0.01 << QColor(0xDC, 0x26, 0x26);
}

void TstAnalyticsTabPages::financeNetColour()
{
    QFETCH(double, net);
    QFETCH(QColor, color);
    QCOMPARE(AnalyticsFinancePage::netColor(net), color);
    FinanceFlows flows;
    flows.netCashFlow = net;
    // The third tile is the net one. Its colour has to follow the same rule as netColor(), so both
    // are checked with the same amount.
    QCOMPARE(AnalyticsFinancePage::tilesOf(flows).at(2).color, color);
}

// Covers how a payment mode is named: "cash" in small letters is recognised as "Espèces", "CHECK"
// becomes "Chèque", and a mode with no translation, "VOUCHER", is shown as received. Amounts
// missing from a mode do not make the tab fail.
void TstAnalyticsTabPages::financeModes()
{
    TabsFixture f;
    f.answer(kFinance,
        QJsonObject { { "totalIn", 10 }, { "totalOut", 4.01 }, { "netCashFlow", 5.99 },
            { "byMode",
                QJsonArray {
                    QJsonObject { { "mode", "cash" }, { "inAmount", 10 }, { "outAmount", 4 }, { "net", 6 } },
                    QJsonObject { { "mode", "VOUCHER" }, { "outAmount", 0.01 }, { "net", -0.01 } },
                    QJsonObject { { "mode", "CHECK" }, { "net", 0 } } } } });
    auto* page = new AnalyticsFinancePage(*f.container);
    Window w(page);
    QTRY_COMPARE(page->scaffold()->shown(), Shown::data);
    QWidget* body = page->scaffold()->dataView();
    QCOMPARE(tileLabels(body), (QStringList { "Encaissements", "Décaissements", "Cash-flow net" }));
    QCOMPARE(elidedTexts(body, "analytics_mode_label"), (QStringList { "Espèces", "VOUCHER", "Chèque" }));
    QCOMPARE(texts(body, "analytics_mode_in").first(), "+10,00" + S + "TND");
    QCOMPARE(texts(body, "analytics_mode_out").first(), "-4,00" + S + "TND");
    const QList<QLabel*> nets = body->findChildren<QLabel*>("analytics_mode_net");
    QCOMPARE(nets.size(), 3);
    // The three nets are 6, -0.01 and 0, so they give green, red and green, as in
    // financeNetColour(). The colour is read from the label's palette, which is where it has to be
    // set for this check to see it.
    QCOMPARE(nets.at(0)->palette().color(QPalette::WindowText), QColor(0x16, 0xA3, 0x4A));
    QCOMPARE(nets.at(1)->palette().color(QPalette::WindowText), QColor(0xDC, 0x26, 0x26));
    QCOMPARE(nets.at(2)->palette().color(QPalette::WindowText), QColor(0x16, 0xA3, 0x4A));
    auto* chart = body->findChild<AnalyticsBarChart*>();
    QVERIFY(chart && chart->chartView());
    QCOMPARE(texts(chart->legendRow(), "analytics_legend_text"), (QStringList { "Encaissé", "Décaissé" }));
}

// A missing byMode is an absence of data, not an error: the tab loads, and the chart and the list
// each show their own message.
void TstAnalyticsTabPages::financeWithoutModes()
{
    TabsFixture f;
    f.answer(kFinance, QJsonObject { { "totalIn", 3 } });
    auto* page = new AnalyticsFinancePage(*f.container);
    Window w(page);
    QTRY_COMPARE(page->scaffold()->shown(), Shown::data);
    QWidget* body = page->scaffold()->dataView();
    QCOMPARE(labelText(body->findChild<AnalyticsBarChart*>(), "analytics_chart_empty"),
        QStringLiteral("Aucune donnée sur la période"));
    QCOMPARE(labelText(body, "analytics_modes_empty"), QStringLiteral("Aucun flux sur la période"));
}

// A byMode of the wrong type is treated unlike a missing one: a text where a list is due makes the
// whole tab fail. The server answered 200 and gave no detail, so the message is the general
// request to try again.
void TstAnalyticsTabPages::financeModesNotAListFailTheTab()
{
    TabsFixture f;
    f.answer(kFinance, QJsonObject { { "totalIn", 3 }, { "byMode", "CASH" } });
    auto* page = new AnalyticsFinancePage(*f.container);
    Window w(page);
    QTRY_COMPARE(page->scaffold()->shown(), Shown::error);
    QCOMPARE(labelText(page, "stateTitle"), QStringLiteral("Impossible de charger la trésorerie."));
    QCOMPARE(labelText(page, "stateMessage"), QStringLiteral("Veuillez réessayer."));
}

// The products tab opens on the classes. Its list is cut at 30 rows while the curve takes all 45
// points, so the curve must be fed from the full answer and not from the rows listed.
void TstAnalyticsTabPages::productsOfTheDemo()
{
    TabsFixture f;
    auto* page = new AnalyticsProductsPage(*f.container);
    Window w(page);
    QTRY_VERIFY(page->body());
    ProductsBody* body = page->body();
    QVERIFY(body->abcChip()->isChecked());
    QVERIFY(!body->neverSoldChip()->isChecked());
    QVERIFY(body->abcSection());
    // 45 rows: the first 30 listed, every one on the curve.
    QCOMPARE(body->findChildren<QWidget*>("analytics_abc_row").size(), 30);
    QCOMPARE(body->findChild<ParetoChart*>()->points().size(), 45);
    QCOMPARE(texts(body, "analytics_class_title"), (QStringList { "Classe A", "Classe B", "Classe C" }));
    for (const QString& count : texts(body, "analytics_class_count"))
        QVERIFY2(count.endsWith(" produits"), qPrintable(count));
    QCOMPARE(body->findChild<AnalyticsDonutChart*>()->legendLabels(),
        (QStringList { "Classe A", "Classe B", "Classe C" }));
    // The never-sold articles have their own request, which is not sent until their chip is
    // chosen.
    QCOMPARE(f.sent(kNeverSold), 0);
}

// Sends values out of range to see where they are corrected. On the curve 104 is brought down to
// 100 and -3 up to 0, but the line of the list still says "cumul 104,00 %". The class "b" is shown
// as "B", while an unknown "X" and an empty class are kept as they are.
void TstAnalyticsTabPages::productsParetoClassesAndDonut()
{
    TabsFixture f;
    f.answer(kAbc,
        QJsonObject {
            { "rows", QJsonArray { abcRow("Thé", 104, "b"), abcRow("Sel", -3, "X"), abcRow("Riz", 50, "") } },
            { "countA", 0 }, { "countB", 1 }, { "revenueB", 10 }, { "totalRevenue", 0 } });
    auto* page = new AnalyticsProductsPage(*f.container);
    Window w(page);
    QTRY_VERIFY(page->body());
    ProductsBody* body = page->body();
    auto* pareto = body->findChild<ParetoChart*>();
    // The horizontal position is the row's index, so the points stay in the order of the answer,
    // even though 100, 0, 50 is no rising curve.
    QCOMPARE(pareto->points(), (QList<QPointF> { { 0, 100 }, { 1, 0 }, { 2, 50 } }));
    QCOMPARE(pareto->leftLabels(), (QStringList { "0%", "25%", "50%", "75%", "100%" }));
    QCOMPARE(texts(body, "analytics_abc_badge"), (QStringList { "B", "X", "" }));
    const QList<QLabel*> badges = body->findChildren<QLabel*>("analytics_abc_badge");
    // The class sent as "b" has the colour of B, so the colour is chosen without regard to case.
    // The unknown class "X" gets a neutral grey.
    QCOMPARE(badges.at(0)->palette().color(QPalette::WindowText), QColor(0xF5, 0x9E, 0x0B));
    QCOMPARE(badges.at(1)->palette().color(QPalette::WindowText), QColor(0x64, 0x74, 0x8B));
    QCOMPARE(texts(body, "analytics_abc_cumulative").first(), QStringLiteral("cumul 104,00 %"));
    // No revenue in total: no share shows in the ring; the slices are still listed.
    auto* donut = body->findChild<AnalyticsDonutChart*>();
    QCOMPARE(donut->ringLabels(), (QStringList { "", "", "" }));
    // The second slice is class B, whose revenue of 10 stays in the legend although the total of 0
    // allows no percentage. Class C was not in the answer at all and still has its slice.
    QCOMPARE(donut->legendAmounts().at(1), "10,00" + S + "TND");

    f.answer(kAbc, QJsonObject { { "rows", QJsonArray {} } });
    page->scaffold()->refresh();
    QTRY_COMPARE(labelText(page, "analytics_abc_empty"), QStringLiteral("Aucune donnée sur la période"));
    // The body is read from the page again, as the one held since the first load may have been
    // replaced by the refresh. The chart and the list have different wordings for the same empty
    // answer.
    QCOMPARE(labelText(page->body()->findChild<ParetoChart*>(), "analytics_chart_empty"),
        QStringLiteral("Aucune donnée"));
}

// Follows the life of the never-sold list. It is asked for when its chip is chosen, kept through a
// second tap, a refresh and a visit to another tab, and dropped once the user goes back to the
// classes. The running count of requests tells these cases apart.
void TstAnalyticsTabPages::neverSoldIsAskedEachTimeItIsShown()
{
    TabsFixture f;
    auto* shell = new AnalyticsShell(*f.container);
    Window w(shell);
    shell->select(8);
    auto* page = qobject_cast<AnalyticsProductsPage*>(shell->page(8));
    QVERIFY(page);
    QTRY_VERIFY(page->body());
    QTest::mouseClick(page->body()->neverSoldChip(), Qt::LeftButton);
    QVERIFY(page->showsNeverSold());
    QVERIFY(!page->body()->abcSection());
    NeverSoldSection* section = page->body()->neverSoldSection();
    QVERIFY(section);
    QTRY_COMPARE(section->shown(), NeverSoldSection::Shown::rows);
    QCOMPARE(f.sent(kNeverSold), 1);
    QCOMPARE(queryValue(f.server.requestsTo(kNeverSold).last(), "size"), QStringLiteral("50"));
    QCOMPARE(section->shownTexts().first(), QStringLiteral("Article dormant 1"));
    // Tapping it again keeps the list.
    QTest::mouseClick(page->body()->neverSoldChip(), Qt::LeftButton);
    // Compares the pointer and not the texts: the same widget has to be there, so the second tap
    // has neither rebuilt the section nor lost its state.
    QCOMPARE(page->body()->neverSoldSection(), section);

    // A refresh reloads the classes only; the view stays.
    page->scaffold()->refresh();
    QTRY_COMPARE(f.sent(kAbc), 2);
    // The refresh reloads the classes, and the body may be replaced with them. Body and section
    // are therefore tested for null again before they are used.
    QTRY_VERIFY(page->body() && page->body()->neverSoldSection());
    QTRY_COMPARE(page->body()->neverSoldSection()->shown(), NeverSoldSection::Shown::rows);
    QCoreApplication::processEvents();
    QCOMPARE(f.sent(kNeverSold), 1);

    // Another tab and back: still the never-sold list.
    shell->select(0);
    shell->select(8);
    QVERIFY(page->showsNeverSold());
    QVERIFY(page->body()->neverSoldChip()->isChecked());

    // Left, then shown again: asked again.
    QTest::mouseClick(page->body()->abcChip(), Qt::LeftButton);
    QVERIFY(page->body()->abcSection());
    QVERIFY(!page->body()->neverSoldSection());
    // The provider is let go some time after the section has gone, not at the click. Choosing the
    // chip again before that could find the list still held, and no second request would be sent.
    QTRY_VERIFY(!f.container->exists(neverSoldProvider));
    QTest::mouseClick(page->body()->neverSoldChip(), Qt::LeftButton);
    QTRY_COMPARE(f.sent(kNeverSold), 2);
}

// A refused never-sold list leaves the tab itself on its data and shows the error in its own
// section only. Going to the classes and back is enough to ask again, without a retry button.
void TstAnalyticsTabPages::neverSoldFailureStaysInItsSection()
{
    TabsFixture f;
    f.refuse(kNeverSold, QStringLiteral("La liste des invendus a échoué."));
    auto* page = new AnalyticsProductsPage(*f.container);
    Window w(page);
    QTRY_VERIFY(page->body());
    QTest::mouseClick(page->body()->neverSoldChip(), Qt::LeftButton);
    QTRY_COMPARE(page->body()->neverSoldSection()->shown(), NeverSoldSection::Shown::error);
    QCOMPARE(page->body()->neverSoldSection()->shownTexts(),
        (QStringList { QStringLiteral("Erreur : La liste des invendus a échoué.") }));
    QCOMPARE(page->scaffold()->shown(), Shown::data);
    f.answer(kNeverSold, pageOf({}));
    QTest::mouseClick(page->body()->abcChip(), Qt::LeftButton);
    // Waits for the failed result to be dropped. While the provider exists, the section could show
    // the old error again instead of asking for the new answer.
    QTRY_VERIFY(!f.container->exists(neverSoldProvider));
    QTest::mouseClick(page->body()->neverSoldChip(), Qt::LeftButton);
    QTRY_COMPARE(page->body()->neverSoldSection()->shownTexts(),
        (QStringList { QStringLiteral("Tous les articles ont été vendus 🎉") }));
}

// One row for each tab whose export is tested, by its number in the shell. The file name is used
// three times: as the end of the request path, as the name suggested to the user and as the name
// of the saved file.
void TstAnalyticsTabPages::tabsExportTheirReport_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("subject");
    QTest::newRow("sales") << 1 << "sales-by-product.csv"
                           << "Ventes par produit";
    QTest::newRow("customers") << 5 << "top-customers.csv"
                               << "Top clients";
    QTest::newRow("suppliers") << 6 << "top-suppliers.csv"
                               << "Top fournisseurs";
    QTest::newRow("products") << 8 << "products-abc.csv"
                              << "Analyse ABC";
}

void TstAnalyticsTabPages::tabsExportTheirReport()
{
    QFETCH(int, tab);
    QFETCH(QString, file);
    QFETCH(QString, subject);
    TabsFixture f;
    auto* shell = new AnalyticsShell(*f.container);
    Window w(shell);
    shell->select(tab);
    // Looked up right after the selection, without waiting for data, so the button must be there
    // while the tab is still loading.
    auto* button = shell->page(tab)->findChild<ExportMenuButton*>();
    QVERIFY(button);
    f.saver.next = f.root.filePath(file);
    // Calls the export directly with its format, so no menu has to be opened. The checks below
    // follow the file from one request, through the suggested name, to the path and subject handed
    // to the share function.
    button->exportAs(QStringLiteral("csv"));
    QTRY_COMPARE(f.share.shared.size(), 1);
    QCOMPARE(f.sent("/api/analytics/reports/" + file), 1);
    QCOMPARE(f.saver.suggestedName, file);
    QCOMPARE(f.share.shared.first().path, f.root.filePath(file));
    QCOMPARE(f.share.shared.first().subject, subject);
}

// Coming back to a tab must show it at once. The page pointer, the data state and the total number
// of requests are compared before and after, so neither a rebuilt page nor a silent reload would
// pass.
void TstAnalyticsTabPages::shellTabsAreRealAndComeBackWithoutARequest()
{
    TabsFixture f;
    auto* shell = new AnalyticsShell(*f.container);
    Window w(shell);
    // The position in this list is the tab's number in the shell. The other tests select tabs by
    // these same numbers, for instance 5 for customers and 8 for products, so a tab moved in the
    // shell has to be moved in them as well.
    const QStringList pages { "analytics_dashboard_page", "analytics_sales_page", "analytics_purchases_page",
        "analytics_stock_page", "analytics_warehouses_page", "analytics_customers_page",
        "analytics_suppliers_page", "analytics_finance_page", "analytics_products_page",
        "analytics_manufacturing_page", "analytics_ai_page" };
    QTest::mouseClick(shell->navigation()->buttons().at(1), Qt::LeftButton);
    auto* sales = qobject_cast<AnalyticsSalesPage*>(shell->page(1));
    QVERIFY(sales);
    QTRY_COMPARE(sales->scaffold()->shown(), Shown::data);
    QTRY_COMPARE(sales->rankingTabs()->shown(), RankingTabs::Shown::rows);
    // Taken only once the sales tab and its ranking are filled; requests still to be sent by that
    // tab would otherwise raise the total later and look like a reload.
    const int asked = int(f.server.requests().size());
    QTest::mouseClick(shell->navigation()->buttons().at(0), Qt::LeftButton);
    QCOMPARE(shell->selectedIndex(), 0);
    QTest::mouseClick(shell->navigation()->buttons().at(1), Qt::LeftButton);
    QCOMPARE(shell->page(1), sales);
    QCOMPARE(sales->scaffold()->shown(), Shown::data);
    QCoreApplication::processEvents();
    QCOMPARE(int(f.server.requests().size()), asked);

    for (int i = 0; i < int(pages.size()); ++i) {
        shell->select(i);
        QCOMPARE(shell->page(i)->objectName(), pages.at(i));
    }
}

// Each article adds quantity times price: -2 × 3.5 and -1 × 0.125 make -7.125. An article without
// a price or without a quantity adds 0 and does not spoil the sum. In the last row -0.333 × 0.1 is
// -0.0333, which is -0.033 to three decimals, and twice that is -0.066; rounding only the sum
// would give -0.067.
void TstAnalyticsTabPages::shortfallValue_data()
{
    QTest::addColumn<QList<Article>>("articles");
    QTest::addColumn<double>("total");
    const auto item = [](std::optional<double> quantity, std::optional<double> price) {
        Article a;
        a.quantity = quantity;
        a.defaultPurchasePriceHt = price;
        return a;
    };
    QTest::newRow("none") << QList<Article> {} << 0.0;
    QTest::newRow("quantity times price") << QList<Article> { item(-2, 3.5), item(-1, 0.125) } << -7.125;
    QTest::newRow("no price adds 0") << QList<Article> { item(-4, std::nullopt), item(-1, 2) } << -2.0;
    QTest::newRow("no quantity adds 0") << QList<Article> { item(std::nullopt, 9), item(-3, 1) } << -3.0;
    QTest::newRow("three decimals") << QList<Article> { item(-0.333, 0.1), item(-0.333, 0.1) } << -0.066;
}

void TstAnalyticsTabPages::shortfallValue()
{
    QFETCH(QList<Article>, articles);
    QFETCH(double, total);
    QCOMPARE(NegativeStockPage::shortfallValue(articles), total);
}

// The articles are read in pages of 100, one after the other. With 250 of them below zero it takes
// three requests, and all 250 are then listed, counted and summed.
void TstAnalyticsTabPages::negativeStockReadsEveryPageInTurn()
{
    TabsFixture f;
    // 250 of the demo's articles below zero at 2,5 each, the first without a price.
    QList<standin::StandinProduct>& products = f.catalogue().products;
    QVERIFY(products.size() >= 250);
    // Every product gets a quantity, not just the first 250: the others are set to 5, so that no
    // shortage already in the demo data changes the count.
    for (qsizetype i = 0; i < products.size(); ++i) {
        products[i].quantity = i < 250 ? -2 : 5;
        products[i].defaultPurchasePriceHt = i == 0 ? 0 : 2.5;
    }
    // How many searches had come in as each one was answered.
    QList<int> arrivedAtEachAnswer;
    QObject::connect(&f.server, &standin::StandinServer::requestAnswered, &f.server,
        [&](const QByteArray&, const QString& path, int) {
            if (path.endsWith(kSearch))
                arrivedAtEachAnswer.append(f.sent(kSearch, "POST"));
        });
    auto* page = new NegativeStockPage(*f.container);
    Window w(page);
    QTRY_COMPARE(page->shown(), NegativeStockPage::Shown::list);
    // At each answer the number of searches received was 1, then 2, then 3, so a page is asked for
    // only after the one before it was answered. Requests sent together would have been counted
    // together.
    QCOMPARE(arrivedAtEachAnswer, (QList<int> { 1, 2, 3 }));
    const QList<standin::HttpRequest> searches = f.server.requestsTo(kSearch, "POST");
    for (int i = 0; i < 3; ++i)
        QCOMPARE(searches.at(i).rawQuery, QStringLiteral("page=%1&size=100").arg(i));
    QCOMPARE(labelText(page, "negative_stock_count"), QStringLiteral("250 article(s) en stock négatif"));
    // All 250 articles lack 2 units. One has a price of 0 and adds nothing; the other 249 add -2 ×
    // 2.5 = -5 each, which makes -1245.
    QCOMPARE(labelText(page, "negative_stock_total"), AnalyticsFormat::money(-249 * 5.0));
    QCOMPARE(page->findChildren<QWidget*>("negative_stock_tile").size(), 250);
    QCOMPARE(texts(page, "negative_stock_quantity").first(), QStringLiteral("-2,000"));

    // A refresh keeps the list on screen until the new one is in.
    f.server.holdAnswers("POST", kSearch);
    QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
    QTRY_COMPARE(f.server.heldCount(), 1);
    QCOMPARE(page->shown(), NegativeStockPage::Shown::list);
    f.server.releaseHeld(standin::Answer::json(200, articlePage({}, 0, 1)));
    QTRY_COMPARE(page->shown(), NegativeStockPage::Shown::empty);
    QCOMPARE(labelText(page, "negative_stock_empty"), QStringLiteral("Aucun article en stock négatif 🎉"));
}

// Three articles, each lacking something. The first has no name and shows its code; the second has
// no price and a family without a name, which leaves only the code in its caption; the third has
// no quantity and reads 0,000. Only the first adds to the total: -2 × 3 = -6.
void TstAnalyticsTabPages::negativeStockTilesAndCopy()
{
    TabsFixture f;
    f.server.answerWith("POST", kSearch,
        standin::Answer::json(200,
            articlePage({ article(1, "P-1", "", -2, 3, QJsonObject { { "id", 4 }, { "name", "Épicerie" } }),
                            article(2, "P-2", "Sel fin", -1.5, QJsonValue(),
                                QJsonObject { { "id", 5 }, { "name", "" } }),
                            article(3, "P-3", "Thé vert", QJsonValue(), 4) },
                0, 1)));
    auto* page = new NegativeStockPage(*f.container);
    Window w(page);
    QTRY_COMPARE(page->shown(), NegativeStockPage::Shown::list);
    QCOMPARE(elidedTexts(page, "negative_stock_name"), (QStringList { "P-1", "Sel fin", "Thé vert" }));
    QCOMPARE(elidedTexts(page, "negative_stock_caption"), (QStringList { "P-1 · Épicerie", "P-2", "P-3" }));
    QCOMPARE(texts(page, "negative_stock_quantity"), (QStringList { "-2,000", "-1,500", "0,000" }));
    QCOMPARE(labelText(page, "negative_stock_total"), "-6,00" + S + "TND");

    const QList<QToolButton*> copies = page->findChildren<QToolButton*>("negative_stock_copy");
    QCOMPARE(copies.size(), 3);
    QCOMPARE(copies.first()->toolTip(), QStringLiteral("Copier le nom"));
    // The clipboard is shared by the whole application. Emptying it first makes sure that the text
    // found after the click was put there by that click.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(copies.at(1), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Sel fin"));
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Nom copié : Sel fin"));
    // Without a name, its code.
    QTest::mouseClick(copies.at(0), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("P-1"));
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Nom copié : P-1"));
}

// Holding each answer lets the test step through the reading page by page. Two pages of 100
// arrive, the third is refused, and the page shows the error instead of the 200 articles it
// already had.
void TstAnalyticsTabPages::negativeStockFailureRetriesFromTheFirstPage()
{
    TabsFixture f;
    f.server.holdAnswers("POST", kSearch);
    auto* page = new NegativeStockPage(*f.container);
    Window w(page);
    QCOMPARE(page->shown(), NegativeStockPage::Shown::loading);
    // Each page is asked once the one before it is in.
    for (int number = 0; number < 2; ++number) {
        QJsonArray hundred;
        for (int i = 0; i < 100; ++i)
            hundred.append(article(number * 100 + i + 1, "P", "Produit", -1, 1));
        QTRY_COMPARE(f.server.heldCount(), 1);
        // While page n is held, only n + 1 searches have been sent, so the next page is not asked
        // for in advance.
        QCOMPARE(f.sent(kSearch, "POST"), number + 1);
        f.server.releaseHeld(standin::Answer::json(200, articlePage(hundred, number, 3)));
    }
    QTRY_COMPARE(f.server.heldCount(), 1);
    QCOMPARE(f.server.requestsTo(kSearch, "POST").last().rawQuery, QStringLiteral("page=2&size=100"));
    f.server.releaseHeld(
        standin::Answer::problem(500, "Internal Server Error", "Le catalogue ne répond pas."));
    QTRY_COMPARE(page->shown(), NegativeStockPage::Shown::error);
    QCOMPARE(labelText(page, "stateTitle"), QStringLiteral("Impossible de charger les articles négatifs."));
    QCOMPARE(labelText(page, "stateMessage"), QStringLiteral("Le catalogue ne répond pas."));

    auto* failure = qobject_cast<AppErrorState*>(page->currentView());
    QVERIFY(failure);
    QCOMPARE(failure->retryButton()->text(), QStringLiteral("Réessayer"));
    QTest::mouseClick(failure->retryButton(), Qt::LeftButton);
    // The hold set at the start still applies, so the retry stops at the server too. This allows
    // the loading state and the query, page 0 again, to be checked before the answer is given.
    QTRY_COMPARE(f.server.heldCount(), 1);
    QCOMPARE(page->shown(), NegativeStockPage::Shown::loading);
    QCOMPARE(f.server.requestsTo(kSearch, "POST").last().rawQuery, QStringLiteral("page=0&size=100"));
    f.server.releaseHeld(
        standin::Answer::json(200, articlePage({ article(1, "P", "Produit", -1, 1) }, 0, 1)));
    QTRY_COMPARE(page->shown(), NegativeStockPage::Shown::list);
    // Exactly 1 and not 201: the articles read before the failure are not carried over into the
    // new attempt.
    QCOMPARE(labelText(page, "negative_stock_count"), QStringLiteral("1 article(s) en stock négatif"));
}

// Two ways of never reaching the last page. When each page is new, the reading stops after 50
// requests; when the first page comes back again, the second request is enough to notice it. Each
// case has its own sentence, because the advice to the user differs.
void TstAnalyticsTabPages::negativeStockGivesUpOnALyingServer_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("words");
    QTest::newRow("a million pages, each new")
        << QStringLiteral("pages=endless") << 50
        << QStringLiteral("Le serveur annonce plus de 50 pages : la lecture s'est "
                          "arrêtée là et la liste est incomplète. Affinez la "
                          "recherche ou réessayez plus tard.");
    QTest::newRow("a million pages, the first again")
        << QStringLiteral("pages=repeat") << 2
        << QStringLiteral(
               "Le serveur a renvoyé une page déjà lue : la lecture s'est arrêtée là et la liste est "
               "incomplète. Réessayez plus tard.");
}

// A server announcing endless pages is read up to the bound, then the page says the list is cut
// short; a page left meanwhile asks nothing more.
void TstAnalyticsTabPages::negativeStockGivesUpOnALyingServer()
{
    QFETCH(QString, fault);
    QFETCH(int, requests);
    QFETCH(QString, words);
    TabsFixture f;
    f.server.faults().add(*standin::Fault::parse(QStringLiteral("POST %1 %2 0").arg(kSearch, fault)));
    {
        auto* page = new NegativeStockPage(*f.container);
        Window w(page);
        // Stopping early is not a failure: the articles read so far stay on screen in the list
        // state, together with the notice that the list is incomplete.
        QTRY_COMPARE(page->shown(), NegativeStockPage::Shown::list);
        QCOMPARE(f.sent(kSearch, "POST"), requests);
        QCOMPARE(labelText(page, "negative_stock_incomplete"), words);
        QVERIFY(page->findChild<QLabel*>("negative_stock_incomplete")->isVisible());

        // Left while it reads: the reading stops there.
        f.server.holdAnswers("POST", kSearch);
        QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
        // The page must go away while a request is open, and this wait makes sure that one is. The
        // closing brace then destroys the window before the answer is released.
        QTRY_COMPARE(f.server.heldCount(), 1);
        QCOMPARE(labelText(page, "negative_stock_progress"), QStringLiteral("Lecture de la page 1…"));
    }
    // Counted after the window is gone and includes the search still held. Any later increase
    // would come from a reading that went on without its page.
    const int asked = f.sent(kSearch, "POST");
    // The late answer announces a million pages, so a reading still alive would have every reason
    // to ask for the next one. Waiting for what was sent before counting gives such a request time
    // to show.
    f.server.releaseHeld(
        standin::Answer::json(200, articlePage({ article(1, "P-1", "", -2, 3) }, 0, 1000000)));
    f.waitForWhatWasSent();
    QCOMPARE(f.sent(kSearch, "POST"), asked);
}

// The rows differ in layout direction, window width and file name. The test switches no locale for
// the Arabic rows: what they change is the direction, and the narrow width shows the same tabs
// with 560 pixels instead of 1366.
void TstAnalyticsTabPages::screenshots_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("name");
    QTest::newRow("French") << Qt::LeftToRight << 1366 << "analytics_tabs_fr";
    QTest::newRow("French narrow") << Qt::LeftToRight << 560 << "analytics_tabs_fr_narrow";
    QTest::newRow("Arabic") << Qt::RightToLeft << 1366 << "analytics_tabs_ar";
    QTest::newRow("Arabic narrow") << Qt::RightToLeft << 560 << "analytics_tabs_ar_narrow";
}

void TstAnalyticsTabPages::screenshots()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, width);
    QFETCH(QString, name);
    // Set before the shell is built, so that the widgets are laid out in this direction from the
    // start. cleanup() puts it back.
    QGuiApplication::setLayoutDirection(direction);
    TabsFixture f;
    auto* shell = new AnalyticsShell(*f.container);
    Window w(shell, width, 768);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // The tabs covered here, with their numbers in the shell and the ending of their file names.
    // The French sales tab, for example, is saved as analytics_tabs_fr_sales.png and
    // analytics_tabs_fr_sales_body.png.
    const QList<std::pair<int, const char*>> tabs { { 1, "sales" }, { 2, "purchases" }, { 5, "customers" },
        { 6, "suppliers" }, { 7, "finance" }, { 8, "products" } };
    for (const auto& [index, tab] : tabs) {
        shell->select(index);
        // Looked up through the base class, because the loop goes over different pages and needs
        // only what their scaffolds have in common.
        auto* scaffold = shell->page(index)->findChild<AnalyticsScreenScaffoldBase*>();
        QTRY_COMPARE(scaffold->shown(), Shown::data);
        // Only some of the tabs have a ranking with chips. Where there is one, its rows come with
        // a request of their own and must be in before the picture is taken.
        if (auto* ranking = scaffold->dataView()->findChild<RankingTabs*>())
            QTRY_COMPARE(ranking->shown(), RankingTabs::Shown::rows);
        // Shot once the page laid out what it just received, its chart card at its full height.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        const QString file = name + "_" + QLatin1String(tab);
        QVERIFY(w.window.grab().save(QDir(testOutputDir()).filePath(file + ".png")));
        QVERIFY(scaffold->dataView()->grab().save(QDir(testOutputDir()).filePath(file + "_body.png")));
        // Besides the pictures there is one check that needs no eye: the amount on each tile has
        // to fit without being cut, at the narrow width as well.
        for (const KpiCard* tile : scaffold->dataView()->findChildren<KpiCard*>())
            QVERIFY2(!tile->valueLabel()->isElided(), qPrintable(tile->valueLabel()->text()));
    }
    auto* products = qobject_cast<AnalyticsProductsPage*>(shell->page(8));
    QTest::mouseClick(products->body()->neverSoldChip(), Qt::LeftButton);
    QTRY_COMPARE(products->body()->neverSoldSection()->shown(), NeverSoldSection::Shown::rows);
    QCoreApplication::processEvents();
    QVERIFY(w.window.grab().save(QDir(testOutputDir()).filePath(name + "_never_sold.png")));

    // The negative-stock page is not reached through the shell here and gets a second window,
    // while the first one stays open. Nothing is scripted for it, so the list it shows comes from
    // the demo articles.
    auto* negative = new NegativeStockPage(*f.container);
    Window n(negative, width, 768);
    QTRY_COMPARE(negative->shown(), NegativeStockPage::Shown::list);
    QCoreApplication::processEvents();
    QVERIFY(n.window.grab().save(QDir(testOutputDir()).filePath(name + "_negative_stock.png")));
}

QTEST_MAIN(TstAnalyticsTabPages)
#include "test_analytics_tab_pages.moc"
