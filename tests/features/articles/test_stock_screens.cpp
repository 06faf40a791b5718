// A product's "Mouvements" tab and the stock investigation it opens, against the stand-in: what the
// tab shows and opens, the wizard's steps and rights, and the targeted count.
#include "article_fixture.h"

#include "common/widgets/choice_chip.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/articles/presentation/stock_history_tab.h"
#include "features/articles/presentation/stock_investigation_page.h"
#include "features/inventory/presentation/inventory_detail_page.h"
#include "features/inventory/presentation/public/inventory_feature.h"
#include "standin/books/inventory_book.h"
#include "standin/demo_data.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Product 7 is also the one OpenTab shows and the inventory checks look for; the three must stay
// the same.
const QString kHistory = QStringLiteral("/api/products/7/stock-history");
const QString kTenant = standin::demo::companyCode.toString();
// Follows the reason of the failure in the snackbar, as in "Indisponible. " and then this
// sentence.
const QString kUnconfirmed
    = QStringLiteral("L'inventaire n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.");

// The tests vary the permissions alone; the name just fills the user.
CurrentUser userWith(const QStringList& permissions)
{
    CurrentUser user;
    user.username = QStringLiteral("gerant");
    user.permissions = QSet<QString>(permissions.cbegin(), permissions.cend());
    return user;
}

// Builds one event of the history. The extra fields go in last and replace a default of the same
// name, so a description of "" in them overrides "Mouvement".
QJsonObject movement(const char* direction, const QJsonValue& quantity, const QJsonObject& more = {})
{
    QJsonObject json { { "direction", direction }, { "quantity", quantity }, { "description", "Mouvement" } };
    for (auto it = more.begin(); it != more.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

// Empty both when the tile lacks the label and when the label has no text, so a check for
// emptiness accepts either.
QString tileText(QWidget* tile, const char* name)
{
    QLabel* label = tile->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

// The tab as the editor shows it, above a first page, with the routes it opens recorded.
struct OpenTab {
    // Declared first and so destroyed last, after the records and the feature context.
    NavigatorWindow window;
    // The window's navigator owns the tab once it is pushed; this pointer just watches it.
    QPointer<StockHistoryTab> tab;
    FeatureContext features;
    // Route names with their arguments, in the order they were opened.
    QList<std::pair<QString, QVariantMap>> opened;

    // Sets up the window, the routes and the tab, then waits for the first load. A test must
    // therefore prepare the history's answer before it creates an OpenTab. The fixture has to
    // outlive it, which holds because each test keeps it as a local and cleanup() resets the
    // fixture afterwards.
    explicit OpenTab(ArticleFixture& f)
        : window(std::make_unique<QWidget>())
        , features(*f.container, f.navigation)
    {
        f.navigation.setNavigator(&window.navigator);
        // The inventory pages are the real ones, since the targeted count ends on a real
        // InventoryDetailPage.
        registerInventoryFeature(features);
        // These two routes are replaced by a recorder and a blank page. The blank page is still
        // pushed, so a test has to pop it to get back.
        for (const QString& route :
            { QStringLiteral("receiptOrderDetail"), QStringLiteral("saleTicketDetails") })
            features.addRoute(route, [this, route](const QVariantMap& arguments) {
                opened.append({ route, arguments });
                return std::make_unique<QWidget>();
            });
        tab = new StockHistoryTab(*f.container, 7, QStringLiteral("Farine T45"));
        // Ownership passes to the navigator here, while tab keeps pointing at the same widget.
        window.navigator.push(std::unique_ptr<QWidget>(tab.data()));
        // Ends for a failed answer as well as a good one, so tests can read the tab's state
        // straight after construction.
        QTRY_VERIFY(!tab->isLoading());
    }

    // Presses the tab's own button and returns the page that came up, or null if it is not the
    // wizard. The tab must be the current page, as after a pop.
    StockInvestigationPage* openWizard()
    {
        QTest::mouseClick(tab->investigateButton(), Qt::LeftButton);
        return qobject_cast<StockInvestigationPage*>(window.navigator.currentPage());
    }
};

} // namespace

class TestStockScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The tiles' tones are compared with the theme's colours, so the theme is applied before a
        // widget exists.
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        m_f = std::make_unique<ArticleFixture>();
        m_f->container->overrideWithValue(
            currentUserProvider, userWith({ "INVENTORY_MANAGE", "PURCHASE_CREATE" }));
    }
    void cleanup()
    {
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        // Delivers what those last answers posted while the fixture is still there.
        QCoreApplication::processEvents();
        m_f.reset();
        QVERIFY(settled);
    }
    void theTabShowsTheHistory();
    void theFilterAndTheEmptyText();
    void movementsOpenTheirDocuments();
    void aFailedHistoryOffersARetry();
    void theGap_data();
    void theGap();
    void rights_data();
    void rights();
    void aTargetedCountReplacesTheWizard();
    void aFailedLineKeepsTheCreatedCount();
    void aLostAnswerMakesOneCount_data();
    void aLostAnswerMakesOneCount();
    void theOtherSteps();
    void theChoicesPointTheReadingWay();

private:
    // A later call takes the place of the earlier answer, which is how the tests change what a
    // reload or a retry receives.
    void answerHistory(const QJsonObject& json)
    {
        m_f->server.answerWith("GET", kHistory, standin::Answer::json(200, json));
    }
    // The cards stand in the order of the Step values, which start at 1 for them: step 1 is card
    // 0. A step without a card would give a null button.
    StockInvestigationPage* wizardAt(OpenTab& open, StockInvestigationPage::Step step)
    {
        StockInvestigationPage* wizard = open.openWizard();
        if (wizard)
            QTest::mouseClick(wizard->optionCards().value(int(step) - 1), Qt::LeftButton);
        return wizard;
    }
    std::unique_ptr<ArticleFixture> m_f;
};

void TestStockScreens::theTabShowsTheHistory()
{
    // The stock is a text with a comma, which reads as 0 and leaves the rest of the history
    // standing. The three movements cover an entry, an exit without description or date, and a
    // cancelled entry.
    answerHistory({ { "currentStock", "12,5" }, { "activeEntriesCount", 3 }, { "activeExitsCount", 2.5 },
        { "events",
            QJsonArray { movement("IN", 3.0, { { "date", "2026-03-04T23:30:00Z" } }),
                movement("OUT", 2.5, { { "description", "" } }),
                movement("IN", 1, { { "status", "CANCELED" } }) } } });
    OpenTab open(*m_f);
    QCOMPARE(open.tab->header()->text(), QStringLiteral("Stock actuel : 0"));
    QCOMPARE(open.tab->entriesChip()->text(), QStringLiteral("Entrées connues : 3"));
    QCOMPARE(open.tab->exitsChip()->text(), QStringLiteral("Sorties connues : 2.5"));
    const QList<QWidget*> tiles = open.tab->eventTiles();
    QCOMPARE(tiles.size(), 3);
    QCOMPARE(tileText(tiles[0], "stock_event_quantity"), QStringLiteral("+3"));
    // 23:30 UTC stays on 4 March: the tile shows the UTC date, whatever the machine's time zone.
    QCOMPARE(tileText(tiles[0], "stock_event_date"), QStringLiteral("04/03/2026"));
    QCOMPARE(tiles[0]->property("tone").value<QColor>(), AppTheme::colors().success);
    QCOMPARE(tileText(tiles[1], "stock_event_quantity"), QStringLiteral("-2.5"));
    // An empty description shows as a dash, not as a blank line.
    QCOMPARE(tileText(tiles[1], "stock_event_title"), QStringLiteral("—"));
    QCOMPARE(tileText(tiles[1], "stock_event_date"), QStringLiteral("Date inconnue"));
    QCOMPARE(tiles[1]->property("tone").value<QColor>(), AppTheme::colors().error);
    // A cancelled entry is greyed and marked, still signed as an entry.
    QCOMPARE(tileText(tiles[2], "stock_event_canceled"), QStringLiteral("ANNULÉ"));
    QCOMPARE(tileText(tiles[2], "stock_event_quantity"), QStringLiteral("+1"));
    QVERIFY(tiles[2]->property("tone").value<QColor>() != AppTheme::colors().success);
    QVERIFY(tileText(tiles[0], "stock_event_canceled").isEmpty());
    QVERIFY(open.tab->emptyText()->isHidden());
}

void TestStockScreens::theFilterAndTheEmptyText()
{
    // The count of entries is deliberately independent of the list, so the test can tell the
    // server's figure from one worked out from the events.
    answerHistory({ { "activeEntriesCount", 1 },
        { "events",
            QJsonArray {
                movement("OUT", 1), movement("in", 2), movement("IN", 4, { { "status", "CANCELED" } }) } } });
    OpenTab open(*m_f);
    QTest::mouseClick(open.tab->filterChip(StockDirectionFilter::entries), Qt::LeftButton);
    // Neither the exit nor the lower-case "in" passes; the cancelled entry does.
    QCOMPARE(open.tab->eventTiles().size(), 1);
    QCOMPARE(tileText(open.tab->eventTiles()[0], "stock_event_quantity"), QStringLiteral("+4"));
    QVERIFY(open.tab->filterChip(StockDirectionFilter::entries)->isChecked());
    QVERIFY(!open.tab->filterChip(StockDirectionFilter::all)->isChecked());
    QTest::mouseClick(open.tab->filterChip(StockDirectionFilter::exits), Qt::LeftButton);
    QCOMPARE(open.tab->eventTiles().size(), 2); // "in" in lower case is an exit
    // The chips keep the server's counts, whatever the filter; filtering asks nothing.
    QCOMPARE(open.tab->entriesChip()->text(), QStringLiteral("Entrées connues : 1"));
    // Still the one request of the first load, so the filter works on the events already held.
    QCOMPARE(m_f->requests(kHistory).size(), 1);

    // A null list must lead to the empty text, not to the error state.
    answerHistory({ { "events", QJsonValue() } });
    open.tab->reload();
    QTRY_VERIFY(!open.tab->isLoading());
    QVERIFY(!open.tab->emptyText()->isHidden());
    QCOMPARE(open.tab->emptyText()->text(), QStringLiteral("Aucun mouvement enregistré pour cet article."));
    // The investigation is offered even without movements.
    QVERIFY(open.tab->investigateButton()->isVisibleTo(open.tab));
    // The filter outlives the reload.
    QVERIFY(open.tab->filterChip(StockDirectionFilter::exits)->isChecked());
}

void TestStockScreens::movementsOpenTheirDocuments()
{
    // A tile gets its button when the target is a known one and the document has an id. The third
    // event lacks the id and the fourth has an unknown target, so neither can be opened.
    answerHistory({ { "events",
        QJsonArray {
            movement("IN", 1, { { "actionTarget", "RECEIPT_ORDER_DETAIL" }, { "sourceDocumentId", 31 } }),
            movement("OUT", 1, { { "actionTarget", "SALE_DETAIL" }, { "sourceDocumentId", "58" } }),
            movement("OUT", 1, { { "actionTarget", "SALE_DETAIL" } }),
            movement("OUT", 1, { { "actionTarget", "OTHER" }, { "sourceDocumentId", 3 } }) } } });
    OpenTab open(*m_f);
    const QList<QWidget*> tiles = open.tab->eventTiles();
    // Null when the tile has no action button.
    const auto action = [&tiles](int i) { return tiles[i]->findChild<QPushButton*>("stock_event_action"); };
    QVERIFY(!action(2) && !action(3));
    QCOMPARE(action(0)->text(), QStringLiteral("Voir le BE"));
    QTest::mouseClick(action(0), Qt::LeftButton);
    QCOMPARE(action(1)->text(), QStringLiteral("Voir la vente"));
    // The first document opened above the tab, which keeps its tiles, so the second button can
    // still be pressed.
    QTest::mouseClick(action(1), Qt::LeftButton);
    QCOMPARE(open.opened.size(), 2);
    QCOMPARE(open.opened[0].first, QStringLiteral("receiptOrderDetail"));
    // Each route has its own argument name: receiptOrderId here, saleId for the sale, whose id
    // came as the text "58".
    QCOMPARE(open.opened[0].second.value("receiptOrderId").toLongLong(), 31);
    QCOMPARE(open.opened[1].first, QStringLiteral("saleTicketDetails"));
    QCOMPARE(open.opened[1].second.value("saleId").toLongLong(), 58);
}

void TestStockScreens::aFailedHistoryOffersARetry()
{
    // One description of the wrong type makes the reader throw, so the whole tab fails although
    // the server answered 200.
    answerHistory({ { "events", QJsonArray { QJsonObject { { "description", 12 } } } } });
    OpenTab open(*m_f);
    QVERIFY(open.tab->hasFailed());
    answerHistory({ { "currentStock", 4 } });
    QTest::mouseClick(open.tab->retryButton(), Qt::LeftButton);
    // Both are needed: the load must have ended, and ended well.
    QTRY_VERIFY(!open.tab->isLoading() && !open.tab->hasFailed());
    QCOMPARE(open.tab->header()->text(), QStringLiteral("Stock actuel : 4"));
}

// The gap is the typed count minus the system's stock, with its sign: 12.5 - 10 gives +2.5 and 3 -
// 5 gives -2. Equal values show "+0".
void TestStockScreens::theGap_data()
{
    QTest::addColumn<QJsonValue>("currentStock");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("counted"); // empty: no comparison
    QTest::addColumn<QString>("gap");
    // A typed comma is accepted and shown back as a point.
    QTest::newRow("a decimal comma") << QJsonValue(10) << "12,5"
                                     << "Stock physique constaté : 12.5"
                                     << "Écart : +2.5";
    QTest::newRow("no gap") << QJsonValue(10) << "10"
                            << "Stock physique constaté : 10"
                            << "Écart : +0";
    QTest::newRow("fewer than the system") << QJsonValue(5) << "3"
                                           << "Stock physique constaté : 3"
                                           << "Écart : -2";
    QTest::newRow("not a number") << QJsonValue(5) << "abc"
                                  << ""
                                  << "";
}

void TestStockScreens::theGap()
{
    QFETCH(QJsonValue, currentStock);
    QFETCH(QString, typed);
    QFETCH(QString, counted);
    QFETCH(QString, gap);
    // The warehouse is given because the count button also depends on it; without it the button
    // would stay hidden in each row.
    answerHistory({ { "currentStock", currentStock }, { "warehouseId", 1 } });
    OpenTab open(*m_f);
    StockInvestigationPage* wizard = wizardAt(open, StockInvestigationPage::Step::physicalCount);
    QVERIFY(wizard);
    QCOMPARE(wizard->step(), StockInvestigationPage::Step::physicalCount);
    QTest::keyClicks(wizard->countField(), typed);
    QCOMPARE(wizard->comparisonCard()->isVisibleTo(wizard), !counted.isEmpty());
    QCOMPARE(wizard->countButton()->isVisibleTo(wizard), !counted.isEmpty());
    // Nothing is compared for an unreadable count, so there are no lines to check.
    if (counted.isEmpty())
        return;
    // The whole-number conversion is enough because the rows use whole stocks.
    QCOMPARE(wizard->systemLine()->text(),
        QStringLiteral("Stock Zantiro : ") + QString::number(currentStock.toInt()));
    QCOMPARE(wizard->countedLine()->text(), counted);
    QCOMPARE(wizard->gapLine()->text(), gap);
    // Cleared, the card and the button go.
    wizard->countField()->clear();
    QVERIFY(!wizard->comparisonCard()->isVisibleTo(wizard));
    QVERIFY(!wizard->countButton()->isVisibleTo(wizard));
}

// Buying depends on one permission. Counting needs its permission and a warehouse in the history,
// so the second row loses the count although the user has both rights.
void TestStockScreens::rights_data()
{
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<bool>("warehouse");
    QTest::addColumn<bool>("mayBuy");
    QTest::addColumn<bool>("mayCount");
    QTest::newRow("both rights") << QStringList { "INVENTORY_MANAGE", "PURCHASE_CREATE" } << true << true
                                 << true;
    QTest::newRow("no warehouse") << QStringList { "INVENTORY_MANAGE", "PURCHASE_CREATE" } << false << true
                                  << false;
    QTest::newRow("no right to count") << QStringList { "PURCHASE_CREATE" } << true << true << false;
    QTest::newRow("no right to buy") << QStringList { "INVENTORY_MANAGE" } << true << false << true;
}

void TestStockScreens::rights()
{
    QFETCH(QStringList, permissions);
    QFETCH(bool, warehouse);
    QFETCH(bool, mayBuy);
    QFETCH(bool, mayCount);
    // Replaces the user set in init(), before the tab and the wizard are built.
    m_f->container->overrideWithValue(currentUserProvider, userWith(permissions));
    QJsonObject history { { "currentStock", 2 } };
    if (warehouse)
        history.insert("warehouseId", 3);
    answerHistory(history);
    OpenTab open(*m_f);
    StockInvestigationPage* wizard = open.openWizard();
    QVERIFY(wizard);
    // Goes straight to a step without its card, so one wizard serves for both checks.
    wizard->choose(StockInvestigationPage::Step::purchase);
    QCOMPARE(wizard->purchaseButton()->isVisibleTo(wizard), mayBuy);
    QCOMPARE(wizard->purchaseDenied()->isVisibleTo(wizard), !mayBuy);
    // The text is set even while the label is hidden, so it is compared in each row.
    QCOMPARE(wizard->purchaseDenied()->text(),
        QStringLiteral("Vous n'avez pas l'autorisation d'enregistrer un achat."));
    wizard->choose(StockInvestigationPage::Step::physicalCount);
    // A readable count is needed first; with an empty field the button would be hidden whatever
    // the rights.
    QTest::keyClicks(wizard->countField(), QStringLiteral("4"));
    QCOMPARE(wizard->countButton()->isVisibleTo(wizard), mayCount);
    QCOMPARE(wizard->countUnavailable()->isVisibleTo(wizard), !mayCount);
}

void TestStockScreens::aTargetedCountReplacesTheWizard()
{
    answerHistory({ { "currentStock", 5 }, { "warehouseId", 1 } });
    OpenTab open(*m_f);
    StockInvestigationPage* wizard = wizardAt(open, StockInvestigationPage::Step::physicalCount);
    QTest::keyClicks(wizard->countField(), QStringLiteral("7,5"));
    // Drops the requests of the opening, so the log holds what the press causes.
    m_f->server.clearLog();
    QTest::mouseClick(wizard->countButton(), Qt::LeftButton);
    // Checked before the event loop turns: the button is disabled within the click itself, so a
    // second press can't start another count.
    QVERIFY(!wizard->countButton()->isEnabled());
    QTRY_VERIFY(qobject_cast<InventoryDetailPage*>(open.window.navigator.currentPage()));

    // The count, then its line on that count, in this order.
    QStringList calls;
    // Reads are left out; the order of the writes is what matters, since the line's path needs the
    // id that the first answer brings.
    for (const standin::HttpRequest& r : m_f->server.requests())
        if (r.method == "POST")
            calls << r.path;
    // Taken from the page that opened, so the check also proves that the page shows the count just
    // made.
    const qint64 id = qobject_cast<InventoryDetailPage*>(open.window.navigator.currentPage())->inventoryId();
    QCOMPARE(calls, (QStringList { "/api/inventory", QStringLiteral("/api/inventory/%1/lines").arg(id) }));
    const QList<standin::HttpRequest> posts = m_f->server.requestsTo("/api/inventory", "POST");
    // The count covers this one product, not the whole warehouse.
    QCOMPARE(posts.first().jsonObject(),
        (QJsonObject { { "warehouseId", 1 }, { "productIds", QJsonArray { 7 } } }));
    QCOMPARE(m_f->server.requestsTo(calls[1], "POST").first().jsonObject(),
        (QJsonObject { { "productId", 7 }, { "realQty", 7.5 } }));

    // The wizard's place was taken: back lands on the movements.
    auto* sheet = qobject_cast<InventoryDetailPage*>(open.window.navigator.currentPage());
    // The page comes up before its data, so its tiles are counted once the content is visible.
    QTRY_VERIFY(sheet->content()->isVisibleTo(sheet));
    QCOMPARE(sheet->tiles().size(), 1);
    QTest::mouseClick(sheet->bar()->backButton(), Qt::LeftButton);
    QCOMPARE(open.window.navigator.currentPage(), open.tab.data());
}

void TestStockScreens::aFailedLineKeepsTheCreatedCount()
{
    answerHistory({ { "currentStock", 5 }, { "warehouseId", 1 } });
    OpenTab open(*m_f);
    StockInvestigationPage* wizard = wizardAt(open, StockInvestigationPage::Step::physicalCount);
    QTest::keyClicks(wizard->countField(), QStringLiteral("3"));
    // The next count is number 1 of this run; its line is refused once.
    const QString lines = QStringLiteral("/api/inventory/1/lines");
    // This answer stays in place for every POST on the path until the route is removed below.
    m_f->server.answerWith("POST", lines, standin::Answer::problem(500, "Erreur", "Indisponible"));
    QTest::mouseClick(wizard->countButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(wizard), QStringLiteral("Indisponible. ") + kUnconfirmed);
    // The button must come back, or the user could not try again.
    QTRY_VERIFY(wizard->countButton()->isEnabled());
    QCOMPARE(open.window.navigator.currentPage(), wizard);
    // The typed count survives the failure, so the retry sends the same quantity.
    QCOMPARE(wizard->countField()->text(), QStringLiteral("3"));
    QCOMPARE(wizard->step(), StockInvestigationPage::Step::physicalCount);

    // The retry adds the line to the count already created.
    m_f->server.removeRoute("POST", lines);
    QTest::mouseClick(wizard->countButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<InventoryDetailPage*>(open.window.navigator.currentPage()));
    // One creation for two presses: the wizard remembers the count it made.
    QCOMPARE(m_f->server.requestsTo("/api/inventory", "POST").size(), 1);
    // The refused line and the one that went through.
    QCOMPARE(m_f->server.requestsTo(lines, "POST").size(), 2);
    QCOMPARE(qobject_cast<InventoryDetailPage*>(open.window.navigator.currentPage())->inventoryId(), 1);
}

// Each fault is written as a method, a path and an effect, with * for the count's number. A
// "reset" row lets the server write and then cuts the answer, while a "status" row refuses the
// request. Without a retry the page settles the matter itself; with one, the message comes first
// and the user presses again.
void TestStockScreens::aLostAnswerMakesOneCount_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("message"); // what the first press says; none: it lands on the count
    QTest::addColumn<bool>("retry"); // the user presses again after the message
    QTest::addColumn<double>("held"); // the line's count on the server at the end

    const QString cut = QStringLiteral("La connexion au serveur a été coupée avant sa réponse. ");
    // The count was created though its answer was lost. The page finds it by reading, so no
    // message shows and the line follows.
    QTest::newRow("the count's answer lost, read back")
        << QStringList { "POST /api/inventory reset" } << QString() << false << 7.5;
    QTest::newRow("the line's answer lost, read back")
        << QStringList { "POST /api/inventory/*/lines reset" } << QString() << false << 7.5;
    // The read that would settle the matter fails too, so the wizard can't tell whether the count
    // exists and says so.
    QTest::newRow("the count's answer lost and the drafts unread, the retry")
        << QStringList { "GET /api/inventory status=502", "POST /api/inventory reset" } << cut + kUnconfirmed
        << true << 7.5;
    QTest::newRow("the line's answer lost and the count unread, the retry")
        << QStringList { "POST /api/inventory/*/lines reset", "GET /api/inventory/* status=502" }
        << cut + kUnconfirmed << true << 7.5;
    QTest::newRow("the count refused before the write, the retry makes it")
        << QStringList { "POST /api/inventory status=503" }
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration. ") + kUnconfirmed << true
        << 7.5;
    // The count exists with its line, but the quantity was refused, so the line stays at 0. The
    // page opens that count and gives the reason there, with no second press.
    QTest::newRow("the line refused as closed, the count read again")
        << QStringList { "POST /api/inventory/*/lines status=409" } << standin::Fault::statusDetail(409)
        << false << 0.0;
}

// One press is one count of this product, whatever answer was lost: the page reads back what the
// server holds before it offers anything, and a retry goes under the same keys.
void TestStockScreens::aLostAnswerMakesOneCount()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, message);
    QFETCH(bool, retry);
    QFETCH(double, held);
    answerHistory({ { "currentStock", 5 }, { "warehouseId", 1 } });
    auto ofThisProduct = [this] {
        QList<standin::StandinInventory> found;
        for (const standin::StandinInventory& count :
            m_f->server.book<standin::InventoryBook>().inventories(kTenant))
            if (count.warehouseId == 1 && count.lines.size() == 1 && count.lines.first().productId == 7)
                found.append(count);
        return found;
    };
    // The books may already hold such counts, so the test compares the number before and after.
    const qsizetype before = ofThisProduct().size();
    OpenTab open(*m_f);
    StockInvestigationPage* wizard = wizardAt(open, StockInvestigationPage::Step::physicalCount);
    QTest::keyClicks(wizard->countField(), QStringLiteral("7,5"));
    // Added just before the press, so the requests that opened the tab and the wizard don't meet
    // them. A row's words must parse, as the result is dereferenced unchecked.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    QTest::mouseClick(wizard->countButton(), Qt::LeftButton);
    if (retry) {
        // The message shows on the wizard, which is still the current page.
        QTRY_COMPARE(shownSnackbar(wizard), message);
        QTRY_VERIFY(wizard->countButton()->isEnabled());
        QCOMPARE(open.window.navigator.currentPage(), wizard);
        QTest::mouseClick(wizard->countButton(), Qt::LeftButton);
    }
    QTRY_VERIFY(qobject_cast<InventoryDetailPage*>(open.window.navigator.currentPage()));
    auto* sheet = qobject_cast<InventoryDetailPage*>(open.window.navigator.currentPage());
    // The refused line: its message follows the user to the count's page, because the wizard is
    // gone by then.
    if (!retry && !message.isEmpty())
        QTRY_COMPARE(shownSnackbar(sheet), message);

    const QList<standin::StandinInventory> made = ofThisProduct();
    // The heart of the test: exactly one more count, however many requests it took.
    QCOMPARE(made.size(), before + 1);
    // The newest count is the last in the book, and it must be the one on screen.
    QCOMPARE(sheet->inventoryId(), made.last().id);
    QCOMPARE(made.last().lines.first().realQty, held);
    QTRY_VERIFY(sheet->content()->isVisibleTo(sheet));
    QCOMPARE(sheet->tiles().size(), 1);
    // Repeated creations must carry the first one's key, so the server can recognise them as the
    // same request. The lines are compared among themselves below.
    const QList<standin::HttpRequest> creations = m_f->server.requestsTo("/api/inventory", "POST");
    for (const standin::HttpRequest& sent : creations)
        QCOMPARE(sent.header("Idempotency-Key"), creations.first().header("Idempotency-Key"));
    const QList<standin::HttpRequest> lines
        = m_f->server.requestsTo(QStringLiteral("/api/inventory/%1/lines").arg(made.last().id), "POST");
    // Without this check an empty list would pass the loop unnoticed.
    QVERIFY(!lines.isEmpty());
    for (const standin::HttpRequest& sent : lines)
        QCOMPARE(sent.header("Idempotency-Key"), lines.first().header("Idempotency-Key"));
    // cleanup() waits until each logged request has a status, which a cut one does not get.
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

// The history has no warehouse here, and none is needed: these steps create no count.
void TestStockScreens::theOtherSteps()
{
    answerHistory({ { "currentStock", 5 } });
    OpenTab open(*m_f);
    StockInvestigationPage* wizard = wizardAt(open, StockInvestigationPage::Step::purchase);
    QCOMPARE(wizard->step(), StockInvestigationPage::Step::purchase);
    // A new receipt order, above the wizard.
    QTest::mouseClick(wizard->purchaseButton(), Qt::LeftButton);
    QCOMPARE(open.opened.size(), 1);
    QCOMPARE(open.opened[0].first, QStringLiteral("receiptOrderDetail"));
    // No arguments means a new order, unlike the movement's button, which passes the id of an
    // existing one.
    QVERIFY(open.opened[0].second.isEmpty());
    // Takes away the blank page that stands for the order.
    open.window.navigator.pop();
    QCOMPARE(open.window.navigator.currentPage(), wizard);
    // Leaves the wizard, so the tab is current again and the next wizardAt() can press its button.
    open.window.navigator.pop();

    // The former wizard was popped, so the pointer is replaced by the new page's.
    wizard = wizardAt(open, StockInvestigationPage::Step::unknown);
    QTest::mouseClick(wizard->backToMovements(), Qt::LeftButton);
    QCOMPARE(open.window.navigator.currentPage(), open.tab.data());
    wizard = wizardAt(open, StockInvestigationPage::Step::initialStock);
    QCOMPARE(wizard->step(), StockInvestigationPage::Step::initialStock);
    // Asked without a method, so this covers reads as well as writes.
    QVERIFY(m_f->server.requestsTo("/api/inventory").isEmpty());
}

// Each choice ends with a chevron pointing on in the reading direction: to the right in French, to
// the left in Arabic, where it stands at the line's left end while the French words keep their
// order; it turns with the direction.
void TestStockScreens::theChoicesPointTheReadingWay()
{
    OpenTab open(*m_f);
    StockInvestigationPage* wizard = open.openWizard();
    QVERIFY(wizard);
    QPushButton* first = wizard->optionCards().value(0);
    QVERIFY(first);
    // The French text ends with the chevron, after two spaces.
    QCOMPARE(first->text(), QStringLiteral("J'ai retrouvé un achat non enregistré  ›"));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // Runs even when a check below returns early; otherwise the tests that follow would be laid
    // out from right to left.
    const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    QTRY_VERIFY(first->isRightToLeft());
    // The page rewrites the text after the change of direction, so this may take a turn of the
    // event loop.
    QTRY_VERIFY(first->text() != QStringLiteral("J'ai retrouvé un achat non enregistré  ›"));
    // As the button draws it: the chevron is the ink the words alone lack, and stands left of them.
    const auto drawn = [first](const QString& text) {
        // Changes the button itself in order to draw it, so the shown text is put back after the
        // two pictures.
        first->setText(text);
        return first->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QString shown = first->text();
    const QImage whole = drawn(shown);
    // Removes the chevron and nothing else. The remaining characters must keep the words in the
    // same place in both pictures, since any pixel that moved would be taken for the chevron.
    const QImage words = drawn(QString(shown).remove(QStringLiteral("›")));
    first->setText(shown);
    QRect chevron;
    QRect letters;
    // A pixel near the top edge, above the text, gives the background colour.
    const QRgb paper = words.pixel(words.width() / 2, 2);
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            // A pixel that differs between the pictures belongs to the chevron; one that is the
            // same but not background belongs to the words. Each adds a one-pixel square, so the
            // two rectangles grow to enclose their ink.
            if (whole.pixel(x, y) != words.pixel(x, y))
                chevron |= QRect(x, y, 1, 1);
            else if (words.pixel(x, y) != paper)
                letters |= QRect(x, y, 1, 1);
        }
    // Empty rectangles would make the comparisons below meaningless.
    QVERIFY(!chevron.isEmpty());
    QVERIFY(!letters.isEmpty());
    // It points left: its tip, the ink of its leftmost column, stands at its middle height, while
    // its rightmost column holds the ends of its two strokes.
    const auto inkOfColumn = [&whole, &words](int x) {
        // The rows where the chevron has ink in column x, from top to bottom.
        QList<int> rows;
        for (int y = 0; y < whole.height(); ++y)
            if (whole.pixel(x, y) != words.pixel(x, y))
                rows << y;
        return rows;
    };
    const QList<int> tip = inkOfColumn(chevron.left());
    const QList<int> ends = inkOfColumn(chevron.right());
    QVERIFY(!tip.isEmpty() && !ends.isEmpty());
    // How far a column's ink reaches from the chevron's middle height.
    const auto reach = [middle = chevron.center().y()](const QList<int>& rows) {
        // For a chevron on rows 10 to 20 the middle is 15. A tip on rows 14 to 16 reaches 1, while
        // stroke ends on rows 10 and 20 reach 5.
        int far = 0;
        for (const int y : rows)
            far = qMax(far, qAbs(y - middle));
        return far;
    };
    // Pointing left means the left column stays closer to the middle than the right one; a chevron
    // pointing right would reverse the two.
    QVERIFY2(reach(tip) < reach(ends),
        qPrintable(QStringLiteral("the leftmost ink %1 px from the middle, the rightmost %2 px")
                       .arg(reach(tip))
                       .arg(reach(ends))));
    // The whole chevron, up to its right edge, must end before the first ink of the words.
    QVERIFY2(chevron.right() < letters.left(),
        qPrintable(QStringLiteral("the chevron from %1 to %2, the words from %3")
                       .arg(chevron.left())
                       .arg(chevron.right())
                       .arg(letters.left())));
}

// The tests create widgets and draw them, so a full QApplication is needed.
QTEST_MAIN(TestStockScreens)
#include "test_stock_screens.moc"
