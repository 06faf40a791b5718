// The cashier's whole path on the till page over the stand-in, by keys and clicks: open the cash,
// scan, pick, retype a quantity, choose a client, pay in cash with change, find the sale in the
// session's sales, return it and close the cash with its ticket. Receipts go to a file printer.
#include "pos_shell_fixture.h"

#include "core/theme/app_theme.h"
#include "features/pos/presentation/entry/pos_quick_pick.h"
#include "features/pos/presentation/history/sales_history_sheet.h"
#include "features/pos/presentation/payment/payment_sheet.h"
#include "features/pos/presentation/payment/pos_payment_dialog_surface.h"
#include "features/pos/presentation/shell/cash_menu_button.h"
#include "features/pos/presentation/shell/cash_required_overlay.h"
#include "features/pos/presentation/shell/pos_shell_controls.h"
#include "features/pos/public/ticket_printer.h"
#include "support/test_output.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// An upper limit, not a pause: the waits return as soon as their condition holds.
constexpr int kWaitMs = 10000;

const QString kWater = QStringLiteral("6191000007919"); // "Eau minérale petit"
const QString kCoca = QStringLiteral("6191000197975"); // "Coca Cola petit"

// Runs `drive` once on the modal window named `key` as soon as it is the active modal, from a
// timer: a dialog running its own event loop is driven all the same. False when none came, or
// when it stayed. The offscreen platform gives the activation back to no window: the test does.
bool driveModal(
    const QString& key, const std::function<void(QWidget*)>& drive, const std::function<void()>& open)
{
    // Taken before open(), because the dialog becomes the active window afterwards.
    QWidget* page = QApplication::activeWindow();
    bool driven = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Other modals are left alone and polling goes on until the one named turns up.
        if (driven || !modal || modal->objectName() != key)
            return;
        // Marked and stopped before driving: key and mouse events may run an event loop, and a
        // further tick must not drive the same dialog twice.
        driven = true;
        poll.stop();
        drive(modal);
    });
    // The timer has to run before open(), which may not return until the dialog closes.
    poll.start();
    open();
    if (!QTest::qWaitFor([&] { return driven; }, kWaitMs))
        return false;
    // Only the name is compared, so a different modal that follows this one counts as this one
    // being gone.
    const bool gone = QTest::qWaitFor(
        [&] {
            QWidget* modal = QApplication::activeModalWidget();
            return !modal || modal->objectName() != key;
        },
        kWaitMs);
    // Done even when the dialog stayed, so the caller gets the page back as the active window
    // along with the false.
    if (page)
        QApplication::setActiveWindow(page);
    return gone;
}

QList<standin::HttpRequest> validations(const PosShellFixture& f)
{
    QList<standin::HttpRequest> found;
    for (const standin::HttpRequest& r : f.server.requests())
        if (r.method == "POST" && r.path.startsWith(QStringLiteral("/api/shopping-cart/validate/")))
            found.append(r);
    return found;
}

// A QVERIFY here returns from this helper only: a picture that cannot be saved marks the test as
// failed, but the cashier's path goes on.
void saveShot(QWidget* widget, const QString& name)
{
    QVERIFY(widget->grab().save(QDir(testOutputDir()).filePath(name)));
}

// The till page 1280 wide with the cash still closed, its receipts readable from a file, and short
// ways to the fields and lines the path uses.
struct PathFixture : PosShellFixture {
    PathFixture()
        : PosShellFixture(false, 1280)
    {
        printer = useFilePrinter();
    }
    QByteArray receipt() const { return printed(printer); }
    // Opening write-only truncates the file, so what receipt() finds later was printed after this
    // call.
    void clearReceipt() const { QFile(printer).open(QIODevice::WriteOnly); }
    QLineEdit* quantity() const { return shell->quickAddBar()->quantityField(); }
    // The quick pick may sit inside the window or in a top-level of its own, so both places are
    // searched.
    PickSheet* pick() const
    {
        PickSheet* found = window.findChild<PickSheet*>(QString::fromLatin1(PosQuickPick::kName));
        return found ? found : shownInDialog<PickSheet>();
    }
    // Null when the product is not in the cart. The pointer leads into the cart's list, so look
    // the line up again after each step that changes the cart instead of keeping it.
    const PosLine* line(qint64 productId)
    {
        for (const PosLine& l : state().cart)
            if (l.productId == productId)
                return &l;
        return nullptr;
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go where the focus is, as from a real keyboard, and to the window when nothing has
        // it. This is why the steps set the focus before a shortcut.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : &window, Qt::Key(key), modifiers);
    }
    QString printer;
    const QString tenant = standin::demo::companyCode.toString();
};

} // namespace

// One slot holds the whole path because each step needs the state left by the one before. The
// first failed check in the slot's own body ends it.
class TestPosCashierPath : public QObject {
    Q_OBJECT

private slots:
    // Applied once, before the test builds its widgets.
    void initTestCase() { AppTheme::apply(*qApp); }
    void theCashierSellsReturnsAndCloses();
};

void TestPosCashierPath::theCashierSellsReturnsAndCloses()
{
    PathFixture f;
    QVERIFY(QTest::qWaitFor([&] { return f.ready(); }, kWaitMs));
    const qint64 water = f.catalogue().productByReference(kWater)->id;
    const qint64 coca = f.catalogue().productByReference(kCoca)->id;

    // F4 without a session opens the cash; the float lifts the overlay.
    QVERIFY(f.shell->overlay()->scrim()->isVisible());
    f.shell->frame()->setFocus();
    QVERIFY(driveModal(
        QStringLiteral("pos-cash-open-dialog"),
        [](QWidget* dialog) {
            auto* amount = dialog->findChild<QLineEdit*>(QStringLiteral("pos-cash-open-amount"));
            // The typed digits replace whatever amount the dialog proposes; without the selection
            // they would be added to it.
            amount->selectAll();
            QTest::keyClicks(amount, QStringLiteral("100"));
            QTest::mouseClick(
                dialog->findChild<QPushButton*>(QStringLiteral("pos-cash-open-submit")), Qt::LeftButton);
        },
        [&] { f.key(Qt::Key_F4); }));
    // An open session alone is not enough to sell: the wait also asks for a cart with an id.
    QVERIFY(QTest::qWaitFor([&] { return f.state().hasOpenCash && f.state().shoppingCartId > 0; }, kWaitMs));
    QTRY_VERIFY(!f.shell->overlay()->scrim()->isVisible());
    QTRY_VERIFY(f.article()->isEnabled());
    const standin::TillSession* session = f.book().openSession(f.tenant, TillFixture::kDevice);
    QVERIFY(session);
    QCOMPARE(session->openingCashAmount, 100.0);
    const qint64 sessionId = session->id;

    // A 13-digit code and Enter add one; the scanner's buffer starts over.
    f.article()->setFocus();
    QTest::keyClicks(f.article(), kWater);
    QTest::keyClick(f.article(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return f.line(water); }, kWaitMs));
    QCOMPARE(f.line(water)->quantity, 1.0);
    QCOMPARE(f.shell->scanBuffer(), QString());

    // "COCA" in the quick pick, Enter, then 3 and Enter.
    QTRY_VERIFY(!f.shell->quickAddBar()->isWorking());
    // Scheduler delays are moved by hand. The bar must be idle first, then the refocus delay
    // passes, and only then is the focus expected back in the article field.
    f.scheduler.advance(PosQuickAddBar::kRefocusDelay);
    QTRY_VERIFY(f.article()->hasFocus());
    QTest::keyClicks(f.article(), QStringLiteral("coca"));
    // Two delays follow each other: this one opens the pick, and the debounce below lets its
    // search run.
    f.scheduler.advance(PosQuickAddBar::kPickDelay);
    QTRY_VERIFY(f.pick());
    f.scheduler.advance(PosQuickPick::kDebounce);
    QTRY_VERIFY(!f.pick()->items<Article>().isEmpty());
    // Enter in the search field is relied on to take the first result, so that result has to be
    // the right one.
    QCOMPARE(f.pick()->items<Article>().first().id, coca);
    QTest::keyClick(f.pick()->searchField(), Qt::Key_Return);
    QTRY_VERIFY(!f.shell->quickAddBar()->isPickOpen());
    // hasFocus() is false in a window that is not active, so the activation is given back before
    // the quantity field is checked.
    QApplication::setActiveWindow(&f.window);
    QTRY_VERIFY(f.quantity()->hasFocus());
    // Typed without selecting first, so the exact 3 also shows that no earlier digit stays in the
    // field: a leftover 1 would give 13 or 31.
    QTest::keyClicks(f.quantity(), QStringLiteral("3"));
    QTest::keyClick(f.quantity(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return f.line(coca); }, kWaitMs));
    QCOMPARE(f.line(coca)->quantity, 3.0);

    // F2 brings the line back into the bar; 5 and Enter set it.
    QTRY_VERIFY(!f.shell->quickAddBar()->isWorking());
    f.scheduler.advance(PosQuickAddBar::kRefocusDelay);
    QTRY_VERIFY(f.article()->hasFocus());
    f.key(Qt::Key_F2);
    QTRY_VERIFY(f.quantity()->hasFocus());
    QTest::keyClicks(f.quantity(), QStringLiteral("5"));
    QTest::keyClick(f.quantity(), Qt::Key_Return);
    // The new quantity replaces the old one: 3 followed by 5 must give 5, not 8. The cart still
    // holds two lines, water and cola.
    QVERIFY(QTest::qWaitFor([&] { return f.line(coca) && f.line(coca)->quantity == 5.0; }, kWaitMs));
    QCOMPARE(f.state().cart.size(), 2);

    // The client chip picks a customer for the cart.
    QTest::mouseClick(f.shell->clientChip()->pickButton(), Qt::LeftButton);
    QWidget* customer = nullptr;
    // The row is looked up again on each try, in the window and then in a separate picker, and
    // must be visible before it is clicked.
    QVERIFY(QTest::qWaitFor(
        [&] {
            customer = f.window.findChild<QWidget*>(QStringLiteral("pos-client-picker-row-3"));
            if (!customer)
                if (auto* picker = PosShellFixture::shownTopLevel(QStringLiteral("pos-client-picker")))
                    customer = picker->findChild<QWidget*>(QStringLiteral("pos-client-picker-row-3"));
            return customer && customer->isVisible();
        },
        kWaitMs));
    QTest::mouseClick(customer, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return f.state().selectedClientId == 3; }, kWaitMs));
    QTRY_VERIFY(!PosShellFixture::shownTopLevel(QStringLiteral("pos-client-picker")));
    QApplication::setActiveWindow(&f.window);

    // F4, cash above the total, Ctrl+P: one validation under its key, the change on the receipt.
    const double total = f.notifier().total();
    // Total and cart id are read before paying, since validation leaves the till with an empty
    // cart under a new id.
    const qint64 paidCart = f.state().shoppingCartId;
    // Rounding up and adding 10 gives a whole amount to type and a change of at least 10 and less
    // than 11: a total of 12.35 gives 23 and a change of 10.65.
    const double given = std::ceil(total) + 10;
    f.clearReceipt();
    f.article()->setFocus();
    QVERIFY(driveModal(
        QStringLiteral("pos-payment-dialog"),
        [given](QWidget* dialog) {
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("pos-payment-amount"));
            QApplication::setActiveWindow(dialog);
            field->setFocus();
            QTest::keyClicks(field, QString::number(given));
            // Enter validates without a receipt; Ctrl+P validates and prints.
            QTest::keyClick(field, Qt::Key_P, Qt::ControlModifier);
        },
        [&] { f.key(Qt::Key_F4); }));
    QVERIFY(QTest::qWaitFor([&] { return f.book().sales(f.tenant).size() == 1; }, kWaitMs));
    // A higher cart id shows that the till has moved on to its next cart. The checks below read
    // the state at once, without waiting, so they must come after this.
    QVERIFY(QTest::qWaitFor([&] { return f.state().shoppingCartId > paidCart; }, kWaitMs));
    QVERIFY(f.state().cart.isEmpty());
    QCOMPARE(f.state().selectedClientId, std::nullopt);
    QList<standin::HttpRequest> sent = validations(f);
    // Exactly one request: the shortcut must not validate the cart twice.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().path, QStringLiteral("/api/shopping-cart/validate/shopping/%1").arg(paidCart));
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    const QJsonObject sale = sent.first().jsonObject();
    QCOMPARE(sale.value(QStringLiteral("clientId")).toInteger(), 3);
    QTRY_VERIFY(f.receipt().contains("Rendu cash"));
    // Built with the printer's own formatting and reduced to ASCII, so the bytes can be compared
    // with those of the receipt.
    const QByteArray change = TicketPrinter::ascii(TicketPrinter::moneyShort(given - total)).toLatin1();
    QVERIFY2(f.receipt().contains(change), change.constData());
    const QString saleNumber = f.book().sales(f.tenant).first().documentNumber;
    QVERIFY(f.receipt().contains(QByteArray(QByteArray("TICKET #") + saleNumber.toLatin1())));
    saveShot(f.shell, QStringLiteral("pos_cashier_path_1280.png"));
    // The wide command bar does not hold the window at its own width.
    QVERIFY(f.resizeTo(599));
    // The two widths fall on either side of a layout change: 599 must give the compact page, and
    // 1280 the expanded one again for the rest of the path.
    QTRY_VERIFY(f.shell->spec().mode == PosLayoutMode::compact);
    QTRY_VERIFY(f.shell->frame() && f.shell->frame()->isVisible() && f.article()->isVisible());
    saveShot(f.shell, QStringLiteral("pos_cashier_path_599.png"));
    QVERIFY(f.resizeTo(1280));
    QTRY_VERIFY(f.shell->spec().mode == PosLayoutMode::expanded);

    // Ctrl+1, then "Ventes caisse" lists the sale.
    f.article()->setFocus();
    f.key(Qt::Key_1, Qt::ControlModifier);
    QTRY_COMPARE(f.state().layout, PosLayout::scan);
    // A click on a disabled button is lost and nothing here repeats it, so the wait comes first.
    QTRY_VERIFY(f.shell->salesButton()->isEnabled());
    QTest::mouseClick(f.shell->salesButton(), Qt::LeftButton);
    QWidget* row = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
            row = f.shell->findChild<QWidget*>(QStringLiteral("pos-sales-history-row-0"));
            return row && row->isVisible();
        },
        kWaitMs));
    QCOMPARE(f.state().salesHistory.size(), 1);

    // "Retour" on it, a quantity of one, F4: a return of that sale.
    QTest::mouseClick(row, Qt::LeftButton);
    QPushButton* giveBack = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
            giveBack = f.shell->findChild<QPushButton*>(QStringLiteral("pos-sales-history-return"));
            return giveBack && giveBack->isVisible();
        },
        kWaitMs));
    QTest::mouseClick(giveBack, Qt::LeftButton);
    // The return starts with both lines of the sale in the cart, water and cola.
    QVERIFY(QTest::qWaitFor([&] { return f.state().isReturnMode && f.state().cart.size() == 2; }, kWaitMs));
    // Read while the return is under way, to compare with the sale named in the refund request.
    const qint64 soldId = *f.state().originalSaleId;
    // F2 works on the selected line; choosing the cola makes sure its 5 becomes 1 and the water is
    // left as it is.
    f.notifier().selectLine(*f.line(coca));
    f.article()->setFocus();
    f.key(Qt::Key_F2);
    QTRY_VERIFY(f.quantity()->hasFocus());
    QTest::keyClicks(f.quantity(), QStringLiteral("1"));
    QTest::keyClick(f.quantity(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return f.line(coca) && f.line(coca)->quantity == 1.0; }, kWaitMs));
    // As with the sale, the id is taken before validation replaces the cart.
    const qint64 returnCart = f.state().shoppingCartId;
    f.article()->setFocus();
    QVERIFY(driveModal(
        QStringLiteral("pos-payment-dialog"),
        [](QWidget* dialog) {
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("pos-payment-amount"));
            QApplication::setActiveWindow(dialog);
            field->setFocus();
            // No amount is typed: the return is validated with what the dialog already holds.
            QTest::keyClick(field, Qt::Key_Return);
        },
        [&] { f.key(Qt::Key_F4); }));
    QVERIFY(QTest::qWaitFor([&] { return validations(f).size() == 2; }, kWaitMs));
    QVERIFY(QTest::qWaitFor([&] { return !f.state().isReturnMode; }, kWaitMs));
    sent = validations(f);
    QCOMPARE(sent.last().path, QStringLiteral("/api/shopping-cart/validate/shopping/%1").arg(returnCart));
    const QJsonObject refund = sent.last().jsonObject();
    QCOMPARE(refund.value(QStringLiteral("originalSaleId")).toInteger(), soldId);
    QCOMPARE(refund.value(QStringLiteral("type")).toString(), QStringLiteral("RETURN"));
    // A second operation needs a key of its own; under the sale's key a server could take the
    // return for a repeat of the sale.
    QVERIFY(sent.last().header("Idempotency-Key") != sent.first().header("Idempotency-Key"));

    // "Clôturer la caisse" from the cash menu prints the closing ticket.
    f.clearReceipt();
    // The entry is found by its visible text, so renaming it in the menu makes the check below
    // fail before the pointer is used.
    QAction* closeEntry = nullptr;
    for (QAction* action : f.shell->cashMenu()->menu()->actions())
        if (action->text() == QStringLiteral("Clôturer la caisse"))
            closeEntry = action;
    QVERIFY(closeEntry);
    QVERIFY(driveModal(
        QStringLiteral("pos-cash-close-dialog"),
        [](QWidget* dialog) {
            // A failure here leaves only this lambda, before the click. The dialog then stays open
            // and driveModal() returns false once its wait runs out.
            QVERIFY(dialog->findChild<QCheckBox*>(QStringLiteral("pos-cash-close-print"))->isChecked());
            QTest::mouseClick(
                dialog->findChild<QPushButton*>(QStringLiteral("pos-cash-close-submit")), Qt::LeftButton);
        },
        [&] { closeEntry->trigger(); }));
    QVERIFY(QTest::qWaitFor([&] { return !f.state().hasOpenCash; }, kWaitMs));
    QVERIFY(!f.book().session(sessionId)->open);
    QTRY_VERIFY(f.receipt().contains("CLOTURE DE CAISSE"));
    // The page ends as it began, with the overlay asking for the cash to be opened.
    QTRY_VERIFY(f.shell->overlay()->scrim()->isVisible());
}

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the test class is declared in this source and not in a header.
QTEST_MAIN(TestPosCashierPath)
#include "test_pos_cashier_path.moc"
