// The sale editor as the operator drives it, by keys, on the stand-in and a manual clock: the
// header's pickers, the quick-add panel, the lines and totals, the autosave and the saves.
#include "common/widgets/picker/searchable_picker.h"
#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/company/public/providers.h"
#include "features/selling/editor/presentation/sale_lines_view.h"
#include "features/selling/editor/presentation/selling_detail_page.h"
#include "features/selling/editor/presentation/selling_header_card.h"
#include "features/selling/editor/presentation/selling_quick_add_panel.h"
#include "features/selling/presentation/list/selling_page.h"
#include "features/selling/presentation/public/quick_pick_sheet.h"
#include "standin/books/fiscal_settings_book.h"
#include "standin/books/sales_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <optional>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

const QString kTenant = standin::demo::companyCode.toString();

// Set directly on the header by the tests that are not about the picker. The id matters: the
// helpers that count drafts look for customer 3.
Client demoClient()
{
    Client c;
    c.id = 3;
    c.firstName = QStringLiteral("Sami");
    c.lastName = QStringLiteral("Trabelsi");
    return c;
}

// Warehouse 1 is what a draft made by openFilled() must hold; the test on the older twin draft
// sets the twin to warehouse 2 to make it differ.
Depot demoDepot()
{
    Depot d;
    d.id = 1;
    d.name = QStringLiteral("Dépôt central Tunis");
    d.code = QStringLiteral("DEP-001");
    return d;
}

// The VAT rate is a percentage here, whereas the JSON records further down hold 0.19. The line
// used most, demoLine(7, 2, 10), is 20.000 before tax and 23.800 with it.
Saleligne demoLine(qint64 productId, double quantity, double price)
{
    Saleligne l;
    l.productId = productId;
    l.productName = QStringLiteral("Produit %1").arg(productId);
    l.quantity = quantity;
    l.unitPriceHt = price;
    l.tvaRate = 19;
    return l;
}

// A label that is missing, one that is hidden and one without text all read as an empty string, so
// a test can compare with an empty text to say that nothing is shown.
QString text(QWidget* root, const char* name)
{
    auto* label = root->findChild<QLabel*>(QLatin1StringView(name));
    return label && label->isVisibleTo(root) ? label->text() : QString();
}

} // namespace

class TestSaleEditorPage : public QObject {
    Q_OBJECT

private slots:
    // The theme belongs to the application, so once is enough for all the tests. The picker test
    // compares pixels with the theme's primary colour.
    void initTestCase() { AppTheme::apply(*qApp); }
    void init()
    {
        // On the manual clock the autosave, scan and proposal delays run out only when a test
        // advances them, which allows checks one millisecond before and right at a limit.
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
        m_navigator = std::make_unique<Navigator>();
        m_navigator->push(std::make_unique<QWidget>());
        m_navigator->resize(1400, 900);
        m_navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    }
    void cleanup()
    {
        // A request cut off by a fault keeps the status 0 and would make this wait fail, which is
        // why the tests that cut requests clear the server's log at their end. The result is
        // verified last because a failing QVERIFY returns at once and would skip the teardown.
        const bool settled = QTest::qWaitFor([&] { return allAnswered(); });
        // The pages use the container in the fixture, so the navigator that owns them goes first.
        m_navigator.reset();
        m_f.reset();
        QVERIFY(settled);
    }

    void keyboardPathFromClientToSavedDraft();
    void aPickerShowsTheKeyboardAndItsOpenList();
    void ctrlEnterValidates();
    void refusedValidationKeepsTheDraft();
    void ticketChosenHereCanBeChangedBack();
    void autosaveWithoutClientSendsNothing();
    void saveDuringAHeldPostCreatesOnce();
    void aLostFirstSaveLeavesOneDraft_data();
    void aLostFirstSaveLeavesOneDraft();
    void aLostAutosaveThenALineIsOneDraft_data();
    void aLostAutosaveThenALineIsOneDraft();
    void anOlderTwinDraftIsNotTheCreation_data();
    void anOlderTwinDraftIsNotTheCreation();
    void aLostDraftUpdateIsReadBack_data();
    void aLostDraftUpdateIsReadBack();
    void aLostValidationIsReadBack_data();
    void aLostValidationIsReadBack();
    void aLineAddedAfterALostValidationIsNotClaimed_data();
    void aLineAddedAfterALostValidationIsNotClaimed();
    void aValidationStillRunningIsWaitedFor();
    void leavingWithAnAutosavePendingSavesFirst_data();
    void leavingWithAnAutosavePendingSavesFirst();
    void leavingWithAnAutosaveInFlightSavesWhatFollowed_data();
    void leavingWithAnAutosaveInFlightSavesWhatFollowed();
    void quantityZero_data();
    void quantityZero();
    void twoEntersInAGapProposeOnce();
    void staleSearchIsDropped();
    void lineEditedBackReplacesInPlace();
    void unsavedInvoiceAddsTheStamp_data();
    void unsavedInvoiceAddsTheStamp();
    void savedInvoiceShowsTheServerUntilEdited();
    void validatedDocumentIsReadOnly();
    void correctionPostsPositiveQuantitiesOnce();
    void aCorrectionChangedAfterALostOneIsOneDocument();
    void aCorrectionTakesTheRightToCancel_data();
    void aCorrectionTakesTheRightToCancel();
    void loadErrorReplacesTheBody();
    void salesPageOpensANewDocument();
    void aLineHasOneFigureEverywhere_data();
    void aLineHasOneFigureEverywhere();

private:
    SellingDetailPage* open(SellingDetailPageParams params = {})
    {
        auto page = std::make_unique<SellingDetailPage>(*m_f->container, std::move(params));
        // The pointer is taken before ownership moves to the navigator. Once the editor has closed
        // it must not be used; tests that look at the page after that hold it in a QPointer.
        SellingDetailPage* raw = page.get();
        m_navigator->push(std::move(page));
        return raw;
    }
    // A new page with a client, a warehouse and one line, as the keyboard would leave it.
    SellingDetailPage* openFilled(DocType type = DocType::deliveryNote)
    {
        SellingDetailPage* page = open();
        page->headerCard()->setClient(demoClient());
        page->headerCard()->setDepot(demoDepot());
        page->headerCard()->setDocType(type);
        // The signal is emitted by hand after the setter, to tell the page of the type as a choice
        // made by the operator would.
        emit page->headerCard()->docTypeChanged(type);
        addLine(page, demoLine(7, 2, 10));
        return page;
    }
    void addLine(SellingDetailPage* page, const Saleligne& line)
    {
        // Goes through the panel's own proposal, so the page treats the line as typed. Running out
        // the gap afterwards lets a test add several lines in a row; without it the second would
        // be ignored.
        page->quickAddPanel()->prefillFromLine(line);
        page->quickAddPanel()->propose();
        m_f->scheduler.advance(SellingQuickAddPanel::kProposalGap);
    }
    // Matches the creation address alone: the searches, validations and corrections, which are
    // also POSTs under /api/sales, are not counted.
    QList<standin::HttpRequest> posts() const { return m_f->server.requestsTo("/api/sales", "POST"); }
    QList<standin::HttpRequest> puts() const
    {
        QList<standin::HttpRequest> found;
        // Counts updates of whichever draft, so a test that needs to know which one was written
        // checks the path as well.
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.method == "PUT" && r.path.startsWith(QLatin1StringView("/api/sales/")))
                found << r;
        return found;
    }
    bool allAnswered() const
    {
        // One local copy, so that both iterators come from the same list.
        const QList<standin::HttpRequest> sent = m_f->server.requests();
        return std::all_of(
            sent.cbegin(), sent.cend(), [](const standin::HttpRequest& r) { return r.status != 0; });
    }
    // Scans a code into the article box and waits for the panel to offer the quantity.
    void scan(SellingQuickAddPanel* panel, const QString& code)
    {
        QTest::keyClicks(panel->articleField(), code);
        // Typing alone starts no search; the scan delay has to run out first. The answer then
        // comes through the event loop, so callers wait for the focus to reach the quantity.
        m_f->scheduler.advance(SellingQuickAddPanel::kScanDelay);
    }

    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<Navigator> m_navigator;
};

void TestSaleEditorPage::keyboardPathFromClientToSavedDraft()
{
    SellingDetailPage* page = open();
    SellingHeaderCard* header = page->headerCard();
    // The state of an untouched page: a delivery note by default, a total of zero, no header over
    // the empty list of lines, and the keyboard already in the client picker.
    QCOMPARE(page->titleLabel()->text(), QStringLiteral("Nouvelle vente"));
    QCOMPARE(header->docTypeSelector()->text(), QStringLiteral("Bon de livraison (BL)"));
    QCOMPARE(text(page, "editorTotal"), QStringLiteral("Total TTC : 0.000 TND"));
    QVERIFY(!page->linesView()->header()->isVisibleTo(page));
    QTRY_COMPARE(QApplication::focusWidget(), header->clientPicker()->display());
    QVERIFY(header->clientPicker()->display()->property("keyboardFocus").toBool());

    // A letter typed on the closed picker opens its list and is not lost: it becomes the first
    // character of the search.
    QTest::keyClick(header->clientPicker()->display(), 'd');
    QVERIFY(header->clientPicker()->isPopupOpen());
    QCOMPARE(header->clientPicker()->searchField()->text(), QStringLiteral("d"));
    // Advancing by zero runs the search that is already due without bringing any later timer
    // closer.
    m_f->scheduler.advance(0ms);
    QTRY_VERIFY(!header->clientPicker()->rowLabels().isEmpty());
    // The rows are the answer to "d"; the opening's search without a query may reach the server
    // after it, on a connection of its own.
    const QList<standin::HttpRequest> searches = m_f->server.requestsTo("/api/clients/search", "POST");
    QVERIFY(std::ranges::any_of(searches,
        [](const standin::HttpRequest& r) { return r.json().object().value("query") == QJsonValue("d"); }));
    // The first Return moves from the search box into the list, the second takes the row. The
    // focus then goes on to the warehouse without the mouse.
    QTest::keyClick(header->clientPicker()->searchField(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), header->clientPicker()->list());
    QTest::keyClick(header->clientPicker()->list(), Qt::Key_Return);
    QVERIFY(header->client());
    QTRY_COMPARE(QApplication::focusWidget(), header->depotPicker()->display());

    QTest::keyClick(header->depotPicker()->display(), Qt::Key_Down);
    QTRY_VERIFY(!header->depotPicker()->rowLabels().isEmpty());
    // Tab leads from the search box to the list just as Return did in the client picker.
    QTest::keyClick(header->depotPicker()->searchField(), Qt::Key_Tab);
    QTest::keyClick(header->depotPicker()->list(), Qt::Key_Return);
    QVERIFY(header->depot());
    SellingQuickAddPanel* panel = page->quickAddPanel();
    QTRY_COMPARE(QApplication::focusWidget(), panel->articleField());

    scan(panel, QStringLiteral("ABC-123456"));
    QTRY_COMPARE(QApplication::focusWidget(), panel->quantityField());
    QCOMPARE(panel->priceField()->text(), QStringLiteral("10.000"));
    QCOMPARE(panel->tvaField()->text(), QStringLiteral("19.00"));
    // The proposed quantity of 1 is selected, so typing 2 replaces it; otherwise the box would
    // read 12. The total is then 2 x 10.000 x 1.19 = 23.800.
    QCOMPARE(panel->quantityField()->selectedText(), QStringLiteral("1"));
    QTest::keyClicks(panel->quantityField(), QStringLiteral("2"));
    QTest::keyClick(panel->quantityField(), Qt::Key_Return);
    QTRY_COMPARE(page->lines().size(), 1);
    QCOMPARE(page->lines().first().quantity, 2.0);
    QCOMPARE(text(page, "editorTotal"), QStringLiteral("Total TTC : 23.800 TND"));

    // One millisecond before the delay nothing may have gone out; the next millisecond sends the
    // creation. The two checks together pin the delay exactly.
    m_f->scheduler.advance(SellingDetailPage::kAutosaveDelay - 1ms);
    QCOMPARE(posts().size(), 0);
    m_f->scheduler.advance(1ms);
    QTRY_COMPARE(posts().size(), 1);
    QTRY_VERIFY(text(page, "editorDraftTime").startsWith(QStringLiteral("Brouillon: ")));
    // The id is read only after the draft's time is shown, because until the creation is answered
    // the page has no id.
    const qint64 id = *page->currentSaleId();

    // The proposal gap has to pass on the manual clock before the second article is scanned.
    m_f->scheduler.advance(SellingQuickAddPanel::kProposalGap);
    QTRY_COMPARE(QApplication::focusWidget(), panel->articleField());
    scan(panel, QStringLiteral("6191000007919"));
    QTRY_COMPARE(QApplication::focusWidget(), panel->quantityField());
    QTest::keyClick(panel->quantityField(), Qt::Key_Return);
    QTRY_COMPARE(page->lines().size(), 2);
    // The document now has an id, so the second autosave must be an update of it. Another creation
    // would leave two drafts for one sale.
    m_f->scheduler.advance(SellingDetailPage::kAutosaveDelay);
    QTRY_COMPARE(puts().size(), 1);
    QCOMPARE(puts().first().path, QStringLiteral("/api/sales/%1").arg(id));
    QCOMPARE(posts().size(), 1);

    // Ctrl+N brings the keyboard back to the article box from another field, here the warehouse.
    QTest::keyClick(header->depotPicker()->display(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), panel->articleField());
    // Nothing was changed since the last autosave, yet Ctrl+S sends one more update, the second
    // PUT, then reports the save and closes the editor.
    QTest::keyClick(panel->articleField(), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Brouillon enregistré."));
    QTRY_COMPARE(m_navigator->depth(), 1);
    QCOMPARE(posts().size(), 1);
    QCOMPARE(puts().size(), 2);
}

void TestSaleEditorPage::aPickerShowsTheKeyboardAndItsOpenList()
{
    SellingDetailPage* page = open();
    SellingHeaderCard* header = page->headerCard();
    QLineEdit* client = header->clientPicker()->display();
    QLineEdit* depot = header->depotPicker()->display();
    // The edge is two pixels wide in the primary colour: its second pixel tells it from the edge at rest.
    const auto marked = [page](QLineEdit* field) {
        // The whole window is drawn into an image and the pixel is looked up in window
        // coordinates, one pixel in from the field's left side and halfway down.
        const QImage shot = page->window()->grab().toImage();
        return shot.pixelColor(field->mapTo(page->window(), QPoint(1, field->height() / 2)))
            == AppTheme::colors().primary;
    };
    // Waits for the focus first, since the edge is drawn only after it has arrived. The other
    // picker is checked too, so an edge on both fields would not pass.
    QTRY_COMPARE(QApplication::focusWidget(), client);
    QTRY_VERIFY(marked(client));
    QVERIFY(!marked(depot));

    // Its list open, the keyboard in the search box: the field keeps its edge.
    QTest::keyClick(client, Qt::Key_Down);
    QTRY_VERIFY(header->clientPicker()->isPopupOpen());
    QTRY_COMPARE(QApplication::focusWidget(), header->clientPicker()->searchField());
    QTRY_VERIFY(marked(client));
    // Escape closes the list and not the editor: the test goes on with the same page.
    QTest::keyClick(header->clientPicker()->searchField(), Qt::Key_Escape);
    QTRY_VERIFY(!header->clientPicker()->isPopupOpen());
    // The focus is given with the Tab reason, so it arrives as it would from the keyboard.
    depot->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(marked(depot));
    QVERIFY(!marked(client));
}

void TestSaleEditorPage::ctrlEnterValidates()
{
    int closed = 0;
    SellingDetailPageParams params;
    // The callback is counted rather than just noted: for one validation that closes the editor it
    // runs twice, and the last check holds that number.
    params.onClosed = [&closed] { ++closed; };
    SellingDetailPage* page = open(params);
    page->headerCard()->setClient(demoClient());
    addLine(page, demoLine(7, 2, 10));
    QTest::keyClick(page->quickAddPanel()->articleField(), Qt::Key_Return, Qt::ControlModifier);
    QTRY_COMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Vente validée."));
    QTRY_COMPARE(m_navigator->depth(), 1);
    const QList<standin::HttpRequest> sent = m_f->server.requests();
    QStringList salesCalls;
    // The searches are also POSTs under /api/sales, so they are left out. What remains must be
    // exactly the creation followed by the validation, in that order.
    for (const standin::HttpRequest& r : sent)
        if (r.method == "POST" && r.path.startsWith(QLatin1StringView("/api/sales"))
            && !r.path.endsWith(u"/search"))
            salesCalls << r.path;
    // The id comes from the book only if the creation was answered 201. Otherwise it is 0, and the
    // comparison of paths below fails instead of matching some other document.
    const qint64 id = m_f->server.requestsTo("/api/sales", "POST").first().status == 201
        ? m_f->server.book<standin::SalesBook>().documents(kTenant).first().value("id").toInteger()
        : 0;
    QCOMPARE(salesCalls, QStringList({ "/api/sales", QStringLiteral("/api/sales/%1/validate").arg(id) }));
    QCOMPARE(m_f->server.book<standin::SalesBook>().find(kTenant, id)->value("docStatus"),
        QJsonValue("VALIDATED"));
    QCOMPARE(closed, 2);
}

void TestSaleEditorPage::refusedValidationKeepsTheDraft()
{
    SellingDetailPage* page = open();
    page->headerCard()->setClient(demoClient());
    addLine(page, demoLine(7, 2, 10));
    // The address is given as a pattern, because the draft that will be validated has no id yet
    // when the answer is set up.
    m_f->server.answerWith("POST", "/api/sales/{id}/validate",
        standin::Answer::problem(409, "Conflict", "Stock insuffisant.", "STOCK", "/api/sales/x/validate"));
    QTest::keyClick(page->quickAddPanel()->articleField(), Qt::Key_Enter, Qt::ControlModifier);
    QTRY_VERIFY(!page->isValidating());
    QCOMPARE(m_navigator->depth(), 2);
    // The creation that came before the validation went through, so the page keeps the id, the
    // line and an enabled button: the operator can try again on the same draft.
    QVERIFY(page->currentSaleId());
    QVERIFY(shownSnackbar(m_navigator.get()).contains(QStringLiteral("Stock insuffisant.")));
    QCOMPARE(page->lines().size(), 1);
    QVERIFY(page->validateButton()->isEnabled());
}

void TestSaleEditorPage::ticketChosenHereCanBeChangedBack()
{
    SellingDetailPage* page = openFilled(DocType::invoice);
    QPushButton* selector = page->headerCard()->docTypeSelector();
    // The Right key moves from the invoice to the next type, the ticket, which turns the page
    // read-only with a note that says why.
    QTest::keyClick(selector, Qt::Key_Right);
    QCOMPARE(selector->text(), QStringLiteral("Ticket"));
    QVERIFY(page->isReadonly());
    QVERIFY(!page->quickAddPanel()->articleField()->isEnabled());
    QVERIFY(!page->saveButton()->isEnabled());
    QCOMPARE(text(page, "editorNote"),
        QStringLiteral("Mode Ticket : lecture seule, enregistrement et validation désactivés."));
    // The selector is the one control that must stay enabled in this mode; if it were locked with
    // the rest, the operator could not go back to another type.
    QVERIFY(selector->isEnabled());
    QTest::keyClick(selector, Qt::Key_Left);
    QCOMPARE(selector->text(), QStringLiteral("Facture"));
    QVERIFY(!page->isReadonly());
    QVERIFY(page->quickAddPanel()->articleField()->isEnabled());
    QVERIFY(page->saveButton()->isEnabled());
}

void TestSaleEditorPage::autosaveWithoutClientSendsNothing()
{
    SellingDetailPage* page = open();
    addLine(page, demoLine(7, 1, 5));
    m_f->scheduler.advance(SellingDetailPage::kAutosaveDelay);
    // Gives a request sent by mistake the chance to leave before the count is taken, so that a
    // zero means something.
    QCoreApplication::processEvents();
    QCOMPARE(posts().size(), 0);
    // The autosave gives up quietly: no request and no draft time that would suggest something was
    // stored.
    QVERIFY(!page->lastAutosaveAt());
    QCOMPARE(text(page, "editorDraftTime"), QString());
    // The explicit save does say what is missing. The message is there without a wait, because the
    // form is checked before anything is sent.
    QTest::keyClick(page->quickAddPanel()->articleField(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Client obligatoire"));
    QCOMPARE(posts().size(), 0);
    QCOMPARE(m_navigator->depth(), 2);
}

void TestSaleEditorPage::saveDuringAHeldPostCreatesOnce()
{
    SellingDetailPage* page = openFilled();
    m_f->server.holdAnswers("POST", "/api/sales");
    m_f->scheduler.advance(SellingDetailPage::kAutosaveDelay);
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    // Ctrl+S arrives while the creation has no answer and the page therefore no id. Sending at
    // once would mean a second POST and a second draft.
    QTest::keyClick(page->quickAddPanel()->articleField(), Qt::Key_S, Qt::ControlModifier);
    // The server did nothing with the held request, so the test stores its body and returns the
    // stored draft as the answer, with its id.
    const QJsonObject stored
        = m_f->server.book<standin::SalesBook>().addDraft(kTenant, posts().first().json().object());
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::json(201, stored)), 1);
    QTRY_COMPARE(m_navigator->depth(), 1);
    QCOMPARE(posts().size(), 1);
    // Once the id is known, the waiting save goes out as an update of that draft, and the editor
    // closes.
    QCOMPARE(puts().size(), 1);
    QCOMPARE(puts().first().path, QStringLiteral("/api/sales/%1").arg(stored.value("id").toInteger()));
}

void TestSaleEditorPage::aLostFirstSaveLeavesOneDraft_data()
{
    // The number in the second column is that of all creations sent, "Enregistrer" included: 1
    // when reading back finds the draft, 2 when the creation has to be sent again.
    QTest::addColumn<QStringList>("faults"); // on the first autosave
    QTest::addColumn<int>("posts");

    // In the first two rows the server has stored the draft and only its answer is lost or
    // damaged, so the page can find it by a search.
    QTest::newRow("reset, found by reading back") << QStringList { "POST /api/sales reset" } << 1;
    QTest::newRow("a cut answer, found by reading back") << QStringList { "POST /api/sales malformed" } << 1;
    // Not found: "Enregistrer" retries under the same key, and the server gives back the first.
    QTest::newRow("reset and unread")
        << QStringList { "POST /api/sales reset", "POST /api/sales/search status=502 0" } << 2;
    QTest::newRow("a 503 before the write") << QStringList { "POST /api/sales status=503" } << 2;
}

// The draft's first autosave loses its answer: "Enregistrer" never makes a second draft, and the
// one the server holds ends with every line typed.
void TestSaleEditorPage::aLostFirstSaveLeavesOneDraft()
{
    QFETCH(QStringList, faults);
    QFETCH(int, posts);
    standin::SalesBook& book = m_f->server.book<standin::SalesBook>();
    // Counts the drafts of customer 3 in the book itself, so a duplicate would show even if the
    // page knew nothing of it.
    const auto drafts = [&book] {
        QList<QJsonObject> found;
        for (const QJsonObject& d : book.documents(kTenant))
            if (d.value("docStatus").toString() == u"DRAFT" && d.value("clientId").toInteger() == 3)
                found << d;
        return found;
    };
    const qsizetype before = drafts().size();
    SellingDetailPage* page = openFilled();
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    m_f->scheduler.advance(SellingDetailPage::kAutosaveDelay);
    QTRY_COMPARE(this->posts().size(), 1);
    QTRY_VERIFY(!page->saves().isSaving());
    // The page has an id at this point only if the read-back found the draft, which is the case in
    // the rows that end with a single POST.
    QCOMPARE(page->currentSaleId().has_value(), posts == 1);
    m_f->server.faults().clear();

    addLine(page, demoLine(8, 1, 4));
    QTest::keyClick(page->quickAddPanel()->articleField(), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(m_navigator->depth(), 1);
    QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Brouillon enregistré."));
    QCOMPARE(this->posts().size(), posts);
    // With one POST this compares a request with itself; with two, it proves that the retry kept
    // the key, by which the server recognises the creation.
    QCOMPARE(this->posts().last().header("Idempotency-Key"), this->posts().first().header("Idempotency-Key"));
    const QList<QJsonObject> now = drafts();
    // One more draft than before, whatever happened to the first answer, and it holds the two
    // lines: the one of the first autosave and the one added after it.
    QCOMPARE(now.size(), before + 1);
    QCOMPARE(now.first().value("saleDetails").toArray().size(), 2);
    // The list stays empty even in the rows with two POSTs, so a repeat of the same request under
    // its key is not counted as a reuse.
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog();
}

void TestSaleEditorPage::aLostAutosaveThenALineIsOneDraft_data()
{
    QTest::addColumn<QStringList>("faults"); // on the first autosave and its read-back
    QTest::addColumn<QStringList>("againFaults"); // on the first "Enregistrer"
    QTest::addColumn<bool>("lineAdded"); // a second line before "Enregistrer"

    // Every read of the sales list fails while the faults are in force.
    const QStringList lostAndUnread { "POST /api/sales reset", "POST /api/sales/search status=500 0" };
    const QStringList before { "POST /api/sales status=503" };
    QTest::newRow("lost and unread, a line added") << lostAndUnread << QStringList() << true;
    QTest::newRow("lost and unread, nothing added") << lostAndUnread << QStringList() << false;
    QTest::newRow("a 503 before the write, a line added") << before << QStringList() << true;
    // The faults are armed a second time for the first press of "Enregistrer", so the creation
    // remains unconfirmed and a later press has to settle it.
    QTest::newRow("lost and unread, a line added, the first still unknown")
        << lostAndUnread << lostAndUnread << true;
}

// The first autosave of a new document loses its answer and cannot be read back: the bottom bar
// says so, and "Enregistrer" after a line was added sends the creation again as first sent, under
// its key, then the lines as that draft's update: one draft, holding every line.
void TestSaleEditorPage::aLostAutosaveThenALineIsOneDraft()
{
    QFETCH(QStringList, faults);
    QFETCH(QStringList, againFaults);
    QFETCH(bool, lineAdded);
    // Used twice, for the autosave and for the press that follows, so that each phase meets only
    // the faults its row names.
    const auto arm = [this](const QStringList& words) {
        for (const QString& fault : words)
            m_f->server.faults().add(*standin::Fault::parse(fault));
    };
    standin::SalesBook& book = m_f->server.book<standin::SalesBook>();
    const auto drafts = [&book] {
        QList<QJsonObject> found;
        for (const QJsonObject& d : book.documents(kTenant))
            if (d.value("docStatus").toString() == u"DRAFT" && d.value("clientId").toInteger() == 3)
                found << d;
        return found;
    };
    const qsizetype before = drafts().size();
    // A QPointer, because the editor is destroyed when it closes and the page is used across
    // several waits.
    QPointer<SellingDetailPage> page = openFilled();
    arm(faults);
    m_f->scheduler.advance(SellingDetailPage::kAutosaveDelay);
    QTRY_COMPARE(posts().size(), 1);
    QTRY_VERIFY(!page->saves().isSaving());
    // Without an id the page may not claim a saved draft, so the bar has to say that the draft is
    // unconfirmed.
    QVERIFY(!page->currentSaleId());
    // Said in words in the bottom bar, beside the buttons it leaves free.
    QTRY_VERIFY(
        text(page, "editorDraftUnconfirmed").contains(QStringLiteral("Le brouillon n'est pas confirmé")));
    QVERIFY(page->saveButton()->isEnabled());
    // The two geometries are relative to their parent widget, so the comparison holds as long as
    // the label and the button share one.
    const QRect said = page->findChild<QLabel*>("editorDraftUnconfirmed")->geometry();
    QVERIFY(!said.intersects(page->saveButton()->geometry()));

    // The order matters: the first faults are lifted, the line is added, and only then are the
    // next faults armed, so that they fall on the press of "Enregistrer".
    m_f->server.faults().clear();
    if (lineAdded)
        addLine(page, demoLine(8, 1, 4));
    arm(againFaults);
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    if (!againFaults.isEmpty()) {
        // The first still unknown: nothing of the change is sent, the page keeps it and says so.
        QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("n'est pas confirmé")));
        QTRY_VERIFY(page->saveButton()->isEnabled());
        QCOMPARE(m_navigator->depth(), 2);
        // The added line is still on the page and no PUT was sent: an update needs the id that the
        // unconfirmed creation has not given yet.
        QCOMPARE(page->lines().size(), 2);
        QVERIFY(
            text(page, "editorDraftUnconfirmed").contains(QStringLiteral("Le brouillon n'est pas confirmé")));
        QVERIFY(puts().isEmpty());
        m_f->server.faults().clear();
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    }
    QTRY_COMPARE(m_navigator->depth(), 1);
    QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Brouillon enregistré."));
    const QList<QJsonObject> now = drafts();
    QCOMPARE(now.size(), before + 1);
    // The products are sorted before the comparison, as the test is about which lines the draft
    // holds and not about their order.
    QList<qint64> products;
    for (const QJsonValue& line : now.last().value("saleDetails").toArray())
        products << line.toObject().value("productId").toInteger();
    std::sort(products.begin(), products.end());
    QCOMPARE(products, (lineAdded ? QList<qint64> { 7, 8 } : QList<qint64> { 7 }));
    // The creation only ever went as first sent, under its key; the lines added went as an update.
    for (const standin::HttpRequest& post : posts()) {
        QCOMPARE(post.header("Idempotency-Key"), posts().first().header("Idempotency-Key"));
        QCOMPARE(post.jsonObject().value("saleDetails").toArray().size(), 1);
    }
    // The update is a different operation, so it must have a key of its own and not borrow the
    // creation's.
    if (lineAdded) {
        QVERIFY(!puts().isEmpty());
        QVERIFY(puts().last().header("Idempotency-Key") != posts().first().header("Idempotency-Key"));
    }
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog();
}

void TestSaleEditorPage::anOlderTwinDraftIsNotTheCreation_data()
{
    QTest::addColumn<QString>("member"); // where the older draft differs from what the page writes
    // Each row changes a single member, so the older draft agrees with the new document in all the
    // rest and only that member can tell them apart.
    QTest::newRow("a line's price") << "unitPriceHt";
    QTest::newRow("the warehouse") << "warehouseId";
}

// An older draft of the same customer, type and products is not taken for a creation whose answer
// never came: the page does not adopt it (its save would overwrite another's draft), and
// "Enregistrer" makes the draft as typed.
void TestSaleEditorPage::anOlderTwinDraftIsNotTheCreation()
{
    QFETCH(QString, member);
    standin::SalesBook& book = m_f->server.book<standin::SalesBook>();
    // The twin is written by the editor itself, so that it holds just what the page writes for
    // this form, before the test changes one member.
    SellingDetailPage* first = openFilled();
    QTest::keyClick(first->quickAddPanel()->articleField(), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(m_navigator->depth(), 1);
    // Takes the highest id among the drafts as the newest, which relies on the book numbering its
    // documents upwards.
    const auto newestDraft = [&book] {
        qint64 newest = 0;
        for (const QJsonObject& d : book.documents(kTenant))
            if (d.value("docStatus").toString() == u"DRAFT")
                newest = std::max(newest, d.value("id").toInteger());
        return newest;
    };
    const qint64 twinId = newestDraft();
    QJsonObject twin = *book.find(kTenant, twinId);
    if (member == u"warehouseId") {
        twin.insert("warehouseId", 2);
        // The nested object still describes warehouse 1, so it is removed rather than left to
        // contradict the new id.
        twin.remove("warehouse");
    } else {
        // JSON values are copies: the changed line has to be put back into the array and the array
        // back into the document, or the price would stay 10.
        QJsonArray lines = twin.value("saleDetails").toArray();
        QJsonObject line = lines.at(0).toObject();
        line.insert("unitPriceHt", 11);
        lines.replace(0, line);
        twin.insert("saleDetails", lines);
    }
    book.updateDraft(kTenant, twinId, twin);
    // Kept to show at the end that the twin was not touched by the second editor's save.
    const QJsonObject before = *book.find(kTenant, twinId);

    SellingDetailPage* page = openFilled();
    // The creation never reaches the server, and its answer never comes.
    m_f->server.faults().add(*standin::Fault::parse("POST /api/sales drop"));
    m_f->scheduler.advance(SellingDetailPage::kAutosaveDelay);
    // Two creations in the log: the first editor's, which made the twin, and the one dropped here.
    QTRY_COMPARE(posts().size(), 2);
    QTRY_VERIFY(!page->saves().isSaving());
    // The page looked and found only the twin, which differs, so it must not take over that
    // draft's id.
    QVERIFY(!page->currentSaleId());
    QTest::keyClick(page->quickAddPanel()->articleField(), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(m_navigator->depth(), 1);
    QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Brouillon enregistré."));
    QCOMPARE(*book.find(kTenant, twinId), before);
    // Updates are allowed as long as the last one did not go to the twin.
    QVERIFY(puts().isEmpty() || puts().last().path != QStringLiteral("/api/sales/%1").arg(twinId));
    // The newest draft must be another document, with the values that were typed: warehouse 1 and
    // a price of 10, not the twin's 2 or 11.
    const QJsonObject made = *book.find(kTenant, newestDraft());
    QVERIFY(made.value("id").toInteger() != twinId);
    QCOMPARE(made.value("warehouseId").toInteger(), 1);
    QCOMPARE(made.value("saleDetails").toArray().at(0).toObject().value("unitPriceHt").toDouble(), 10.0);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog();
}

void TestSaleEditorPage::aLostDraftUpdateIsReadBack_data()
{
    QTest::addColumn<QStringList>("faults"); // on the first "Enregistrer" of the saved draft
    QTest::addColumn<bool>("retyped"); // a line added before the second press
    // The number of PUTs expected in all. With 1 the lost update was confirmed by reading the
    // draft; with 2 a second press was needed.
    QTest::addColumn<int>("puts");
    QTest::addColumn<bool>("sameKey");

    QTest::newRow("reset, found by its id") << QStringList { "PUT /api/sales/* reset" } << false << 1 << true;
    const QStringList unread { "PUT /api/sales/* reset", "GET /api/sales/* status=502 0" };
    QTest::newRow("reset and unread, the same body again") << unread << false << 2 << true;
    // A line added between the presses changes the body, so the second PUT has to come with a new
    // key, unlike the row above, where the body is the same.
    QTest::newRow("reset and unread, then retyped") << unread << true << 2 << false;
    QTest::newRow("a 503 before the write, then retyped")
        << QStringList { "PUT /api/sales/* status=503" } << true << 2 << false;
}

// A saved draft's update whose answer is lost: read back by its id and taken as saved when the
// server holds what was sent; else the same body goes again under its key, another under a new
// one, and the server ends holding the lines the page last sent.
void TestSaleEditorPage::aLostDraftUpdateIsReadBack()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, retyped);
    QFETCH(int, puts);
    QFETCH(bool, sameKey);
    SellingDetailPage* page = openFilled();
    // The draft is first saved without faults, so that it has an id and the lost answer is that of
    // an update, not of a creation.
    m_f->scheduler.advance(SellingDetailPage::kAutosaveDelay);
    QTRY_VERIFY(page->currentSaleId().has_value());
    QTRY_VERIFY(!page->saves().isSaving());
    const qint64 id = *page->currentSaleId();
    addLine(page, demoLine(8, 1, 4));
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    QTest::keyClick(page->quickAddPanel()->articleField(), Qt::Key_S, Qt::ControlModifier);
    // In the rows that need a second press, the first leaves the editor open. The faults are then
    // lifted, a third line is added where the row asks for it, and the save is repeated.
    if (puts > 1) {
        QTRY_VERIFY(!page->saves().isSaving());
        QTRY_COMPARE(this->puts().size(), 1);
        QCOMPARE(m_navigator->depth(), 2);
        m_f->server.faults().clear();
        if (retyped)
            addLine(page, demoLine(9, 1, 6));
        QTest::keyClick(page->quickAddPanel()->articleField(), Qt::Key_S, Qt::ControlModifier);
    }
    // Counted before the wait, because the page is gone once the depth is back to 1.
    const qsizetype lines = page->lines().size();
    QTRY_COMPARE(m_navigator->depth(), 1);
    QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Brouillon enregistré."));
    const QList<standin::HttpRequest> sent = this->puts();
    QCOMPARE(sent.size(), puts);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // Where only one PUT was sent, the first and the last are the same request and the keys agree
    // of themselves; the check matters in the rows with two.
    QCOMPARE(sent.last().header("Idempotency-Key") == sent.first().header("Idempotency-Key"), sameKey);
    const QJsonObject stored = *m_f->server.book<standin::SalesBook>().find(kTenant, id);
    // The server ends with as many lines as the page showed: two, or three in the rows where one
    // was added between the presses.
    QCOMPARE(stored.value("saleDetails").toArray().size(), lines);
    QCOMPARE(this->posts().size(), 1);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog();
}

void TestSaleEditorPage::aLostValidationIsReadBack_data()
{
    QTest::addColumn<QStringList>("faults"); // on the first "Valider"
    // True where the first press leaves the validation unconfirmed, so the operator has to press
    // once more.
    QTest::addColumn<bool>("pressedAgain");
    QTest::addColumn<QString>("message");

    QTest::newRow("reset, found validated")
        << QStringList { "POST /api/sales/*/validate reset" } << false << QStringLiteral("Vente validée.");
    QTest::newRow("reset and unread, then Valider again") << QStringList { "POST /api/sales/*/validate reset",
        "GET /api/sales/* status=502 0" } << true << QStringLiteral("Vente validée.");
    QTest::newRow("a 503 before the write, then Valider again")
        << QStringList { "POST /api/sales/*/validate status=503" } << true
        << QStringLiteral("Vente validée.");
}

// "Valider" whose answer is lost: the sale is read back and shown validated, or validated by the
// retry under the same key; never validated twice.
void TestSaleEditorPage::aLostValidationIsReadBack()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, pressedAgain);
    QFETCH(QString, message);
    SellingDetailPage* page = openFilled();
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    // The document was never saved, so this one key press first creates the draft and then
    // validates it; the faults concern the validation and the reading back.
    QTest::keyClick(page->quickAddPanel()->articleField(), Qt::Key_Enter, Qt::ControlModifier);
    // The sale is known by its "Valider": once read back as validated the editor closes, which a
    // quick machine does before a wait on the page could read it.
    const auto validated = [this]() -> std::optional<qint64> {
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.method == "POST" && r.path.startsWith(u"/api/sales/") && r.path.endsWith(u"/validate"))
                return r.path.section(QLatin1Char('/'), 3, 3).toLongLong();
        return std::nullopt;
    };
    QTRY_VERIFY(validated());
    const qint64 id = *validated();
    const QString validate = QStringLiteral("/api/sales/%1/validate").arg(id);
    // Here the editor is still open, so the page pointer can be used. The message promises that a
    // retry will not be done twice, which the shared key below makes true.
    if (pressedAgain) {
        QTRY_VERIFY(!page->isValidating());
        QCOMPARE(m_navigator->depth(), 2);
        QVERIFY(shownSnackbar(m_navigator.get())
                    .endsWith(QStringLiteral(
                        "La validation n'est pas confirmée : réessayez, ce ne sera pas fait deux fois.")));
        QVERIFY(page->validateButton()->isEnabled());
        m_f->server.faults().clear();
        QTest::mouseClick(page->validateButton(), Qt::LeftButton);
    }
    QTRY_COMPARE(m_navigator->depth(), 1);
    QCOMPARE(shownSnackbar(m_navigator.get()), message);
    const QJsonObject stored = *m_f->server.book<standin::SalesBook>().find(kTenant, id);
    QCOMPARE(stored.value("docStatus").toString(), QStringLiteral("VALIDATED"));
    // The document number is checked as well as the status, as it is what the validation adds to
    // the stored sale.
    QVERIFY(!stored.value("documentNumber").toString().isEmpty());
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(validate, "POST");
    QCOMPARE(sent.size(), pressedAgain ? 2 : 1);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    // Cut off requests never get an answer: the log would hold the cleanup's wait.
    m_f->server.clearLog();
}

void TestSaleEditorPage::aLineAddedAfterALostValidationIsNotClaimed_data()
{
    // The two ways out of the same situation. Pressing "Valider" again adds a second POST to the
    // validation; saving sends none, so the count stays at 1.
    QTest::addColumn<bool>("saving"); // "Enregistrer" after the line, else "Valider" again
    QTest::addColumn<int>("validations"); // the validation's POSTs
    QTest::newRow("Valider again: the validation replayed") << false << 2;
    // Both PUTs refused 409 "Seul un brouillon…": the page used to stay on the draft it showed.
    QTest::newRow("Enregistrer: the draft's save refused, the sale read validated") << true << 1;
}

// "Valider" whose answer is lost and its read-back failing, then a line added, then "Valider" or
// "Enregistrer": the sale validated as it was stored is what the page shows (its one line,
// read-only), and it says that the added line is not on it; never "Vente validée." over it, never
// the draft the server no longer holds.
void TestSaleEditorPage::aLineAddedAfterALostValidationIsNotClaimed()
{
    QFETCH(bool, saving);
    QFETCH(int, validations);
    SellingDetailPage* page = openFilled();
    m_f->server.faults().add(*standin::Fault::parse("POST /api/sales/*/validate reset"));
    // With the read by id failing too, the page is left not knowing that the sale was validated,
    // and still lets the operator edit it.
    m_f->server.faults().add(*standin::Fault::parse("GET /api/sales/* status=500 0"));
    QTest::mouseClick(page->validateButton(), Qt::LeftButton);
    QTRY_VERIFY(
        shownSnackbar(m_navigator.get()).contains(QStringLiteral("La validation n'est pas confirmée")));
    QTRY_VERIFY(!page->isValidating());
    // The faults did not touch the creation, so the id is known even though the validation is not
    // confirmed.
    const qint64 id = *page->currentSaleId();
    m_f->server.faults().clear();
    // This line comes too late: the server already holds a validated sale with one line.
    addLine(page, demoLine(8, 1, 4));
    QTest::mouseClick(saving ? page->saveButton() : page->validateButton(), Qt::LeftButton);
    QTRY_VERIFY(shownSnackbar(m_navigator.get())
                    .startsWith(QStringLiteral(
                        "Vente validée telle qu'elle était enregistrée ; les modifications faites "
                        "depuis ne sont pas enregistrées.")));
    QCOMPARE(m_navigator->depth(), 2);
    // The page shows the stored document, read-only, with its one line.
    QTRY_VERIFY(page->isReadonly());
    // The page goes from two lines back to the one that was validated, so the screen agrees with
    // the server.
    QTRY_COMPARE(page->lines().size(), 1);
    const QJsonObject stored = *m_f->server.book<standin::SalesBook>().find(kTenant, id);
    QCOMPARE(stored.value("docStatus").toString(), QStringLiteral("VALIDATED"));
    QCOMPARE(stored.value("saleDetails").toArray().size(), 1);
    const QList<standin::HttpRequest> sent
        = m_f->server.requestsTo(QStringLiteral("/api/sales/%1/validate").arg(id), "POST");
    QCOMPARE(sent.size(), validations);
    // Pressing "Valider" a second time must repeat the earlier request under its key, although the
    // lines on the page have changed since.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog();
}

// "Valider" whose answer is lost while the server still works on it: pressed again meanwhile, the
// server answers 409 IDEMPOTENCY_KEY_IN_PROGRESS and the page says to wait and retry, never that
// it failed; once the server is done, the retry under the same key is given the validation.
void TestSaleEditorPage::aValidationStillRunningIsWaitedFor()
{
    SellingDetailPage* page = openFilled();
    // The fault keeps the request waiting at the server until releaseWaits(), so the test decides
    // when the first validation ends.
    m_f->server.faults().add(*standin::Fault::parse("POST /api/sales/*/validate wait=3600"));
    QTest::mouseClick(page->validateButton(), Qt::LeftButton);
    QTRY_VERIFY(
        shownSnackbar(m_navigator.get()).contains(QStringLiteral("La validation n'est pas confirmée")));
    QTRY_VERIFY(!page->isValidating());
    // The page has stopped waiting, but the server has not: the first request is still counted
    // there as unfinished.
    QCOMPARE(m_f->server.waitingCount(), 1);
    const qint64 id = *page->currentSaleId();

    // The same key meets a request that is still running, so this press can neither start a second
    // validation nor be given a result.
    QTest::mouseClick(page->validateButton(), Qt::LeftButton);
    QTRY_VERIFY(shownSnackbar(m_navigator.get())
                    .startsWith(QStringLiteral("Le serveur traite encore l'envoi précédent")));
    QTRY_VERIFY(!page->isValidating());
    QCOMPARE(m_navigator->depth(), 2);
    // The button is free again, since trying later is what the message asks of the operator.
    QVERIFY(page->validateButton()->isEnabled());

    // One request is released, the first: the second press was answered and is not among those
    // waiting.
    QCOMPARE(m_f->server.releaseWaits(), 1);
    QTest::mouseClick(page->validateButton(), Qt::LeftButton);
    QTRY_COMPARE(m_navigator->depth(), 1);
    QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Vente validée."));
    const QJsonObject stored = *m_f->server.book<standin::SalesBook>().find(kTenant, id);
    QCOMPARE(stored.value("docStatus").toString(), QStringLiteral("VALIDATED"));
    const QList<standin::HttpRequest> sent
        = m_f->server.requestsTo(QStringLiteral("/api/sales/%1/validate").arg(id), "POST");
    // Three presses, three requests, one key. Had the key changed at the second or third press,
    // the server would have seen a new validation.
    QCOMPARE(sent.size(), 3);
    for (const standin::HttpRequest& r : sent)
        QCOMPARE(r.header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog();
}

void TestSaleEditorPage::leavingWithAnAutosavePendingSavesFirst_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("saved"); // a first autosave went before the last line
    // Three ways of leaving, each with a draft already on the server and with a document that was
    // never saved, make six rows.
    for (const char* way : { "back arrow", "Escape", "navigator back" }) {
        QTest::newRow(qPrintable(QStringLiteral("%1, a saved draft").arg(way)))
            << QString::fromLatin1(way) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, a new draft").arg(way)))
            << QString::fromLatin1(way) << false;
    }
}

// A line added just before the editor is left is on the server: the page saves first.
void TestSaleEditorPage::leavingWithAnAutosavePendingSavesFirst()
{
    QFETCH(QString, way);
    QFETCH(bool, saved);
    SellingDetailPage* page = openFilled();
    // In these rows the first line is already stored, so leaving has to send an update; in the
    // others the creation itself is still to be made.
    if (saved) {
        m_f->scheduler.advance(SellingDetailPage::kAutosaveDelay);
        QTRY_VERIFY(page->currentSaleId());
        QTRY_VERIFY(!page->saves().isSaving());
    }
    addLine(page, demoLine(8, 1, 4));
    // The clock moves a little after the line, but the test does not run out the autosave delay:
    // what saves the line is the leaving.
    m_f->scheduler.advance(std::chrono::milliseconds(500));
    // Becomes null when the page is destroyed, which the last check waits for: the editor must not
    // only leave the stack but be deleted.
    QPointer<SellingDetailPage> shown = page;
    if (way == u"back arrow")
        QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("editorBack")), Qt::LeftButton);
    else if (way == u"Escape")
        QTest::keyClick(page->quickAddPanel()->articleField(), Qt::Key_Escape);
    else
        m_navigator->maybePop();
    QTRY_COMPARE(m_navigator->depth(), 1);
    QCOMPARE(posts().size(), 1);
    QCOMPARE(puts().size(), saved ? 1 : 0);
    // The last request must hold both lines: the one PUT after an earlier autosave, or the one
    // POST of a new document.
    const QJsonObject sent = (saved ? puts() : posts()).last().json().object();
    QCOMPARE(sent.value("saleDetails").toArray().size(), 2);
    QTRY_VERIFY(!shown);
}

void TestSaleEditorPage::leavingWithAnAutosaveInFlightSavesWhatFollowed_data()
{
    QTest::addColumn<QString>("way");
    for (const char* way : { "back arrow", "Escape" })
        QTest::newRow(way) << QString::fromLatin1(way);
}

// The autosave's creation still waits for its answer when a line is added and the editor left:
// the editor stays until it is answered, then the line goes as that draft's update.
void TestSaleEditorPage::leavingWithAnAutosaveInFlightSavesWhatFollowed()
{
    QFETCH(QString, way);
    SellingDetailPage* page = openFilled();
    m_f->server.holdAnswers("POST", "/api/sales");
    m_f->scheduler.advance(SellingDetailPage::kAutosaveDelay);
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    // Added after the creation was sent, so the body on its way has one line and this one would be
    // lost if the editor closed on the first answer.
    addLine(page, demoLine(8, 1, 4));
    m_f->scheduler.advance(std::chrono::milliseconds(500));
    QPointer<SellingDetailPage> shown = page;
    if (way == u"back arrow")
        QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("editorBack")), Qt::LeftButton);
    else
        QTest::keyClick(page->quickAddPanel()->articleField(), Qt::Key_Escape);
    QCOMPARE(m_navigator->depth(), 2); // held while its save is on its way
    // Stores the one line as the server would have, then answers with that draft so that the page
    // gets an id for its update.
    const QJsonObject stored
        = m_f->server.book<standin::SalesBook>().addDraft(kTenant, posts().first().json().object());
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::json(201, stored)), 1);
    QTRY_COMPARE(m_navigator->depth(), 1);
    QCOMPARE(posts().size(), 1);
    // The number of updates is left open; what counts is that the last one goes to the created
    // draft and holds both lines.
    QVERIFY(!puts().isEmpty());
    QCOMPARE(puts().last().path, QStringLiteral("/api/sales/%1").arg(stored.value("id").toInteger()));
    QCOMPARE(puts().last().json().object().value("saleDetails").toArray().size(), 2);
    QTRY_VERIFY(!shown);
}

void TestSaleEditorPage::quantityZero_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<double>("quantity");
    // A quantity of 0 is not accepted as typed: confirmed by Enter it becomes 1, and by the button
    // 0.001.
    QTest::newRow("Enter") << true << 1.0;
    QTest::newRow("button") << false << 0.001;
}

void TestSaleEditorPage::quantityZero()
{
    QFETCH(bool, byEnter);
    QFETCH(double, quantity);
    SellingDetailPage* page = open();
    SellingQuickAddPanel* panel = page->quickAddPanel();
    scan(panel, QStringLiteral("ABC-123456"));
    QTRY_COMPARE(QApplication::focusWidget(), panel->quantityField());
    // The 1 proposed after the scan is selected, so the 0 replaces it instead of making 10.
    QTest::keyClicks(panel->quantityField(), QStringLiteral("0"));
    if (byEnter)
        QTest::keyClick(panel->quantityField(), Qt::Key_Return);
    else
        QTest::mouseClick(panel->addButton(), Qt::LeftButton);
    QTRY_COMPARE(page->lines().size(), 1);
    QCOMPARE(page->lines().first().quantity, quantity);
    // The box holds 1 again after the proposal. Of what is typed the letter is refused, the comma
    // kept, the 1 kept, the second separator refused and the 2 kept, which gives "1,12".
    QTest::keyClicks(panel->quantityField(), QStringLiteral("a,1.2"));
    QCOMPARE(panel->quantityField()->text(), QStringLiteral("1,12"));
    panel->tvaField()->clear();
    // The rate box filters in the same way: the letter and the percent sign are dropped, and 19
    // remains.
    QTest::keyClicks(panel->tvaField(), QStringLiteral("1x9%"));
    QCOMPARE(panel->tvaField()->text(), QStringLiteral("19"));
}

void TestSaleEditorPage::twoEntersInAGapProposeOnce()
{
    SellingDetailPage* page = open();
    SellingQuickAddPanel* panel = page->quickAddPanel();
    panel->prefillFromLine(demoLine(7, 1, 10));
    // A prefilled panel offers to change a line; once the proposal is made it is back to adding.
    QCOMPARE(panel->addButton()->text(), QStringLiteral("Modifier"));
    QTest::keyClick(panel->quantityField(), Qt::Key_Return);
    QCOMPARE(panel->addButton()->text(), QStringLiteral("Ajouter"));
    panel->prefillFromLine(demoLine(8, 1, 10));
    // The clock stands one millisecond before the end of the gap, so this Enter is ignored and the
    // page keeps one line. A millisecond later the same key adds product 8, which shows that the
    // ignored press did not empty the panel.
    m_f->scheduler.advance(SellingQuickAddPanel::kProposalGap - 1ms);
    QTest::keyClick(panel->quantityField(), Qt::Key_Return);
    QCOMPARE(page->lines().size(), 1);
    m_f->scheduler.advance(1ms);
    QTest::keyClick(panel->quantityField(), Qt::Key_Return);
    QCOMPARE(page->lines().size(), 2);
}

void TestSaleEditorPage::staleSearchIsDropped()
{
    SellingDetailPage* page = open();
    SellingQuickAddPanel* panel = page->quickAddPanel();
    // The answer to the scan is held, so that it can arrive after the panel has moved on to
    // something else.
    m_f->server.holdAnswers("GET", "/api/products/searchByReferenceOrName");
    scan(panel, QStringLiteral("ABC-123456"));
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    addLine(page, demoLine(8, 1, 4)); // a proposal resets the panel
    m_f->server.releaseHeld(standin::Answer::json(200,
        QJsonObject { { "content", QJsonArray { QJsonObject { { "id", 298 }, { "name", "Stale" } } } },
            { "totalPages", 1 }, { "totalElements", 1 }, { "number", 0 } }));
    QTRY_VERIFY(allAnswered());
    // The answer has been sent, but the page may still have to handle it. The events are run so
    // that a late effect would show in the checks that follow.
    QCoreApplication::processEvents();
    QVERIFY(!panel->selectedArticle());
    QCOMPARE(panel->articleField()->text(), QString());
    // Choosing the stale article would also have asked for its details, so the absence of that
    // request is checked too.
    QCOMPARE(m_f->server.requestsTo("/api/products/298", "GET").size(), 0);
}

void TestSaleEditorPage::lineEditedBackReplacesInPlace()
{
    SellingDetailPage* page = openFilled();
    addLine(page, demoLine(8, 1, 4));
    SaleLineReadonlyRow* first = page->linesView()->rows().first();
    // A double click puts the line back into the panel. Its quantity of 2 is replaced by the 5
    // typed next, not turned into 25.
    QTest::mouseDClick(first, Qt::LeftButton);
    SellingQuickAddPanel* panel = page->quickAddPanel();
    QCOMPARE(panel->addButton()->text(), QStringLiteral("Modifier"));
    QCOMPARE(panel->quantityField()->text(), QStringLiteral("2"));
    QTest::keyClicks(panel->quantityField(), QStringLiteral("5"));
    QTest::keyClick(panel->quantityField(), Qt::Key_Return);
    // The count stays at 2 and the change shows in the first row: the line was replaced where it
    // stood, not added at the end.
    QCOMPARE(page->lines().size(), 2);
    // The rows are asked for anew each time instead of reusing the earlier pointer, as the view
    // may build new ones when the lines change.
    QCOMPARE(page->linesView()->rows().first()->cellTexts().at(1), QStringLiteral("5"));
    QVERIFY(page->linesView()->rows().first()->isRecent());
    // The mark on a line just changed is timed too, so it lasts until the manual clock passes its
    // duration.
    m_f->scheduler.advance(SellingDetailPage::kRecentFlash);
    QVERIFY(!page->linesView()->rows().first()->isRecent());
    QTest::mouseClick(page->linesView()->rows().first()->deleteButton(), Qt::LeftButton);
    QCOMPARE(page->lines().size(), 1);
    QTest::mouseClick(page->linesView()->rows().first()->deleteButton(), Qt::LeftButton);
    QVERIFY(page->lines().isEmpty());
    QVERIFY(!page->linesView()->header()->isVisibleTo(page));
}

void TestSaleEditorPage::unsavedInvoiceAddsTheStamp_data()
{
    QTest::addColumn<bool>("settingsFail");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("stamp");
    // The line is 23.800 with tax; the stamp of 1.000 brings the invoice to 24.800. When the
    // settings cannot be read, the total stays without a stamp and no stamp is mentioned.
    QTest::newRow("stamp on") << false << "Total TTC : 24.800 TND"
                              << "dont timbre fiscal : 1.000 TND";
    QTest::newRow("settings failing") << true << "Total TTC : 23.800 TND"
                                      << "";
}

void TestSaleEditorPage::unsavedInvoiceAddsTheStamp()
{
    QFETCH(bool, settingsFail);
    QFETCH(QString, total);
    QFETCH(QString, stamp);
    // The failing answer has to be in place before the page opens and reads the settings.
    if (settingsFail)
        m_f->server.answerWith("GET", "/api/company-fiscal-settings/1",
            standin::Answer::problem(500, "Error", "Indisponible", "X", "/api/company-fiscal-settings/1"));
    SellingDetailPage* page = openFilled(DocType::invoice);
    // Waits until the settings are read or have failed, since the total shown before that would
    // not yet include the stamp.
    QTRY_VERIFY(!m_f->container->read(companyFiscalSettingsControllerProvider).isLoading());
    QCOMPARE(text(page, "editorTotal"), total);
    QCOMPARE(text(page, "editorStamp"), stamp);
    QCOMPARE(m_f->server.requestsTo("/api/company-fiscal-settings/1", "GET").size(), 1);

    // The stamp belongs to the invoice: changed to a delivery note, the same line is back at
    // 23.800 without it.
    page->headerCard()->setDocType(DocType::deliveryNote);
    emit page->headerCard()->docTypeChanged(DocType::deliveryNote);
    QCOMPARE(text(page, "editorTotal"), QStringLiteral("Total TTC : 23.800 TND"));
    QCOMPARE(text(page, "editorStamp"), QString());
}

void TestSaleEditorPage::savedInvoiceShowsTheServerUntilEdited()
{
    // The rates are zero, so the line is worth 119.500 with tax; with the stamp of 1.000 the
    // server's total is 120.500.
    QJsonObject record { { "documentType", "INVOICE" }, { "clientId", 3 }, { "stampApplied", true },
        { "stampAmount", 1.0 },
        { "saleDetails",
            QJsonArray { QJsonObject { { "productId", 7 }, { "productName", "Ramette" }, { "quantity", 1 },
                { "unitPriceHt", 119.5 }, { "tvaRate", 0 }, { "fodecRate", 0 } } } } };
    const QJsonObject stored = m_f->server.book<standin::SalesBook>().addDraft(kTenant, record);
    SellingDetailPageParams params;
    params.saleId = stored.value("id").toInteger();
    SellingDetailPage* page = open(params);
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(text(page, "editorTotal"), QStringLiteral("Total TTC : 120.500 TND"));
    QCOMPARE(text(page, "editorStamp"), QStringLiteral("dont timbre fiscal : 1.000 TND"));
    QVERIFY(!page->headerCard()->codeField()->isEnabled());

    // Adds 10 x 1.19 = 11.900. The editor now computes the total itself: 119.500 + 11.900 + 1.000
    // = 132.400.
    addLine(page, demoLine(8, 1, 10));
    QCOMPARE(text(page, "editorTotal"), QStringLiteral("Total TTC : 132.400 TND"));
    m_f->scheduler.advance(SellingDetailPage::kAutosaveDelay);
    QTRY_COMPARE(puts().size(), 1);
    // The total sent leaves out the stamp, 131.4, while the document the server gives back
    // includes it, 132.4. Sending the figure on the screen would count the stamp twice.
    QCOMPARE(puts().first().json().object().value("totalAmount").toDouble(), 131.4);
    QTRY_COMPARE(page->sale()->totalAmount, 132.4);
    QCOMPARE(text(page, "editorTotal"), QStringLiteral("Total TTC : 132.400 TND"));
}

void TestSaleEditorPage::validatedDocumentIsReadOnly()
{
    // The invoice is taken from the demo data; if there were none, the id would stay 0 and the
    // check after the loop would stop the test.
    int id = 0;
    for (const QJsonObject& d : m_f->server.book<standin::SalesBook>().documents(kTenant))
        if (d.value("docStatus") == QJsonValue("VALIDATED")
            && d.value("documentType") == QJsonValue("INVOICE"))
            id = d.value("id").toInt();
    QVERIFY(id > 0);
    SellingDetailPageParams params;
    params.saleId = id;
    SellingDetailPage* page = open(params);
    QTRY_VERIFY(!page->isLoading());
    QVERIFY(page->isReadonly());
    QVERIFY(!page->headerCard()->clientPicker()->isEnabled());
    QVERIFY(!page->headerCard()->docTypeSelector()->isEnabled());
    QVERIFY(!page->quickAddPanel()->addButton()->isEnabled());
    QVERIFY(!page->saveButton()->isEnabled());
    QVERIFY(!page->validateButton()->isEnabled());
    QVERIFY(!page->linesView()->rows().isEmpty());
    // The delete buttons are hidden, not merely disabled, so a read-only row offers nothing to
    // press.
    for (SaleLineReadonlyRow* row : page->linesView()->rows())
        QVERIFY(!row->deleteButton()->isVisibleTo(row));
    QCOMPARE(text(page, "editorNote"),
        QStringLiteral("Document VALIDÉ : modification interdite (lecture seule)."));
    const int lines = int(page->lines().size());
    // The double click that edits a line elsewhere must do nothing here: the panel still offers to
    // add, so no line was loaded into it. Ctrl+S likewise sends nothing.
    QTest::mouseDClick(page->linesView()->rows().first(), Qt::LeftButton);
    QCOMPARE(page->quickAddPanel()->addButton()->text(), QStringLiteral("Ajouter"));
    QTest::keyClick(page, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(page->lines().size(), lines);
    QCOMPARE(puts().size(), 0);
}

void TestSaleEditorPage::correctionPostsPositiveQuantitiesOnce()
{
    standin::SalesBook& book = m_f->server.book<standin::SalesBook>();
    // The source line has a quantity of -3, which the editor must show and send as 3.
    QJsonObject record { { "documentType", "DELIVERY_NOTE" }, { "clientId", 3 }, { "warehouseId", 1 },
        { "saleDetails",
            QJsonArray { QJsonObject { { "productId", 7 }, { "productName", "Ramette" }, { "quantity", -3 },
                { "unitPriceHt", 10 }, { "tvaRate", 0.19 }, { "fodecRate", 0 } } } } };
    const qint64 source = book.addDraft(kTenant, record).value("id").toInteger();
    // The source has to be validated for the correction to have something to cancel; checked here,
    // so that a failure in the setup is not mistaken for one in the editor.
    QCOMPARE(book.validate(kTenant, source).outcome, standin::SalesBook::Outcome::done);
    SellingDetailPageParams params;
    params.isCorrectionMode = true;
    params.correctionSaleId = source;
    SellingDetailPage* page = open(params);
    QTRY_VERIFY(!page->isLoading());
    // The source is validated, yet the page can be edited: what is written is a new document.
    // "Valider" is hidden, and the save button names the correction instead.
    QVERIFY(!page->isReadonly());
    QCOMPARE(page->lines().first().quantity, 3.0);
    QVERIFY(page->headerCard()->codeField()->isEnabled());
    QVERIFY(!page->validateButton()->isVisibleTo(page));
    QCOMPARE(page->saveButton()->text(), QStringLiteral("Enregistrer correction  Ctrl+S"));
    QTest::keyClick(page->quickAddPanel()->articleField(), Qt::Key_S, Qt::ControlModifier);
    // The correction reads the source again, then posts: on a loaded machine that passes 5 s.
    QTRY_COMPARE_WITH_TIMEOUT(shownSnackbar(m_navigator.get()),
        QStringLiteral("Correction enregistrée (nouveau document créé)."), 20000);
    const QList<standin::HttpRequest> corrections
        = m_f->server.requestsTo(QStringLiteral("/api/sales/%1/correction").arg(source), "POST");
    QCOMPARE(corrections.size(), 1);
    QCOMPARE(corrections.first()
                 .json()
                 .object()
                 .value("saleDetails")
                 .toArray()
                 .first()
                 .toObject()
                 .value("quantity"),
        QJsonValue(3));
    QCOMPARE(posts().size(), 0); // a correction saves no draft
    // The server cancels the source as part of the correction; the editor sends no separate
    // request for it in this test.
    QCOMPARE(book.find(kTenant, source)->value("docStatus"), QJsonValue("CANCELED"));
    QTRY_COMPARE(m_navigator->depth(), 1);
}

void TestSaleEditorPage::aCorrectionTakesTheRightToCancel_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("corrected");
    // The two users differ in the right to cancel, and that right alone decides whether the
    // correction is sent.
    QTest::newRow("cashier, without the right to cancel") << standin::demo::cashierUser.toString() << false;
    QTest::newRow("manager, with it") << standin::demo::managerUser.toString() << true;
}

// A correction cancels the document it corrects: the editor reached as one by a user who may not
// cancel says so and sends nothing; the document stays validated.
void TestSaleEditorPage::aCorrectionTakesTheRightToCancel()
{
    QFETCH(QString, user);
    QFETCH(bool, corrected);
    // Replaces the administrator's token stored by init(). It has to come before the page opens,
    // which reads the user's rights.
    m_f->storeToken(m_f->server.issueToken(kTenant, user));
    standin::SalesBook& book = m_f->server.book<standin::SalesBook>();
    QJsonObject record { { "documentType", "DELIVERY_NOTE" }, { "clientId", 3 }, { "warehouseId", 1 },
        { "saleDetails",
            QJsonArray { QJsonObject { { "productId", 7 }, { "productName", "Ramette" }, { "quantity", 2 },
                { "unitPriceHt", 10 }, { "tvaRate", 0.19 }, { "fodecRate", 0 } } } } };
    const qint64 source = book.addDraft(kTenant, record).value("id").toInteger();
    QCOMPARE(book.validate(kTenant, source).outcome, standin::SalesBook::Outcome::done);
    SellingDetailPageParams params;
    params.isCorrectionMode = true;
    params.correctionSaleId = source;
    SellingDetailPage* page = open(params);
    QTRY_VERIFY(!page->isLoading());
    QTest::keyClick(page->quickAddPanel()->articleField(), Qt::Key_S, Qt::ControlModifier);
    // The permitted case ends here, with the source cancelled. What follows concerns the refusal
    // alone.
    if (corrected) {
        QTRY_COMPARE_WITH_TIMEOUT(shownSnackbar(m_navigator.get()),
            QStringLiteral("Correction enregistrée (nouveau document créé)."), 20000);
        QCOMPARE(book.find(kTenant, source)->value("docStatus"), QJsonValue("CANCELED"));
        return;
    }
    QTRY_COMPARE(shownSnackbar(m_navigator.get()),
        QStringLiteral("Vous n'avez pas le droit d'annuler une vente : la correction, qui annule le "
                       "document corrigé, n'est pas enregistrée."));
    // The refusal happens in the editor: no correction reached the server, the source is still
    // validated, and the page stays open.
    QVERIFY(m_f->server.requestsTo(QStringLiteral("/api/sales/%1/correction").arg(source), "POST").isEmpty());
    QCOMPARE(book.find(kTenant, source)->value("docStatus"), QJsonValue("VALIDATED"));
    QCOMPARE(m_navigator->depth(), 2);
}

// "Enregistrer correction" whose answer is lost and cannot be read back, then a line added and the
// same again: the correction goes again as first sent, under its key, and the line follows as the
// new document's update; one new document, holding both lines, and the source cancelled once.
void TestSaleEditorPage::aCorrectionChangedAfterALostOneIsOneDocument()
{
    standin::SalesBook& book = m_f->server.book<standin::SalesBook>();
    QJsonObject record { { "documentType", "DELIVERY_NOTE" }, { "clientId", 3 }, { "warehouseId", 1 },
        { "saleDetails",
            QJsonArray { QJsonObject { { "productId", 7 }, { "productName", "Ramette" }, { "quantity", 3 },
                { "unitPriceHt", 10 }, { "tvaRate", 0.19 }, { "fodecRate", 0 } } } } };
    const qint64 source = book.addDraft(kTenant, record).value("id").toInteger();
    QCOMPARE(book.validate(kTenant, source).outcome, standin::SalesBook::Outcome::done);
    SellingDetailPageParams params;
    params.isCorrectionMode = true;
    params.correctionSaleId = source;
    SellingDetailPage* page = open(params);
    QTRY_VERIFY(!page->isLoading());
    // The correction is carried out but its answer lost, and the search that would find the new
    // document fails too.
    m_f->server.faults().add(*standin::Fault::parse("POST /api/sales/*/correction reset"));
    m_f->server.faults().add(*standin::Fault::parse("POST /api/sales/search status=500 0"));
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(shownSnackbar(m_navigator.get()).contains(QStringLiteral("n'est pas confirmé")));
    QTRY_VERIFY(page->saveButton()->isEnabled());
    QCOMPARE(m_navigator->depth(), 2);
    m_f->server.faults().clear();
    // The line is added while the first correction is unconfirmed, so it is on the page but not in
    // what was sent.
    addLine(page, demoLine(8, 1, 4));
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_navigator->depth(), 1);
    QCOMPARE(
        shownSnackbar(m_navigator.get()), QStringLiteral("Correction enregistrée (nouveau document créé)."));
    // The new documents are found by their link to the source, which would also reveal a second
    // correction.
    QList<QJsonObject> made;
    for (const QJsonObject& d : book.documents(kTenant))
        if (d.value("sourceSaleId").toInteger() == source)
            made << d;
    QCOMPARE(made.size(), 1);
    QList<qint64> products;
    for (const QJsonValue& line : made.first().value("saleDetails").toArray())
        products << line.toObject().value("productId").toInteger();
    std::sort(products.begin(), products.end());
    QCOMPARE(products, (QList<qint64> { 7, 8 }));
    const QList<standin::HttpRequest> corrections
        = m_f->server.requestsTo(QStringLiteral("/api/sales/%1/correction").arg(source), "POST");
    QCOMPARE(corrections.size(), 2);
    QCOMPARE(corrections.last().header("Idempotency-Key"), corrections.first().header("Idempotency-Key"));
    // The repeated correction still has its one line, as first sent. Product 8 reached the
    // document by the update that followed.
    QCOMPARE(corrections.last().jsonObject().value("saleDetails").toArray().size(), 1);
    QCOMPARE(book.find(kTenant, source)->value("docStatus"), QJsonValue("CANCELED"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog();
}

void TestSaleEditorPage::loadErrorReplacesTheBody()
{
    SellingDetailPageParams params;
    params.saleId = 99999;
    SellingDetailPage* page = open(params);
    QTRY_VERIFY(!page->isLoading());
    QVERIFY(page->loadError().startsWith(QStringLiteral("Erreur de chargement : ")));
    QCOMPARE(text(page, "editorLoadError"), page->loadError());
}

void TestSaleEditorPage::salesPageOpensANewDocument()
{
    auto list = std::make_unique<SellingPage>(*m_f->container);
    SellingPage* raw = list.get();
    m_navigator->push(std::move(list));
    // The list reads the signed-in user's rights; a read still under way when the test ends would
    // be cut off with the client.
    QTRY_VERIFY(!m_f->container->read(currentUserProvider).isLoading());
    QTest::mouseClick(raw->findChild<QPushButton*>("generic_list_add"), Qt::LeftButton);
    // Three pages deep: the empty one, the list and the editor.
    QCOMPARE(m_navigator->depth(), 3);
    auto* editor = qobject_cast<SellingDetailPage*>(m_navigator->currentPage());
    QVERIFY(editor);
    QCOMPARE(editor->titleLabel()->text(), QStringLiteral("Nouvelle vente"));
    // The new document was not touched, so there is nothing to save and the editor closes at once,
    // without a wait.
    QTest::mouseClick(editor->findChild<QToolButton*>("editorBack"), Qt::LeftButton);
    QCOMPARE(m_navigator->depth(), 2);
}

// A line at 2.250 HT and 19 % reads 2.678 TTC in the editor, as the server stores it (a double
// product, 2.6774999..., would show 2.677).
// One line rule, computed here by hand: base = gross less the discount, unrounded, rounded once;
// VAT and FODEC each on that base. The entry bar, the row, the document's total and the stand-in's
// stored line all show it; "PU TTC" is price x (1 - Rem) x (1 + FODEC) x (1 + TVA) rounded once.
void TestSaleEditorPage::aLineHasOneFigureEverywhere_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("discount"); // percentages, as typed
    QTest::addColumn<double>("fodec");
    QTest::addColumn<double>("tva");
    QTest::addColumn<QStringList>("shown"); // PU TTC, Total HT, Total TTC
    QTest::addColumn<QList<double>>("stored"); // totalHt, totalTva, totalFodec, totalTtc

    // VAT is 2.25 x 0.19 = 0.4275, rounded to 0.428, and 2.250 + 0.428 = 2.678. The unit price
    // with tax, 2.6775, rounds to the same figure.
    QTest::newRow("2.250 at 19 %") << 1.0 << 2.25 << 0.0 << 0.0 << 19.0
                                   << QStringList { "2.678", "2.250", "2.678" }
                                   << QList<double> { 2.25, 0.428, 0, 2.678 };
    // 0.9025 -> 0.903; 0.9025 x 0.19 = 0.171475 -> 0.171
    QTest::newRow("0.950 less 5 % at 19 %")
        << 1.0 << 0.95 << 5.0 << 0.0 << 19.0 << QStringList { "1.074", "0.903", "1.074" }
        << QList<double> { 0.903, 0.171, 0, 1.074 };
    // 0.835 x 1.01 x 1.19 = 1.0035865; VAT 0.15865 and FODEC 0.00835 on the base alone
    QTest::newRow("0.835, FODEC 1 %, 19 %")
        << 1.0 << 0.835 << 0.0 << 1.0 << 19.0 << QStringList { "1.004", "0.835", "1.002" }
        << QList<double> { 0.835, 0.159, 0.008, 1.002 };
    // The base is 20 less 10 % = 18, with VAT 3.42 and FODEC 0.18, in all 21.600. The unit price
    // with tax is 10 x 0.9 x 1.01 x 1.19 = 10.8171, shown as 10.817; twice that is 21.634, so the
    // line's total cannot be taken from it.
    QTest::newRow("2 x 10 less 10 %, FODEC 1 %, 19 %")
        << 2.0 << 10.0 << 10.0 << 1.0 << 19.0 << QStringList { "10.817", "18.000", "21.600" }
        << QList<double> { 18, 3.42, 0.18, 21.6 };
    // 1.5 x 0.835 = 1.2525 less 5 % = 1.189875; VAT 0.22607625, FODEC 0.01189875
    QTest::newRow("1,5 x 0.835 less 5 %, FODEC 1 %")
        << 1.5 << 0.835 << 5.0 << 1.0 << 19.0 << QStringList { "0.953", "1.190", "1.428" }
        << QList<double> { 1.19, 0.226, 0.012, 1.428 };
    // 0.333 x 3.333 = 1.109889
    QTest::newRow("quantity 0,333") << 0.333 << 3.333 << 0.0 << 0.0 << 19.0
                                    << QStringList { "3.966", "1.110", "1.321" }
                                    << QList<double> { 1.11, 0.211, 0, 1.321 };
}

void TestSaleEditorPage::aLineHasOneFigureEverywhere()
{
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(double, discount);
    QFETCH(double, fodec);
    QFETCH(double, tva);
    QFETCH(QStringList, shown);
    QFETCH(QList<double>, stored);

    // The document type is left at the default, a delivery note, so no stamp is added and the
    // document's total must equal that of its single line.
    SellingDetailPage* page = open();
    page->headerCard()->setClient(demoClient());
    page->headerCard()->setDepot(demoDepot());
    Saleligne typed = demoLine(1, quantity, price);
    typed.discountRate = discount;
    typed.fodecRate = fodec;
    typed.tvaRate = tva;
    SellingQuickAddPanel* bar = page->quickAddPanel();
    bar->prefillFromLine(typed);
    // The first of the places compared: the entry bar computes its figures before the line is
    // proposed.
    QCOMPARE((QStringList {
                 bar->unitTtcField()->text(), bar->totalHtField()->text(), bar->totalTtcField()->text() }),
        shown);
    bar->propose();
    m_f->scheduler.advance(SellingQuickAddPanel::kProposalGap);
    QTRY_COMPARE(page->lines().size(), 1);
    QTRY_COMPARE(page->linesView()->rows().size(), 1);
    // The cells from index 6 on are the same three figures as in the entry bar, in the same order.
    QCOMPARE(page->linesView()->rows().first()->cellTexts().mid(6), shown);
    QCOMPARE(text(page, "editorTotal"), QStringLiteral("Total TTC : %1 TND").arg(shown.last()));

    m_f->scheduler.advance(SellingDetailPage::kAutosaveDelay);
    QTRY_COMPARE(posts().size(), 1);
    QTRY_VERIFY(page->currentSaleId());
    // The stored line is read from the book and not from the page, so these are the server's own
    // figures after the autosave.
    const std::optional<QJsonObject> document
        = m_f->server.book<standin::SalesBook>().find(kTenant, *page->currentSaleId());
    QVERIFY(document);
    const QJsonObject line = document->value(QLatin1StringView("saleDetails")).toArray().first().toObject();
    const auto figure = [&line](const char* key) { return line.value(QLatin1StringView(key)).toDouble(); };
    QCOMPARE(
        (QList<double> { figure("totalHt"), figure("totalTva"), figure("totalFodec"), figure("totalTtc") }),
        stored);
    // With one line the document's total is that line's total with tax, so a different rounding of
    // the sum would show here.
    QCOMPARE(document->value(QLatin1StringView("totalAmount")).toDouble(), stored.last());
}

// Supplies main() with a QApplication, so this file builds into a test program of its own. The moc
// include is needed because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestSaleEditorPage)
#include "test_sale_editor_page.moc"
