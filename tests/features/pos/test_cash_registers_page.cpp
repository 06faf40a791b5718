// "Caisses" as a widget over the stand-in's registers: the list in code order, the cards' buttons,
// the switch, the pairing-code dialog and the creation dialog.
#include "common/widgets/second_write.h"
#include "core/theme/app_theme.h"
#include "features/pos/registers/presentation/cash_registers_admin_page.h"
#include "standin/books/cash_register_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/floating_probe.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;
using standin::Answer;
using standin::CashRegisterBook;

namespace {

const QString kRoot = QStringLiteral("/pos/api/cash-registers");

// The one shown: a replaced list stays hidden until it is deleted.
template <class W = QWidget> W* child(QWidget* root, const QString& name)
{
    // A dialog is a window of its own and is accepted as soon as it exists, while another widget
    // has to be visible up to root's window. The first match wins. With no match the result is
    // null, which tests use to show that something is absent.
    for (W* found : root->findChildren<W*>(name))
        if (found->isVisibleTo(root->window()) || found->isWindow())
            return found;
    return nullptr;
}

// The click goes to the middle of the widget, which must not be null, so a card's button has to be
// on show before it is clicked.
void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

} // namespace

class TestCashRegistersPage : public QObject {
    Q_OBJECT

private slots:
    // The look is the app's: the theme's roles draw the till's views.
    void initTestCase() { AppTheme::apply(*qApp); }
    void init();
    void cleanup();

    void listsByCharacterCodes();
    void cardOfAnInactiveRegister();
    void switchShowsWhatTheServerHolds();
    void refusedSwitchKeepsItsValue();
    void aLostSwitchShowsWhatTheServerHolds_data();
    void aLostSwitchShowsWhatTheServerHolds();
    void aSwitchBackAfterAnUnknownOutcomeSettlesTheFirst();
    void copyCode();
    void pairingCodeDialog();
    void refusedPairingCodeOpensNoDialog();
    void creation();
    void creationDialogReadsWhole_data();
    void creationDialogReadsWhole();
    void creationRefusals_data();
    void creationRefusals();
    void aLostCreationLeavesOneRegister_data();
    void aLostCreationLeavesOneRegister();
    void aCreationChangedAfterAnUnknownOutcome_data();
    void aCreationChangedAfterAnUnknownOutcome();
    void failedLoadAndRetry();
    void theNewButtonLeavesTheLastCardClear_data();
    void theNewButtonLeavesTheLastCardClear();

private:
    // The page loads its registers by itself, so whatever the first load should find has to be in
    // the book before this call. Faults meant for a later request are added after it, or the first
    // load would meet them.
    void open()
    {
        m_page = std::make_unique<CashRegistersAdminPage>(*m_f->container);
        m_page->resize(900, 700);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        QTRY_VERIFY(child(m_page.get(), QStringLiteral("registersList")));
    }
    // The object name carries the server's id and not the position in the list, so a card is found
    // wherever the sorting puts it.
    QWidget* card(qint64 id) { return child(m_page.get(), QStringLiteral("registerCard-%1").arg(id)); }
    // Finds the card anew at each call. A pointer kept from before a reload would belong to the
    // replaced list. The result is null while the card is not shown.
    template <class W> W* onCard(qint64 id, const char* name)
    {
        QWidget* c = card(id);
        return c ? child<W>(c, QLatin1StringView(name)) : nullptr;
    }
    // Titles come in the order of the child widgets, which the tests read as the order of the
    // list. The visibility check leaves out the titles of a replaced list that is not deleted yet.
    QStringList shownTitles() const
    {
        QStringList titles;
        for (QLabel* label : m_page->findChildren<QLabel*>(QStringLiteral("registerTitle")))
            if (label->isVisibleTo(m_page.get()))
                titles << label->text();
        return titles;
    }
    // The dialogs are found among the page's children. Null means that none of that name exists,
    // so the same call serves to check that a dialog did not open.
    QDialog* dialog(const char* name) { return child<QDialog>(m_page.get(), QLatin1StringView(name)); }
    CashRegisterBook& book() { return m_f->server.book<CashRegisterBook>(); }
    QString tenant() const { return standin::demo::companyCode.toString(); }

    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<CashRegistersAdminPage> m_page;
};

// The token is stored before a page exists, since a page starts loading as soon as it is open.
void TestCashRegistersPage::init()
{
    m_f = std::make_unique<AppFixture>();
    m_f->storeDemoAdminToken();
}

// The page goes first because it was built on the fixture's container and must not outlive it.
void TestCashRegistersPage::cleanup()
{
    m_page.reset();
    m_f.reset();
}

void TestCashRegistersPage::listsByCharacterCodes()
{
    // Added out of order and before open, so the first load already returns them and the page has
    // to sort them itself or show what the controller sorted.
    book().add(tenant(), QStringLiteral("B1"), QStringLiteral("Bar"), 1, true);
    book().add(tenant(), QStringLiteral("a1"), QStringLiteral("Annexe"), 1, true);
    book().add(tenant(), QStringLiteral("A2"), QStringLiteral("Accueil"), 1, true);
    open();
    QCOMPARE(shownTitles(),
        (QStringList { "A2 — Accueil", "B1 — Bar", "POS1 — Caisse principale", "POS2 — Caisse secondaire",
            "a1 — Annexe" }));
    QCOMPARE(onCard<QLabel>(1, "registerDetails")->text(),
        QStringLiteral("Store: 1  •  Device: ") + CashRegisterBook::kDemoDevice);
    // A register without a device shows "-" in place of the identifier.
    QCOMPARE(onCard<QLabel>(2, "registerDetails")->text(), QStringLiteral("Store: 1  •  Device: -"));
}

void TestCashRegistersPage::cardOfAnInactiveRegister()
{
    open();
    QVERIFY(!onCard<QPushButton>(2, "pairingCode")->isEnabled());
    QVERIFY(onCard<QPushButton>(2, "copyCode")->isEnabled());
    QVERIFY(onCard<QCheckBox>(2, "registerSwitch")->isEnabled());
    QVERIFY(!onCard<QCheckBox>(2, "registerSwitch")->isChecked());
    QVERIFY(onCard<QPushButton>(1, "pairingCode")->isEnabled());
    QVERIFY(onCard<QCheckBox>(1, "registerSwitch")->isChecked());
}

void TestCashRegistersPage::switchShowsWhatTheServerHolds()
{
    open();
    // Held after open, so the first load passes and the request that waits is the reload that
    // follows the switch.
    m_f->server.holdAnswers("GET", kRoot);
    click(onCard<QCheckBox>(2, "registerSwitch"));
    // Until the list comes back the switch shows the value the server had.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    // One held list request means that the PUT has been answered, so the book already has the new
    // value while the page still waits for its list.
    QVERIFY(book().find(tenant(), 2)->active);
    // The waiting request gets this list and not the book's own, so what the page shows next comes
    // from the answer. It has register 2 alone.
    m_f->server.releaseHeld(Answer::json(200,
        QJsonArray { QJsonObject {
            { "id", 2 }, { "code", "POS2" }, { "name", "Caisse secondaire" }, { "active", true } } }));
    // The card is looked for before its state is read, because during the replacement of the list
    // there may be none to find.
    QTRY_VERIFY(
        onCard<QCheckBox>(2, "registerSwitch") && onCard<QCheckBox>(2, "registerSwitch")->isChecked());
    QCOMPARE(shownSnackbar(m_page.get()), QStringLiteral("Caisse activée"));
    // The pairing button follows the value that was loaded: it was disabled while the register was
    // off.
    QVERIFY(onCard<QPushButton>(2, "pairingCode")->isEnabled());
}

void TestCashRegistersPage::refusedSwitchKeepsItsValue()
{
    open();
    // Scripts the PUT alone, so the list would still be answered normally if the page asked for
    // it.
    m_f->server.answerWith("PUT", kRoot + QStringLiteral("/1/deactivate"),
        Answer::problem(
            409, QStringLiteral("Conflit"), QStringLiteral("Une session est ouverte sur cette caisse.")));
    const qsizetype loads = m_f->server.requestsTo(kRoot, "GET").size();
    click(onCard<QCheckBox>(1, "registerSwitch"));
    QTRY_COMPARE(shownSnackbar(m_page.get()), QStringLiteral("Une session est ouverte sur cette caisse."));
    // A click would tick or untick a plain check box at once. After the refusal the switch has to
    // show the server's value again, here still on.
    QVERIFY(onCard<QCheckBox>(1, "registerSwitch")->isChecked());
    // A refusal leaves the server as it was, so the page does not read the list again.
    QCOMPARE(m_f->server.requestsTo(kRoot, "GET").size(), loads);
}

// "reset" runs the write and cuts the answer, "drop" loses the request before it runs, and
// "status=503" answers in place of the write. Hence done is true in the two reset rows and false
// in the others.
void TestCashRegistersPage::aLostSwitchShowsWhatTheServerHolds_data()
{
    QTest::addColumn<QStringList>("faults"); // on the first switch
    QTest::addColumn<bool>("done"); // the first PUT went through
    QTest::addColumn<bool>("settled"); // its outcome is known without a second press
    const QString put = QStringLiteral("PUT /pos/api/cash-registers/2/activate");
    QTest::newRow("reset, found active") << QStringList { put + " reset" } << true << true;
    // The second fault makes the check of the registers fail too, so the page cannot tell that the
    // write went through, although it did.
    QTest::newRow("reset and the registers unread")
        << QStringList { put + " reset", "GET /pos/api/cash-registers status=502" } << true << false;
    // Here the registers can be read, but they show register 2 still off, which does not confirm
    // the change.
    QTest::newRow("dropped before the server ran it") << QStringList { put + " drop" } << false << false;
    QTest::newRow("a 503 before the write") << QStringList { put + " status=503" } << false << false;
}

// A switch whose answer is lost says only what the server's registers show: activated when they
// hold it so, else not confirmed, the switch on the server's value, and a press again ends it.
void TestCashRegistersPage::aLostSwitchShowsWhatTheServerHolds()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, done);
    QFETCH(bool, settled);
    open();
    // Added after open, so the page's first load does not use up the fault meant for the list. A
    // fault strikes one request, and the next one of that kind passes.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    click(onCard<QCheckBox>(2, "registerSwitch"));
    const QString put = kRoot + QStringLiteral("/2/activate");
    if (!settled) {
        QTRY_VERIFY(shownSnackbar(m_page.get()).contains(QStringLiteral("Le changement n'est pas confirmé")));
        // The user is told that the change is not confirmed, without the internal name of the
        // error.
        QVERIFY(!shownSnackbar(m_page.get()).contains(QStringLiteral("TransportError")));
        QCOMPARE(book().find(tenant(), 2)->active, done);
        // The list read again shows the server's value, whichever it is.
        QTRY_VERIFY(onCard<QCheckBox>(2, "registerSwitch")
            && onCard<QCheckBox>(2, "registerSwitch")->isChecked() == done);
        // Pressing again makes sense only if the write did not happen. When done is true the
        // switch is already on, and a click would turn the register off.
        if (!done) {
            click(onCard<QCheckBox>(2, "registerSwitch"));
            QTRY_COMPARE(shownSnackbar(m_page.get()), QStringLiteral("Caisse activée"));
        }
    } else {
        QTRY_COMPARE(shownSnackbar(m_page.get()), QStringLiteral("Caisse activée"));
    }
    QTRY_VERIFY(
        onCard<QCheckBox>(2, "registerSwitch") && onCard<QCheckBox>(2, "registerSwitch")->isChecked());
    QVERIFY(book().find(tenant(), 2)->active);
    // The failed attempt is recorded as well: a write that went through leaves one PUT, and one
    // that did not leaves two, the first try and the second press.
    QCOMPARE(m_f->server.requestsTo(put, "PUT").size(), done ? 1 : 2);
}

// The switch's answer lost and the registers unread, then the switch pressed back: the switch
// sent first is settled under its key (sent again as it was), then the one asked now goes under a
// key of its own. The register ends as asked, and no key went with two requests.
void TestCashRegistersPage::aSwitchBackAfterAnUnknownOutcomeSettlesTheFirst()
{
    open();
    const QString off = kRoot + QStringLiteral("/1/deactivate");
    const QString on = kRoot + QStringLiteral("/1/activate");
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("PUT ") + off + QStringLiteral(" reset")));
    // Without this second fault the page would read the list, see register 1 off and settle the
    // switch, leaving nothing open for the second press.
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("GET ") + kRoot + QStringLiteral(" status=502")));
    click(onCard<QCheckBox>(1, "registerSwitch"));
    QTRY_VERIFY(shownSnackbar(m_page.get()).contains(QStringLiteral("Le changement n'est pas confirmé")));
    QVERIFY(!book().find(tenant(), 1)->active);
    QTRY_VERIFY(
        onCard<QCheckBox>(1, "registerSwitch") && !onCard<QCheckBox>(1, "registerSwitch")->isChecked());

    // This one click leads to two requests: the deactivation again under its first key, then the
    // activation under a new key.
    click(onCard<QCheckBox>(1, "registerSwitch"));
    QTRY_COMPARE(shownSnackbar(m_page.get()), QStringLiteral("Caisse activée"));
    QTRY_VERIFY(
        onCard<QCheckBox>(1, "registerSwitch") && onCard<QCheckBox>(1, "registerSwitch")->isChecked());
    QVERIFY(book().find(tenant(), 1)->active);
    const QList<standin::HttpRequest> offs = m_f->server.requestsTo(off, "PUT");
    const QList<standin::HttpRequest> ons = m_f->server.requestsTo(on, "PUT");
    // The two deactivations are the lost one and its repeat. The activation was sent once.
    QCOMPARE(offs.size(), 2);
    QCOMPARE(ons.size(), 1);
    // Two missing headers would compare as equal, so the key is first checked to be there.
    QVERIFY(!offs.first().header("Idempotency-Key").isEmpty());
    QCOMPARE(offs.last().header("Idempotency-Key"), offs.first().header("Idempotency-Key"));
    QVERIFY(!ons.first().header("Idempotency-Key").isEmpty());
    QVERIFY(ons.first().header("Idempotency-Key") != offs.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestCashRegistersPage::copyCode()
{
    open();
    // The clipboard is shared beyond this test, so it is emptied first. Text left from earlier
    // could otherwise pass for the copied code.
    QGuiApplication::clipboard()->clear();
    click(onCard<QPushButton>(2, "copyCode"));
    // The bare code is copied, without the name that the card's title adds. This works on register
    // 2 although it is inactive.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("POS2"));
    QCOMPARE(shownSnackbar(m_page.get()), QStringLiteral("Code caisse copié."));
}

void TestCashRegistersPage::pairingCodeDialog()
{
    open();
    click(onCard<QPushButton>(1, "pairingCode"));
    // The dialog opens after the server has answered, so it has to be waited for.
    QTRY_VERIFY(dialog("pairingDialog"));
    // A QPointer turns null when the dialog is deleted, which the end of this test waits for.
    QPointer<QDialog> shown = dialog("pairingDialog");
    // Read from the book after the dialog has opened, since the request behind the dialog is what
    // creates the code.
    const QString code = book().find(tenant(), 1)->pairingCode;
    QVERIFY(!code.isEmpty());
    QCOMPARE(child<QLabel>(shown, QStringLiteral("pairingCodeValue"))->text(), code);
    // The expected text comes from the page's own formatter, so this checks which moment is shown
    // and not how it is worded.
    QCOMPARE(child<QLabel>(shown, QStringLiteral("pairingExpiry"))->text(),
        CashRegistersAdminPage::expiryText(book().find(tenant(), 1)->pairingExpiresAt));

    QGuiApplication::clipboard()->clear();
    click(child<QPushButton>(shown, QStringLiteral("copyPairingCode")));
    QCOMPARE(QGuiApplication::clipboard()->text(), code);
    QCOMPARE(shownSnackbar(m_page.get()), QStringLiteral("Pairing code copié."));
    // Copying leaves the dialog open, so the code can still be read.
    QVERIFY(shown && shown->isVisible());

    QTest::keyClick(shown, Qt::Key_Escape);
    // Waits for the dialog to be deleted, not just hidden, since hiding alone would leave the
    // pointer set.
    QTRY_VERIFY(!shown);
}

void TestCashRegistersPage::refusedPairingCodeOpensNoDialog()
{
    open();
    // The status is 200 but the body is an array where an object is expected. The datasource turns
    // this into an error whose detail the snackbar shows unchanged.
    m_f->server.answerWith(
        "POST", kRoot + QStringLiteral("/1/pairing-code"), Answer::json(200, QJsonArray()));
    click(onCard<QPushButton>(1, "pairingCode"));
    QTRY_COMPARE(shownSnackbar(m_page.get()), QStringLiteral("Format inattendu: List"));
    QVERIFY(!dialog("pairingDialog"));
}

void TestCashRegistersPage::creation()
{
    open();
    click(child<QPushButton>(m_page.get(), QStringLiteral("newRegister")));
    // No wait is needed here: the creation dialog asks the server nothing before it opens.
    QPointer<QDialog> shown = dialog("createRegisterDialog");
    QVERIFY(shown);
    // The blanks around the code are typed on purpose. The title checked below reads "POS3 —
    // Caisse du fond", so they were trimmed before the code was used.
    QTest::keyClicks(child<QLineEdit>(shown, QStringLiteral("registerCode")), QStringLiteral(" POS3 "));
    QTest::keyClicks(
        child<QLineEdit>(shown, QStringLiteral("registerName")), QStringLiteral("Caisse du fond"));
    click(child<QPushButton>(shown, QStringLiteral("confirmCreate")));
    QTRY_VERIFY(!shown);
    QCOMPARE(shownSnackbar(m_page.get()), QStringLiteral("Caisse créée."));
    // The new register gets id 3, after the demo's 1 and 2. The card is waited for because the
    // list is read again after the creation.
    QTRY_VERIFY(card(3));
    QCOMPARE(shownTitles().last(), QStringLiteral("POS3 — Caisse du fond"));
    // This test types a code and a name but no store. The 1 was found by the app.
    QCOMPARE(book().find(tenant(), 3)->storeId, 1);

    // The next dialog starts empty.
    click(child<QPushButton>(m_page.get(), QStringLiteral("newRegister")));
    QVERIFY(dialog("createRegisterDialog"));
    QCOMPARE(
        child<QLineEdit>(dialog("createRegisterDialog"), QStringLiteral("registerCode"))->text(), QString());
}

void TestCashRegistersPage::creationDialogReadsWhole_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("fr") << Qt::LeftToRight;
    QTest::newRow("ar") << Qt::RightToLeft;
}

// Its title reads as a title, its examples whole, and "Annuler" comes before "Créer" in the
// reading direction.
void TestCashRegistersPage::creationDialogReadsWhole()
{
    QFETCH(Qt::LayoutDirection, direction);
    // As the app sets it: a dialog is a window of its own and takes the application's direction.
    QGuiApplication::setLayoutDirection(direction);
    // The direction belongs to the whole application. The guard puts it back even when a failed
    // check returns early, so later tests are not laid out from right to left.
    const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    open();
    click(child<QPushButton>(m_page.get(), QStringLiteral("newRegister")));
    QDialog* shown = dialog("createRegisterDialog");
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    auto* title = child<QLabel>(shown, QStringLiteral("createRegisterTitle"));
    // The colour is looked up through the label's foreground role, so the comparison is with the
    // one the label is drawn in, whichever role it uses.
    QCOMPARE(title->palette().color(title->foregroundRole()), AppTheme::colors().textPrimary);
    // An example fits when its text is narrower than the field's inner width less the padding on
    // both sides. The field's name is the failure message, so it tells which of the two is too
    // narrow.
    for (const char* name : { "registerCode", "registerName" }) {
        auto* field = child<QLineEdit>(shown, QLatin1StringView(name));
        QVERIFY2(field->fontMetrics().horizontalAdvance(field->placeholderText())
                < field->contentsRect().width() - 2 * AppTheme::sizes().inputPaddingH,
            name);
    }
    // Both positions are measured from the dialog's left edge, so they compare even if the buttons
    // have different parents. From right to left, the first button in reading order has the larger
    // x.
    const int cancel = child<QPushButton>(shown, QStringLiteral("cancelCreate"))->mapTo(shown, QPoint()).x();
    const int create = child<QPushButton>(shown, QStringLiteral("confirmCreate"))->mapTo(shown, QPoint()).x();
    QVERIFY2(direction == Qt::LeftToRight ? cancel < create : cancel > create,
        qPrintable(QStringLiteral("Annuler at %1, Créer at %2").arg(cancel).arg(create)));
    shown->reject();
}

// "sent" tells whether the refusal comes from the server. A code of blanks counts as missing and
// stops in the dialog, while a code already taken is known only after a POST.
void TestCashRegistersPage::creationRefusals_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("sent");
    QTest::newRow("blank code") << "   "
                                << "Caisse"
                                << "Code et nom obligatoires." << false;
    QTest::newRow("empty name") << "POS5"
                                << ""
                                << "Code et nom obligatoires." << false;
    QTest::newRow("code taken") << "POS1"
                                << "Doublon"
                                << "Une caisse porte déjà le code POS1." << true;
}

void TestCashRegistersPage::creationRefusals()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(bool, sent);
    open();
    // Kept from before the attempt, to show at the end that the refusal added nothing to the list.
    const QStringList before = shownTitles();
    click(child<QPushButton>(m_page.get(), QStringLiteral("newRegister")));
    QDialog* shown = dialog("createRegisterDialog");
    QTest::keyClicks(child<QLineEdit>(shown, QStringLiteral("registerCode")), code);
    QTest::keyClicks(child<QLineEdit>(shown, QStringLiteral("registerName")), name);
    click(child<QPushButton>(shown, QStringLiteral("confirmCreate")));
    QTRY_COMPARE(shownSnackbar(m_page.get()), message);
    QCOMPARE(m_f->server.requestsTo(kRoot, "POST").size(), sent ? 1 : 0);
    // After a refusal the dialog stays open with the text as it was typed, even the three blanks,
    // so the user can correct it.
    QVERIFY(shown->isVisible());
    QCOMPARE(child<QLineEdit>(shown, QStringLiteral("registerCode"))->text(), code);
    QCOMPARE(child<QLineEdit>(shown, QStringLiteral("registerName"))->text(), name);
    // A code taken reads the registers again; the list shows the same ones once read.
    QTRY_COMPARE(shownTitles(), before);
}

// In the first row the register turns up in the list and one press is enough. In the others the
// page cannot confirm the creation, either because the list fails as well or because nothing was
// written.
void TestCashRegistersPage::aLostCreationLeavesOneRegister_data()
{
    QTest::addColumn<QStringList>("faults"); // on the first "Créer"
    QTest::addColumn<bool>("pressedAgain");
    QTest::newRow("reset, found in the list")
        << QStringList { "POST /pos/api/cash-registers reset" } << false;
    QTest::newRow("reset and the list unread, then Créer again")
        << QStringList { "POST /pos/api/cash-registers reset", "GET /pos/api/cash-registers status=502" }
        << true;
    QTest::newRow("a 503 before the write, then Créer again")
        << QStringList { "POST /pos/api/cash-registers status=503" } << true;
}

// "Créer" whose answer is lost makes one register, and the list shows it.
void TestCashRegistersPage::aLostCreationLeavesOneRegister()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, pressedAgain);
    open();
    click(child<QPushButton>(m_page.get(), QStringLiteral("newRegister")));
    QPointer<QDialog> shown = dialog("createRegisterDialog");
    QTest::keyClicks(child<QLineEdit>(shown, QStringLiteral("registerCode")), QStringLiteral("POS7"));
    QTest::keyClicks(
        child<QLineEdit>(shown, QStringLiteral("registerName")), QStringLiteral("Caisse terrasse"));
    // Added once the list has loaded, so the GET fault strikes the read that follows the lost
    // creation.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    click(child<QPushButton>(shown, QStringLiteral("confirmCreate")));
    if (pressedAgain) {
        // The end of the message promises that pressing again will not create the register twice.
        // The dialog has to stay open for that second press.
        QTRY_VERIFY(shownSnackbar(m_page.get()).endsWith(QStringLiteral("ce ne sera pas fait deux fois.")));
        QVERIFY(shown);
        click(child<QPushButton>(shown, QStringLiteral("confirmCreate")));
    }
    QTRY_VERIFY(!shown);
    QCOMPARE(shownSnackbar(m_page.get()), QStringLiteral("Caisse créée."));
    QTRY_VERIFY(shownTitles().contains(QStringLiteral("POS7 — Caisse terrasse")));
    // Counted in the book and not on the page, so a second register would be noticed even if the
    // list did not show it.
    int made = 0;
    for (const standin::StandinCashRegister& r : book().registers(tenant()))
        made += r.code == u"POS7";
    QCOMPARE(made, 1);
    const QList<standin::HttpRequest> posts = m_f->server.requestsTo(kRoot, "POST");
    QCOMPARE(posts.size(), pressedAgain ? 2 : 1);
    // The same key is what lets the server take the second press for a repeat of the first. In the
    // row with a single POST, first and last are the same request.
    QCOMPARE(posts.last().header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
}

void TestCashRegistersPage::aCreationChangedAfterAnUnknownOutcome_data()
{
    QTest::addColumn<QString>("first"); // the fault of the first "Créer"
    QTest::addColumn<QString>("code"); // typed before the second "Créer"
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("answer"); // to the question of a second register: -1 none asked, 0 no, 1 yes
    QTest::addColumn<QString>("message");
    // Expected when the code stays POS9 and the name changes: the register keeps the name that was
    // sent first, and the user is told so.
    const QString kept = QStringLiteral(
        "La caisse POS9 — Caisse 9 est créée telle qu'envoyée la première fois : le nom saisi ensuite n'a "
        "pas été appliqué.");
    QTest::newRow("stored, answer cut, another name") << "reset"
                                                      << "POS9"
                                                      << "Caisse neuf" << -1 << kept;
    // Nothing was stored this time, yet the result is the same: the second press repeats the first
    // body, so the register is made as "Caisse 9" and not as "Caisse neuf".
    QTest::newRow("a 503 before, another name") << "status=503"
                                                << "POS9"
                                                << "Caisse neuf" << -1 << kept;
    // Another code could mean a second register, so the page asks. In this row the answer is no
    // and POS9 remains alone, while in the next both exist.
    QTest::newRow("stored, answer cut, another code, not asked again")
        << "reset"
        << "POS8"
        << "Caisse 9" << 0 << QStringLiteral("Caisse créée.");
    QTest::newRow("stored, answer cut, another code, asked again")
        << "reset"
        << "POS8"
        << "Caisse 9" << 1 << QStringLiteral("Caisse créée.");
}

// "Créer" whose answer is lost and whose list is unread, then another name or code typed: the
// creation first sent is settled, as it was, and shown; a register has no update, so another name
// is said not applied, and another code is a second register only when the user says so.
void TestCashRegistersPage::aCreationChangedAfterAnUnknownOutcome()
{
    QFETCH(QString, first);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(QString, message);
    open();
    click(child<QPushButton>(m_page.get(), QStringLiteral("newRegister")));
    QPointer<QDialog> shown = dialog("createRegisterDialog");
    auto* codeField = child<QLineEdit>(shown, QStringLiteral("registerCode"));
    auto* nameField = child<QLineEdit>(shown, QStringLiteral("registerName"));
    QTest::keyClicks(codeField, QStringLiteral("POS9"));
    QTest::keyClicks(nameField, QStringLiteral("Caisse 9"));
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST ") + kRoot + QLatin1Char(' ') + first));
    // Makes the read of the list fail as well. If the list could be read, a stored POS9 would be
    // found there and the creation would be settled before the fields change.
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("GET ") + kRoot + QStringLiteral(" status=502")));
    click(child<QPushButton>(shown, QStringLiteral("confirmCreate")));
    QTRY_VERIFY(shownSnackbar(m_page.get()).endsWith(QStringLiteral("ce ne sera pas fait deux fois.")));
    QVERIFY(shown);

    // Typing adds to the text already there, so the field is emptied first. Otherwise "POS8" would
    // be typed after "POS9".
    codeField->clear();
    QTest::keyClicks(codeField, code);
    nameField->clear();
    QTest::keyClicks(nameField, name);
    click(child<QPushButton>(shown, QStringLiteral("confirmCreate")));
    if (answer >= 0) {
        QTRY_VERIFY(dialog(kSecondWriteDialog));
        QDialog* question = dialog(kSecondWriteDialog);
        // The question is looked for among all the labels of the dialog, so the test does not
        // depend on which of them carries it.
        bool asked = false;
        for (QLabel* label : question->findChildren<QLabel*>())
            asked |= label->text()
                == QStringLiteral(
                    "La caisse POS9 — Caisse 9 est enregistrée. Enregistrer aussi POS8 — Caisse 9 ?");
        QVERIFY(asked);
        // The buttons' object names are built from the dialog's name and a suffix, _confirm for
        // yes and _cancel for no.
        click(child<QPushButton>(question,
            QString::fromLatin1(kSecondWriteDialog)
                + (answer ? QStringLiteral("_confirm") : QStringLiteral("_cancel"))));
    }
    QTRY_VERIFY(!shown);
    QTRY_COMPARE(shownSnackbar(m_page.get()), message);
    QTRY_VERIFY(shownTitles().contains(QStringLiteral("POS9 — Caisse 9")));
    // Leaves out the demo's POS1 and POS2, so what remains is what this test created, in the
    // book's order.
    QStringList made;
    for (const standin::StandinCashRegister& r : book().registers(tenant()))
        if (r.code.startsWith(u"POS") && r.code != u"POS1" && r.code != u"POS2")
            made << r.code + QStringLiteral(" ") + r.name;
    // POS9 comes first because the open creation is settled before the second one is sent. With no
    // question asked, or with the answer no, POS9 is the only one.
    const QStringList expected = answer == 1
        ? QStringList { QStringLiteral("POS9 Caisse 9"), QStringLiteral("POS8 Caisse 9") }
        : QStringList { QStringLiteral("POS9 Caisse 9") };
    QCOMPARE(made, expected);
    const QList<standin::HttpRequest> posts = m_f->server.requestsTo(kRoot, "POST");
    // Three requests are the lost creation, its repeat and the second register. Otherwise there
    // are two.
    QCOMPARE(posts.size(), answer == 1 ? 3 : 2);
    QCOMPARE(posts.at(1).header("Idempotency-Key"), posts.at(0).header("Idempotency-Key"));
    // The repeat carries the first body although the fields now hold something else. A changed
    // body under the same key would be another request.
    QCOMPARE(QJsonDocument::fromJson(posts.at(1).body), QJsonDocument::fromJson(posts.at(0).body));
    if (answer == 1)
        QVERIFY(posts.at(2).header("Idempotency-Key") != posts.at(0).header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestCashRegistersPage::failedLoadAndRetry()
{
    // Scripted before the page is built, because the load that has to fail is the page's first
    // one.
    m_f->server.answerWith(
        "GET", kRoot, Answer::problem(500, QStringLiteral("Erreur"), QStringLiteral("Base indisponible.")));
    // Built here and not with open, which waits for a list that a failed first load does not show.
    m_page = std::make_unique<CashRegistersAdminPage>(*m_f->container);
    m_page->show();
    QTRY_VERIFY(child(m_page.get(), QStringLiteral("registersError")));
    QCOMPARE(child<QLabel>(m_page.get(), QStringLiteral("errorText"))->text(),
        QStringLiteral("Erreur: Base indisponible."));
    // The scripted failure gives way to a route that answers with an empty list, so the retry
    // succeeds and shows the text for no registers.
    m_f->server.removeRoute("GET", kRoot);
    m_f->server.route(
        "GET", kRoot, [](const standin::HttpRequest&) { return Answer::json(200, QJsonArray()); });
    click(child<QPushButton>(m_page.get(), QStringLiteral("retryRegisters")));
    // The label does not exist until the retry has been answered. Until then the expression gives
    // an empty text, and the macro tries again without touching a null pointer.
    QTRY_COMPARE(child<QLabel>(m_page.get(), QStringLiteral("emptyText"))
            ? child<QLabel>(m_page.get(), QStringLiteral("emptyText"))->text()
            : QString(),
        QStringLiteral("Aucune caisse."));
}

void TestCashRegistersPage::theNewButtonLeavesTheLastCardClear_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("fr") << Qt::LeftToRight;
    QTest::newRow("ar") << Qt::RightToLeft;
}

// Ten registers beside the open sidebar, scrolled to the end: "Nouvelle caisse" stands at the
// window's end corner and leaves the last card whole.
void TestCashRegistersPage::theNewButtonLeavesTheLastCardClear()
{
    QFETCH(Qt::LayoutDirection, direction);
    QGuiApplication::setLayoutDirection(direction);
    const auto back = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    // Eight registers join the demo's two to make ten. The number is padded to two digits, so the
    // codes run from POS03 to POS10.
    for (int i = 3; i <= 10; ++i)
        book().add(tenant(), QStringLiteral("POS%1").arg(i, 2, 10, QLatin1Char('0')),
            QStringLiteral("Caisse %1").arg(i), 1, true);
    m_page = std::make_unique<CashRegistersAdminPage>(*m_f->container);
    // The width is what the sidebar leaves of the window: 1366 less 248 is 1118.
    m_page->resize(1366 - 248, 768);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QTRY_COMPARE(shownTitles().size(), 10);
    auto* list = child<QScrollArea>(m_page.get(), QStringLiteral("registersList"));
    QVERIFY(list);
    // The scroll bar has a range only once the cards are laid out. Scrolling before that would go
    // nowhere, and the last card would not be at the end.
    QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
    scrollToEnd(list);
    QWidget* last = card(2); // "POS2" sorts after "POS10"
    QVERIFY(last);
    QCOMPARE(shownTitles().last(), QStringLiteral("POS2 — Caisse secondaire"));
    // The probe returns a description of what is wrong, or an empty text when the button leaves
    // the card clear. It is repeated because the layout may still be settling after the scroll.
    QTRY_COMPARE(
        floatingButtonFault(child(m_page.get(), QStringLiteral("newRegister")), last, list->viewport()),
        QString());
}

// The tests need a QApplication, since they show widgets and initTestCase applies the theme to it.
// QTEST_MAIN creates one when the program is built with Qt Widgets.
QTEST_MAIN(TestCashRegistersPage)
#include "test_cash_registers_page.moc"
