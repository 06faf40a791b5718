// The till worked from the keyboard on the stand-in: where the keys go once each of its dialogs has
// closed, a second F4 during a validation, every refusal of the server said in French in a snack
// bar (never an error's dump), the context bar that follows the session, the history that follows
// the register of the binding, and a computer that was never paired.
#include "pos_shell_fixture.h"

#include "core/session/session_service.h"
#include "core/session/signed_in_user.h"
#include "core/theme/app_theme.h"
#include "features/clients/presentation/public/client_picker_sheet.h"
#include "features/pos/data/pos_device_local_datasource.h"
#include "features/pos/presentation/cash/open_cash_dialog.h"
#include "features/pos/presentation/context/pos_context_bar.h"
#include "features/pos/presentation/payment/payment_sheet.h"
#include "features/pos/presentation/shell/cash_required_overlay.h"
#include "features/pos/presentation/shell/pos_shell_controls.h"
#include "features/pos/presentation/shortcuts/pos_intents.h"
#include "features/pos/presentation/widgets/pos_responsive_dialog_surface.h"
#include "features/pos/presentation/widgets/pos_widget_view.h"
#include "standin/answer.h"
#include "standin/books/cash_register_book.h"
#include "standin/books/client_book.h"
#include "support/await_task.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <functional>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Upper bound in milliseconds for the waits below. qWaitFor returns as soon as its condition
// holds, so the full time is spent only when something expected does not happen.
constexpr int kWaitMs = 10000;

const QString kWater = QStringLiteral("6191000007919"); // "Eau minérale petit"
const QString kCoca = QStringLiteral("6191000197975"); // "Coca Cola petit"
// The placeholder takes the shopping cart's id, while the one in kCreate takes the cash register's
// id. Mixing them up would set the answer on a route the till does not call.
const QString kValidate = QStringLiteral("/api/shopping-cart/validate/shopping/%1");
const QString kCreate = QStringLiteral("/api/shopping-cart/cash-register/%1/create");

// The top-level window a key press reaches: the modal dialog in front, else the page's window.
// The offscreen platform activates no window by itself: the test does, as a window manager would.
QWidget* front(QWidget* page)
{
    // Qt's own answer comes first. The loop is a fallback for a visible modal dialog that Qt does
    // not report as active, and it keeps the first one found, since `modal` is then set.
    QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!modal && top->isVisible() && top->isModal() && qobject_cast<QDialog*>(top))
            modal = top;
    QWidget* window = modal ? modal : page->window();
    // Activated only when another window is active, so that asking repeatedly from a polling wait
    // does not stir the focus again.
    if (QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
    return window;
}

// Where the keyboard's next key goes: the focused widget of the window in front.
QWidget* keys(QWidget* page)
{
    QWidget* window = front(page);
    // This is the focus the window itself remembers, not the application's focus widget. When no
    // child has been given the focus, the window receives the key.
    QWidget* focused = window->focusWidget();
    return focused ? focused : window;
}

void press(QWidget* page, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The target is worked out anew at each press. After a dialog has closed, the next key
    // therefore lands wherever the focus really went, which is what these tests are about.
    QTest::keyClick(keys(page), Qt::Key(key), modifiers);
}

// The receiver is chosen once, before the first character: the whole text goes to that widget even
// if the focus moves meanwhile.
void type(QWidget* page, const QString& text) { QTest::keyClicks(keys(page), text); }

// The keys reach the till page itself (its keyboard layer), not a sidebar or another window.
bool theTillHasTheKeys(PosShell* page)
{
    QWidget* now = keys(page);
    // When nothing has the focus, keys() falls back on the window. That is above the page, not
    // inside it, so the answer is then false.
    return page->isAncestorOf(now);
}

// The modal window shown under `key`, once it is there.
QWidget* shown(const QString& key)
{
    // Stays null if the window does not show within kWaitMs, which is why the wait's own result
    // can be dropped. Callers check the pointer before they use it.
    QWidget* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            found = PosShellFixture::shownTopLevel(key);
            return found != nullptr;
        },
        kWaitMs);
    return found;
}

bool gone(const QString& key)
{
    // Also true at once for a window that was never shown, so it proves something only after
    // shown() has found the same key.
    return QTest::qWaitFor([&] { return !PosShellFixture::shownTopLevel(key); }, kWaitMs);
}

// Adds to the shell fixture what a keyboard test needs: products looked up by reference, a scan
// that waits for its effect, and the validations sent so far. It also closes dialogs that a test
// leaves open.
struct KeysFixture : PosShellFixture {
    explicit KeysFixture(bool openCash = true, int width = 1280)
        : PosShellFixture(openCash, width)
    {
    }
    ~KeysFixture()
    {
        // Several rows end with a dialog still open, such as the cash opening after "close". A
        // derived destructor runs before its base's, so the dialogs are rejected while the shell
        // and its container still exist.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
                dialog->reject();
        // Cleanup, not a check: the rejected dialogs' operations end before the shell goes.
        QTest::qWait(20);
    }
    // Null when the product has no line. Callers look the line up again for each read instead of
    // keeping the pointer, because the cart changes between reads.
    const PosLine* line(qint64 productId)
    {
        for (const PosLine& l : state().cart)
            if (l.productId == productId)
                return &l;
        return nullptr;
    }
    qint64 product(const QString& reference) { return catalogue().productByReference(reference)->id; }
    // The article field has the keys again: the bar's own refocus waits on the manual scheduler.
    bool articleHasTheKeys()
    {
        return QTest::qWaitFor(
            [this] {
                // Each poll moves the manual clock on by the bar's refocus delay, so a refocus
                // that is already scheduled can fire. Without this the wait would depend on real
                // time, which that scheduler does not follow.
                scheduler.advance(PosQuickAddBar::kRefocusDelay);
                // Called for its side effect: hasFocus() is true only in the active window, so the
                // window has to be activated before it is asked.
                front(shell);
                return article()->hasFocus();
            },
            kWaitMs);
    }
    // A code typed where the keys are, then Enter, adds its line.
    bool scanAdds(const QString& reference)
    {
        const qint64 id = product(reference);
        // Success is a growth in quantity, not the mere presence of a line, so a repeated code
        // counts too. A first scan goes from 0 to 1, and a second must go from 1 to 2.
        const double before = line(id) ? line(id)->quantity : 0;
        if (!articleHasTheKeys())
            return false;
        type(shell, reference);
        press(shell, Qt::Key_Return);
        // The quantity alone is not enough: the bar may still be working when the line appears.
        // Waiting for it to finish means the caller's next key does not fall into the end of this
        // scan.
        return QTest::qWaitFor([&] { return line(id) && line(id)->quantity > before; }, kWaitMs)
            && QTest::qWaitFor([this] { return !shell->quickAddBar()->isWorking(); }, kWaitMs);
    }
    QList<standin::HttpRequest> validations() const
    {
        QList<standin::HttpRequest> found;
        for (const standin::HttpRequest& r : server.requests())
            if (r.method == "POST" && r.path.startsWith(QStringLiteral("/api/shopping-cart/validate/")))
                found.append(r);
        return found;
    }
    QString toast() { return shownSnackbar(shell); }
};

// The dialog's first field has the caret with its whole text selected, so typing replaces it, and
// Enter presses `submit`.
bool readyForTyping(QWidget* dialog, const QString& field, const QString& submit)
{
    auto* edit = dialog->findChild<QLineEdit*>(field);
    auto* button = dialog->findChild<QPushButton*>(submit);
    // A missing field or button gives false rather than a crash. The default button is checked
    // once, at the time of the call; only the focus and the selection are waited for.
    return edit && button && button->isDefault()
        && QTest::qWaitFor(
            [&] {
                // The text must not be empty, because an empty field would equal its empty
                // selection and pass without showing that anything is selected.
                return dialog->focusWidget() == edit && !edit->text().isEmpty()
                    && edit->selectedText() == edit->text();
            },
            kWaitMs);
}

} // namespace

class TestPosTillKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }

    void afterEachDialogTheNextKeyActs_data();
    void afterEachDialogTheNextKeyActs();
    void backFromTheSidebarF4AndCtrlDigitsActAtOnce();
    void aSecondF4DuringAValidationIsIgnored();
    void theSalesListNeverHidesTheCartAKeyActsOn();
    void everyRefusalSaysWhyInFrench_data();
    void everyRefusalSaysWhyInFrench();
    void theContextBarFollowsTheSession();
    void theHistoryFollowsTheRegisterOfTheBinding();
    void aComputerNeverPairedSaysSoAndLeadsToTheSettings();
    void aMissingCashierIdIsSaidOnScreen();
};

// Each row: a dialog of the till, closed by the keys a cashier would use, then the key that must
// act at once in the till.
void TestPosTillKeys::afterEachDialogTheNextKeyActs_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Ouverture de caisse: 100, Enter; then a code and Enter adds it") << "open";
    QTest::newRow("Clôture de caisse: Enter; then F4 opens the cash again") << "close";
    QTest::newRow("client picker: Down, Enter picks; then a code and Enter adds it") << "pick";
    QTest::newRow("client picker: Escape; then a code and Enter adds it") << "pickEscape";
    QTest::newRow("client picker, no session: Escape; then F4 opens the cash") << "pickClosed";
    QTest::newRow("payment sheet: Escape; then F4 opens it again") << "payCancel";
    QTest::newRow("Erreur de paiement (credit refused): Enter closes; then a code adds") << "refused";
    QTest::newRow("Erreur de paiement (server down): Enter tries again") << "retry";
    QTest::newRow("Vider le panier ?: Enter empties; then a code adds") << "empty";
    QTest::newRow("line dialog: Enter applies; then a code adds") << "line";
    QTest::newRow("expected amounts: Escape; then a code adds") << "preview";
}

void TestPosTillKeys::afterEachDialogTheNextKeyActs()
{
    QFETCH(QString, dialog);
    // Only "open" and "pickClosed" start with the cash closed. The other rows need a session to
    // have a line to pay, empty or edit.
    const bool session = dialog != QLatin1String("open") && dialog != QLatin1String("pickClosed");
    KeysFixture f(session);
    QVERIFY(QTest::qWaitFor([&] { return f.ready(); }, kWaitMs));
    const qint64 coca = f.product(kCoca);
    // The scan leaves one cola in the cart and, by succeeding, shows that the article field had
    // the keys. A closed till cannot scan, so there the test waits for the page to hold the focus.
    if (session)
        QVERIFY(f.scanAdds(kCoca));
    else
        QTRY_VERIFY(theTillHasTheKeys(f.shell));

    if (dialog == QLatin1String("open")) {
        press(f.shell, Qt::Key_F4);
        QWidget* open = shown(QStringLiteral("pos-cash-open-dialog"));
        QVERIFY(open);
        QVERIFY(readyForTyping(
            open, QStringLiteral("pos-cash-open-amount"), QStringLiteral("pos-cash-open-submit")));
        // The offered amount is selected in full, so typing 100 replaces "0.000" instead of being
        // added to it.
        QCOMPARE(open->findChild<QLineEdit*>(QStringLiteral("pos-cash-open-amount"))->selectedText(),
            QStringLiteral("0.000"));
        type(f.shell, QStringLiteral("100"));
        press(f.shell, Qt::Key_Return);
        QVERIFY(gone(QStringLiteral("pos-cash-open-dialog")));
        // The open session alone is not enough for the scan that follows: its line also needs a
        // server cart, whose id is above 0 once it exists.
        QVERIFY(
            QTest::qWaitFor([&] { return f.state().hasOpenCash && f.state().shoppingCartId > 0; }, kWaitMs));
        QCOMPARE(f.book()
                     .openSession(standin::demo::companyCode.toString(), TillFixture::kDevice)
                     ->openingCashAmount,
            100.0);
        QVERIFY(f.scanAdds(kWater));
    } else if (dialog == QLatin1String("close")) {
        // The operation is started without being awaited, since it cannot end before its dialog is
        // answered. Awaiting it here would block the keys that answer it.
        runTillOperation(f.notifier().closeCash(f.shell->context()));
        QWidget* close = shown(QStringLiteral("pos-cash-close-dialog"));
        QVERIFY(close);
        QVERIFY(readyForTyping(
            close, QStringLiteral("pos-cash-close-field-CASH"), QStringLiteral("pos-cash-close-submit")));
        press(f.shell, Qt::Key_Return);
        QVERIFY(gone(QStringLiteral("pos-cash-close-dialog")));
        QVERIFY(QTest::qWaitFor([&] { return !f.state().hasOpenCash; }, kWaitMs));
        // F4 is sent only once the page has the focus back. A key sent while the focus is still
        // moving would test the wrong receiver.
        QTRY_VERIFY(theTillHasTheKeys(f.shell));
        press(f.shell, Qt::Key_F4);
        QVERIFY(shown(QStringLiteral("pos-cash-open-dialog")));
    } else if (dialog.startsWith(QLatin1String("pick"))) {
        // The button gets the focus and Space presses it, so the picker opens from the keyboard as
        // well.
        f.shell->clientChip()->pickButton()->setFocus();
        press(f.shell, Qt::Key_Space);
        QWidget* picker = shown(QStringLiteral("pos-client-picker"));
        QVERIFY(picker);
        auto* sheet = qobject_cast<ClientPickerSheet*>(picker);
        // The rows arrive after the picker is shown. Pressing Down before then would have nothing
        // to move to.
        QTRY_VERIFY(sheet->shownRows() > 1);
        // No row is current at first, so the first Down must land on row 0 and not skip to row 1.
        QCOMPARE(sheet->currentRow(), -1);
        QTRY_COMPARE(
            picker->focusWidget(), picker->findChild<QLineEdit*>(QStringLiteral("pos-client-picker-search")));
        if (dialog == QLatin1String("pick")) {
            press(f.shell, Qt::Key_Down);
            QCOMPARE(sheet->currentRow(), 0);
            press(f.shell, Qt::Key_Return);
            QVERIFY(gone(QStringLiteral("pos-client-picker")));
            // The picker closes before the choice reaches the state, so the client is waited for
            // separately before the scan.
            QVERIFY(QTest::qWaitFor([&] { return f.state().selectedClientId.has_value(); }, kWaitMs));
            QVERIFY(f.scanAdds(kWater));
        } else {
            press(f.shell, Qt::Key_Escape);
            QVERIFY(gone(QStringLiteral("pos-client-picker")));
            QCOMPARE(f.state().selectedClientId, std::nullopt);
            if (dialog == QLatin1String("pickEscape")) {
                QVERIFY(f.scanAdds(kWater));
            } else {
                front(f.shell);
                QTRY_VERIFY(theTillHasTheKeys(f.shell));
                press(f.shell, Qt::Key_F4);
                QVERIFY(shown(QStringLiteral("pos-cash-open-dialog")));
            }
        }
    } else if (dialog == QLatin1String("payCancel")) {
        press(f.shell, Qt::Key_F4);
        QVERIFY(shown(QStringLiteral("pos-payment-dialog")));
        // Waits until a text field of the sheet has the focus, so that the next key is received as
        // it would be from a cashier ready to type an amount.
        QTRY_VERIFY(qobject_cast<QLineEdit*>(keys(f.shell)));
        press(f.shell, Qt::Key_Escape);
        QVERIFY(gone(QStringLiteral("pos-payment-dialog")));
        QVERIFY(f.articleHasTheKeys());
        press(f.shell, Qt::Key_F4);
        QVERIFY(shown(QStringLiteral("pos-payment-dialog")));
    } else if (dialog == QLatin1String("refused") || dialog == QLatin1String("retry")) {
        const bool refused = dialog == QLatin1String("refused");
        const QString path = kValidate.arg(f.state().shoppingCartId);
        // Set before the sheet opens, and left in place for the whole row. In "retry" the second
        // validation therefore fails as well, which brings the same dialog back.
        f.server.answerWith("POST", path,
            refused ? standin::Answer::problem(
                422, QStringLiteral("Refus"), QStringLiteral("Crédit refusé pour ce client."))
                    : standin::Answer::problem(503, QStringLiteral("Indisponible"),
                        QStringLiteral("Service momentanément indisponible.")));
        press(f.shell, Qt::Key_F4);
        QVERIFY(shown(QStringLiteral("pos-payment-dialog")));
        QTRY_VERIFY(qobject_cast<QLineEdit*>(keys(f.shell)));
        press(f.shell, Qt::Key_Return);
        QWidget* retry = shown(QStringLiteral("pos-payment-retry-dialog"));
        QVERIFY(retry);
        // The two failures differ in kind. With the 422 the dialog repeats the server's own
        // reason; with the 503 it says that the validation is not confirmed.
        QVERIFY(retry->findChild<QLabel*>(QStringLiteral("pos-payment-retry-text"))
                    ->text()
                    .contains(refused ? QStringLiteral("Crédit refusé pour ce client.")
                                      : QStringLiteral("Validation non confirmée")));
        // Enter follows the default button, and that depends on the failure: close after a
        // refusal, try again after an unavailable server.
        const QString preferred
            = refused ? QStringLiteral("pos-payment-retry-close") : QStringLiteral("pos-payment-retry-again");
        QVERIFY(retry->findChild<QPushButton*>(preferred)->isDefault());
        // The count before Enter is the baseline: it must still be 1 after closing a refusal, and
        // must become 2 after trying again.
        QCOMPARE(f.validations().size(), 1);
        press(f.shell, Qt::Key_Return);
        if (refused) {
            QVERIFY(gone(QStringLiteral("pos-payment-retry-dialog")));
            QTRY_VERIFY(!f.state().isSubmitting);
            QCOMPARE(f.validations().size(), 1);
            QVERIFY(f.scanAdds(kWater));
        } else {
            // The same sale again: the sheet, then the validation under the same key.
            QVERIFY(QTest::qWaitFor(
                [&] { return PosShellFixture::shownTopLevel(QStringLiteral("pos-payment-dialog")); },
                kWaitMs));
            QTRY_VERIFY(qobject_cast<QLineEdit*>(keys(f.shell)));
            press(f.shell, Qt::Key_Return);
            QTRY_COMPARE(f.validations().size(), 2);
            // Both attempts carry the same Idempotency-Key, which is what lets a server recognise
            // the second as the same sale. A fresh key could have the sale recorded twice if the
            // first attempt had in fact gone through.
            QCOMPARE(f.validations().at(1).header("Idempotency-Key"),
                f.validations().at(0).header("Idempotency-Key"));
            QVERIFY(shown(QStringLiteral("pos-payment-retry-dialog")));
            // The 503 is still in force, so another Enter would only repeat the round. Escape ends
            // it.
            press(f.shell, Qt::Key_Escape);
            QVERIFY(gone(QStringLiteral("pos-payment-retry-dialog")));
        }
    } else if (dialog == QLatin1String("empty")) {
        press(f.shell, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(shown(QStringLiteral("pos-empty-cart-dialog")));
        press(f.shell, Qt::Key_Return);
        QVERIFY(gone(QStringLiteral("pos-empty-cart-dialog")));
        // The dialog is gone before the cart is empty, so the cart is waited for. Otherwise the
        // water could be scanned while the emptying is still under way.
        QVERIFY(QTest::qWaitFor([&] { return f.state().cart.isEmpty(); }, kWaitMs));
        QVERIFY(f.scanAdds(kWater));
    } else if (dialog == QLatin1String("line")) {
        // The operation receives the line as it is now. Enter is then pressed without any change,
        // so the row checks where the focus goes and not the edited values.
        runTillOperation(f.notifier().editLine(f.shell->context(), *f.line(coca)));
        QWidget* edit = shown(QStringLiteral("pos-line-edit-dialog"));
        QVERIFY(edit);
        press(f.shell, Qt::Key_Return);
        QVERIFY(gone(QStringLiteral("pos-line-edit-dialog")));
        QVERIFY(f.scanAdds(kWater));
    } else if (dialog == QLatin1String("preview")) {
        runTillOperation(f.notifier().previewCash(f.shell->context()));
        QVERIFY(QTest::qWaitFor(
            [] {
                // The sheet is recognised by its class name, because its type is not included
                // here. inherits() compares the full name, namespace included, so renaming or
                // moving the class makes this wait time out.
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (top->isVisible() && top->inherits("zantiro::PreviewSheet"))
                        return true;
                return false;
            },
            kWaitMs));
        press(f.shell, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor(
            [] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (top->isVisible() && top->inherits("zantiro::PreviewSheet"))
                        return false;
                return true;
            },
            kWaitMs));
        QVERIFY(f.scanAdds(kWater));
    }
}

void TestPosTillKeys::backFromTheSidebarF4AndCtrlDigitsActAtOnce()
{
    KeysFixture f(false);
    QVERIFY(QTest::qWaitFor([&] { return f.ready(); }, kWaitMs));
    // The shell shows another page: the till goes, a sidebar row keeps the focus.
    auto* sidebarRow = new QPushButton(QStringLiteral("Caisse"), &f.window);
    // The row is placed in the same window as the till, so it can keep the focus when the page is
    // deleted, as a sidebar would.
    f.window.layout()->addWidget(sidebarRow);
    delete f.shell;
    // Cleared so that nothing reached through the fixture can follow a dangling pointer before the
    // new page is assigned.
    f.shell = nullptr;
    sidebarRow->setFocus();
    QTRY_VERIFY(sidebarRow->hasFocus());
    // Back to the till: a new page, made hidden and then shown, as the shell's page host does.
    f.shell = new PosShell(*f.container);
    f.shell->hide();
    f.window.layout()->addWidget(f.shell);
    f.shell->show();
    QVERIFY(QTest::qWaitFor([&] { return f.ready(); }, kWaitMs));
    // Nothing has clicked or focused the new page: it must take the keys from the sidebar row by
    // itself when it is shown.
    QTRY_VERIFY(theTillHasTheKeys(f.shell));
    press(f.shell, Qt::Key_2, Qt::ControlModifier);
    QTRY_COMPARE(f.state().layout, PosLayout::grid);
    press(f.shell, Qt::Key_3, Qt::ControlModifier);
    QTRY_COMPARE(f.state().layout, PosLayout::kiosk);
    press(f.shell, Qt::Key_F4);
    QVERIFY(shown(QStringLiteral("pos-cash-open-dialog")));
}

void TestPosTillKeys::aSecondF4DuringAValidationIsIgnored()
{
    KeysFixture f;
    QVERIFY(QTest::qWaitFor([&] { return f.ready(); }, kWaitMs));
    QVERIFY(f.scanAdds(kCoca));
    // Noted before the payment, because the route to hold and later remove is that of the cart
    // being paid, whatever cart the state shows afterwards.
    const qint64 paidCart = f.state().shoppingCartId;
    f.server.holdAnswers("POST", kValidate.arg(paidCart));
    press(f.shell, Qt::Key_F4);
    QVERIFY(shown(QStringLiteral("pos-payment-dialog")));
    QTRY_VERIFY(qobject_cast<QLineEdit*>(keys(f.shell)));
    press(f.shell, Qt::Key_Return);
    QVERIFY(gone(QStringLiteral("pos-payment-dialog")));
    // One held answer means that the request has arrived and is waiting, so the F4 presses below
    // really fall within the validation.
    QTRY_COMPARE(f.server.heldCount(), 1);
    QVERIFY(f.state().isSubmitting);
    f.shell->frame()->setFocus();
    press(f.shell, Qt::Key_F4);
    press(f.shell, Qt::Key_F4);
    // A sheet that should not open can be looked for only after the work started by the keys has
    // had its chance to run.
    QVERIFY(f.waitForWhatWasSent());
    QVERIFY(!PosShellFixture::shownTopLevel(QStringLiteral("pos-payment-dialog")));

    f.server.removeRoute("POST", kValidate.arg(paidCart));
    f.server.releaseHeld(
        standin::Answer::problem(503, QStringLiteral("Indisponible"), QStringLiteral("Plus tard.")));
    QVERIFY(shown(QStringLiteral("pos-payment-retry-dialog")));
    press(f.shell, Qt::Key_Escape);
    QVERIFY(gone(QStringLiteral("pos-payment-retry-dialog")));
    QTRY_VERIFY(!f.state().isSubmitting);
    // Neither held F4 came back as a sheet of its own.
    QVERIFY(f.waitForWhatWasSent());
    QVERIFY(!PosShellFixture::shownTopLevel(QStringLiteral("pos-payment-dialog")));
    // Covers the whole test: one payment was confirmed once, and the two extra F4 presses added no
    // request.
    QCOMPARE(f.validations().size(), 1);
}

// With "Ventes caisse" over the cart, F4 gives the cart back instead of paying it unseen, and a
// scanned line shows the cart it went into.
void TestPosTillKeys::theSalesListNeverHidesTheCartAKeyActsOn()
{
    KeysFixture f;
    QVERIFY(QTest::qWaitFor([&] { return f.ready(); }, kWaitMs));
    QVERIFY(f.scanAdds(kCoca));
    // The button may be disabled for a moment after the scan, and a click on a disabled button
    // does nothing.
    QTRY_VERIFY(f.shell->salesButton()->isEnabled());
    QTest::mouseClick(f.shell->salesButton(), Qt::LeftButton);
    QTRY_VERIFY(f.state().showSalesHistory);
    f.shell->frame()->setFocus();
    press(f.shell, Qt::Key_F4);
    QTRY_VERIFY(!f.state().showSalesHistory);
    // This F4 is used up by bringing the cart back: no sheet opens and nothing is validated.
    // Paying takes another press.
    QVERIFY(!PosShellFixture::shownTopLevel(QStringLiteral("pos-payment-dialog")));
    QVERIFY(f.validations().isEmpty());

    QTest::mouseClick(f.shell->salesButton(), Qt::LeftButton);
    QTRY_VERIFY(f.state().showSalesHistory);
    QVERIFY(f.scanAdds(kWater));
    // Read at once, without a wait: scanAdds() has already waited for the line, and the cart must
    // be in view by then.
    QVERIFY(!f.state().showSalesHistory);
}

// Each row: a till action the stand-in refuses, and the server's reason the snack bar must carry.
void TestPosTillKeys::everyRefusalSaysWhyInFrench_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("status");
    // The expected text is the whole message. What the till was doing comes first and the server's
    // reason follows, except for the scan, which shows the reason alone. Both 409 and 500 answers
    // must carry the reason through.
    QTest::addColumn<QString>("said");
    QTest::newRow("−") << "minus" << 409 << "Quantité non modifiée : Stock insuffisant pour cet article.";
    QTest::newRow("+") << "plus" << 409 << "Quantité non modifiée : Stock insuffisant pour cet article.";
    QTest::newRow("delete") << "delete" << 409 << "Ligne non supprimée : Stock insuffisant pour cet article.";
    QTest::newRow("Vider le panier") << "empty" << 409
                                     << "Panier non vidé : Stock insuffisant pour cet article.";
    QTest::newRow("line dialog") << "line" << 409
                                 << "Ligne non modifiée : Stock insuffisant pour cet article.";
    QTest::newRow("scan") << "scan" << 409 << "Stock insuffisant pour cet article.";
    QTest::newRow("client") << "client" << 409
                            << "Erreur modification client: Stock insuffisant pour cet article.";
    QTest::newRow("cart at start-up")
        << "startup" << 500 << "Panier serveur non créé : Stock insuffisant pour cet article.";
    QTest::newRow("cart after a sale")
        << "afterSale" << 500
        << "Paiement validé. Panier suivant non créé : Stock insuffisant pour cet article.";
    QTest::newRow("cart at cash opening")
        << "opening" << 500
        << "Caisse ouverte, mais panier serveur non créé : Stock insuffisant pour cet article.";
    QTest::newRow("cash opening") << "openCash" << 409
                                  << "Caisse non ouverte : Stock insuffisant pour cet article.";
}

void TestPosTillKeys::everyRefusalSaysWhyInFrench()
{
    QFETCH(QString, action);
    QFETCH(int, status);
    QFETCH(QString, said);
    const QString reason = QStringLiteral("Stock insuffisant pour cet article.");
    // The answer has a machine code next to the readable reason. The code must stay off the
    // screen, so it is chosen to be easy to find in the message.
    const standin::Answer refusal
        = standin::Answer::problem(status, QStringLiteral("Refus"), reason, QStringLiteral("TILL_REFUSED"));
    // QVERIFY inside a lambda returns from the lambda only and not from the test. It is therefore
    // the last step of either path, with no check after it that relies on its success.
    const auto saysWhy = [&](QWidget* page) {
        const auto toast = [page] { return shownSnackbar(page); };
        // The snack bar is read again for the failure message, so a mismatch prints the text that
        // was really shown.
        QVERIFY2(QTest::qWaitFor([&] { return toast() == said; }, kWaitMs), qPrintable(toast()));
        QVERIFY(!toast().contains(QStringLiteral("ApiError")));
        QVERIFY(!toast().contains(QStringLiteral("TILL_REFUSED")));
    };

    if (action == QLatin1String("startup")) {
        // Refused before the page is there: the first cart of the session open at start-up.
        TillEntryFixture base(true);
        keepPicturesOnTheStandin(base);
        const qint64 registerId
            = base.book()
                  .openSession(standin::demo::companyCode.toString(), TillFixture::kDevice)
                  ->cashRegisterId;
        // Must come before the page is built, since the page asks for its cart while it starts.
        base.server.answerWith("POST", kCreate.arg(registerId), refusal);
        // Declared after the fixture, so it is destroyed first, while the container and the window
        // it uses still exist.
        PosShell page(*base.container, &base.window);
        base.window.show();
        QTRY_VERIFY_WITH_TIMEOUT(!page.isLoading(), kWaitMs);
        saysWhy(&page);
        return;
    }

    // The two actions about opening the cash need a till that starts closed. The others need a
    // session and a scanned line.
    const bool closed = action == QLatin1String("opening") || action == QLatin1String("openCash");
    KeysFixture f(!closed);
    QVERIFY(QTest::qWaitFor([&] { return f.ready(); }, kWaitMs));
    const qint64 coca = f.product(kCoca);
    if (!closed) {
        QVERIFY(f.scanAdds(kCoca));
        if (action == QLatin1String("minus"))
            QVERIFY(f.scanAdds(kCoca)); // from one piece "−" would delete the line
    }
    const qint64 cart = f.state().shoppingCartId;
    // The cart's buttons are named by a prefix followed by the product's id, so the button found
    // belongs to the cola's line even if there are others.
    const auto button = [&](const char* key) {
        return f.shell->findChild<QToolButton*>(QLatin1String(key) + QString::number(coca));
    };
    // Needs the cola's line and its server id, so it may be called only in the branches with an
    // open session, after the scan. On a closed till line() gives null.
    const auto itemPath = [&] {
        return QStringLiteral("/api/cart-item/%1/shopping-cart/%2").arg(*f.line(coca)->id).arg(cart);
    };
    const auto openSession
        = [&] { return f.book().openSession(standin::demo::companyCode.toString(), TillFixture::kDevice); };

    if (action == QLatin1String("minus") || action == QLatin1String("plus")) {
        f.server.answerWith("PATCH", itemPath(), refusal);
        QToolButton* control
            = button(action == QLatin1String("minus") ? "pos-cart-minus-" : "pos-cart-plus-");
        QVERIFY(control);
        control->click();
    } else if (action == QLatin1String("delete")) {
        // The deletion's path holds the item's id alone, unlike the PATCH path above, which names
        // the cart as well.
        f.server.answerWith("DELETE", QStringLiteral("/api/cart-item/%1").arg(*f.line(coca)->id), refusal);
        QToolButton* control = button("pos-cart-delete-");
        QVERIFY(control);
        control->click();
    } else if (action == QLatin1String("empty")) {
        f.server.answerWith(
            "DELETE", QStringLiteral("/api/cart-item/shopping-carts/%1/items").arg(cart), refusal);
        press(f.shell, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(shown(QStringLiteral("pos-empty-cart-dialog")));
        press(f.shell, Qt::Key_Return);
    } else if (action == QLatin1String("line")) {
        f.server.answerWith("PATCH", itemPath(), refusal);
        QToolButton* control = button("pos-cart-edit-");
        QVERIFY(control);
        control->click();
        QVERIFY(shown(QStringLiteral("pos-line-edit-dialog")));
        press(f.shell, Qt::Key_Return);
    } else if (action == QLatin1String("scan")) {
        f.server.answerWith("POST", QStringLiteral("/api/cart-item/shopping-cart/%1").arg(cart), refusal);
        // scanAdds() would not do here: it waits for a quantity that grows, and this scan is
        // refused. The steps are done one by one instead.
        QVERIFY(f.articleHasTheKeys());
        type(f.shell, kWater);
        press(f.shell, Qt::Key_Return);
    } else if (action == QLatin1String("client")) {
        // The client's part of the path is left as a placeholder, because the test does not know
        // which client the first row will hold.
        f.server.answerWith(
            "PATCH", QStringLiteral("/api/shopping-cart/%1/client/{clientId}").arg(cart), refusal);
        f.shell->clientChip()->pickButton()->setFocus();
        press(f.shell, Qt::Key_Space);
        auto* sheet = qobject_cast<ClientPickerSheet*>(shown(QStringLiteral("pos-client-picker")));
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->shownRows() > 0);
        press(f.shell, Qt::Key_Down);
        press(f.shell, Qt::Key_Return);
    } else if (action == QLatin1String("afterSale")) {
        // The session's first cart already exists, so this refusal meets only the next one. The
        // sale itself goes through, and the message must say both things.
        f.server.answerWith("POST", kCreate.arg(openSession()->cashRegisterId), refusal);
        press(f.shell, Qt::Key_F4);
        QVERIFY(shown(QStringLiteral("pos-payment-dialog")));
        QTRY_VERIFY(qobject_cast<QLineEdit*>(keys(f.shell)));
        press(f.shell, Qt::Key_Return);
    } else if (action == QLatin1String("opening") || action == QLatin1String("openCash")) {
        // A computer never paired opens its sessions on register 1 of the stand-in.
        if (action == QLatin1String("opening"))
            f.server.answerWith("POST", kCreate.arg(1), refusal);
        else
            f.server.answerWith("POST", QStringLiteral("/pos/api/me/cash/open"), refusal);
        press(f.shell, Qt::Key_F4);
        QVERIFY(shown(QStringLiteral("pos-cash-open-dialog")));
        QTRY_VERIFY(qobject_cast<QLineEdit*>(keys(f.shell)));
        press(f.shell, Qt::Key_Return);
    }
    saysWhy(f.shell);
}

void TestPosTillKeys::theContextBarFollowsTheSession()
{
    KeysFixture f(false);
    QVERIFY(QTest::qWaitFor([&] { return f.ready(); }, kWaitMs));
    PosContextBar* bar = f.shell->contextBar();
    QVERIFY(bar);
    // Waited for, because the bar fills in once the context has been read. Only then do the closed
    // session and its "-" mean something.
    QTRY_COMPARE(bar->view()->texts().source, QStringLiteral("/pos/me/context"));
    QVERIFY(!bar->view()->texts().sessionOpen);
    QCOMPARE(bar->view()->texts().session, QStringLiteral("-"));

    press(f.shell, Qt::Key_F4);
    QVERIFY(shown(QStringLiteral("pos-cash-open-dialog")));
    QTRY_VERIFY(qobject_cast<QLineEdit*>(keys(f.shell)));
    press(f.shell, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return f.state().hasOpenCash; }, kWaitMs));
    const qint64 session
        = f.book().openSession(standin::demo::companyCode.toString(), TillFixture::kDevice)->id;
    // The bar may follow the state a little later, so it is waited for although hasOpenCash is
    // already true.
    QTRY_VERIFY(bar->view()->texts().sessionOpen);
    QCOMPARE(bar->view()->texts().session, QString::number(session));

    runTillOperation(f.notifier().closeCash(f.shell->context()));
    QVERIFY(shown(QStringLiteral("pos-cash-close-dialog")));
    QTRY_VERIFY(qobject_cast<QLineEdit*>(keys(f.shell)));
    press(f.shell, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return !f.state().hasOpenCash; }, kWaitMs));
    QTRY_VERIFY(!bar->view()->texts().sessionOpen);
}

void TestPosTillKeys::theHistoryFollowsTheRegisterOfTheBinding()
{
    // The till starts on a computer bound to no register (register 1), then is paired with POS3.
    KeysFixture f(false);
    QVERIFY(QTest::qWaitFor([&] { return f.ready(); }, kWaitMs));
    QCOMPARE(f.state().cashRegisterId, 1);
    standin::CashRegisterBook& registers = f.server.book<standin::CashRegisterBook>();
    const standin::StandinCashRegister& demo = registers.demoPairing(QDateTime::currentDateTimeUtc());
    registers.pair(*registers.find(standin::demo::companyCode.toString(), demo.id), TillFixture::kDevice,
        QDateTime::currentDateTimeUtc());
    PosDeviceLocalDatasource(f.preferences)
        .saveBinding(demo.id, demo.code, demo.name, QStringLiteral("2026-01-05"), 1);

    press(f.shell, Qt::Key_F4);
    QVERIFY(shown(QStringLiteral("pos-cash-open-dialog")));
    QTRY_VERIFY(qobject_cast<QLineEdit*>(keys(f.shell)));
    press(f.shell, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return f.state().hasOpenCash && f.state().shoppingCartId > 0; }, kWaitMs));
    // The register was 1 before the pairing. The opening must have picked up the new binding, or
    // the sale and the list would stay on the old register.
    QCOMPARE(f.state().cashRegisterId, demo.id);
    QTRY_COMPARE(f.shell->contextBar()->view()->texts().cashRegister, QString::number(demo.id));
    QVERIFY(f.scanAdds(kCoca));
    press(f.shell, Qt::Key_F4);
    QVERIFY(shown(QStringLiteral("pos-payment-dialog")));
    QTRY_VERIFY(qobject_cast<QLineEdit*>(keys(f.shell)));
    press(f.shell, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor(
        [&] { return f.book().sales(standin::demo::companyCode.toString()).size() == 1; }, kWaitMs));
    // And the till has the sale's answer: the list is read after the sale settled, not before.
    QVERIFY(QTest::qWaitFor([&] { return !f.state().isSubmitting; }, kWaitMs));

    awaitTask(f.notifier().showSalesHistory(f.shell->context()));
    QCOMPARE(f.state().salesHistory.size(), 1);
    const QList<standin::HttpRequest> lists
        = f.server.requestsTo(QStringLiteral("/api/sales/search"), "POST");
    QVERIFY(!lists.isEmpty());
    // The last search is the one made for the list just shown. An earlier one may have been sent
    // for another register and would prove nothing.
    QCOMPARE(lists.last().jsonObject().value(QStringLiteral("cashRegisterId")).toInteger(), demo.id);
}

void TestPosTillKeys::aComputerNeverPairedSaysSoAndLeadsToTheSettings()
{
    // A fresh computer: a device id from the start-up, no store, no register.
    TillEntryFixture base(false);
    keepPicturesOnTheStandin(base);
    // Removing the store id is what leaves this till unpaired. The same key is written back near
    // the end to pair it.
    base.preferences.remove(QStringLiteral("pos.store_id"));
    QStringList opened;
    // The callback records each page the shell asks to open, so the test can check the request
    // without having a settings page. The window owns the shell.
    auto* shell
        = new PosShell(*base.container, &base.window, [&opened](const QString& key) { opened << key; });
    auto* layout = new QVBoxLayout(&base.window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shell);
    base.window.resize(1280, 760);
    base.window.show();
    // Without an active window hasFocus() stays false, and the check that the settings button has
    // the focus could not pass.
    QApplication::setActiveWindow(&base.window);
    QTRY_VERIFY_WITH_TIMEOUT(!shell->isLoading(), kWaitMs);
    QVERIFY(!shell->isPaired());
    CashRequiredOverlay* overlay = shell->overlay();
    QTRY_VERIFY(overlay->unpairedCard()->isVisible());
    // The two cards exclude each other: a till with no pairing must not offer to open a cash that
    // it cannot open.
    QVERIFY(!overlay->cashCard()->isVisible());
    QCOMPARE(overlay->unpairedCard()->findChild<QLabel*>(QStringLiteral("pos-unpaired-title"))->text(),
        QStringLiteral("Cette caisse n'est pas appairée"));
    QPushButton* settings = overlay->settingsButton();
    QVERIFY(settings);
    QCOMPARE(settings->text(), QStringLiteral("Paramètres POS"));
    QTRY_VERIFY(settings->hasFocus());
    QVERIFY(QDir().mkpath(testOutputDir()));
    QVERIFY(shell->grab().save(QDir(testOutputDir()).filePath(QStringLiteral("pos_unpaired_1280.png"))));
    base.window.setLayoutDirection(Qt::RightToLeft);
    // The change of direction lays the page out again. The pending work has to finish before the
    // picture is taken, or it would show the old layout.
    QVERIFY(runUntilDry());
    QVERIFY(shell->grab().save(QDir(testOutputDir()).filePath(QStringLiteral("pos_unpaired_1280_rtl.png"))));
    base.window.setLayoutDirection(Qt::LeftToRight);
    // None of the refusals of the local guard reached the screen.
    QVERIFY(base.waitForWhatWasSent());
    QVERIFY(!shownSnackbar(shell).contains(QStringLiteral("ApiError")));
    QVERIFY(!shownSnackbar(shell).contains(QStringLiteral("X-Store-Id")));

    // F4 says it in words too, and opens nothing.
    shell->frame()->setFocus();
    press(shell, Qt::Key_F4);
    QTRY_COMPARE(shownSnackbar(shell), PosStateNotifier::kNotPaired);
    QVERIFY(!PosShellFixture::shownTopLevel(QStringLiteral("pos-cash-open-dialog")));

    // Tab reaches it from the bars above the scrim, passing the till under it by.
    shell->frame()->setFocus();
    // The overlay itself decides which widgets it hides, so the Tab checks below follow its rule
    // instead of keeping a list of names.
    const auto underScrim = [overlay](QWidget* w) { return overlay->hidesForPairing(w); };
    QStringList passed;
    // Stops after 30 presses, so a Tab order that never reaches the button fails the check below
    // instead of looping for ever. Stops under the scrim are noted by name for the failure
    // message.
    for (int i = 0; i < 30 && !settings->hasFocus(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (underScrim(QApplication::focusWidget()))
            passed << QApplication::focusWidget()->objectName();
    }
    QVERIFY(settings->hasFocus());
    QVERIFY2(passed.isEmpty(), qPrintable(passed.join(QLatin1Char(' '))));
    // Tab is tried past the button as well: the next stop must not be under the scrim, and Backtab
    // must lead straight back.
    QTest::keyClick(settings, Qt::Key_Tab);
    QVERIFY(!underScrim(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QVERIFY(settings->hasFocus());
    press(shell, Qt::Key_Return);
    // The whole list is compared, so a second opening from the same Enter would fail just as a
    // wrong page would.
    QCOMPARE(opened, QStringList { QStringLiteral("posSettings") });

    // Nothing under the scrim is a stop of the window's Tab order either, wherever Tab starts.
    QStringList stops;
    // The focus chain is a ring, so the walk ends when it comes back to the window. It also holds
    // widgets that Tab passes over, hence the tests for visible, enabled and Tab focus.
    for (QWidget* w = base.window.nextInFocusChain(); w && w != &base.window; w = w->nextInFocusChain()) {
        if (underScrim(w) && w->isVisibleTo(&base.window) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus))
            stops << w->objectName();
    }
    QVERIFY2(stops.isEmpty(), qPrintable(stops.join(QLatin1Char(' '))));
    // F4 from the veil's own button still refuses in words, and opens nothing.
    press(shell, Qt::Key_F4);
    // Lets whatever F4 started run to its end first; the absence of a dialog means nothing before
    // that.
    QVERIFY(runUntilDry());
    QVERIFY(!PosShellFixture::shownTopLevel(QStringLiteral("pos-cash-open-dialog")));

    // Paired since in "Paramètres POS": shown again, the page sells.
    base.preferences.setInt(QStringLiteral("pos.store_id"), 1);
    // Hiding and showing the page stands for a return from the settings. The page is not built
    // again, so it has to look at the pairing anew when it is shown.
    shell->hide();
    shell->show();
    QTRY_VERIFY(shell->isPaired());
    QTRY_VERIFY(overlay->cashCard()->isVisible());
    QVERIFY(!overlay->unpairedCard()->isVisible());
    // What the scrim kept out of reach is back within it.
    QVERIFY(shell->findChild<QWidget*>(QStringLiteral("pos-layouts"))->isEnabled());
    shell->frame()->setFocus();
    press(shell, Qt::Key_F4);
    // On failure the snack bar's text is printed, which tells a refusal in words apart from a key
    // that did nothing.
    QVERIFY2(shown(QStringLiteral("pos-cash-open-dialog")), qPrintable(shownSnackbar(shell)));
    // This fixture is not a KeysFixture, whose destructor rejects open dialogs, so the test closes
    // its own before the window goes.
    press(shell, Qt::Key_Escape);
    QVERIFY(gone(QStringLiteral("pos-cash-open-dialog")));
}

void TestPosTillKeys::aMissingCashierIdIsSaidOnScreen()
{
    TillEntryFixture base(false);
    keepPicturesOnTheStandin(base);
    // The stored user has a name but no id, and it must be in place before the page is built,
    // because the first message is expected at start-up.
    base.preferences.setString(SessionService::kUser, QStringLiteral(R"({"username":"caissier"})"));
    PosShell page(*base.container, &base.window);
    base.window.resize(1280, 760);
    base.window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!page.isLoading(), kWaitMs);
    QTRY_COMPARE(shownSnackbar(&page), NoSignedInUserError::message());
    // F4 says it again rather than nothing.
    page.frame()->setFocus();
    // The start-up message has to leave first, so that the next one can only come from F4. It
    // stays for its own display time, hence the longer limit.
    QTRY_VERIFY_WITH_TIMEOUT(shownSnackbar(&page).isEmpty(), PosWidgetView::kToastMs + kWaitMs);
    press(&page, Qt::Key_F4);
    QTRY_COMPARE(
        shownSnackbar(&page), QStringLiteral("Caisse non ouverte : ") + NoSignedInUserError::message());
    // The refusal comes before the dialog: the cashier is not asked for an amount that could not
    // be used.
    QVERIFY(!PosShellFixture::shownTopLevel(QStringLiteral("pos-cash-open-dialog")));
}

QTEST_MAIN(TestPosTillKeys)
#include "test_pos_till_keys.moc"
