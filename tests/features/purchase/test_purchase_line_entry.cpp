// The purchase editors' keyboard line entry as the operator drives it, on the stand-in and a
// manual clock: the line arithmetic, the code and name resolution, the add and its guards, the
// pick sheet, the two arrangements, the compact bar and the pinned header.
#include "core/platform/clock.h"
#include "core/theme/app_theme.h"
#include "features/articles/public/quick_add_rules.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_compact_bar.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_inline_results.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_math.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_panel.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pick.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_pinned_header.h"
#include "features/purchase/public/achat.h"
#include "standin/books/article_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/gate.h"
#include "support/ran_dry.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <chrono>
#include <memory>
#include <stdexcept>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

const QString kTenant = standin::demo::companyCode.toString();
// Product 10 of the demo catalogue: VAT 19 %, FODEC 1 %, bought 6.480 before taxes.
constexpr qint64 kProduct = 10;
const QString kSearchPath = QStringLiteral("/api/products/searchByReferenceOrName");

// Builds an article by hand for tests that feed a sheet or a line directly: article(12, ...) gets
// the code "ART12" and, unless told otherwise, a selling price of 0.
Article article(qint64 id, const QString& reference, const QString& name, double priceTtc = 0)
{
    Article a;
    a.id = id;
    a.code = QStringLiteral("ART%1").arg(id);
    a.reference = reference;
    a.name = name;
    a.sellingPriceTtc = priceTtc;
    return a;
}

// The task of a search or a pick the test ends by hand.
QCoro::Task<QList<Article>> gated(Gate& gate, QList<Article> answer)
{
    // The gate is taken by reference and must outlive the task; the answer is taken by value, so
    // it is kept in the coroutine's own frame while it waits.
    co_await gate.wait();
    co_return answer;
}

// Stands for an onPick still at work: the sheet's pick stays unfinished until the test resolves
// the gate.
QCoro::Task<> gatedPick(Gate& gate) { co_await gate.wait(); }

// Has nothing to wait for, so the answer is ready as soon as the search is asked.
QCoro::Task<QList<Article>> at(QList<Article> answer) { co_return answer; }

} // namespace

class TestPurchaseLineEntry : public QObject {
    Q_OBJECT

private slots:
    // Once for the whole run, before any widget exists, since the widths and heights checked below
    // depend on the style in force.
    void initTestCase() { AppTheme::apply(*qApp); }
    void init()
    {
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
        // One test object serves the whole run, so what the callbacks recorded must be emptied by
        // hand; otherwise the counts of one row would add to those of the next.
        m_added.clear();
        m_afterAdds = 0;
        m_resets = 0;
        m_throwOnAdd.clear();
    }
    void cleanup()
    {
        // The direction belongs to the application, not to a widget. It is put back here rather
        // than in the tests that change it, because cleanup() also runs after a check that failed
        // and returned early.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        // The host goes first and takes the panel with it: the panel was built on the fixture's
        // container, which must still be there at that moment.
        m_host.reset();
        // What the panel's end posted runs before the client and the stand-in go.
        const bool dry = runUntilDry();
        m_f.reset();
        // QVERIFY returns from the function when it fails, so it comes after the fixture is gone:
        // a failure here must not leave the old fixture standing.
        QVERIFY(dry);
    }

    void totals_data();
    void totals();
    void codeTests_data();
    void codeTests();
    void cleanQuery_data();
    void cleanQuery();

    void aCodePrimesAt120AndEnterAddsOnce();
    void aNameOpensThePickAt180AndNoSecondSheet();
    void aPanelThatGoesTakesItsSheet();
    void theBoundsOfAnAdd_data();
    void theBoundsOfAnAdd();
    void twoPressesWithin200msAddOnce_data();
    void twoPressesWithin200msAddOnce();
    void aResetWhileDetailsAreHeldLeavesTheFieldsEmpty();
    void failedDetailsGiveZeros();
    void aLateAnswerForAnEarlierArticleIsDropped();
    void messagesOfAFailedResolution_data();
    void messagesOfAFailedResolution();
    void aFailedAddKeepsTheFields();
    void prefillFromLine_data();
    void prefillFromLine();
    void aReadOnlyPanelTakesNothing();

    void theCompactFormSearchesInline();
    void anAddTakesTheTextTypedNotTheResultsShown();
    void theArrangementFollowsTheWindow_data();
    void theArrangementFollowsTheWindow();
    void theDesktopRowWidths_data();
    void theDesktopRowWidths();

    void pickAltDigits_data();
    void pickAltDigits();
    void pickArrowsStopAtTheEnds();
    void pickTakesASingleCodeAnswerAtOnce();
    void pickIgnoresASecondEnterWhileOnPickRuns();
    void pickShowsOnlyTheLatestAnswer();
    void pickSearchesOnceAfterTheTypingPauses();

    void theDesktopRowShowsItsFieldsWhole_data();
    void theDesktopRowShowsItsFieldsWhole();
    void compactBarAndPinnedHeader();
    void screenshots_data();
    void screenshots();

private:
    // Builds the panel in a window of the given size, with callbacks that write to the members
    // below, and returns it focused and settled. The default width gives the desktop arrangement,
    // anything under 1024 the compact one. The host owns the panel: the pointer is good until
    // cleanup() or an explicit delete.
    PurchaseQuickAddPanel* showPanel(int width = 1366, int height = 768, bool readOnly = false)
    {
        m_host = std::make_unique<QWidget>();
        m_host->resize(width, height);
        auto* column = new QVBoxLayout(m_host.get());
        column->setContentsMargins(0, 0, 0, 0);
        PurchaseQuickAddPanel::Params params;
        params.readOnly = readOnly;
        // Throws before recording, so a refused line leaves m_added empty; with m_throwOnAdd empty
        // the line is taken.
        params.onAdd = [this](const QuickAddRequest& line) {
            if (!m_throwOnAdd.isEmpty())
                throw std::runtime_error(m_throwOnAdd.toStdString());
            m_added.append(line);
        };
        params.onAfterQuickAdd = [this] { ++m_afterAdds; };
        params.onReset = [this] { ++m_resets; };
        auto* panel = new PurchaseQuickAddPanel(*m_f->container, std::move(params), m_host.get());
        column->addWidget(panel, 1);
        m_host->show();
        m_host->activateWindow();
        // A widget has the keyboard focus only in an active window, and many tests check
        // hasFocus(). A failure is just a warning here, so the test's own checks report it.
        if (!QTest::qWaitForWindowActive(m_host.get()))
            qWarning("the host window was not shown");
        // The focus is given before the loop is run dry, so the test's first key finds whatever
        // the focus set off already done.
        panel->articleField()->setFocus();
        if (!runUntilDry())
            qWarning("the panel never settled");
        return panel;
    }
    const standin::StandinProduct& product(qint64 id)
    {
        return *m_f->server.book<standin::ArticleBook>().catalogue(kTenant).product(id);
    }
    qsizetype searches() const { return m_f->server.requestsTo(kSearchPath, "GET").size(); }
    // Types a product's barcode and lets the 120 ms pass, then waits for its prices.
    bool primeByKeys(PurchaseQuickAddPanel* panel, qint64 id)
    {
        QTest::keyClicks(panel->articleField(), product(id).reference);
        m_f->scheduler.advance(PurchaseQuickAddPanel::kCodeDelay);
        // Three signs are needed, as the article is chosen before its prices arrive: waiting for
        // the article alone would let a test go on with a price of "0". The product must therefore
        // have a purchase price other than zero. Gives false when the wait runs out, so callers
        // check it.
        return QTest::qWaitFor([&] {
            return panel->selectedArticle() && panel->quantityField()->hasFocus()
                && panel->priceField()->text() != u"0";
        });
    }

    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<QWidget> m_host;
    // The lines the panel handed over and onAdd accepted, in order.
    QList<QuickAddRequest> m_added;
    // Counts the ends of an add, whether it succeeded, threw or was refused for want of an
    // article; m_added tells which.
    int m_afterAdds = 0;
    // Counts resets from a successful add and from the clear action alike.
    int m_resets = 0;
    // When not empty, onAdd throws with this text. Set it after the panel is primed and before the
    // press.
    QString m_throwOnAdd;
};

void TestPurchaseLineEntry::totals_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("unit");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("fodec");
    QTest::addColumn<double>("tva");
    QTest::addColumn<double>("ht");
    QTest::addColumn<double>("ttc");
    QTest::addColumn<double>("unitTtc");
    // 3 × 10 = 30, less 10 % = 27.000. FODEC is 0.270, VAT 19 % of 27.270 = 5.181 once rounded, so
    // TTC is 32.451 and one unit 32.451 / 3 = 10.817.
    QTest::newRow("every rate") << 3.0 << 10.0 << 10.0 << 1.0 << 19.0 << 27.0 << 32.451 << 10.817;
    QTest::newRow("no rate") << 2.0 << 4.5 << 0.0 << 0.0 << 0.0 << 9.0 << 9.0 << 4.5;
    // VAT is charged on HT plus FODEC, rounded at each step: 1.01 × 0.07 = 0.0707 gives 0.071.
    QTest::newRow("VAT on FODEC") << 1.0 << 1.0 << 0.0 << 1.0 << 7.0 << 1.0 << 1.081 << 1.081;
    // The unit price is the total divided by the quantity; a quantity of 0 must give 0, not a
    // division by zero.
    QTest::newRow("no quantity") << 0.0 << 10.0 << 0.0 << 0.0 << 19.0 << 0.0 << 0.0 << 0.0;
}

void TestPurchaseLineEntry::totals()
{
    QFETCH(double, quantity);
    QFETCH(double, unit);
    QFETCH(double, discount);
    QFETCH(double, fodec);
    QFETCH(double, tva);
    // The function takes VAT before FODEC and the discount last, unlike the order of the columns.
    // They are all doubles, so a swap would compile; the first row, with three different rates,
    // would catch it.
    const QuickAddMath::Totals totals = QuickAddMath::totals(quantity, unit, tva, fodec, discount);
    // QTEST compares with the named column of the current row, and doubles are compared with a
    // relative tolerance, so 32.451 need not match to the last bit.
    QTEST(totals.ht, "ht");
    QTEST(totals.ttc, "ttc");
    QTEST(totals.unitTtc, "unitTtc");
}

void TestPurchaseLineEntry::codeTests_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("panel"); // more than 5 characters, a digit among them
    QTest::addColumn<bool>("pick"); // six characters at least, no digit needed
    // One character short for both rules, although it is digits throughout.
    QTest::newRow("five digits") << "12345" << false << false;
    QTest::newRow("code with a dash") << "ABC-123456" << true << true;
    // The row where the two rules part: without a digit the panel sees a name, while the sheet
    // accepts it as a code.
    QTest::newRow("six letters") << "abcdef" << false << true;
    QTest::newRow("a barcode") << "6191000079190" << true << true;
    // Eight characters with digits among them, yet refused by both: it holds an accented letter
    // and a space.
    QTest::newRow("an accent") << "Café 123" << false << false;
}

void TestPurchaseLineEntry::codeTests()
{
    QFETCH(QString, text);
    // The same text goes through both rules, so that the difference between them is held in place.
    // Bringing one into line with the other would change when a sheet picks by itself.
    QTEST(QuickAddRules::looksLikeBarcode(text), "panel");
    QTEST(QuickAddMath::pickLooksLikeCode(text), "pick");
}

void TestPurchaseLineEntry::cleanQuery_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    // The panel writes a chosen article as "reference - name" in its field, so that text may be
    // searched again. A reference made of digits is precise enough to be the query by itself.
    QTest::newRow("a barcode before the name") << "1234567890123 - Coca"
                                               << "1234567890123";
    // This reference mixes letters and digits, so the name after the dash is searched instead.
    QTest::newRow("a reference with letters") << "AB12 - Coca"
                                              << "Coca";
    // Only the first separator divides the text: the dash inside the name stays in the query.
    QTest::newRow("a name with a dash") << "AB12 - Coca - Zéro"
                                        << "Coca - Zéro";
    QTest::newRow("no dash") << "  Coca  "
                             << "Coca";
}

void TestPurchaseLineEntry::cleanQuery()
{
    QFETCH(QString, text);
    QTEST(QuickAddRules::cleanQuery(text), "query");
}

// The whole path of a scanned code: typing, the 120 ms pause, the search, the choice, the prices,
// the quantity and Enter. The fields are checked on the way, then the line handed over, then the
// reset.
void TestPurchaseLineEntry::aCodePrimesAt120AndEnterAddsOnce()
{
    PurchaseQuickAddPanel* panel = showPanel();
    QVERIFY(panel->isDesktop());
    QTest::keyClicks(panel->articleField(), product(kProduct).reference);
    m_f->scheduler.advance(119ms);
    QVERIFY(m_f->waitForWhatWasSent());
    QCOMPARE(searches(), 0);
    // The 120th millisecond sets off the search. Its answer and that of the details come through
    // the event loop, hence the wait on the price rather than a direct check.
    m_f->scheduler.advance(1ms);
    QTRY_VERIFY(panel->selectedArticle() && panel->priceField()->text() == u"6.480");
    // A text that looks like a code is resolved in the field itself; the sheet is for names.
    QCOMPARE(panel->pickSheet(), nullptr);
    QCOMPARE(panel->tvaField()->text(), QStringLiteral("19.00"));
    QCOMPARE(panel->fodecField()->text(), QStringLiteral("1.00"));
    QCOMPARE(panel->articleField()->text(), product(kProduct).reference + " - " + product(kProduct).name);
    QTRY_VERIFY(panel->quantityField()->hasFocus());
    // The "1" is selected, so the "3" typed next replaces it. Without the selection the quantity
    // would have two digits.
    QCOMPARE(panel->quantityField()->selectedText(), QStringLiteral("1"));
    // Choosing the article only fills the fields: the line waits for the operator's Enter.
    QVERIFY(m_added.isEmpty());

    QTest::keyClicks(panel->quantityField(), "3");
    // 19.440 + 0.194 of FODEC, then 19 % of VAT on both: 3.730.
    QCOMPARE(panel->totalTtcField()->text(), QStringLiteral("23.364"));
    QTest::keyClick(panel->quantityField(), Qt::Key_Return);
    QTRY_COMPARE(m_added.size(), 1);
    QCOMPARE(m_added.first().article.id, std::optional<qint64>(kProduct));
    QCOMPARE(m_added.first().quantity, 3.0);
    // The pieces were not touched and go with their default of 1.
    QCOMPARE(m_added.first().pieces, 1);
    QCOMPARE(m_added.first().unitPriceHt, 6.48);
    QCOMPARE(m_added.first().tvaPercent, 19.0);
    QCOMPARE(m_added.first().fodecPercent, 1.0);
    QCOMPARE(m_afterAdds, 1);
    QCOMPARE(m_resets, 1);
    // Reset for the next article, which is typed at once.
    QCOMPARE(panel->articleField()->text(), QString());
    QCOMPARE(panel->quantityField()->text(), QStringLiteral("1"));
    QCOMPARE(panel->priceField()->text(), QStringLiteral("0"));
    QCOMPARE(panel->totalTtcField()->text(), QString());
    // The focus comes back through the event loop, so it is waited for, unlike the texts above.
    QTRY_VERIFY(panel->articleField()->hasFocus());
}

// "Eau" does not look like a code, so the panel opens its sheet after 180 ms, not 120. The sheet
// then does the search, and the row picked there goes through the same filling of prices as a
// code.
void TestPurchaseLineEntry::aNameOpensThePickAt180AndNoSecondSheet()
{
    PurchaseQuickAddPanel* panel = showPanel();
    QTest::keyClicks(panel->articleField(), "Eau");
    m_f->scheduler.advance(179ms);
    QVERIFY(!panel->isPickOpen());
    m_f->scheduler.advance(1ms);
    QTRY_VERIFY(panel->pickSheet() && panel->pickSheet()->isVisible());
    PickSheet* sheet = panel->pickSheet();
    // The sheet starts with the text already typed, so nothing has to be entered twice.
    QCOMPARE(sheet->searchField()->text(), QStringLiteral("Eau"));
    // More typing while the sheet is open opens no other.
    QTest::keyClicks(panel->articleField(), " m");
    m_f->scheduler.advance(180ms);
    QVERIFY(m_f->waitForWhatWasSent());
    // The children are counted on the host, so a second sheet would be found even if the panel had
    // kept a pointer to one of them only.
    QCOMPARE(m_host->findChildren<PickSheet*>().size(), 1);

    m_f->scheduler.advance(QuickAddPick::kDebounce);
    QTRY_VERIFY(sheet->items<Article>().size() > 1);
    QVERIFY(sheet->items<Article>().size() <= 30);
    // Copied before the pick, because the sheet's rows may not outlive its closing. One Down from
    // the first row leads to index 1.
    const Article second = sheet->items<Article>().at(1);
    QTest::keyClick(sheet->searchField(), Qt::Key_Down);
    QTest::keyClick(sheet->searchField(), Qt::Key_Return);
    QTRY_VERIFY(!panel->isPickOpen());
    QCOMPARE(panel->selectedArticle()->id, second.id);
    // The pick gives the article; its prices are filled in afterwards, so the sheet may already be
    // closed while the price is still "0".
    QTRY_VERIFY(panel->priceField()->text() != u"0");
    QTRY_VERIFY(panel->quantityField()->hasFocus());
}

void TestPurchaseLineEntry::aPanelThatGoesTakesItsSheet()
{
    PurchaseQuickAddPanel* panel = showPanel();
    QTest::keyClicks(panel->articleField(), "Eau");
    m_f->scheduler.advance(PurchaseQuickAddPanel::kPickDelay);
    QTRY_VERIFY(panel->pickSheet());
    // A QPointer turns null when its object is destroyed, which makes the sheet's end visible
    // without touching freed memory.
    QPointer<PickSheet> sheet = panel->pickSheet();
    // A window going narrow removes the pinned panel: its sheet, which asks it for articles, goes too.
    delete panel;
    // Checked with no event loop in between: the sheet must go during the panel's own destruction,
    // not at some later turn.
    QVERIFY(!sheet);
    // The sheet's first search was still waiting for this delay. Letting it pass shows that no
    // timer is left to call into the deleted panel.
    m_f->scheduler.advance(QuickAddPick::kDebounce);
    QVERIFY(m_f->waitForWhatWasSent());
}

void TestPurchaseLineEntry::theBoundsOfAnAdd_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<bool>("byEnter"); // Enter in "Qté" normalises first; the button does not
    QTest::addColumn<double>("sentQuantity");
    QTest::addColumn<int>("sentPieces");
    // Read only in the rows that press Enter; for the button the column is not compared.
    QTest::addColumn<QString>("shownQuantity");
    // Enter turns the 0 into 1 in the field first, so 1 is both shown and sent.
    QTest::newRow("0 and Enter") << "0"
                                 << "1" << true << 1.0 << 1 << "1";
    // The button reads the field as it stands, and the quantity sent is raised to the least one
    // allowed, 0.001.
    QTest::newRow("0 and the button") << "0"
                                      << "1" << false << 0.001 << 1 << "0";
    // The comma is read as a decimal point and the field is rewritten with a point: "2,5" becomes
    // "2.5".
    QTest::newRow("a decimal comma") << "2,5"
                                     << "1" << true << 2.5 << 1 << "2.5";
    // Pieces are bounded on the way out as well: 0 becomes 1 here, and 1234567 becomes 999999 in
    // the next row.
    QTest::newRow("no piece") << "1"
                              << "0" << false << 1.0 << 1 << "1";
    QTest::newRow("too many pieces") << "1"
                                     << "1234567" << false << 1.0 << 999999 << "1";
    QTest::newRow("too large a quantity") << "1234567"
                                          << "1" << true << 999999.0 << 1 << "999999";
}

void TestPurchaseLineEntry::theBoundsOfAnAdd()
{
    QFETCH(QString, quantity);
    QFETCH(QString, pieces);
    QFETCH(bool, byEnter);
    PurchaseQuickAddPanel* panel = showPanel();
    QVERIFY(primeByKeys(panel, kProduct));
    // Selected so that typing replaces the default. The pieces come before the quantity because
    // Enter is pressed in the quantity field.
    panel->piecesField()->selectAll();
    QTest::keyClicks(panel->piecesField(), pieces);
    panel->quantityField()->selectAll();
    QTest::keyClicks(panel->quantityField(), quantity);
    // Typing alone corrects nothing: "0" or "1234567" stays as typed until Enter or the add.
    QCOMPARE(panel->quantityField()->text(), quantity);
    if (byEnter) {
        // What Enter shows is seen through the add's own reset: the text is read at the key.
        QString shown;
        const QMetaObject::Connection seen
            = connect(panel->quantityField(), &QLineEdit::textChanged, this, [&shown](const QString& text) {
                  // Keeps the first text set after the key. For "2,5" that is "2.5"; the "1" of
                  // the reset comes later and must not overwrite it.
                  if (shown.isEmpty())
                      shown = text;
              });
        QTest::keyClick(panel->quantityField(), Qt::Key_Return);
        // The connection captures a local of this block by reference, while the field lives until
        // cleanup(): left in place, a later change of text would write to a variable that is gone.
        disconnect(seen);
        QTEST(shown, "shownQuantity");
    } else {
        QTest::mouseClick(panel->addButton(), Qt::LeftButton);
    }
    QTRY_COMPARE(m_added.size(), 1);
    QTEST(m_added.first().quantity, "sentQuantity");
    QTEST(m_added.first().pieces, "sentPieces");
}

void TestPurchaseLineEntry::twoPressesWithin200msAddOnce_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("secondTaken");
    // The guard runs on the manual clock, so the row with 0 is the same instant and the other two
    // stand on either side of the limit.
    QTest::newRow("at once") << 0 << false;
    QTest::newRow("199 ms") << 199 << false;
    QTest::newRow("200 ms") << 200 << true;
}

void TestPurchaseLineEntry::twoPressesWithin200msAddOnce()
{
    QFETCH(int, gapMs);
    QFETCH(bool, secondTaken);
    PurchaseQuickAddPanel* panel = showPanel();
    QVERIFY(primeByKeys(panel, kProduct));
    QTest::mouseClick(panel->addButton(), Qt::LeftButton);
    // Waits for the end of the first add, so the gap is counted on a panel that is idle again and
    // the time guard is what refuses the second press.
    QTRY_COMPARE(m_afterAdds, 1);
    m_f->scheduler.advance(std::chrono::milliseconds(gapMs));
    QTest::mouseClick(panel->addButton(), Qt::LeftButton);
    // Gives a second add the time to show itself before the count is checked.
    QVERIFY(m_f->waitForWhatWasSent());
    QCOMPARE(m_added.size(), 1);
    // A second press that is taken finds the fields reset: it asks for an article.
    QCOMPARE(m_afterAdds, secondTaken ? 2 : 1);
    // The message tells the two cases apart: a press that is ignored shows nothing, one that is
    // taken complains about the empty field.
    QCOMPARE(shownSnackbar(panel) == u"Renseigne le produit (réf/nom/code-barres).", secondTaken);
}

void TestPurchaseLineEntry::aResetWhileDetailsAreHeldLeavesTheFieldsEmpty()
{
    // Holds back the answer with the prices while the search is answered as usual. It must be set
    // before the code is typed, or the request would be answered at once.
    m_f->server.holdAnswers("GET", QStringLiteral("/api/products/%1").arg(kProduct));
    PurchaseQuickAddPanel* panel = showPanel();
    QTest::keyClicks(panel->articleField(), product(kProduct).reference);
    m_f->scheduler.advance(PurchaseQuickAddPanel::kCodeDelay);
    // One held request means that the search is over and the details have been asked for.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    // The article is chosen at once; its prices are still on their way when the line goes.
    QVERIFY(panel->selectedArticle());
    QTest::keyClick(panel->quantityField(), Qt::Key_Return);
    QTRY_COMPARE(m_added.size(), 1);
    // The line goes with what the fields hold at that moment: the price is still 0, and the add
    // does not wait for it.
    QCOMPARE(m_added.first().unitPriceHt, 0.0);
    // releaseHeld gives the number of answers let go; 1 makes sure that the late answer really
    // reaches the panel, without which the checks below would prove nothing.
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::json(200,
                 QJsonObject { { "article",
                     QJsonObject { { "id", kProduct }, { "defaultPurchasePriceHt", 6.48 }, { "tva", 0.19 },
                         { "fodec", 0.01 } } } })),
        1);
    // The answer must have been delivered before the fields are read. Otherwise they would be
    // empty simply because nothing had come yet.
    QVERIFY(m_f->waitForWhatWasSent());
    QCOMPARE(panel->articleField()->text(), QString());
    QCOMPARE(panel->priceField()->text(), QStringLiteral("0"));
    QCOMPARE(panel->tvaField()->text(), QStringLiteral("0"));
    QVERIFY(!panel->selectedArticle());
}

// Two details requests answered in the wrong order: that of product 20 first, that of product 10
// last. The panel must go by the article now chosen, not by the last answer received.
void TestPurchaseLineEntry::aLateAnswerForAnEarlierArticleIsDropped()
{
    // The path names product 10, so the details of product 20 are answered normally.
    m_f->server.holdAnswers("GET", QStringLiteral("/api/products/%1").arg(kProduct));
    PurchaseQuickAddPanel* panel = showPanel();
    QTest::keyClicks(panel->articleField(), product(kProduct).reference);
    m_f->scheduler.advance(PurchaseQuickAddPanel::kCodeDelay);
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    // Another code typed before the first one's prices came: the second article is the one.
    panel->articleField()->selectAll();
    QTest::keyClicks(panel->articleField(), product(20).reference);
    m_f->scheduler.advance(PurchaseQuickAddPanel::kCodeDelay);
    // The price of the second article is in place before the first answer is released, which makes
    // any overwriting by 6.480 visible.
    QTRY_COMPARE(panel->priceField()->text(), QStringLiteral("11.880"));
    m_f->server.releaseHeld(standin::Answer::json(200,
        QJsonObject {
            { "article", QJsonObject { { "id", kProduct }, { "defaultPurchasePriceHt", 6.48 } } } }));
    // Lets the old answer be received and dropped before the fields are compared.
    QVERIFY(m_f->waitForWhatWasSent());
    QCOMPARE(panel->selectedArticle()->id, std::optional<qint64>(20));
    QCOMPARE(panel->priceField()->text(), QStringLiteral("11.880"));
    QCOMPARE(panel->articleField()->text(), product(20).reference + " - " + product(20).name);
}

void TestPurchaseLineEntry::failedDetailsGiveZeros()
{
    // Only the details of the product fail. The search still finds it, so the article is chosen
    // and the rest is left for the operator to type.
    m_f->server.faults().add(standin::Fault { .method = "GET",
        .path = QStringLiteral("/api/products/%1").arg(kProduct),
        .kind = standin::FaultKind::status,
        .status = 500 });
    PurchaseQuickAddPanel* panel = showPanel();
    // A price typed beforehand shows that the failure writes zeros: with the initial "0" left in
    // place the check would pass without any writing.
    panel->priceField()->setText("12");
    QTest::keyClicks(panel->articleField(), product(kProduct).reference);
    m_f->scheduler.advance(PurchaseQuickAddPanel::kCodeDelay);
    // The focus moves to the quantity at the end of the resolution, so it serves as the sign that
    // the failure has been dealt with.
    QTRY_VERIFY(panel->quantityField()->hasFocus());
    QCOMPARE(panel->selectedArticle()->id, std::optional<qint64>(kProduct));
    QCOMPARE(panel->priceField()->text(), QStringLiteral("0"));
    QCOMPARE(panel->tvaField()->text(), QStringLiteral("0"));
    QCOMPARE(panel->fodecField()->text(), QStringLiteral("0"));
    // This failure is silent: no message is shown for missing prices.
    QCOMPARE(shownSnackbar(panel), QString());
}

void TestPurchaseLineEntry::messagesOfAFailedResolution_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("searchFails");
    QTest::addColumn<bool>("byAdd"); // the button, rather than the pause after typing
    QTest::addColumn<QString>("message"); // how the message begins
    QTest::addColumn<QString>("focus"); // "quantity", "article" or "" for no change
    QTest::addColumn<QString>("price"); // "5" was typed before
    // Resolving by typing empties the prices even when nothing is found, so the "5" becomes "0"
    // and the next field is the quantity.
    QTest::newRow("an unknown code") << "9999999999999" << false << false
                                     << "Article introuvable: 9999999999999"
                                     << "quantity"
                                     << "0";
    // Same outcome as an unknown code: after the pause, a failed search is not told apart from an
    // empty one.
    QTest::newRow("a code search that fails")
        << "9999999999999" << true << false << "Article introuvable: 9999999999999"
        << "quantity"
        << "0";
    // The add button leaves the price alone in this row and the next two, and sends the operator
    // back to the article when that is what is missing.
    QTest::newRow("an add with nothing typed")
        << "" << false << true << "Renseigne le produit (réf/nom/code-barres)."
        << "article"
        << "5";
    QTest::newRow("an add of an unknown name") << "zzz" << false << true << "Article introuvable: zzz"
                                               << "article"
                                               << "5";
    // Here the failure is told as such, and the focus is not checked. What follows the prefix is
    // the error's own wording, hence a comparison of the beginning alone.
    QTest::newRow("an add whose search fails") << "zzz" << true << true << "Erreur ajout rapide : "
                                               << ""
                                               << "5";
}

void TestPurchaseLineEntry::messagesOfAFailedResolution()
{
    QFETCH(QString, typed);
    QFETCH(bool, searchFails);
    QFETCH(bool, byAdd);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    if (searchFails)
        m_f->server.faults().add(standin::Fault {
            .method = "GET", .path = kSearchPath, .kind = standin::FaultKind::status, .status = 500 });
    PurchaseQuickAddPanel* panel = showPanel();
    panel->priceField()->setText("5");
    if (byAdd) {
        // setText does not emit textEdited, so no pause after typing is started and the button
        // alone sets off the resolution.
        panel->articleField()->setText(typed); // no pause: straight to the button
        QTest::mouseClick(panel->addButton(), Qt::LeftButton);
    } else {
        QTest::keyClicks(panel->articleField(), typed);
        m_f->scheduler.advance(PurchaseQuickAddPanel::kCodeDelay);
    }
    QTRY_VERIFY(!shownSnackbar(panel).isEmpty());
    QVERIFY2(shownSnackbar(panel).startsWith(message), qPrintable(shownSnackbar(panel)));
    // Words, never the error's dump.
    QVERIFY(!shownSnackbar(panel).contains("ApiError"));
    if (focus == u"quantity")
        QTRY_VERIFY(panel->quantityField()->hasFocus());
    else if (focus == u"article")
        QTRY_VERIFY(panel->articleField()->hasFocus());
    QVERIFY(m_added.isEmpty());
    // The mark of an add in progress must be lowered after a failure too, or later presses would
    // be refused.
    QVERIFY(!panel->isAdding());
    QVERIFY(!panel->selectedArticle());
    // What was typed stays, so the operator may correct it.
    QCOMPARE(panel->articleField()->text(), typed);
    QTEST(panel->priceField()->text(), "price");
}

void TestPurchaseLineEntry::aFailedAddKeepsTheFields()
{
    PurchaseQuickAddPanel* panel = showPanel();
    QVERIFY(primeByKeys(panel, kProduct));
    QTest::keyClicks(panel->quantityField(), "4");
    // Set once the article is primed, so that the failure comes from onAdd itself and not from the
    // search.
    m_throwOnAdd = QStringLiteral("Dépôt fermé");
    QTest::mouseClick(panel->addButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(panel), QStringLiteral("Erreur ajout rapide : Dépôt fermé"));
    // onAfterQuickAdd is called even though the add failed, but the reset is not: the line can be
    // sent again without retyping it.
    QCOMPARE(m_afterAdds, 1);
    QCOMPARE(m_resets, 0);
    QVERIFY(!panel->isAdding());
    QCOMPARE(panel->quantityField()->text(), QStringLiteral("4"));
    QCOMPARE(panel->priceField()->text(), QStringLiteral("6.480"));
    QVERIFY(panel->selectedArticle());
}

void TestPurchaseLineEntry::prefillFromLine_data()
{
    QTest::addColumn<bool>("withProduct");
    QTest::addColumn<double>("gross");
    QTest::addColumn<std::optional<int>>("pieces");
    QTest::addColumn<QString>("articleText");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("shownPieces");
    // A gross price of 0 counts as absent, so the line's unit cost of 7.25 is shown instead, with
    // three decimals.
    QTest::newRow("gross price 0: the unit cost")
        << true << 0.0 << std::optional<int>(4) << "6191000079190 - Eau"
        << "7.250"
        << "4";
    // With a gross price the unit cost is ignored; with no number of pieces the field shows 1.
    QTest::newRow("a gross price") << true << 9.1 << std::optional<int>() << "6191000079190 - Eau"
                                   << "9.100"
                                   << "1";
    // The line knows only the id of its product: the field shows "ID 12", and no article is
    // selected.
    QTest::newRow("no product") << false << 9.1 << std::optional<int>(2) << "ID 12"
                                << "9.100"
                                << "2";
}

void TestPurchaseLineEntry::prefillFromLine()
{
    QFETCH(bool, withProduct);
    QFETCH(double, gross);
    QFETCH(std::optional<int>, pieces);
    PurchaseQuickAddPanel* panel = showPanel();
    ReceiptOrderLine line;
    // Needed for the row without a product, where the text is made from this id alone.
    line.productId = 12;
    if (withProduct)
        line.product = article(12, QStringLiteral("6191000079190"), QStringLiteral("Eau"));
    line.quantity = 3;
    line.numberPiece = pieces;
    line.grossPurchasePriceHt = gross;
    line.unitCostHt = 7.25;
    // The line holds its rates as fractions and the fields show percentages: 0.05 is shown as
    // "5.00", 0.19 as "19.00".
    line.discountRate = 0.05;
    line.tvaRate = 0.19;
    line.fodecRate = 0.01;
    panel->prefillFromLine(line);
    QTEST(panel->articleField()->text(), "articleText");
    QTEST(panel->priceField()->text(), "price");
    QTEST(panel->piecesField()->text(), "shownPieces");
    QCOMPARE(panel->quantityField()->text(), QStringLiteral("3.00"));
    QCOMPARE(panel->discountField()->text(), QStringLiteral("5.00"));
    QCOMPARE(panel->tvaField()->text(), QStringLiteral("19.00"));
    QCOMPARE(panel->fodecField()->text(), QStringLiteral("1.00"));
    QCOMPARE(panel->selectedArticle().has_value(), withProduct);
    // The quantity is focused and selected, so a correction is typed straight over "3.00".
    QTRY_VERIFY(panel->quantityField()->hasFocus());
    QCOMPARE(panel->quantityField()->selectedText(), QStringLiteral("3.00"));
    // Filling the fields by code must work out the totals too, as typing does.
    QVERIFY(!panel->totalTtcField()->text().isEmpty());
}

void TestPurchaseLineEntry::aReadOnlyPanelTakesNothing()
{
    PurchaseQuickAddPanel* panel = showPanel(1366, 768, true);
    for (QWidget* field : std::initializer_list<QWidget*> { panel->articleField(), panel->quantityField(),
             panel->piecesField(), panel->priceField(), panel->tvaField(), panel->fodecField(),
             panel->discountField(), panel->addButton() })
        QVERIFY(!field->isEnabled());
    // A disabled field takes no keys, so the signal is sent by hand: it reaches the panel's
    // handler, which must refuse it by itself. A pending timer would mean that a search had been
    // scheduled.
    emit panel->articleField()->textEdited(product(kProduct).reference);
    QCOMPARE(m_f->scheduler.pendingCount(), 0);
}

// The results shown answer "Eau"; "Coca" typed over it and "Ajouter" before the pause add a Coca,
// never the first water shown.
void TestPurchaseLineEntry::anAddTakesTheTextTypedNotTheResultsShown()
{
    // 800 is under the 1024 threshold, so the panel is in its compact arrangement with the results
    // inline.
    PurchaseQuickAddPanel* panel = showPanel(800, 900);
    QuickAddInlineResults* results = panel->inlineResults();
    QTest::keyClicks(panel->articleField(), "Eau");
    m_f->scheduler.advance(PurchaseQuickAddPanel::kInlineDelay);
    QTRY_VERIFY(results->list()->count() > 1);
    panel->articleField()->selectAll();
    QTest::keyClicks(panel->articleField(), "Coca");
    // Pressed without advancing the clock: the rows on screen still answer "Eau" while the field
    // says "Coca", which is the case being tested.
    QTest::mouseClick(panel->addButton(), Qt::LeftButton);
    QTRY_COMPARE(m_added.size(), 1);
    // The stand-in's first answer for "Coca", not the water shown first.
    std::optional<qint64> coca;
    // The expected article is read from the catalogue in its own order: the first product whose
    // name contains "Coca" and, thanks to the test on the empty optional, no later one.
    for (const standin::StandinProduct& p :
        m_f->server.book<standin::ArticleBook>().catalogue(kTenant).products)
        if (!coca && p.name.contains(QStringLiteral("Coca")))
            coca = p.id;
    // Makes sure that the demo catalogue holds such a product; otherwise the comparison would be
    // with an empty id.
    QVERIFY(coca);
    QCOMPARE(m_added.first().article.id, coca);
}

void TestPurchaseLineEntry::theCompactFormSearchesInline()
{
    PurchaseQuickAddPanel* panel = showPanel(800, 900);
    QVERIFY(!panel->isDesktop());
    QuickAddInlineResults* results = panel->inlineResults();
    QCOMPARE(results->message(), QStringLiteral("Tape une référence, un nom ou scanne un code-barres."));
    QCOMPARE(results->height(), 360); // 900 − 330, within 160 and 360
    // The cross has nothing to clear while the field is empty; it comes with the first text,
    // checked just below.
    QVERIFY(!panel->clearAction()->isVisible());

    QTest::keyClicks(panel->articleField(), "Eau");
    QVERIFY(panel->clearAction()->isVisible());
    // The inline search waits 220 ms: 219 sends nothing, and the next millisecond starts it.
    m_f->scheduler.advance(219ms);
    QCOMPARE(searches(), 0);
    m_f->scheduler.advance(1ms);
    // Read before the event loop runs again, so the answer cannot have arrived and the loading
    // state is still visible.
    QVERIFY(results->isLoading());
    QTRY_VERIFY(results->list()->count() > 1);
    QVERIFY(results->list()->count() <= 30);
    QVERIFY(!panel->isPickOpen());
    // The limit of 30 rows is asked of the server, not only applied to what is shown.
    QCOMPARE(m_f->server.requestsTo(kSearchPath, "GET").last().queryValue("size"), QStringLiteral("30"));

    // A row tapped is the article, checked in the list, and the quantity comes next.
    emit results->rowTapped(0);
    QTRY_VERIFY(panel->selectedArticle() && panel->quantityField()->hasFocus());
    QVERIFY(results->list()->findChild<QWidget*>("inlineResultChecked"));

    panel->articleField()->selectAll();
    QTest::keyClicks(panel->articleField(), "zzzz");
    m_f->scheduler.advance(PurchaseQuickAddPanel::kInlineDelay);
    QTRY_COMPARE(results->message(), QStringLiteral("Aucun résultat"));

    m_f->server.faults().add(standin::Fault {
        .method = "GET", .path = kSearchPath, .kind = standin::FaultKind::status, .status = 500 });
    // Enter searches at once: the clock is not advanced here, so the error shown can only come
    // from the key.
    QTest::keyClick(panel->articleField(), Qt::Key_Return);
    QTRY_COMPARE(results->message(), QStringLiteral("Erreur recherche"));

    // Emptied, the field shows the hint again; the cross resets the whole panel.
    panel->articleField()->selectAll();
    QTest::keyClick(panel->articleField(), Qt::Key_Backspace);
    m_f->scheduler.advance(PurchaseQuickAddPanel::kInlineDelay);
    // Compared without waiting: the hint is back as soon as the delay has passed.
    QCOMPARE(results->message(), QStringLiteral("Tape une référence, un nom ou scanne un code-barres."));
    QTest::keyClicks(panel->articleField(), "Eau");
    panel->priceField()->setText("3");
    panel->clearAction()->trigger();
    QCOMPARE(panel->articleField()->text(), QString());
    QCOMPARE(panel->priceField()->text(), QStringLiteral("0"));
    // One reset, from the cross: emptying the field by hand a moment ago did not count as one.
    QCOMPARE(m_resets, 1);
}

void TestPurchaseLineEntry::theArrangementFollowsTheWindow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("desktop");
    QTest::newRow("1023") << 1023 << false;
    QTest::newRow("1024") << 1024 << true;
}

void TestPurchaseLineEntry::theArrangementFollowsTheWindow()
{
    QFETCH(int, width);
    QFETCH(bool, desktop);
    // Starts on the other side of the threshold: the row for 1024 opens at 1023 and the row for
    // 1023 at 1024. One pixel is then enough to change the arrangement.
    PurchaseQuickAddPanel* panel = showPanel(desktop ? 1023 : 1024, 768);
    QCOMPARE(panel->isDesktop(), !desktop);
    panel->quantityField()->setText("7");
    panel->articleField()->setText("Tomates");
    m_host->resize(width, 768);
    // The change follows the resize through the event loop, so it is waited for; the checks after
    // it can then be direct.
    QTRY_COMPARE(panel->isDesktop(), desktop);
    QCOMPARE(panel->desktopRow()->isVisible(), desktop);
    QCOMPARE(panel->inlineResults()->isVisible(), !desktop);
    // What was typed crosses over with the fields.
    QCOMPARE(panel->quantityField()->text(), QStringLiteral("7"));
    QCOMPARE(panel->articleField()->text(), QStringLiteral("Tomates"));
    // Qt hides a widget when its parent changes, so a field moved from one arrangement to the
    // other has to be shown again.
    QVERIFY(panel->quantityField()->isVisible());
}

void TestPurchaseLineEntry::theDesktopRowWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("articleWidth");
    QTest::addColumn<bool>("scrolls");
    // Below 1156 the article cell keeps its least width of 220 and the row scrolls. At 1156 it
    // just fits. Beyond that the article takes the whole surplus: 1400 − 1156 = 244, and 220 + 244
    // = 464.
    QTest::newRow("1100") << 1100 << 220 << true;
    QTest::newRow("1156") << 1156 << 220 << false;
    QTest::newRow("1400") << 1400 << 464 << false;
}

void TestPurchaseLineEntry::theDesktopRowWidths()
{
    QFETCH(int, width);
    QFETCH(int, articleWidth);
    QFETCH(bool, scrolls);
    PurchaseQuickAddPanel* panel = showPanel(width, 768);
    QTRY_COMPARE(panel->articleCell()->width(), articleWidth);
    // A scroll bar whose maximum is 0 has nowhere to go, so this tells whether the row overflows.
    QCOMPARE(panel->desktopRow()->horizontalScrollBar()->maximum() > 0, scrolls);
    // The quantity cell and the button's keep the same width in the three rows: the surplus does
    // not reach them.
    QCOMPARE(panel->quantityField()->parentWidget()->width(), 72);
    QCOMPARE(panel->addButton()->parentWidget()->width(), 140);
    // The row stays within the pinned header's 92 pixels, scroll bar included.
    QVERIFY2(panel->desktopRow()->height() <= 92, qPrintable(QString::number(panel->desktopRow()->height())));
}

void TestPurchaseLineEntry::pickAltDigits_data()
{
    QTest::addColumn<int>("digit");
    QTest::addColumn<int>("picked"); // -1: none
    // The digit is the row's number as shown, counted from 1; the column beside it is the index,
    // counted from 0.
    QTest::newRow("Alt+2") << 2 << 1;
    QTest::newRow("Alt+3 of two rows") << 3 << -1;
    QTest::newRow("Alt+1") << 1 << 0;
}

void TestPurchaseLineEntry::pickAltDigits()
{
    QFETCH(int, digit);
    QFETCH(int, picked);
    // The sheet tests need no panel: the sheet gets its search and its pick as functions, and a
    // plain window to sit on.
    QWidget host;
    host.resize(1200, 700);
    host.show();
    const QList<Article> rows { article(1, "REF-1", "Eau"), article(2, "REF-2", "Eau gazeuse") };
    QList<qint64> picks;
    auto* sheet = QuickAddPick::create(
        "Eau", [rows](QString) { return at(rows); },
        [&picks](Article a) -> QCoro::Task<> {
            picks.append(a.id.value_or(0));
            co_return;
        },
        m_f->scheduler, &host);
    sheet->open();
    // Even the starting text waits for the delay before it is searched.
    m_f->scheduler.advance(QuickAddPick::kDebounce);
    QTRY_COMPARE(sheet->items<Article>().size(), 2);
    // The key codes of the digits follow one another, so Key_0 + 2 is Key_2.
    QTest::keyClick(sheet->searchField(), Qt::Key(Qt::Key_0 + digit), Qt::AltModifier);
    if (picked < 0) {
        // Everything pending is run first, so that a pick wrongly started would have been recorded
        // by the time the list is checked.
        QVERIFY(runUntilDry());
        QVERIFY(picks.isEmpty());
        QVERIFY(sheet->isVisible());
        delete sheet;
        return;
    }
    QCOMPARE(picks, QList<qint64> { rows.at(picked).id.value_or(0) });
    QTRY_VERIFY(!sheet->isVisible());
    // The pick function writes to a local that is destroyed before the host, so the sheet is
    // deleted while both are still there.
    delete sheet;
}

void TestPurchaseLineEntry::pickArrowsStopAtTheEnds()
{
    QWidget host;
    host.resize(1200, 700);
    host.show();
    const QList<Article> rows { article(1, "A1", "Un"), article(2, "A2", "Deux"), article(3, "A3", "Trois") };
    PickSheet& sheet = *QuickAddPick::create(
        "x", [rows](QString) { return at(rows); }, [](Article) -> QCoro::Task<> { co_return; },
        m_f->scheduler, &host);
    sheet.show();
    m_f->scheduler.advance(QuickAddPick::kDebounce);
    QTRY_COMPARE(sheet.items<Article>().size(), 3);
    // The first row is highlighted from the start, and Up does not go round to the last.
    QTest::keyClick(sheet.searchField(), Qt::Key_Up);
    QCOMPARE(sheet.highlight(), 0);
    // Four presses on three rows: the fourth finds the highlight at index 2 and leaves it there.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(sheet.searchField(), Qt::Key_Down);
    QCOMPARE(sheet.highlight(), 2);
    QTest::keyClick(sheet.searchField(), Qt::Key_Up);
    QCOMPARE(sheet.highlight(), 1);
    // Row numbers as shown: two digits up to nine, then as they are.
    QCOMPARE(PickSheet::positionText(0), QStringLiteral("01"));
    QCOMPARE(PickSheet::positionText(9), QStringLiteral("10"));
}

void TestPurchaseLineEntry::pickTakesASingleCodeAnswerAtOnce()
{
    QWidget host;
    host.resize(1200, 700);
    host.show();
    int picks = 0;
    // The sheet deletes itself on closing, so it is watched through a QPointer rather than held by
    // a plain pointer that would dangle.
    QPointer<PickSheet> sheet = QuickAddPick::create(
        "6191000079190", [](QString) { return at({ article(10, "6191000079190", "Eau") }); },
        [&picks](Article) -> QCoro::Task<> {
            ++picks;
            co_return;
        },
        m_f->scheduler, &host);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    m_f->scheduler.advance(QuickAddPick::kDebounce);
    // No key was pressed: the starting text looks like a code and has a single answer, which is
    // enough for the sheet to pick it and close, as a scan requires.
    QTRY_COMPARE(picks, 1);
    QTRY_VERIFY(!sheet);

    // A text matching nothing shows an empty list, and Enter does nothing.
    PickSheet& empty = *QuickAddPick::create(
        "rien", [](QString) { return at({}); },
        [&picks](Article) -> QCoro::Task<> {
            ++picks;
            co_return;
        },
        m_f->scheduler, &host);
    empty.show();
    m_f->scheduler.advance(QuickAddPick::kDebounce);
    QTRY_VERIFY(empty.findChild<QWidget*>("pickEmpty")->isVisible());
    QTest::keyClick(empty.searchField(), Qt::Key_Return);
    // Still the one pick of the first sheet: Enter found no row to take.
    QCOMPARE(picks, 1);
}

void TestPurchaseLineEntry::pickIgnoresASecondEnterWhileOnPickRuns()
{
    QWidget host;
    host.resize(1200, 700);
    host.show();
    // Holds the pick open, so the keys pressed below arrive while it is running.
    Gate applied;
    int picks = 0;
    PickSheet& sheet = *QuickAddPick::create(
        "Eau",
        [](QString) {
            return at({ article(1, "R1", "Eau"), article(2, "R2", "Eau gazeuse") });
        },
        [&](Article) {
            ++picks;
            return gatedPick(applied);
        },
        m_f->scheduler, &host);
    sheet.open();
    m_f->scheduler.advance(QuickAddPick::kDebounce);
    QTRY_COMPARE(sheet.items<Article>().size(), 2);
    QTest::keyClick(sheet.searchField(), Qt::Key_Return);
    QTest::keyClick(sheet.searchField(), Qt::Key_Return);
    QTest::keyClick(sheet.searchField(), Qt::Key_2, Qt::AltModifier);
    // Neither the second Enter nor Alt+2 got through, though Alt+2 aims at another row: the block
    // covers the whole sheet, not the row already picked.
    QCOMPARE(picks, 1);
    QVERIFY(sheet.isPicking());
    QVERIFY(sheet.isVisible());
    // The sheet stays open until the pick has ended, and closes only then.
    applied.resolve(0);
    QTRY_VERIFY(!sheet.isVisible());
}

void TestPurchaseLineEntry::pickShowsOnlyTheLatestAnswer()
{
    QWidget host;
    host.resize(1200, 700);
    host.show();
    // One gate per search, so that the answers can be let through in the opposite order to the
    // questions.
    Gate older;
    Gate newer;
    int picks = 0;
    PickSheet& sheet = *QuickAddPick::create(
        "ABCDEF",
        [&](QString text) {
            // Both texts look like codes: a single answer would be picked at once.
            return text == u"ABCDEF"
                ? gated(older, { article(1, "ABCDEF", "Ancien") })
                : gated(newer, { article(2, "ABCDEF1", "Un"), article(3, "ABCDEF12", "Deux") });
        },
        [&picks](Article) -> QCoro::Task<> {
            ++picks;
            co_return;
        },
        m_f->scheduler, &host);
    sheet.show();
    // Sends the first search, which stays held at its gate; the key typed next makes the text
    // "ABCDEF1" and leads to the second.
    m_f->scheduler.advance(QuickAddPick::kDebounce);
    QTest::keyClick(sheet.searchField(), Qt::Key_1);
    m_f->scheduler.advance(QuickAddPick::kDebounce);
    newer.resolve(0);
    QTRY_COMPARE(sheet.items<Article>().size(), 2);
    // The old answer arrives last, with a single article for a text that looks like a code. Taken
    // as current, it would replace the two rows and be picked at once, closing the sheet.
    older.resolve(0);
    // Gives the late answer every chance to be handled before checking that nothing moved.
    QVERIFY(runUntilDry());
    QCOMPARE(sheet.items<Article>().size(), 2);
    QCOMPARE(sheet.items<Article>().first().id, std::optional<qint64>(2));
    QCOMPARE(picks, 0);
    QVERIFY(sheet.isVisible());
}

void TestPurchaseLineEntry::pickSearchesOnceAfterTheTypingPauses()
{
    QWidget host;
    host.resize(1200, 700);
    host.show();
    QStringList asked;
    PickSheet& sheet = *QuickAddPick::create(
        "",
        [&asked](QString text) {
            asked.append(text);
            return at({ article(1, "R1", "Eau"), article(2, "R2", "Eau gazeuse") });
        },
        [](Article) -> QCoro::Task<> { co_return; }, m_f->scheduler, &host);
    sheet.show();
    // An empty text is searched as well: the sheet opens with a list, and the first entry recorded
    // is the empty string.
    m_f->scheduler.advance(QuickAddPick::kDebounce);
    QTRY_COMPARE(sheet.items<Article>().size(), 2);
    // Moves the highlight off the first row, so that its return to 0 after the next answer can be
    // seen.
    QTest::keyClick(sheet.searchField(), Qt::Key_Down);
    QCOMPARE(sheet.highlight(), 1);
    QTest::keyClicks(sheet.searchField(), "Eau");
    // The sheet's delay is 160 ms from the last key. The three keys of "Eau" were typed at the
    // same instant, so nothing has been asked yet at 159.
    m_f->scheduler.advance(159ms);
    QCOMPARE(asked, QStringList { QString() });
    m_f->scheduler.advance(1ms);
    // One search for the whole word, none for "E" or "Ea". The extra parentheses keep the macro
    // from splitting the list at its comma.
    QTRY_COMPARE(asked, (QStringList { QString(), QStringLiteral("Eau") }));
    QTRY_COMPARE(sheet.highlight(), 0);
}

void TestPurchaseLineEntry::theDesktopRowShowsItsFieldsWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("arabic");
    QTest::newRow("1366") << 1366 << false;
    QTest::newRow("1366 ar") << 1366 << true;
    QTest::newRow("1100, scrolling") << 1100 << false;
}

void TestPurchaseLineEntry::theDesktopRowShowsItsFieldsWhole()
{
    QFETCH(int, width);
    QFETCH(bool, arabic);
    // Set before the panel is built, so it is laid out from right to left from the start;
    // cleanup() puts the direction back.
    if (arabic)
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    PurchaseQuickAddPanel* panel = showPanel(width, 260);
    QVERIFY(panel->isDesktop());
    QWidget* viewport = panel->desktopRow()->viewport();
    for (QLineEdit* field : { panel->articleField(), panel->quantityField(), panel->piecesField(),
             panel->priceField(), panel->tvaField(), panel->fodecField(), panel->discountField(),
             panel->unitTtcField(), panel->totalHtField(), panel->totalTtcField() }) {
        const QString name = field->objectName();
        QVERIFY2(field->height() >= field->sizeHint().height(), qPrintable(name));
        // What is drawn of it: its cell, the row within its edge and the scroll area each clip it.
        QWidget* cell = field->parentWidget();
        QWidget* row = cell->parentWidget();
        // Waits for the layout to settle: measured too early, a cell may not have its final height
        // yet.
        QTRY_VERIFY2(cell->height() >= cell->sizeHint().height(), qPrintable(name));
        // The field's rectangle is cut by each container in turn and moved into the next one's
        // coordinates. A field 36 high placed at 10 in a cell of 40 would keep 30 of it, and the
        // comparison with its full height would fail.
        QRect shown = field->geometry().intersected(cell->rect());
        shown = shown.translated(cell->pos()).intersected(row->contentsRect());
        shown = shown.translated(row->pos()).intersected(viewport->rect());
        // Only the height is compared: in a row that scrolls sideways, a field may well be cut in
        // its width.
        QCOMPARE(shown.height(), field->height());
    }
    // The row, scroll bar included, still stays within the pinned header's 92 pixels.
    QVERIFY2(panel->desktopRow()->height() <= 92, qPrintable(QString::number(panel->desktopRow()->height())));
}

void TestPurchaseLineEntry::compactBarAndPinnedHeader()
{
    int pressed = 0;
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* bar = new QuickAddCompactBar(false, [&pressed] { ++pressed; });
    auto* pinned = new QuickAddPinnedHeader(bar, 64, &host);
    auto* content = new QScrollArea(&host);
    auto* tall = new QWidget;
    // Taller than the window of 600, without which the scroll bar would have no range and the
    // header could not be raised.
    tall->resize(700, 2000);
    content->setWidget(tall);
    column->addWidget(pinned);
    column->addWidget(content, 1);
    pinned->followScroll(content);
    host.resize(800, 600);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(pinned->height(), 64);
    QCOMPARE(bar->button()->text(), QStringLiteral("Ajouter un article"));
    QTest::mouseClick(bar->button(), Qt::LeftButton);
    QCOMPARE(pressed, 1);
    bar->setReadOnly(true);
    QVERIFY(!bar->button()->isEnabled());

    QVERIFY(!pinned->isRaised());
    content->verticalScrollBar()->setValue(40);
    // The state changes with the scroll position at once, while the elevation is waited for until
    // it reaches its full value of 1.
    QVERIFY(pinned->isRaised());
    QTRY_COMPARE(pinned->elevation(), 1.0);
    content->verticalScrollBar()->setValue(0);
    QVERIFY(!pinned->isRaised());
    // Another child and height: the old child goes.
    QPointer<QWidget> old = bar;
    // The header owns its child, so setting another deletes the old one on the spot, as the null
    // pointer below shows. The bar must not be used after this line.
    pinned->setChild(new QWidget);
    pinned->setPinnedHeight(92);
    QVERIFY(!old);
    QCOMPARE(pinned->height(), 92);
}

void TestPurchaseLineEntry::screenshots_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("arabic");
    // The tag also becomes part of the picture's file name, so it must stay unique and fit for a
    // path.
    QTest::newRow("desktop-fr") << 1366 << 260 << false;
    QTest::newRow("desktop-ar") << 1366 << 260 << true;
    QTest::newRow("desktop-1100-fr") << 1100 << 260 << false;
    QTest::newRow("compact-fr") << 480 << 900 << false;
    QTest::newRow("compact-ar") << 480 << 900 << true;
}

void TestPurchaseLineEntry::screenshots()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, arabic);
    if (arabic)
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    PurchaseQuickAddPanel* panel = showPanel(width, height);
    // Fills whichever arrangement the width gave: a primed line with its totals on the desktop, a
    // list of results in the compact form.
    if (panel->isDesktop()) {
        QVERIFY(primeByKeys(panel, kProduct));
        QTest::keyClicks(panel->quantityField(), "12");
    } else {
        QTest::keyClicks(panel->articleField(), "Eau");
        m_f->scheduler.advance(PurchaseQuickAddPanel::kInlineDelay);
        QTRY_VERIFY(panel->inlineResults()->list()->count() > 0);
    }
    // Handling a layout request may post another for the widget above; a few rounds let the nested
    // layouts settle before the picture is taken.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QString name
        = QStringLiteral("purchase_quick_add_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    // Only the saving is checked. The picture is for a person to look at and is not compared with
    // a reference.
    QVERIFY(m_host->grab().save(QDir(testOutputDir()).filePath(name)));

    // True for the "desktop-fr" row alone, which goes on to open the sheet for one more picture.
    if (panel->isDesktop() && !arabic && width == 1366) {
        panel->articleField()->selectAll();
        QTest::keyClicks(panel->articleField(), "Eau");
        m_f->scheduler.advance(PurchaseQuickAddPanel::kPickDelay);
        QTRY_VERIFY(panel->pickSheet());
        m_f->scheduler.advance(QuickAddPick::kDebounce);
        QTRY_VERIFY(panel->pickSheet()->items<Article>().size() > 3);
        QTest::keyClick(panel->pickSheet()->searchField(), Qt::Key_Down);
        // The host was only 260 high for the row's picture; the sheet needs a window of ordinary
        // height to be drawn in.
        m_host->resize(1366, 768);
        QVERIFY(runUntilDry());
        QVERIFY(
            panel->pickSheet()->grab().save(QDir(testOutputDir()).filePath("purchase_quick_add_pick.png")));
        // Closes the sheet without choosing, so no pick is running when cleanup() takes the host
        // down.
        panel->pickSheet()->reject();
    }
}

// Supplies the program's main and its QApplication. The class is declared in this .cpp, so the moc
// output has to be included here for its slots to be known.
QTEST_MAIN(TestPurchaseLineEntry)
#include "test_purchase_line_entry.moc"
