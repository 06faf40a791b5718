// The till page's keys on the stand-in: F4 and Shift+F4 pay or open the cash, Ctrl+Delete asks
// before emptying even from the article field, Ctrl with the keypad's 1 is no shortcut, F2 puts
// the cursor back in the article field, and keys typed in a dialog stay in the dialog.
#include "pos_shell_fixture.h"

#include "core/theme/app_theme.h"
#include "features/pos/presentation/cash/open_cash_dialog.h"
#include "features/pos/presentation/payment/payment_sheet.h"
#include "features/pos/presentation/shell/pos_shell_controls.h"
#include "features/pos/presentation/shortcuts/pos_intents.h"
#include "support/await_task.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

class TestPosShortcuts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    // QTest runs this after each test function and each data row. The table rows never call
    // make(), so the pointer is null there and the reset does nothing.
    void cleanup() { m_f.reset(); }

    void theTableMatchesExactCombinations_data();
    void theTableMatchesExactCombinations();
    void f4PaysWithASessionAndOpensTheCashWithout_data();
    void f4PaysWithASessionAndOpensTheCashWithout();
    void ctrlDeleteFromTheArticleFieldAsksFirst();
    void f2OnAnEmptyCartFocusesTheArticleField();
    void f2SeedsTheLastEditedLineElseTheLast();
    void typedKeysFillTheScanBuffer();
    void keysInAnOpenDialogReachNeitherTableNorBuffer();

private:
    // Replaces any earlier fixture and waits up to 10 seconds for it to be ready. QVERIFY cannot
    // be used in a function that returns a value, so a timeout only prints a warning and the
    // caller's own first check has to fail.
    PosShellFixture& make(bool openCash = true)
    {
        m_f = std::make_unique<PosShellFixture>(openCash);
        if (!QTest::qWaitFor([this] { return m_f->ready(); }, 10000))
            qWarning("the till did not start");
        return *m_f;
    }
    std::unique_ptr<PosShellFixture> m_f;
};

void TestPosShortcuts::theTableMatchesExactCombinations_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("intent"); // -1: none
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier) << int(PosIntent::pay);
    QTest::newRow("Shift+F4") << int(Qt::Key_F4) << int(Qt::ShiftModifier) << int(PosIntent::payAndPrint);
    // F4 and Shift+F4 are both in the table, yet adding Ctrl gives nothing: the modifiers must be
    // equal as a whole, not merely include the listed ones.
    QTest::newRow("Ctrl+Shift+F4") << int(Qt::Key_F4) << int(Qt::ShiftModifier | Qt::ControlModifier) << -1;
    QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete) << int(Qt::ControlModifier)
                                 << int(PosIntent::emptyCart);
    QTest::newRow("Delete alone") << int(Qt::Key_Delete) << int(Qt::NoModifier) << -1;
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << int(PosIntent::setScan);
    // The key code is the same Key_1 as in the row above. Only KeypadModifier differs, and that
    // alone must turn the match into -1.
    QTest::newRow("Ctrl with the keypad's 1")
        << int(Qt::Key_1) << int(Qt::ControlModifier | Qt::KeypadModifier) << -1;
    QTest::newRow("Ctrl+3") << int(Qt::Key_3) << int(Qt::ControlModifier) << int(PosIntent::setKiosk);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << int(PosIntent::clearSearch);
    QTest::newRow("Shift+F2") << int(Qt::Key_F2) << int(Qt::ShiftModifier) << -1;
}

void TestPosShortcuts::theTableMatchesExactCombinations()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, intent);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    const std::optional<PosIntent> found = matchPosShortcut(buildPosShortcuts(), event);
    // An empty result is flattened to -1 so that a match and a miss can share one int column.
    QCOMPARE(found ? int(*found) : -1, intent);
}

void TestPosShortcuts::f4PaysWithASessionAndOpensTheCashWithout_data()
{
    QTest::addColumn<bool>("session");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F4, open") << true << int(Qt::NoModifier);
    QTest::newRow("Shift+F4, open") << true << int(Qt::ShiftModifier);
    QTest::newRow("F4, closed") << false << int(Qt::NoModifier);
    QTest::newRow("Shift+F4, closed") << false << int(Qt::ShiftModifier);
}

void TestPosShortcuts::f4PaysWithASessionAndOpensTheCashWithout()
{
    QFETCH(bool, session);
    QFETCH(int, modifiers);
    PosShellFixture& f = make(session);
    QVERIFY(f.ready());
    // With a session open the cart gets a line first, so that F4 has something to pay.
    if (session)
        QVERIFY(f.addCoca());
    // The open rows send the key from a text field and the closed rows from the page's frame, so
    // the shortcut is tried from both kinds of focus.
    QWidget* target = session ? static_cast<QWidget*>(f.article()) : f.shell->frame();
    target->setFocus();
    QTest::keyClick(target, Qt::Key_F4, Qt::KeyboardModifiers(modifiers));
    if (session) {
        QTRY_VERIFY(PosShellFixture::shownInDialog<PaymentSheet>());
        QVERIFY(!PosShellFixture::shownInDialog<OpenCashDialog>());
    } else {
        QTRY_VERIFY(PosShellFixture::shownInDialog<OpenCashDialog>());
        // Checked only after the expected dialog has appeared. Asked earlier, it would pass simply
        // because nothing had opened yet.
        QVERIFY(!PosShellFixture::shownInDialog<PaymentSheet>());
    }
}

void TestPosShortcuts::ctrlDeleteFromTheArticleFieldAsksFirst()
{
    PosShellFixture& f = make();
    QVERIFY(f.addCoca());
    f.article()->setFocus();
    QTest::keyClicks(f.article(), QStringLiteral("AB"));
    QTest::keyClick(f.article(), Qt::Key_Delete, Qt::ControlModifier);
    QTRY_VERIFY(PosShellFixture::shownTopLevel(QStringLiteral("pos-empty-cart-dialog")));
    // The field did not take the key as its own.
    QCOMPARE(f.article()->text(), QStringLiteral("AB"));
    QWidget* dialog = PosShellFixture::shownTopLevel(QStringLiteral("pos-empty-cart-dialog"));
    dialog->findChild<QPushButton*>(QStringLiteral("pos-empty-cart-cancel"))->click();
    QTRY_VERIFY(!PosShellFixture::shownTopLevel(QStringLiteral("pos-empty-cart-dialog")));
    QCOMPARE(f.state().cart.size(), 1);
    QVERIFY(f.server
                .requestsTo(
                    QStringLiteral("/api/cart-item/shopping-carts/%1/items").arg(f.state().shoppingCartId),
                    "DELETE")
                .isEmpty());
}

void TestPosShortcuts::f2OnAnEmptyCartFocusesTheArticleField()
{
    PosShellFixture& f = make();
    QVERIFY(f.state().cart.isEmpty());
    // The focus is moved off the article field first. Otherwise the last focus check would hold
    // without F2 doing anything.
    f.shell->clientChip()->pickButton()->setFocus();
    QTRY_VERIFY(!f.article()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTRY_VERIFY(f.article()->hasFocus());
    // With no line in the cart there is no product to seed, so F2 moves the cursor and leaves the
    // quick-add product unset.
    QVERIFY(!f.state().quickAddProductId);
}

void TestPosShortcuts::f2SeedsTheLastEditedLineElseTheLast()
{
    PosShellFixture& f = make();
    QVERIFY(f.addCoca());
    // A second scan adds to the line.
    QTest::keyClicks(f.article(), QStringLiteral("6191000197975"));
    QTest::keyClick(f.article(), Qt::Key_Return);
    QTRY_COMPARE(f.state().cart.first().quantity, 2.0);
    // A copy, not a reference: it is still used after the line itself has been deleted from the
    // cart below.
    const PosLine coca = f.state().cart.first();
    f.article()->setFocus();
    QTest::keyClicks(f.article(), QStringLiteral("6191000007919"));
    QTest::keyClick(f.article(), Qt::Key_Return);
    QTRY_COMPARE(f.state().cart.size(), 2);
    const PosLine water = f.state().cart.last();

    // The water is the last line here, so selecting the cola separates the two rules: F2 must seed
    // the cola with its quantity of 2, not the water.
    f.notifier().selectLine(coca);
    QTest::keyClick(f.article(), Qt::Key_F2);
    QCOMPARE(f.state().quickAddProductId, std::optional<qint64>(coca.productId));
    QCOMPARE(f.state().quickAddQty, std::optional<double>(coca.quantity));
    // The quantity is ready to be retyped.
    QTRY_VERIFY(f.shell->quickAddBar()->quantityField()->hasFocus());

    // The line last edited is gone: the last line is seeded.
    f.notifier().selectLine(coca);
    // Awaited, so the cart holds only the water when F2 is pressed and the remembered line can no
    // longer be found.
    awaitTask(f.notifier().deleteLine(coca));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCOMPARE(f.state().quickAddProductId, std::optional<qint64>(water.productId));
}

void TestPosShortcuts::typedKeysFillTheScanBuffer()
{
    PosShellFixture& f = make();
    f.shell->frame()->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("619"));
    QCOMPARE(f.shell->scanBuffer(), QStringLiteral("619"));
    // Ctrl+2 switches layout and types nothing into the buffer.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::ControlModifier);
    QTRY_COMPARE(f.state().layout, PosLayout::grid);
    // Had the digit of Ctrl+2 been taken as typing, the buffer would now read "6192".
    QCOMPARE(f.shell->scanBuffer(), QStringLiteral("619"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(f.shell->scanBuffer(), QString());
}

void TestPosShortcuts::keysInAnOpenDialogReachNeitherTableNorBuffer()
{
    PosShellFixture& f = make();
    QVERIFY(f.addCoca());
    // Read after the line was added rather than assumed empty, so the later comparison shows only
    // what the dialog's keys did.
    const QString bufferBefore = f.shell->scanBuffer();
    QTest::keyClick(f.article(), Qt::Key_F4);
    QTRY_VERIFY(PosShellFixture::shownInDialog<PaymentSheet>());
    auto* amount = PosShellFixture::shownInDialog<PaymentSheet>()->findChild<QLineEdit*>(
        QStringLiteral("pos-payment-amount"));
    const PosLayout layout = f.state().layout;
    QTest::keyClicks(amount, QStringLiteral("12"));
    QTest::keyClick(amount, Qt::Key_3, Qt::ControlModifier);
    QTest::keyClick(amount, Qt::Key_Delete, Qt::ControlModifier);
    // Each key sent to the amount field would leave a trace in the page: "12" in the buffer,
    // Ctrl+3 as the kiosk layout, Ctrl+Delete as the question before emptying.
    QCOMPARE(f.shell->scanBuffer(), bufferBefore);
    QCOMPARE(f.state().layout, layout);
    QVERIFY(!PosShellFixture::shownTopLevel(QStringLiteral("pos-empty-cart-dialog")));
}

QTEST_MAIN(TestPosShortcuts)
#include "test_pos_shortcuts.moc"
