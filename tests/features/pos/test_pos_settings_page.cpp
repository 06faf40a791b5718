// "Paramètres POS / Ticket" driven by key events and clicks over the stand-in: the scope and its
// auto-save, the pairing card, the receipt editors and preview, and the test print on a fake printer.
#include "core/platform/platform_providers.h"
#include "core/theme/app_theme.h"
#include "features/pos/data/pos_device_local_datasource.h"
#include "features/pos/settings/presentation/pos_settings_page.h"
#include "features/printing/data/process_runner.h"
#include "features/printing/public/printer_prefs.h"
#include "features/printing/public/printing_providers.h"
#include "standin/books/cash_register_book.h"
#include "standin/books/receipt_print_book.h"
#include "standin/demo_data.h"
#include "support/app_fixture.h"
#include "support/gate.h"
#include "support/snackbar_probe.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

using namespace zantiro;
using namespace zantiro::test;
using standin::Answer;
using standin::CashRegisterBook;
using standin::Fault;
using standin::FaultKind;
using standin::ReceiptPrintBook;

namespace {

// Stored as the device's id before the page opens, so the same known value can be expected on the
// page and on the paired register.
const QString kDevice = QStringLiteral("settings-device");
// The receipt configuration is read with GET and saved with PUT on this one path, so request
// counts and faults have to name the method.
const QString kConfig = QStringLiteral("/api/receipt-print/config");

// The printer's queue: keeps each job's bytes and, while held, leaves the job waiting.
class FakePrinterQueue : public ProcessRunner {
public:
    // The last argument is taken as the path of the file to print. Its bytes are kept before the
    // wait, so a held job already shows in jobs while the page is still waiting. The default
    // result counts as a successful print.
    QCoro::Task<ProcessResult> run(QString, QStringList arguments) override
    {
        QFile spool(arguments.last());
        if (spool.open(QIODevice::ReadOnly))
            jobs.append(spool.readAll());
        if (hold)
            co_await hold->wait();
        co_return ProcessResult {};
    }

    QList<QByteArray> jobs;
    // Null lets jobs through at once. The gate is not owned: it belongs to the test that sets it
    // and must stay alive until the held job has gone on.
    Gate* hold = nullptr;
};

// Finds a widget by object name at whatever depth. It gives null when the name is unknown or the
// widget is not of type W, so both have to match the page.
template <class W = QWidget> W* child(QWidget* root, const char* name)
{
    return root->findChild<W*>(QLatin1StringView(name));
}

} // namespace

class TestPosSettingsPage : public QObject {
    Q_OBJECT

private slots:
    // The look is the app's: the theme's roles draw the till's views.
    void initTestCase() { AppTheme::apply(*qApp); }
    // Qt Test runs init and cleanup around each test and around each row of a table, so the rows
    // do not share a server, preferences or page.
    void init();
    void cleanup();

    void firstStartTakesCompanyOne();
    void theScopeFieldsStandInLine();
    void digitFieldsRefuseLetters();
    void leavingTheStoreFieldSaves_data();
    void leavingTheStoreFieldSaves();
    void saveScopeWithoutStore();
    void pairing();
    void pairingByKeysKeepsTheFocusOnAssocier();
    void tabLeavesTheFooter();
    void pairingChecks_data();
    void pairingChecks();
    void refusedPairingKeepsBindingAndCode();
    void pairingAfterALostAnswer_data();
    void pairingAfterALostAnswer();
    void aPairingLeftUnknownEndsWithTheUser();
    void anotherCodeAfterALostAnswer_data();
    void anotherCodeAfterALostAnswer();
    void clearLocal();
    void viewConfigFollowsTheScope();
    void saveConfig();
    void aLostConfigSaveIsReadBack_data();
    void aLostConfigSaveIsReadBack();
    void heldTestPrintLocksTheButtonsOnly();
    void testPrintPrintsTheStoredConfig();
    void testPrintWithoutPrinter_data();
    void testPrintWithoutPrinter();

private:
    // Kept apart from init so that a test can first change preferences, the server's book or
    // faults. The window has to be active or the focus tests would not work. A visible preview
    // marks the end of the first configuration load.
    void open()
    {
        m_page = std::make_unique<PosSettingsPage>(*m_f->container);
        m_page->resize(900, 900);
        m_page->show();
        m_page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
        QTRY_VERIFY(child<QLabel>(m_page.get(), "configPreview")->isVisibleTo(m_page.get()));
    }
    QLineEdit* field(const char* name) { return child<QLineEdit>(m_page.get(), name); }
    QString text(const char* name) { return child<QLabel>(m_page.get(), name)->text(); }
    // The button must be enabled, since a click on a disabled one does nothing and the test would
    // go on as if it had worked. Only the click is waited for, not the work it starts.
    void press(const char* name)
    {
        QAbstractButton* b = child<QAbstractButton>(m_page.get(), name);
        QVERIFY2(b && b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Goes through real focus and key events, because text set from code does not count as an edit
    // being finished. It types into whatever the field holds, so callers clear it first.
    void typeAndLeave(QLineEdit* edit, const QString& typed)
    {
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        QTRY_VERIFY(!edit->hasFocus());
    }
    // The names of the seven buttons the page locks while it works. An empty list is what tests
    // wait for as the sign that a request has ended, well or badly.
    QStringList disabledButtons()
    {
        QStringList names;
        for (const char* name :
            { "refreshBinding", "saveScope", "viewConfig", "pair", "clearLocal", "saveConfig", "testPrint" })
            if (!child<QWidget>(m_page.get(), name)->isEnabled())
                names << QLatin1StringView(name);
        return names;
    }
    // Chooses the CUPS printer with a named queue. Its print command goes through the overridden
    // process runner, so the job lands in FakePrinterQueue. Without this call no printer is
    // configured.
    void usePrinterQueue()
    {
        PrinterPrefs prefs;
        prefs.mode = PrinterMode::linuxCups;
        prefs.linuxQueue = QStringLiteral("ticket");
        PrinterPrefs::save(m_f->preferences, prefs);
    }
    // Has the server's book issue a fresh pairing code for register 1. It changes the book, so a
    // test calls it once for each code it wants to use.
    QString codeOfPos1()
    {
        CashRegisterBook& book = m_f->server.book<CashRegisterBook>();
        return book.newPairingCode(*book.find(tenant(), 1), QDateTime::currentDateTimeUtc()).pairingCode;
    }
    QString tenant() const { return standin::demo::companyCode.toString(); }
    qsizetype pairRequests() const
    {
        return m_f->server.requestsTo(QStringLiteral("/pos/api/cash-registers/pair")).size();
    }

    // The page is built on this fixture's container, so the fixture has to outlive it.
    std::unique_ptr<AppFixture> m_f;
    std::shared_ptr<FakePrinterQueue> m_queue;
    std::unique_ptr<PosSettingsPage> m_page;
};

void TestPosSettingsPage::init()
{
    // With the manual clock, time limits run only when a test moves them, so a slow machine does
    // not trigger them.
    m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
    m_f->storeDemoAdminToken();
    // A computer that already has its id and is set to company 1, store 1, but is not paired with
    // a register.
    m_f->preferences.setString(PosDeviceLocalDatasource::kDeviceUuid, kDevice);
    m_f->preferences.setInt(PosDeviceLocalDatasource::kCompanyId, 1);
    m_f->preferences.setInt(PosDeviceLocalDatasource::kStoreId, 1);
    m_queue = std::make_shared<FakePrinterQueue>();
    // Done before a page is built, so that printing finds the fake runner. The test keeps its own
    // share of the queue to look at the jobs.
    m_f->container->overrideWithValue(processRunnerProvider, std::shared_ptr<ProcessRunner>(m_queue));
}

void TestPosSettingsPage::cleanup()
{
    // The page goes first: it refers to the container that dies with the fixture.
    m_page.reset();
    m_f.reset();
}

void TestPosSettingsPage::firstStartTakesCompanyOne()
{
    // Only the company is taken away; the store and the device's id stay as init left them.
    m_f->preferences.remove(PosDeviceLocalDatasource::kCompanyId);
    open();
    // Opening the page is enough to write the default: nothing was pressed or typed.
    QCOMPARE(m_f->preferences.getInt(PosDeviceLocalDatasource::kCompanyId), 1);
    QCOMPARE(field("companyId")->text(), QStringLiteral("1"));
    QCOMPARE(field("storeId")->text(), QStringLiteral("1"));
    QCOMPARE(field("shopName")->text(), standin::demo::companyName.toString());
    QCOMPARE(text("configPreview"),
        QStringLiteral(
            "Nom : Boutique Démo\nAdresse : 12 avenue Habib Bourguiba, Tunis\nTéléphone : 71 234 567\n"
            "TVA : 1234567/A/M/000\nFooter : Merci de votre visite\nLargeur : 80mm (~42 colonnes)\n"
            "Colonnes override : auto"));
    QCOMPARE(text("deviceUuid"), kDevice);
    QCOMPARE(text("currentRegister"), QStringLiteral("Aucune caisse associée"));
}

// The company's and the store's fields share their line, as their captions do, though only the
// store's has a note under it.
void TestPosSettingsPage::theScopeFieldsStandInLine()
{
    open();
    // Both positions are taken in the page's own coordinates. Plain y() is relative to the parent,
    // which need not be the same for the two fields.
    const int company = field("companyId")->mapTo(m_page.get(), QPoint()).y();
    const int store = field("storeId")->mapTo(m_page.get(), QPoint()).y();
    QCOMPARE(company, store);
    QCOMPARE(field("companyId")->height(), field("storeId")->height());
}

void TestPosSettingsPage::digitFieldsRefuseLetters()
{
    open();
    for (const char* name : { "companyId", "storeId", "charsPerLine" }) {
        QLineEdit* edit = field(name);
        edit->clear();
        // Sent as key events because setText goes past a line edit's validator. From "a4b2-" only
        // the digits 4 and 2 remain, in their order.
        QTest::keyClicks(edit, QStringLiteral("a4b2-"));
        QCOMPARE(edit->text(), QStringLiteral("42"));
    }
}

// init stores 1, so the last two rows expect that value to be left alone: neither 0 nor an empty
// field is taken as a store when the field is merely left.
void TestPosSettingsPage::leavingTheStoreFieldSaves_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<qint64>>("stored");
    QTest::newRow("7 is stored") << "7" << std::optional<qint64>(7);
    QTest::newRow("0 changes nothing") << "0" << std::optional<qint64>(1);
    QTest::newRow("empty changes nothing") << "" << std::optional<qint64>(1);
}

void TestPosSettingsPage::leavingTheStoreFieldSaves()
{
    QFETCH(QString, typed);
    QFETCH(std::optional<qint64>, stored);
    open();
    // Emptied first, or the typed digit would be added to the 1 already there.
    field("storeId")->clear();
    typeAndLeave(field("storeId"), typed);
    QCOMPARE(m_f->preferences.getInt(PosDeviceLocalDatasource::kStoreId), stored);
    // Saving on leaving the field is silent; the message belongs to the button.
    QCOMPARE(shownSnackbar(m_page.get()), QString());
}

// The button is stricter to the letter than leaving the field: an empty store removes the stored
// one, and a company of 0 is stored as 0.
void TestPosSettingsPage::saveScopeWithoutStore()
{
    open();
    field("storeId")->clear();
    field("companyId")->setText(QStringLiteral("0"));
    press("saveScope");
    QCOMPARE(shownSnackbar(m_page.get()), QStringLiteral("Paramètres POS enregistrés."));
    // Checks that the key is gone, as a stored 0 would still be present.
    QVERIFY(!m_f->preferences.contains(PosDeviceLocalDatasource::kStoreId));
    QCOMPARE(m_f->preferences.getInt(PosDeviceLocalDatasource::kCompanyId), 0);
}

void TestPosSettingsPage::pairing()
{
    open();
    // Typed but not saved: pairing has to use the scope shown in the fields and store it itself.
    field("storeId")->setText(QStringLiteral("7"));
    field("companyId")->setText(QStringLiteral("3"));
    const QString code = codeOfPos1();
    // The blanks around the code are deliberate; the request checked below must carry it without
    // them.
    QTest::keyClicks(field("pairingCode"), QStringLiteral("  ") + code + QStringLiteral(" "));
    press("pair");
    QTRY_COMPARE(text("pairMessage"), QStringLiteral("Caisse associée avec succès ✅"));
    QCOMPARE(shownSnackbar(m_page.get()), QStringLiteral("Caisse associée."));

    const QJsonObject sent = QJsonDocument::fromJson(
        m_f->server.requestsTo(QStringLiteral("/pos/api/cash-registers/pair")).last().body)
                                 .object();
    // The device's name is made from the store in the field: store 7 gives "POS-7".
    QCOMPARE(sent.value("deviceName").toString(), QStringLiteral("POS-7"));
    QCOMPARE(sent.value("storeId").toInteger(), 7);
    QCOMPARE(sent.value("pairingCode").toString(), code);
    QCOMPARE(m_f->preferences.getInt(PosDeviceLocalDatasource::kCompanyId), 3);
    QCOMPARE(text("currentRegister"), QStringLiteral("#1 • POS1 • Caisse principale"));
    // Taken from the server's book, since the time of pairing is set there and cannot be known in
    // advance.
    const QString pairedAt = m_f->server.book<CashRegisterBook>().find(tenant(), 1)->pairedAt;
    QCOMPARE(text("pairedAt"), QStringLiteral("PairedAt: ") + pairedAt);
    QVERIFY(child<QLabel>(m_page.get(), "pairedAt")->isVisibleTo(m_page.get()));
    QVERIFY(disabledButtons().isEmpty());
}

// The page locks its buttons while pairing: the focus must not fall on "Nom boutique", where the
// next key would replace the shop's name.
void TestPosSettingsPage::pairingByKeysKeepsTheFocusOnAssocier()
{
    open();
    field("storeId")->setText(QStringLiteral("1"));
    QTest::keyClicks(field("pairingCode"), codeOfPos1());
    QAbstractButton* pair = child<QAbstractButton>(m_page.get(), "pair");
    // The tests elsewhere use the mouse; here the button is reached and pressed by keyboard, which
    // is where a disabled button losing the focus would show.
    pair->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(pair->hasFocus());
    const QString shop = field("shopName")->text();
    // Sent to whatever has the focus, as the keyboard would, not to the button by name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_COMPARE(text("pairMessage"), QStringLiteral("Caisse associée avec succès ✅"));
    // Polled, because the button is locked during the request and gets the focus back only when it
    // is enabled again.
    QTRY_VERIFY(pair->hasFocus());
    // Again sent to the focused widget: if the focus had moved to the shop's name, the "z" would
    // change it and the next check would fail.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("z"));
    QCOMPARE(field("shopName")->text(), shop);
    QVERIFY(!field("shopName")->hasFocus());
}

// The receipt's footer takes no tab character: Tab goes on, so the keyboard is not caught there.
void TestPosSettingsPage::tabLeavesTheFooter()
{
    open();
    auto* footer = child<QPlainTextEdit>(m_page.get(), "footer");
    footer->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(footer->hasFocus());
    const QString before = footer->toPlainText();
    // A plain text edit takes Tab as a character unless told otherwise, so the text is compared as
    // well as the focus.
    QTest::keyClick(footer, Qt::Key_Tab);
    QCOMPARE(footer->toPlainText(), before);
    QVERIFY(!footer->hasFocus());
}

void TestPosSettingsPage::pairingChecks_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("error");
    // Three blanks are trimmed to nothing, so they count as no code, even with a valid store.
    QTest::newRow("empty code") << "7"
                                << "   "
                                << "Exception: Pairing code requis.";
    // Here the code is filled in, so the store is the only thing at fault. An empty store gives
    // the same message as 0.
    QTest::newRow("store 0") << "0"
                             << "A8K2-91"
                             << "Exception: Store ID requis pour l’enrôlement (valeur invalide).";
    QTest::newRow("no store") << ""
                              << "A8K2-91"
                              << "Exception: Store ID requis pour l’enrôlement (valeur invalide).";
}

void TestPosSettingsPage::pairingChecks()
{
    QFETCH(QString, store);
    QFETCH(QString, code);
    QFETCH(QString, error);
    open();
    field("storeId")->setText(store);
    field("pairingCode")->setText(code);
    press("pair");
    // Compared at once, with no polling: these checks are made before a request is sent.
    QCOMPARE(text("pairMessage"), QStringLiteral("Erreur: ") + error);
    QCOMPARE(shownSnackbar(m_page.get()), QStringLiteral("Erreur pairing: ") + error);
    QCOMPARE(pairRequests(), 0);
    // The store typed in the field, 7 in the first row, is not stored by a pairing that never
    // started.
    QCOMPARE(m_f->preferences.getInt(PosDeviceLocalDatasource::kStoreId), 1);
    QVERIFY(disabledButtons().isEmpty());
}

void TestPosSettingsPage::refusedPairingKeepsBindingAndCode()
{
    // A binding saved before the page opens, as left by an earlier pairing with register 2.
    PosDeviceLocalDatasource(m_f->preferences)
        .saveBinding(
            2, QStringLiteral("POS2"), QStringLiteral("Caisse secondaire"), QStringLiteral("2026-01-02"), 1);
    open();
    QCOMPARE(text("currentRegister"), QStringLiteral("#2 • POS2 • Caisse secondaire"));
    field("pairingCode")->setText(QStringLiteral("FAUX-00"));
    press("pair");
    // The server's French reason, never the error's dump.
    QTRY_COMPARE(text("pairMessage"), QStringLiteral("Erreur: Code d'appairage invalide ou expiré."));
    QCOMPARE(
        shownSnackbar(m_page.get()), QStringLiteral("Erreur pairing: Code d'appairage invalide ou expiré."));
    // A refusal changes nothing locally: the computer is still bound to its earlier register, on
    // the page and in the preferences.
    QCOMPARE(text("currentRegister"), QStringLiteral("#2 • POS2 • Caisse secondaire"));
    QCOMPARE(text("pairedAt"), QStringLiteral("PairedAt: 2026-01-02"));
    // The code stays in its field so that a typing mistake can be corrected.
    QCOMPARE(field("pairingCode")->text(), QStringLiteral("FAUX-00"));
    QCOMPARE(m_f->preferences.getInt(PosDeviceLocalDatasource::kCashRegisterId), 2);
}

// Two things vary: whether the server carried out the pairing before the answer was lost, and
// whether the page can find that out by reading the registers. Only when both hold does the page
// show the pairing without a second press.
void TestPosSettingsPage::pairingAfterALostAnswer_data()
{
    QTest::addColumn<int>("kind"); // the fault of the pairing
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("listUnread"); // the registers cannot be read back either
    QTest::addColumn<bool>("shownAtOnce"); // the page shows the pairing without a retry
    QTest::newRow("paired, answer cut") << int(FaultKind::reset) << 0 << false << true;
    QTest::newRow("paired, answer cut, registers unread") << int(FaultKind::reset) << 0 << true << false;
    QTest::newRow("paired, answer cut short") << int(FaultKind::malformed) << 0 << false << true;
    // Nothing reached the server, so reading the registers succeeds but shows no pairing for this
    // computer: the outcome stays unconfirmed.
    QTest::newRow("not sent, connection closed") << int(FaultKind::drop) << 0 << false << false;
    QTest::newRow("answer 503, not paired") << int(FaultKind::status) << 503 << false << false;
}

// The server may have paired this computer and spent the code: the page finds the pairing on the
// server, or says so and pairs once on "Associer" again, under the same key.
void TestPosSettingsPage::pairingAfterALostAnswer()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(bool, listUnread);
    QFETCH(bool, shownAtOnce);
    open();
    QCOMPARE(text("currentRegister"), QStringLiteral("Aucune caisse associée"));
    Fault fault {
        .method = "POST", .path = QStringLiteral("/pos/api/cash-registers/pair"), .kind = FaultKind(kind)
    };
    // Set apart from the initialiser because just the 503 row uses it; the other kinds carry 0.
    fault.status = status;
    m_f->server.faults().add(fault);
    // Makes the reading back fail too, so the page cannot tell a pairing that was done from one
    // that was not.
    if (listUnread)
        m_f->server.faults().add(Fault {
            .method = "GET", .path = QStringLiteral("/pos/api/cash-registers"), .kind = FaultKind::status });
    field("pairingCode")->setText(codeOfPos1());
    press("pair");
    // The buttons are unlocked once the pairing and the reading back are both over. The message is
    // not polled because its text differs between rows.
    QTRY_VERIFY(disabledButtons().isEmpty());
    if (!shownAtOnce) {
        const QString told = text("pairMessage");
        QVERIFY2(told.startsWith(QStringLiteral("Erreur: "))
                && told.endsWith(QStringLiteral(
                    ". L'association n'est pas confirmée : réessayez, ce ne sera pas fait deux fois.")),
            qPrintable(told));
        // The message is for a cashier: no address and no name of an error type may show in it.
        QVERIFY2(!told.contains(QStringLiteral("http")) && !told.contains(QStringLiteral("ApiError")),
            qPrintable(told));
        QCOMPARE(text("currentRegister"), QStringLiteral("Aucune caisse associée"));
        // The fault has been used up by the first press, so this one reaches the server. Where the
        // server had already paired, the repeated key lets it answer again even though the code is
        // spent.
        press("pair");
        QTRY_VERIFY(disabledButtons().isEmpty());
    }
    QCOMPARE(text("pairMessage"), QStringLiteral("Caisse associée avec succès ✅"));
    QCOMPARE(text("currentRegister"), QStringLiteral("#1 • POS1 • Caisse principale"));
    QCOMPARE(m_f->preferences.getInt(PosDeviceLocalDatasource::kCashRegisterId), 1);
    // Checked on the server as well, so the page cannot claim a pairing that exists only in its
    // preferences.
    QCOMPARE(m_f->server.book<CashRegisterBook>().find(tenant(), 1)->deviceUuid, kDevice);
    const QList<standin::HttpRequest> sent
        = m_f->server.requestsTo(QStringLiteral("/pos/api/cash-registers/pair"));
    QCOMPARE(sent.size(), shownAtOnce ? 1 : 2);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // With two requests this proves the retry reused the key. With one, first and last are the
    // same request and it holds by itself.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
}

// A pairing left unknown is the signed-in user's: after a logout, the next session's "Associer"
// sends the code typed then under a key of its own, never the earlier user's request.
void TestPosSettingsPage::aPairingLeftUnknownEndsWithTheUser()
{
    open();
    // Answered 503 without pairing, so the first user's attempt remains open when the page closes.
    m_f->server.faults().add(Fault { .method = "POST",
        .path = QStringLiteral("/pos/api/cash-registers/pair"),
        .kind = FaultKind::status,
        .status = 503 });
    field("pairingCode")->setText(codeOfPos1());
    press("pair");
    QTRY_VERIFY(disabledButtons().isEmpty());
    QVERIFY2(text("pairMessage")
                 .endsWith(QStringLiteral("L'association n'est pas confirmée : réessayez, ce ne "
                                          "sera pas fait deux fois.")),
        qPrintable(text("pairMessage")));
    // The page is closed before the user's scope ends, and a new one is opened only after the next
    // login, as it would be at the till.
    m_page.reset();
    m_f->container->endUserScope(); // the logout
    // Signs in again, since the next page needs a token for its requests.
    m_f->storeDemoAdminToken();
    open();
    // A second code from the same register, different from the one sent before the logout, so the
    // body shows which attempt was sent.
    const QString code = codeOfPos1();
    field("pairingCode")->setText(code);
    press("pair");
    QTRY_VERIFY(disabledButtons().isEmpty());
    QCOMPARE(text("pairMessage"), QStringLiteral("Caisse associée avec succès ✅"));
    const QList<standin::HttpRequest> sent
        = m_f->server.requestsTo(QStringLiteral("/pos/api/cash-registers/pair"));
    QCOMPARE(sent.size(), 2);
    QCOMPARE(QJsonDocument::fromJson(sent.last().body).object().value("pairingCode").toString(), code);
    // The open attempt with its key went with the first user's scope. Had it survived, the new
    // user's press would have resent the old request.
    QVERIFY(sent.last().header("Idempotency-Key") != sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// In the first row the server has already paired register 1, in the second it has not. The page
// cannot know which, so both rows must end the same way.
void TestPosSettingsPage::anotherCodeAfterALostAnswer_data()
{
    QTest::addColumn<int>("kind"); // the fault of the first pairing
    QTest::addColumn<int>("status");
    QTest::newRow("paired, answer cut, registers unread") << int(FaultKind::reset) << 0;
    QTest::newRow("answer 503 before, registers unread") << int(FaultKind::status) << 503;
}

// The pairing's answer lost and the registers unread, then another code typed: the pairing first
// sent is settled, sent again as it was, and the page says this computer is that register's and
// that the code typed since was not used. One key, one request, no second pairing.
void TestPosSettingsPage::anotherCodeAfterALostAnswer()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    // A third register, so that the second code leads somewhere else than the first: a wrong
    // pairing would show on it.
    CashRegisterBook& book = m_f->server.book<CashRegisterBook>();
    const qint64 third
        = book.add(tenant(), QStringLiteral("POS3"), QStringLiteral("Caisse du fond"), 1, true).id;
    open();
    Fault fault {
        .method = "POST", .path = QStringLiteral("/pos/api/cash-registers/pair"), .kind = FaultKind(kind)
    };
    fault.status = status;
    m_f->server.faults().add(fault);
    m_f->server.faults().add(Fault {
        .method = "GET", .path = QStringLiteral("/pos/api/cash-registers"), .kind = FaultKind::status });
    field("pairingCode")->setText(codeOfPos1());
    press("pair");
    QTRY_VERIFY(disabledButtons().isEmpty());
    QVERIFY(text("pairMessage").endsWith(QStringLiteral("réessayez, ce ne sera pas fait deux fois.")));

    // The code is replaced while the first attempt is still open. It belongs to the third
    // register.
    field("pairingCode")
        ->setText(
            book.newPairingCode(*book.find(tenant(), third), QDateTime::currentDateTimeUtc()).pairingCode);
    press("pair");
    QTRY_VERIFY(disabledButtons().isEmpty());
    // The message names the register that was paired and says that the later code went unused; a
    // plain success would let the user believe in the third register.
    const QString told = QStringLiteral(
        "Cet ordinateur est associé à la caisse POS1 avec le premier code envoyé : le code saisi ensuite n'a "
        "pas servi.");
    QCOMPARE(text("pairMessage"), told);
    QCOMPARE(shownSnackbar(m_page.get()), told);
    QCOMPARE(text("currentRegister"), QStringLiteral("#1 • POS1 • Caisse principale"));
    QCOMPARE(m_f->preferences.getInt(PosDeviceLocalDatasource::kCashRegisterId), 1);
    QCOMPARE(book.find(tenant(), 1)->deviceUuid, kDevice);
    // The third register has no device, so its code was not sent behind the user's back.
    QVERIFY(!book.find(tenant(), third)->deviceUuid);
    const QList<standin::HttpRequest> sent
        = m_f->server.requestsTo(QStringLiteral("/pos/api/cash-registers/pair"));
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    // Compared as parsed JSON, so that only the content counts. The second body still carries the
    // first code, although the field held another when the button was pressed.
    QCOMPARE(QJsonDocument::fromJson(sent.last().body), QJsonDocument::fromJson(sent.first().body));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestPosSettingsPage::clearLocal()
{
    // The last argument is the store: 4, unlike the 1 from init, so that the final check shows
    // which value was kept.
    PosDeviceLocalDatasource(m_f->preferences)
        .saveBinding(
            2, QStringLiteral("POS2"), QStringLiteral("Caisse secondaire"), QStringLiteral("2026-01-02"), 4);
    open();
    press("clearLocal");
    // Read without polling: clearing is a local change with no request to wait for.
    QCOMPARE(shownSnackbar(m_page.get()), QStringLiteral("Association locale effacée."));
    QCOMPARE(text("currentRegister"), QStringLiteral("Aucune caisse associée"));
    QVERIFY(!child<QLabel>(m_page.get(), "pairedAt")->isVisibleTo(m_page.get()));
    QCOMPARE(text("deviceUuid"), kDevice);
    // Only the link to the register is removed. The device's id and the store stay, so the
    // computer can be paired again without being set up anew.
    QCOMPARE(m_f->preferences.getInt(PosDeviceLocalDatasource::kStoreId), 4);
}

void TestPosSettingsPage::viewConfigFollowsTheScope()
{
    QJsonObject second { { "shopName", "Société Deux" }, { "is80mm", false },
        { "charsPerLineOverride", 30 } };
    // Stored under company 2 and store 1; the store field is left at 1, so changing the company
    // alone reaches this configuration.
    m_f->server.book<ReceiptPrintBook>().setConfig({ tenant(), 2, 1 }, second);
    open();
    QCOMPARE(field("shopName")->text(), standin::demo::companyName.toString());
    // Counted after the first load, so the checks below see only what the button causes.
    const qsizetype gets = m_f->server.requestsTo(kConfig, "GET").size();

    // The same scope within two minutes comes from the cache.
    press("viewConfig");
    QTRY_VERIFY(child<QLabel>(m_page.get(), "configPreview")->isVisibleTo(m_page.get()));
    QCOMPARE(m_f->server.requestsTo(kConfig, "GET").size(), gets);

    // Company 2 right after company 1 is company 2's header.
    field("companyId")->setText(QStringLiteral("2"));
    press("viewConfig");
    QTRY_COMPARE(field("shopName")->text(), QStringLiteral("Société Deux"));
    // One more request: the cache is kept by scope, and company 1's entry must not answer for
    // company 2.
    QCOMPARE(m_f->server.requestsTo(kConfig, "GET").size(), gets + 1);
    QCOMPARE(
        child<QComboBox>(m_page.get(), "paperWidth")->currentText(), QStringLiteral("58 mm (~32 colonnes)"));
    // The editors and the preview are both filled from the loaded configuration, including the
    // optional column count.
    QCOMPARE(field("charsPerLine")->text(), QStringLiteral("30"));
    QVERIFY(text("configPreview")
                .endsWith(QStringLiteral("Largeur : 58mm (~32 colonnes)\nColonnes override : 30")));

    // From here on reading the configuration fails. Company 5 has not been loaded yet, so the
    // cache cannot hide the failure.
    m_f->server.answerWith(
        "GET", kConfig, Answer::problem(500, QStringLiteral("Erreur"), QStringLiteral("Panne.")));
    field("companyId")->setText(QStringLiteral("5"));
    press("viewConfig");
    QTRY_COMPARE(text("configPreview"), QStringLiteral("Erreur chargement config : Panne."));
    // A failed load is told in the preview and leaves the editors with the last configuration that
    // was read.
    QCOMPARE(field("shopName")->text(), QStringLiteral("Société Deux"));
}

void TestPosSettingsPage::saveConfig()
{
    open();
    // The blanks around the name must be gone in the request; the phone, emptied below, must
    // arrive as null and not as an empty text.
    field("shopName")->setText(QStringLiteral("  Nouvelle boutique "));
    field("shopPhone")->clear();
    // Index 1 is the 58 mm paper, sent as is80mm false.
    child<QComboBox>(m_page.get(), "paperWidth")->setCurrentIndex(1);
    field("charsPerLine")->clear();
    press("saveConfig");
    QTRY_COMPARE(shownSnackbar(m_page.get()), QStringLiteral("Configuration ticket sauvegardée."));
    const standin::HttpRequest put = m_f->server.requestsTo(kConfig, "PUT").last();
    // The scope travels in the query, apart from the configuration in the body.
    QCOMPARE(QUrlQuery(put.rawQuery).queryItemValue("storeId"), QStringLiteral("1"));
    const QJsonObject body = QJsonDocument::fromJson(put.body).object();
    QCOMPARE(body.value("shopName").toString(), QStringLiteral("Nouvelle boutique"));
    QVERIFY(body.value("shopPhone").isNull());
    // The default is true, so a missing key would fail here instead of passing for false.
    QCOMPARE(body.value("is80mm").toBool(true), false);
    QVERIFY(body.value("charsPerLineOverride").isNull());
    QVERIFY(text("configPreview").startsWith(QStringLiteral("Nom : Nouvelle boutique\n")));
    // The preview is rebuilt from what was saved: an absent phone leaves its caption with nothing
    // after it.
    QVERIFY(text("configPreview").contains(QStringLiteral("\nTéléphone : \n")));

    m_f->server.answerWith(
        "PUT", kConfig, Answer::problem(400, QStringLiteral("Requête invalide"), QStringLiteral("Non.")));
    field("shopName")->setText(QStringLiteral("Refusée"));
    press("saveConfig");
    QTRY_COMPARE(shownSnackbar(m_page.get()), QStringLiteral("Erreur sauvegarde config : Non."));
    // After a refusal the typed name stays, so it can be corrected and sent again.
    QCOMPARE(field("shopName")->text(), QStringLiteral("Refusée"));
}

// The PUT faults differ in whether the server stored the configuration: with reset it did, with
// drop or 503 it did not. A GET fault on top keeps the page from reading it back. The saved column
// is looked at only between two presses, so the single-press row does not use it.
void TestPosSettingsPage::aLostConfigSaveIsReadBack_data()
{
    QTest::addColumn<QStringList>("faults"); // "%1" the config's path
    QTest::addColumn<bool>("saved"); // what the server holds after the first press
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("retyped"); // the shop's name typed before the next press; none: kept
    QTest::newRow("answer cut: read back saved")
        << QStringList { QStringLiteral("PUT %1 reset") } << true << 1 << QString();
    QTest::newRow("answer cut and unread: saved again")
        << QStringList { QStringLiteral("PUT %1 reset"), QStringLiteral("GET %1 status=503") } << true << 2
        << QString();
    QTest::newRow("answer cut and unread, then another name saved")
        << QStringList { QStringLiteral("PUT %1 reset"), QStringLiteral("GET %1 status=503") } << true << 2
        << QStringLiteral("Boutique renommée");
    QTest::newRow("never sent: not confirmed, saved again")
        << QStringList { QStringLiteral("PUT %1 drop") } << false << 2 << QString();
    QTest::newRow("a 503: not confirmed, saved again")
        << QStringList { QStringLiteral("PUT %1 status=503") } << false << 2 << QString();
    QTest::newRow("a 503 and unread, then another name saved")
        << QStringList { QStringLiteral("PUT %1 status=503"), QStringLiteral("GET %1 status=503") } << false
        << 2 << QStringLiteral("Boutique renommée");
}

// The config is set whole: a lost answer is settled by the server's config read again (not the
// page's cache), never "Erreur" over a saved config; unsettled, the page says so and saving again
// sets it.
void TestPosSettingsPage::aLostConfigSaveIsReadBack()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, saved);
    QFETCH(int, presses);
    QFETCH(QString, retyped);
    // The name expected at the end: the retyped one if the row has one, otherwise the first.
    const QString typed = retyped.isEmpty() ? QStringLiteral("Boutique relue") : retyped;
    open();
    QTRY_VERIFY(!field("shopName")->text().isEmpty());
    field("shopName")->setText(QStringLiteral("Boutique relue"));
    // The texts are a method, a path and a kind of fault. They are added after the page has
    // opened, so the first load is not the one to meet them.
    for (const QString& fault : faults)
        m_f->server.faults().add(*Fault::parse(fault.arg(kConfig)));
    // The tenant with the company and store from init, for looking into the server's book
    // directly.
    const ReceiptPrintBook::Scope scope { tenant(), 1, 1 };
    // The loop variable hides the press method, which is why it is called through this. A press
    // before the last one must end unconfirmed, and the last must succeed.
    for (int press = 1; press <= presses; ++press) {
        QTRY_VERIFY(child<QWidget>(m_page.get(), "saveConfig")->isEnabled());
        this->press("saveConfig");
        if (press < presses) {
            QTRY_VERIFY2(shownSnackbar(m_page.get())
                             .contains(QStringLiteral("La configuration n'est pas confirmée : réessayez")),
                qPrintable(shownSnackbar(m_page.get())));
            // What the server holds tells the two cases apart, although the page shows the same
            // message for both.
            const QString held
                = m_f->server.book<ReceiptPrintBook>().config(scope).value("shopName").toString();
            QCOMPARE(held == QStringLiteral("Boutique relue"), saved);
            QCOMPARE(field("shopName")->text(), QStringLiteral("Boutique relue"));
            // A new name is typed while the earlier save is still open: the next press must save
            // this one, not repeat the first.
            if (!retyped.isEmpty())
                field("shopName")->setText(retyped);
        }
    }
    QTRY_COMPARE(shownSnackbar(m_page.get()), QStringLiteral("Configuration ticket sauvegardée."));
    // Checked in the book, so that the success message stands for what the server really holds.
    QCOMPARE(m_f->server.book<ReceiptPrintBook>().config(scope).value("shopName").toString(), typed);
    QVERIFY(text("configPreview").startsWith(QStringLiteral("Nom : ") + typed + QStringLiteral("\n")));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestPosSettingsPage::heldTestPrintLocksTheButtonsOnly()
{
    usePrinterQueue();
    // Declared in the test and passed by address, so it has to be resolved before the test ends.
    Gate gate;
    m_queue->hold = &gate;
    open();
    press("testPrint");
    // The job's bytes are kept before the wait, so one job here means printing has begun and is
    // now held.
    QTRY_COMPARE(m_queue->jobs.size(), 1);
    // Seven is the full list in disabledButtons, so every button named there is locked.
    QCOMPARE(disabledButtons().size(), 7);
    for (const char* name : { "companyId", "storeId", "pairingCode", "shopName", "charsPerLine" })
        QVERIFY2(field(name)->isEnabled(), name);
    QVERIFY(child<QComboBox>(m_page.get(), "paperWidth")->isEnabled());
    QVERIFY(child<QPlainTextEdit>(m_page.get(), "footer")->isEnabled());
    // Enabled is not enough: a key typed during the print must really reach the field.
    QTest::keyClicks(field("shopName"), QStringLiteral("x"));
    QVERIFY(field("shopName")->text().endsWith(QLatin1Char('x')));

    // Lets the held job return its result, after which the page reports and unlocks its buttons.
    gate.resolve(0);
    QTRY_COMPARE(shownSnackbar(m_page.get()), QStringLiteral("Ticket de test envoyé."));
    QVERIFY(disabledButtons().isEmpty());
}

void TestPosSettingsPage::testPrintPrintsTheStoredConfig()
{
    usePrinterQueue();
    open();
    // Typed but not saved, to tell the stored configuration from the text on the page.
    field("shopName")->setText(QStringLiteral("NOM PAS SAUVE"));
    press("testPrint");
    QTRY_COMPARE(shownSnackbar(m_page.get()), QStringLiteral("Ticket de test envoyé."));
    QCOMPARE(m_queue->jobs.size(), 1);
    const QByteArray job = m_queue->jobs.first();
    // The stored name has an accent, "Démo", and the printed bytes carry plain "Demo".
    QVERIFY(job.contains("Boutique Demo"));
    QVERIFY(!job.contains("NOM PAS SAUVE"));
    QVERIFY(job.contains("TEST IMPRESSION"));
    QVERIFY(job.contains("TICKET 000"));
    // Printing does not reload the editors: the unsaved name is still there to be saved.
    QCOMPARE(field("shopName")->text(), QStringLiteral("NOM PAS SAUVE"));
}

// Two different reasons for not printing: no printer stored at all, and a stored mock mode, which
// is a choice and has its own message.
void TestPosSettingsPage::testPrintWithoutPrinter_data()
{
    QTest::addColumn<bool>("mock");
    QTest::addColumn<QString>("message");
    QTest::newRow("no printer") << false << "Erreur impression : Aucune configuration d'imprimante.";
    QTest::newRow("mock mode") << true
                               << "Erreur impression : Mode MOCK actif: aucune impression n'est envoyée. "
                                  "Ouvrez Paramètres imprimante.";
}

void TestPosSettingsPage::testPrintWithoutPrinter()
{
    QFETCH(bool, mock);
    QFETCH(QString, message);
    // Without this block the preferences stay as init left them, with no printer in them.
    if (mock) {
        PrinterPrefs prefs;
        prefs.mode = PrinterMode::mock;
        PrinterPrefs::save(m_f->preferences, prefs);
    }
    open();
    press("testPrint");
    QTRY_COMPARE(shownSnackbar(m_page.get()), message);
    // The empty queue shows that the message was not followed by a job, and the unlocked buttons
    // that the page can be used again after the error.
    QVERIFY(m_queue->jobs.isEmpty());
    QVERIFY(disabledButtons().isEmpty());
}

// Widgets, focus and clicks need a full application object, which this macro creates before
// running the tests.
QTEST_MAIN(TestPosSettingsPage)
#include "test_pos_settings_page.moc"
