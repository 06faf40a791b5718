// The receipt-order editor: its line rules and figures alone, then the page on the stand-in over
// the manual clock, read through the request log: the five ways it opens, the merged lines and the
// checks, the autosave and the one save chain, validation, correction, the figures it shows, line
// editing and shortcuts, the payment, return and phone-scan flows; screenshots in French and Arabic.
#include "purchase_fixture.h"

#include "common/attachments/attachment_remote_datasource.h"
#include "common/money/receipt_math.h"
#include "common/widgets/app_state_views.h"
#include "common/widgets/attachments/attachments_section.h"
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/second_write.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/app_context/public/providers.h"
#include "features/purchase/data/receipt_order/achat_model.h"
#include "features/purchase/domain/receipt_order/receipt_order_editing.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/header_card.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_panel.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pick.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_detail_scaffold.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_line_rows.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_totals_bar.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"
#include "features/purchase/presentation/pages/return_orders/return_from_receipt/return_from_receipt_page.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_detail_page.h"
#include "standin/books/article_book.h"
#include "standin/books/fiscal_settings_book.h"
#include "standin/books/receipt_order_book.h"
#include "standin/faults.h"
#include "support/await_task.h"
#include "support/list_probe.h"
#include "support/ran_dry.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

const QString kTenant = standin::demo::companyCode.toString();
// Common start of the receipt-order paths. writes() filters the request log on it, and several
// faults and expected requests are built from it, so a change of route is followed here first;
// other tests spell the path out.
const QString kBase = QStringLiteral("/api/receipt-orders");

// Demo receipt orders: id 1 a stamped draft, 3 cancelled, 4 validated and paid, 6 validated unpaid, 8
// validated and eligible for a regularisation, 24 validated with two legacy payments of 10 and 5.
constexpr qint64 kDraft = 1;
constexpr qint64 kCanceled = 3;
constexpr qint64 kValidated = 4;
constexpr qint64 kValidatedUnpaid = 6;
constexpr qint64 kEligible = 8;
constexpr qint64 kLegacy = 24;

// Builds a line whose gross price and unit cost are the same, which is a line without discount;
// the VAT and discount rates are left as the type sets them. A product of 0 makes a line without
// article, and a cost of 0 makes one that the price check refuses.
ReceiptOrderLine line(qint64 product, double quantity, double cost, std::optional<QString> batch = {},
    std::optional<QDate> expiry = {}, std::optional<qint64> orderLine = {})
{
    ReceiptOrderLine l;
    l.productId = product;
    l.quantity = quantity;
    l.grossPurchasePriceHt = cost;
    // Kept equal to the gross price so that a test giving a cost of 0 gets a line that is zero by
    // both figures.
    l.unitCostHt = cost;
    l.lotNumber = batch;
    l.expiryDate = expiry;
    l.orderLineId = orderLine;
    return l;
}

// What the line entry hands to the page for one article. VAT and discount are percentages here,
// not the rates a line holds: request(20, 2, 5) is two pieces at 5 HT with 19 % VAT, and a
// discount of 100 brings the cost to 0.
QuickAddRequest request(qint64 productId, double quantity, double price, double tva = 19, double discount = 0)
{
    QuickAddRequest r;
    r.article.id = productId;
    r.article.reference = QStringLiteral("REF%1").arg(productId);
    r.article.name = QStringLiteral("Article %1").arg(productId);
    r.quantity = quantity;
    r.unitPriceHt = price;
    r.tvaPercent = tva;
    r.discountPercent = discount;
    return r;
}

// A payment of the older kind, reduced to its type and amount; the figures tests read nothing else
// from it.
PurchasePaymentModel legacy(double amount)
{
    PurchasePaymentModel p;
    p.paymentType = QStringLiteral("CASH");
    p.amount = amount;
    return p;
}

// Reads a logged request body. A body that is not a JSON object gives an empty object, so the
// caller's comparison fails on a missing value instead of crashing.
QJsonObject parsed(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

// The answer of a paged search holding exactly one record. The totals must agree with the content,
// since a lone supplier or warehouse is what the page is expected to lock.
QJsonObject onePage(const QJsonObject& record)
{
    return QJsonObject { { "content", QJsonArray { record } }, { "totalPages", 1 }, { "totalElements", 1 },
        { "number", 0 } };
}

// Finds an open dialog by its object name among the top-level windows. Hidden ones are passed
// over, so a dialog already closed but not yet deleted is not taken for a new one. It gives null
// while there is none, which lets callers poll it inside QTRY_VERIFY with an assignment.
QDialog* shownDialog(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == name)
            return d;
    return nullptr;
}

} // namespace

namespace {
// A supplier with an id and a name only, set straight into the page's values instead of being
// picked in the header.
zantiro::Fournisseur supplierNamed(qint64 id, const QString& name)
{
    zantiro::Fournisseur supplier;
    supplier.id = id;
    supplier.raisonSociale = name;
    return supplier;
}
zantiro::Depot depotNamed(qint64 id, const QString& name)
{
    zantiro::Depot depot;
    depot.id = id;
    depot.name = name;
    return depot;
}
} // namespace

class TestReceiptOrderEditor : public QObject {
    Q_OBJECT

private slots:
    // Run once before the tests. The expected messages are compared as French text, so the locale
    // must be set before a page is made, and a test that changes it has to put French back.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // Qt Test calls this before each row and cleanup() after it. Only the counter needs resetting
    // here, as cleanup() has already dropped the window and the fixture.
    void init() { m_saved = 0; }
    // Takes the test down in a fixed order: open dialogs are rejected so that nothing waits on
    // them, then the window goes with its pages, then the work still pending runs out, and the
    // fixture goes last because the pages were built on its container.
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        m_window.reset();
        // Kept in a variable and checked at the end: QVERIFY leaves the function at once when it
        // fails, and the fixture would then stay alive into the next test. It runs before m_f is
        // reset because pending work may still reach the server or the container.
        const bool dry = runUntilDry();
        m_f.reset();
        QVERIFY(dry);
    }

    // The rules alone.
    void naturalKey_data();
    void naturalKey();
    void mergeKeepsTheFirstPlaceAndTheLastValues();
    void checks_data();
    void checks();
    void linesFromAnOrder();
    void addOrReplace_data();
    void addOrReplace();
    void figures_data();
    void figures();
    void withholdingInDecimals_data();
    void withholdingInDecimals();
    void fullyPaid_data();
    void fullyPaid();
    void documentDate_data();
    void documentDate();

    // The page on the stand-in.
    void aBlankDocumentLocksASingleSupplierAndWarehouse_data();
    void aBlankDocumentLocksASingleSupplierAndWarehouse();
    void stampDefaults_data();
    void stampDefaults();
    void fromAnOrder();
    void aDraftById();
    void tabReadsTheEditorAsItStands();
    void readOnlyStatuses_data();
    void readOnlyStatuses();
    void aCorrectionIsEditableWithLiveTotalsAndSendsOneRequest();
    void aLostCorrectionIsSettledBeforeItsChange_data();
    void aLostCorrectionIsSettledBeforeItsChange();
    void anOlderTwinIsNotTakenForTheCreation();
    void aFailedReadOffersARetry();
    void tenEditsMakeOneAutosaveThenPuts();
    void aLineShowsTheTtcTheServerStores();
    void aManualSaveDuringAHeldAutosaveWaitsAndPuts();
    void aLostAnswerWritesOnce_data();
    void aLostAnswerWritesOnce();
    void aLineAfterALostValidationIsNeverDropped_data();
    void aLineAfterALostValidationIsNeverDropped();
    void aValidationStillRunningIsWaitedFor();
    void leavingWithAnAutosavePendingSavesFirst_data();
    void leavingWithAnAutosavePendingSavesFirst();
    void aSaveFailingOnTheWayOutAsks();
    void leavingWithAnAutosaveInFlightSavesWhatFollowed_data();
    void leavingWithAnAutosaveInFlightSavesWhatFollowed();
    void aLostUpdateIsReadBack_data();
    void aLostUpdateIsReadBack();
    void aLoadedStampedDraftKeepsItsAmount();
    void aValidationFailingAfterTheCreateIsRetriedOnThatId();
    void ctrlEnterValidatesAndCloses_data();
    void ctrlEnterValidatesAndCloses();
    void anAnswerAfterAnotherPageOpenedClosesNothing();
    void badInputSendsNothing_data();
    void badInputSendsNothing();
    void aRefusedSaveKeepsThePage();
    void anUnreadableDateFailsTheSave();
    void linesReplacedOrAppended();
    void deletingTheSelectedLineClearsItsHighlight();
    void twoAddsInAFrameScrollOnce();
    void ctrlNAddsAnEmptyLineOnlyWhenEditable();
    void legacyPaymentsInTheTotals();
    void payingADraft();
    void aNewOrderPaidHereShowsTheServersAmounts();
    void rootIsRefusedOnAnEligibleOrder();
    void aReturnStartsFromAValidatedOrder();
    void theLinesTitlesStandOverTheirFigures_data();
    void theLinesTitlesStandOverTheirFigures();
    void theLinesTitlesReadWholeAndApart_data();
    void theLinesTitlesReadWholeAndApart();
    void scanningAnIncompleteNewDocumentShowsTheCheck();
    void scanningACompleteNewDocumentSavesItFirst();
    void screenshots_data();
    void screenshots();

private:
    // Puts a page on a new window over the current fixture and returns it without waiting for its
    // data. The navigator owns the page, the caller only borrows it. A second call in the same
    // test replaces the window, so a page obtained earlier must not be used afterwards; the
    // server, its faults and its log carry on.
    ReceiptOrderDetailPage* open(ReceiptOrderDetailPageParams params, int width = 1366)
    {
        // A test that needs faults, prepared answers or stored settings makes the fixture itself
        // beforehand, and it must not be replaced here, or they would be lost before the page asks
        // anything.
        if (!m_f)
            m_f = std::make_unique<PurchaseFixture>();
        // By default a save is counted in m_saved, which is how tests see that the page reported
        // one. A callback given by the test is left in place.
        if (!params.onSaved)
            params.onSaved = [this] { ++m_saved; };
        m_window
            = std::make_unique<NavigatorWindow>(std::make_unique<QLabel>(QStringLiteral("liste")), width);
        m_window->navigator.resize(width, 768);
        auto page = std::make_unique<ReceiptOrderDetailPage>(*m_f->container, std::move(params));
        // Taken before the move: once pushed, the unique_ptr no longer gives access to the page.
        ReceiptOrderDetailPage* shown = page.get();
        m_window->navigator.push(std::move(page));
        return shown;
    }
    // Opens a stored order and waits until it is loaded. With correction set, a validated order
    // opens for editing as a correction instead of read-only.
    ReceiptOrderDetailPage* openId(qint64 id, bool correction = false)
    {
        ReceiptOrderDetailPageParams params;
        params.id = id;
        params.correctionFromValidated = correction;
        ReceiptOrderDetailPage* page = open(std::move(params));
        // The lambda is needed because QTRY_VERIFY contains a bare return, which would not compile
        // in a function returning a pointer. On a timeout the test is marked failed but the page
        // is still returned.
        [&] { QTRY_VERIFY(!page->isLoading()); }();
        return page;
    }
    // A new document of one line, its draft stored by the autosave.
    ReceiptOrderDetailPage* savedDraft()
    {
        ReceiptOrderDetailPage* page = openNew();
        page->addOrReplaceLine(request(20, 2, 5));
        page->scheduleAutosave();
        // The autosave waits 1.5 s on the manual clock; without this step its timer would not fire
        // however long the test waits.
        advance(1500ms);
        // Waits for both the request and the end of the save, so the draft has its id when faults
        // are added next. qWaitFor gives a bool, which lets this helper return null on a timeout;
        // callers check the pointer first.
        if (!QTest::qWaitFor([&] { return !writes().isEmpty() && !page->isSaving(); }))
            return nullptr;
        return page;
    }
    // A new document with a supplier and a warehouse of the demo.
    ReceiptOrderDetailPage* openNew()
    {
        ReceiptOrderDetailPage* page = open({});
        // Written into the values directly, without the pickers, so the header has to be refreshed
        // below to show them.
        page->values()->fournisseur = supplierNamed(1, QStringLiteral("Fournisseur 1"));
        page->values()->depot = depotNamed(1, QStringLiteral("Dépôt central"));
        page->header()->refresh();
        // The stamp defaults come with the fiscal settings.
        [&] { QTRY_VERIFY(page->applyStamp()); }();
        return page;
    }
    // Compares addresses only and never reads the page, so it may be asked about a page that has
    // already been closed and deleted.
    bool onScreen(QWidget* page) const { return m_window->navigator.currentPage() == page; }
    // The requests of the log that change a receipt order, in the order they were sent. A search
    // is a POST but only reads, and scan sessions are counted apart by their own test. Refused
    // requests and those still waiting for an answer are included, which is why tests can see a
    // creation while its answer is held.
    QList<standin::HttpRequest> writes() const
    {
        QList<standin::HttpRequest> out;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.path.startsWith(kBase) && r.method != "GET" && !r.path.endsWith(u"/search")
                && !r.path.contains(u"/scan-sessions"))
                out.append(r);
        return out;
    }
    // The same writes as "METHOD path", so that a test can compare a whole sequence at once, such
    // as a PUT of the draft followed by the POST of its validation.
    QStringList writeLines() const
    {
        QStringList out;
        for (const standin::HttpRequest& r : writes())
            out << QString::fromLatin1(r.method) + u' ' + r.path;
        return out;
    }
    // Moves the manual clock and fires the timers due by then. It does not wait for the network:
    // an answer to what a timer sent still needs a QTRY check.
    void advance(std::chrono::milliseconds by) { m_f->scheduler.advance(by); }
    // A shortcut typed where the focus is: the line entry's "Qté", else the page's body.
    static void press(
        ReceiptOrderDetailPage* page, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        // A read-only page has its entry disabled or hidden, and a key sent there would prove
        // nothing, so the page's body takes the key instead.
        QWidget* target = page->quickAddPanel()->quantityField();
        if (!target->isEnabled() || !target->isVisibleTo(page))
            target = page->scaffold()->scrollArea();
        target->setFocus();
        QTest::keyClick(target, key, modifiers);
    }
    // Direct access to the orders the server holds, for preparing data and checking the outcome.
    // The fixture must exist before the call.
    standin::ReceiptOrderBook& book() { return m_f->server.book<standin::ReceiptOrderBook>(); }

    // Declared before the window so that, should the test object be destroyed with both alive, the
    // window still goes first: members are destroyed in reverse order.
    std::unique_ptr<PurchaseFixture> m_f;
    std::unique_ptr<NavigatorWindow> m_window;
    // How many times the page reported a save through the default callback of open(). Most page
    // tests wait on it as the sign that a save, validation or correction went through.
    int m_saved = 0;
};

// The rules alone

void TestReceiptOrderEditor::naturalKey_data()
{
    QTest::addColumn<ReceiptOrderLine>("line");
    QTest::addColumn<QString>("key");
    // The key joins article, batch, expiry and order line with "::", and an absent part stays
    // empty: article 7 alone gives "7" followed by three separators with nothing between them.
    QTest::newRow("plain") << line(7, 1, 1) << "7::::::";
    QTest::newRow("batch trimmed, lower-cased")
        << line(7, 1, 1, QStringLiteral(" LoT-A1 ")) << "7::lot-a1::::";
    // The expiry is written as an ISO day and the order line by its id; the batch between them is
    // missing, hence four colons in a row after the 7.
    QTest::newRow("expiry and order line")
        << line(7, 1, 1, {}, QDate(2026, 3, 1), 31) << "7::::2026-03-01::31";
    // With no product id on the line itself, the id of the product it carries is taken, here 9.
    ReceiptOrderLine fromProduct = line(0, 1, 1);
    fromProduct.product = Article {};
    fromProduct.product->id = 9;
    QTest::newRow("product's own id") << fromProduct << "9::::::";
    // A line without any article still has a key, with 0 for the article, so two empty lines
    // without batch, expiry or order link share the same one.
    QTest::newRow("no product") << line(0, 1, 1) << "0::::::";
}

void TestReceiptOrderEditor::naturalKey()
{
    QFETCH(ReceiptOrderLine, line);
    QFETCH(QString, key);
    QCOMPARE(receiptLineKey(line), key);
}

void TestReceiptOrderEditor::mergeKeepsTheFirstPlaceAndTheLastValues()
{
    // Five lines, four keys. The third line's batch "a1 " becomes "a1" once trimmed and
    // lower-cased, like the first line's "A1", so these two merge; the fourth differs by its
    // expiry and the fifth by its order line, so both stay apart.
    const QList<ReceiptOrderLine> lines { line(5, 2, 4, QStringLiteral("A1")), line(6, 1, 3),
        line(5, 7, 9, QStringLiteral("a1 ")), line(5, 1, 1, QStringLiteral("A1"), QDate(2026, 1, 1)),
        line(5, 1, 1, QStringLiteral("A1"), {}, 40) };
    const QList<ReceiptOrderLine> merged = mergedReceiptLines(lines);
    QCOMPARE(merged.size(), 4);
    // The later line wins: 7, not 2 + 7 = 9. Its price of 9 replaces the 4 in the same way.
    QCOMPARE(merged.at(0).quantity, 7.0);
    QCOMPARE(merged.at(0).grossPurchasePriceHt, 9.0);
    // The batch is kept as the last line typed it, blank and case included; trimming and
    // lower-casing serve the key only.
    QCOMPARE(merged.at(0).lotNumber, std::optional<QString>(QStringLiteral("a1 ")));
    QCOMPARE(merged.at(1).productId, 6);
    QCOMPARE(merged.at(2).expiryDate, std::optional<QDate>(QDate(2026, 1, 1)));
    QCOMPARE(merged.at(3).orderLineId, std::optional<qint64>(40));
    // Line numbers are given again from 1 after the merge, so the four lines left are numbered 1
    // to 4 without a gap.
    for (int i = 0; i < merged.size(); ++i)
        QCOMPARE(merged.at(i).lineIndex, std::optional<int>(i + 1));
    QCOMPARE(lines.size(), 5); // the page's own lines stay
}

void TestReceiptOrderEditor::checks_data()
{
    QTest::addColumn<bool>("supplier");
    QTest::addColumn<bool>("warehouse");
    QTest::addColumn<QList<ReceiptOrderLine>>("lines");
    QTest::addColumn<bool>("fromOrder");
    QTest::addColumn<QString>("message");
    // One complete line, reused in the rows where something other than the lines is at stake.
    const QList<ReceiptOrderLine> good { line(1, 1, 2) };
    QTest::newRow("no supplier") << false << true << good << false
                                 << "Fournisseur et dépôt sont obligatoires";
    QTest::newRow("no warehouse") << true << false << good << false
                                  << "Fournisseur et dépôt sont obligatoires";
    QTest::newRow("no line") << true << true << QList<ReceiptOrderLine> {} << false
                             << "Veuillez ajouter au moins un article";
    // One line without article is enough to refuse the whole document, even beside a good one.
    QTest::newRow("a line without article")
        << true << true << QList<ReceiptOrderLine> { line(1, 1, 2), line(0, 1, 2) } << false
        << "Sélectionnez un article pour chaque ligne.";
    // A received quantity of zero is refused only when the document comes from a purchase order;
    // the next row has the same line without an order and passes.
    QTest::newRow("zero quantity from an order") << true << true << QList<ReceiptOrderLine> { line(1, 0, 2) }
                                                 << true << "La quantité reçue doit être supérieure à zéro.";
    QTest::newRow("zero quantity elsewhere")
        << true << true << QList<ReceiptOrderLine> { line(1, 0, 2) } << false << "";
    // The first and last lines share a key and count as one: articles 1 and 3 are at zero cost,
    // article 2 is not, so the message says 2 where counting the four raw lines would say 3.
    QTest::newRow("two zero-cost lines of three, merged counted once")
        << true << true
        << QList<ReceiptOrderLine> { line(1, 1, 0), line(2, 1, 5), line(3, 1, 0), line(1, 2, 0) } << false
        << "Impossible de valider ce bon d'entrée. 2 produit(s) ont un prix d'achat à 0 DT. Renseignez leur "
           "prix avant de continuer.";
    QTest::newRow("complete") << true << true << good << true << "";
}

void TestReceiptOrderEditor::checks()
{
    QFETCH(bool, supplier);
    QFETCH(bool, warehouse);
    QFETCH(QList<ReceiptOrderLine>, lines);
    QFETCH(bool, fromOrder);
    QFETCH(QString, message);
    // The check returns a message or nothing. Nothing is turned into an empty string here, which
    // is what the rows that must pass expect.
    QCOMPARE(receiptFormFailure(supplier, warehouse, lines, fromOrder).value_or(QString()), message);
}

void TestReceiptOrderEditor::linesFromAnOrder()
{
    // Builds receipt lines from a purchase order's lines and checks what is taken over, converted
    // or left out.
    Order order;
    order.id = 3;
    // The ordered quantity is 10 on each line while the remaining one varies, so a result of 10
    // would show that the wrong quantity was taken.
    auto orderLine = [](qint64 id, qint64 product, double remaining, double price, double discount) {
        OrderLine l;
        l.id = id;
        l.lineIndex = int(id);
        l.productId = product;
        l.quantity = 10;
        l.remainingQuantity = remaining;
        l.unitPrice = price;
        l.discount = discount;
        return l;
    };
    // The second line has nothing left to receive and must give no receipt line: three order
    // lines, two results.
    order.orderDetails
        = { orderLine(1, 11, 4, 12.5, 10), orderLine(2, 12, 0, 3, 0), orderLine(3, 13, 2, 7, 0) };
    const QList<ReceiptOrderLine> lines = receiptLinesFromOrder(order);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).quantity, 4.0);
    // The order holds a percentage and the receipt line a rate: 10 becomes 0.1.
    QCOMPARE(lines.at(0).discountRate, 0.1);
    // The cost stays at the order's price, 12.5, and is not reduced to 11.25: the discount travels
    // apart, in the rate.
    QCOMPARE(lines.at(0).unitCostHt, 12.5);
    QCOMPARE(lines.at(0).grossPurchasePriceHt, 12.5);
    // The link back to the order line. It is part of the line's key, so it also keeps this line
    // apart from one typed by hand for the same article.
    QCOMPARE(lines.at(0).orderLineId, std::optional<qint64>(1));
    QCOMPARE(lines.at(0).numberPiece, std::optional<int>(1));
    QCOMPARE(lines.at(1).productId, 13);
    // When each line of the order is fully received, the result is an empty list, not lines of
    // quantity zero.
    order.orderDetails = { orderLine(2, 12, 0, 3, 0) };
    QVERIFY(receiptLinesFromOrder(order).isEmpty());
}

void TestReceiptOrderEditor::addOrReplace_data()
{
    QTest::addColumn<QList<ReceiptOrderLine>>("lines");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("count");
    QTest::newRow("plain line replaced in place")
        << QList<ReceiptOrderLine> { line(2, 1, 1), line(5, 3, 4) } << 1 << 2;
    // Same article but with a batch: the keys differ, so the typed line is added after it instead
    // of overwriting the batch's quantity. The two rows below say the same for an expiry and for
    // an order link.
    QTest::newRow("beside a batch") << QList<ReceiptOrderLine> { line(5, 3, 4, QStringLiteral("L1")) } << 1
                                    << 2;
    QTest::newRow("beside an expiry")
        << QList<ReceiptOrderLine> { line(5, 3, 4, {}, QDate(2026, 1, 1)) } << 1 << 2;
    QTest::newRow("beside an order link") << QList<ReceiptOrderLine> { line(5, 3, 4, {}, {}, 30) } << 1 << 2;
    QTest::newRow("new") << QList<ReceiptOrderLine> { line(2, 1, 1) } << 1 << 2;
}

void TestReceiptOrderEditor::addOrReplace()
{
    QFETCH(QList<ReceiptOrderLine>, lines);
    QFETCH(int, at);
    QFETCH(int, count);
    TypedReceiptLine typed;
    typed.article.id = 5;
    typed.quantity = 6;
    typed.pieces = 2;
    typed.price = 10;
    typed.tvaPercent = 19;
    typed.discountPercent = 10;
    // The function changes the list it is given and returns the index of the line it touched,
    // replaced or new.
    QCOMPARE(addOrReplaceReceiptLine(lines, typed), at);
    QCOMPARE(lines.size(), count);
    const ReceiptOrderLine& changed = lines.at(at);
    QCOMPARE(changed.quantity, 6.0); // replaced, not added
    // The typed price of 10 less 10 % gives 10 x 0.9 = 9, the unit cost after discount.
    QCOMPARE(changed.unitCostHt, 9.0);
    QCOMPARE(changed.discountRate, 0.1);
    // The entry works in percentages and the line in rates: 19 becomes 0.19.
    QCOMPARE(changed.tvaRate, 0.19);
    // Typed a second time, the line now exists without batch or link, so it is found again at the
    // same index in each row. A full discount brings its cost to exactly 0.
    typed.discountPercent = 100;
    addOrReplaceReceiptLine(lines, typed);
    QCOMPARE(lines.at(at).unitCostHt, 0.0);
}

void TestReceiptOrderEditor::figures_data()
{
    QTest::addColumn<QList<double>>("legacyPayments");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("remaining");
    // With no payment the whole net is still owed: 24.8 less the 0.248 withheld is 24.552. With 15
    // paid, 9.552 is left.
    QTest::newRow("none") << QList<double> {} << 0.0 << 24.552;
    QTest::newRow("10 + 5") << QList<double> { 10, 5 } << 15.0 << 9.552;
    // 30 exceeds the 24.552 owed: the amount paid is shown as it is, but the remainder stops at 0
    // instead of showing -5.448.
    QTest::newRow("30: nothing left, never below") << QList<double> { 30 } << 30.0 << 0.0;
}

void TestReceiptOrderEditor::figures()
{
    QFETCH(QList<double>, legacyPayments);
    QFETCH(double, paid);
    QFETCH(double, remaining);
    // The amounts below follow from this line: 2 x 10 = 20 HT, 19 % VAT is 3.8, so 23.8 TTC, and
    // the 1.0 stamp makes 24.8.
    ReceiptOrderLine l = line(1, 2, 10);
    l.tvaRate = 0.19;
    ReceiptFigureInputs in;
    in.payloadLines = { l };
    // The stamp counts only when the settings allow it and the document applies it; both are set
    // here, and the last check takes the first away.
    in.stampAvailable = true;
    in.settingsStampAmount = 1.0;
    in.applyStamp = true;
    in.withholdingRate = 0.01;
    for (double amount : legacyPayments)
        in.legacyPayments.append(legacy(amount));
    const ReceiptFigures f = receiptFigures(in);
    QCOMPARE(f.totalHt, 20.0);
    QCOMPARE(f.totalTva, 3.8);
    QCOMPARE(f.totalTtc, 23.8);
    QCOMPARE(f.total, 24.8);
    // The withholding is taken on the total with its stamp: 1 % of 24.8, not of 23.8, which would
    // give 0.238.
    QCOMPARE(f.withholdingAmount, 0.248);
    QCOMPARE(f.netToPay, 24.552);
    QCOMPARE(f.paidAmount, paid);
    QCOMPARE(f.remainingAmount, remaining);
    in.stampAvailable = false; // settings not loaded: no stamp whatever the switch says
    QCOMPARE(receiptFigures(in).stampAmount, 0.0);
}

void TestReceiptOrderEditor::withholdingInDecimals_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("withheld");
    QTest::addColumn<double>("net");
    // Ties of the decimal product, where a double product lands just below.
    QTest::newRow("1 % of 100.050") << 100.05 << 0.01 << 1.001 << 99.049;
    // 100.1 x 0.015 is exactly 1.5015, halfway between two thousandths, and must go up to 1.502;
    // the net is then 100.1 - 1.502 = 98.598.
    QTest::newRow("1,5 % of 100.100") << 100.1 << 0.015 << 1.502 << 98.598;
    // 100.55 x 0.05 is exactly 5.0275, again a tie, so 5.028 is withheld and 95.522 is left.
    QTest::newRow("5 % of 100.550") << 100.55 << 0.05 << 5.028 << 95.522;
    // Without a withholding the net is the price itself, to the last thousandth.
    QTest::newRow("none") << 100.05 << 0.0 << 0.0 << 100.05;
}

// "À payer" is the total less its withholding as the server counts them, so it reads as the
// list's "Net à payer" and the "Reste" of an unpaid order.
void TestReceiptOrderEditor::withholdingInDecimals()
{
    QFETCH(double, price);
    QFETCH(double, rate);
    QFETCH(double, withheld);
    QFETCH(double, net);
    // One piece without VAT or stamp, so the total equals the price and only the rounding of the
    // withholding is under test.
    ReceiptOrderLine l = line(1, 1, price);
    l.tvaRate = 0;
    ReceiptFigureInputs in;
    in.payloadLines = { l };
    // The rate is left unset in the row without withholding, as it is for a document that has
    // none, rather than set to 0.
    if (rate > 0)
        in.withholdingRate = rate;
    const ReceiptFigures f = receiptFigures(in);
    QCOMPARE(f.total, price);
    QCOMPARE(f.withholdingAmount, withheld);
    QCOMPARE(f.netToPay, net);
    // Nothing has been paid, so the amount left must equal the net. Both come from the same
    // rounded withholding; rounding them apart could make them differ by a thousandth.
    QCOMPARE(f.remainingAmount, net);
}

void TestReceiptOrderEditor::fullyPaid_data()
{
    QTest::addColumn<double>("net");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("remaining");
    QTest::addColumn<bool>("paid");
    // A remainder this small counts as nothing, while the 0.002 of the next row still counts as
    // owed: the tolerance lies between the two. The net is 0 in both rows, so it is the total of
    // 100 that makes the order payable at all.
    QTest::newRow("0.0005 left") << 0.0 << 100.0 << 0.0005 << true;
    QTest::newRow("0.002 left") << 0.0 << 100.0 << 0.002 << false;
    // An order with no amount at all is not shown as paid, though nothing remains on it: there
    // must have been something to pay.
    QTest::newRow("nothing owed") << 0.0 << 0.0 << 0.0 << false;
    QTest::newRow("net first") << 50.0 << 100.0 << 0.0 << true;
}

void TestReceiptOrderEditor::fullyPaid()
{
    QFETCH(double, net);
    QFETCH(double, total);
    QFETCH(double, remaining);
    QFETCH(bool, paid);
    Achat order;
    order.totalNetToPay = net;
    order.totalAmount = total;
    order.remainingAmount = remaining;
    QCOMPARE(receiptOrderFullyPaid(order), paid);
}

void TestReceiptOrderEditor::documentDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");
    // The server is sent a date-time, so a day alone is completed with midnight.
    QTest::newRow("a day") << "2025-03-14"
                           << "2025-03-14T00:00:00.000";
    QTest::newRow("blanks around") << " 2025-03-14 "
                                   << "2025-03-14T00:00:00.000";
    // The time typed is dropped, not kept: 10:20 becomes midnight, so the same day gives the same
    // text whichever way it was written.
    QTest::newRow("a date-time") << "2025-03-14T10:20:00"
                                 << "2025-03-14T00:00:00.000";
    // Only the year-first form is read. An empty expectation marks the rows in which the function
    // must throw.
    QTest::newRow("unreadable") << "14/03/2025"
                                << "";
    // Well formed but not in the calendar, so it is refused and not moved on to the first days of
    // March.
    QTest::newRow("impossible") << "2025-02-30"
                                << "";
}

void TestReceiptOrderEditor::documentDate()
{
    QFETCH(QString, text);
    QFETCH(QString, sent);
    // Throwing is the expected way to fail: the page turns this exception into its message and
    // sends nothing, which anUnreadableDateFailsTheSave checks.
    if (sent.isEmpty())
        QVERIFY_THROWS_EXCEPTION(UnreadableDateError, receiptDocumentDate(text));
    else
        QCOMPARE(receiptDocumentDate(text), sent);
}

// The page on the stand-in

void TestReceiptOrderEditor::aBlankDocumentLocksASingleSupplierAndWarehouse_data()
{
    QTest::addColumn<bool>("single");
    QTest::newRow("one of each") << true;
    QTest::newRow("several") << false;
}

void TestReceiptOrderEditor::aBlankDocumentLocksASingleSupplierAndWarehouse()
{
    QFETCH(bool, single);
    // Made before the page, because the page asks for suppliers and warehouses as soon as it opens
    // and the prepared answers must already be in place.
    m_f = std::make_unique<PurchaseFixture>();
    if (single) {
        // Replaces the demo's list with a single supplier. The row "several" leaves the server's
        // own lists untouched.
        m_f->server.answerWith("POST", QStringLiteral("/api/suppliers/search"),
            standin::Answer::json(200,
                onePage(
                    QJsonObject { { "id", 7 }, { "code", "F7" }, { "raisonSociale", "Seul fournisseur" } })));
        m_f->server.answerWith("POST", QStringLiteral("/api/warehouses/search"),
            standin::Answer::json(200, onePage(QJsonObject { { "id", 2 }, { "name", "Seul dépôt" } })));
    }
    ReceiptOrderDetailPage* page = open({});
    // With no id there is no document to load, so the page is usable at once, before the two
    // searches are answered.
    QVERIFY(!page->isLoading());
    // True once the path was asked at least once and each of its requests has a status; a status
    // of 0 in the log marks a request still unanswered. The check for an empty list matters, since
    // all_of is true over nothing.
    const auto answered = [this](const char* path) {
        const QList<standin::HttpRequest> asked = m_f->server.requestsTo(QString::fromLatin1(path), "POST");
        return !asked.isEmpty() && std::all_of(asked.begin(), asked.end(), [](const standin::HttpRequest& r) {
            return r.status != 0;
        });
    };
    QTRY_VERIFY(answered("/api/warehouses/search") && answered("/api/suppliers/search"));
    // A lone supplier and warehouse lock once the page took the answers, which a busy machine
    // delays; several change nothing, read once the page took every answer.
    if (single)
        QTRY_VERIFY(page->fournisseurLocked() && page->depotLocked());
    else
        QVERIFY(m_f->answersTaken());
    // The lock and the value go together: a lone supplier is both chosen and locked, while among
    // several the field stays empty and free.
    QCOMPARE(page->fournisseurLocked(), single);
    QCOMPARE(page->depotLocked(), single);
    QCOMPARE(page->values()->fournisseur.has_value(), single);
    QCOMPARE(page->values()->depot.has_value(), single);
    QCOMPARE(page->header()->supplierPicker()->isEnabled(), !single);
    QCOMPARE(page->title(), QStringLiteral("Bon de réception"));
    QVERIFY(page->scanButton() && page->scanButton()->isVisibleTo(page));
    // A document that was never saved has no id for files to be attached to, so the section is
    // absent until the first save.
    QVERIFY(!page->attachments());
}

void TestReceiptOrderEditor::stampDefaults_data()
{
    QTest::addColumn<bool>("purchase");
    QTest::addColumn<bool>("general");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<double>("amount");
    // With both stamps enabled, the purchase one wins: 1.0, not the general 0.6.
    QTest::newRow("purchase stamp") << true << true << true << 1.0;
    // The purchase stamp is off, so the general one serves in its place with its own amount.
    QTest::newRow("general stamp only") << false << true << true << 0.6;
    QTest::newRow("neither") << false << false << false << 0.0;
}

void TestReceiptOrderEditor::stampDefaults()
{
    QFETCH(bool, purchase);
    QFETCH(bool, general);
    QFETCH(bool, applied);
    QFETCH(double, amount);
    m_f = std::make_unique<PurchaseFixture>();
    // Stored before the page opens, so that its first read of the fiscal settings already finds
    // them.
    m_f->server.book<standin::FiscalSettingsBook>().store(kTenant, 1,
        QJsonObject { { "purchaseStampEnabled", purchase }, { "purchaseStampAmount", 1.0 },
            { "stampEnabled", general }, { "stampAmount", 0.6 } });
    ReceiptOrderDetailPage* page = open({});
    QTRY_COMPARE(page->applyStamp(), applied);
    QTRY_COMPARE(page->stampAmount(), amount);
    // The switch is offered as soon as either stamp is enabled, and not at all when neither is.
    QCOMPARE(page->header()->inputs().stampAvailable, purchase || general);
    // A document opened by id takes its own.
    ReceiptOrderDetailPage* loaded = openId(kDraft);
    // Waits until the answers were taken by the page: settings arriving after the document are
    // exactly what could overwrite its stamp.
    QVERIFY(m_f->answersTaken());
    QVERIFY(loaded->applyStamp());
    // The draft keeps its stamp of 1.0 in each row, also where the settings give 0.6 or no stamp.
    QCOMPARE(loaded->stampAmount(), 1.0);
}

void TestReceiptOrderEditor::fromAnOrder()
{
    // Opens the editor on a purchase order handed over whole, then checks the lines, the header
    // and what would be sent, without saving anything.
    Order order;
    order.id = 3;
    order.code = QStringLiteral("BC-2025-0003");
    order.supplierId = 4;
    order.supplier = supplierNamed(4, QStringLiteral("Fournisseur 4"));
    OrderLine a;
    a.id = 31;
    a.lineIndex = 1;
    a.productId = 11;
    a.quantity = 10;
    a.remainingQuantity = 6;
    a.unitPrice = 12;
    a.discount = 10;
    // A copy of the first line with nothing left to receive; it must not appear in the editor.
    OrderLine done = a;
    done.id = 32;
    done.productId = 12;
    done.remainingQuantity = 0;
    order.orderDetails = { a, done };
    ReceiptOrderDetailPageParams params;
    params.fromOrder = order;
    // The lines and the supplier are checked right after opening, without waiting: they come from
    // the order given, not from an answer.
    ReceiptOrderDetailPage* page = open(std::move(params));
    QCOMPARE(page->title(), QStringLiteral("BE depuis bon de commande"));
    QVERIFY(page->fournisseurLocked());
    QCOMPARE(page->lines().size(), 1);
    QCOMPARE(page->lines().first().discountRate, 0.1);
    // The order's price of 12 stays the cost and the 10 % discount is carried as the rate of 0.1;
    // it is not applied here to make 10.8.
    QCOMPARE(page->lines().first().unitCostHt, 12.0);
    QStringList chips;
    for (QLabel* c : page->chips())
        chips << c->text();
    QCOMPARE(chips, QStringList({ "Depuis BC: BC-2025-0003", "Lignes: 1" }));
    page->values()->depot = depotNamed(1, QStringLiteral("Dépôt central"));
    // The order goes with the document.
    const QJsonObject sent = AchatModel::fromEntity(page->documentToSend(std::nullopt)).toJson();
    // The order's id is sent under two names, and both must carry it.
    QCOMPARE(sent.value("orderId").toInteger(), 3);
    QCOMPARE(sent.value("purchaseOrderId").toInteger(), 3);
    QCOMPARE(
        sent.value("orderDetails").toArray().first().toObject().value("purchaseOrderLineId").toInteger(), 31);
}

void TestReceiptOrderEditor::aDraftById()
{
    // Opens a stored draft and compares the editor with the record the server holds, field by
    // field.
    ReceiptOrderDetailPage* page = openId(kDraft);
    // A copy of the record, compared with below, so the expectations follow the demo data instead
    // of repeating its numbers.
    const QJsonObject held = *book().find(kTenant, kDraft);
    // In this mode the footer shows the totals as the server stored them, which the comparisons
    // below rely on.
    QVERIFY(page->isServerMode());
    QVERIFY(!page->isReadonly());
    // The supplier and the warehouse are fixed once the document exists; only its content can
    // still change.
    QVERIFY(page->fournisseurLocked());
    QVERIFY(page->depotLocked());
    QCOMPARE(page->values()->fournisseur->id, std::optional<qint64>(held.value("supplierId").toInteger()));
    QCOMPARE(page->values()->depot->id, held.value("warehouseId").toInteger());
    QCOMPARE(page->lines().size(), held.value("orderDetails").toArray().size());
    const ReceiptOrderTotals& totals = page->scaffold()->totalsBar()->totals();
    QCOMPARE(totals.totalTtc, held.value("totalTtc").toDouble());
    QCOMPARE(totals.stampAmount, held.value("stampAmount").toDouble());
    QVERIFY(page->attachments());
    QVERIFY(page->attachments()->isCompact()); // the scan button in its header
    QStringList chips;
    for (QLabel* c : page->chips())
        chips << c->text();
    QVERIFY(chips.contains(QStringLiteral("DRAFT")));
}

void TestReceiptOrderEditor::tabReadsTheEditorAsItStands()
{
    // The file is uploaded straight to the server before the page opens, so the page finds it with
    // its own read of the attachments.
    m_f = std::make_unique<PurchaseFixture>();
    AttachmentRemoteDatasource source(*m_f->client);
    const Attachment file = awaitTask(source.upload(QStringLiteral("RECEIPT_ORDER"), kDraft,
        { QStringLiteral("bon.pdf"), QByteArrayLiteral("bon") }, std::nullopt, IdempotencyKey::fresh()));
    ReceiptOrderDetailPage* page = openId(kDraft);
    // A guarded pointer: if the section rebuilds its rows, it becomes null instead of pointing at
    // a deleted row.
    QPointer<QWidget> row;
    QTRY_VERIFY((row = page->findChild<QWidget*>(QStringLiteral("attachment_row_%1").arg(file.id))));
    // The lines and the files must have settled before the focus chain is read, since each late
    // row changes that chain.
    QVERIFY(m_f->answersTaken());
    QVERIFY(!page->rows().isEmpty());

    // The files' rows come with their answer and the lines with each change, after the editor is
    // made: Tab still reads them where they stand.
    QList<QWidget*> chain;
    // The chain is a ring, so the walk ends on coming back to the page. It keeps what Tab really
    // stops at: widgets inside the page, visible in it and accepting focus by Tab.
    for (QWidget* next = page->nextInFocusChain(); next && next != page; next = next->nextInFocusChain()) {
        if (page->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(page))
            chain.append(next);
    }
    // One stop from each block, in reading order: add a file, a file's own button, the article
    // entry, a line's delete button, then save in the footer. Other stops may stand between them.
    const QList<QWidget*> inOrder { page->attachments()->findChild<QWidget*>(
                                        QStringLiteral("attachments_add")),
        row->findChild<QWidget*>(QStringLiteral("attachment_new_version")),
        page->quickAddPanel()->articleField(), page->rows().first()->deleteButton(),
        page->scaffold()->totalsBar()->findChild<QWidget*>(QStringLiteral("totalsSaveButton")) };
    for (qsizetype i = 0; i < inOrder.size(); ++i) {
        // Checked before the order: indexOf gives -1 for a missing widget, which would pass as
        // "before" all the others.
        QVERIFY2(chain.contains(inOrder[i]), qPrintable(QStringLiteral("stop %1 is no stop").arg(i)));
        if (i > 0)
            QVERIFY2(chain.indexOf(inOrder[i - 1]) < chain.indexOf(inOrder[i]),
                qPrintable(inOrder[i]->objectName() + QStringLiteral(" comes before ")
                    + inOrder[i - 1]->objectName()));
    }
}

void TestReceiptOrderEditor::readOnlyStatuses_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("canReturn");
    QTest::newRow("validated") << kValidated << true;
    QTest::newRow("cancelled") << kCanceled << false;
}

void TestReceiptOrderEditor::readOnlyStatuses()
{
    QFETCH(qint64, id);
    QFETCH(bool, canReturn);
    m_f = std::make_unique<PurchaseFixture>();
    // Written in lower case by the server, still read-only.
    QJsonObject held = *book().find(kTenant, id);
    held.insert("status", held.value("status").toString().toLower());
    // The prepared answer stands in for the server's read of this order and must be set before
    // openId(), which waits for it.
    m_f->server.answerWith("GET", kBase + QStringLiteral("/%1").arg(id), standin::Answer::json(200, held));
    ReceiptOrderDetailPage* page = openId(id);
    QVERIFY(page->isReadonly());
    QVERIFY(page->quickAddPanel()->isReadOnly());
    QVERIFY(!page->rows().isEmpty());
    // Either way of withholding the deletion is accepted: no button at all, or one that is hidden.
    QVERIFY(
        !page->rows().first()->deleteButton() || !page->rows().first()->deleteButton()->isVisibleTo(page));
    // A return can start from goods received, so the button shows on a validated order and not on
    // a cancelled one.
    QCOMPARE(page->returnButton()->isVisibleTo(page), canReturn);
    QVERIFY(!page->scanButton());
    // Ctrl+N would add a line and Ctrl+Enter would validate; on a read-only order both must do
    // nothing.
    press(page, Qt::Key_N);
    press(page, Qt::Key_Return);
    // Longer than the autosave's 1.5 s, so a save wrongly scheduled by one of the keys would have
    // gone out by now.
    advance(2s);
    // Lets anything sent reach the log first; an empty log read too early would prove nothing.
    QVERIFY(m_f->waitForWhatWasSent());
    QCOMPARE(page->lines().size(), held.value("orderDetails").toArray().size());
    QVERIFY(writes().isEmpty());
}

void TestReceiptOrderEditor::aCorrectionIsEditableWithLiveTotalsAndSendsOneRequest()
{
    // Corrects a validated order: the page edits freely, saves nothing on the way, and one request
    // makes the replacement.
    ReceiptOrderDetailPage* page = openId(kValidatedUnpaid, true);
    QVERIFY(!page->isReadonly());
    // The stored totals belong to the order as validated, so a correction leaves that mode and
    // works its figures out from the lines on the page.
    QVERIFY(!page->isServerMode());
    QVERIFY(page->fournisseurLocked());
    QVERIFY(!page->scaffold()->totalsBar()->paymentButton()
        || !page->scaffold()->totalsBar()->totals().paymentAvailable);
    page->addOrReplaceLine(request(250, 2, 10));
    page->scheduleAutosave();
    // Past the autosave delay: the order being corrected is already validated, so a draft save
    // must not be sent for it even when one is scheduled.
    advance(2s);
    QVERIFY(m_f->waitForWhatWasSent());
    QVERIFY(writes().isEmpty()); // never a draft save
    const ReceiptFigures f = page->figures();
    // The footer follows the lines as they stand, including the one just added, which the server
    // knows nothing of yet.
    QCOMPARE(page->scaffold()->totalsBar()->totals().totalTtc, f.totalTtc);
    press(page, Qt::Key_Return);
    QTRY_COMPARE(m_saved, 1);
    // The correction goes in one request carrying the changes: no update before it and no
    // validation after it.
    QCOMPARE(writeLines(),
        QStringList { QStringLiteral("POST /api/receipt-orders/%1/correct").arg(kValidatedUnpaid) });
    // Read on the page underneath, because the editor has closed by the time the message shows.
    QCOMPARE(shownSnackbar(m_window->navigator.currentPage()),
        QStringLiteral("Bon corrigé. Un nouveau BE a été créé."));
    QVERIFY(!onScreen(page));
}

void TestReceiptOrderEditor::aLostCorrectionIsSettledBeforeItsChange_data()
{
    QTest::addColumn<QStringList>("faults"); // on the first press
    QTest::addColumn<bool>("lineSince"); // a line added before the second press
    QTest::addColumn<int>("answer"); // to "secondWrite": 1 yes, 0 no, -1 not asked
    QTest::addColumn<QList<qint64>>("products"); // of the validated BE the corrections leave

    // Two faults together: the correction reaches the server but its answer is cut, and the read
    // that would tell what happened fails too. The page is left not knowing whether the correction
    // exists.
    const QStringList lostUnread {
        QStringLiteral("POST /api/receipt-orders/%1/correct reset").arg(kValidatedUnpaid),
        QStringLiteral("GET /api/receipt-orders/%1 status=503").arg(kValidatedUnpaid)
    };
    const QString typed = QStringLiteral("250");
    QTest::newRow("lost and unread, unchanged: the retry replays it")
        << lostUnread << false << -1 << QList<qint64> { 250 };
    QTest::newRow("lost and unread, a line added: asked, yes corrects the BE made")
        << lostUnread << true << 1 << QList<qint64> { 250, 251 };
    QTest::newRow("lost and unread, a line added: asked, no keeps the BE made")
        << lostUnread << true << 0 << QList<qint64> { 250 };
    // Here the request is refused before anything is done. The page cannot tell this apart from a
    // lost answer, so it repeats the request, and this time the correction is made.
    QTest::newRow("a 5xx before the correction: the retry makes it") << QStringList {
        QStringLiteral("POST /api/receipt-orders/%1/correct status=503").arg(kValidatedUnpaid)
    } << false << -1 << QList<qint64> { 250 };
}

// A correction whose answer was lost and could not be read back: pressing again settles it under
// its key before anything typed since; the BE it made is corrected again only when the user says so.
void TestReceiptOrderEditor::aLostCorrectionIsSettledBeforeItsChange()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, lineSince);
    QFETCH(int, answer);
    QFETCH(QList<qint64>, products);
    m_f = std::make_unique<PurchaseFixture>();
    // The ids present before the test, to tell afterwards the orders that the corrections made.
    QSet<qint64> before;
    for (const QJsonObject& order : book().search(kTenant, {}))
        before << order.value("id").toInteger();
    ReceiptOrderDetailPage* page = openId(kValidatedUnpaid, true);
    // The articles already on the order. The result is compared with these followed by the added
    // ones, so a line lost or sent twice would show.
    QList<qint64> kept;
    for (const ReceiptOrderLine& l : page->lines())
        kept << l.productId;
    page->addOrReplaceLine(request(250, 2, 10));
    // Added once the order is loaded: the failing GET must hit the read-back after the correction,
    // not the opening of the page.
    for (const QString& fault : faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    // First press: the answer is lost, the page stays open and says the outcome is not confirmed.
    press(page, Qt::Key_Return);
    QTRY_VERIFY(!page->isSaving());
    QVERIFY2(
        shownSnackbar(page).contains(QStringLiteral("n'est pas confirm")), qPrintable(shownSnackbar(page)));
    QVERIFY(onScreen(page));
    if (lineSince)
        page->addOrReplaceLine(request(251, 1, 4));
    // Second press: the first correction is settled before anything else. If nothing was typed
    // since, that is all; if a line was added, the user is asked whether the new order should be
    // corrected in turn.
    press(page, Qt::Key_Return);
    if (answer >= 0) {
        QDialog* ask = nullptr;
        QTRY_VERIFY((ask = shownDialog(QString::fromLatin1(kSecondWriteDialog))));
        // The BE the first correction made, by its number.
        const QString made = book().search(kTenant, {}).first().value("numberBE").toString();
        QCOMPARE(ask->findChild<QLabel*>(QStringLiteral("secondWrite_text"))->text(),
            QStringLiteral("La correction est enregistrée : le BE %1 a été créé. Le corriger aussi avec vos "
                           "dernières modifications ?")
                .arg(made));
        QTest::mouseClick(ask->findChild<QPushButton*>(answer ? QStringLiteral("secondWrite_confirm")
                                                              : QStringLiteral("secondWrite_cancel")),
            Qt::LeftButton);
    }
    QTRY_COMPARE(m_saved, 1);
    QTRY_VERIFY(!onScreen(page));
    const QList<QJsonObject> all = book().search(kTenant, {});
    // One order more for the first correction, and a second one only when the user agreed to
    // correct again.
    QCOMPARE(all.size(), before.size() + (answer == 1 ? 2 : 1));
    // The order first opened ends cancelled in each row, as it is replaced by its correction.
    QCOMPARE(book().find(kTenant, kValidatedUnpaid)->value("status").toString(), QStringLiteral("CANCELED"));
    qsizetype validated = 0;
    for (const QJsonObject& order : all) {
        // Passes over the orders that existed before and those not validated, such as the first
        // correction once it was itself corrected. What remains must be a single order holding the
        // right lines.
        if (before.contains(order.value("id").toInteger())
            || order.value("status").toString() != u"VALIDATED")
            continue;
        ++validated;
        QList<qint64> lines;
        for (const QJsonValue& line : order.value("orderDetails").toArray())
            lines << line.toObject().value("productId").toInteger();
        QCOMPARE(lines, kept + products);
    }
    QCOMPARE(validated, 1);
    // Remembers the body sent under each key. A key stands for one intended write: sent again with
    // the same body it is a retry, with another body it would be a different write hiding behind
    // the first.
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& r : writes()) {
        const QByteArray key = r.header("Idempotency-Key");
        QVERIFY(!key.isEmpty());
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == r.body, key.constData());
        bodies.insert(key, r.body);
    }
    // The same rule seen from the server, which records the paths where a key came back with a
    // different request.
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// A draft of the same supplier, warehouse, articles and quantities but another price is not the
// creation whose answer was lost: the retry makes the new one, the other stays as it was.
void TestReceiptOrderEditor::anOlderTwinIsNotTakenForTheCreation()
{
    m_f = std::make_unique<PurchaseFixture>();
    // The older draft matches the one typed below in supplier, warehouse, article 20 and quantity
    // 2; only its price, 4 instead of 5, sets it apart. A search after a lost creation could
    // mistake it for the result.
    const QJsonObject twin = book().create(kTenant,
        QJsonObject { { "supplierId", 1 }, { "warehouseId", 1 }, { "applyStamp", true },
            { "orderDetails",
                QJsonArray { QJsonObject { { "productId", 20 }, { "quantity", 2 },
                    { "grossPurchasePriceHt", 4 }, { "tvaRate", 0.19 } } } } });
    // Counted after the twin is made, so one more at the end means exactly one new order.
    const qsizetype before = book().search(kTenant, {}).size();
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/receipt-orders drop")));
    ReceiptOrderDetailPage* page = openNew();
    page->addOrReplaceLine(request(20, 2, 5));
    page->scheduleAutosave();
    advance(1500ms);
    QTRY_VERIFY(!writes().isEmpty());
    // The autosave must have given up before Ctrl+S, so that the manual save is a retry and not a
    // wait for the first attempt.
    QTRY_VERIFY(!page->isSaving());
    press(page, Qt::Key_S);
    QTRY_COMPARE(m_saved, 1);
    // The twin stayed and a single new order joined it. No increase would mean the twin was taken
    // over, and two more would mean the creation was done twice.
    QCOMPARE(book().search(kTenant, {}).size(), before + 1);
    QCOMPARE(book().find(kTenant, twin.value("id").toInteger())->value("orderDetails"),
        twin.value("orderDetails"));
    // The book lists the newest order first, so this is the one the page made.
    const QJsonObject made = book().search(kTenant, {}).first();
    QVERIFY(made.value("id").toInteger() != twin.value("id").toInteger());
    QCOMPARE(made.value("orderDetails").toArray().first().toObject().value("grossPurchasePriceHt").toDouble(),
        5.0);
    // No write may go to the twin's address: an update there would overwrite someone else's draft
    // with these lines.
    for (const standin::HttpRequest& r : writes())
        QVERIFY2(!r.path.startsWith(QStringLiteral("%1/%2").arg(kBase).arg(twin.value("id").toInteger())),
            qPrintable(r.path));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestReceiptOrderEditor::aFailedReadOffersARetry()
{
    m_f = std::make_unique<PurchaseFixture>();
    // The fault spends itself on the first read, so the retry below gets the order from the same
    // address.
    m_f->server.faults().add(standin::Fault { .method = "GET",
        .path = QStringLiteral("/api/receipt-orders/%1").arg(kDraft),
        .kind = standin::FaultKind::status,
        .status = 500 });
    ReceiptOrderDetailPageParams params;
    params.id = kDraft;
    ReceiptOrderDetailPage* page = open(std::move(params));
    // The cast gives both sides the same pointer type, which QCOMPARE requires.
    QTRY_COMPARE(page->scaffold()->shownBody(), static_cast<QWidget*>(page->scaffold()->loadFailure()));
    QTest::mouseClick(page->scaffold()->loadFailure()->retryButton(), Qt::LeftButton);
    QTRY_VERIFY(page->scaffold()->shownBody() == page->scaffold()->scrollArea());
    QVERIFY(!page->lines().isEmpty());
}

void TestReceiptOrderEditor::tenEditsMakeOneAutosaveThenPuts()
{
    ReceiptOrderDetailPage* page = openNew();
    // Ten edits one second apart. Each one starts the 1.5 s wait again, so none of them lives long
    // enough to send a save.
    for (int i = 0; i < 10; ++i) {
        page->addOrReplaceLine(request(20 + i, 1 + i, 5));
        page->scheduleAutosave();
        advance(1000ms);
    }
    QVERIFY(m_f->waitForWhatWasSent());
    QVERIFY(writes().isEmpty());
    // One second has already passed since the last edit; 499 ms more makes 1499, one short of the
    // delay.
    advance(499ms);
    QVERIFY(m_f->waitForWhatWasSent());
    QVERIFY(writes().isEmpty());
    // The 1500th millisecond: the timer fires and the ten edits go as a single creation.
    advance(1ms);
    QTRY_COMPARE(writes().size(), 1);
    QCOMPARE(writes().first().method, QByteArray("POST"));
    // The id comes with the creation's answer, not with the request, so it has to be waited for
    // before the next save can be an update.
    QTRY_VERIFY(page->currentId());
    QTRY_VERIFY(page->draftSavedAt());
    const QJsonObject body = parsed(writes().first().body);
    // Ten different articles, 20 to 29, so nothing was merged and each edit is in the one body.
    QCOMPARE(body.value("orderDetails").toArray().size(), 10);
    QCOMPARE(body.value("stampAmount").toDouble(), 1.0);
    // Removing a line schedules the autosave by itself; the test does not ask for it as it does
    // after adding one.
    page->removeLine(0);
    advance(1500ms);
    QTRY_COMPARE(writes().size(), 2);
    // The draft now has an id, so the change goes as an update of it and not as a second creation.
    QCOMPARE(writeLines().last(), QStringLiteral("PUT /api/receipt-orders/%1").arg(*page->currentId()));
    QVERIFY(page->attachments()); // the documents appear after the first save
    QVERIFY(!page->scanButton() || page->scanButton()->parentWidget() != nullptr);
    // Ctrl+S on a saved draft: PUT, then the page closes.
    press(page, Qt::Key_S);
    QTRY_COMPARE(m_saved, 1);
    // The creation, the autosaved update and this last one: a manual save on a stored draft is
    // sent even though nothing changed since.
    QCOMPARE(writes().size(), 3);
    QCOMPARE(writes().last().method, QByteArray("PUT"));
    QCOMPARE(shownSnackbar(m_window->navigator.currentPage()), QStringLiteral("Brouillon enregistré."));
    QVERIFY(!onScreen(page));
}

// A line at 2.250 HT and 19 % reads 2.678 TTC in the row and the footer, as the server stores it (a
// double product, 2.6774999..., would show 2.677).
void TestReceiptOrderEditor::aLineShowsTheTtcTheServerStores()
{
    ReceiptOrderDetailPage* page = openNew();
    page->addOrReplaceLine(request(20, 1, 2.25));
    // The row is built after the line is added, so it is waited for before its cells are read.
    QTRY_VERIFY(page->findChild<ReceiptOrderLineReadonlyRow*>());
    const QStringList cells = page->findChild<ReceiptOrderLineReadonlyRow*>()->cellTexts();
    // 2.25 x 0.19 = 0.4275, rounded up to 0.428, and 2.25 + 0.428 = 2.678. Only the last three
    // cells are read, so columns may be added before them.
    QCOMPARE(cells.mid(cells.size() - 3), (QStringList { "2.678", "2.250", "2.678" }));
    QTRY_COMPARE(page->scaffold()->totalsBar()->totals().totalTtc, 2.678);

    page->scheduleAutosave();
    advance(1500ms);
    QTRY_VERIFY(page->currentId());
    const std::optional<QJsonObject> stored = book().find(kTenant, *page->currentId());
    QVERIFY(stored);
    // The stored line must give the amount the row showed before the save; otherwise the figure
    // would change under the user's eyes once saved.
    QCOMPARE(stored->value("orderDetails").toArray().first().toObject().value("totalTtc").toDouble(), 2.678);
    QCOMPARE(stored->value("totalTva").toDouble(), 0.428);
}

void TestReceiptOrderEditor::leavingWithAnAutosavePendingSavesFirst_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("saved"); // a first autosave went before the last line
    // Four ways of leaving, each with a draft already stored and with one never saved, which makes
    // eight rows. Each must go through the same save first.
    for (const char* way : { "back arrow", "Escape", "Alt+Left", "navigator back" }) {
        QTest::newRow(qPrintable(QStringLiteral("%1, a saved draft").arg(way)))
            << QString::fromLatin1(way) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, a new draft").arg(way)))
            << QString::fromLatin1(way) << false;
    }
}

// "Lait ×6" added half a second before the page is left is on the server: the page saves first.
void TestReceiptOrderEditor::leavingWithAnAutosavePendingSavesFirst()
{
    QFETCH(QString, way);
    QFETCH(bool, saved);
    ReceiptOrderDetailPage* page = openNew();
    page->addOrReplaceLine(request(20, 4, 0.5));
    page->scheduleAutosave();
    // With a first save done, the last line leaves as an update; without it, the creation carries
    // both lines.
    if (saved) {
        advance(1500ms);
        QTRY_VERIFY(page->currentId());
    }
    QTRY_VERIFY(!m_f->server.requests().isEmpty());
    page->addOrReplaceLine(request(21, 6, 1.2));
    page->scheduleAutosave();
    // Only a third of the autosave delay has passed since the last line, so its timer is still
    // pending when the page is left.
    advance(500ms);
    // The writes so far: one when a first save was made, none otherwise. Leaving must add exactly
    // one.
    const int before = int(writes().size());

    // Leaving deletes the page. The guarded pointer becomes null then, which the test waits for
    // below, where a plain one would dangle.
    QPointer<ReceiptOrderDetailPage> shown = page;
    Navigator& navigator = m_window->navigator;
    if (way == u"back arrow")
        Navigator::backButtonOf(page)->click();
    else if (way == u"Escape")
        QTest::keyClick(page->scaffold()->scrollArea(), Qt::Key_Escape);
    else if (way == u"Alt+Left")
        QTest::keyClick(page->scaffold()->scrollArea(), Qt::Key_Left, Qt::AltModifier);
    else
        navigator.maybePop();
    QTRY_VERIFY(!onScreen(shown));
    // One write and no more: the pending autosave is carried out on the way, not sent a second
    // time by its timer.
    QCOMPARE(writes().size(), before + 1);
    QTRY_VERIFY(!shown);
    // The server's draft holds both lines.
    int drafts = 0;
    for (const QJsonObject& order : book().search(kTenant, {})) {
        const QJsonArray lines = order.value("orderDetails").toArray();
        // Finds the order by the last line added, article 21. The id may stand on the line or
        // inside its product, so both places are read.
        const bool mine = std::any_of(lines.cbegin(), lines.cend(), [](const QJsonValue& line) {
            const QJsonObject l = line.toObject();
            return l.value("productId").toInteger() == 21
                || l.value("product").toObject().value("id").toInteger() == 21;
        });
        if (mine) {
            ++drafts;
            QCOMPARE(lines.size(), 2);
        }
    }
    // Exactly one draft holds the line: none would mean it was lost, two that leaving created the
    // document again.
    QCOMPARE(drafts, 1);
    // Nothing is sent afterwards: the timer went with the page.
    advance(3000ms);
    // Twice the autosave delay has gone by and the count has not moved, so no timer outlived the
    // page.
    QCOMPARE(writes().size(), before + 1);
}

void TestReceiptOrderEditor::leavingWithAnAutosaveInFlightSavesWhatFollowed_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("lineSince"); // a line added while the creation is on its way
    for (const char* way : { "back arrow", "Escape" }) {
        QTest::newRow(qPrintable(QStringLiteral("%1, nothing since").arg(way)))
            << QString::fromLatin1(way) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, a line since").arg(way)))
            << QString::fromLatin1(way) << true;
    }
}

// The autosave's creation is still waiting for its answer when the page is left: the page stays
// until it is answered, then what was added meanwhile goes as that draft's update, and one draft
// on the server holds every line.
void TestReceiptOrderEditor::leavingWithAnAutosaveInFlightSavesWhatFollowed()
{
    QFETCH(QString, way);
    QFETCH(bool, lineSince);
    m_f = std::make_unique<PurchaseFixture>();
    // The server takes the creation but keeps its answer back for a while, which leaves time to
    // edit and to leave the page in between.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/receipt-orders hold=1")));
    ReceiptOrderDetailPage* page = openNew();
    page->addOrReplaceLine(request(20, 4, 0.5));
    page->scheduleAutosave();
    advance(1500ms);
    QTRY_COMPARE(writes().size(), 1); // the creation, its answer held
    // The added line is not part of the creation already sent. It can go only as an update, and
    // that needs the id the held answer will bring.
    if (lineSince) {
        page->addOrReplaceLine(request(21, 6, 1.2));
        page->scheduleAutosave();
        advance(500ms);
    }
    QPointer<ReceiptOrderDetailPage> shown = page;
    if (way == u"back arrow")
        Navigator::backButtonOf(page)->click();
    else
        QTest::keyClick(page->scaffold()->scrollArea(), Qt::Key_Escape);
    // Checked at once, without waiting: the page must not have closed on the key or the click
    // itself.
    QVERIFY(onScreen(shown)); // held while its save is on its way
    QTRY_VERIFY(!shown);
    const QStringList sent = writeLines();
    QCOMPARE(sent.first(), QStringLiteral("POST /api/receipt-orders"));
    // However the page was left, the document was created once; sending the line with a second
    // creation would leave two drafts.
    QCOMPARE(sent.count(QStringLiteral("POST /api/receipt-orders")), 1);
    int drafts = 0;
    for (const QJsonObject& order : book().search(kTenant, {})) {
        const QJsonArray lines = order.value("orderDetails").toArray();
        const bool mine = std::any_of(lines.cbegin(), lines.cend(), [](const QJsonValue& line) {
            const QJsonObject l = line.toObject();
            return l.value("productId").toInteger() == 20
                || l.value("product").toObject().value("id").toInteger() == 20;
        });
        if (mine) {
            ++drafts;
            // The creation carried article 20 alone, so a count of 2 proves that the later line
            // followed as an update.
            QCOMPARE(lines.size(), lineSince ? 2 : 1);
        }
    }
    QCOMPARE(drafts, 1);
}

void TestReceiptOrderEditor::aSaveFailingOnTheWayOutAsks()
{
    ReceiptOrderDetailPage* page = openNew();
    page->addOrReplaceLine(request(20, 4, 0.5));
    page->scheduleAutosave();
    advance(500ms);
    // Set before leaving, so the save on the way out is refused. The refusal has to last for both
    // attempts below, as the second one must ask again.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/receipt-orders status=422 0")));
    Navigator::backButtonOf(page)->click();
    QDialog* ask = nullptr;
    // The question is a child of the window, so it is looked up there; the lookup is repeated
    // because it opens only once the refusal has come back.
    QTRY_VERIFY(
        (ask = m_window->navigator.window()->findChild<QDialog*>(QStringLiteral("unsavedEditsConfirm"))));
    // "Rester": the page and what was typed stay.
    QTest::mouseClick(
        ask->findChild<QPushButton*>(QStringLiteral("unsavedEditsConfirm_cancel")), Qt::LeftButton);
    // The first dialog must be gone before leaving again, or the next lookup would find it in
    // place of the new one.
    QTRY_VERIFY(!m_window->navigator.window()->findChild<QDialog*>(QStringLiteral("unsavedEditsConfirm")));
    QVERIFY(onScreen(page));
    // Staying keeps the unsaved line, so the user can mend what was refused and save again.
    QCOMPARE(page->lines().size(), 1);
    // Asked again, "Quitter sans enregistrer" leaves without it.
    page->scheduleAutosave();
    Navigator::backButtonOf(page)->click();
    QTRY_VERIFY(
        (ask = m_window->navigator.window()->findChild<QDialog*>(QStringLiteral("unsavedEditsConfirm"))));
    QTest::mouseClick(
        ask->findChild<QPushButton*>(QStringLiteral("unsavedEditsConfirm_confirm")), Qt::LeftButton);
    // Leaving without saving closes the page although the server still refuses the draft.
    QTRY_VERIFY(!onScreen(page));
}

void TestReceiptOrderEditor::aManualSaveDuringAHeldAutosaveWaitsAndPuts()
{
    m_f = std::make_unique<PurchaseFixture>();
    // Holds the answer of the first creation, so the manual save arrives while the autosave is
    // still under way.
    m_f->server.faults().add(
        standin::Fault { .method = "POST", .path = kBase, .kind = standin::FaultKind::hold, .seconds = 1 });
    ReceiptOrderDetailPage* page = openNew();
    page->addOrReplaceLine(request(20, 2, 5));
    page->scheduleAutosave();
    advance(1500ms);
    QTRY_COMPARE(writes().size(), 1); // the POST, its answer held
    // Typed after the creation left, so the autosave cannot contain it; only the manual save can.
    page->addOrReplaceLine(request(21, 1, 3));
    press(page, Qt::Key_S);
    // A single report of a save: the autosave makes none, and the manual one reports after its own
    // update is done.
    QTRY_COMPARE(m_saved, 1);
    const QStringList sent = writeLines();
    // Two writes in sequence. Without waiting for the first answer, the page would have no id and
    // would send a second creation.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0), QStringLiteral("POST /api/receipt-orders"));
    QVERIFY(sent.at(1).startsWith(u"PUT /api/receipt-orders/"));
    // The update carries the whole document, the line already stored and the new one, not just the
    // difference.
    QCOMPARE(parsed(writes().at(1).body).value("orderDetails").toArray().size(), 2);
}

// The editor's writes with their answers lost or refused by the server: one receipt order on the
// server holding every line, validated once, and the page showing how it stands.
void TestReceiptOrderEditor::aLostAnswerWritesOnce_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("validating"); // else Ctrl+S after the autosave
    QTest::addColumn<int>("presses"); // until the page closes
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("lineSince"); // a line added after the autosave

    // The server makes the draft but the connection is cut before its answer, so the page does not
    // learn the id.
    const QString create = QStringLiteral("POST /api/receipt-orders reset");
    const QString post = QStringLiteral("POST /api/receipt-orders/*/post reset");
    // A lost creation leaves no id to read, so the page looks for its draft through the search;
    // this fault takes that way from it too.
    const QString unread = QStringLiteral("POST /api/receipt-orders/search status=503");
    QTest::newRow("the autosave's creation lost: read back")
        << QStringList { create } << false << 1 << "DRAFT" << true;
    // Ctrl+S repeats the creation under the same key and body, which gives back the draft already
    // made, then sends the added line as an update. Putting the new line into the repeated
    // creation would use one key for two bodies.
    QTest::newRow("creation and read-back lost: the next save, same key")
        << QStringList { create, unread } << false << 1 << "DRAFT" << true;
    QTest::newRow("creation and read-back lost, nothing added: the next save replays it")
        << QStringList { create, unread } << false << 1 << "DRAFT" << false;
    QTest::newRow("creation and read-back lost, then the update's answer lost too")
        << QStringList { create, unread, QStringLiteral("PUT /api/receipt-orders/* reset 1"),
               QStringLiteral("GET /api/receipt-orders/* status=503 1") }
        << false << 2 << "DRAFT" << true;
    // The validation did happen. Reading the order finds it validated, so one press is enough and
    // the page closes as after a normal answer.
    QTest::newRow("the validation lost: read back")
        << QStringList { post } << true << 1 << "VALIDATED" << true;
    QTest::newRow("validation and read-back lost: validated once")
        << QStringList { post, QStringLiteral("GET /api/receipt-orders/* status=503") } << true << 2
        << "VALIDATED" << true;
    // The creation was refused before anything was made, so validating has to create the draft
    // first, still under the key of the failed attempt, and then post it.
    QTest::newRow("5xx before the autosave's creation: Valider creates it")
        << QStringList { QStringLiteral("POST /api/receipt-orders status=503") } << true << 1 << "VALIDATED"
        << true;
}

void TestReceiptOrderEditor::aLostAnswerWritesOnce()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, validating);
    QFETCH(int, presses);
    QFETCH(QString, status);
    QFETCH(bool, lineSince);
    m_f = std::make_unique<PurchaseFixture>();
    // Counted before the page opens, so the final count shows how many orders the whole exchange
    // made.
    const qsizetype before = book().search(kTenant, {}).size();
    for (const QString& fault : faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    ReceiptOrderDetailPage* page = openNew();
    page->addOrReplaceLine(request(20, 2, 5));
    page->scheduleAutosave();
    advance(1500ms);
    QTRY_VERIFY(!writes().isEmpty());
    QTRY_VERIFY(!page->isSaving());
    // Added after the autosave has settled, without scheduling another, so it waits on the page
    // for the next press.
    if (lineSince)
        page->addOrReplaceLine(request(21, 1, 3));
    // The counter hides the helper of the same name, which is why the call inside is written with
    // the class name in front.
    for (int press = 1; press <= presses; ++press) {
        if (validating)
            QTest::mouseClick(page->scaffold()->totalsBar()->validateButton(), Qt::LeftButton);
        else
            TestReceiptOrderEditor::press(page, Qt::Key_S);
        // Only a press before the last one is expected to end unconfirmed: the page stays open and
        // says so. The last press must close it, and that is checked after the loop.
        if (press < presses) {
            QTRY_VERIFY(!page->isSaving());
            QTRY_VERIFY(!shownSnackbar(page).isEmpty());
            // The user is told what to do, not shown a raw address from the network error.
            QVERIFY(!shownSnackbar(page).contains(QStringLiteral("http")));
            QVERIFY2(shownSnackbar(page).contains(QStringLiteral("n'est pas confirm")),
                qPrintable(shownSnackbar(page)));
            QVERIFY(onScreen(page));
        }
    }
    QTRY_COMPARE(m_saved, 1);
    const QList<QJsonObject> all = book().search(kTenant, {});
    QCOMPARE(all.size(), before + 1);
    const QJsonObject stored = all.first(); // newest first
    QCOMPARE(stored.value("status").toString(), status);
    QList<qint64> products;
    for (const QJsonValue& line : stored.value("orderDetails").toArray())
        products << line.toObject().value("productId").toInteger();
    // Lines are compared in their order, so one that was doubled, lost or moved would show.
    QCOMPARE(products, lineSince ? QList<qint64>({ 20, 21 }) : QList<qint64>({ 20 }));
    qsizetype posts = 0;
    // Adds 1 for each request that asks for a validation, as a true comparison counts as 1.
    for (const standin::HttpRequest& r : writes())
        posts += r.path.endsWith(u"/post");
    QCOMPARE(posts > 0, validating);
    // Every creation went under one key, and no key with two bodies.
    QList<QByteArray> keys;
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& r : writes()) {
        const QByteArray key = r.header("Idempotency-Key");
        // Gathers the distinct keys of the creations only; updates and validations have their own.
        if (r.method == "POST" && r.path == kBase && !keys.contains(key))
            keys << key;
        // Looks at each write of the log: a key seen before must come with the very same bytes.
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == r.body, key.constData());
        bodies.insert(key, r.body);
    }
    // One key for the document's creation however often it was sent; with a second key the server
    // could not recognise the retry and would make another draft.
    QCOMPARE(keys.size(), 1);
    QVERIFY(!keys.first().isEmpty());
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestReceiptOrderEditor::aLineAfterALostValidationIsNeverDropped_data()
{
    QTest::addColumn<QStringList>("faults"); // on the first "Valider"
    QTest::addColumn<bool>("lineSince"); // a line added before "Valider" again
    QTest::addColumn<int>("validatedLines"); // what the BE validated holds
    QTest::addColumn<bool>("closes"); // else it shows the BE as stored and names what was not kept

    // The server validates, but the answer is cut and the read that would reveal it fails, so the
    // page still shows a draft.
    const QStringList lostUnread { QStringLiteral("POST /api/receipt-orders/*/post reset"),
        QStringLiteral("GET /api/receipt-orders/* status=503") };
    // The validation is refused before it is done, so the order really is still a draft. To the
    // page this looks the same as the case above until it asks again.
    const QStringList refusedBefore { QStringLiteral("POST /api/receipt-orders/*/post status=503") };
    // The order was validated with one line. The second can no longer join it, so the page stays
    // open to say so instead of closing on a success.
    QTest::newRow("validated before the line: shown as stored, the line named")
        << lostUnread << true << 1 << false;
    QTest::newRow("validated, nothing typed since: closes") << lostUnread << false << 1 << true;
    // The draft can still change, so the new line is saved first and the order is validated with
    // both.
    QTest::newRow("not validated yet: the draft takes the line, then validated")
        << refusedBefore << true << 2 << true;
}

// The validation's answer lost and its read-back failing, then a line typed: the line is never
// sent into a refusal without a word, and "Valider" again never says "Bon validé" over a BE that
// lacks it. The server validated first: the page shows the BE it holds, read-only, and says that
// the change is not on it; it had not: the line is saved, then the BE validated under the same key.
void TestReceiptOrderEditor::aLineAfterALostValidationIsNeverDropped()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, lineSince);
    QFETCH(int, validatedLines);
    QFETCH(bool, closes);
    m_f = std::make_unique<PurchaseFixture>();
    // The draft is stored before any fault is set, so the faults hit the validation and its
    // read-back only.
    ReceiptOrderDetailPage* page = savedDraft();
    QVERIFY(page);
    for (const QString& fault : faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    QTest::mouseClick(page->scaffold()->totalsBar()->validateButton(), Qt::LeftButton);
    QTRY_VERIFY(!page->isSaving());
    QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("La validation n'est pas confirmée")));
    // The updates sent so far, counted to show that the autosave adds none while the validation is
    // in doubt.
    const qsizetype putsBefore
        = std::ranges::count_if(writes(), [](const standin::HttpRequest& r) { return r.method == "PUT"; });
    // A line typed while the outcome is unknown: its autosave falls due after 1.5 s, but an update
    // might hit an order already validated, so the page holds it back and tells the user.
    if (lineSince) {
        page->addOrReplaceLine(request(21, 1, 3));
        page->scheduleAutosave();
        advance(1500ms);
        // Kept on the page and said, not sent into a refusal.
        QTRY_VERIFY(
            shownSnackbar(page).startsWith(QStringLiteral("La validation précédente n'est pas confirmée")));
        QVERIFY(m_f->waitForWhatWasSent());
        QCOMPARE(
            std::ranges::count_if(writes(), [](const standin::HttpRequest& r) { return r.method == "PUT"; }),
            putsBefore);
    }
    // The second press first finds out how the earlier validation ended, and only then decides
    // what becomes of the line.
    QTest::mouseClick(page->scaffold()->totalsBar()->validateButton(), Qt::LeftButton);
    // The save is reported in each row, also where the page stays open, since the order did get
    // validated.
    QTRY_COMPARE(m_saved, 1);
    const QJsonObject stored = book().search(kTenant, {}).first();
    QCOMPARE(stored.value("status").toString(), QStringLiteral("VALIDATED"));
    QCOMPARE(stored.value("orderDetails").toArray().size(), validatedLines);
    if (closes) {
        QTRY_VERIFY(!onScreen(page));
    } else {
        QVERIFY(onScreen(page));
        QCOMPARE(shownSnackbar(page),
            QStringLiteral("Bon validé tel qu'il était enregistré ; les modifications faites depuis ne sont "
                           "pas enregistrées."));
        QVERIFY(page->isReadonly());
        // The added line is gone from the page as well: what is shown is the order of one line
        // that the server validated.
        QCOMPARE(page->lines().size(), validatedLines); // the BE as stored
    }
    qsizetype posts = 0;
    QByteArray key;
    // However many times the validation was sent, the key is that of the first attempt, so the
    // server can answer a repeat without validating twice.
    for (const standin::HttpRequest& r : writes()) {
        if (!r.path.endsWith(u"/post"))
            continue;
        ++posts;
        QVERIFY(key.isEmpty() || key == r.header("Idempotency-Key"));
        key = r.header("Idempotency-Key");
    }
    QVERIFY(posts >= 1);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// "Valider" whose answer is lost while the server still works on it: pressed again meanwhile, the
// 409 IDEMPOTENCY_KEY_IN_PROGRESS says to wait and retry, the BE stays a draft on the page; once
// the server is done, the retry under the same key is given the validation: one BE validated.
void TestReceiptOrderEditor::aValidationStillRunningIsWaitedFor()
{
    m_f = std::make_unique<PurchaseFixture>();
    ReceiptOrderDetailPage* page = savedDraft();
    QVERIFY(page);
    // The server keeps the validation running until the test releases it, while the page gets no
    // answer in the meantime.
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST /api/receipt-orders/*/post wait=3600")));
    QTest::mouseClick(page->scaffold()->totalsBar()->validateButton(), Qt::LeftButton);
    QTRY_VERIFY(!page->isSaving());
    QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("La validation n'est pas confirmée")));
    // Makes sure that the request really is waiting on the server; otherwise the next press would
    // test another case.
    QCOMPARE(m_f->server.waitingCount(), 1);

    // Sent under the same key while the first is still at work, so the server answers that it is
    // in progress instead of starting a second validation.
    QTest::mouseClick(page->scaffold()->totalsBar()->validateButton(), Qt::LeftButton);
    QTRY_VERIFY(shownSnackbar(page).startsWith(QStringLiteral("Le serveur traite encore l'envoi précédent")));
    QTRY_VERIFY(!page->isSaving());
    QVERIFY(onScreen(page));
    // Neither press has reported a save: an unfinished validation must not be announced as done.
    QCOMPARE(m_saved, 0);

    // Lets the one waiting validation finish. From here on the order is validated, though the page
    // has not been told.
    QCOMPARE(m_f->server.releaseWaits(), 1);
    QTest::mouseClick(page->scaffold()->totalsBar()->validateButton(), Qt::LeftButton);
    QTRY_COMPARE(m_saved, 1);
    QTRY_VERIFY(!onScreen(page));
    QCOMPARE(book().search(kTenant, {}).first().value("status").toString(), QStringLiteral("VALIDATED"));
    QList<QByteArray> keys;
    for (const standin::HttpRequest& r : writes())
        if (r.path.endsWith(u"/post"))
            keys << r.header("Idempotency-Key");
    // The retry after the release may settle it by the draft's save refused and the BE read
    // validated, without a third POST: every one went under the first key.
    QVERIFY(keys.size() >= 2);
    // As many uses of the first key as there were validations sent, which means that no other key
    // was used.
    QCOMPARE(keys.count(keys.first()), keys.size());
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestReceiptOrderEditor::aLostUpdateIsReadBack_data()
{
    QTest::addColumn<QStringList>("faults"); // on Ctrl+S's update
    QTest::addColumn<bool>("unconfirmed"); // said so, and Ctrl+S again
    QTest::addColumn<double>("discount"); // the added line's, in percent

    // The update was stored and only its answer lost. The read-back finds the page's lines there,
    // so the save counts as done without a second request.
    QTest::newRow("reset, read back saved")
        << QStringList { "PUT /api/receipt-orders/* reset" } << false << 0.0;
    // The read-back fails too, so the page cannot say that the draft is saved. It asks for another
    // try, which goes under the same key.
    QTest::newRow("reset and unread, Ctrl+S again under its key")
        << QStringList { "PUT /api/receipt-orders/* reset", "GET /api/receipt-orders/* status=503" } << true
        << 0.0;
    // Nothing was stored this time: the read-back finds the draft without the new line, and the
    // second Ctrl+S stores it.
    QTest::newRow("a 503 before the update, Ctrl+S again under its key")
        << QStringList { "PUT /api/receipt-orders/* status=503" } << true << 0.0;
    // The server works the discount's amount out again: what it keeps as sent is the rate.
    QTest::newRow("reset, a line with a discount read back saved")
        << QStringList { "PUT /api/receipt-orders/* reset" } << false << 10.0;
    // A rate with a fraction: 12.5 % must come back as 0.125 for the line to be recognised as the
    // one sent.
    QTest::newRow("a 503, a line with a discount: Ctrl+S again")
        << QStringList { "PUT /api/receipt-orders/* status=503" } << true << 12.5;
}

// A draft's save whose answer is lost is read back: saved, the page says so and closes, never
// "réessayez" over a saved draft; unconfirmed, Ctrl+S sends the same body under its key.
void TestReceiptOrderEditor::aLostUpdateIsReadBack()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, unconfirmed);
    QFETCH(double, discount);
    m_f = std::make_unique<PurchaseFixture>();
    // A draft of its own with one known line, so the expected content does not depend on the demo
    // orders.
    const QJsonObject created = book().create(kTenant,
        QJsonObject { { "supplierId", 2 }, { "warehouseId", 1 },
            { "orderDetails",
                QJsonArray { QJsonObject {
                    { "productId", 5 }, { "quantity", 2 }, { "grossPurchasePriceHt", 10 } } } } });
    const qint64 id = created.value("id").toInteger();
    ReceiptOrderDetailPage* page = openId(id);
    // The second line, the only difference between the page and the stored draft. Finding it in
    // the read-back is what tells a save that went through from one that did not.
    page->addOrReplaceLine(request(6, 3, 4, 19, discount));
    // Set after the page has loaded, or the failing GET would hit the opening instead of the
    // read-back.
    for (const QString& fault : faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    press(page, Qt::Key_S);
    if (unconfirmed) {
        QTRY_VERIFY(
            shownSnackbar(page).contains(QStringLiteral("Le brouillon n'est pas confirmé : réessayez")));
        QVERIFY(onScreen(page));
        QCOMPARE(m_saved, 0);
        press(page, Qt::Key_S);
    }
    QTRY_COMPARE(m_saved, 1);
    QCOMPARE(shownSnackbar(m_window->navigator.currentPage()), QStringLiteral("Brouillon enregistré."));
    const QList<QJsonObject> all = book().search(kTenant, {});
    // Looked up by id and not taken as the newest, since the draft is updated here and not
    // created.
    const auto stored = std::find_if(
        all.cbegin(), all.cend(), [id](const QJsonObject& o) { return o.value("id").toInteger() == id; });
    QVERIFY(stored != all.cend());
    QCOMPARE(stored->value("orderDetails").toArray().size(), 2);
    // The page sends a rate and the entry takes a percentage, hence the division: 10 is stored as
    // 0.1.
    QCOMPARE(stored->value("orderDetails").toArray().at(1).toObject().value("discountRate").toDouble(),
        discount / 100);
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kBase + "/" + QString::number(id), "PUT");
    // One update when the read-back settled the matter, two when the user had to press again.
    QCOMPARE(sent.size(), unconfirmed ? 2 : 1);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // The repeat keeps the first key, so the server can recognise the update if it had gone
    // through.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestReceiptOrderEditor::aLoadedStampedDraftKeepsItsAmount()
{
    m_f = std::make_unique<PurchaseFixture>();
    // A stamp of 0.6, set on the document itself, which must survive whatever the settings give to
    // new documents.
    const QJsonObject created = book().create(kTenant,
        QJsonObject { { "supplierId", 2 }, { "warehouseId", 1 }, { "applyStamp", true },
            { "stampAmount", 0.6 },
            { "orderDetails",
                QJsonArray { QJsonObject {
                    { "productId", 5 }, { "quantity", 2 }, { "grossPurchasePriceHt", 10 } } } } });
    // Checks the starting point: had the book not kept the amount, the rest of the test would
    // prove nothing.
    QCOMPARE(created.value("stampAmount").toDouble(), 0.6);
    ReceiptOrderDetailPage* page = openId(created.value("id").toInteger());
    QCOMPARE(page->scaffold()->totalsBar()->totals().stampAmount, 0.6);
    page->addOrReplaceLine(request(6, 1, 4));
    page->scheduleAutosave();
    advance(1500ms);
    QTRY_COMPARE(writes().size(), 1);
    QCOMPARE(writes().first().method, QByteArray("PUT"));
    // The autosave sends the document's own stamp back. Sending the amount of the settings would
    // change the total of a draft the user only added a line to.
    QCOMPARE(parsed(writes().first().body).value("stampAmount").toDouble(), 0.6);
}

void TestReceiptOrderEditor::aValidationFailingAfterTheCreateIsRetriedOnThatId()
{
    m_f = std::make_unique<PurchaseFixture>();
    // Fails the validation once. The creation before it goes through, so the document exists as a
    // draft when the error comes.
    m_f->server.faults().add(standin::Fault { .method = "POST",
        .path = kBase + QStringLiteral("/*/post"),
        .kind = standin::FaultKind::status,
        .status = 500 });
    ReceiptOrderDetailPage* page = openNew();
    page->addOrReplaceLine(request(20, 2, 5));
    QTest::mouseClick(page->scaffold()->totalsBar()->validateButton(), Qt::LeftButton);
    // The creation and the refused validation, both sent by a single press on a document never
    // saved before.
    QTRY_VERIFY(!page->isSaving() && writes().size() == 2);
    // A 5xx leaves the outcome unknown: the draft read back is not validated, the key waits.
    QTRY_COMPARE(shownSnackbar(page),
        QStringLiteral(
            "Erreur 500 simulée par le serveur de démonstration. La validation n'est pas confirmée : "
            "réessayez, ce ne sera pas fait deux fois."));
    QVERIFY(onScreen(page));
    // The id from the creation is kept on the page, so the retry works on that draft and does not
    // create another.
    const qint64 id = *page->currentId();
    QTest::mouseClick(page->scaffold()->totalsBar()->validateButton(), Qt::LeftButton);
    QTRY_COMPARE(m_saved, 1);
    // The retry saves the draft again, then validates it: creation, validation, update,
    // validation, all on one id.
    QCOMPARE(writeLines(),
        QStringList({ QStringLiteral("POST /api/receipt-orders"),
            QStringLiteral("POST /api/receipt-orders/%1/post").arg(id),
            QStringLiteral("PUT /api/receipt-orders/%1").arg(id),
            QStringLiteral("POST /api/receipt-orders/%1/post").arg(id) }));
    QCOMPARE(book().find(kTenant, id)->value("status").toString(), QStringLiteral("VALIDATED"));
    // Writes 1 and 3 are the two validations. They share a key because the first one's outcome was
    // unknown and the second is its retry.
    QCOMPARE(writes().at(3).header("Idempotency-Key"), writes().at(1).header("Idempotency-Key"));
    QVERIFY(!writes().at(1).header("Idempotency-Key").isEmpty());
}

void TestReceiptOrderEditor::ctrlEnterValidatesAndCloses_data()
{
    QTest::addColumn<bool>("toFirst");
    QTest::newRow("closes this page") << false;
    QTest::newRow("back to the first page") << true;
}

void TestReceiptOrderEditor::ctrlEnterValidatesAndCloses()
{
    QFETCH(bool, toFirst);
    m_f = std::make_unique<PurchaseFixture>();
    // The window is built by hand to have a page between the list and the editor: the two rows
    // differ only in whether that page is still there at the end.
    m_window = std::make_unique<NavigatorWindow>(std::make_unique<QLabel>(QStringLiteral("liste")), 1366);
    m_window->navigator.push(std::make_unique<QLabel>(QStringLiteral("revue")));
    ReceiptOrderDetailPageParams params;
    params.id = kDraft;
    params.popToFirstAfterValidation = toFirst;
    params.onSaved = [this] { ++m_saved; };
    auto owned = std::make_unique<ReceiptOrderDetailPage>(*m_f->container, std::move(params));
    ReceiptOrderDetailPage* page = owned.get();
    m_window->navigator.push(std::move(owned));
    QTRY_VERIFY(!page->isLoading());
    // The keypad's Enter, while other tests use the main Return key; both must validate.
    press(page, Qt::Key_Enter);
    QTRY_COMPARE(m_saved, 1);
    // The draft is saved before it is validated even though nothing was changed.
    QCOMPARE(writeLines(),
        QStringList({ QStringLiteral("PUT /api/receipt-orders/%1").arg(kDraft),
            QStringLiteral("POST /api/receipt-orders/%1/post").arg(kDraft) }));
    // Three pages were stacked. Closing the editor alone leaves 2, going back to the first leaves
    // 1.
    QCOMPARE(m_window->navigator.depth(), toFirst ? 1 : 2);
    QCOMPARE(
        shownSnackbar(m_window->navigator.currentPage()), QStringLiteral("Bon validé. Stock mis à jour."));
}

void TestReceiptOrderEditor::anAnswerAfterAnotherPageOpenedClosesNothing()
{
    m_f = std::make_unique<PurchaseFixture>();
    // Holds the save's answer long enough for another page to open over the editor.
    m_f->server.faults().add(
        standin::Fault { .method = "POST", .path = kBase, .kind = standin::FaultKind::hold, .seconds = 1 });
    ReceiptOrderDetailPage* page = openNew();
    page->addOrReplaceLine(request(20, 2, 5));
    press(page, Qt::Key_S);
    QTRY_COMPARE(writes().size(), 1);
    // The navigator owns the label; the plain pointer only serves the comparison at the end.
    auto* other = new QLabel(QStringLiteral("autre page"));
    m_window->navigator.push(std::unique_ptr<QWidget>(other));
    // The save is still reported although its page is no longer in front.
    QTRY_COMPARE(m_saved, 1);
    // Closing after the answer must concern the editor only: popping whatever is on top would take
    // away the page the user has just opened.
    QCOMPARE(m_window->navigator.currentPage(), static_cast<QWidget*>(other));
}

void TestReceiptOrderEditor::badInputSendsNothing_data()
{
    // Which defect the test puts in: 0 no supplier, 1 no line, 2 a line without article, 3 a price
    // of zero.
    QTest::addColumn<int>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("no supplier") << 0 << "Fournisseur et dépôt sont obligatoires";
    QTest::newRow("no line") << 1 << "Veuillez ajouter au moins un article";
    QTest::newRow("an empty line") << 2 << "Sélectionnez un article pour chaque ligne.";
    QTest::newRow("a zero price") << 3
                                  << "Impossible de valider ce bon d'entrée. 1 produit(s) ont un prix "
                                     "d'achat à 0 DT. Renseignez leur prix "
                                     "avant de continuer.";
}

void TestReceiptOrderEditor::badInputSendsNothing()
{
    QFETCH(int, what);
    QFETCH(QString, message);
    ReceiptOrderDetailPage* page = openNew();
    if (what == 0) {
        page->values()->fournisseur.reset();
        page->addOrReplaceLine(request(20, 2, 5));
    } else if (what == 2) {
        page->addOrReplaceLine(request(20, 2, 5));
        // Ctrl+N adds a line with no article chosen, shown as a dash; a good line stands before
        // it, so only the empty one can be the cause.
        press(page, Qt::Key_N);
        QCOMPARE(page->rows().last()->articleLabel()->text(), QStringLiteral("—"));
    } else if (what == 3) {
        // A price of 5 with a discount of 100 % makes a cost of 0: the check looks at the cost
        // after discount.
        page->addOrReplaceLine(request(20, 2, 5, 19, 100));
    }
    // The same checks guard saving and validating, so each defect is tried with Ctrl+S and then
    // with validate().
    for (int shortcut : { 0, 1 }) {
        if (shortcut == 0)
            press(page, Qt::Key_S);
        else
            page->validate();
        QTRY_COMPARE(shownSnackbar(page), message);
    }
    // Past the autosave delay, in case an edit above has scheduled one.
    advance(2s);
    QVERIFY(m_f->waitForWhatWasSent());
    if (what == 0 || what == 1)
        QVERIFY(writes().isEmpty()); // the autosave sends nothing either
    QVERIFY(onScreen(page));
}

void TestReceiptOrderEditor::aRefusedSaveKeepsThePage()
{
    m_f = std::make_unique<PurchaseFixture>();
    // A refusal by the server, unlike a 5xx: it is known that nothing was saved, so the page gives
    // the reason and does not speak of an unconfirmed save.
    m_f->server.faults().add(standin::Fault {
        .method = "POST", .path = kBase, .kind = standin::FaultKind::status, .status = 400 });
    ReceiptOrderDetailPage* page = openNew();
    page->addOrReplaceLine(request(20, 2, 5));
    press(page, Qt::Key_S);
    // The server's own explanation follows a fixed beginning, so the user learns why the save was
    // refused.
    QTRY_COMPARE(
        shownSnackbar(page), QStringLiteral("Erreur enregistrement : ") + standin::Fault::statusDetail(400));
    QVERIFY(onScreen(page));
    QCOMPARE(page->lines().size(), 1);
    QCOMPARE(m_saved, 0);
    // No id was taken: the next save must still be a creation.
    QVERIFY(!page->currentId());
}

void TestReceiptOrderEditor::anUnreadableDateFailsTheSave()
{
    ReceiptOrderDetailPage* page = openNew();
    page->addOrReplaceLine(request(20, 2, 5));
    // Put into the values directly, as a date typed by hand would be.
    page->values()->date = QStringLiteral("14/03/2025");
    press(page, Qt::Key_S);
    QTRY_COMPARE(shownSnackbar(page),
        QStringLiteral("Erreur enregistrement : Date illisible « 14/03/2025 » : saisissez-la sous la forme "
                       "AAAA-MM-JJ."));
    // The date is read while the document is prepared, so the failure comes before anything is
    // sent.
    QVERIFY(writes().isEmpty());
    QVERIFY(onScreen(page));
}

void TestReceiptOrderEditor::linesReplacedOrAppended()
{
    ReceiptOrderDetailPage* page = openNew();
    page->addOrReplaceLine(request(20, 2, 5));
    page->addOrReplaceLine(request(21, 1, 3));
    // Article 20 again, without batch or link: it takes the place of the first line with quantity
    // 9, not 2 + 9 = 11, and the count stays at 2.
    page->addOrReplaceLine(request(20, 9, 6));
    QCOMPARE(page->lines().size(), 2);
    QCOMPARE(page->lines().first().quantity, 9.0);
    // The page remembers the touched line by its key and not by its position, so the mark follows
    // the line when others are removed.
    QCOMPARE(page->lastTouchedLineKey(), std::optional<QString>(QStringLiteral("20::::::")));
    // The line just changed stands out, the other does not.
    QCOMPARE(toneOf(page->rows().first()), Tone::success);
    QCOMPARE(toneOf(page->rows().at(1)), Tone::neutral);
    QCOMPARE(page->chips().last()->text(), QStringLiteral("Lignes: 2"));
    // At 1366 a row with its bin fits: no sideways scroll bar under it.
    QTRY_VERIFY(page->rows().first()->width() > 1000);
    QVERIFY(!page->rows().first()->scroller()->horizontalScrollBar()->isVisible());
    // A double click loads the line into the entry and selects it.
    QTest::mouseDClick(page->rows().at(1), Qt::LeftButton);
    QCOMPARE(page->selectedLineKey(), std::optional<QString>(QStringLiteral("21::::::")));
    // The field is filled from the line of quantity 1; only the start is compared, as the text may
    // carry decimals.
    QTRY_VERIFY(page->quickAddPanel()->quantityField()->text().startsWith(u'1'));
    // Typing the selected line again replaces it and ends the selection.
    page->addOrReplaceLine(request(21, 4, 3));
    QVERIFY(!page->selectedLineKey());
    QCOMPARE(page->lines().size(), 2);
}

void TestReceiptOrderEditor::deletingTheSelectedLineClearsItsHighlight()
{
    ReceiptOrderDetailPage* page = openNew();
    page->addOrReplaceLine(request(20, 2, 5));
    page->addOrReplaceLine(request(21, 1, 3));
    page->addOrReplaceLine(request(22, 1, 3));
    // Selects the first line, then deletes another one: the selection must stay on the same line.
    page->selectLine(0);
    page->removeLine(2); // another line: the selection stays
    QCOMPARE(page->selectedLineKey(), std::optional<QString>(QStringLiteral("20::::::")));
    // Now the selected line itself is deleted, by its button. A selection left behind would name a
    // line that no longer exists.
    QTest::mouseClick(page->rows().at(0)->deleteButton(), Qt::LeftButton);
    QTRY_COMPARE(page->lines().size(), 1);
    QVERIFY(!page->selectedLineKey());
    // A timer is waiting on the manual clock. It is not run here; its presence shows that the
    // deletion scheduled an autosave.
    QCOMPARE(m_f->scheduler.pendingCount() > 0, true); // the deletion is saved
}

void TestReceiptOrderEditor::twoAddsInAFrameScrollOnce()
{
    ReceiptOrderDetailPage* page = openNew();
    // Enough lines to overflow a page 768 pixels high, or there would be nothing to scroll.
    for (int i = 0; i < 30; ++i)
        page->addOrReplaceLine(request(100 + i, 1, 2));
    // Lets the scrolling caused by these thirty lines finish, so that the counter read next does
    // not move because of them.
    QVERIFY(runUntilDry());
    const int before = page->scrollsDone();
    QStringList scrolled;
    connect(page, &ReceiptOrderDetailPage::scrolledToLine, this,
        [&scrolled](const QString& key) { scrolled << key; });
    // Two lines added without going back to the event loop, so both ask for a scroll before either
    // is carried out.
    page->addOrReplaceLine(request(200, 1, 2));
    page->addOrReplaceLine(request(201, 1, 2));
    // The two requests are gathered into one.
    QTRY_COMPARE(page->scrollsDone(), before + 1);
    QCOMPARE(scrolled, QStringList { QStringLiteral("201::::::") });
    QTRY_VERIFY(page->scaffold()->scrollArea()->verticalScrollBar()->value() > 0);
}

void TestReceiptOrderEditor::ctrlNAddsAnEmptyLineOnlyWhenEditable()
{
    ReceiptOrderDetailPage* page = openId(kDraft);
    const qsizetype before = page->lines().size();
    press(page, Qt::Key_N);
    QCOMPARE(page->lines().size(), before + 1);
    QCOMPARE(page->rows().last()->articleLabel()->text(), QStringLiteral("—"));
    // The latest timer pending is due within the autosave's 1.5 s, so adding an empty line
    // schedules a save like any other edit.
    QCOMPARE(m_f->scheduler.pendingDelays().back() <= 1500ms, true);
}

void TestReceiptOrderEditor::legacyPaymentsInTheTotals()
{
    // Opened as a correction so that the page works out its figures itself and has to count the
    // older payments in them.
    ReceiptOrderDetailPage* page = openId(kLegacy, true);
    QCOMPARE(page->legacyPayments().size(), 2);
    const ReceiptFigures f = page->figures();
    // The two older payments of the demo order, 10 + 5.
    QCOMPARE(f.paidAmount, 15.0);
    // What is left is the net less these 15, rounded to thousandths and not allowed below zero.
    QCOMPARE(f.remainingAmount, std::max(0.0, ReceiptMath::r3(f.netToPay - 15.0)));
    // Shown read-only, the server's own figures.
    ReceiptOrderDetailPage* shown = openId(kLegacy);
    const QJsonObject held = *book().find(kTenant, kLegacy);
    // Read-only, the footer repeats what the server stored instead of computing it from the lines.
    QCOMPARE(shown->scaffold()->totalsBar()->totals().paidAmount, 15.0);
    QCOMPARE(
        shown->scaffold()->totalsBar()->totals().remainingAmount, held.value("remainingAmount").toDouble());
    QVERIFY(shown->scaffold()->totalsBar()->legacyButton()->isVisibleTo(shown));
}

void TestReceiptOrderEditor::payingADraft()
{
    ReceiptOrderDetailPage* page = openId(kDraft);
    // The payment is offered once the user's rights are known, which may come after the document.
    QTRY_VERIFY(page->scaffold()->totalsBar()->totals().paymentAvailable);
    QTest::mouseClick(page->scaffold()->totalsBar()->paymentButton(), Qt::LeftButton);
    QDialog* ask = nullptr;
    QTRY_VERIFY((ask = shownDialog(QStringLiteral("receiptOrderValidateBeforePayment"))));
    // The action is withdrawn while the question is open, so a second click cannot start another
    // payment.
    QVERIFY(!page->scaffold()->totalsBar()->totals().paymentAvailable); // meanwhile
    QTest::mouseClick(
        ask->findChild<QPushButton*>("receiptOrderValidateBeforePayment_cancel"), Qt::LeftButton);
    // Refusing the validation gives the action back and must leave no trace: no write, and the
    // editor still in front.
    QTRY_VERIFY(page->scaffold()->totalsBar()->totals().paymentAvailable);
    QVERIFY(writes().isEmpty());
    QVERIFY(onScreen(page));

    // The second time the question is accepted: the draft is validated first, then the payment
    // page opens on top.
    QTest::mouseClick(page->scaffold()->totalsBar()->paymentButton(), Qt::LeftButton);
    QTRY_VERIFY((ask = shownDialog(QStringLiteral("receiptOrderValidateBeforePayment"))));
    QTest::mouseClick(
        ask->findChild<QPushButton*>("receiptOrderValidateBeforePayment_confirm"), Qt::LeftButton);
    SupplierPaymentDetailPage* payment = nullptr;
    // The cast gives null until the current page is the payment's, so this waits through the
    // validation and the opening.
    QTRY_VERIFY((payment = qobject_cast<SupplierPaymentDetailPage*>(m_window->navigator.currentPage())));
    QCOMPARE(shownSnackbar(page), QStringLiteral("BE validé."));
    QCOMPARE(m_saved, 1);
    const QJsonObject held = *book().find(kTenant, kDraft);
    QCOMPARE(held.value("status").toString(), QStringLiteral("VALIDATED"));
    QCOMPARE(payment->params().receiptOrderId, std::optional<qint64>(kDraft));
    // The proposed amount is what the server says is left after the validation, not a figure
    // worked out by the page.
    QCOMPARE(payment->params().prefillAmount, held.value("remainingAmount").toDouble());
    QVERIFY(payment->params().targetsReceiptOrder);
    // Saving the draft and validating it are the only receipt-order writes; opening the payment
    // page adds none.
    QCOMPARE(writeLines(),
        QStringList({ QStringLiteral("PUT /api/receipt-orders/%1").arg(kDraft),
            QStringLiteral("POST /api/receipt-orders/%1/post").arg(kDraft) }));
    // The editor below the payment page has already taken in the new status.
    QVERIFY(page->isReadonly());
    // Closed without a payment: nothing changes, the action comes back.
    m_window->navigator.pop();
    QTRY_VERIFY(page->scaffold()->totalsBar()->totals().paymentAvailable);
}

void TestReceiptOrderEditor::aNewOrderPaidHereShowsTheServersAmounts()
{
    ReceiptOrderDetailPage* page = openNew();
    page->addOrReplaceLine(request(20, 2, 5));
    page->scheduleAutosave();
    // The draft the autosave makes gives the order its id.
    advance(1500ms);
    // Waits for the id and for the end of the save, so that the payment starts from a settled
    // draft.
    QTRY_VERIFY(page->currentId() && !page->isSaving());
    QTRY_VERIFY(page->scaffold()->totalsBar()->totals().paymentAvailable);
    QTest::mouseClick(page->scaffold()->totalsBar()->paymentButton(), Qt::LeftButton);
    QDialog* ask = nullptr;
    QTRY_VERIFY((ask = shownDialog(QStringLiteral("receiptOrderValidateBeforePayment"))));
    QTest::mouseClick(
        ask->findChild<QPushButton*>("receiptOrderValidateBeforePayment_confirm"), Qt::LeftButton);
    SupplierPaymentDetailPage* payment = nullptr;
    QTRY_VERIFY((payment = qobject_cast<SupplierPaymentDetailPage*>(m_window->navigator.currentPage())));
    const qint64 id = *page->currentId();
    // Read from the server after the validation and before the payment, so it is the whole amount
    // due.
    const double net = book().find(kTenant, id)->value("remainingAmount").toDouble();
    QVERIFY(net > 0);
    // The whole remaining amount, validated.
    QTRY_VERIFY(payment->validateButton()->isEnabled());
    QTest::mouseClick(payment->validateButton(), Qt::LeftButton);
    // A validated payment closes its page and brings the editor back to the front.
    QTRY_VERIFY(onScreen(page));
    const QJsonObject held = *book().find(kTenant, id);
    QCOMPARE(held.value("paymentStatus").toString(), QStringLiteral("PAID"));
    // The page shows what the server holds, not what it would compute without the payment.
    QTRY_COMPARE(page->scaffold()->totalsBar()->totals().paidAmount, held.value("paidAmount").toDouble());
    // The order was paid in full, so what was due before is now the amount paid and nothing is
    // left.
    QCOMPARE(page->scaffold()->totalsBar()->totals().paidAmount, net);
    QCOMPARE(page->scaffold()->totalsBar()->totals().remainingAmount, 0.0);
    QVERIFY(page->isReadonly());
}

void TestReceiptOrderEditor::rootIsRefusedOnAnEligibleOrder()
{
    m_f = std::make_unique<PurchaseFixture>();
    // Signed in as root before the page opens: this test is about the older payment that only the
    // eligibility check brings up.
    m_f->signInAs(standin::demo::rootUser.toString(), { QStringLiteral("ROLE_ROOT") });
    // Waits for the user to be known, so the page finds the role as soon as it opens.
    QVERIFY(awaitTask(m_f->container->future(currentUserProvider)).isRoot());
    ReceiptOrderDetailPage* page = openId(kEligible);
    // First that the question was asked, then below that its answer was taken: starting a payment
    // between the two would test another state.
    QTRY_VERIFY(
        m_f->server
            .requestsTo(
                QStringLiteral("/api/admin/finance/historical-regularization/receipt-order/%1/eligibility")
                    .arg(kEligible),
                "GET")
            .size()
        >= 1);
    // The eligibility's answer read, however slow the machine.
    QTRY_VERIFY(page->historicalRegularizationEligible());
    // Called directly and not through the footer's button, so the refusal is checked whatever the
    // footer offers.
    page->openSupplierPayment();
    QCOMPARE(shownSnackbar(page),
        QStringLiteral(
            "Ce bon d'entrée possède déjà un paiement historique enregistré en trésorerie.\nUtilisez « "
            "Régulariser » pour rattacher ce paiement au bon sans créer une nouvelle sortie de caisse."));
    // The message replaces the payment: no other page is opened over the order.
    QVERIFY(onScreen(page));
}

void TestReceiptOrderEditor::aReturnStartsFromAValidatedOrder()
{
    ReceiptOrderDetailPage* page = openId(kValidated);
    QCOMPARE(page->returnButton()->toolTip(), QStringLiteral("Créer un retour depuis ce BE"));
    // The return's own icon, not a second back arrow beside the page's.
    const auto drawn = [](const QIcon& icon) { return icon.pixmap(24, 24).toImage(); };
    QVERIFY(drawn(page->returnButton()->icon()) != drawn(AppIcons::icon(AppIcon::back, Qt::white)));
    // Drawn in the same white as the button's, since a difference of colour alone would make the
    // images differ.
    QCOMPARE(drawn(page->returnButton()->icon()),
        drawn(MaterialIcons::icon(QStringLiteral("assignment_return"), Qt::white)));
    QTest::mouseClick(page->returnButton(), Qt::LeftButton);
    ReturnFromReceiptPage* returning = nullptr;
    // Waits for the return page and keeps a pointer to it, to check that it was opened for this
    // very order.
    QTRY_VERIFY((returning = qobject_cast<ReturnFromReceiptPage*>(m_window->navigator.currentPage())));
    QCOMPARE(returning->receiptOrderId(), std::optional<qint64>(kValidated));
    // Closed without a return: the editor is as it was, nothing sent.
    m_window->navigator.pop();
    QTRY_VERIFY(onScreen(page));
    QVERIFY(writes().isEmpty());
    QVERIFY(page->isReadonly());
}

void TestReceiptOrderEditor::theLinesTitlesStandOverTheirFigures_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("validated, read only") << kValidated << false;
    QTest::newRow("draft, its lines deletable") << kDraft << false;
    QTest::newRow("validated, in Arabic") << kValidated << true;
    QTest::newRow("draft, in Arabic") << kDraft << true;
}

void TestReceiptOrderEditor::theLinesTitlesStandOverTheirFigures()
{
    QFETCH(qint64, id);
    QFETCH(bool, rightToLeft);
    if (rightToLeft)
        qApp->setLayoutDirection(Qt::RightToLeft);
    // Puts the direction back even when a check fails, as QVERIFY leaves the function early;
    // otherwise the following tests would run from right to left.
    const auto restore = qScopeGuard([] { qApp->setLayoutDirection(Qt::LeftToRight); });
    ReceiptOrderDetailPage* page = openId(id);
    LinesHeader* header = page->findChild<LinesHeader*>();
    QVERIFY(header);
    QTRY_VERIFY(header->isVisible());
    ReceiptOrderLineReadonlyRow* row = nullptr;
    QTRY_VERIFY((row = page->findChild<ReceiptOrderLineReadonlyRow*>()) && row->isVisible());
    // The comparison below goes by index, so a title and a figure must exist for each column.
    QTRY_COMPARE(row->cellLabels().size(), header->columnTitles().size());
    // A layout request can give rise to another one in a nested widget, so they are sent and
    // processed a few times before positions are read.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    // Each title's outer edge is its figure's, in both directions.
    for (qsizetype i = 0; i < header->columnTitles().size(); ++i) {
        // Both labels are measured on the screen, since the header and the row have different
        // parents and their own coordinates cannot be compared.
        const QLabel* title = header->columnTitles().at(i);
        const QLabel* value = row->cellLabels().at(i);
        const QRect titleAt(title->mapToGlobal(QPoint(0, 0)), title->size());
        const QRect valueAt(value->mapToGlobal(QPoint(0, 0)), value->size());
        // One pixel of difference is accepted on each side; more would show as a title out of line
        // with its column.
        QVERIFY2(qAbs(titleAt.left() - valueAt.left()) <= 1 && qAbs(titleAt.right() - valueAt.right()) <= 1,
            qPrintable(QStringLiteral("%1: title %2..%3, figure %4..%5")
                           .arg(title->text())
                           .arg(titleAt.left())
                           .arg(titleAt.right())
                           .arg(valueAt.left())
                           .arg(valueAt.right())));
    }
}

void TestReceiptOrderEditor::theLinesTitlesReadWholeAndApart_data()
{
    // The same four cases serve here: read-only or editable lines, in both reading directions.
    theLinesTitlesStandOverTheirFigures_data();
}

void TestReceiptOrderEditor::theLinesTitlesReadWholeAndApart()
{
    QFETCH(qint64, id);
    QFETCH(bool, rightToLeft);
    if (rightToLeft)
        qApp->setLayoutDirection(Qt::RightToLeft);
    const auto restore = qScopeGuard([] { qApp->setLayoutDirection(Qt::LeftToRight); });
    ReceiptOrderDetailPage* page = openId(id);
    LinesHeader* header = page->findChild<LinesHeader*>();
    QVERIFY(header);
    QTRY_VERIFY(header->isVisible());
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    // The article's title is held apart from the column titles. It is put first because the gaps
    // below are measured between neighbours.
    QList<const QLabel*> titles { header->articleTitle() };
    for (const QLabel* title : header->columnTitles())
        titles.append(title);
    // The drawn text must fit in the label, or the title would be cut.
    for (const QLabel* title : titles)
        QVERIFY2(test::drawnText(title).width() <= title->contentsRect().width(), qPrintable(title->text()));
    // "TVA %" and "FODEC %" each in 72 px once read "TVA %FODEC %".
    for (qsizetype i = 1; i < titles.size(); ++i) {
        const QRect before = test::drawnText(titles.at(i - 1));
        const QRect next = test::drawnText(titles.at(i));
        // QRect::right() is the last pixel inside, hence the 1 taken off: a title ending at pixel
        // 71 and the next starting at 78 are 6 pixels apart. From right to left the next title is
        // on the left, so the two swap places in the sum.
        const int gap = rightToLeft ? before.left() - next.right() - 1 : next.left() - before.right() - 1;
        QVERIFY2(gap >= 6,
            qPrintable(QStringLiteral("%1 | %2: %3 px apart")
                           .arg(titles.at(i - 1)->text(), titles.at(i)->text())
                           .arg(gap)));
    }
}

void TestReceiptOrderEditor::scanningAnIncompleteNewDocumentShowsTheCheck()
{
    // No supplier, warehouse or line is given: the scan needs a stored document, and this one
    // cannot be saved yet.
    ReceiptOrderDetailPage* page = open({});
    QTest::mouseClick(static_cast<QPushButton*>(page->scanButton()), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Fournisseur et dépôt sont obligatoires"));
    QVERIFY(m_f->waitForWhatWasSent());
    QVERIFY(writes().isEmpty());
    // Covers what writes() leaves out, such as the opening of a scan session, for which there is
    // no document yet.
    QVERIFY(m_f->server.requestsTo(kBase + "/**", "POST").isEmpty());
}

void TestReceiptOrderEditor::scanningACompleteNewDocumentSavesItFirst()
{
    ReceiptOrderDetailPage* page = openNew();
    page->addOrReplaceLine(request(20, 2, 5));
    // The scan attaches its files to a stored order, so the click first saves the new document as
    // a draft.
    QTest::mouseClick(static_cast<QPushButton*>(page->scanButton()), Qt::LeftButton);
    QTRY_VERIFY(page->currentId());
    // One creation for the document; the session's own request is not among the writes and is
    // counted below.
    QCOMPARE(writeLines(), QStringList { QStringLiteral("POST /api/receipt-orders") });
    QTRY_VERIFY(page->draftSavedAt());
    // The session is opened once, on the id that the creation has just given.
    QTRY_COMPARE(
        m_f->server
            .requestsTo(
                QStringLiteral("/api/receipt-orders/%1/scan-sessions").arg(*page->currentId()), "POST")
            .size(),
        1);
}

void TestReceiptOrderEditor::screenshots_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("fr") << "fr";
    QTest::newRow("ar") << "ar";
}

void TestReceiptOrderEditor::screenshots()
{
    QFETCH(QString, language);
    // Set before the page is made, so that it is built in the language of the picture.
    applyUiLocale(language == u"ar" ? QLocale(QLocale::Arabic, QLocale::Tunisia)
                                    : QLocale(QLocale::French, QLocale::France));
    ReceiptOrderDetailPage* page = openNew();
    for (int i = 0; i < 4; ++i)
        page->addOrReplaceLine(request(20 + i, 2 + i, 5.5 + i));
    // Suppliers, settings and the like must have arrived, or the picture would show a page half
    // filled.
    QVERIFY(m_f->answersTaken());
    const QString dir = QDir(testOutputDir()).filePath(QStringLiteral("receipt_order_editor"));
    QDir().mkpath(dir);
    QVERIFY(m_window->navigator.grab().save(QDir(dir).filePath(QStringLiteral("new_%1.png").arg(language))));
    // Replaces the window, so the first page is gone from here on; the second picture shows a
    // validated order with its older payments.
    ReceiptOrderDetailPage* legacyShown = openId(kLegacy);
    QVERIFY(m_f->answersTaken());
    QVERIFY(legacyShown->isReadonly());
    QVERIFY(m_window->navigator.grab().save(
        QDir(dir).filePath(QStringLiteral("validated_%1.png").arg(language))));
    // Back to French for what follows, as the other tests compare French messages.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Supplies main() with the QApplication that widgets need. The include after it brings in the
// generated meta-object code, required here because the class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_MAIN(TestReceiptOrderEditor)
#include "test_receipt_order_editor.moc"
