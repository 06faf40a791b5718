// The purchase editors' frame and the purchase-order editor: the line figures and widths, the
// totals bar and the legacy payments panel by their inputs, then the order editor on the stand-in,
// read through its request log: the save body, the statuses, the lines, a confirmation after an
// edit, failures, and the window classes crossed with the sheet open.
#include "purchase_fixture.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/kit/bottom_sheet.h"
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/purchase/presentation/pages/order/order_detail_page.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/header_card.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/purchase_payment_panel.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_compact_bar.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_panel.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pick.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_detail_scaffold.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_line_rows.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_totals_bar.h"
#include "standin/books/article_book.h"
#include "standin/books/purchase_order_book.h"
#include "standin/faults.h"
#include "support/list_probe.h"
#include "support/ran_dry.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kTenant = standin::demo::companyCode.toString();

// Rates are fractions here, 0.19 for 19 %, unlike request() below, which takes percents. The
// product is left unset, so a test that reads the article's name sets it itself.
ReceiptOrderLine receiptLine(
    double quantity, double gross, double unitCost, double discount, double fodec, double tva)
{
    ReceiptOrderLine line;
    line.quantity = quantity;
    line.grossPurchasePriceHt = gross;
    line.unitCostHt = unitCost;
    line.discountRate = discount;
    line.fodecRate = fodec;
    line.tvaRate = tva;
    return line;
}

// Only type and amount are filled; the status keeps its default, which the chips show as
// "PENDING".
PurchasePaymentModel payment(const QString& type, double amount)
{
    PurchasePaymentModel p;
    p.paymentType = type;
    p.amount = amount;
    return p;
}

// Discount, VAT and FODEC are percents here. FODEC is always 1, so a test that adds such a line to
// a purchase order also shows that the tax does not reach its total.
QuickAddRequest request(qint64 productId, double quantity, double price, double discount, double tva = 19)
{
    QuickAddRequest r;
    r.article.id = productId;
    r.article.name = QStringLiteral("Article %1").arg(productId);
    r.quantity = quantity;
    r.unitPriceHt = price;
    r.discountPercent = discount;
    r.tvaPercent = tva;
    r.fodecPercent = 1;
    return r;
}

// A body that is not a JSON object gives an empty object, so a wrong body fails at the comparison
// of its keys or values instead of crashing the test.
QJsonObject parsed(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

// A bar alone in a window of that width.
struct BarHost {
    // Declared before the bar because members are built in this order and the bar takes the window
    // as its parent. The window then deletes the bar, so the raw pointer needs no delete.
    QWidget window;
    ReceiptOrderTotalsBar* bar;
    explicit BarHost(int width)
        : bar(new ReceiptOrderTotalsBar(&window))
    {
        // There is no layout, so both are sized by hand and to the same width. The window is shown
        // because some tests ask whether a button is visible.
        window.resize(width, 200);
        bar->resize(width, 200);
        window.show();
    }
};

} // namespace

class TestPurchaseOrderEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Theme and locale hold for the whole application, so they are set once, before any test
        // builds a widget.
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // Runs before each data row too, so every row can wait for an exact count of 1.
    void init() { m_saved = 0; }
    void cleanup()
    {
        // Dialogs still open are closed first, while the page and the fixture they may depend on
        // are still alive.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        // The window goes before the fixture: its page was built on a reference to the fixture's
        // container.
        m_window.reset();
        // The result is kept and checked last. QVERIFY returns from the function when it fails, so
        // checking here would leave m_f in place, and openOrder() would hand the same server, with
        // its changed orders and faults, to the next test.
        const bool dry = runUntilDry();
        m_f.reset();
        QVERIFY(dry);
    }

    void lineFigures_data();
    void lineFigures();
    void lineQuantity_data();
    void lineQuantity();
    void columnWidths_data();
    void columnWidths();
    void aRowBecomesACardBelow600();
    void orderLineRow();

    void totalsOfAnEmptyOrder();
    void stampAndWithholdingPills();
    void paymentButtonStates_data();
    void paymentButtonStates();
    void aCorrectionValidatesButDoesNotSave();
    void labelsFollowTheWindow_data();
    void labelsFollowTheWindow();

    void legacyPanelFigures_data();
    void legacyPanelFigures();
    void legacyPanelChips();

    void aNewOrderIsSavedAsTyped();
    void noSupplierSendsNothing();
    void statusesDecideReadOnly_data();
    void statusesDecideReadOnly();
    void linesCountAndKeepTheirIndex();
    void anEditIsSavedBeforeItIsConfirmed();
    void anUnchangedOrderIsOnlyConfirmed();
    void aRefusedSaveKeepsThePage();
    void aLostAnswerWritesOnce_data();
    void aLostAnswerWritesOnce();
    void aNewOrderRetypedAfterALostAnswerIsMadeOnce_data();
    void aNewOrderRetypedAfterALostAnswerIsMadeOnce();
    void anOlderTwinIsNotTakenForTheCreation();
    void aLineAfterALostConfirmationIsNeverDropped_data();
    void aLineAfterALostConfirmationIsNeverDropped();
    void aLostUpdateIsReadBack_data();
    void aLostUpdateIsReadBack();
    void aFailedLoadOffersARetry();
    void crossingWidthsKeepsLinesAndTheSheet();
    void screenshots_data();
    void screenshots();

private:
    // Opens the editor on an order, or on a new one when id is empty. The page belongs to the
    // navigator; the pointer returned is only borrowed and must not be followed once the page has
    // closed.
    OrderDetailPage* openOrder(std::optional<qint64> id, int width = 1366)
    {
        // A fixture the test already made is kept, with the faults and orders it put there.
        if (!m_f)
            m_f = std::make_unique<PurchaseFixture>();
        OrderDetailPageParams params;
        params.id = id;
        // Tells "saved" apart from "closed": a test can see the count rise while the page stays on
        // screen, as after an order found confirmed without its last line.
        params.onSaved = [this] { ++m_saved; };
        // A plain label stands in for the list under the editor, so the navigator has a page to
        // return to when the editor closes.
        m_window
            = std::make_unique<NavigatorWindow>(std::make_unique<QLabel>(QStringLiteral("liste")), width);
        // Sized before the push, so the page is laid out at the asked width from the start and
        // does not cross a width on its way there.
        m_window->navigator.resize(width, 768);
        auto page = std::make_unique<OrderDetailPage>(*m_f->container, std::move(params));
        // Taken before the move, which leaves the unique_ptr empty.
        OrderDetailPage* shown = page.get();
        m_window->navigator.push(std::move(page));
        return shown;
    }
    // Compares the pointers without following them, so it can also be asked about a page that has
    // closed.
    bool onScreen(OrderDetailPage* page) const { return m_window->navigator.currentPage() == page; }
    static bool loaded(OrderDetailPage* page) { return !page->scaffold()->isLoading(); }
    // The first supplier of the picker's list.
    static bool pickSupplier(OrderDetailPage* page)
    {
        // Returns a bool for the caller's QVERIFY. The QTRY macros cannot be used here: on failure
        // they return without a value. The list fills some time after the popup opens, so a row is
        // chosen only once there is one; after the wait's default timeout the answer is false.
        SearchablePicker<Fournisseur>* picker = page->header()->supplierPicker();
        picker->openPopup();
        if (!QTest::qWaitFor([picker] { return picker->list()->count() > 0; }))
            return false;
        picker->chooseRow(0);
        return true;
    }
    // The order requests that can change something, in the order of the log. Searches are left out
    // by their path because they are POSTs too, although they only read. Requests that a fault
    // answered or cut are counted as well, which is how the retry tests see every attempt.
    QList<standin::HttpRequest> writes() const
    {
        QList<standin::HttpRequest> out;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.path.startsWith(u"/api/orders") && r.method != "GET" && !r.path.endsWith(u"/search"))
                out.append(r);
        return out;
    }

    // Members are destroyed in reverse order, so the window below goes before the fixture here
    // too, as in cleanup().
    std::unique_ptr<PurchaseFixture> m_f;
    std::unique_ptr<NavigatorWindow> m_window;
    int m_saved = 0;
};

void TestPurchaseOrderEditor::lineFigures_data()
{
    // The figures are rounded to three decimals one by one, and each next figure starts from the
    // rounded one. "every rate": 3 x 10 less 10 % is 27.000, FODEC 0.270, VAT 19 % of 27.270 is
    // 5.181, so 32.451 in all and 10.817 a unit.
    QTest::addColumn<QList<double>>("line"); // quantity, gross, unit cost, discount, FODEC, VAT
    QTest::addColumn<double>("unitHt");
    QTest::addColumn<double>("totalHt");
    QTest::addColumn<double>("fodec");
    QTest::addColumn<double>("totalTtc");
    QTest::addColumn<double>("unitTtc");
    QTest::newRow("every rate") << QList<double> { 3, 10, 0, 0.1, 0.01, 0.19 } << 10.0 << 27.0 << 0.27
                                << 32.451 << 10.817;
    // The price with tax per unit comes from the rounded total: 22.500 + 0.225 + 4.318 = 27.043,
    // and half of it is 13.5215, so 13.522. Dividing the unrounded 27.04275 would give 13.521.
    QTest::newRow("no gross price: the unit cost") << QList<double> { 2, 0, 12.5, 0.1, 0.01, 0.19 } << 12.5
                                                   << 22.5 << 0.225 << 27.043 << 13.522; // 13.5215
    QTest::newRow("2.250 at 19 %") << QList<double> { 1, 2.25, 0, 0, 0, 0.19 } << 2.25 << 2.25 << 0.0 << 2.678
                                   << 2.678;
    // Shows that rounding only at the end is not enough: 1.15 x 1.01 x 1.19 is 1.382. Step by
    // step, FODEC 0.0115 becomes 0.012 and VAT on 1.162 becomes 0.221, which gives 1.383.
    QTest::newRow("1.150 at 19 % with FODEC")
        << QList<double> { 1, 1.15, 0, 0, 0.01, 0.19 } << 1.15 << 1.15 << 0.012 << 1.383 << 1.383; // 0.22078
    // Halves are rounded away from zero on negative lines too: -1.6725 becomes -1.673. The unit
    // price comes out positive, since -1.991 is divided by -1.5.
    QTest::newRow("return of 1,5 at 1.115") << QList<double> { -1.5, 1.115, 0, 0, 0, 0.19 } << 1.115 << -1.673
                                            << 0.0 << -1.991 << 1.327; // -1.6725, VAT -0.318
    // 3.333 less 12.5 % is 2.916375, kept as 2.916; VAT on that is 0.554, so 3.470.
    QTest::newRow("12,5 % off 3.333")
        << QList<double> { 1, 3.333, 0, 0.125, 0, 0.19 } << 3.333 << 2.916 << 0.0 << 3.47 << 3.47;
    // With a quantity of 0 the price with tax per unit is 0, not the result of a division by zero;
    // the price before tax is still shown.
    QTest::newRow("no quantity") << QList<double> { 0, 10, 0, 0, 0, 0.19 } << 10.0 << 0.0 << 0.0 << 0.0
                                 << 0.0;
}

void TestPurchaseOrderEditor::lineFigures()
{
    // The list keeps the order of receiptLine()'s parameters. QTEST compares doubles with a
    // relative tolerance far below the third decimal, so a figure rounded the wrong way, 0.001
    // off, still fails.
    QFETCH(QList<double>, line);
    const ReceiptLineFigures f = ReceiptLineFigures::of(
        receiptLine(line.at(0), line.at(1), line.at(2), line.at(3), line.at(4), line.at(5)));
    QTEST(f.unitHt, "unitHt");
    QTEST(f.totalHt, "totalHt");
    QTEST(f.fodec, "fodec");
    QTEST(f.totalTtc, "totalTtc");
    QTEST(f.unitTtc, "unitTtc");
}

void TestPurchaseOrderEditor::lineQuantity_data()
{
    // At most two decimals, then the zeros at the end are dropped: 1.004 becomes 1.00 and is shown
    // as "1". The separator is a point, although the interface is set to French.
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 4.0 << "4";
    QTest::newRow("one decimal") << 2.5 << "2.5";
    QTest::newRow("rounded to two") << 2.456 << "2.46";
    QTest::newRow("zeros dropped") << 1.004 << "1";
    QTest::newRow("a third") << 0.333 << "0.33";
}

void TestPurchaseOrderEditor::lineQuantity()
{
    QFETCH(double, quantity);
    QTEST(formatLineQuantity(quantity), "text");
}

void TestPurchaseOrderEditor::columnWidths_data()
{
    QTest::addColumn<bool>("row");
    QTest::addColumn<int>("available");
    QTest::addColumn<bool>("deletable");
    QTest::addColumn<int>("article");
    QTest::addColumn<bool>("scrolls");
    // The header spans the rows' inset of 8 on each side: its article is the rows' own.
    QTest::newRow("header 900") << false << 900 << false << 180 << true;
    // 1020 less the two insets is 1004, and the other columns take 796, which leaves 208 for the
    // article. A row 1004 wide without a delete button would get the same, so header and cells
    // stay aligned.
    QTest::newRow("header 1020") << false << 1020 << false << 208 << false;
    QTest::newRow("header 1400") << false << 1400 << false << 588 << false;
    // Rows that can be deleted need 40 more for the button, and the header has to give up the
    // same: 588 becomes 548.
    QTest::newRow("header 1400 over deletable rows") << false << 1400 << true << 548 << false;
    // 1000 - 16 - 836 leaves 148. The article never goes below 180 in these rows, so the line no
    // longer fits and scrolls.
    QTest::newRow("header 1000 over deletable rows") << false << 1000 << true << 180 << true;
    // A row has no inset to take off: 1100 - 836 = 264, and 304 in the next row, where no button
    // takes its 40.
    QTest::newRow("row 1100 with delete") << true << 1100 << true << 264 << false;
    QTest::newRow("row 1100 without") << true << 1100 << false << 304 << false;
    QTest::newRow("row 900 with delete") << true << 900 << true << 180 << true;
}

void TestPurchaseOrderEditor::columnWidths()
{
    QFETCH(bool, row);
    QFETCH(int, available);
    QFETCH(bool, deletable);
    // Header and rows have their own functions because only the header counts the insets; the same
    // available width therefore gives two different articles.
    if (row) {
        QTEST(ReceiptLineColumns::rowArticleWidth(available, deletable), "article");
        QTEST(ReceiptLineColumns::rowScrolls(available, deletable), "scrolls");
    } else {
        QTEST(ReceiptLineColumns::headerArticleWidth(available, deletable), "article");
        QTEST(ReceiptLineColumns::headerScrolls(available, deletable), "scrolls");
    }
}

void TestPurchaseOrderEditor::aRowBecomesACardBelow600()
{
    // The same line as "every rate" above, so the last three cells must read 10.817, 27.000 and
    // 32.451.
    ReceiptOrderLine line = receiptLine(3, 10, 0, 0.1, 0.01, 0.19);
    line.product = Article {};
    // The spaces around the name are there to show that it is trimmed before it is shown.
    line.product->name = QStringLiteral("  Eau minérale ");
    QWidget window;
    window.resize(1100, 200);
    auto* row = new ReceiptOrderLineReadonlyRow(line, { .deletable = true }, &window);
    row->resize(1100, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!row->isCard());
    // The width that columnWidths() expects for a row of 1100 with delete, here read from the real
    // label, so the widget and the computation cannot drift apart.
    QCOMPARE(row->articleLabel()->width(), 264);
    QCOMPARE(row->articleLabel()->toolTip(), QStringLiteral("Eau minérale"));
    QCOMPARE(row->cellTexts(),
        QStringList({ "3", "1", "10.000", "19%", "1%", "10%", "10.817", "27.000", "32.451" }));
    QCOMPARE(row->deleteButton()->toolTip(), QStringLiteral("Supprimer"));
    // No layout ties the row to its window, so both are resized. The card must keep what the row
    // offered: the delete button and the total with tax.
    window.resize(500, 300);
    row->resize(500, 200);
    QTRY_VERIFY(row->isCard());
    QVERIFY(row->deleteButton());
    QVERIFY(row->cellTexts().contains(QStringLiteral("32.451")));
}

void TestPurchaseOrderEditor::orderLineRow()
{
    // An order line's discount is in percent, unlike the receipt line's fraction: 2 x 50 less 10 %
    // is 90.000. It has no article, so the title falls back to "-". The second argument is false,
    // and then there is no delete button at all, not a disabled one.
    OrderLine line;
    line.quantity = 2;
    line.unitPrice = 50;
    line.discount = 10;
    OrderLineReadonlyRow row(line, false);
    QCOMPARE(row.titleLabel()->text(), QStringLiteral("-"));
    QCOMPARE(row.subtitleLabel()->text(), QStringLiteral("Qté: 2.0 | PU: 50.0"));
    QCOMPARE(row.totalLabel()->text(), QStringLiteral("90.000"));
    QCOMPARE(row.deleteButton(), nullptr);
}

void TestPurchaseOrderEditor::totalsOfAnEmptyOrder()
{
    BarHost host(1366);
    // Default totals stand for an order with nothing in it. Such an order can be saved but not
    // validated or paid. "Reste" is neutral at zero rather than green, since nothing was settled.
    host.bar->setTotals(ReceiptOrderTotals {});
    QTRY_VERIFY(host.bar->isWide());
    QCOMPARE(host.bar->pillTexts(),
        QStringList({ "Lignes 0", "HT 0.000", "TPF 0.000", "TVA 0.000", "TTC 0.000", "À payer 0.000 DT",
            "Timbre OFF", "Réglé 0.000 DT", "Reste 0.000 DT" }));
    QCOMPARE(toneOf(host.bar->pill("Reste")), Tone::neutral);
    QVERIFY(!host.bar->validateButton()->isEnabled());
    QVERIFY(!host.bar->paymentButton()->isEnabled());
    QVERIFY(host.bar->saveButton()->isEnabled());
    QCOMPARE(host.bar->paymentButton()->text(), QStringLiteral("Ajouter un règlement 0.000 / 0.000"));
    // Hidden because there are no legacy payments; labelsFollowTheWindow() gives the bar one and
    // expects the button.
    QVERIFY(!host.bar->legacyButton()->isVisible());
}

void TestPurchaseOrderEditor::stampAndWithholdingPills()
{
    BarHost host(1366);
    // The bar prints the figures it is given and does not work out the net to pay, so each step
    // here sets a consistent set by hand. First a stamp of 1 on 100, which makes 101.
    ReceiptOrderTotals t;
    t.totalTtc = 100;
    t.stampApplied = true;
    t.stampAmount = 1;
    t.netToPay = 101;
    t.remainingAmount = 101;
    host.bar->setTotals(t);
    QVERIFY(host.bar->pillTexts().contains("À payer 101.000 DT"));
    QVERIFY(host.bar->pillTexts().contains("+ 1.000 DT"));
    QCOMPARE(toneOf(host.bar->pill("Reste")), Tone::danger);
    // A type of rate 0 withholds nothing: no pill.
    t.withholdingLabel = QStringLiteral("RS 0");
    host.bar->setTotals(t);
    QCOMPARE(host.bar->pill("RS 0"), nullptr);
    // Without a label the pill is named "Retenue". The rate is a fraction, 0.015 shown as 1.500 %,
    // and is taken on the amount with the stamp: 101 x 0.015 = 1.515, which leaves 99.485.
    t.withholdingLabel.reset();
    t.withholdingRate = 0.015;
    t.withholdingAmount = 1.515;
    t.netToPay = 99.485;
    host.bar->setTotals(t);
    const QStringList pills = host.bar->pillTexts();
    QVERIFY(pills.contains("À payer 99.485 DT"));
    QVERIFY(pills.contains("Retenue 1.500%"));
    QVERIFY(pills.contains("Retenue - 1.515 DT"));
    // The amount has to follow its rate directly. The two checks above come first because
    // indexOf() gives -1 for a missing pill.
    QCOMPARE(pills.indexOf("Retenue 1.500%") + 1, pills.indexOf("Retenue - 1.515 DT"));
}

void TestPurchaseOrderEditor::paymentButtonStates_data()
{
    QTest::addColumn<bool>("canceled");
    QTest::addColumn<double>("remaining");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("restTone");
    // Cancelled is decided before anything else: 50 is still owed here, yet no payment can be
    // added.
    QTest::newRow("cancelled") << true << 50.0 << "BE annulé" << false << "danger";
    // A rest too small to show at three decimals counts as paid. Without that tolerance, a
    // leftover of floating-point sums would keep a settled order open.
    QTest::newRow("paid") << false << 0.0005 << "BE déjà réglé" << false << "success";
    QTest::newRow("owing") << false << 20.0 << "Ajouter un règlement 30.000 / 50.000" << true << "danger";
}

void TestPurchaseOrderEditor::paymentButtonStates()
{
    QFETCH(bool, canceled);
    QFETCH(double, remaining);
    BarHost host(1366);
    ReceiptOrderTotals t;
    // Net and paid stay at 50 and 30 while the rest comes from the row, so only "owing" adds up.
    // That shows that the button's state follows the rest it is given, not a subtraction of its
    // own.
    t.isCanceled = canceled;
    t.netToPay = 50;
    t.paidAmount = 30;
    t.remainingAmount = remaining;
    t.paymentAvailable = true;
    host.bar->setTotals(t);
    QTEST(host.bar->paymentButton()->text(), "label");
    QTEST(host.bar->paymentButton()->isEnabled(), "enabled");
    QTEST(toneName(toneOf(host.bar->pill("Reste"))), "restTone");
    QCOMPARE(toneOf(host.bar->pill("Réglé")), Tone::success);
}

void TestPurchaseOrderEditor::aCorrectionValidatesButDoesNotSave()
{
    BarHost host(1366);
    ReceiptOrderTotals t;
    // A validated receipt under correction can only be validated again. There is a line and
    // canValidate is set, so the correction flag alone turns the save button off.
    t.correctionFromValidated = true;
    t.canValidate = true;
    t.lineCount = 1;
    host.bar->setTotals(t);
    QVERIFY(!host.bar->saveButton()->isEnabled());
    QVERIFY(host.bar->validateButton()->isEnabled());
}

void TestPurchaseOrderEditor::labelsFollowTheWindow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("validate");
    QTest::addColumn<bool>("draftShown");
    // The two rows sit on either side of the limit: from 1024 on, the buttons name their shortcuts
    // and the draft's time is shown.
    QTest::newRow("1023") << 1023 << "Enregistrer"
                          << "Valider" << false;
    QTest::newRow("1024") << 1024 << "Enregistrer  Ctrl+S"
                          << "Valider  Ctrl+Entrée" << true;
}

void TestPurchaseOrderEditor::labelsFollowTheWindow()
{
    QFETCH(int, width);
    BarHost host(width);
    ReceiptOrderTotals t;
    // The seconds are there to show that they are dropped: 14:05:30 reads "14:05".
    t.draftSavedAt = QDateTime(QDate(2025, 3, 4), QTime(14, 5, 30));
    t.legacyPayments = { payment("CASH", 10) };
    host.bar->setTotals(t);
    // Lets the queued layout work finish before the labels are read.
    QVERIFY(runUntilDry());
    QTEST(host.bar->saveButton()->text(), "save");
    QTEST(host.bar->validateButton()->text(), "validate");
    // isVisibleTo() asks whether the label would show within its window, whatever the state of the
    // window itself.
    QTEST(host.bar->draftLabel()->isVisibleTo(&host.window), "draftShown");
    // On a narrow bar the text is empty, not only hidden. The payment button likewise keeps its
    // words and loses the figures.
    QCOMPARE(host.bar->draftLabel()->text(), width >= 1024 ? QStringLiteral("Brouillon 14:05") : QString());
    QVERIFY(host.bar->legacyButton()->isVisibleTo(&host.window));
    QCOMPARE(host.bar->paymentButton()->text(),
        width >= 1024 ? QStringLiteral("Ajouter un règlement 0.000 / 0.000")
                      : QStringLiteral("Ajouter un règlement"));
}

void TestPurchaseOrderEditor::legacyPanelFigures_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<QList<double>>("amounts");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("rest");
    QTest::addColumn<bool>("restInError");
    // "Soldé" needs a total above zero that the payments cover; the rest never goes below zero. So
    // a total of 0 with 10 paid shows a rest of 0.000 and still "À régler". The rest is in the
    // error tone only while something is owed.
    QTest::newRow("40 + 60 of 100") << 100.0 << QList<double> { 40, 60 } << "Soldé"
                                    << "Reste: 0.000" << false;
    // Paying more than owed settles the order too.
    QTest::newRow("120 of 100") << 100.0 << QList<double> { 120 } << "Soldé"
                                << "Reste: 0.000" << false;
    QTest::newRow("total 0") << 0.0 << QList<double> { 10 } << "À régler"
                             << "Reste: 0.000" << false;
    QTest::newRow("no payment") << 100.0 << QList<double> {} << "À régler"
                                << "Reste: 100.000" << true;
}

void TestPurchaseOrderEditor::legacyPanelFigures()
{
    QFETCH(double, total);
    QFETCH(QList<double>, amounts);
    QList<PurchasePaymentModel> payments;
    for (double amount : amounts)
        payments.append(payment("CASH", amount));
    PurchasePaymentPanel panel(total, payments);
    QTEST(panel.statusChip()->text(), "status");
    // The rest is the last of the panel's amounts, so an amount added after it would break this
    // check.
    QTEST(panel.amountTexts().last(), "rest");
    QTEST(panel.remainingChip()->property("tone").toString() == u"error", "restInError");
    // One row for each payment, none when the list is empty.
    QCOMPARE(panel.rows().size(), payments.size());
}

void TestPurchaseOrderEditor::legacyPanelChips()
{
    // The type's label is found in lower case too, but the "Reçu" and "Rendu" chips appear only
    // for "CASH" in capitals: the two payments differ in type and status only, and just the second
    // one shows them.
    PurchasePaymentModel cash = payment("cash", 20);
    cash.givenAmount = 50;
    cash.renderedAmount = 30;
    QCOMPARE(PurchasePaymentPanel::chipTexts(cash), QStringList({ "Espèces", "20.000 DT", "PENDING" }));
    PurchasePaymentModel given = payment("CASH", 20);
    given.givenAmount = 50;
    given.renderedAmount = 30;
    given.status = QStringLiteral("PAID");
    QCOMPARE(PurchasePaymentPanel::chipTexts(given),
        QStringList({ "Espèces", "20.000 DT", "Reçu 50.000", "Rendu 30.000", "PAID" }));
    PurchasePaymentModel cheque = payment("CHECK", 75.5);
    cheque.status = QStringLiteral("VALIDATED");
    // Only the first instrument is shown: "STB" from the second appears in no chip. The bank's
    // name is trimmed and the date is written day first.
    PurchaseInstrumentModel first;
    first.bank = QStringLiteral(" BIAT ");
    first.numberInstrument = QStringLiteral("123456");
    first.date = QDate(2024, 3, 5);
    PurchaseInstrumentModel second;
    second.bank = QStringLiteral("STB");
    cheque.instruments = { first, second };
    QCOMPARE(PurchasePaymentPanel::chipTexts(cheque),
        QStringList({ "Chèque", "75.500 DT", "BIAT", "123456", "05/03/2024", "VALIDATED" }));
    // An empty type shows a dash; an unknown one is shown as it came, so a type the panel has no
    // label for can still be read.
    QCOMPARE(PurchasePaymentPanel::typeLabel(QString()), QStringLiteral("-"));
    QCOMPARE(PurchasePaymentPanel::typeLabel(QStringLiteral("VOUCHER")), QStringLiteral("VOUCHER"));
}

void TestPurchaseOrderEditor::aNewOrderIsSavedAsTyped()
{
    OrderDetailPage* page = openOrder(std::nullopt);
    // Read from the container's clock, the source of time the page is given, and not from the
    // system's.
    const QString today
        = m_f->container->read(clockProvider)->now().date().toString(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(page->header()->dateField()->text(), today);
    QVERIFY(pickSupplier(page));
    // Both the selection and its id are optional and are opened without a test, so the check on
    // pickSupplier() above has to come first.
    const qint64 supplierId = *page->header()->supplierPicker()->selected()->id;
    // A product's code, then Enter in "Qté".
    const standin::StandinProduct& product
        = *m_f->server.book<standin::ArticleBook>().catalogue(kTenant).product(10);
    PurchaseQuickAddPanel* panel = page->quickAddPanel();
    panel->primeFromScan(product.reference);
    // The scan is resolved by a search that takes time. Pressing Enter before both the article and
    // its price are in would add no line, or one without a price.
    QTRY_VERIFY(panel->selectedArticle() && panel->priceField()->text() != u"0");
    panel->quantityField()->setFocus();
    // The field already holds a quantity, so it is selected for the typed 2 to replace it and not
    // be added to its digits.
    panel->quantityField()->selectAll();
    QTest::keyClicks(panel->quantityField(), "2");
    QTest::keyClick(panel->quantityField(), Qt::Key_Return);
    QTRY_COMPARE(page->lines().size(), 1);
    // The second line goes straight to the page, without the panel, so both ways in are covered by
    // the one save.
    page->addLine(request(11, 2, 10, 5));
    QCOMPARE(page->rows().size(), 2);
    // Never saved: "Valider" asks nothing of the server.
    QTest::mouseClick(page->scaffold()->totalsBar()->validateButton(), Qt::LeftButton);
    // An empty log proves nothing while a request may still be on its way, so the wait comes
    // before the check.
    QVERIFY(m_f->waitForWhatWasSent());
    QVERIFY(writes().isEmpty());

    QTest::mouseClick(page->scaffold()->totalsBar()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_saved, 1);
    QTRY_VERIFY(!onScreen(page));
    const QList<standin::HttpRequest> sent = writes();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().method, QByteArray("POST"));
    const QJsonObject body = parsed(sent.first().body);
    // QJsonObject gives its keys sorted, so the list can be compared whole: a field too many in
    // the body fails just like a missing one.
    QCOMPARE(QStringList(body.keys()), QStringList({ "orderDate", "orderDetails", "supplierId" }));
    // The date goes out as midnight without a time zone.
    QCOMPARE(body.value("orderDate").toString(), today + "T00:00:00");
    QCOMPARE(body.value("supplierId").toInteger(), supplierId);
    const QJsonArray lines = body.value("orderDetails").toArray();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).toObject().value("productId").toInteger(), 10);
    QCOMPARE(lines.at(0).toObject().value("quantity").toDouble(), 2.0);
    // The price was never typed; it is the one the scan put in the panel. The discount goes out in
    // percent and the line index counts from 1, so the second line has 2.
    QCOMPARE(lines.at(0).toObject().value("unitPrice").toDouble(), 6.48);
    QCOMPARE(lines.at(1).toObject().value("discount").toDouble(), 5.0);
    QCOMPARE(lines.at(1).toObject().value("lineIndex").toInt(), 2);
}

void TestPurchaseOrderEditor::noSupplierSendsNothing()
{
    OrderDetailPage* page = openOrder(std::nullopt);
    page->addLine(request(11, 1, 4, 0));
    QTest::mouseClick(page->scaffold()->totalsBar()->saveButton(), Qt::LeftButton);
    // Refused on the page itself: the words appear, no write is sent, and the line already entered
    // stays.
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Fournisseur obligatoire"));
    QVERIFY(m_f->waitForWhatWasSent());
    QVERIFY(writes().isEmpty());
    QVERIFY(onScreen(page));
    QCOMPARE(page->lines().size(), 1);
}

void TestPurchaseOrderEditor::statusesDecideReadOnly_data()
{
    // The demo orders 1 to 5 run through the statuses in this order.
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("DRAFT") << qint64(1) << false;
    QTest::newRow("CONFIRMED") << qint64(2) << true;
    // A partly received order can still be edited. CONFIRMED, before it in this list, cannot, so
    // read-only does not simply begin at some point in the run of statuses.
    QTest::newRow("PARTIALLY_RECEIVED") << qint64(3) << false;
    QTest::newRow("RECEIVED") << qint64(4) << true;
    QTest::newRow("CANCELED") << qint64(5) << true;
}

void TestPurchaseOrderEditor::statusesDecideReadOnly()
{
    QFETCH(qint64, id);
    QFETCH(bool, readOnly);
    OrderDetailPage* page = openOrder(id);
    QTRY_VERIFY(loaded(page));
    QCOMPARE(page->isReadonly(), readOnly);
    QVERIFY(!page->lines().isEmpty());
    QVERIFY(page->header()->supplierPicker()->selected().has_value());
    QCOMPARE(page->header()->supplierPicker()->isEnabled(), !readOnly);
    // The depot stays disabled even on an editable order, and so does the payment button below.
    QVERIFY(!page->header()->depotPicker()->isEnabled());
    QCOMPARE(page->quickAddPanel()->isReadOnly(), readOnly);
    // In a read-only order the delete button is missing altogether, so its absence is checked and
    // not its enabled state.
    for (OrderLineReadonlyRow* row : page->rows())
        QCOMPARE(row->deleteButton() != nullptr, !readOnly);
    ReceiptOrderTotalsBar* bar = page->scaffold()->totalsBar();
    QCOMPARE(bar->saveButton()->isEnabled(), !readOnly);
    QCOMPARE(bar->validateButton()->isEnabled(), !readOnly);
    QVERIFY(!bar->paymentButton()->isEnabled());
    QVERIFY(page->scaffold()->linesHeader()->isVisibleTo(page));
}

void TestPurchaseOrderEditor::linesCountAndKeepTheirIndex()
{
    OrderDetailPage* page = openOrder(std::nullopt);
    // 2 x 10 less 5 % is 19.000. With the VAT of 19 % and the FODEC of 1 % it would be more.
    page->addLine(request(11, 2, 10, 5, 19));
    // VAT and FODEC typed do not count: a purchase-order line has no tax.
    QCOMPARE(page->total(), 19.0);
    QVERIFY(page->scaffold()->totalsBar()->pillTexts().contains("À payer 19.000 DT"));
    // The same article again makes a line of its own; it is not merged into the first one.
    page->addLine(request(11, 1, 3, 0));
    page->addLine(request(12, 1, 1, 0));
    QCOMPARE(page->lines().at(1).lineIndex, std::optional<int>(2));
    QTest::mouseClick(page->rows().first()->deleteButton(), Qt::LeftButton);
    QTRY_COMPARE(page->lines().size(), 2);
    QCOMPARE(page->lines().at(0).lineIndex, std::optional<int>(2));
    QCOMPARE(page->lines().at(1).lineIndex, std::optional<int>(3));
    QCOMPARE(page->rows().size(), 2);
    QVERIFY(page->scaffold()->totalsBar()->pillTexts().contains("Lignes 2"));
}

void TestPurchaseOrderEditor::anEditIsSavedBeforeItIsConfirmed()
{
    OrderDetailPage* page = openOrder(1);
    QTRY_VERIFY(loaded(page));
    page->addLine(request(11, 3, 2, 0));
    // Cleared after loading and editing, so the log holds only what the click sends.
    m_f->server.clearLog();
    QTest::mouseClick(page->scaffold()->totalsBar()->validateButton(), Qt::LeftButton);
    QTRY_COMPARE(m_saved, 1);
    const QList<standin::HttpRequest> sent = writes();
    // One click makes two writes and the order matters: the confirmation has no body and confirms
    // what is stored, so sent first it would confirm the order without the new line. The page
    // reports saved once, at the end.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).method + ' ' + sent.at(0).path.toUtf8(), QByteArray("PUT /api/orders/1"));
    QCOMPARE(sent.at(1).method + ' ' + sent.at(1).path.toUtf8(), QByteArray("POST /api/orders/1/confirm"));
    QVERIFY(sent.at(1).body.isEmpty());
    // The order's own line and the one just added: an update sends all the lines, not only the
    // change.
    QCOMPARE(parsed(sent.at(0).body).value("orderDetails").toArray().size(), 2);
    const std::optional<QJsonObject> stored = m_f->server.book<standin::PurchaseOrderBook>().find(kTenant, 1);
    QCOMPARE(stored->value("status").toString(), QStringLiteral("CONFIRMED"));
}

void TestPurchaseOrderEditor::anUnchangedOrderIsOnlyConfirmed()
{
    OrderDetailPage* page = openOrder(1);
    QTRY_VERIFY(loaded(page));
    m_f->server.clearLog();
    // A refused confirmation keeps the page as it was.
    m_f->server.faults().add(standin::Fault { .method = "POST",
        .path = "/api/orders/1/confirm",
        .kind = standin::FaultKind::status,
        .status = 409 });
    QTest::mouseClick(page->scaffold()->totalsBar()->validateButton(), Qt::LeftButton);
    QTRY_VERIFY(!shownSnackbar(page).isEmpty());
    QVERIFY(onScreen(page));
    QCOMPARE(m_saved, 0);
    // The message can appear before the page is free again, and a click on a busy page would not
    // count.
    QTRY_VERIFY(!page->isBusy());
    QTest::mouseClick(page->scaffold()->totalsBar()->validateButton(), Qt::LeftButton);
    QTRY_COMPARE(m_saved, 1);
    // Without this check the loop below would pass over an empty list. Both presses must have sent
    // the confirmation alone, with no update before it, since nothing was edited.
    QVERIFY(!writes().isEmpty());
    for (const standin::HttpRequest& r : writes())
        QCOMPARE(r.method + ' ' + r.path.toUtf8(), QByteArray("POST /api/orders/1/confirm"));
}

// A new order's creation or an order's confirmation with its answer lost: one order on the
// server, confirmed once, the page closed as saved; pressing again sends the same key.
void TestPurchaseOrderEditor::aLostAnswerWritesOnce_data()
{
    QTest::addColumn<bool>("confirming");
    QTest::addColumn<QStringList>("faults");
    // Each press sends one write, so this is also the number of keys expected in the log.
    QTest::addColumn<int>("presses");
    // "reset" lets the server do the work and loses the answer. A creation is read back by a
    // search, because the page has no id yet; a confirmation is read back by the order's id.
    const QString create = QStringLiteral("POST /api/orders reset");
    QTest::newRow("creation lost: read back") << false << QStringList { create } << 1;
    QTest::newRow("creation and read-back lost: the retry, same key")
        << false << QStringList { create, QStringLiteral("POST /api/orders/search status=503") } << 2;
    QTest::newRow("confirmation lost: read back")
        << true << QStringList { QStringLiteral("POST /api/orders/1/confirm reset") } << 1;
    QTest::newRow("confirmation and read-back lost: the retry, same key")
        << true
        << QStringList { QStringLiteral("POST /api/orders/1/confirm reset"),
               QStringLiteral("GET /api/orders/1 status=503") }
        << 2;
}

void TestPurchaseOrderEditor::aLostAnswerWritesOnce()
{
    QFETCH(bool, confirming);
    QFETCH(QStringList, faults);
    QFETCH(int, presses);
    // Made here and not in openOrder(), because the orders have to be counted before the page does
    // anything.
    m_f = std::make_unique<PurchaseFixture>();
    auto& book = m_f->server.book<standin::PurchaseOrderBook>();
    const qsizetype before = book.search(kTenant, {}).size();
    OrderDetailPage* page = nullptr;
    if (confirming) {
        page = openOrder(1);
        QTRY_VERIFY(loaded(page));
    } else {
        page = openOrder(std::nullopt);
        QVERIFY(pickSupplier(page));
        page->addLine(request(11, 1, 4, 0));
    }
    m_f->server.clearLog();
    // Added after the page has loaded: otherwise the 503 meant for the read-back would be used up
    // by the page's own first GET of the order.
    for (const QString& fault : faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    QPushButton* button = confirming ? page->scaffold()->totalsBar()->validateButton()
                                     : page->scaffold()->totalsBar()->saveButton();
    // Runs for all presses but the last, so not at all when one press is enough. Each of them must
    // end with the page open and free again, saying that the outcome is not known.
    for (int press = 1; press < presses; ++press) {
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(!page->isBusy() && !shownSnackbar(page).isEmpty());
        QVERIFY2(shownSnackbar(page).contains(QStringLiteral("n'est pas confirm")),
            qPrintable(shownSnackbar(page)));
        QVERIFY(onScreen(page));
    }
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(m_saved, 1);
    // A retry that made a second order would show here as one too many; a confirmation adds none.
    QCOMPARE(book.search(kTenant, {}).size(), before + (confirming ? 0 : 1));
    QList<QByteArray> keys;
    for (const standin::HttpRequest& r : writes())
        if (r.method == "POST")
            keys << r.header("Idempotency-Key");
    // The same key on every press is what lets the server recognise the retry and not do the work
    // twice.
    QCOMPARE(keys.size(), presses);
    QCOMPARE(keys.first(), keys.last());
    QVERIFY(!keys.first().isEmpty());
    if (confirming)
        QCOMPARE(book.find(kTenant, 1)->value("status").toString(), QStringLiteral("CONFIRMED"));
    // The key was sent twice in the retry rows and the list is still empty, so a plain repeat is
    // not what it reports.
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestPurchaseOrderEditor::aLineAfterALostConfirmationIsNeverDropped_data()
{
    QTest::addColumn<QStringList>("faults"); // on the first "Valider"
    QTest::addColumn<bool>("saving"); // "Enregistrer" after the line, else "Valider" again
    QTest::addColumn<int>("confirmedLines"); // what the order confirmed holds
    QTest::addColumn<bool>("closes"); // else it shows the order as stored and names what was not kept

    // The confirmation took effect, but neither its answer nor the read-back told the page so.
    const QStringList lostUnread { QStringLiteral("POST /api/orders/1/confirm reset"),
        QStringLiteral("GET /api/orders/1 status=503") };
    // Here the confirmation never took effect, so the order is still a draft: the new line can be
    // saved first and the order then confirmed with both.
    const QStringList refusedBefore { QStringLiteral("POST /api/orders/1/confirm status=503") };
    QTest::newRow("confirmed, then Valider: shown as stored") << lostUnread << false << 1 << false;
    QTest::newRow("confirmed, then Enregistrer: shown as stored") << lostUnread << true << 1 << false;
    QTest::newRow("not confirmed yet: the line saved, then confirmed") << refusedBefore << false << 2 << true;
}

// The confirmation's answer lost and its read-back failing, then a line added: the page never
// closes as confirmed over an order without that line, nor stays a draft the server no longer
// holds. Confirmed first: the order as stored, read-only, and the words that the line is not on it.
void TestPurchaseOrderEditor::aLineAfterALostConfirmationIsNeverDropped()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, saving);
    QFETCH(int, confirmedLines);
    QFETCH(bool, closes);
    m_f = std::make_unique<PurchaseFixture>();
    OrderDetailPage* page = openOrder(1);
    QTRY_VERIFY(loaded(page));
    const qsizetype before = page->lines().size();
    // The expected counts of 1 and 2 lines hold only if the demo order starts with one, so that is
    // checked first.
    QCOMPARE(before, 1);
    m_f->server.clearLog();
    for (const QString& fault : faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    QTest::mouseClick(page->scaffold()->totalsBar()->validateButton(), Qt::LeftButton);
    QTRY_VERIFY(!page->isBusy() && !shownSnackbar(page).isEmpty());
    QVERIFY2(shownSnackbar(page).contains(QStringLiteral("La confirmation n'est pas confirmée")),
        qPrintable(shownSnackbar(page)));
    // Editing is still allowed after the unknown outcome, and the page says at once that the
    // earlier validation is open.
    page->addLine(request(12, 3, 2, 0));
    // Kept on the page and said, not sent.
    QTRY_VERIFY(
        shownSnackbar(page).startsWith(QStringLiteral("La validation précédente n'est pas confirmée")));
    QTest::mouseClick(saving ? page->scaffold()->totalsBar()->saveButton()
                             : page->scaffold()->totalsBar()->validateButton(),
        Qt::LeftButton);
    // Reported as saved in every row, also where the page stays open: the order did change on the
    // server, so a list behind it has to be refreshed.
    QTRY_COMPARE(m_saved, 1);
    const std::optional<QJsonObject> stored = m_f->server.book<standin::PurchaseOrderBook>().find(kTenant, 1);
    QCOMPARE(stored->value("status").toString(), QStringLiteral("CONFIRMED"));
    QCOMPARE(stored->value("orderDetails").toArray().size(), confirmedLines);
    if (closes) {
        QTRY_VERIFY(!onScreen(page));
    } else {
        QTRY_VERIFY(!page->isBusy());
        QVERIFY(onScreen(page));
        QCOMPARE(shownSnackbar(page),
            QStringLiteral(
                "Bon de commande confirmé tel qu'il était enregistré ; les modifications faites depuis "
                "ne sont pas enregistrées."));
        // The page has swapped its draft for the stored order: the added line is gone from it and
        // nothing can be edited, which agrees with what the message says.
        QVERIFY(page->isReadonly());
        QCOMPARE(page->lines().size(), confirmedLines); // the order as stored
        QVERIFY(page->scaffold()->totalsBar()->pillTexts().contains(QStringLiteral("Lignes 1")));
    }
    // The confirmation keeps its key even in the row where an update was sent between the two
    // attempts.
    QList<QByteArray> keys;
    for (const standin::HttpRequest& r : writes())
        if (r.path.endsWith(u"/confirm"))
            keys << r.header("Idempotency-Key");
    QVERIFY(!keys.isEmpty());
    QCOMPARE(keys.first(), keys.last());
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestPurchaseOrderEditor::aNewOrderRetypedAfterALostAnswerIsMadeOnce_data()
{
    QTest::addColumn<QStringList>("faults"); // in force from the first press

    // The creation is done, but both its answer and the search that would find it fail.
    const QStringList unread { "POST /api/orders reset", "POST /api/orders/search status=503" };
    QTest::newRow("reset and unread") << unread;
    QTest::newRow("a 503 before the write") << QStringList { "POST /api/orders status=503" };
    // The path has a wildcard because the order's id is not known before the server makes it. Here
    // the update, too, has to be read back.
    QTest::newRow("unread, and the update's answer lost too")
        << (unread + QStringList { "PUT /api/orders/* reset" });
}

// A new order whose creation stayed unconfirmed, then a line added: the order is made once, as
// first sent under the first press's key, and the line follows as its update; the retry used to
// end saved on the first body, the line lost.
void TestPurchaseOrderEditor::aNewOrderRetypedAfterALostAnswerIsMadeOnce()
{
    QFETCH(QStringList, faults);
    m_f = std::make_unique<PurchaseFixture>();
    auto& book = m_f->server.book<standin::PurchaseOrderBook>();
    // Counted beforehand, so the test depends on one order being added and not on how many the
    // demo data holds.
    const qsizetype before = book.search(kTenant, {}).size();
    OrderDetailPage* page = openOrder(std::nullopt);
    QVERIFY(pickSupplier(page));
    page->addLine(request(11, 1, 4, 0));
    m_f->server.clearLog();
    for (const QString& fault : faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    QPushButton* save = page->scaffold()->totalsBar()->saveButton();
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_VERIFY(!page->isBusy() && !shownSnackbar(page).isEmpty());
    QVERIFY2(
        shownSnackbar(page).contains(QStringLiteral("n'est pas confirm")), qPrintable(shownSnackbar(page)));
    QVERIFY(onScreen(page));

    // The page now holds two lines, while the creation that may already be stored had one.
    page->addLine(request(12, 3, 2, 0));
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_COMPARE(m_saved, 1);
    QTRY_VERIFY(!onScreen(page));
    const QList<QJsonObject> orders = book.search(kTenant, {});
    QCOMPARE(orders.size(), before + 1);
    QList<standin::HttpRequest> posts;
    QList<standin::HttpRequest> puts;
    for (const standin::HttpRequest& r : writes())
        (r.method == "POST" ? posts : puts) << r;
    // The retry repeats the first creation, key and body: one line, although the page shows two.
    // The new line under the old key would be a different request with a key already used.
    QCOMPARE(posts.size(), 2);
    QCOMPARE(posts.last().header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
    QCOMPARE(parsed(posts.last().body).value("orderDetails").toArray().size(), 1);
    QVERIFY(!puts.isEmpty());
    // The update is a request of its own and so needs its own key.
    QVERIFY(puts.first().header("Idempotency-Key") != posts.first().header("Idempotency-Key"));
    // The new id is read from the end of the update's path: "/api/orders/42" would give 42.
    const qint64 made = puts.first().path.section(u'/', -1).toLongLong();
    QCOMPARE(book.find(kTenant, made)->value("orderDetails").toArray().size(), 2);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// An order of the same supplier, articles and quantities at another price is not the creation
// whose answer was lost: the retry makes the new one and leaves the other as it was.
void TestPurchaseOrderEditor::anOlderTwinIsNotTakenForTheCreation()
{
    m_f = std::make_unique<PurchaseFixture>();
    auto& book = m_f->server.book<standin::PurchaseOrderBook>();
    OrderDetailPage* page = openOrder(std::nullopt);
    QVERIFY(pickSupplier(page));
    const qint64 supplier = *page->header()->supplierPicker()->selected()->id;
    // Put straight into the book, so it does not appear among the writes. It matches the order
    // about to be typed in date, supplier, article, quantity and discount; only the price differs,
    // 3 against 4.
    const QJsonObject twin = book.create(kTenant,
        QJsonObject {
            { "orderDate", QString(page->header()->dateField()->text() + QStringLiteral("T00:00:00")) },
            { "supplierId", supplier },
            { "orderDetails",
                QJsonArray { QJsonObject {
                    { "productId", 11 }, { "quantity", 1 }, { "unitPrice", 3 }, { "discount", 0 } } } } });
    // Counted after the twin was made, so the one order more can only be the new one.
    const qsizetype before = book.search(kTenant, {}).size();
    page->addLine(request(11, 1, 4, 0));
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/orders drop")));
    // A QPointer, because the page and its button may be destroyed if the page closes by mistake;
    // it then becomes null and does not dangle.
    QPointer<QPushButton> save = page->scaffold()->totalsBar()->saveButton();
    QTest::mouseClick(save, Qt::LeftButton);
    // Taken for the twin, the page would close as saved.
    QTRY_VERIFY(m_saved > 0 || (!page->isBusy() && !shownSnackbar(page).isEmpty()));
    QCOMPARE(m_saved, 0);
    QVERIFY2(
        shownSnackbar(page).contains(QStringLiteral("n'est pas confirm")), qPrintable(shownSnackbar(page)));
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_COMPARE(m_saved, 1);
    QCOMPARE(book.search(kTenant, {}).size(), before + 1);
    // The twin's lines are as they were, and the loop below shows that no update was sent to any
    // order.
    QCOMPARE(
        book.find(kTenant, twin.value("id").toInteger())->value("orderDetails"), twin.value("orderDetails"));
    for (const standin::HttpRequest& r : writes())
        QCOMPARE(r.method + ' ' + r.path.toUtf8(), QByteArray("POST /api/orders"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestPurchaseOrderEditor::aLostUpdateIsReadBack_data()
{
    QTest::addColumn<QStringList>("faults"); // on "Enregistrer"'s update
    // As in aLostAnswerWritesOnce(): each press sends one update, and the last one succeeds.
    QTest::addColumn<int>("presses");
    // 12.5 % off 3 x 2 makes 5.25. The read-back has to recognise its own line by the rate, since
    // the total is the server's figure.
    QTest::addColumn<double>("discount"); // the added line's, in percent
    QTest::newRow("update lost: read back")
        << QStringList { QStringLiteral("PUT /api/orders/1 reset") } << 1 << 0.0;
    QTest::newRow("update and read-back lost: the retry, same key") << QStringList {
        QStringLiteral("PUT /api/orders/1 reset"), QStringLiteral("GET /api/orders/1 status=503")
    } << 2 << 0.0;
    QTest::newRow("a 503 before the update: the retry, same key")
        << QStringList { QStringLiteral("PUT /api/orders/1 status=503") } << 2 << 0.0;
    // The server works the line's total out; the rate is what it keeps as sent.
    QTest::newRow("update lost, a line with a discount: read back")
        << QStringList { QStringLiteral("PUT /api/orders/1 reset") } << 1 << 12.5;
}

// A draft's save whose answer is lost is read back: saved, the page closes as saved, never
// "réessayez" over a saved order; unconfirmed, pressing again sends the same body under its key.
void TestPurchaseOrderEditor::aLostUpdateIsReadBack()
{
    QFETCH(QStringList, faults);
    QFETCH(int, presses);
    QFETCH(double, discount);
    m_f = std::make_unique<PurchaseFixture>();
    auto& book = m_f->server.book<standin::PurchaseOrderBook>();
    // Read from the book before the page opens, for the comparison after the save.
    const qsizetype lines = book.find(kTenant, 1)->value("orderDetails").toArray().size();
    OrderDetailPage* page = openOrder(1);
    QTRY_VERIFY(loaded(page));
    page->addLine(request(11, 3, 2, discount));
    m_f->server.clearLog();
    for (const QString& fault : faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    QPushButton* button = page->scaffold()->totalsBar()->saveButton();
    for (int press = 1; press < presses; ++press) {
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(!page->isBusy() && !shownSnackbar(page).isEmpty());
        QVERIFY2(shownSnackbar(page).contains(QStringLiteral("n'est pas confirm")),
            qPrintable(shownSnackbar(page)));
        QVERIFY(onScreen(page));
    }
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(m_saved, 1);
    const QJsonArray stored = book.find(kTenant, 1)->value("orderDetails").toArray();
    // One line more, however many presses it took: the repeated update did not add the line twice.
    QCOMPARE(stored.size(), lines + 1);
    QCOMPARE(stored.last().toObject().value("discount").toDouble(), discount);
    QList<QByteArray> keys;
    for (const standin::HttpRequest& r : writes())
        if (r.method == "PUT")
            keys << r.header("Idempotency-Key");
    // All the updates carry one key, which must not be empty: two missing headers would be equal
    // as well.
    QCOMPARE(keys.size(), presses);
    QCOMPARE(keys.first(), keys.last());
    QVERIFY(!keys.first().isEmpty());
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestPurchaseOrderEditor::aRefusedSaveKeepsThePage()
{
    OrderDetailPage* page = openOrder(std::nullopt);
    QVERIFY(pickSupplier(page));
    const QString supplier = page->header()->supplierPicker()->selected()->raisonSociale;
    const QString day = page->header()->dateField()->text();
    page->addLine(request(11, 1, 4, 0));
    m_f->server.faults().add(standin::Fault {
        .method = "POST", .path = "/api/orders", .kind = standin::FaultKind::status, .status = 400 });
    QTest::mouseClick(page->scaffold()->totalsBar()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), standin::Fault::statusDetail(400));
    QTRY_VERIFY(!page->isBusy());
    QVERIFY(onScreen(page));
    QCOMPARE(m_saved, 0);
    // Everything typed is still there after the refusal, so the user can correct it and save
    // again.
    QCOMPARE(page->header()->supplierPicker()->selected()->raisonSociale, supplier);
    QCOMPARE(page->header()->dateField()->text(), day);
    QCOMPARE(page->lines().size(), 1);
    // Still without an id: the next save has to be a creation and not an update.
    QCOMPARE(page->orderId(), std::nullopt);
}

void TestPurchaseOrderEditor::aFailedLoadOffersARetry()
{
    m_f = std::make_unique<PurchaseFixture>();
    // Added before the page is opened, because opening it is what sends this GET. The fault is
    // used up by that first load, so the retry gets the order.
    m_f->server.faults().add(standin::Fault {
        .method = "GET", .path = "/api/orders/3", .kind = standin::FaultKind::status, .status = 500 });
    OrderDetailPage* page = openOrder(3);
    // The cast gives both sides the same type, which QCOMPARE needs.
    QTRY_COMPARE(page->scaffold()->shownBody(), static_cast<QWidget*>(page->scaffold()->loadFailure()));
    QTest::mouseClick(page->scaffold()->loadFailure()->retryButton(), Qt::LeftButton);
    QTRY_VERIFY(page->scaffold()->shownBody() == page->scaffold()->scrollArea());
    QCOMPARE(page->lines().size(), 3);
}

void TestPurchaseOrderEditor::crossingWidthsKeepsLinesAndTheSheet()
{
    // 900 is below the wide layout, so the quick-add panel is replaced by a compact bar that opens
    // it in a sheet.
    OrderDetailPage* page = openOrder(std::nullopt, 900);
    QTRY_VERIFY(!page->scaffold()->isWide());
    page->addLine(request(11, 2, 10, 0));
    QTest::mouseClick(page->scaffold()->compactBar()->button(), Qt::LeftButton);
    QTRY_VERIFY(page->scaffold()->quickAddSheet() && page->scaffold()->quickAddSheet()->isVisible());
    // The pointer is kept to the end on purpose: the text checked after each resize is in this
    // same panel, so a panel built anew at a crossing would lose it.
    auto* sheetPanel = page->scaffold()->quickAddSheet()->findChild<PurchaseQuickAddPanel*>();
    QVERIFY(sheetPanel);
    // The sheet adds a line and stays open for the next one.
    const standin::StandinProduct& product
        = *m_f->server.book<standin::ArticleBook>().catalogue(kTenant).product(10);
    sheetPanel->primeFromScan(product.reference);
    // Focus in the quantity field shows that the scan is done. Enter then takes the quantity
    // already in the field.
    QTRY_VERIFY(sheetPanel->selectedArticle() && sheetPanel->quantityField()->hasFocus());
    QTest::keyClick(sheetPanel->quantityField(), Qt::Key_Return);
    QTRY_COMPARE(page->lines().size(), 2);
    QVERIFY(page->scaffold()->quickAddSheet()->isVisible());

    // The panel empties itself after adding. Typing before that could see the text wiped.
    QTRY_VERIFY(sheetPanel->articleField()->text().isEmpty());
    QTest::keyClicks(sheetPanel->articleField(), "Eau");
    // Crossing to the wide layout must neither close the open sheet nor lose the half-typed
    // search; the way back to a narrow window is checked next.
    m_window->navigator.resize(1366, 768);
    QTRY_VERIFY(page->scaffold()->isWide());
    QVERIFY(page->scaffold()->quickAddSheet()->isVisible());
    QCOMPARE(sheetPanel->articleField()->text(), QStringLiteral("Eau"));
    QCOMPARE(page->rows().size(), 2);
    m_window->navigator.resize(500, 700);
    QTRY_VERIFY(!page->scaffold()->isWide());
    QCOMPARE(page->rows().size(), 2);
    QCOMPARE(sheetPanel->articleField()->text(), QStringLiteral("Eau"));
}

void TestPurchaseOrderEditor::screenshots_data()
{
    // "arabic" only turns the layout from right to left; nothing here changes the language of the
    // texts.
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<int>("width");
    QTest::newRow("fr wide") << false << 1366;
    QTest::newRow("fr narrow") << false << 900;
    QTest::newRow("ar wide") << true << 1366;
    QTest::newRow("ar narrow") << true << 560;
}

void TestPurchaseOrderEditor::screenshots()
{
    QFETCH(bool, arabic);
    QFETCH(int, width);
    // The direction belongs to the whole application, so it is set before the page is built and
    // put back below.
    QGuiApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    OrderDetailPage* page = openOrder(3, width);
    QTRY_VERIFY(loaded(page));
    QVERIFY(QTest::qWaitForWindowExposed(&m_window->navigator));
    // Handles what is still queued after the window is exposed, so the picture is not taken
    // halfway through a layout.
    QCoreApplication::processEvents();
    // Direction and width are both in the name, as in purchase_order_editor_ar_560.png, so no row
    // overwrites another's picture.
    const QString name
        = QStringLiteral("purchase_order_editor_%1_%2.png").arg(arabic ? "ar" : "fr").arg(width);
    // Kept and checked after the direction is restored: a QVERIFY that failed here would return
    // and leave the application right to left.
    const bool saved = m_window->navigator.grab().save(QDir(testOutputDir()).filePath(name));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QVERIFY(saved);
}

// Makes the application and runs the slots. The class is declared in a .cpp file, so the code moc
// generates for it has to be included after this line.
QTEST_MAIN(TestPurchaseOrderEditor)
#include "test_purchase_order_editor.moc"
