// The quick-add bar at an open till of the stand-in, driven by key events on a manual clock: codes
// added at the sector's quantity, names searched in the quick pick, the quantity field's rules, a
// seeded cart line retyped, and one operation at a time.
#include "till_entry_fixture.h"

#include "core/theme/app_theme.h"
#include "features/pos/presentation/entry/pos_quick_add_bar.h"
#include "features/pos/presentation/entry/pos_quick_add_layout.h"
#include "features/pos/presentation/entry/pos_quick_pick.h"
#include "standin/answer.h"

#include <QApplication>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

// Both the lookup of a code and the name search use this path, so requests to it are told apart by
// their page size.
const QString kLookup = QStringLiteral("/api/products/searchByReferenceOrName");

// Adds to the open till the bar under test and two articles with known ids, one from the demo
// catalogue and one created here.
struct Fixture : TillEntryFixture {
    PosQuickAddBar* bar = nullptr;
    qint64 coca = 0;
    qint64 chocolate = 0;

    explicit Fixture(const QString& sector = QStringLiteral("RETAIL"), bool enabled = true)
        : TillEntryFixture(true, sector)
    {
        // The id is looked up by name because the catalogue assigns it. If the name were missing,
        // coca would stay 0 and the comparisons with it would fail.
        for (const standin::StandinProduct& p : catalogue().products)
            if (p.name == u"Coca Cola petit")
                coca = p.id;
        chocolate = addProduct(QStringLiteral("Chocolate bar"), QStringLiteral("REF12"), 2.5);
        bar = new PosQuickAddBar(*container, view, enabled, PosLayoutSpec::expanded, &window);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    QLineEdit* article() const { return bar->articleField(); }
    QLineEdit* quantity() const { return bar->quantityField(); }
    // Found by object name among the window's children, so it is null both before the sheet opens
    // and after it has been deleted.
    PickSheet* pick() const { return window.findChild<PickSheet*>(QString::fromLatin1(PosQuickPick::kName)); }
    // The default of 10 selects the code lookups. The name search that follows a lookup without
    // hits goes to the same path with another size and is not counted.
    QList<standin::HttpRequest> lookups(const char* size = "10") const
    {
        QList<standin::HttpRequest> found;
        for (const standin::HttpRequest& r : server.requestsTo(kLookup, "GET"))
            if (r.queryValue(QStringLiteral("size")) == QLatin1StringView(size))
                found.append(r);
        return found;
    }
    // Asks the window for its own focus child, which does not depend on the window being the
    // active one on the desktop.
    bool articleFocused() const { return window.focusWidget() == article(); }
    // The quantity field's text is refused or kept as typed after select-all.
    void retypeQuantity(const QString& keys)
    {
        // The field starts read-only, and key events would be ignored. With no keys given, this
        // leaves an empty field that can be edited.
        quantity()->setReadOnly(false);
        quantity()->clear();
        QTest::keyClicks(quantity(), keys);
    }
};

} // namespace

class TestPosQuickAddBar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    void cleanup() { m_f.reset(); }

    void aShortTextOpensTheQuickPickAfterAPause();
    void aCodeAndEnterAddsAtTheDefaultQuantity_data();
    void aCodeAndEnterAddsAtTheDefaultQuantity();
    void anAccentedNameOpensTheQuickPick();
    void theQuantityTakesADecimalOfThreePlaces_data();
    void theQuantityTakesADecimalOfThreePlaces();
    void anEmptyQuantityAddsNothing();
    void aPickedArticleIsAddedWithTheTypedQuantity();
    void aSeededLineGetsItsQuantityRetyped();
    void aSeedWhileDisabledIsNeverApplied();
    void aSecondEnterWhileAddingDoesNothing();
    void arrangesItselfByMode_data();
    void arrangesItselfByMode();

private:
    // Returns once the till has started, so a test can type straight away. The wait runs the event
    // loop, while the bar's own delays move only when a test advances the scheduler.
    Fixture& make(const QString& sector = QStringLiteral("RETAIL"), bool enabled = true)
    {
        m_f = std::make_unique<Fixture>(sector, enabled);
        // A test reading the state before start-up has ended fails on it.
        if (!QTest::qWaitFor([this] { return m_f->started(); }, 10000))
            qWarning("the till did not start");
        return *m_f;
    }
    std::unique_ptr<Fixture> m_f;
};

// Covers the pause at its boundary: 179 ms open nothing, one more opens the sheet. The numbers are
// written out here, so a change of the delay constant shows up in this test.
void TestPosQuickAddBar::aShortTextOpensTheQuickPickAfterAPause()
{
    Fixture& f = make();
    QTest::keyClicks(f.article(), QStringLiteral("coca"));
    QCOMPARE(f.article()->text(), QStringLiteral("COCA"));
    f.scheduler.advance(179ms);
    QVERIFY(!f.pick());
    f.scheduler.advance(1ms);
    QTRY_VERIFY(f.pick());
    // The sheet starts from the text as the field holds it, already in capitals.
    QCOMPARE(f.pick()->searchField()->text(), QStringLiteral("COCA"));
    QVERIFY(f.bar->isPickOpen());

    // Closing it without a pick leaves both fields as they were.
    f.pick()->reject();
    QTRY_VERIFY(!f.bar->isPickOpen());
    QCOMPARE(f.article()->text(), QStringLiteral("COCA"));
    QCOMPARE(f.quantity()->text(), QStringLiteral("1"));
    QVERIFY(f.quantity()->isReadOnly());
}

void TestPosQuickAddBar::aCodeAndEnterAddsAtTheDefaultQuantity_data()
{
    QTest::addColumn<QString>("sector");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("quantity");
    // The demo's "Coca Cola petit" is the first of the name's hits, and has this barcode.
    QTest::newRow("a name that looks like a code") << "RETAIL"
                                                   << "coca cola" << 1.0;
    QTest::newRow("13 digits") << "RETAIL"
                               << "6191000197975" << 1.0;
    // The same barcode as above with another sector, so the default quantity is the one thing that
    // changes.
    QTest::newRow("13 digits in a jewellery shop") << "JEWELRY"
                                                   << "6191000197975" << 0.001;
}

void TestPosQuickAddBar::aCodeAndEnterAddsAtTheDefaultQuantity()
{
    QFETCH(QString, sector);
    QFETCH(QString, typed);
    QFETCH(double, quantity);
    Fixture& f = make(sector);
    QTest::keyClicks(f.article(), typed);
    // Well past the 180 ms after which a short name would have opened the sheet.
    f.scheduler.advance(1s);
    QVERIFY(!f.pick()); // codes wait for Enter
    QTest::keyClick(f.article(), Qt::Key_Return);
    QTRY_COMPARE(f.state().cart.size(), 1);
    // The lookup sends the capitals that the field shows, not the keys as typed.
    QCOMPARE(f.lookups().first().queryValue(QStringLiteral("value")), typed.toUpper());
    QCOMPARE(f.state().cart.first().productId, f.coca);
    // Read from the request body, so it checks what the server was told and not the till's own
    // state.
    QCOMPARE(f.cartItemBodies().first().value("quantity").toDouble(), quantity);

    // Then the seed is cleared, the fields reset, and the cursor back in the article field.
    QTRY_COMPARE(f.article()->text(), QString());
    QCOMPARE(f.quantity()->text(), QStringLiteral("1"));
    QVERIFY(f.quantity()->isReadOnly());
    QCOMPARE(f.state().quickAddProductId, std::nullopt);
    // The focus is moved away on purpose: the return to the article field is a delayed step, and
    // without this the test could not tell whether it took place. It comes at 150 ms, so 149 must
    // leave the focus where it is.
    f.quantity()->setFocus();
    f.scheduler.advance(149ms);
    QVERIFY(!f.articleFocused());
    f.scheduler.advance(1ms);
    QVERIFY(f.articleFocused());
}

// As long as "coca cola", but the accented letter keeps the text from passing as a code, so it
// opens the quick pick where the other waits for Enter.
void TestPosQuickAddBar::anAccentedNameOpensTheQuickPick()
{
    Fixture& f = make();
    // An accented letter as a keyboard types it (QTest types ASCII only).
    QTest::keyClicks(f.article(), QStringLiteral("caf"));
    QKeyEvent accent(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"));
    QApplication::sendEvent(f.article(), &accent);
    QTest::keyClicks(f.article(), QStringLiteral(" noir"));
    QCOMPARE(f.article()->text(), QStringLiteral("CAFÉ NOIR"));
    f.scheduler.advance(PosQuickAddBar::kPickDelay);
    QTRY_VERIFY(f.pick());
    f.pick()->reject();
    QTRY_VERIFY(!f.bar->isPickOpen());

    // Enter opens it at once too, and adds nothing by itself.
    QTest::keyClick(f.article(), Qt::Key_Return);
    // The clock is not advanced here, so it is Enter that opens the sheet and not the pause.
    QTRY_VERIFY(f.pick());
    QVERIFY(f.cartItemBodies().isEmpty());
}

// The field judges each key against the text so far: a refused key leaves the text as it was, and
// the comma is kept as typed, not turned into a point.
void TestPosQuickAddBar::theQuantityTakesADecimalOfThreePlaces_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("kept");
    QTest::newRow("a fourth decimal is refused") << "12,3456"
                                                 << "12,345";
    QTest::newRow("a point") << "0.5"
                             << "0.5";
    // A leading minus is accepted by the field. The last case shows that its place matters, not
    // the sign itself.
    QTest::newRow("a minus") << "-2"
                             << "-2";
    QTest::newRow("letters are refused") << "4a"
                                         << "4";
    QTest::newRow("a minus after digits is refused") << "3-"
                                                     << "3";
}

void TestPosQuickAddBar::theQuantityTakesADecimalOfThreePlaces()
{
    QFETCH(QString, keys);
    QFETCH(QString, kept);
    Fixture& f = make();
    f.retypeQuantity(keys);
    QCOMPARE(f.quantity()->text(), kept);
}

// Enter and the button are both tried, and neither may open the sheet, start work or send an item.
void TestPosQuickAddBar::anEmptyQuantityAddsNothing()
{
    Fixture& f = make();
    f.retypeQuantity(QString());
    QTest::keyClick(f.quantity(), Qt::Key_Return);
    QTest::mouseClick(f.bar->addButton(), Qt::LeftButton);
    QVERIFY(!f.pick());
    QVERIFY(!f.bar->isWorking());
    // Typing in the article field leaves the empty quantity empty.
    QTest::keyClicks(f.article(), QStringLiteral("x"));
    QCOMPARE(f.quantity()->text(), QString());
    QVERIFY(f.cartItemBodies().isEmpty());
}

// Two delays follow one another on the same clock: the bar's pause opens the sheet, then the
// sheet's own debounce starts its search. Advancing the first alone would leave the list empty.
void TestPosQuickAddBar::aPickedArticleIsAddedWithTheTypedQuantity()
{
    Fixture& f = make();
    QTest::keyClicks(f.article(), QStringLiteral("ref12"));
    f.scheduler.advance(PosQuickAddBar::kPickDelay);
    QTRY_VERIFY(f.pick());
    f.scheduler.advance(PosQuickPick::kDebounce);
    // Enter in the sheet takes an article from the list, so the answer has to be in before it is
    // pressed.
    QTRY_VERIFY(!f.pick()->items<Article>().isEmpty());
    QTest::keyClick(f.pick()->searchField(), Qt::Key_Return);
    QTRY_VERIFY(!f.bar->isPickOpen());
    // pick() finds the sheet by name, so a closed one not yet deleted would be taken for the new
    // sheet when the article is picked again below.
    QTRY_VERIFY(!f.pick()); // the closed sheet is gone
    QCOMPARE(f.article()->text(), QStringLiteral("REF12 · Chocolate bar"));
    QCOMPARE(f.quantity()->text(), QStringLiteral("1.000"));
    // The quantity is selected, so the next key replaces it. Typing 3 further down gives "3";
    // without the selection it would be added to "1.000".
    QCOMPARE(f.quantity()->selectedText(), QStringLiteral("1.000"));
    QVERIFY(!f.quantity()->isReadOnly());

    // A letter in the article field forgets the pick and puts 1 back.
    QTest::keyClicks(f.article(), QStringLiteral("X"));
    // The text no longer names the picked article, so keeping the selection could add an article
    // other than the one shown.
    QCOMPARE(f.bar->selectedArticle(), std::nullopt);
    QCOMPARE(f.quantity()->text(), QStringLiteral("1"));

    // Picked again, 3 and Enter add it with 3.
    f.article()->clear();
    // From an empty field again, so the text is "REF12" alone and the same pause and search run a
    // second time.
    QTest::keyClicks(f.article(), QStringLiteral("ref12"));
    f.scheduler.advance(PosQuickAddBar::kPickDelay);
    QTRY_VERIFY(f.pick());
    f.scheduler.advance(PosQuickPick::kDebounce);
    QTRY_VERIFY(!f.pick()->items<Article>().isEmpty());
    QTest::keyClick(f.pick()->searchField(), Qt::Key_Return);
    QTRY_VERIFY(!f.bar->isPickOpen());
    QTRY_VERIFY(!f.pick()); // the closed sheet is gone
    QTest::keyClicks(f.quantity(), QStringLiteral("3"));
    QTest::keyClick(f.quantity(), Qt::Key_Return);
    QTRY_COMPARE(f.state().cart.size(), 1);
    QCOMPARE(f.state().cart.first().productId, f.chocolate);
    QCOMPARE(f.state().cart.first().quantity, 3.0);
    QTRY_COMPARE(f.article()->text(), QString());
}

// Starts from a line already in the cart, so that Enter must change its quantity to 5, not add 5
// to the 3 it has.
void TestPosQuickAddBar::aSeededLineGetsItsQuantityRetyped()
{
    Fixture& f = make();
    Article chocolate;
    chocolate.id = f.chocolate;
    chocolate.name = QStringLiteral("Chocolate bar");
    chocolate.reference = QStringLiteral("REF12");
    chocolate.sellingPriceTtc = 2.5;
    // Adds the line through the notifier and waits for it, so the bar plays no part in setting up
    // the cart.
    awaitTask(f.notifier().quickAddArticle(chocolate, f.view, 3));
    QCOMPARE(f.state().cart.size(), 1);
    // Seeding is synchronous: the bar follows the state, and its fields are compared with no wait
    // in between.
    f.notifier().prepareQuickAddFromLine(f.state().cart.first());
    QCOMPARE(f.article()->text(), f.state().cart.first().name.value_or(QString()));
    QVERIFY(!f.article()->text().isEmpty());
    QCOMPARE(f.quantity()->text(), QStringLiteral("3.000"));
    QCOMPARE(f.quantity()->selectedText(), QStringLiteral("3.000"));
    QVERIFY(!f.quantity()->isReadOnly());

    QTest::keyClicks(f.quantity(), QStringLiteral("5"));
    QTest::keyClick(f.quantity(), Qt::Key_Return);
    QTRY_COMPARE(f.state().cart.first().quantity, 5.0);
    // The seed has to be cleared after the update, or the bar would go on treating the line as the
    // one being edited.
    QTRY_COMPARE(f.state().quickAddProductId, std::nullopt);
    QCOMPARE(f.article()->text(), QString());
    QCOMPARE(f.cartItemBodies().size(), 1); // the change went as an update of the same item
}

// A seed that arrives while the bar is disabled is dropped, not kept for later: enabling the bar
// afterwards leaves both fields at their defaults.
void TestPosQuickAddBar::aSeedWhileDisabledIsNeverApplied()
{
    Fixture& f = make(QStringLiteral("RETAIL"), false);
    QVERIFY(!f.article()->isEnabled());
    QVERIFY(!f.bar->addButton()->isEnabled());
    QVERIFY(f.quantity()->isEnabled());
    // A line made by hand is enough here, since the bar must not act on it and the cart stays
    // empty.
    PosLine line;
    line.productId = f.chocolate;
    line.name = QStringLiteral("Chocolate bar");
    line.quantity = 3;
    f.notifier().prepareQuickAddFromLine(line);
    QCOMPARE(f.quantity()->text(), QStringLiteral("1"));
    f.bar->setBarEnabled(true);
    QCOMPARE(f.quantity()->text(), QStringLiteral("1"));
    QCOMPARE(f.article()->text(), QString());
    QVERIFY(f.quantity()->isReadOnly());
}

// The answer is held back to keep the first operation open for as long as the test needs. A
// further Enter and a click on the button must then add no request.
void TestPosQuickAddBar::aSecondEnterWhileAddingDoesNothing()
{
    Fixture& f = make();
    f.server.holdAnswers("GET", kLookup);
    QTest::keyClicks(f.article(), QStringLiteral("6191000197975"));
    QTest::keyClick(f.article(), Qt::Key_Return);
    QTRY_COMPARE(f.server.heldCount(), 1);
    QVERIFY(f.bar->isWorking());
    QTest::keyClick(f.article(), Qt::Key_Return);
    QTest::mouseClick(f.bar->addButton(), Qt::LeftButton);
    QCOMPARE(f.lookups().size(), 1);
    QVERIFY(!f.pick());
    // The lookup finds nothing, nor does the name search after it: the bar is free again.
    const standin::Answer empty = standin::Answer::json(200,
        QJsonObject {
            { "content", QJsonArray {} }, { "totalPages", 0 }, { "totalElements", 0 }, { "number", 0 } });
    f.server.releaseHeld(empty);
    // The hold is still in force, so the name search that follows the empty lookup is held in its
    // turn and needs its own release.
    QTRY_COMPARE(f.server.heldCount(), 1);
    f.server.releaseHeld(empty);
    QTRY_VERIFY(!f.bar->isWorking());
    // Still one: the second request was the name search, which asks for another page size.
    QCOMPARE(f.lookups().size(), 1);
    QVERIFY(f.cartItemBodies().isEmpty());
}

void TestPosQuickAddBar::arrangesItselfByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("compactColumn");
    QTest::addColumn<int>("quantityWidth");
    QTest::addColumn<bool>("buttonText");
    // Compact is the one mode with the stacked column, and it keeps the button's text. Medium has
    // the narrowest quantity field and drops the text.
    QTest::newRow("compact") << int(PosLayoutMode::compact) << true << 104 << true;
    QTest::newRow("medium") << int(PosLayoutMode::medium) << false << 88 << false;
    QTest::newRow("expanded") << int(PosLayoutMode::expanded) << false << 120 << true;
}

void TestPosQuickAddBar::arrangesItselfByMode()
{
    QFETCH(int, mode);
    QFETCH(bool, compactColumn);
    QFETCH(int, quantityWidth);
    QFETCH(bool, buttonText);
    auto* article = new QLineEdit;
    auto* quantity = new QLineEdit;
    auto* add = new QToolButton;
    add->setText(QStringLiteral("Ajouter"));
    // The layout becomes the parent of the article field, as checked below, and so deletes it when
    // it goes out of scope.
    const PosQuickAddLayout layout(PosLayoutSpec { PosLayoutMode(mode) }, article, quantity, add);
    QCOMPARE(article->parent(), &layout);
    // Compared with the flag instead of being asserted, so the other two modes also check that the
    // compact name is absent. The row height at the end works the same way.
    QCOMPARE(layout.objectName() == u"pos-compact-quick-add", compactColumn);
    QCOMPARE(quantity->maximumWidth(), quantityWidth);
    QCOMPARE(add->toolButtonStyle() != Qt::ToolButtonIconOnly, buttonText);
    QCOMPARE(article->maximumHeight() == PosQuickAddLayout::kCompactRowHeight, compactColumn);
}

QTEST_MAIN(TestPosQuickAddBar)
#include "test_pos_quick_add_bar.moc"
