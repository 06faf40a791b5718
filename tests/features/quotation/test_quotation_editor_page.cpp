// The quotation editor as the operator drives it, by keys, on the stand-in and a manual clock: the
// header's pickers, the quick-add row, the lines and the totals, the save and its checks, a
// quotation opened read-only or not read at all, and the whole path from "Ventes → Devis".
#include "common/widgets/amount_input.h"
#include "common/widgets/app_state_views.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/picker/searchable_picker.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"
#include "features/quotation/editor/presentation/quotation_action_button.h"
#include "features/quotation/editor/presentation/quotation_detail_page.h"
#include "features/quotation/editor/presentation/quotation_header_card.h"
#include "features/quotation/editor/presentation/quotation_line_rows.h"
#include "features/quotation/editor/presentation/quotation_quick_add_panel.h"
#include "features/quotation/presentation/public/quotation_feature.h"
#include "features/quotation/presentation/quotation_page.h"
#include "features/selling/presentation/public/quick_pick_sheet.h"
#include "quotation_shots.h"
#include "standin/books/quotation_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/ran_dry.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <chrono>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

// Tests drive a real editor page against an in-process server and then check three sides of it:
// what the widgets show, which requests were sent, and what the server's quotation book holds. A
// fresh fixture, feature registry and navigator are built around every test run, and the editor is
// pushed over an empty base page, so the navigator's depth tells whether it is still open. Delays
// pass only when a test advances the manual scheduler, whereas answers and focus changes come
// through the event loop and are mostly waited for with the QTRY macros. Faults and canned answers
// are set on the server before the step they should disturb.
const QString kTenant = standin::demo::companyCode.toString();
const QString kBase = QStringLiteral("/api/sales/quotations");
constexpr qint64 kDraftId = 1; // client 2, warehouse 1, two lines
// A stored quotation that the page opens read-only, with "Accepter", "Refuser" and "Annuler" as
// its actions.
constexpr qint64 kSentId = 9;

// The same client that the keyboard path finds by typing "Trab": id 3 is expected there too, so
// keep the two in step with the demo data.
Client demoClient()
{
    Client c;
    c.id = 3;
    c.firstName = QStringLiteral("Sami");
    c.lastName = QStringLiteral("Trabelsi");
    return c;
}

// The warehouse listed first in the picker, as "DEP-001 - Dépôt central Tunis". Tests that pick
// the first row expect id 1, the id set here.
Depot demoDepot()
{
    Depot d;
    d.id = 1;
    d.name = QStringLiteral("Dépôt central Tunis");
    d.code = QStringLiteral("DEP-001");
    return d;
}

// A line with round rates, whose figures can be worked out by hand: 100 less 10 % is 90, with the
// FODEC of 1 % 90.9, with the VAT of 19 % 108.171 a unit. A quantity of 2 therefore gives 216.342,
// the total several tests expect. The rates are percentages, and id, line number and unit are left
// unset, as on a line not yet stored.
QuotationLine demoLine(qint64 productId, double quantity)
{
    QuotationLine l;
    l.productId = productId;
    l.productCode = QStringLiteral("ART%1").arg(productId);
    l.productName = QStringLiteral("Produit %1").arg(productId);
    l.quantity = quantity;
    l.unitPriceHt = 100;
    l.discountRate = 10;
    l.fodecRate = 1;
    l.tvaRate = 19;
    return l;
}

// One hit of the product search. The VAT is a fraction here, 0.19, where a quotation line holds
// 19. The price of 1 differs from the 10.000 expected in the price box, so a test can tell whether
// the box was filled from the hit or from the product's own details.
QJsonObject product(qint64 id, const QString& code, const QString& reference, const QString& name)
{
    return QJsonObject { { "id", id }, { "code", code }, { "reference", reference }, { "name", name },
        { "sellingPriceHt", 1 }, { "sellingPriceTtc", 1.19 }, { "tva", 0.19 }, { "fodec", 0 } };
}

// Wraps the hits as the first and last page of a search, so a reader has no further page to ask
// for. The size of 20 is the page's capacity, while totalElements is the real count of hits.
QJsonObject pageOf(const QJsonArray& content)
{
    return QJsonObject { { "content", content }, { "totalPages", 1 }, { "totalElements", content.size() },
        { "number", 0 }, { "size", 20 } };
}

} // namespace

// QTest runs the private slots in the order declared, with init() before and cleanup() after every
// data row, not just every function, so no state passes from one row to the next through the
// members. What is global to the application, such as the layout direction, has to be put back by
// hand in cleanup().
class TestQuotationEditorPage : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test: the theme is set on the application, which outlives the
    // fixtures built for the tests.
    void initTestCase() { AppTheme::apply(*qApp); }
    void init()
    {
        // The server's record of requests starts empty with the new fixture, so the count of cut
        // ones has to start over with it.
        m_cut = 0;
        // With the manual clock the scan and pick delays elapse only through
        // m_f->scheduler.advance(), which lets a test stand one millisecond before a deadline.
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
        m_features = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
        // Needed by the tests that create the "quotations" page by its name through shellPages().
        registerQuotationFeature(*m_features);
        m_navigator = std::make_unique<Navigator>();
        m_f->navigation.setNavigator(m_navigator.get());
        // An empty page at the bottom of the stack. It makes depth 2 mean "the editor is open" and
        // depth 1 "it has been left", which the save and close tests rely on.
        m_navigator->push(std::make_unique<QWidget>());
        // Wide enough for the header's rows to stay side by side and for the lines table to need
        // no sideways scrolling; tests check both at this size.
        m_navigator->resize(1366, 768);
        m_navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    }
    // Waits for pending answers first, then takes things down from the users to the used: the
    // navigation service lets go of the navigator, the navigator goes with its pages, then the
    // features, and last the fixture they were built on.
    void cleanup()
    {
        // The result is kept and checked at the end: a failing QVERIFY returns from the function
        // at once, which here would skip the teardown and leave the direction and the fixture to
        // the next test.
        const bool settled = QTest::qWaitFor([&] { return allAnswered(); });
        // The direction belongs to the application, so a right-to-left row would otherwise turn
        // the tests that follow it.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        m_f->navigation.setNavigator(nullptr);
        m_navigator.reset();
        m_features.reset();
        m_f.reset();
        QVERIFY(settled);
    }

    void aNewQuotationStartsOnTheClient();
    void aPickByEnterKeepsTheKeyboardForTheNextTab();
    // QTest pairs a slot ending in _data with the test of the same name and runs it first to fill
    // the rows. Rename both together, or the test loses its rows and QFETCH fails.
    void searchBoxesMoveOnWithTabAndEnter_data();
    void searchBoxesMoveOnWithTabAndEnter();
    void shortTextsOpenThePickSheetLater();
    void aScannedCodeIsLookedUpAndTheExactCodeWins();
    void quantityZero_data();
    void quantityZero();
    void afterAnAddOnlyTheRatesStay();
    void detailsArrivingAfterAResetFillNothing();
    void numberBoxesReadAsAmounts_data();
    void numberBoxesReadAsAmounts();
    void numberBoxesKeepTheirLimits();
    void lineRowsShowTheirComputedPrices();
    void aLineHasOneFigureEverywhere_data();
    void aLineHasOneFigureEverywhere();
    void saveChecksComeInOrderAndSendNothing();
    void onlyValidLinesAreSent();
    void totalsFollowTheLinesAndTheDeposit();
    void aLineReEditedKeepsItsPlaceAndIdentity();
    void aStoredClientNotFoundLeavesThePickerEmpty();
    void aSentQuotationIsReadOnly();
    void aFailedReadShowsAnErrorViewWithoutSave();
    void aFailedSaveKeepsEverythingTyped();
    void aLostAnswerLeavesOneQuotation_data();
    void aLostAnswerLeavesOneQuotation();
    void aDraftRetypedAfterALostAnswerIsAnotherSave_data();
    void aDraftRetypedAfterALostAnswerIsAnotherSave();
    void aNewQuotationRetypedAfterALostAnswerKeepsWhatWasTyped_data();
    void aNewQuotationRetypedAfterALostAnswerKeepsWhatWasTyped();
    void fermerClosesWithoutValue();
    void keyboardPathFromTheMenuToASavedQuotation();
    void escapeAndAltLeftLeaveForTheList_data();
    void escapeAndAltLeftLeaveForTheList();
    void screenshots_data();
    void screenshots();

private:
    // Opens a stored quotation, or a new one when no id is given. The navigator owns the page; the
    // returned pointer is only borrowed, so don't use it once the editor has been left. onClosed
    // receives true after a save and false after a plain close.
    QuotationDetailPage* open(std::optional<qint64> id = {}, std::function<void(bool)> onClosed = {})
    {
        QuotationDetailPageParams params;
        params.id = id;
        params.onClosed = std::move(onClosed);
        auto page = std::make_unique<QuotationDetailPage>(*m_f->container, std::move(params));
        QuotationDetailPage* raw = page.get();
        m_navigator->push(std::move(page));
        return raw;
    }
    // Every request answered but those a fault cut on purpose.
    bool allAnswered() const
    {
        const QList<standin::HttpRequest> sent = m_f->server.requests();
        // A recorded request has status 0 until it is answered, and one cut by a reset keeps that
        // 0 for good. The count is therefore compared with m_cut and not with zero: after one
        // reset, a single unanswered request still counts as settled.
        return std::count_if(sent.cbegin(), sent.cend(), [](const standin::HttpRequest& r) {
            return r.status == 0;
        }) <= m_cut;
    }
    // The creations and updates sent so far, in sending order and whatever their outcome, so
    // first() and last() are the first and the latest press. A POST must match the path exactly
    // because searches are also POSTs, to the "/search" path below it; a PUT is matched by prefix
    // because its path ends with the id.
    QList<standin::HttpRequest> writes() const
    {
        QList<standin::HttpRequest> found;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if ((r.method == "POST" && r.path == kBase) || (r.method == "PUT" && r.path.startsWith(kBase)))
                found << r;
        return found;
    }
    // A code typed into the article field and looked up once the typing pauses.
    void scan(QuotationQuickAddPanel* panel, const QString& code)
    {
        panel->articleField()->setFocus();
        QTest::keyClicks(panel->articleField(), code);
        // This only starts the lookup. Its answer comes later through the event loop, so callers
        // wait for the focus to reach the quantity box before they type on.
        m_f->scheduler.advance(QuotationQuickAddPanel::kScanDelay);
    }
    // Puts a ready line through the quick-add row, without typing and without an article lookup,
    // so the server needs no matching product.
    void addLine(QuotationDetailPage* page, const QuotationLine& line)
    {
        page->quickAddPanel()->prefillFromLine(line);
        page->quickAddPanel()->add();
    }
    // A new quotation that already has the client and the warehouse a save asks for. It still has
    // no line, so saving it as it stands stops at "Ajoutez au moins une ligne.".
    QuotationDetailPage* openFilled()
    {
        QuotationDetailPage* page = open();
        page->headerCard()->setClient(demoClient());
        page->headerCard()->setDepot(demoDepot());
        return page;
    }

    // Owns the container, the server, the scheduler and the navigation service that the other
    // members use. Declared first, it is destroyed last even if cleanup() did not run to its end.
    std::unique_ptr<AppFixture> m_f;
    // How many reset faults the running test has added. Every test that adds one must raise it, or
    // cleanup() waits in vain for an answer to the cut request and fails.
    qsizetype m_cut = 0;
    std::unique_ptr<FeatureContext> m_features;
    std::unique_ptr<Navigator> m_navigator;
};

// What an untouched new quotation shows: the date from the manual clock, a number box that is
// empty and disabled, and zero in the pills. Opening it must not search the quotations either.
void TestQuotationEditorPage::aNewQuotationStartsOnTheClient()
{
    QuotationDetailPage* page = open();
    QCOMPARE(page->appBar()->title(), QStringLiteral("Nouveau devis"));
    QCOMPARE(page->headerCard()->dateField()->text(), QStringLiteral("2026-01-01"));
    QCOMPARE(page->headerCard()->numberField()->text(), QString());
    QVERIFY(!page->headerCard()->numberField()->isEnabled());
    // Waited for, because the focus may be given only in a later pass of events than the one that
    // shows the page.
    QTRY_COMPARE(QApplication::focusWidget(), page->headerCard()->clientPicker()->display());
    QVERIFY(page->emptyLinesLabel()->isVisible());
    // A quotation not yet stored offers nothing but the save; a stored draft has a second button,
    // "Envoyer".
    QCOMPARE(page->statusButtons().size(), 1);
    QCOMPARE(page->statusButtons().first()->text(), QStringLiteral("Enregistrer"));
    QCOMPARE(page->linesPillText(), QStringLiteral("Lignes : 0"));
    QCOMPARE(page->totalPillText(), QStringLiteral("Total TTC : 0.000 DT"));
    QVERIFY(m_f->server.requestsTo(kBase + "/search").isEmpty());
    // The heading's rows stack below 600 pixels.
    QuotationHeaderCard* header = page->headerCard();
    QVERIFY(!header->isStacked());
    header->resize(599, header->height());
    QVERIFY(header->isStacked());
    header->resize(600, header->height());
    QVERIFY(!header->isStacked());
}

// Walks both pickers by keys. They differ in how they open: a letter opens the clients and becomes
// their query, while the warehouse ignores letters and opens on the Down key. After a pick both
// must hold the focus themselves, or the next Tab would start from elsewhere and skip a field.
void TestQuotationEditorPage::aPickByEnterKeepsTheKeyboardForTheNextTab()
{
    QuotationDetailPage* page = open();
    QuotationHeaderCard* header = page->headerCard();
    SearchablePicker<Client>* clients = header->clientPicker();
    QTRY_COMPARE(QApplication::focusWidget(), clients->display());
    QVERIFY(clients->display()->property("keyboardFocus").toBool());

    // The letter that opens the popup must not be lost: it lands in the search box with the caret
    // behind it, so the operator goes on typing the same word.
    QTest::keyClick(clients->display(), 'm');
    QVERIFY(clients->isPopupOpen());
    QCOMPARE(clients->searchField()->text(), QStringLiteral("m"));
    QCOMPARE(clients->searchField()->cursorPosition(), 1);
    QTRY_VERIFY(!clients->rowLabels().isEmpty());
    // The last request is read because the client picker also loads a first page of clients on the
    // same path, without this query.
    QCOMPARE(m_f->server.requestsTo("/api/clients/search", "POST").last().json().object().value("query"),
        QJsonValue("m"));
    // The first Enter only moves from the search box to the list; the second one takes the current
    // row.
    QTest::keyClick(clients->searchField(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), clients->list());
    QTest::keyClick(clients->list(), Qt::Key_Return);
    QVERIFY(header->client());
    // The keyboard stays on the client: the Tab that follows goes to the warehouse, skipping none.
    QVERIFY(zantiro::test::runUntilDry());
    QCOMPARE(QApplication::focusWidget(), clients->display());
    QTest::keyClick(clients->display(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), header->depotPicker()->display());

    SearchablePicker<Depot>* depots = header->depotPicker();
    QTest::keyClick(depots->display(), 'd');
    QVERIFY(!depots->isPopupOpen()); // typing does not open the warehouse
    QTest::keyClick(depots->display(), Qt::Key_Down);
    QVERIFY(depots->isPopupOpen());
    QTRY_COMPARE(depots->rowLabels().size(), 36);
    QCOMPARE(depots->rowLabels().first(), QStringLiteral("DEP-001 - Dépôt central Tunis"));
    QTest::keyClicks(depots->searchField(), QStringLiteral("sfax"));
    // The warehouse filter goes through the scheduler even with no delay, so on the manual clock
    // the clock has to be turned, if only by 0 ms, before the rows change.
    m_f->scheduler.advance(0ms);
    // The lower-case "sfax" finds "Sfax" inside the names, whatever the code before them starts
    // with.
    QTRY_COMPARE(
        depots->rowLabels(), (QStringList { "DEP-004 - Dépôt Sfax Nord", "ENT-018 - Entrepôt Sfax Sud" }));
    QTest::keyClick(depots->searchField(), Qt::Key_Tab);
    QTest::keyClick(depots->list(), Qt::Key_Return);
    // Nothing was moved in the list, so the first of the two matches, DEP-004, is taken.
    QCOMPARE(header->depot()->id, 4);
    QVERIFY(zantiro::test::runUntilDry());
    QCOMPARE(QApplication::focusWidget(), depots->display());
    QTest::keyClick(depots->display(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), header->projectField());
}

void TestQuotationEditorPage::searchBoxesMoveOnWithTabAndEnter_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    // Qt gives the keypad's Enter a key code of its own, so a handler that knows only Key_Return
    // would miss it.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

// From the search box the key must lead to the list with its first row current, ready for an Enter
// to pick. Closing without a pick hands the focus back to the picker.
void TestQuotationEditorPage::searchBoxesMoveOnWithTabAndEnter()
{
    QFETCH(int, key);
    QuotationDetailPage* page = open();
    SearchablePicker<Client>* clients = page->headerCard()->clientPicker();
    QTRY_COMPARE(QApplication::focusWidget(), clients->display());
    QTest::keyClick(clients->display(), Qt::Key_Down);
    QTRY_VERIFY(!clients->rowLabels().isEmpty());
    QTest::keyClick(clients->searchField(), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), clients->list());
    QCOMPARE(clients->searchField()->text(), QString()); // the key was not typed
    QCOMPARE(clients->list()->currentRow(), 0);
    clients->closePopup();
    QCOMPARE(QApplication::focusWidget(), clients->display());
}

// A short text is taken as the start of a name or reference: after kPickDelay without a key it
// opens the pick sheet, with the text carried over as its search.
void TestQuotationEditorPage::shortTextsOpenThePickSheetLater()
{
    QuotationDetailPage* page = open();
    QuotationQuickAddPanel* panel = page->quickAddPanel();
    panel->articleField()->setFocus();
    QTest::keyClicks(panel->articleField(), QStringLiteral("12345"));
    // One millisecond early nothing may have happened, neither the sheet nor a request; the next
    // advance lands exactly on the deadline.
    m_f->scheduler.advance(QuotationQuickAddPanel::kPickDelay - 1ms);
    QVERIFY(!panel->isPickOpen());
    QVERIFY(m_f->server.requestsTo("/api/products/searchByReferenceOrName").isEmpty());
    m_f->scheduler.advance(1ms);
    QVERIFY(panel->isPickOpen());
    QCOMPARE(panel->pickSheet()->searchField()->text(), QStringLiteral("12345"));
    // Five keys were typed but a single search is expected, since the text is sent once the typing
    // has paused.
    QTRY_COMPARE(m_f->server.requestsTo("/api/products/searchByReferenceOrName").size(), 1);
    // The sheet is still open at this point; it is closed before cleanup takes the page away
    // beneath it.
    panel->pickSheet()->reject();
}

// A scanned code is looked up without opening the sheet, and among several hits the one whose code
// is equal to the text is chosen.
void TestQuotationEditorPage::aScannedCodeIsLookedUpAndTheExactCodeWins()
{
    // The near miss stands first on purpose of the check: its reference contains the scanned text,
    // so code that took the first hit or any partial match would end up with product 5 instead of
    // 298.
    m_f->server.answerWith("GET", "/api/products/searchByReferenceOrName",
        standin::Answer::json(200,
            pageOf({ product(5, "X-1", "ABC-123456-B", "Presque"),
                product(298, "ABC-123456", "R298", "Le bon") })));
    QuotationDetailPage* page = open();
    QuotationQuickAddPanel* panel = page->quickAddPanel();
    panel->articleField()->setFocus();
    QTest::keyClicks(panel->articleField(), QStringLiteral("ABC-123456"));
    m_f->scheduler.advance(QuotationQuickAddPanel::kScanDelay - 1ms);
    QVERIFY(m_f->server.requestsTo("/api/products/searchByReferenceOrName").isEmpty());
    m_f->scheduler.advance(1ms);
    // The focus reaches the quantity box once the article is resolved, which makes it the sign to
    // wait for before reading the other boxes.
    QTRY_COMPARE(QApplication::focusWidget(), panel->quantityField());
    QCOMPARE(m_f->server.requestsTo("/api/products/searchByReferenceOrName").first().queryValue("value"),
        QStringLiteral("ABC-123456"));
    QCOMPARE(panel->selectedArticle()->id, std::optional<qint64>(298));
    QVERIFY(!panel->isPickOpen());
    // Product 298 sells at 11.900 with a VAT of 19 %: 10.000 before tax.
    QCOMPARE(panel->priceField()->text(), QStringLiteral("10.000"));
    QCOMPARE(panel->tvaField()->text(), QStringLiteral("19.00"));
    QCOMPARE(panel->fodecField()->text(), QStringLiteral("0.00"));
    QCOMPARE(panel->articleField()->text(), QStringLiteral("R298 - Le bon"));
    // The quantity comes selected, so the first digit typed replaces the 1 instead of following
    // it.
    QCOMPARE(panel->quantityField()->selectedText(), QStringLiteral("1"));
}

void TestQuotationEditorPage::quantityZero_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<double>("added");
    QTest::newRow("Enter makes it 1") << true << 1.0;
    // 0.001 is the smallest quantity above zero that a box with three decimals can hold.
    QTest::newRow("Ajouter keeps the least") << false << 0.001;
}

// A quantity of 0 never becomes a line of 0, but the two ways of adding mend it differently: Enter
// in the box reads it as 1, the button raises it to the least quantity.
void TestQuotationEditorPage::quantityZero()
{
    QFETCH(bool, byEnter);
    QFETCH(double, added);
    QuotationDetailPage* page = open();
    QuotationQuickAddPanel* panel = page->quickAddPanel();
    scan(panel, QStringLiteral("ABC-123456"));
    QTRY_COMPARE(QApplication::focusWidget(), panel->quantityField());
    // The scan has left the 1 selected, so this makes the box read 0 and not 10.
    QTest::keyClicks(panel->quantityField(), QStringLiteral("0"));
    if (byEnter)
        QTest::keyClick(panel->quantityField(), Qt::Key_Return);
    else
        QTest::mouseClick(panel->addButton(), Qt::LeftButton);
    QTRY_COMPARE(page->lines().size(), 1);
    QCOMPARE(page->lines().first().quantity, added);
    QCOMPARE(page->lines().first().unit, std::optional<QString>("PIECE"));
    QCOMPARE(page->lines().first().productCode, std::optional<QString>("ART0298"));
}

// After an add the article, quantity, price and totals go back to their start while VAT, FODEC and
// discount stay for the next line. The kept boxes hold their text as it was, "5" and "1" as set
// here and "19.00" as filled from the article. The focus returns to the article box for the next
// scan.
void TestQuotationEditorPage::afterAnAddOnlyTheRatesStay()
{
    QuotationDetailPage* page = open();
    QuotationQuickAddPanel* panel = page->quickAddPanel();
    scan(panel, QStringLiteral("ABC-123456"));
    QTRY_COMPARE(QApplication::focusWidget(), panel->quantityField());
    panel->discountField()->setText(QStringLiteral("5"));
    panel->fodecField()->setText(QStringLiteral("1"));
    QTest::keyClicks(panel->quantityField(), QStringLiteral("3"));
    QTest::keyClick(panel->quantityField(), Qt::Key_Return);
    QTRY_COMPARE(page->lines().size(), 1);
    QCOMPARE(panel->quantityField()->text(), QStringLiteral("1"));
    QCOMPARE(panel->priceField()->text(), QStringLiteral("0"));
    QCOMPARE(panel->articleField()->text(), QString());
    QCOMPARE(panel->tvaField()->text(), QStringLiteral("19.00"));
    QCOMPARE(panel->fodecField()->text(), QStringLiteral("1"));
    QCOMPARE(panel->discountField()->text(), QStringLiteral("5"));
    QCOMPARE(panel->totalTtcField()->text(), QString());
    QTRY_COMPARE(QApplication::focusWidget(), panel->articleField());
}

// A race between the operator and the network: the article's details are held back on the server,
// the row is added and reset meanwhile, and the late answer must not fill the fresh row.
void TestQuotationEditorPage::detailsArrivingAfterAResetFillNothing()
{
    QuotationDetailPage* page = open();
    QuotationQuickAddPanel* panel = page->quickAddPanel();
    panel->articleField()->setFocus();
    QTest::keyClicks(panel->articleField(), QStringLiteral("Cahier"));
    m_f->scheduler.advance(QuotationQuickAddPanel::kPickDelay);
    QVERIFY(panel->isPickOpen());
    PickSheet* sheet = panel->pickSheet();
    QTRY_VERIFY(!sheet->items<Article>().isEmpty());
    const qint64 picked = *sheet->items<Article>().first().id;
    // Holds only the details of the picked product; the search that filled the sheet has already
    // been answered.
    m_f->server.holdAnswers("GET", QStringLiteral("/api/products/%1").arg(picked));
    sheet->pickRow(0);
    // The request must have reached the server before the row is added, otherwise the details
    // would not be late.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    panel->add(); // proposes what the row holds, then resets
    QTRY_COMPARE(page->lines().size(), 1);
    // The price 99 and the VAT 0.07 differ from the reset row's zeros, so applying them would
    // show. The returned 1 confirms that exactly one held answer was let go.
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::json(200,
                 QJsonObject { { "id", picked }, { "code", "C" }, { "name", "N" }, { "reference", "R" },
                     { "sellingPriceHt", 99 }, { "tva", 0.07 } })),
        1);
    // An answer recorded by the server may still be on its way through the page's event handling,
    // hence one more pass of events before checking that nothing changed.
    QTRY_VERIFY(allAnswered());
    QCoreApplication::processEvents();
    QCOMPARE(panel->priceField()->text(), QStringLiteral("0"));
    QCOMPARE(panel->tvaField()->text(), QStringLiteral("0"));
    QVERIFY(panel->isPickOpen());
    sheet->reject();
}

void TestQuotationEditorPage::numberBoxesReadAsAmounts_data()
{
    // The two ways in behave differently: among typed keys the unfit ones are dropped and the rest
    // stay, while a paste is taken or refused as a whole.
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown"); // the box starts at "7"
    QTest::addColumn<bool>("refused");
    // Not compared in the refused rows, whose reading is expected to be empty; the 7 there merely
    // repeats the text left in the box.
    QTest::addColumn<double>("value");

    QTest::newRow("decimal comma") << false << QStringLiteral("2,5") << QStringLiteral("2,5") << false << 2.5;
    QTest::newRow("decimal point") << false << QStringLiteral("2.5") << QStringLiteral("2.5") << false << 2.5;
    // The digits are turned into 0 to 9 and the Arabic decimal separator into a comma.
    QTest::newRow("arabic-indic digits")
        << false << QStringLiteral("١٢٫٥") << QStringLiteral("12,5") << false << 12.5;
    // Key by key: 2 stays, the letter goes, the comma and the 5 stay, the point goes as a second
    // separator, the 1 stays, which leaves "2,51". The refusal is remembered all the same.
    QTest::newRow("keys: a letter and a second separator go")
        << false << QStringLiteral("2a,5.1") << QStringLiteral("2,51") << true << 2.51;
    QTest::newRow("arabic-indic paste")
        << true << QStringLiteral("٣٠") << QStringLiteral("30") << false << 30.0;
    QTest::newRow("a paste with letters is refused whole")
        << true << QStringLiteral("12abc") << QStringLiteral("7") << true << 7.0;
    QTest::newRow("inf refused") << true << QStringLiteral("inf") << QStringLiteral("7") << true << 7.0;
    QTest::newRow("nan refused") << true << QStringLiteral("nan") << QStringLiteral("7") << true << 7.0;
    QTest::newRow("an exponent refused")
        << true << QStringLiteral("1e3") << QStringLiteral("7") << true << 7.0;
    QTest::newRow("no sign") << true << QStringLiteral("-5") << QStringLiteral("7") << true << 7.0;
}

// Runs the same input through the six boxes that can be typed in, from the quick-add row to the
// header's deposit, so that none of them reads an amount in its own way.
void TestQuotationEditorPage::numberBoxesReadAsAmounts()
{
    QFETCH(bool, pasted);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    QFETCH(double, value);
    QuotationDetailPage* page = open();
    QuotationQuickAddPanel* panel = page->quickAddPanel();
    for (QLineEdit* field : { panel->quantityField(), panel->priceField(), panel->tvaField(),
             panel->fodecField(), panel->discountField(), page->headerCard()->depositField() }) {
        // The reading rules sit in an AmountInput bound to the line edit; a null here means that
        // the box was left a plain text field.
        AmountInput* amount = AmountInput::of(field);
        QVERIFY2(amount, qPrintable(field->objectName()));
        field->setText(QStringLiteral("7"));
        field->setFocus();
        // Starts from a known state, so the refusal checked below can only come from this row's
        // input.
        amount->clearRefusal();
        if (pasted) {
            field->selectAll();
            QApplication::clipboard()->setText(input);
            QTest::keySequence(field, QKeySequence::Paste);
        } else {
            field->clear();
            // QTest::keyClicks narrows its text to Latin-1, which would lose the Arabic digits;
            // sending each character as the event's text keeps them. It also lets every character
            // be judged on its own, as with real typing.
            for (const QChar c : input)
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QCOMPARE(field->text(), shown);
        // The two must differ: a message has to be there when the input was refused and must be
        // absent when it was accepted.
        QVERIFY2(amount->refusal().isEmpty() != refused, qPrintable(field->objectName()));
        // A refused input reads as nothing: what the box still shows is not what was typed.
        QCOMPARE(amount->reading().value, refused ? std::nullopt : std::optional<double>(value));
    }
    for (QLineEdit* computed : { panel->unitTtcField(), panel->totalHtField(), panel->totalTtcField() })
        QVERIFY(computed->isReadOnly());
}

// The boxes' own limits: a quantity up to 999999, rates up to 100, three decimals; the deposit has
// no upper limit of its own.
void TestQuotationEditorPage::numberBoxesKeepTheirLimits()
{
    QuotationDetailPage* page = open();
    QuotationQuickAddPanel* panel = page->quickAddPanel();
    // Starts from "7" each time, so a refused paste shows as an untouched 7 and an accepted one as
    // the new text. The selection makes the paste replace the 7 rather than extend it.
    const auto paste = [](QLineEdit* field, const QString& text) {
        field->setText(QStringLiteral("7"));
        field->setFocus();
        field->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keySequence(field, QKeySequence::Paste);
        return field->text();
    };
    QCOMPARE(paste(panel->quantityField(), QStringLiteral("1000000")), QStringLiteral("7"));
    QCOMPARE(paste(panel->quantityField(), QStringLiteral("999999")), QStringLiteral("999999"));
    // Four decimals, one too many: the paste is refused rather than rounded or cut to 1,234.
    QCOMPARE(paste(panel->quantityField(), QStringLiteral("1,2345")), QStringLiteral("7"));
    QCOMPARE(paste(panel->discountField(), QStringLiteral("100,5")), QStringLiteral("7"));
    QCOMPARE(paste(panel->tvaField(), QStringLiteral("19,25")), QStringLiteral("19,25"));
    // The grouping space is taken out, while the decimal comma stays as it was pasted.
    QCOMPARE(paste(panel->priceField(), QStringLiteral("1 234,5")), QStringLiteral("1234,5"));
    QCOMPARE(paste(page->headerCard()->depositField(), QStringLiteral("150")), QStringLiteral("150"));
}

// Checks the text of the cells and the widths they are laid out in. The columns beside the article
// are fixed, and only the article grows with the table, down to a least width below which the
// table scrolls.
void TestQuotationEditorPage::lineRowsShowTheirComputedPrices()
{
    QuotationDetailPage* page = openFilled();
    addLine(page, demoLine(7, 2));
    QTRY_COMPARE(page->linesTable()->rows().size(), 1);
    QuotationLineReadonlyRow* row = page->linesTable()->rows().first();
    // The table is as tall as its titles and rows: nothing squeezed.
    QTRY_VERIFY(row->isVisible());
    QVERIFY(row->height() >= row->sizeHint().height());
    QCOMPARE(page->linesTable()->header()->height(), QuotationLinesHeader::kHeight);
    // For two units at 100 less 10 %: 180 before tax, 1.8 of FODEC, then 19 % VAT on 181.8, which
    // is 34.542, for a total of 216.342.
    QCOMPARE(row->cellTexts(),
        (QStringList {
            "ART7 - Produit 7", "2", "100.000", "19.00", "1.00", "10.00", "108.171", "180.000", "216.342" }));
    QVERIFY(row->removeButton());
    // Three decimals at most, with the trailing zeros dropped: 2.0004 rounds to 2.000 and shows as
    // "2", while 0.125 needs its three.
    QCOMPARE(QuotationLineReadonlyRow::quantityText(2.0004), QStringLiteral("2"));
    QCOMPARE(QuotationLineReadonlyRow::quantityText(0.125), QStringLiteral("0.125"));
    QCOMPARE(page->linesTable()->header()->titles(),
        (QStringList {
            "Article", "Qté", "PU HT", "TVA %", "FODEC %", "Rem %", "PU TTC", "Total HT", "Total TTC" }));
    // Titles and values share one geometry: wide enough, the article takes what is left.
    const QuotationLinesGeometry wide = page->linesTable()->geometry();
    QVERIFY(!wide.scrolls);
    // The parts subtracted and the least article width of 180 add up to the smallest content: 180
    // + 28 + 764 = 972, the value checked for the narrow table below.
    QCOMPARE(wide.articleWidth, page->linesTable()->scrollArea()->width() - 28 - 764);
    QCOMPARE(QuotationLinesGeometry::forWidth(900, true).contentWidth, 972);
    QCOMPARE(QuotationLinesGeometry::forWidth(900, false).contentWidth, 928);
    // The bound itself still fits: at 972 nothing scrolls, and one pixel less leaves the article
    // at its least width of 180.
    QCOMPARE(QuotationLinesGeometry::forWidth(972, true).scrolls, false);
    QCOMPARE(QuotationLinesGeometry::forWidth(971, true).articleWidth, 180);
}

// A quotation line, by hand: VAT on the price carrying the FODEC, each figure rounded once; the entry
// bar, the row, the total and the stand-in's stored quotation agree.
void TestQuotationEditorPage::aLineHasOneFigureEverywhere_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("fodec");
    QTest::addColumn<QStringList>("shown"); // PU TTC, Total HT, Total TTC
    QTest::newRow("2 x 100 less 10 %, FODEC 1 %")
        << 2.0 << 100.0 << 10.0 << 1.0 << QStringList { "108.171", "180.000", "216.342" };
    // 0.9025 x 1.19 = 1.073975; VAT on a rounded 0.903 would make it 1.075
    QTest::newRow("0.950 less 5 %") << 1.0 << 0.95 << 5.0 << 0.0 << QStringList { "1.074", "0.903", "1.074" };
    // 0.835 x 1.01 x 1.19 = 1.0035865, shown as 1.004. Three times that rounded price would be
    // 3.012, so the 3.011 of the next row shows that a line's total is worked out from the
    // unrounded price.
    QTest::newRow("0.835, FODEC 1 %")
        << 1.0 << 0.835 << 0.0 << 1.0 << QStringList { "1.004", "0.835", "1.004" };
    // 3 x 0.835 x 1.01 x 1.19 = 3.0107595
    QTest::newRow("3 x 0.835, FODEC 1 %")
        << 3.0 << 0.835 << 0.0 << 1.0 << QStringList { "1.004", "2.505", "3.011" };
}

// Follows one line through four places and compares the same three figures in each: the entry bar
// before the add, the table's row, the page's total, and the quotation stored by the save.
void TestQuotationEditorPage::aLineHasOneFigureEverywhere()
{
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(double, discount);
    QFETCH(double, fodec);
    QFETCH(QStringList, shown);
    QuotationDetailPage* page = openFilled();
    QuotationLine typed = demoLine(7, quantity);
    typed.unitPriceHt = price;
    typed.discountRate = discount;
    typed.fodecRate = fodec;
    QuotationQuickAddPanel* bar = page->quickAddPanel();
    bar->prefillFromLine(typed);
    QCOMPARE((QStringList {
                 bar->unitTtcField()->text(), bar->totalHtField()->text(), bar->totalTtcField()->text() }),
        shown);
    bar->add();
    QTRY_COMPARE(page->linesTable()->rows().size(), 1);
    // The last three cells of a row, from index 6 on, are PU TTC, Total HT and Total TTC, the same
    // order as in the data column.
    QCOMPARE(page->linesTable()->rows().first()->cellTexts().mid(6), shown);
    QCOMPARE(page->totalPillText(), QStringLiteral("Total TTC : %1 DT").arg(shown.last()));

    // The book already holds demo quotations, so the save shows as one more and not as a count of
    // one.
    const qsizetype before = m_f->server.book<standin::QuotationBook>().quotations(kTenant).size();
    QTest::mouseClick(page->statusButton(QuotationAction::save), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.book<standin::QuotationBook>().quotations(kTenant).size(), before + 1);
    QJsonObject stored;
    // Finds the quotation just stored as the one with the highest id. The search starts from an
    // empty object, whose missing id reads as 0 and gives way to the first real one.
    for (const QJsonObject& q : m_f->server.book<standin::QuotationBook>().quotations(kTenant))
        if (q.value("id").toInteger() > stored.value("id").toInteger())
            stored = q;
    const QJsonObject line = stored.value("lines").toArray().first().toObject();
    QCOMPARE(QString::number(line.value("totalTtc").toDouble(), 'f', 3), shown.last());
    QCOMPARE(QString::number(line.value("totalHt").toDouble(), 'f', 3), shown.at(1));
    QCOMPARE(QString::number(stored.value("totalTtc").toDouble(), 'f', 3), shown.last());
    // The stored parts must add up to the stored total: in the first row 180 + 34.542 + 1.8 =
    // 216.342.
    const double parts = line.value("totalHt").toDouble() + line.value("totalTva").toDouble()
        + line.value("totalFodec").toDouble();
    QCOMPARE(QString::number(parts, 'f', 3), shown.last());
}

// A save stops at the first thing missing and names only that one: client, then warehouse, then
// lines. Each step here fills the gap just named and meets the next. The page stays open and no
// write goes out.
void TestQuotationEditorPage::saveChecksComeInOrderAndSendNothing()
{
    QuotationDetailPage* page = open();
    page->save();
    QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Client obligatoire."));
    page->headerCard()->setClient(demoClient());
    page->save();
    QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Dépôt obligatoire."));
    page->headerCard()->setDepot(demoDepot());
    page->save();
    QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Ajoutez au moins une ligne."));
    QCOMPARE(m_navigator->depth(), 2);
    QVERIFY(writes().isEmpty());
}

// A stored line of quantity 0 stays on screen and is left out of what is sent.
void TestQuotationEditorPage::onlyValidLinesAreSent()
{
    // A changed copy, served as a canned answer to the read; the book itself keeps its line as it
    // was.
    QJsonObject stored = *m_f->server.book<standin::QuotationBook>().find(kTenant, kDraftId);
    QJsonArray lines = stored.value("lines").toArray();
    QJsonObject zero = lines.at(1).toObject();
    zero.insert("quantity", 0);
    lines.replace(1, zero);
    stored.insert("lines", lines);
    m_f->server.answerWith("GET", kBase + "/1", standin::Answer::json(200, stored));
    // An empty optional means that the callback has not run, which a plain bool could not tell
    // from a close without saving.
    std::optional<bool> closed;
    QuotationDetailPage* page = open(kDraftId, [&closed](bool saved) { closed = saved; });
    QTRY_VERIFY(!page->isLoading());
    QTRY_VERIFY(page->headerCard()->client());
    QCOMPARE(page->lines().size(), 2);
    QCOMPARE(page->headerCard()->depositField()->text(), QStringLiteral("0.0"));
    // Typed with a comma; the request checked below carries it as the number 30.
    page->headerCard()->depositField()->setText(QStringLiteral("30,0"));
    QTest::mouseClick(page->statusButton(QuotationAction::save), Qt::LeftButton);
    // Looked for in the navigator's window, because the page that asked for the message leaves
    // after the save.
    QTRY_COMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Devis enregistré."));
    QTRY_COMPARE(m_navigator->depth(), 1);
    QCOMPARE(closed, std::optional<bool>(true));
    QCOMPARE(writes().size(), 1);
    const QJsonObject body = writes().last().json().object();
    QCOMPARE(body.value("lines").toArray().size(), 1);
    QCOMPARE(body.value("lines").toArray().first().toObject().value("productId").toInteger(), 1);
    QCOMPARE(body.value("depositRate").toDouble(), 30.0);
    QCOMPARE(body.value("id").toInteger(), kDraftId);
}

// The pills are recomputed on every change. Two lines of 216.342 make 432.684, and a deposit of 30
// % of that is 129.8052, shown as 129.805. With the first line removed the total falls back to
// 216.342.
void TestQuotationEditorPage::totalsFollowTheLinesAndTheDeposit()
{
    QuotationDetailPage* page = openFilled();
    addLine(page, demoLine(7, 2));
    addLine(page, demoLine(8, 2));
    QTRY_COMPARE(page->lines().size(), 2);
    QCOMPARE(page->linesPillText(), QStringLiteral("Lignes : 2"));
    QCOMPARE(page->totalPillText(), QStringLiteral("Total TTC : 432.684 DT"));
    QLineEdit* deposit = page->headerCard()->depositField();
    deposit->selectAll();
    QTest::keyClicks(deposit, QStringLiteral("30,0"));
    QCOMPARE(page->depositPillText(), QStringLiteral("Acompte : 129.805 DT"));
    page->linesTable()->rows().first()->removeButton()->click();
    QTRY_COMPARE(page->lines().size(), 1);
    QCOMPARE(page->totalPillText(), QStringLiteral("Total TTC : 216.342 DT"));
    QCOMPARE(page->lines().first().productId, 8);
}

// A double click loads a stored line into the entry row, whose button then reads "Modifier".
// Submitting replaces the line where it stands, and its id, line number and unit must survive,
// since the entry row's boxes do not show them.
void TestQuotationEditorPage::aLineReEditedKeepsItsPlaceAndIdentity()
{
    QuotationDetailPage* page = open(kDraftId);
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(page->appBar()->title(), QStringLiteral("Détail devis"));
    QCOMPARE(page->headerCard()->numberField()->text(), QStringLiteral("DV-2026-0001"));
    QTRY_VERIFY(page->headerCard()->client());
    QCOMPARE(page->headerCard()->client()->id, std::optional<qint64>(2));
    QCOMPARE(page->headerCard()->depot()->id, 1);
    QCOMPARE(page->lines().size(), 2);
    // A copy taken before the edit: it is what the edited line and the request are compared with,
    // even after the page has gone.
    const QuotationLine first = page->lines().first();
    QVERIFY(first.id);
    QCOMPARE(page->statusButtons().size(), 2);
    QCOMPARE(page->statusButtons().at(1)->text(), QStringLiteral("Envoyer"));

    QuotationLineReadonlyRow* row = page->linesTable()->rows().first();
    QTest::mouseDClick(row, Qt::LeftButton);
    QuotationQuickAddPanel* panel = page->quickAddPanel();
    QCOMPARE(panel->addButton()->text(), QStringLiteral("Modifier"));
    QCOMPARE(panel->articleField()->text(), first.displayLabel());
    QCOMPARE(QApplication::focusWidget(), panel->quantityField());
    QTest::keyClicks(panel->quantityField(), QStringLiteral("7"));
    QTest::keyClick(panel->quantityField(), Qt::Key_Return);
    QTRY_COMPARE(page->lines().first().quantity, 7.0);
    QCOMPARE(page->lines().size(), 2);
    QCOMPARE(page->lines().first().id, first.id);
    QCOMPARE(page->lines().first().lineNo, first.lineNo);
    QCOMPARE(page->lines().first().unit, first.unit);
    QCOMPARE(panel->addButton()->text(), QStringLiteral("Ajouter"));

    page->save();
    QTRY_COMPARE(m_navigator->depth(), 1);
    const standin::HttpRequest put = writes().last();
    QCOMPARE(put.method, QByteArray("PUT"));
    QCOMPARE(put.path, kBase + "/1");
    const QJsonObject sent = put.json().object().value("lines").toArray().first().toObject();
    // The id goes along with the changed line, so that the update can be matched to the stored
    // line instead of reading as a new one.
    QCOMPARE(sent.value("id").toInteger(), *first.id);
    QCOMPARE(sent.value("quantity").toDouble(), 7.0);
    QCOMPARE(sent.value("unit").toString(), *first.unit);
}

// When the quotation's client cannot be found, the picker stays empty and no message appears, but
// a save is then held back until a client is chosen. The warehouse is found as usual.
void TestQuotationEditorPage::aStoredClientNotFoundLeavesThePickerEmpty()
{
    QJsonObject stored = *m_f->server.book<standin::QuotationBook>().find(kTenant, kDraftId);
    // An id that no client of the demo data has, so both lookups come back without it.
    stored.insert("clientId", 9999);
    m_f->server.answerWith("GET", kBase + "/1", standin::Answer::json(200, stored));
    QuotationDetailPage* page = open(kDraftId);
    QTRY_VERIFY(!page->isLoading());
    QVERIFY(!page->headerCard()->client());
    QVERIFY(page->headerCard()->depot());
    QCOMPARE(shownSnackbar(m_navigator.get()), QString());
    // After the clients holder's own first page: the id as a query, then the first 500.
    QList<standin::HttpRequest> lookups = m_f->server.requestsTo("/api/clients/search", "POST");
    // Drops the holder's own first page, recognised by its size of 5, and leaves the two lookups
    // made for the stored client.
    lookups.removeIf(
        [](const standin::HttpRequest& r) { return r.queryValue("size") == QLatin1StringView("5"); });
    QCOMPARE(lookups.size(), 2);
    QCOMPARE(lookups.first().json().object().value("query"), QJsonValue("9999"));
    QCOMPARE(lookups.first().queryValue("size"), QStringLiteral("1"));
    QCOMPARE(lookups.last().queryValue("size"), QStringLiteral("500"));
    page->save();
    QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Client obligatoire."));
}

// Read-only has to hold on each way in: fields and pickers, the quick-add row, the remove buttons,
// the double click on a row, and save() called directly. The date field is the exception and stays
// enabled.
void TestQuotationEditorPage::aSentQuotationIsReadOnly()
{
    QuotationDetailPage* page = open(kSentId);
    QTRY_VERIFY(!page->isLoading());
    QVERIFY(page->isReadonly());
    QuotationHeaderCard* header = page->headerCard();
    QVERIFY(!header->clientPicker()->isEnabled());
    QVERIFY(!header->depotPicker()->isEnabled());
    QVERIFY(!header->projectField()->isEnabled());
    QVERIFY(!header->noteField()->isEnabled());
    QVERIFY(header->dateField()->isEnabled());
    QVERIFY(!page->quickAddPanel()->isVisible());
    // Lets a focus request still waiting in the event queue take effect, otherwise the next check
    // could pass just because it came too soon.
    QCoreApplication::processEvents();
    QVERIFY(QApplication::focusWidget() != header->clientPicker()->display());
    QVERIFY(!page->linesTable()->header()->isRemovable());
    for (QuotationLineReadonlyRow* row : page->linesTable()->rows())
        QVERIFY(!row->removeButton());
    const QList<QuotationLine> before = page->lines();
    QTest::mouseDClick(page->linesTable()->rows().first(), Qt::LeftButton);
    // The button still reads "Ajouter", which shows that the double click did not load the line
    // for editing.
    QCOMPARE(page->quickAddPanel()->addButton()->text(), QStringLiteral("Ajouter"));
    QStringList labels;
    for (QPushButton* button : page->statusButtons())
        labels << button->text();
    QCOMPARE(labels, (QStringList { "Accepter", "Refuser", "Annuler" }));
    page->save();
    QVERIFY(writes().isEmpty());
    QCOMPARE(page->lines(), before);
}

// After a failed read the page has no quotation to save, so the save button is absent rather than
// disabled, and only the error view and the close button remain. A retry that succeeds brings the
// whole page back.
void TestQuotationEditorPage::aFailedReadShowsAnErrorViewWithoutSave()
{
    m_f->server.answerWith("GET", kBase + "/1",
        standin::Answer::problem(500, "Internal Server Error", "Base de données indisponible."));
    QuotationDetailPage* page = open(kDraftId);
    QTRY_VERIFY(page->hasLoadError());
    QVERIFY(page->errorView()->isVisible());
    QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Base de données indisponible."));
    QVERIFY(page->statusButtons().isEmpty());
    QVERIFY(!page->statusButton(QuotationAction::save));
    QVERIFY(page->closeButton()->isVisible());
    QVERIFY(!page->headerCard()->isVisible());

    // With the canned answer gone, the path is served from the book again and the retry can read
    // the draft.
    m_f->server.removeRoute("GET", kBase + "/1");
    page->errorView()->retryButton()->click();
    QTRY_VERIFY(!page->isLoading() && !page->hasLoadError());
    QVERIFY(page->headerCard()->isVisible());
    QCOMPARE(page->statusButtons().size(), 2);
}

// After a refused save nothing typed may be lost and the page must be ready for another try.
void TestQuotationEditorPage::aFailedSaveKeepsEverythingTyped()
{
    m_f->server.answerWith("POST", kBase,
        standin::Answer::problem(422, "Unprocessable", "Validité dépassée.", "VALIDATION_ERROR"));
    QuotationDetailPage* page = openFilled();
    page->headerCard()->validUntilField()->setText(QStringLiteral("2020-01-01"));
    page->headerCard()->noteField()->setPlainText(QStringLiteral("À livrer le matin"));
    addLine(page, demoLine(7, 2));
    page->save();
    // Checked without waiting: the saving state begins inside save() itself, so the button is
    // already disabled when a second press could come.
    QVERIFY(page->isSaving());
    QVERIFY(qobject_cast<QuotationActionButton*>(page->statusButton(QuotationAction::save))->isRingShown());
    QVERIFY(!page->statusButton(QuotationAction::save)->isEnabled());
    QTRY_VERIFY(!page->isSaving());
    QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Validité dépassée."));
    QCOMPARE(m_navigator->depth(), 2);
    QCOMPARE(page->headerCard()->validUntilField()->text(), QStringLiteral("2020-01-01"));
    QCOMPARE(page->headerCard()->noteField()->toPlainText(), QStringLiteral("À livrer le matin"));
    QCOMPARE(page->lines().size(), 1);
    QVERIFY(page->statusButton(QuotationAction::save)->isEnabled());
}

// Rows with an empty first message save in one press, because the page can find out by itself that
// the write went through. The others need a second press, which must repeat the key when the
// outcome of the first was unknown.
void TestQuotationEditorPage::aLostAnswerLeavesOneQuotation_data()
{
    QTest::addColumn<qint64>("id"); // 0: a new quotation
    QTest::addColumn<QStringList>("faults"); // words of Fault::parse, in force from the first press
    QTest::addColumn<QString>("firstMessage"); // none: the first press saves and leaves
    // When only one write is sent, the first and the last are the same request, so this is true
    // without further meaning.
    QTest::addColumn<bool>("sameKey");

    const QString unconfirmed
        = QStringLiteral(". L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.");
    const QString cut = QStringLiteral("La connexion au serveur a été coupée avant sa réponse") + unconfirmed;
    // Typed as qint64 because QTest demands the column's exact type; a bare 0 would be an int and
    // be rejected.
    const qint64 fresh = 0;
    // The creation is stored but its answer is cut off. The page has no id to read back, so it
    // looks for the quotation among the newest drafts.
    QTest::newRow("new, reset, found in the newest drafts")
        << fresh << QStringList { "POST /api/sales/quotations reset" } << QString() << true;
    QTest::newRow("new, a cut answer, found in the newest drafts")
        << fresh << QStringList { "POST /api/sales/quotations malformed" } << QString() << true;
    // The write is lost and the search that could confirm it fails as well, so the page can only
    // report the doubt and keep the key for the retry.
    QTest::newRow("new, reset and unread, then the retry")
        << fresh
        << QStringList { "POST /api/sales/quotations reset", "POST /api/sales/quotations/search status=502" }
        << cut << true;
    QTest::newRow("new, a 503 before the write, then the retry")
        << fresh << QStringList { "POST /api/sales/quotations status=503" }
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration") + unconfirmed << true;
    // A 422 is a clear refusal and leaves no doubt about the first try, so the next press is a new
    // save with a key of its own.
    QTest::newRow("new, refused, then created")
        << fresh << QStringList { "POST /api/sales/quotations status=422" }
        << QStringLiteral("Erreur 422 simulée par le serveur de démonstration.") << false;
    // A draft already has its id, so a plain read of it is enough to confirm the update.
    QTest::newRow("draft, reset, found by its id")
        << kDraftId << QStringList { "PUT /api/sales/quotations/1 reset" } << QString() << true;
    QTest::newRow("draft, reset and unread, then the retry")
        << kDraftId
        << QStringList { "PUT /api/sales/quotations/1 reset", "GET /api/sales/quotations/1 status=502" }
        << cut << true;
}

// One press of "Enregistrer" stores one quotation, whatever the network loses, and the page
// leaves once the server holds it.
void TestQuotationEditorPage::aLostAnswerLeavesOneQuotation()
{
    QFETCH(qint64, id);
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    QFETCH(bool, sameKey);
    // A note that no demo quotation should carry, so counting it counts what this test has stored.
    const QString note = QStringLiteral("Livraison unique");
    const auto stored = [this, &note] {
        const QList<QJsonObject> all = m_f->server.book<standin::QuotationBook>().quotations(kTenant);
        return std::count_if(all.cbegin(), all.cend(),
            [&note](const QJsonObject& q) { return q.value("note").toString() == note; });
    };
    const qsizetype before = m_f->server.book<standin::QuotationBook>().quotations(kTenant).size();
    std::optional<bool> closed;
    QuotationDetailPage* page = id ? open(id, [&closed](bool saved) { closed = saved; }) : openFilled();
    if (id) {
        QTRY_VERIFY(!page->isLoading());
        // The client and the warehouse are filled in after the quotation has been read; saving
        // earlier would stop at a missing one and send nothing.
        QTRY_VERIFY(page->headerCard()->client() && page->headerCard()->depot());
    } else {
        addLine(page, demoLine(7, 2));
    }
    page->headerCard()->noteField()->setPlainText(note);
    // Added only after the page has loaded: a fault on the draft's GET would otherwise hit the
    // read that opens it.
    for (const QString& words : faults) {
        m_f->server.faults().add(*standin::Fault::parse(words));
        // A request cut by a reset stays unanswered, and cleanup() must not wait for it.
        m_cut += words.endsWith(QLatin1StringView(" reset")) ? 1 : 0;
    }

    page->save();
    if (!firstMessage.isEmpty()) {
        QTRY_VERIFY(!page->isSaving());
        QCOMPARE(shownSnackbar(m_navigator.get()), firstMessage);
        QCOMPARE(m_navigator->depth(), 2);
        QCOMPARE(page->headerCard()->noteField()->toPlainText(), note);
        page->save();
    }
    QTRY_COMPARE(m_navigator->depth(), 1);
    QCOMPARE(stored(), 1);
    // A draft is updated in place, so the book grows only when the test started from a new
    // quotation.
    QCOMPARE(m_f->server.book<standin::QuotationBook>().quotations(kTenant).size(), before + (id ? 0 : 1));
    if (id)
        QCOMPARE(closed, std::optional<bool>(true));
    const QList<standin::HttpRequest> sent = writes();
    QCOMPARE(sent.size(), firstMessage.isEmpty() ? 1 : 2);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    QCOMPARE(sent.last().header("Idempotency-Key") == sent.first().header("Idempotency-Key"), sameKey);
    // A plain retry is not counted here: the rows that repeat their key expect this list to be
    // empty too.
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestQuotationEditorPage::aDraftRetypedAfterALostAnswerIsAnotherSave_data()
{
    QTest::addColumn<QStringList>("faults"); // in force from the first press
    QTest::addColumn<bool>("retyped"); // the note changed before the second press
    QTest::addColumn<bool>("sameKey");

    // The update loses its answer and the read that would confirm it fails, which leaves the page
    // in doubt after the first press.
    const QStringList unread { "PUT /api/sales/quotations/1 reset",
        "GET /api/sales/quotations/1 status=502" };
    QTest::newRow("reset and unread, the same body again") << unread << false << true;
    QTest::newRow("reset and unread, then retyped") << unread << true << false;
    QTest::newRow("a 503 before the write, then retyped")
        << QStringList { "PUT /api/sales/quotations/1 status=503" } << true << false;
}

// A save whose answer was lost keeps its key only for the body it sent: the draft retyped goes
// under a new one, and the server ends holding what the page last sent.
void TestQuotationEditorPage::aDraftRetypedAfterALostAnswerIsAnotherSave()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, retyped);
    QFETCH(bool, sameKey);
    QuotationDetailPage* page = open(kDraftId);
    QTRY_VERIFY(!page->isLoading());
    QTRY_VERIFY(page->headerCard()->client() && page->headerCard()->depot());
    page->headerCard()->noteField()->setPlainText(QStringLiteral("Premier envoi"));
    // As above, after the page has loaded, so that the GET fault meets the confirming read and not
    // the opening one.
    for (const QString& words : faults) {
        m_f->server.faults().add(*standin::Fault::parse(words));
        m_cut += words.endsWith(QLatin1StringView(" reset")) ? 1 : 0;
    }
    page->save();
    QTRY_VERIFY(!page->isSaving());
    QCOMPARE(m_navigator->depth(), 2);

    const QString last = retyped ? QStringLiteral("Second envoi") : QStringLiteral("Premier envoi");
    // In the row that is not retyped this sets the same text again, so the body stays equal and
    // the key must be kept.
    page->headerCard()->noteField()->setPlainText(last);
    page->save();
    QTRY_COMPARE(m_navigator->depth(), 1);
    const QList<QJsonObject> all = m_f->server.book<standin::QuotationBook>().quotations(kTenant);
    // Looked up by id, as the order of the book is of no interest here.
    const auto draft = std::find_if(
        all.cbegin(), all.cend(), [](const QJsonObject& q) { return q.value("id").toInteger() == kDraftId; });
    QVERIFY(draft != all.cend());
    QCOMPARE(draft->value("note").toString(), last);
    const QList<standin::HttpRequest> sent = writes();
    QVERIFY(sent.size() >= 2);
    QCOMPARE(sent.last().header("Idempotency-Key") == sent.first().header("Idempotency-Key"), sameKey);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestQuotationEditorPage::aNewQuotationRetypedAfterALostAnswerKeepsWhatWasTyped_data()
{
    QTest::addColumn<QStringList>("faults"); // in force from the first press
    QTest::addColumn<bool>("retyped"); // the note changed before the second press

    const QStringList unread { "POST /api/sales/quotations reset",
        "POST /api/sales/quotations/search status=502" };
    QTest::newRow("reset and unread, the same body again") << unread << false;
    QTest::newRow("reset and unread, then retyped") << unread << true;
    QTest::newRow("a 503 before the write, then retyped")
        << QStringList { "POST /api/sales/quotations status=503" } << true;
}

// A new quotation whose creation stayed unconfirmed is made once, under its first key, and what was
// typed after goes to it as its update: the server ends holding one quotation with the last note.
void TestQuotationEditorPage::aNewQuotationRetypedAfterALostAnswerKeepsWhatWasTyped()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, retyped);
    const qsizetype before = m_f->server.book<standin::QuotationBook>().quotations(kTenant).size();
    QuotationDetailPage* page = openFilled();
    addLine(page, demoLine(7, 2));
    page->headerCard()->noteField()->setPlainText(QStringLiteral("Premier envoi"));
    // Set once the form is filled; the faults then meet the save and the search that follows it.
    for (const QString& words : faults) {
        m_f->server.faults().add(*standin::Fault::parse(words));
        m_cut += words.endsWith(QLatin1StringView(" reset")) ? 1 : 0;
    }
    page->save();
    QTRY_VERIFY(!page->isSaving());
    QCOMPARE(m_navigator->depth(), 2);

    const QString last = retyped ? QStringLiteral("Second envoi") : QStringLiteral("Premier envoi");
    page->headerCard()->noteField()->setPlainText(last);
    page->save();
    QTRY_COMPARE(m_navigator->depth(), 1);
    QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Devis enregistré."));
    const QList<QJsonObject> all = m_f->server.book<standin::QuotationBook>().quotations(kTenant);
    QCOMPARE(all.size(), before + 1);
    // Matches both "Premier envoi" and "Second envoi", so the quotation is found whichever note it
    // ended with, and the comparison below tells which.
    const auto made = std::find_if(all.cbegin(), all.cend(), [](const QJsonObject& q) {
        return q.value("note").toString().endsWith(QLatin1StringView(" envoi"));
    });
    QVERIFY(made != all.cend());
    QCOMPARE(made->value("note").toString(), last);
    QCOMPARE(made->value("lines").toArray().size(), 1);
    // Every creation went under the first press's key; the note typed since, as an update.
    QList<QByteArray> creationKeys;
    qsizetype updates = 0;
    for (const standin::HttpRequest& request : writes()) {
        if (request.method == "POST")
            creationKeys << request.header("Idempotency-Key");
        else if (request.method == "PUT")
            ++updates;
    }
    // Two creations in every row: the first press, whose outcome stayed unknown, and its repeat on
    // the second press. Since the key is the same, the book still gains a single quotation.
    QCOMPARE(creationKeys.size(), 2);
    QCOMPARE(creationKeys.first(), creationKeys.last());
    // The repeat has to carry the first body to match its key, so a note typed since needs a PUT
    // of its own; with nothing retyped there is none.
    QCOMPARE(updates, retyped ? 1 : 0);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// Closing drops the typed line without asking, reports false to the opener and sends no write.
void TestQuotationEditorPage::fermerClosesWithoutValue()
{
    std::optional<bool> closed;
    QuotationDetailPage* page = open(std::nullopt, [&closed](bool saved) { closed = saved; });
    addLine(page, demoLine(7, 2));
    QTest::mouseClick(page->closeButton(), Qt::LeftButton);
    QCOMPARE(m_navigator->depth(), 1);
    QCOMPARE(closed, std::optional<bool>(false));
    QVERIFY(writes().isEmpty());
}

// "Ventes → Devis", "Nouveau", then only keys: a client, a warehouse, a scanned code and its
// quantity, a line picked by name, the deposit, "Enregistrer".
void TestQuotationEditorPage::keyboardPathFromTheMenuToASavedQuotation()
{
    // Created by name as the shell does it, so the route from the menu is covered along with the
    // editor.
    m_navigator->push(m_f->navigation.shellPages().create(QStringLiteral("quotations"), {}));
    auto* list = qobject_cast<QuotationPage*>(m_navigator->currentPage());
    QVERIFY(list);
    QTest::mouseClick(list->newButton(), Qt::LeftButton);
    auto* page = qobject_cast<QuotationDetailPage*>(m_navigator->currentPage());
    QVERIFY(page);
    QCOMPARE(m_navigator->currentRouteName(), QStringLiteral("quotationDetail"));
    QuotationHeaderCard* header = page->headerCard();
    // Keys go to whatever holds the focus and not to a named field, so a focus that strays at any
    // step makes the path fail there.
    const auto focused = [] { return QApplication::focusWidget(); };

    QTRY_COMPARE(focused(), header->clientPicker()->display());
    QTest::keyClicks(focused(), QStringLiteral("Trab"));
    QTRY_COMPARE(header->clientPicker()->rowLabels().size(), 1);
    // One Enter to step from the search box into the list, one to take its only row.
    QTest::keyClick(focused(), Qt::Key_Return);
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(header->client()->id, std::optional<qint64>(3));
    QTRY_COMPARE(focused(), header->clientPicker()->display());
    QTest::keyClick(focused(), Qt::Key_Tab);
    QTRY_COMPARE(focused(), header->depotPicker()->display());
    QTest::keyClick(focused(), Qt::Key_Down);
    QTRY_VERIFY(!header->depotPicker()->rowLabels().isEmpty());
    QTest::keyClick(focused(), Qt::Key_Tab);
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(header->depot()->id, 1);

    // Tab on through the heading's fields to the article.
    QuotationQuickAddPanel* panel = page->quickAddPanel();
    QTRY_COMPARE(focused(), header->depotPicker()->display());
    // At most eight Tabs: the loop stops as soon as the article is reached, and ends in the failed
    // check below if the order of the fields never leads there.
    for (int i = 0; i < 8 && focused() != panel->articleField(); ++i)
        QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), panel->articleField());
    QTest::keyClicks(focused(), QStringLiteral("ABC-123456"));
    m_f->scheduler.advance(QuotationQuickAddPanel::kScanDelay);
    QTRY_COMPARE(focused(), panel->quantityField());
    QTest::keyClicks(focused(), QStringLiteral("2"));
    QTest::keyClick(focused(), Qt::Key_Return);
    QTRY_COMPARE(page->lines().size(), 1);

    QTRY_COMPARE(focused(), panel->articleField());
    QTest::keyClicks(focused(), QStringLiteral("Cahier"));
    m_f->scheduler.advance(QuotationQuickAddPanel::kPickDelay);
    QTRY_VERIFY(panel->isPickOpen());
    PickSheet* sheet = panel->pickSheet();
    QTRY_VERIFY(!sheet->items<Article>().isEmpty());
    QTRY_COMPARE(focused(), sheet->searchField());
    // Down moves from the sheet's search box to its rows, and Enter takes the current one.
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Return);
    QTRY_VERIFY(!panel->isPickOpen());
    QApplication::setActiveWindow(m_navigator.get()); // as the window manager gives it back
    QTRY_COMPARE(focused(), panel->quantityField());
    QTest::keyClick(focused(), Qt::Key_Return);
    QTRY_COMPARE(page->lines().size(), 2);
    QVERIFY(page->lines().at(1).productName->startsWith(QStringLiteral("Cahier")));

    header->depositField()->setFocus();
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused(), QStringLiteral("30"));
    // Formatted with the page's own function from its own estimate, because the price of the
    // article picked by name is not fixed by this test.
    const QString total = QuotationDetailPage::fmtMoney(page->estimateTotalTtc());
    QCOMPARE(page->totalPillText(), QStringLiteral("Total TTC : ") + total + " DT");
    QCOMPARE(page->depositPillText(),
        QStringLiteral("Acompte : ") + QuotationDetailPage::fmtMoney(page->estimateTotalTtc() * 0.3) + " DT");

    QPushButton* save = page->statusButton(QuotationAction::save);
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Space);
    QTRY_COMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Devis enregistré."));
    QTRY_COMPARE(m_navigator->currentPage(), list);
    // The new quotation is expected at the head of the book.
    const QJsonObject stored = m_f->server.book<standin::QuotationBook>().quotations(kTenant).first();
    QCOMPARE(stored.value("clientId").toInteger(), 3);
    QCOMPARE(stored.value("depositRate").toDouble(), 30.0);
    QCOMPARE(stored.value("lines").toArray().size(), 2);
    QCOMPARE(stored.value("status").toString(), QStringLiteral("DRAFT"));
}

void TestQuotationEditorPage::escapeAndAltLeftLeaveForTheList_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QKeyCombination>("key");
    const QList<std::pair<const char*, Qt::LayoutDirection>> directions { { "fr", Qt::LeftToRight },
        { "ar", Qt::RightToLeft } };
    const QList<std::pair<const char*, QKeyCombination>> keys { { "Escape", QKeyCombination(Qt::Key_Escape) },
        { "Alt+Left", QKeyCombination(Qt::AltModifier, Qt::Key_Left) } };
    // The fields a caret stands in: the header's, the client picker's box, the quick-add row's
    // cells, the note; and a line's remove button in the lines table.
    for (const char* field :
        { "client", "project", "deposit", "article", "quantity", "price", "note", "line's remove button" }) {
        // Eight places, two directions and two keys give 32 rows. Alt+Left has to leave the page
        // in Arabic too, where the layout is mirrored but the key is not.
        for (const auto& [language, direction] : directions) {
            for (const auto& [name, key] : keys)
                QTest::addRow("%s, %s, %s", field, name, language)
                    << direction << QString::fromLatin1(field) << key;
        }
    }
}

// As a user leaves the editor with the caret in a field or a cell: the key goes to the focused
// widget, and the quotations list comes back whatever took the key first.
void TestQuotationEditorPage::escapeAndAltLeftLeaveForTheList()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, field);
    QFETCH(QKeyCombination, key);
    // Set before the pages are created, so they are laid out in this direction from the start.
    QGuiApplication::setLayoutDirection(direction);
    m_navigator->activateWindow();
    // Keyboard focus needs an active window; without it the wait for the target's focus below
    // would time out.
    QVERIFY(QTest::qWaitForWindowActive(m_navigator.get()));
    m_navigator->push(m_f->navigation.shellPages().create(QStringLiteral("quotations"), {}));
    auto* list = qobject_cast<QuotationPage*>(m_navigator->currentPage());
    QVERIFY(list);
    QTRY_VERIFY(!list->list()->isLoading());
    list->openDetail(kDraftId);
    auto* page = qobject_cast<QuotationDetailPage*>(m_navigator->currentPage());
    QVERIFY(page);
    QTRY_VERIFY(!page->isLoading());
    QTRY_VERIFY(page->headerCard()->client());
    QuotationQuickAddPanel* panel = page->quickAddPanel();
    // Stays null for a field name that no branch knows, which the check after the branches turns
    // into a failure instead of a crash.
    QWidget* target = nullptr;
    if (field == QLatin1StringView("client"))
        target = page->headerCard()->clientPicker()->display();
    else if (field == QLatin1StringView("project"))
        target = page->headerCard()->projectField();
    else if (field == QLatin1StringView("deposit"))
        target = page->headerCard()->depositField();
    else if (field == QLatin1StringView("article"))
        target = panel->articleField();
    else if (field == QLatin1StringView("quantity"))
        target = panel->quantityField();
    else if (field == QLatin1StringView("price"))
        target = panel->priceField();
    else if (field == QLatin1StringView("note"))
        target = page->headerCard()->noteField();
    else if (QuotationLinesTable* lines = page->findChild<QuotationLinesTable*>(); lines) {
        QTRY_VERIFY(!lines->rows().isEmpty());
        target = lines->rows().first()->findChild<QToolButton*>();
    }
    QVERIFY(target && target->isEnabled());
    // The reason is the one a real Tab would give, so a field that reacts to how it was focused
    // behaves as for the operator.
    target->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    QTRY_COMPARE(m_navigator->currentPage(), list);
    // Leaving by a key must not save the draft on the way out.
    QVERIFY(writes().isEmpty());
}

void TestQuotationEditorPage::screenshots_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("name");
    QTest::newRow("French") << Qt::LeftToRight << "quotation_editor_fr";
    QTest::newRow("Arabic") << Qt::RightToLeft << "quotation_editor_ar";
}

// Takes three pictures for each direction: the page at the top, its lines scrolled to the end with
// the titles pinned, and a narrow window. The geometry is checked before each one is saved, so
// that a half-finished layout is not photographed.
void TestQuotationEditorPage::screenshots()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, name);
    QGuiApplication::setLayoutDirection(direction);
    QuotationDetailPage* page = open(kDraftId);
    QTRY_VERIFY(!page->isLoading());
    QTRY_VERIFY(page->headerCard()->client());
    page->headerCard()->projectField()->setText(QStringLiteral("Magasin Nabeul"));
    // Ten lines added to the draft's two make the twelve awaited below, enough to scroll. The
    // quantities run 1, 2, 3, 4 and start over.
    for (qint64 product = 20; product < 30; ++product)
        addLine(page, demoLine(product, double(product % 4 + 1)));
    QTRY_COMPARE(page->lines().size(), 12);
    QTRY_VERIFY(laidOutForShot(page));
    QVERIFY(m_navigator->grab().save(QDir(testOutputDir()).filePath(name + QStringLiteral(".png"))));

    // Scrolled down, the titles stay at the top over the rows.
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("quotationScroll"));
    // Makes sure that there is enough to scroll for the titles to leave the view and be pinned.
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 300);
    // Scrolled from the top to the end once the cards above have taken their height (the focus
    // in the quick-add row may have scrolled it already).
    const auto scrolledToEnd = [scroll, page] {
        // Going back to the top first gives each try the same start, and the maximum is read anew
        // because it may still grow while the layout settles.
        scroll->verticalScrollBar()->setValue(0);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QuotationLinesHeader* shown = page->linesTable()->pinnedHeader();
        return shown && shown->isVisible();
    };
    QTRY_VERIFY(scrolledToEnd());
    QuotationLinesHeader* pinned = page->linesTable()->pinnedHeader();
    QCOMPARE(pinned->mapTo(scroll->viewport(), QPoint(0, 0)).y(), 0);
    QCOMPARE(pinned->titles(), page->linesTable()->header()->titles());
    // The same left edge as the table's own titles, so the pinned ones stand over the right
    // columns in both directions.
    QCOMPARE(pinned->mapTo(scroll->viewport(), QPoint(0, 0)).x(),
        page->linesTable()->header()->mapTo(scroll->viewport(), QPoint(0, 0)).x());
    QVERIFY(m_navigator->grab().save(QDir(testOutputDir()).filePath(name + QStringLiteral("_lines.png"))));
    scroll->verticalScrollBar()->setValue(0);
    // Back at the top the real titles are in view again, so the box holding the pinned copy has to
    // be hidden.
    QVERIFY(!pinned->parentWidget()->isVisible());
    m_navigator->resize(760, 768);
    // Narrower, the bottom bar puts its actions under the totals, each at its full height.
    auto* bar = page->findChild<QFrame*>(QStringLiteral("quotationBottomBar"));
    auto* linesPill = bar->findChild<QLabel*>(QStringLiteral("quotationLinesPill"));
    // The close button starts below the bottom edge of the lines pill, both measured from the bar,
    // which is what tells two rows from one.
    QTRY_VERIFY(page->closeButton()->mapTo(bar, QPoint(0, 0)).y()
        > linesPill->mapTo(bar, QPoint(0, 0)).y() + linesPill->height());
    QTRY_VERIFY(page->closeButton()->height() >= page->closeButton()->sizeHint().height());
    QVERIFY(m_navigator->grab().save(QDir(testOutputDir()).filePath(name + QStringLiteral("_narrow.png"))));
    m_navigator->resize(1366, 768);
}

// Builds the main() with a QApplication, which widgets need. The class with Q_OBJECT is defined in
// this .cpp, so moc's code for it has to be included below, after the class.
QTEST_MAIN(TestQuotationEditorPage)
#include "test_quotation_editor_page.moc"
