// The fiscal settings page on the stand-in, read by what it sends: the form filled from the record,
// what a save sends, refused numbers, a failed save that keeps the form and the shared value, the
// read-only view, the refresh that drops typing; and its screenshots.
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/company/presentation/company_fiscal_settings_page.h"
#include "features/company/public/providers.h"
#include "standin/books/fiscal_settings_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <optional>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kPut = QStringLiteral("/api/company-fiscal-settings/1/fiscal-settings");

// Holds one page in its window for the length of a test. The window takes ownership of the page
// through the unique_ptr, so the raw pointer is good only while this object lives. The members are
// initialised in declared order: the page has to be built before the window that receives it. The
// fixture is held by reference and must outlive this object.
struct OpenPage {
    AppFixture& f;
    CompanyFiscalSettingsPage* page;
    NavigatorWindow window;

    explicit OpenPage(AppFixture& fixture)
        : f(fixture)
        , page(new CompanyFiscalSettingsPage(*f.container))
        , window(std::unique_ptr<QWidget>(page), 1366)
    {
        window.navigator.resize(1366, 768);
    }
    // The form shown and the signed-in user known (the right to edit follows).
    bool ready() const
    {
        return page->form()->isVisible() && f.container->read(currentUserProvider).hasValue();
    }
    QCheckBox* check(const char* name) const { return page->findChild<QCheckBox*>(QLatin1StringView(name)); }
    // Looks the widget up by object name. An unknown name gives null, which the callers here
    // dereference without a check, so a name changed on the page has to be changed in the tests
    // too.
    CustomFormTextFieldForm* field(const char* name) const
    {
        return page->findChild<CustomFormTextFieldForm*>(QLatin1StringView(name));
    }
    QPushButton* saveButton() const { return page->findChild<QPushButton*>("fiscal_save"); }
    // Replaces the field's text through key events rather than setText(), so whatever filters or
    // watches typing on the page takes part. Selecting all and pressing Backspace comes first, so
    // an empty text simply leaves the field empty.
    void retype(const char* name, const QString& text) const
    {
        QLineEdit* edit = field(name)->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (const QChar c : text) { // as typed, also for digits no key names
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            // sendEvent() delivers at once, so each character is accepted or refused before the
            // next one arrives.
            QCoreApplication::sendEvent(edit, &press);
        }
    }
    // On its box, where the user clicks.
    void flip(const char* name) const
    {
        QCheckBox* box = check(name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, box->height() / 2));
    }
    // A real click, so a disabled button ignores it; whileSavingTheFormStays() relies on that for
    // its second press.
    void save() const { QTest::mouseClick(saveButton(), Qt::LeftButton); }
};

// Puts values into the server's book directly, with no request logged. Call it before the page
// opens, since the page shows what its load fetched.
void storeRecord(AppFixture& f, const QJsonObject& values)
{
    f.server.book<standin::FiscalSettingsBook>().store(standin::demo::companyCode.toString(), 1, values);
}

} // namespace

class TestCompanyFiscalSettingsPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        // The expected messages are French, so the locale is fixed here instead of being taken
        // from the machine.
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        // Runs before each test and before each data row, so rows never share a server, a request
        // log or a shared value.
        m_f = std::make_unique<AppFixture>();
        m_f->storeDemoAdminToken();
    }
    void cleanup()
    {
        // A status of 0 marks a request not answered yet. Dropping the fixture while one is
        // pending would take the server away in the middle of an exchange, so the wait comes
        // first.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        QCoreApplication::processEvents();
        m_f.reset();
        // Checked last because a failing QVERIFY returns at once, which would leave the fixture
        // alive into the next test.
        QVERIFY(settled);
    }

    void theGeneralStampShowsAsTheSalesOneAndIsSavedSo();
    void typedAmountsAreReadByTheSharedRule();
    void aNumberThatDoesNotReadStopsTheSave();
    void aFailedSaveKeepsTheFormAndTheSharedValue();
    void whileSavingTheFormStays();
    void aLostSaveIsReadBack_data();
    void aChangeAfterALostSaveEndsHoldingIt_data();
    void aChangeAfterALostSaveEndsHoldingIt();
    void aLostSaveIsReadBack();
    void withoutTheManageRightTheFormIsReadOnly();
    void refreshDropsWhatWasTyped();
    void aFailedLoadOffersARetry();
    void savesScreenshots();

private:
    // Made in init() and dropped in cleanup(). The OpenPage objects are locals of the tests, so
    // they are gone before the fixture they refer to.
    std::unique_ptr<AppFixture> m_f;
};

void TestCompanyFiscalSettingsPage::theGeneralStampShowsAsTheSalesOneAndIsSavedSo()
{
    // Only the general stamp is on and the sales one is off with 0, so a form showing 1.0 as the
    // sales stamp can only have taken it from the general one.
    storeRecord(*m_f,
        { { "stampEnabled", true }, { "stampAmount", 1 }, { "salesStampEnabled", false },
            { "salesStampAmount", 0 } });
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready());
    QVERIFY(open.check("fiscal_sales_switch")->isChecked());
    QCOMPARE(open.field("fiscal_sales_amount")->text(), QStringLiteral("1.0"));
    QVERIFY(!open.check("fiscal_purchase_switch")->isChecked());
    QCOMPARE(open.field("fiscal_purchase_amount")->text(), QStringLiteral("0.0"));
    QCOMPARE(
        open.page->findChild<QComboBox*>("fiscal_money_scale")->currentText(), QStringLiteral("3 (TND)"));
    QCOMPARE(open.page->findChild<QComboBox*>("fiscal_forfait_base")->currentText(), QStringLiteral("TTC"));

    open.save();
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Paramètres enregistrés."));
    // Saved without any typing: the sales stamp now carries the general one's values, and the
    // general pair is sent along with it.
    const QJsonObject sent = m_f->server.requestsTo(kPut, "PUT").last().jsonObject();
    QCOMPARE(sent.value("salesStampEnabled"), QJsonValue(true));
    QCOMPARE(sent.value("salesStampAmount"), QJsonValue(1));
    QCOMPARE(sent.value("stampEnabled"), QJsonValue(true));
    QCOMPARE(sent.value("stampAmount"), QJsonValue(1));
    // The whole record goes out, all eleven keys, not just the fields the form changed.
    QCOMPARE(sent.size(), 11);
}

void TestCompanyFiscalSettingsPage::typedAmountsAreReadByTheSharedRule()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready());
    open.retype("fiscal_sales_amount", QStringLiteral("0,600"));
    open.flip("fiscal_purchase_switch");
    // The amount is emptied while its switch is on, so the 0 below comes from reading an empty
    // field and not from the stamp being off.
    open.retype("fiscal_purchase_amount", QString());
    open.retype("fiscal_forfait_rate", QStringLiteral("٠٫٥")); // Arabic-Indic digits
    open.save();
    QTRY_COMPARE(m_f->server.requestsTo(kPut, "PUT").size(), 1);
    const QJsonObject sent = m_f->server.requestsTo(kPut, "PUT").last().jsonObject();
    QCOMPARE(sent.value("salesStampAmount").toDouble(), 0.6);
    // Only the sales amount was typed; the general amount follows it.
    QCOMPARE(sent.value("stampAmount").toDouble(), 0.6);
    QCOMPARE(sent.value("purchaseStampEnabled"), QJsonValue(true));
    QCOMPARE(sent.value("purchaseStampAmount").toDouble(), 0.0); // empty counts 0
    QCOMPARE(sent.value("forfaitRate").toDouble(), 0.5);
    // The sale editor reads what was saved, and the page opened again shows it.
    QTRY_COMPARE(
        m_f->container->read(companyFiscalSettingsControllerProvider).value()->salesStampAmount, 0.6);
    // A second page on the same container, opened while the first still stands. It fills its form
    // from the shared value, which is why the GET count below stays at one.
    OpenPage again(*m_f);
    QTRY_VERIFY(again.ready());
    QVERIFY(again.check("fiscal_purchase_switch")->isChecked());
    QCOMPARE(again.field("fiscal_sales_amount")->text(), QStringLiteral("0.6"));
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/company-fiscal-settings/1"), "GET").size(), 1);
}

void TestCompanyFiscalSettingsPage::aNumberThatDoesNotReadStopsTheSave()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready());
    open.retype("fiscal_sales_amount", QStringLiteral("1,5x"));
    QCOMPARE(open.field("fiscal_sales_amount")->text(), QStringLiteral("1,5")); // the letter refused
    // A lone minus may be typed, as the start of a negative number, but does not read as one. The
    // purchase stamp is off in the demo record, so an amount is checked even when its switch is
    // off.
    open.retype("fiscal_purchase_amount", QStringLiteral("-"));
    open.save();
    QCOMPARE(open.field("fiscal_purchase_amount")->errorText(), QStringLiteral("Nombre invalide"));
    // "1,5" is not what was typed: the field says why rather than taking it.
    QCOMPARE(open.field("fiscal_sales_amount")->errorText(),
        QStringLiteral("Montant invalide : un seul nombre, en chiffres."));
    QCOMPARE(open.field("fiscal_purchase_amount")->text(), QStringLiteral("-"));
    // Lets anything queued by the click run, so that a request sent late would be seen by the
    // check below.
    QCoreApplication::processEvents();
    QVERIFY(m_f->server.requestsTo(kPut, "PUT").isEmpty());
}

void TestCompanyFiscalSettingsPage::aFailedSaveKeepsTheFormAndTheSharedValue()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready());
    const CompanyFiscalSettings before
        = *m_f->container->read(companyFiscalSettingsControllerProvider).value();
    // This answer replaces the server's own handling of the PUT, so nothing is written and the
    // read-back finds the old settings.
    m_f->server.answerWith(
        "PUT", kPut, standin::Answer::problem(500, "Internal Server Error", "Base indisponible.", {}, kPut));
    open.retype("fiscal_sales_amount", QStringLiteral("2,5"));
    open.save();
    // A 5xx may come after the write: the settings are read back, found unchanged.
    QTRY_COMPARE(shownSnackbar(open.page),
        QStringLiteral("Base indisponible. L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas "
                       "fait deux fois."));
    QVERIFY(open.ready());
    // The text stays as typed, with its comma, so the user can press save again without filling
    // the form anew.
    QCOMPARE(open.field("fiscal_sales_amount")->text(), QStringLiteral("2,5"));
    const AsyncValue<CompanyFiscalSettings> shared
        = m_f->container->read(companyFiscalSettingsControllerProvider);
    QVERIFY(!shared.hasError());
    QVERIFY(*shared.value() == before); // the sale editor's stamp stays
    QVERIFY(open.saveButton()->isEnabled());
    // Reading back sends no second PUT; trying again is left to the user.
    QCOMPARE(m_f->server.requestsTo(kPut, "PUT").size(), 1);
}

void TestCompanyFiscalSettingsPage::aLostSaveIsReadBack_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("firstMessage"); // none: read back saved at once
    QTest::addColumn<bool>("leave"); // the page left and opened again, the same typed again

    // The server writes the settings and then the connection is cut. The read-back finds 2.5
    // stored, so success is reported without a second press.
    QTest::newRow("reset, read back saved")
        << QStringList { "PUT /api/company-fiscal-settings/1/fiscal-settings reset" } << QString() << false;
    // The read-back fails as well, so the page cannot tell whether the write happened and asks for
    // another press. That press must reuse the key, or the server could not recognise the repeat.
    QTest::newRow("reset and unread, pressed again")
        << QStringList { "PUT /api/company-fiscal-settings/1/fiscal-settings reset",
               "GET /api/company-fiscal-settings/1 status=502" }
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse. L'enregistrement n'est pas "
                          "confirmé : réessayez, ce ne sera pas fait deux fois.")
        << false;
    QTest::newRow("a 503 before the write, pressed again")
        << QStringList { "PUT /api/company-fiscal-settings/1/fiscal-settings status=503" }
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration. L'enregistrement n'est pas "
                          "confirmé : réessayez, ce ne sera pas fait deux fois.")
        << false;
    // The page is destroyed between the two attempts, yet both must carry the same key, so the key
    // of an unconfirmed save has to be kept somewhere that outlives the page.
    QTest::newRow("a 503 before the write, the page left, saved again")
        << QStringList { "PUT /api/company-fiscal-settings/1/fiscal-settings status=503" }
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration. L'enregistrement n'est pas "
                          "confirmé : réessayez, ce ne sera pas fait deux fois.")
        << true;
}

// A save whose answer is lost is read back: saved on the server, the page says so.
void TestCompanyFiscalSettingsPage::aLostSaveIsReadBack()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    QFETCH(bool, leave);
    // Optional, so the page can be destroyed and built again within one test; the pointer is set
    // anew after each build.
    std::optional<OpenPage> opened;
    opened.emplace(*m_f);
    OpenPage* open = &*opened;
    QTRY_VERIFY(open->ready());
    open->retype("fiscal_sales_amount", QStringLiteral("2,5"));
    // Added only once the page is ready: a GET fault set earlier would hit the first load instead
    // of the read-back.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    open->save();
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(open->page), firstMessage);
        QTRY_VERIFY(open->saveButton()->isEnabled());
        if (leave) {
            opened.reset();
            opened.emplace(*m_f);
            open = &*opened;
            QTRY_VERIFY(open->ready());
            // What was typed went with the old page. The same text is typed again so that the
            // second body equals the first.
            open->retype("fiscal_sales_amount", QStringLiteral("2,5"));
        }
        open->save();
    }
    QTRY_COMPARE(shownSnackbar(open->page), QStringLiteral("Paramètres enregistrés."));
    QCOMPARE(m_f->container->read(companyFiscalSettingsControllerProvider).value()->salesStampAmount, 2.5);
    // The field keeps the user's "2,5"; a form filled again from the record would show "2.5".
    QCOMPARE(open->field("fiscal_sales_amount")->text(), QStringLiteral("2,5"));
    // Every attempt under the one key, with the one body.
    const QList<standin::HttpRequest> puts = m_f->server.requestsTo(kPut, "PUT");
    QVERIFY(!puts.first().header("Idempotency-Key").isEmpty());
    // First and last are one and the same request when the read-back settled the save; in the
    // other rows they are the two presses.
    QCOMPARE(puts.last().header("Idempotency-Key"), puts.first().header("Idempotency-Key"));
    QCOMPARE(puts.last().body, puts.first().body);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestCompanyFiscalSettingsPage::aChangeAfterALostSaveEndsHoldingIt_data()
{
    QTest::addColumn<QStringList>("faults"); // on the first save and its read-back
    QTest::addColumn<int>("puts");
    const QString put = QStringLiteral("PUT /api/company-fiscal-settings/1/fiscal-settings");
    // The settings first sent go again under their key (replayed, or stored now), then the change
    // as the next save under a key of its own.
    QTest::newRow("reset and unread, then changed")
        << QStringList { put + " reset", "GET /api/company-fiscal-settings/1 status=500" } << 3;
    QTest::newRow("a 503 before the write, then changed") << QStringList { put + " status=503" } << 3;
}

// Settings changed after a save left unconfirmed end on the server as last typed: the key's first
// body is never replaced under it, and the change never taken for saved by the first's answer.
void TestCompanyFiscalSettingsPage::aChangeAfterALostSaveEndsHoldingIt()
{
    QFETCH(QStringList, faults);
    QFETCH(int, puts);
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready());
    open.retype("fiscal_sales_amount", QStringLiteral("2,5"));
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    open.save();
    // Only the ending is compared, because the start of the message depends on the fault.
    QTRY_VERIFY(shownSnackbar(open.page).endsWith(QStringLiteral("ce ne sera pas fait deux fois.")));
    QTRY_VERIFY(open.saveButton()->isEnabled());
    open.retype("fiscal_sales_amount", QStringLiteral("3,25"));
    open.flip("fiscal_purchase_switch");
    open.save();
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Paramètres enregistrés."));
    // Read from the server's own book, so the check does not rest on what the page believes was
    // saved.
    const QJsonObject held = m_f->server.book<standin::FiscalSettingsBook>().settingsJson(
        standin::demo::companyCode.toString(), 1);
    QCOMPARE(held.value("salesStampAmount").toDouble(), 3.25);
    QCOMPARE(held.value("purchaseStampEnabled").toBool(), true);
    QCOMPARE(m_f->container->read(companyFiscalSettingsControllerProvider).value()->salesStampAmount, 3.25);
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kPut, "PUT");
    QCOMPARE(sent.size(), puts);
    // Maps each key to the body it was sent with. A key met again must bring the same body, and
    // three requests under two keys show that just the first body was repeated.
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& request : sent) {
        const QByteArray key = request.header("Idempotency-Key");
        QVERIFY(!key.isEmpty());
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == request.body, key.constData());
        bodies.insert(key, request.body);
    }
    QCOMPARE(bodies.size(), 2);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    // As above, a request cut by the reset stays without a status, and cleanup() would wait for it
    // until it timed out.
    m_f->server.clearLog();
}

void TestCompanyFiscalSettingsPage::whileSavingTheFormStays()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready());
    // Keeps the PUT unanswered, so the page can be examined in the middle of a save.
    m_f->server.holdAnswers("PUT", kPut);
    open.save();
    // Waits until the request has reached the server; before that there is nothing to release.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QVERIFY(open.page->isSaving());
    QVERIFY(open.ready());
    QVERIFY(!open.saveButton()->isEnabled());
    open.save(); // refused while one runs
    QVERIFY(!open.field("fiscal_sales_amount")->lineEdit()->isEnabled());
    // The shared value does not turn to loading during a save, so other screens reading it keep
    // their settings.
    QVERIFY(!m_f->container->read(companyFiscalSettingsControllerProvider).isLoading());
    // The purchase stamp is off in the form but on in this answer, so the last check proves that
    // the shared value is taken from the answer and not from what was sent. Keys left out here get
    // the reader's defaults.
    m_f->server.releaseHeld(standin::Answer::json(200,
        QJsonObject {
            { "salesStampEnabled", true }, { "salesStampAmount", 1.0 }, { "purchaseStampEnabled", true } }));
    QTRY_VERIFY(!open.page->isSaving());
    QVERIFY(open.saveButton()->isEnabled());
    QCOMPARE(m_f->server.requestsTo(kPut, "PUT").size(), 1);
    QVERIFY(m_f->container->read(companyFiscalSettingsControllerProvider).value()->purchaseStampEnabled);
}

void TestCompanyFiscalSettingsPage::withoutTheManageRightTheFormIsReadOnly()
{
    // Signed in again before the page opens, so the page never sees the administrator's rights.
    m_f->signInAs(standin::demo::cashierUser.toString(), { QStringLiteral("ROLE_CASHIER") });
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready());
    // ready() only says the user is known; this lets the page act on any event still queued before
    // its state is checked.
    QCoreApplication::processEvents();
    QVERIFY(!open.page->canEdit());
    QVERIFY(!open.saveButton()->isVisible());
    QVERIFY(!open.check("fiscal_sales_switch")->isEnabled());
    QVERIFY(!open.field("fiscal_sales_amount")->lineEdit()->isEnabled());
    QVERIFY(!open.page->findChild<QComboBox*>("fiscal_money_scale")->isEnabled());
    // The form is dimmed as a whole through one effect on its container.
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(open.page->form()->graphicsEffect());
    QVERIFY(dim);
    QCOMPARE(dim->opacity(), 0.6);
    // The click lands on a disabled box and is ignored, so the demo record's sales stamp stays on.
    open.flip("fiscal_sales_switch");
    QVERIFY(open.check("fiscal_sales_switch")->isChecked());
}

void TestCompanyFiscalSettingsPage::refreshDropsWhatWasTyped()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready());
    open.retype("fiscal_sales_amount", QStringLiteral("7"));
    open.flip("fiscal_purchase_switch");
    QTest::mouseClick(open.page->findChild<QToolButton*>("fiscal_refresh"), Qt::LeftButton);
    // The demo record's amount comes back in place of the typed 7. Waiting for the text also waits
    // for the reload, which replaces the form's contents.
    QTRY_COMPARE(open.field("fiscal_sales_amount")->text(), QStringLiteral("1.0"));
    QTRY_VERIFY(open.ready());
    QVERIFY(!open.check("fiscal_purchase_switch")->isChecked());
    // One GET for opening the page and one for the refresh, so the old values came from the server
    // and not from the shared copy.
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/company-fiscal-settings/1"), "GET").size(), 2);
}

void TestCompanyFiscalSettingsPage::aFailedLoadOffersARetry()
{
    // Set before the page opens, because the page's own first load has to fail.
    m_f->server.answerWith("GET", QStringLiteral("/api/company-fiscal-settings/1"),
        standin::Answer::problem(503, "Service Unavailable", "Serveur indisponible.", {},
            QStringLiteral("/api/company-fiscal-settings/1")));
    OpenPage open(*m_f);
    QTRY_COMPARE(open.page->errorText(), QStringLiteral("Erreur: Serveur indisponible."));
    m_f->server.removeRoute("GET", QStringLiteral("/api/company-fiscal-settings/1"));
    QTest::mouseClick(open.page->findChild<QPushButton*>("fiscal_retry"), Qt::LeftButton);
    QTRY_VERIFY(open.ready());
    QCOMPARE(open.field("fiscal_sales_amount")->text(), QStringLiteral("1.0"));
}

void TestCompanyFiscalSettingsPage::savesScreenshots()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready());
    // Grabbing before the window is exposed could catch it before its first layout.
    QVERIFY(QTest::qWaitForWindowExposed(&open.window.navigator));
    const auto save = [&open](const char* name) {
        // Handling one layout request can post another for a parent or child widget, so a few
        // passes let the sizes settle before the picture is taken.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        return open.window.navigator.grab().save(QDir(testOutputDir()).filePath(QLatin1StringView(name)));
    };
    QVERIFY(save("fiscal_settings_fr.png"));
    applyUiLocale(QLocale(QLocale::Arabic));
    // The Arabic picture must show the mirrored layout, so the grab waits until the whole
    // application has turned right to left.
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QVERIFY(save("fiscal_settings_ar.png"));
    // The locale belongs to the application and initTestCase() sets it only once, so French is put
    // back for whatever runs afterwards.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Real widgets are shown, so this needs the full application object, which initTestCase() also
// themes.
QTEST_MAIN(TestCompanyFiscalSettingsPage)
#include "test_company_fiscal_settings_page.moc"
