// The company settings page, the cost method page and the external notifications page on the
// stand-in: what they show for which rights, the time-zone proposals and choices, what a save and
// an upload send, the field rules, the refusals that keep what was typed; and their screenshots.
#include "common/widgets/busy_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/nav_service.h"
#include "core/network/dio_client.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/company/company_settings_controller.h"
#include "features/company/company_settings_providers.h"
#include "features/company/presentation/company_logo_card.h"
#include "features/company/presentation/company_settings_page.h"
#include "features/company/presentation/external_notification_settings_page.h"
#include "features/company/presentation/profitability_settings_page.h"
#include "features/company/presentation/timezone_field.h"
#include "features/reference_catalog/public/reference_catalog_feature.h"
#include "standin/books/company_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/fake_platform.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <optional>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kCurrent = QStringLiteral("/api/company/current");
const QString kLogo = QStringLiteral("/api/company/current/logo");
const QString kProfitability = QStringLiteral("/api/settings/profitability");
const QString kNotifications = QStringLiteral("/api/settings/external-notifications");
const QString kTenant = QStringLiteral("demo");

// A 40 x 20 picture of one colour as PNG bytes. Two colours give two different files, which is how
// the upload tests tell one logo from another.
QByteArray pngBytes(const QColor& color)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    // The buffer fills the byte array directly; the format has to be named since there is no file
    // extension.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Replaces the content of a field with key presses. setText() would not do: QLineEdit emits
// textEdited only for a user's input, and rules such as the country's zone proposal are about what
// is typed.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text) { // as typed, blanks included
        // QLineEdit inserts the text carried by the event, so the key code does not matter and
        // accented letters need no key of their own.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
}

// As the list's popup does: the entry becomes current and is reported as the user's choice.
void choose(QComboBox* combo, const QString& text)
{
    // The exact text must be in the list. When it is not, QVERIFY2 records the failure but returns
    // from this helper alone, and the calling test goes on.
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Lets the layouts settle before a picture is taken.
bool saveShot(QWidget& window, const QString& name)
{
    // Laying out a widget can post a new layout request for its parent or children, so one pass
    // may leave the picture half arranged.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    return window.grab().save(QDir(testOutputDir()).filePath(name));
}

// One of the settings pages in a window of its own, the file dialog answered by the test.
template <class Page> struct Open {
    // The fixture is borrowed and must outlive the window, because the page works on its
    // container.
    AppFixture& f;
    // A plain pointer for the tests' convenience: the window takes ownership through the
    // unique_ptr below. It has to be declared before the window, since members are initialised in
    // this order and the window is built from it.
    Page* page;
    NavigatorWindow window;

    // Building the page before the navigator is registered is enough for loading; the navigation
    // service needs the navigator when a card opens another page.
    explicit Open(AppFixture& fixture, int width = 1366)
        : f(fixture)
        , page(new Page(*f.container))
        , window(std::unique_ptr<QWidget>(page), width)
    {
        // The width decides between the wide and the narrow layout in the screenshots; the height
        // is the same for both.
        window.navigator.resize(width, 768);
        f.navigation.setNavigator(&window.navigator);
    }
    // Unregistered before the members are destroyed, or the navigation service would keep a
    // pointer to a navigator that is gone.
    ~Open() { f.navigation.setNavigator(nullptr); }
    // The form shown and, for the company page, the signed-in user known (the rights follow).
    bool ready() const
    {
        // The company page can show its form before the user is known. Checking rights at that
        // moment would see the page before they apply, so both are awaited here.
        if constexpr (std::is_same_v<Page, CompanySettingsPage>)
            return page->form()->isVisible() && f.container->read(currentUserProvider).hasValue();
        return page->form()->isVisible();
    }
    // Finds a descendant by its object name and type. A wrong name or type gives null, which the
    // callers use without a check.
    template <class W = QWidget> W* child(const char* name) const
    {
        // The template keyword is required because the type of page depends on the template
        // parameter.
        return page->template findChild<W*>(QLatin1StringView(name));
    }
    CustomFormTextFieldForm* field(const char* name) const { return child<CustomFormTextFieldForm>(name); }
    // Goes through the inner line edit with key presses, so that the page reacts as it does to a
    // user.
    void type(const char* name, const QString& text) const { typeInto(field(name)->lineEdit(), text); }
    QString snackbar() const { return shownSnackbar(page); }
};

using CompanyPage = Open<CompanySettingsPage>;

} // namespace

class TestCompanySettingsPage : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. The expected messages are French, so the locale is fixed
    // here and not taken from the machine.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        // The picker is shared by the tests, so its next file, its failure and its count of calls
        // are cleared for the next row.
        m_picker = FakeFilePicker {};
        m_f = std::make_unique<AppFixture>();
        // Overridden before a page exists, so no page can get the real file dialog. The cast
        // matters: the provider's value is a pointer to the base class.
        m_f->container->overrideWithValue(filePickerProvider, static_cast<FilePicker*>(&m_picker));
        // The default user. A test about other rights signs in again before it opens its page.
        signIn(QStringLiteral("admin"), QStringLiteral("ROLE_ADMIN"));
    }
    void cleanup()
    {
        // A logged request has status 0 until it is answered. The fixture must not go while one is
        // pending, so this waits for the last answer first.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        // Lets the answers that have just arrived be delivered while the container still exists.
        QCoreApplication::processEvents();
        // The result is checked after this line because QVERIFY returns on failure, and the
        // fixture would then stay alive into the next row.
        m_f.reset();
        QVERIFY(settled);
    }

    void withoutAZoneTheCountryProposesOne();
    void aLoadedZoneIsNotAProposal();
    void anotherZoneIsOfferedAndTheDialogAsksForAny();
    void theFormRulesHold_data();
    void theFormRulesHold();
    void aRefusedSaveKeepsTheForm();
    void whileSavingTheButtonWaits();
    void aLostSaveGoesUnderItsKey_data();
    void aLostSaveGoesUnderItsKey();
    void theLogoIsReadWithoutTheAppsHeaders_data();
    void theLogoIsReadWithoutTheAppsHeaders();
    void anUploadShowsTheNewLogo();
    void aNewLogoUnderTheSameKeyIsReadAgain();
    void aRefusedOrCancelledUploadKeepsTheForm();
    void whatEachUserSees_data();
    void whatEachUserSees();
    void sectorsAndTheCatalogueCard_data();
    void sectorsAndTheCatalogueCard();
    void theCardsOpenTheirPages();
    void refreshDropsWhatWasTypedAndAFailedLoadRetries();

    void theCostMethodIsReadOnce_data();
    void theCostMethodIsReadOnce();
    void aChosenCostMethodIsSavedAndShownAgain();
    void aFailedCostSaveSaysSoAndKeepsTheChoice();

    void notificationsNeedAChannelWhenOn();
    void notificationsSendWhatIsTyped_data();
    void notificationsSendWhatIsTyped();
    void aStoredUserNotListedIsKept();
    void unreadableOrUnavailableNotificationData();
    void aFailedNotificationSaveKeepsTheForm();
    void aLostSaveIsReadBack_data();
    void aLostSaveIsReadBack();
    void aLostLogoUploadIsReadBack_data();
    void aLostLogoUploadIsReadBack();

    void savesScreenshots();

private:
    void signIn(const QString& username, const QString& role) { m_f->signInAs(username, { role }); }
    standin::CompanyBook& book() { return m_f->server.book<standin::CompanyBook>(); }
    // Changes the stored company directly, without a request in the log. It has to run before the
    // page opens to be seen by its first load.
    void amend(const QJsonObject& values) { book().amend(m_f->server.store(), kTenant, values); }
    // An administrator whose own rights leave out the company settings.
    void signInAsAdminWithoutManage()
    {
        // The user is filled by position and belongs to the demo company. The store must know the
        // account before anybody can sign in with it.
        standin::User user { 20, kTenant, QStringLiteral("admin2"),
            QStringLiteral("admin2@boutique-demo.example"), QStringLiteral("secret"),
            { QStringLiteral("ROLE_ADMIN") } };
        // The role still says administrator, but this one right is taken away. That separates
        // pages that look at the role from those that look at the right.
        user.revoked = { QStringLiteral("COMPANY_SETTINGS_MANAGE") };
        m_f->server.store().addUser(user);
        signIn(user.username, QStringLiteral("ROLE_ADMIN"));
    }
    // The body of the latest PUT. Call it once a save is known to have arrived, for instance after
    // its snackbar: last() needs a request in the list.
    QJsonObject lastPut(const QString& path)
    {
        return m_f->server.requestsTo(path, "PUT").last().jsonObject();
    }

    // Held by pointer so that it can be destroyed and built again between rows.
    std::unique_ptr<AppFixture> m_f;
    // The container holds a plain pointer to this object, so the fixture has to go first.
    // cleanup() sees to that, whatever the order of the members.
    FakeFilePicker m_picker;
};

void TestCompanySettingsPage::withoutAZoneTheCountryProposesOne()
{
    CompanyPage open(*m_f);
    QTRY_VERIFY(open.ready());
    TimezoneField* zone = open.page->timezoneField();
    // Index -1 is "nothing chosen", which makes the combo box show its placeholder. An entry for
    // "none" would be a value that can be chosen.
    QCOMPARE(zone->comboBox()->currentIndex(), -1);
    QCOMPARE(zone->comboBox()->placeholderText(), QStringLiteral("Non configuré"));
    QVERIFY(zone->banner()->isVisible());
    QCOMPARE(labelText(zone, "timezoneBannerText"),
        QStringLiteral("Fuseau horaire non configuré : les calculs de date utilisent UTC."));
    // The wheel over the list, while scrolling the page, chooses nothing.
    const QPointF inside(zone->comboBox()->rect().center());
    // One notch down, an angle of -120. A plain QComboBox would move from -1 to its first entry on
    // it and set a zone unnoticed.
    QWheelEvent wheel(inside, zone->comboBox()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(zone->comboBox(), &wheel);
    QCOMPARE(zone->comboBox()->currentIndex(), -1);
    QCOMPARE(zone->zone(), std::nullopt);

    open.type("company_country", QStringLiteral("TN"));
    QCOMPARE(zone->comboBox()->currentText(), QStringLiteral("Tunisie (Africa/Tunis)"));
    QVERIFY(!zone->banner()->isVisible());
    // The letters arrive one by one, and "F" or "Fr" is no known country. The full word moves the
    // zone because Tunis is still the last proposal.
    open.type("company_country", QStringLiteral("France"));
    QCOMPARE(zone->comboBox()->currentText(), QStringLiteral("France (Europe/Paris)"));
    QCOMPARE(zone->comboBox()->count(), 3); // the two known zones and "Autre"

    click(open.child<QPushButton>("company_save"));
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Société enregistrée."));
    const QJsonObject sent = lastPut(kCurrent);
    // The proposed zone is sent like a chosen one: a proposal needs no confirmation beyond the
    // save.
    QCOMPARE(sent.value("timezone").toString(), QStringLiteral("Europe/Paris"));
    QCOMPARE(sent.value("country").toString(), QStringLiteral("France"));
    QCOMPARE(sent.value("codeCompany").toString(), kTenant);
}

void TestCompanySettingsPage::aLoadedZoneIsNotAProposal()
{
    // Zone and country agree on purpose: the zone looks just like a proposal for France, yet it
    // came from the server.
    amend({ { "timezone", "Europe/Paris" }, { "country", "France" } });
    CompanyPage open(*m_f);
    QTRY_VERIFY(open.ready());
    QComboBox* combo = open.page->timezoneField()->comboBox();
    QCOMPARE(combo->currentText(), QStringLiteral("France (Europe/Paris)"));
    QVERIFY(!open.page->timezoneField()->banner()->isVisible());
    // Tunisia has a zone of its own, so this would move the list if the loaded zone were taken for
    // a proposal.
    open.type("company_country", QStringLiteral("TN"));
    QCOMPARE(combo->currentText(), QStringLiteral("France (Europe/Paris)"));
    // A zone chosen in the list is the user's: the country no longer moves it.
    choose(combo, QStringLiteral("Tunisie (Africa/Tunis)"));
    // France would bring Paris back if the choice still counted as a proposal.
    open.type("company_country", QStringLiteral("France"));
    QCOMPARE(combo->currentText(), QStringLiteral("Tunisie (Africa/Tunis)"));
}

void TestCompanySettingsPage::anotherZoneIsOfferedAndTheDialogAsksForAny()
{
    amend({ { "timezone", "Asia/Tokyo" } });
    CompanyPage open(*m_f);
    QTRY_VERIFY(open.ready());
    TimezoneField* zone = open.page->timezoneField();
    QComboBox* combo = zone->comboBox();
    QCOMPARE(combo->currentText(), QStringLiteral("Asia/Tokyo"));
    // The two known zones, the stored one that is not among them, and the entry for another zone,
    // which stays last at index 3.
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->itemText(3), QStringLiteral("Autre (identifiant IANA)…"));

    // Cancelled: nothing changes.
    choose(combo, QStringLiteral("Autre (identifiant IANA)…"));
    // The dialog opens without blocking the test, so it is awaited instead of being expected at
    // once.
    QTRY_VERIFY(zone->otherDialog() && zone->otherDialog()->isVisible());
    QDialog* dialog = zone->otherDialog();
    auto* typed = dialog->findChild<CustomFormTextFieldForm*>("timezoneOtherField");
    // The dialog starts from the present zone, which makes it easy to correct.
    QCOMPARE(typed->text(), QStringLiteral("Asia/Tokyo"));
    QCOMPARE(typed->lineEdit()->placeholderText(), QStringLiteral("ex. Europe/Brussels"));
    QTRY_VERIFY(typed->lineEdit()->hasFocus());
    // Choosing the last entry opens the dialog but is no value: the list must already show the
    // real zone again, not "Autre".
    QCOMPARE(combo->currentText(), QStringLiteral("Asia/Tokyo"));
    click(dialog->findChild<QPushButton*>("timezoneOtherCancel"));
    // otherDialog() turns null once the dialog is gone. Waiting for that keeps the next part from
    // finding the old one.
    QTRY_VERIFY(!zone->otherDialog());
    QCOMPARE(zone->zone(), std::optional<QString>(QStringLiteral("Asia/Tokyo")));

    // Blanks only: nothing changes either.
    choose(combo, QStringLiteral("Autre (identifiant IANA)…"));
    QTRY_VERIFY(zone->otherDialog() && zone->otherDialog()->isVisible());
    // The field starts filled with the present zone, so it is emptied before the blanks are typed.
    typeInto(zone->otherDialog()->findChild<CustomFormTextFieldForm*>("timezoneOtherField")->lineEdit(),
        QStringLiteral("   "));
    click(zone->otherDialog()->findChild<QPushButton*>("timezoneOtherConfirm"));
    QTRY_VERIFY(!zone->otherDialog());
    QCOMPARE(combo->currentText(), QStringLiteral("Asia/Tokyo"));

    // Typed and confirmed with Enter: trimmed, shown in the list, sent.
    choose(combo, QStringLiteral("Autre (identifiant IANA)…"));
    QTRY_VERIFY(zone->otherDialog() && zone->otherDialog()->isVisible());
    QLineEdit* edit
        = zone->otherDialog()->findChild<CustomFormTextFieldForm*>("timezoneOtherField")->lineEdit();
    typeInto(edit, QStringLiteral(" Europe/Brussels "));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!zone->otherDialog());
    QCOMPARE(combo->currentText(), QStringLiteral("Europe/Brussels"));
    // Still four entries: the new zone takes the place of Tokyo as the one extra entry and is not
    // added beside it.
    QCOMPARE(combo->count(), 4);
    click(open.child<QPushButton>("company_save"));
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Société enregistrée."));
    QCOMPARE(lastPut(kCurrent).value("timezone").toString(), QStringLiteral("Europe/Brussels"));
}

// Refused rows name the error and leave the last two columns empty. Accepted rows name the JSON
// key and the value it must carry.
void TestCompanySettingsPage::theFormRulesHold_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fieldError"); // empty: accepted and sent
    QTest::addColumn<QString>("sentKey");
    QTest::addColumn<QString>("sent");
    QTest::newRow("no trade name") << QByteArray("company_name") << QStringLiteral("   ")
                                   << QStringLiteral("Champ requis") << QString() << QString();
    // The address needs a dot after the at sign; "contact@boutique" has none.
    QTest::newRow("no dot after the at sign")
        << QByteArray("company_email") << QStringLiteral("contact@boutique")
        << QStringLiteral("Email invalide") << QString() << QString();
    QTest::newRow("two at signs") << QByteArray("company_email") << QStringLiteral("a@b@c.tn")
                                  << QStringLiteral("Email invalide") << QString() << QString();
    // The address is optional. Left empty it is sent as an empty text and not as null, unlike the
    // blank country in the last row.
    QTest::newRow("an empty e-mail") << QByteArray("company_email") << QString() << QString()
                                     << QStringLiteral("email") << QString();
    QTest::newRow("trimmed e-mail") << QByteArray("company_email") << QStringLiteral(" vente@boutique.tn ")
                                    << QString() << QStringLiteral("email")
                                    << QStringLiteral("vente@boutique.tn");
    QTest::newRow("trimmed name") << QByteArray("company_name") << QStringLiteral("  Ma Boutique ")
                                  << QString() << QStringLiteral("name") << QStringLiteral("Ma Boutique");
    // The column is a text and cannot hold a JSON null, so "<null>" stands for it. A country of
    // blanks clears the country on the server.
    QTest::newRow("blank country") << QByteArray("company_country") << QStringLiteral("  ") << QString()
                                   << QStringLiteral("country") << QStringLiteral("<null>");
}

void TestCompanySettingsPage::theFormRulesHold()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, typed);
    QFETCH(QString, fieldError);
    QFETCH(QString, sentKey);
    QFETCH(QString, sent);
    CompanyPage open(*m_f);
    QTRY_VERIFY(open.ready());
    // The field name is kept as bytes because the helpers take a const char*.
    open.type(field.constData(), typed);
    click(open.child<QPushButton>("company_save"));
    if (!fieldError.isEmpty()) {
        // These rules are checked in the page itself, so the error is there as soon as the click
        // returns.
        QCOMPARE(open.field(field.constData())->errorText(), fieldError);
        QCOMPARE(open.snackbar(), QStringLiteral("Vérifiez les champs signalés avant d'enregistrer."));
        // Gives a request sent by mistake the chance to leave before its absence is checked.
        QCoreApplication::processEvents();
        QVERIFY(m_f->server.requestsTo(kCurrent, "PUT").isEmpty());
        return;
    }
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Société enregistrée."));
    const QJsonValue value = lastPut(kCurrent).value(sentKey);
    // Turns a JSON null into the mark used by the rows, so that null and an empty text remain
    // different results.
    QCOMPARE(value.isNull() ? QStringLiteral("<null>") : value.toString(), sent);
    QCOMPARE(open.field(field.constData())->text(), typed); // the field keeps what was typed
    QCOMPARE(open.field(field.constData())->errorText(), QString());
}

// The dialog accepts a zone the server refuses. The refusal must leave the form as typed and the
// controller's company as loaded.
void TestCompanySettingsPage::aRefusedSaveKeepsTheForm()
{
    CompanyPage open(*m_f);
    QTRY_VERIFY(open.ready());
    // A copy taken before the save, to compare with the controller's state after the refusal.
    const Company before = *m_f->container->read(companySettingsControllerProvider).value();
    open.type("company_city", QStringLiteral("Sfax"));
    TimezoneField* zone = open.page->timezoneField();
    choose(zone->comboBox(), QStringLiteral("Autre (identifiant IANA)…"));
    QTRY_VERIFY(zone->otherDialog() && zone->otherDialog()->isVisible());
    // "UTC+2" passes through the dialog, which does not judge zones, so that it is the server that
    // refuses it.
    typeInto(zone->otherDialog()->findChild<CustomFormTextFieldForm*>("timezoneOtherField")->lineEdit(),
        QStringLiteral("UTC+2"));
    click(zone->otherDialog()->findChild<QPushButton*>("timezoneOtherConfirm"));
    QTRY_VERIFY(!zone->otherDialog());
    click(open.child<QPushButton>("company_save"));
    // The page puts its own words in front of the server's detail and shows that detail unchanged.
    QTRY_COMPARE(open.snackbar(),
        QStringLiteral("Erreur enregistrement : Fuseau horaire inconnu : UTC+2. Indiquez un identifiant IANA "
                       "(Région/Ville)."));
    QCOMPARE(open.field("company_city")->text(), QStringLiteral("Sfax"));
    QCOMPARE(zone->comboBox()->currentText(), QStringLiteral("UTC+2"));
    // What was typed stays in the fields alone. If the refused values reached the state, the rest
    // of the application would read a company the server does not have.
    QVERIFY(*m_f->container->read(companySettingsControllerProvider).value() == before);
    QVERIFY(open.child<QPushButton>("company_save")->isEnabled());
    QVERIFY(open.ready());
}

void TestCompanySettingsPage::whileSavingTheButtonWaits()
{
    CompanyPage open(*m_f);
    QTRY_VERIFY(open.ready());
    auto* save = open.child<BusyButton>("company_save");
    // The answer is held back, otherwise the busy state could be over before it is looked at.
    m_f->server.holdAnswers("PUT", kCurrent);
    click(save);
    // One held answer means that the PUT has reached the server, so the page is in the middle of
    // its save.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QVERIFY(save->isBusy());
    QCOMPARE(save->text(), QStringLiteral("Enregistrement…"));
    // The disabled button is what prevents a second PUT while the first one runs.
    QVERIFY(!save->isEnabled());
    QVERIFY(save->grab().save(QDir(testOutputDir()).filePath(QStringLiteral("company_save_busy_fr.png"))));
    QVERIFY(open.ready()); // the form stays while it runs
    // The answer carries a name the form never sent. Finding it in the state below shows that the
    // controller takes the server's record, not the typed one.
    m_f->server.releaseHeld(
        standin::Answer::json(200, QJsonObject { { "id", 1 }, { "name", "Enregistrée" } }));
    QTRY_VERIFY(!save->isBusy());
    QCOMPARE(save->text(), QStringLiteral("Enregistrer"));
    QVERIFY(save->isEnabled());
    QCOMPARE(
        m_f->container->read(companySettingsControllerProvider).value()->name, QStringLiteral("Enregistrée"));
    // The whole exchange made a single PUT.
    QCOMPARE(m_f->server.requestsTo(kCurrent, "PUT").size(), 1);
}

// The two rows differ in one step, the address typed again between the two presses, because that
// decides how many requests follow.
void TestCompanySettingsPage::aLostSaveGoesUnderItsKey_data()
{
    QTest::addColumn<bool>("changedSince"); // the address typed again before the retry
    QTest::newRow("saved again as it was: the same key") << false;
    QTest::newRow("changed since: the first settled under its key, the change under a new one") << true;
}

// "Enregistrer" whose answer is lost and read-back failing: the company's PUT carries a key, the
// retry of the same form goes under it, and a form changed since settles the first under its key
// before the change goes under a new one; the server ends with what was typed last.
void TestCompanySettingsPage::aLostSaveGoesUnderItsKey()
{
    QFETCH(bool, changedSince);
    CompanyPage open(*m_f);
    QTRY_VERIFY(open.ready());
    open.type("company_address", QStringLiteral("1 rue de Carthage"));
    // Faults are added after the page has loaded: the GET fault would otherwise be used up by the
    // first load and not by the read-back.
    m_f->server.faults().add(*standin::Fault::parse("PUT /api/company/current reset"));
    // With the read-back failing too, the page cannot know whether the save was stored, which is
    // the case where the key matters.
    m_f->server.faults().add(*standin::Fault::parse("GET /api/company/current status=502"));
    click(open.child<QPushButton>("company_save"));
    // Looks for a piece of the message that has no accented letter, since the exact words are
    // checked in the read-back tests.
    QTRY_VERIFY(open.snackbar().contains(QStringLiteral("n'est pas confirm")));
    // A click on a button that is still disabled would be lost, and the retry with it.
    QTRY_VERIFY(open.child<BusyButton>("company_save")->isEnabled());
    if (changedSince)
        open.type("company_address", QStringLiteral("2 rue de Carthage"));
    click(open.child<QPushButton>("company_save"));
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Société enregistrée."));
    const QList<standin::HttpRequest> puts = m_f->server.requestsTo(kCurrent, "PUT");
    // Unchanged: the lost PUT and its retry, two. Changed: the lost PUT, the same one again to
    // settle it, then the new address, three.
    QCOMPARE(puts.size(), changedSince ? 3 : 2);
    QVERIFY(!puts.first().header("Idempotency-Key").isEmpty());
    // The second request repeats the first one exactly, key and body. A key sent with another body
    // would no longer identify the same save.
    QCOMPARE(puts.at(1).header("Idempotency-Key"), puts.first().header("Idempotency-Key"));
    QCOMPARE(puts.at(1).body, puts.first().body);
    // The change is a different save, so it may not travel under the first key.
    if (changedSince)
        QVERIFY(puts.last().header("Idempotency-Key") != puts.first().header("Idempotency-Key"));
    // Whatever the number of requests, the last one carries the address typed last.
    QCOMPARE(puts.last().jsonObject().value("addressLine").toString(),
        changedSince ? QStringLiteral("2 rue de Carthage") : QStringLiteral("1 rue de Carthage"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    // The PUT that was cut stays in the log without a status, and cleanup() would wait for it in
    // vain.
    m_f->server.clearLog();
}

// The expected state is stored as an int, which spares the enumeration a declaration as a meta
// type.
void TestCompanySettingsPage::theLogoIsReadWithoutTheAppsHeaders_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("a relative key") << QStringLiteral("/files/logo.png") << true
                                    << int(CompanyLogoCard::Shown::image);
    // The company names a logo but its file is missing. That must show as broken and not as the
    // placeholder, which means that there is no logo.
    QTest::newRow("a missing file") << QStringLiteral("/files/gone.png") << false
                                    << int(CompanyLogoCard::Shown::broken);
    QTest::newRow("no logo") << QString() << false << int(CompanyLogoCard::Shown::placeholder);
}

void TestCompanySettingsPage::theLogoIsReadWithoutTheAppsHeaders()
{
    QFETCH(QString, key);
    QFETCH(bool, stored);
    QFETCH(int, shown);
    // The file has to be stored before the page opens, since the card asks for it once the company
    // is loaded.
    if (stored)
        book().putFile(QStringLiteral("logo.png"), { pngBytes(Qt::darkGreen), "image/png" });
    amend({ { "logoKey", key } });
    CompanyPage open(*m_f);
    QTRY_VERIFY(open.ready());
    CompanyLogoCard* logo = open.page->logoCard();
    QTRY_COMPARE(int(logo->shown()), shown);
    // Without a key there is no address to compare and no read to look for.
    if (key.startsWith(QLatin1Char('/'))) {
        QCOMPARE(logo->url(), m_f->server.baseUrl().toString() + key);
        const QList<standin::HttpRequest> reads = m_f->server.requestsTo(key, "GET");
        // One load of the page makes one read of the picture.
        QCOMPARE(reads.size(), 1);
        // A picture address may lead to another host, and the sign-in token and tenant are not
        // meant for it; the read must go without both.
        QVERIFY(!reads.first().hasHeader("Authorization"));
        QVERIFY(!reads.first().hasHeader("X-TenantID"));
    }
}

void TestCompanySettingsPage::anUploadShowsTheNewLogo()
{
    CompanyPage open(*m_f);
    QTRY_VERIFY(open.ready());
    CompanyLogoCard* logo = open.page->logoCard();
    QCOMPARE(logo->shown(), CompanyLogoCard::Shown::placeholder);
    // Typed but not saved: both uploads bring a new company record, and neither may overwrite this
    // field.
    open.type("company_city", QStringLiteral("Bizerte"));
    QString previous;
    // The first round starts from the placeholder, the second replaces a logo that is already
    // shown.
    for (const QString& name : { QStringLiteral("logo.png"), QStringLiteral("nouveau.png") }) {
        m_picker.next = PickedFile { name, pngBytes(name == QLatin1String("logo.png") ? Qt::red : Qt::blue) };
        click(logo->changeButton());
        // Checked straight after the click, with no event loop in between: the button has to be
        // busy at once, or a second click could start another upload.
        QVERIFY(logo->changeButton()->isBusy()); // while the upload runs
        QCOMPARE(logo->changeButton()->text(), QStringLiteral("Envoi…"));
        QVERIFY(!logo->changeButton()->isEnabled());
        QTRY_VERIFY(!logo->changeButton()->isBusy());
        // No waiting needed here: by the time the button is free again the message has been shown.
        QCOMPARE(open.snackbar(), QStringLiteral("Logo mis à jour."));
        QVERIFY(logo->changeButton()->isEnabled());
        // The chosen file's own name is sent in the multipart header.
        QVERIFY(m_f->server.requestsTo(kLogo, "POST")
                    .last()
                    .body.contains(QByteArray("filename=\"" + name.toUtf8() + "\"")));
        const QString key = m_f->container->read(companySettingsControllerProvider).value()->logoKey;
        // In the first round the earlier key is empty, so this also shows that a key was received;
        // in the second the two uploads must have different keys.
        QVERIFY(key != previous);
        QCOMPARE(logo->url(), m_f->server.baseUrl().toString() + key);
        QTRY_COMPARE(logo->shown(), CompanyLogoCard::Shown::image);
        // The new address is read once: the change of company and the end of the upload must not
        // both fetch it.
        QCOMPARE(m_f->server.requestsTo(key, "GET").size(), 1);
        previous = key;
    }
    QCOMPARE(open.field("company_city")->text(), QStringLiteral("Bizerte")); // typed fields stay
}

// Here the address of the logo stays the same although the picture changes, so a new address
// cannot be the signal to read it again.
void TestCompanySettingsPage::aNewLogoUnderTheSameKeyIsReadAgain()
{
    book().putFile(QStringLiteral("logo.png"), { pngBytes(Qt::red), "image/png" });
    amend({ { "logoKey", "/files/logo.png" } });
    CompanyPage open(*m_f);
    QTRY_VERIFY(open.ready());
    QTRY_COMPARE(open.page->logoCard()->shown(), CompanyLogoCard::Shown::image);
    // A server that keeps its logo under one name.
    book().putFile(QStringLiteral("logo.png"), { pngBytes(Qt::blue), "image/png" });
    m_f->server.answerWith(
        "POST", kLogo, standin::Answer::json(200, book().company(m_f->server.store(), kTenant)));
    m_picker.next = PickedFile { QStringLiteral("bleu.png"), pngBytes(Qt::blue) };
    click(open.page->logoCard()->changeButton());
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Logo mis à jour."));
    // One read for the first load and one after the upload. A card that skipped an address it
    // already shows would stop at one and keep the red picture.
    QTRY_COMPARE(m_f->server.requestsTo(QStringLiteral("/files/logo.png"), "GET").size(), 2);
    QTRY_COMPARE(open.page->logoCard()->shown(), CompanyLogoCard::Shown::image);
}

void TestCompanySettingsPage::aRefusedOrCancelledUploadKeepsTheForm()
{
    CompanyPage open(*m_f);
    QTRY_VERIFY(open.ready());
    CompanyLogoCard* logo = open.page->logoCard();
    // Typed at the start and checked near the end, after a cancelled and a refused upload.
    open.type("company_name", QStringLiteral("Typée"));
    click(logo->changeButton()); // cancelled
    // The picker was asked and returned nothing, because init() left it without a file. That is
    // how a cancelled dialog looks to the page.
    QCOMPARE(m_picker.asked, 1);
    QCoreApplication::processEvents();
    QVERIFY(m_f->server.requestsTo(kLogo, "POST").isEmpty());

    // The page does not judge the content of the file: it is sent, and the reason shown comes from
    // the server.
    m_picker.next = PickedFile { QStringLiteral("notes.pdf"), QByteArray("%PDF-1.4 ...") };
    click(logo->changeButton());
    QTRY_COMPARE(
        open.snackbar(), QStringLiteral("Erreur upload logo : Le logo doit être une image PNG ou JPG."));
    QVERIFY(logo->changeButton()->isEnabled());
    // The refused file must not be previewed: there was no logo before, so the placeholder stays.
    QCOMPARE(logo->shown(), CompanyLogoCard::Shown::placeholder);
    QCOMPARE(open.field("company_name")->text(), QStringLiteral("Typée"));

    m_picker.next.reset();
    // The picker itself fails this time, before there is anything to send. Its message goes behind
    // the same opening words as a refusal by the server.
    m_picker.failure = QStringLiteral("Lecture impossible de logo.png : accès refusé");
    click(logo->changeButton());
    QTRY_COMPARE(open.snackbar(),
        QStringLiteral("Erreur upload logo : Lecture impossible de logo.png : accès refusé"));
    // Three clicks and one request: only the PDF was sent, not the cancelled choice nor the
    // unreadable file.
    QCOMPARE(m_f->server.requestsTo(kLogo, "POST").size(), 1);
}

// The three flags are separate because they follow different rules: editing, the notifications
// card and the catalogue do not come and go together.
void TestCompanySettingsPage::whatEachUserSees_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("edits");
    QTest::addColumn<bool>("notifications");
    QTest::addColumn<bool>("catalogue");
    QTest::newRow("administrator") << QStringLiteral("admin") << QStringLiteral("ROLE_ADMIN") << true << true
                                   << false;
    QTest::newRow("super-administrator")
        << QStringLiteral("root") << QStringLiteral("ROLE_ROOT") << true << true << true;
    // The name proves nothing: any company may call a user root.
    QTest::newRow("administrator named root")
        << QStringLiteral("root") << QStringLiteral("ROLE_ADMIN") << true << true << false;
    // An administrator who may not edit the company still sees the notifications card, so that
    // card cannot depend on the editing right.
    QTest::newRow("administrator without the right")
        << QStringLiteral("admin2") << QStringLiteral("ROLE_ADMIN") << false << true << false;
    QTest::newRow("manager") << QStringLiteral("gerant") << QStringLiteral("ROLE_MANAGER") << false << false
                             << false;
}

void TestCompanySettingsPage::whatEachUserSees()
{
    QFETCH(QString, user);
    QFETCH(QString, role);
    QFETCH(bool, edits);
    QFETCH(bool, notifications);
    QFETCH(bool, catalogue);
    // This account does not exist in the demo data and has to be created with its right taken
    // away, not just signed in.
    if (user == QLatin1String("admin2"))
        signInAsAdminWithoutManage();
    else
        signIn(user, role);
    CompanyPage open(*m_f);
    QTRY_VERIFY(open.ready());
    // Leaves time for the widgets to take over the rights once the user is known.
    QCoreApplication::processEvents();
    QCOMPARE(open.page->canEdit(), edits);
    QCOMPARE(open.child<QPushButton>("company_save")->isVisible(), edits);
    // The cost method follows the same right as the save button, the card below follows its own
    // rule.
    QCOMPARE(open.child<QPushButton>("company_cost_card")->isVisible(), edits);
    QCOMPARE(open.child<QPushButton>("company_notifications_card")->isVisible(), notifications);
    QCOMPARE(open.child<QToolButton>("company_catalogue")->isVisible(), catalogue);
    // The form as a whole is disabled, which disables the fields inside it without handling them
    // one by one.
    QCOMPARE(open.page->form()->isEnabled(), edits);
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(open.page->form()->graphicsEffect());
    // The effect is there only when the page is read-only; an editable form has none, so the
    // pointer is null for it.
    QCOMPARE(dim != nullptr, !edits);
    if (edits)
        return;
    QCOMPARE(dim->opacity(), 0.6);
    // Inert: typing and the logo button do nothing.
    QVERIFY(!open.field("company_name")->lineEdit()->isEnabled());
    // The logo button sits in the disabled form, so the click must not even open the file dialog.
    click(open.page->logoCard()->changeButton());
    QCOMPARE(m_picker.asked, 0);
    if (!notifications)
        return;
    // Only the administrator without the right gets this far. The card has to work although the
    // form is disabled, so it cannot be part of it.
    click(open.child<QPushButton>("company_notifications_card"));
    QTRY_VERIFY(qobject_cast<ExternalNotificationSettingsPage*>(open.window.navigator.currentPage()));
    // Opening the page is not enough: its settings must load for this user as well.
    QTRY_VERIFY(static_cast<ExternalNotificationSettingsPage*>(open.window.navigator.currentPage())
                    ->form()
                    ->isVisible());
}

// The label depends on the sector alone; the catalogue card needs both the exact code FOOD and the
// role of root.
void TestCompanySettingsPage::sectorsAndTheCatalogueCard_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("sector");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("onboarding");
    QTest::newRow("food, root") << QStringLiteral("root") << QStringLiteral("ROLE_ROOT")
                                << QStringLiteral("FOOD") << QStringLiteral("Magasin alimentaire") << true;
    QTest::newRow("food, administrator")
        << QStringLiteral("admin") << QStringLiteral("ROLE_ADMIN") << QStringLiteral("FOOD")
        << QStringLiteral("Magasin alimentaire") << false;
    // Codes are compared with their case: "food" is an unknown code, shown as it is, and it brings
    // no card.
    QTest::newRow("lower-case food, root") << QStringLiteral("root") << QStringLiteral("ROLE_ROOT")
                                           << QStringLiteral("food") << QStringLiteral("food") << false;
    QTest::newRow("real estate") << QStringLiteral("root") << QStringLiteral("ROLE_ROOT")
                                 << QStringLiteral("REAL_ESTATE") << QStringLiteral("Promotion immobilière")
                                 << false;
    // A code without a translation is shown raw, so the user sees something that can be reported
    // and not an empty field.
    QTest::newRow("unknown code") << QStringLiteral("admin") << QStringLiteral("ROLE_ADMIN")
                                  << QStringLiteral("BAKERY") << QStringLiteral("BAKERY") << false;
    QTest::newRow("none") << QStringLiteral("admin") << QStringLiteral("ROLE_ADMIN") << QString()
                          << QStringLiteral("—") << false;
}

void TestCompanySettingsPage::sectorsAndTheCatalogueCard()
{
    QFETCH(QString, user);
    QFETCH(QString, role);
    QFETCH(QString, sector);
    QFETCH(QString, label);
    QFETCH(bool, onboarding);
    signIn(user, role);
    // The company code is emptied as well, to see the dash that replaces a missing value.
    amend({ { "sectorType", sector }, { "codeCompany", "" } });
    CompanyPage open(*m_f);
    QTRY_VERIFY(open.ready());
    QCoreApplication::processEvents();
    // The field is read-only and displays a label. The label must not be mistaken for the code,
    // which is what the server stores.
    QCOMPARE(open.field("company_sector")->text(), label);
    QCOMPARE(open.field("company_code")->text(), QStringLiteral("—"));
    QVERIFY(open.field("company_sector")->isReadOnly());
    QCOMPARE(open.child<QFrame>("referenceCatalogOnboarding")->isVisible(), onboarding);
    // Only the food shop seen by root goes on: the other rows have no card to press.
    if (!onboarding)
        return;
    // Both of root's ways lead to the catalogue's page.
    m_f->navigation.routes().registerRoute(
        QString::fromLatin1(kReferenceCatalogAdminRoute), [](const QVariantMap&) -> std::unique_ptr<QWidget> {
            // A plain label takes the place of the real catalogue page. The test is about reaching
            // the route, and the object name is how the arrival is recognised.
            auto page = std::make_unique<QLabel>(QStringLiteral("catalogue"));
            page->setObjectName(QStringLiteral("catalogueStub"));
            return page;
        });
    click(open.child<QPushButton>("referenceCatalogPrepare"));
    QTRY_COMPARE(open.window.navigator.currentPage()->objectName(), QStringLiteral("catalogueStub"));
    // Back to the company page, so that the second way starts from the same place as the first.
    open.window.navigator.pop();
    QTRY_COMPARE(open.window.navigator.currentPage(), open.page);
    click(open.child<QToolButton>("company_catalogue"));
    QTRY_COMPARE(open.window.navigator.currentPage()->objectName(), QStringLiteral("catalogueStub"));
}

void TestCompanySettingsPage::theCardsOpenTheirPages()
{
    CompanyPage open(*m_f);
    QTRY_VERIFY(open.ready());
    QCOMPARE(labelText(open.child<QPushButton>("company_cost_card"), "settingsLinkCardSubtitle"),
        QStringLiteral("PMP, dernier achat ou coût standard"));
    auto* card = open.child<QPushButton>("company_cost_card");
    // The card is a button, so focus and the space bar must do what a click does.
    card->setFocus();
    QTest::keyClick(card, Qt::Key_Space); // reached and pressed from the keyboard
    QTRY_VERIFY(qobject_cast<ProfitabilitySettingsPage*>(open.window.navigator.currentPage()));
    // The cost page covers the company page; it has to be left before the next card can be
    // clicked.
    open.window.navigator.pop();
    click(open.child<QPushButton>("company_notifications_card"));
    QTRY_VERIFY(qobject_cast<ExternalNotificationSettingsPage*>(open.window.navigator.currentPage()));
}

void TestCompanySettingsPage::refreshDropsWhatWasTypedAndAFailedLoadRetries()
{
    // Set before the page opens, so that the very first load meets it.
    m_f->server.faults().add(standin::Fault {
        .method = "GET", .path = kCurrent, .kind = standin::FaultKind::status, .status = 503 });
    CompanyPage open(*m_f);
    QTRY_COMPARE(open.page->errorText(), QStringLiteral("Erreur : ") + standin::Fault::statusDetail(503));
    // The fault was used up by the first load, so the retry reaches the real company.
    click(open.child<QPushButton>("company_retry"));
    QTRY_VERIFY(open.ready());
    QCOMPARE(open.field("company_name")->text(), standin::demo::companyName.toString());

    open.type("company_name", QStringLiteral("Tapé"));
    // Typing the country also sets a proposed zone, so the refresh has two things to drop: the
    // text and the zone it led to.
    open.type("company_country", QStringLiteral("TN"));
    click(open.child<QToolButton>("company_refresh"));
    QTRY_COMPARE(open.field("company_name")->text(), standin::demo::companyName.toString());
    QTRY_VERIFY(open.ready());
    QCOMPARE(open.field("company_country")->text(), QString());
    // If the proposal survived the refresh, the next save would send a zone that nobody sees a
    // reason for.
    QCOMPARE(open.page->timezoneField()->zone(), std::nullopt);
    // The failed load, the retry and the refresh.
    QCOMPARE(m_f->server.requestsTo(kCurrent, "GET").size(), 3);
}

void TestCompanySettingsPage::theCostMethodIsReadOnce_data()
{
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("checked");
    QTest::newRow("missing") << QJsonObject {} << QStringLiteral("PMP");
    // Codes are compared with their case, so a lower-case one is unknown and falls back to PMP.
    QTest::newRow("lower case") << QJsonObject { { "profitabilityCostBasis", "last_purchase" } }
                                << QStringLiteral("PMP");
    // A number does not raise an error either. This setting is read more tolerantly than the
    // external notifications.
    QTest::newRow("a number") << QJsonObject { { "profitabilityCostBasis", 1 } } << QStringLiteral("PMP");
    QTest::newRow("standard cost") << QJsonObject { { "profitabilityCostBasis", "STANDARD_COST" } }
                                   << QStringLiteral("Coût standard");
}

void TestCompanySettingsPage::theCostMethodIsReadOnce()
{
    QFETCH(QJsonObject, answer);
    QFETCH(QString, checked);
    m_f->server.answerWith("GET", kProfitability, standin::Answer::json(200, answer));
    Open<ProfitabilitySettingsPage> open(*m_f);
    QTRY_VERIFY(open.ready());
    QCOMPARE(open.page->findChild<QRadioButton*>("profitability_PMP")->text(), QStringLiteral("PMP"));
    // Collects the checked buttons instead of testing the expected one, so a page with none or two
    // checked fails as well.
    QList<QRadioButton*> on;
    for (QRadioButton* radio : open.page->findChildren<QRadioButton*>())
        if (radio->isChecked())
            on.append(radio);
    QCOMPARE(on.size(), 1);
    QCOMPARE(on.first()->text(), checked);
}

void TestCompanySettingsPage::aChosenCostMethodIsSavedAndShownAgain()
{
    {
        // The inner block closes this page before the second one opens; with both open the setting
        // would stay in memory and not be read again.
        Open<ProfitabilitySettingsPage> open(*m_f);
        QTRY_VERIFY(open.ready());
        QVERIFY(open.page->findChild<QRadioButton*>("profitability_PMP")->isChecked());
        click(open.page->findChild<QRadioButton*>("profitability_LAST_PURCHASE"));
        // The choice is held by the page until it is saved; nothing has been sent at this point.
        QCOMPARE(open.page->chosen(), ProfitabilityCostBasis::LAST_PURCHASE);
        auto* save = open.child<BusyButton>("profitability_save");
        click(save);
        // Looked at before the event loop runs again, so the answer cannot have arrived yet.
        QVERIFY(!save->isEnabled()); // while the request runs
        QVERIFY(save->isBusy());
        QTRY_COMPARE(open.snackbar(), QStringLiteral("Méthode de coût enregistrée."));
        QVERIFY(save->isEnabled());
        QCOMPARE(lastPut(kProfitability), (QJsonObject { { "profitabilityCostBasis", "LAST_PURCHASE" } }));
        // Asked again after the save; the choice on the page stays.
        QTRY_COMPARE(m_f->server.requestsTo(kProfitability, "GET").size(), 2);
        // The second read brings a new value into the page, which must not reset the button the
        // user pressed.
        QVERIFY(open.page->findChild<QRadioButton*>("profitability_LAST_PURCHASE")->isChecked());
    }
    // Lets the setting be dropped together with its closed page, so that the next page asks the
    // server.
    QCoreApplication::processEvents();
    Open<ProfitabilitySettingsPage> again(*m_f);
    QTRY_VERIFY(again.ready());
    QVERIFY(again.page->findChild<QRadioButton*>("profitability_LAST_PURCHASE")->isChecked());
}

void TestCompanySettingsPage::aFailedCostSaveSaysSoAndKeepsTheChoice()
{
    {
        Open<ProfitabilitySettingsPage> open(*m_f);
        QTRY_VERIFY(open.ready());
        click(open.page->findChild<QRadioButton*>("profitability_STANDARD_COST"));
        // Replaces the route altogether, so the setting stays as it was and the read-back finds
        // the old method.
        m_f->server.answerWith("PUT", kProfitability,
            standin::Answer::problem(500, "Internal Server Error", "Base indisponible.", {}, kProfitability));
        click(open.child<QPushButton>("profitability_save"));
        // A 5xx may come after the write: the setting is read back, found unchanged.
        QTRY_COMPARE(open.snackbar(),
            QStringLiteral("Base indisponible. L'enregistrement n'est pas confirmé : réessayez, ce ne sera "
                           "pas fait deux fois."));
        QVERIFY(open.child<QPushButton>("profitability_save")->isEnabled());
        QVERIFY(open.page->findChild<QRadioButton*>("profitability_STANDARD_COST")->isChecked());
        // One read for the load and one to check whether the failed save was stored after all.
        QCOMPARE(m_f->server.requestsTo(kProfitability, "GET").size(), 2);
    }
    QCoreApplication::processEvents(); // the setting goes with its last page, and is read again

    m_f->server.answerWith(
        "GET", kProfitability, standin::Answer::problem(503, "Service Unavailable", "Indisponible."));
    Open<ProfitabilitySettingsPage> failed(*m_f);
    // The page shows a sentence of its own; the server's "Indisponible." does not appear in it.
    QTRY_COMPARE(failed.page->errorText(), QStringLiteral("Impossible de charger la méthode de coût."));
}

void TestCompanySettingsPage::notificationsNeedAChannelWhenOn()
{
    Open<ExternalNotificationSettingsPage> open(*m_f);
    QTRY_VERIFY(open.ready());
    auto* enabled = open.child<QCheckBox>("notifications_enabled");
    QVERIFY(!enabled->isChecked());
    QVERIFY(open.child<QLabel>("notifications_off_note")->isVisible());
    // The users come from a request of their own, so the list can appear later than the form.
    QTRY_VERIFY(open.child<QComboBox>("notifications_responsible")->isVisible());
    QCOMPARE(open.child<QComboBox>("notifications_responsible")->currentText(), QStringLiteral("Aucun"));
    // The click is placed near the left edge because a check box reacts on its box and label only,
    // and the centre of a wide one can lie beyond them.
    QTest::mouseClick(enabled, Qt::LeftButton, {}, QPoint(10, enabled->height() / 2));
    QVERIFY(enabled->isChecked());
    QVERIFY(!open.child<QLabel>("notifications_off_note")->isVisible());
    // Blanks are no channel: the chat is trimmed before the rule is applied.
    open.type("notifications_telegram", QStringLiteral("   "));
    click(open.child<QPushButton>("notifications_save"));
    QCOMPARE(
        open.snackbar(), QStringLiteral("Configurez au moins un canal avant d’activer les notifications."));
    // Lets a request sent by mistake reach the log before the log is checked.
    QCoreApplication::processEvents();
    QVERIFY(m_f->server.requestsTo(kNotifications, "PUT").isEmpty());

    // There is now an address, so the rule about channels is met and the check of its form is what
    // stops the save.
    open.type("notifications_email", QStringLiteral("alerte@boutique"));
    click(open.child<QPushButton>("notifications_save"));
    QCOMPARE(open.field("notifications_email")->errorText(), QStringLiteral("Email invalide"));
    QCoreApplication::processEvents();
    QVERIFY(m_f->server.requestsTo(kNotifications, "PUT").isEmpty());
}

// The last column is the exact body expected, with nothing left out: a missing user is null,
// missing texts are empty.
void TestCompanySettingsPage::notificationsSendWhatIsTyped_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("user"); // the entry chosen
    QTest::addColumn<QString>("chat");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QJsonObject>("sent");
    // One channel is enough, and the chat loses its blanks on the way: " -100123 " is sent as
    // "-100123".
    QTest::newRow("only a Telegram chat")
        << true << QStringLiteral("Aucun") << QStringLiteral(" -100123 ") << QString()
        << QJsonObject { { "externalNotificationsEnabled", true }, { "responsibleUserId", QJsonValue() },
               { "telegramChatId", "-100123" }, { "alertEmail", "" } };
    // The rule about channels holds only while the switch is on.
    QTest::newRow("off and empty") << false << QStringLiteral("Aucun") << QString() << QString()
                                   << QJsonObject { { "externalNotificationsEnabled", false },
                                          { "responsibleUserId", QJsonValue() }, { "telegramChatId", "" },
                                          { "alertEmail", "" } };
    // A responsible user counts as a channel, even without a chat or an address.
    QTest::newRow("only a user") << true << QStringLiteral("gerant") << QString() << QString()
                                 << QJsonObject { { "externalNotificationsEnabled", true },
                                        { "responsibleUserId", 5 }, { "telegramChatId", "" },
                                        { "alertEmail", "" } };
    QTest::newRow("an address, trimmed")
        << true << QStringLiteral("Aucun") << QString() << QStringLiteral("  alertes@boutique.tn ")
        << QJsonObject { { "externalNotificationsEnabled", true }, { "responsibleUserId", QJsonValue() },
               { "telegramChatId", "" }, { "alertEmail", "alertes@boutique.tn" } };
}

void TestCompanySettingsPage::notificationsSendWhatIsTyped()
{
    QFETCH(bool, on);
    QFETCH(QString, user);
    QFETCH(QString, chat);
    QFETCH(QString, email);
    QFETCH(QJsonObject, sent);
    Open<ExternalNotificationSettingsPage> open(*m_f);
    QTRY_VERIFY(open.ready());
    QTRY_VERIFY(open.child<QComboBox>("notifications_responsible")->isVisible());
    QComboBox* users = open.child<QComboBox>("notifications_responsible");
    QVERIFY(users->findText(standin::demo::blockedUser.toString()) < 0); // a blocked user is not offered
    // setChecked() is enough here, as the click on the box has a test of its own.
    open.child<QCheckBox>("notifications_enabled")->setChecked(on);
    // Choosing "Aucun" when it is already current still reports a choice, because the helper emits
    // the signal itself.
    choose(users, user);
    open.type("notifications_telegram", chat);
    open.type("notifications_email", email);
    click(open.child<QPushButton>("notifications_save"));
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Notifications externes enregistrées."));
    // Compared as a whole, so an additional key would fail the row too.
    QCOMPARE(lastPut(kNotifications), sent);
    // Read again, and what is typed stays as typed.
    QTRY_COMPARE(m_f->server.requestsTo(kNotifications, "GET").size(), 2);
    // What was sent is trimmed but the field is not rewritten, even after the settings have been
    // read again.
    QCOMPARE(open.field("notifications_telegram")->text(), chat);
    QVERIFY(open.ready());
}

void TestCompanySettingsPage::aStoredUserNotListedIsKept()
{
    // Blocked users are left out of the list, so storing this one's id gives a setting with no
    // entry to show it.
    const qint64 blocked = m_f->server.store().user(kTenant, standin::demo::blockedUser.toString())->id;
    book().setNotifications(kTenant,
        { { "externalNotificationsEnabled", true }, { "responsibleUserId", blocked },
            { "telegramChatId", "" }, { "alertEmail", "" } });
    Open<ExternalNotificationSettingsPage> open(*m_f);
    QTRY_VERIFY(open.ready());
    QTRY_VERIFY(open.child<QComboBox>("notifications_responsible")->isVisible());
    QComboBox* users = open.child<QComboBox>("notifications_responsible");
    // The list can only say "Aucun", while the page still holds the stored id. Reading the user
    // from the list when saving would erase it unnoticed.
    QCOMPARE(users->currentText(), QStringLiteral("Aucun"));
    QCOMPARE(open.page->responsibleUserId(), blocked);
    click(open.child<QPushButton>("notifications_save"));
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Notifications externes enregistrées."));
    QCOMPARE(lastPut(kNotifications).value("responsibleUserId").toInteger(), blocked);
    // Choosing "Aucun" is a choice: no one then.
    choose(users, QStringLiteral("gerant"));
    // Another entry is chosen first, so that going back to "Aucun" is plainly the user's act.
    choose(users, QStringLiteral("Aucun"));
    // The switch is on and the user was the only channel. Without this chat the page would refuse
    // the save.
    open.type("notifications_telegram", QStringLiteral("-1"));
    click(open.child<QPushButton>("notifications_save"));
    // Waits for the second request, not for the message: the same text is already there from the
    // first save.
    QTRY_COMPARE(m_f->server.requestsTo(kNotifications, "PUT").size(), 2);
    QVERIFY(lastPut(kNotifications).value("responsibleUserId").isNull());
}

void TestCompanySettingsPage::unreadableOrUnavailableNotificationData()
{
    // Only the list of users fails; the settings themselves still load.
    m_f->server.answerWith("POST", QStringLiteral("/api/users/search"),
        standin::Answer::problem(503, "Service Unavailable", "Annuaire indisponible."));
    {
        Open<ExternalNotificationSettingsPage> open(*m_f);
        QTRY_VERIFY(open.ready());
        QTRY_COMPARE(labelText(open.page, "notifications_users_error"),
            QStringLiteral("Utilisateurs indisponibles : Annuaire indisponible."));
        // The list is hidden and replaced by the error, so that an empty list is not taken for a
        // company without users.
        QVERIFY(!open.child<QComboBox>("notifications_responsible")->isVisible());
        // A value to save, to show that the missing users do not hold up the rest.
        open.type("notifications_telegram", QStringLiteral("-42"));
        click(open.child<QPushButton>("notifications_save")); // the rest of the form still works
        QTRY_COMPARE(open.snackbar(), QStringLiteral("Notifications externes enregistrées."));
    }
    // The settings of the closed page are dropped here; otherwise the prepared answer below would
    // not be asked for.
    QCoreApplication::processEvents();
    m_f->server.answerWith("GET", kNotifications,
        standin::Answer::json(200, QJsonObject { { "externalNotificationsEnabled", "true" } }));
    // The switch arrives as a text, which the strict reader refuses. The user gets a general
    // sentence and not the details of the type.
    Open<ExternalNotificationSettingsPage> unreadable(*m_f);
    QTRY_COMPARE(
        unreadable.page->errorText(), QStringLiteral("Erreur : La réponse du serveur est illisible."));
}

void TestCompanySettingsPage::aFailedNotificationSaveKeepsTheForm()
{
    Open<ExternalNotificationSettingsPage> open(*m_f);
    QTRY_VERIFY(open.ready());
    open.type("notifications_email", QStringLiteral("alertes@boutique.tn"));
    m_f->server.answerWith("PUT", kNotifications,
        standin::Answer::problem(500, "Internal Server Error", "Base indisponible.", {}, kNotifications));
    click(open.child<QPushButton>("notifications_save"));
    // A 5xx may come after the write: the settings are read back, found unchanged.
    QTRY_COMPARE(open.snackbar(),
        QStringLiteral("Base indisponible. L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas "
                       "fait deux fois."));
    QVERIFY(open.child<QPushButton>("notifications_save")->isEnabled());
    // The address stays in its field, so the retry needs one click and no typing.
    QCOMPARE(open.field("notifications_email")->text(), QStringLiteral("alertes@boutique.tn"));
    // One read for the load, one after the failure.
    QCOMPARE(m_f->server.requestsTo(kNotifications, "GET").size(), 2);
}

void TestCompanySettingsPage::aLostSaveIsReadBack_data()
{
    QTest::addColumn<QString>("page"); // "company", "cost", "notifications"
    QTest::addColumn<bool>("unread"); // the read-back fails too: the user presses again
    QTest::addColumn<bool>("changed"); // and changes the value before pressing again

    // Three pages with three cases each, nine rows. The pages share the expected behaviour, though
    // each has its own request and widgets.
    for (const char* page : { "company", "cost", "notifications" }) {
        QTest::addRow("%s, reset, read back saved", page) << QString::fromLatin1(page) << false << false;
        QTest::addRow("%s, reset and unread, pressed again", page)
            << QString::fromLatin1(page) << true << false;
        // A whole state set again: the page ends holding what was chosen last.
        QTest::addRow("%s, reset and unread, changed then pressed", page)
            << QString::fromLatin1(page) << true << true;
    }
}

// A save whose answer is lost is read back: the server holds it and the page says it is saved,
// never "réessayez" over a saved state; unread, it says it is not confirmed and the retry saves.
void TestCompanySettingsPage::aLostSaveIsReadBack()
{
    QFETCH(QString, page);
    QFETCH(bool, unread);
    QFETCH(bool, changed);
    const QString unconfirmed = QStringLiteral("La connexion au serveur a été coupée avant sa réponse. "
                                               "L'enregistrement n'est pas confirmé : réessayez, ce ne sera "
                                               "pas fait deux fois.");
    // Prepares the loss for one path: the PUT is cut, and on request the next GET fails too. Call
    // it after the page has loaded, or the load would use up the GET fault.
    const auto lose = [this, unread](const QString& path) {
        m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("PUT %1 reset").arg(path)));
        if (unread)
            m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("GET %1 status=502").arg(path)));
    };
    // Asks the server again through the client, so the comparison does not depend on what the page
    // believes. Use it after the save is over, when the faults are spent.
    const auto held
        = [this](const QString& path) { return awaitTask(m_f->client->getJson<QJsonObject>(path)); };
    if (page == u"company") {
        CompanyPage open(*m_f);
        QTRY_VERIFY(open.ready());
        open.type("company_city", QStringLiteral("Sousse"));
        lose(kCurrent);
        click(open.child<QPushButton>("company_save"));
        // When the read-back works there is nothing to press again: the first click alone must end
        // in the message of success.
        if (unread) {
            QTRY_COMPARE(open.snackbar(), unconfirmed);
            // The retry needs an enabled button, and the message can be there before the button
            // is.
            QTRY_VERIFY(open.child<QPushButton>("company_save")->isEnabled());
            if (changed)
                open.type("company_city", QStringLiteral("Monastir"));
            click(open.child<QPushButton>("company_save"));
        }
        const QString city = changed ? QStringLiteral("Monastir") : QStringLiteral("Sousse");
        QTRY_COMPARE(open.snackbar(), QStringLiteral("Société enregistrée."));
        // Compares the server first and the field next: both must hold the value chosen last.
        QCOMPARE(held(kCurrent).value("city").toString(), city);
        QCOMPARE(open.field("company_city")->text(), city);
    } else if (page == u"cost") {
        Open<ProfitabilitySettingsPage> open(*m_f);
        QTRY_VERIFY(open.ready());
        click(open.page->findChild<QRadioButton*>("profitability_LAST_PURCHASE"));
        // The choice is made before the loss is prepared, which is fine as choosing sends nothing.
        lose(kProfitability);
        click(open.child<QPushButton>("profitability_save"));
        if (unread) {
            QTRY_COMPARE(open.snackbar(), unconfirmed);
            QTRY_VERIFY(open.child<QPushButton>("profitability_save")->isEnabled());
            if (changed)
                click(open.page->findChild<QRadioButton*>("profitability_STANDARD_COST"));
            click(open.child<QPushButton>("profitability_save"));
        }
        const QString basis = changed ? QStringLiteral("STANDARD_COST") : QStringLiteral("LAST_PURCHASE");
        QTRY_COMPARE(open.snackbar(), QStringLiteral("Méthode de coût enregistrée."));
        QCOMPARE(held(kProfitability).value("profitabilityCostBasis").toString(), basis);
        // The buttons are named after the code they stand for, so the expected one can be found
        // from the value itself.
        QVERIFY(open.page->findChild<QRadioButton*>(QStringLiteral("profitability_") + basis)->isChecked());
    } else {
        Open<ExternalNotificationSettingsPage> open(*m_f);
        QTRY_VERIFY(open.ready());
        open.type("notifications_email", QStringLiteral("alertes@boutique.tn"));
        // The settings have been loaded by now, so the prepared GET fault is left for the
        // read-back.
        lose(kNotifications);
        click(open.child<QPushButton>("notifications_save"));
        if (unread) {
            QTRY_COMPARE(open.snackbar(), unconfirmed);
            QTRY_VERIFY(open.child<QPushButton>("notifications_save")->isEnabled());
            if (changed)
                open.type("notifications_email", QStringLiteral("caisse@boutique.tn"));
            click(open.child<QPushButton>("notifications_save"));
        }
        const QString email
            = changed ? QStringLiteral("caisse@boutique.tn") : QStringLiteral("alertes@boutique.tn");
        QTRY_COMPARE(open.snackbar(), QStringLiteral("Notifications externes enregistrées."));
        QCOMPARE(held(kNotifications).value("alertEmail").toString(), email);
        QCOMPARE(open.field("notifications_email")->text(), email);
    }
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

// Two things vary: whether the server may have stored the first file, and what the user does next
// (the same file, another one, or leaving the page in between).
void TestCompanySettingsPage::aLostLogoUploadIsReadBack_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("firstMessage"); // none: found by reading the company back
    QTest::addColumn<bool>("another"); // another file chosen for the second press
    QTest::addColumn<bool>("leave"); // the page left and opened again before the second press

    const QString unconfirmed
        = QStringLiteral("Le nouveau logo n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.");
    // Together these leave the outcome unknown: the answer to the upload is lost, and so is the
    // read that would have told.
    const QStringList unread { "POST /api/company/current/logo reset",
        "GET /api/company/current status=502" };
    // The first half tells what happened, the second what to do. The reset and the 503 differ in
    // the first half only.
    const QString lost
        = QStringLiteral("La connexion au serveur a été coupée avant sa réponse. ") + unconfirmed;
    const QString refused
        = QStringLiteral("Erreur 503 simulée par le serveur de démonstration. ") + unconfirmed;
    // The company can be read back and names a new logo, so one press is enough and no message
    // comes before the success.
    QTest::newRow("reset, read back stored")
        << QStringList { "POST /api/company/current/logo reset" } << QString() << false << false;
    QTest::newRow("reset and unread, the same file again") << unread << lost << false << false;
    // Here the read-back works but finds no new logo, so the upload is still unconfirmed.
    QTest::newRow("a 503 before the upload, the same file again")
        << QStringList { "POST /api/company/current/logo status=503" } << refused << false << false;
    // The first file goes again under its key (replayed, or stored now), then the one chosen
    // since replaces it under a key of its own.
    QTest::newRow("reset and unread, another file then") << unread << lost << true << false;
    QTest::newRow("a 503 before the upload, another file then")
        << QStringList { "POST /api/company/current/logo status=503" } << refused << true << false;
    QTest::newRow("reset and unread, the page left, the same file again") << unread << lost << false << true;
    QTest::newRow("a 503 before the upload, the page left, another file then")
        << QStringList { "POST /api/company/current/logo status=503" } << refused << true << true;
}

// A logo whose answer is lost is stored once and shown: found by reading the company back, or
// sent again under the same key when the same file is chosen again; another file chosen then
// replaces it, never sent under the first one's key.
void TestCompanySettingsPage::aLostLogoUploadIsReadBack()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    QFETCH(bool, another);
    QFETCH(bool, leave);
    // An optional lets the page be closed and opened again within the test; the window is built in
    // place.
    std::optional<CompanyPage> opened;
    opened.emplace(*m_f);
    CompanyPage* open = &*opened;
    // The company must be loaded before the faults go in, as one of them is meant for the
    // read-back.
    QTRY_VERIFY(open->ready());
    CompanyLogoCard* logo = open->page->logoCard();
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    const PickedFile file { QStringLiteral("logo.png"), pngBytes(Qt::red) };
    // Another name and another colour, so the two files differ in both header and content.
    const PickedFile other { QStringLiteral("logo-bleu.png"), pngBytes(Qt::blue) };
    m_picker.next = file;
    click(logo->changeButton());
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(open->snackbar(), firstMessage);
        QVERIFY(logo->changeButton()->isEnabled());
        // An unconfirmed logo is not shown, not even when the server may already hold it.
        QCOMPARE(logo->shown(), CompanyLogoCard::Shown::placeholder);
        if (leave) {
            m_f->server.faults().clear(); // the page reads the company again
            // What is known of the unconfirmed upload must outlive the page: the new page has to
            // send the first file under its old key.
            opened.reset();
            opened.emplace(*m_f);
            open = &*opened;
            QTRY_VERIFY(open->ready());
            // The old card was destroyed with its page, so the pointer has to be taken again.
            logo = open->page->logoCard();
        }
        m_picker.next = another ? other : file;
        click(logo->changeButton());
    }
    QTRY_COMPARE(open->snackbar(), QStringLiteral("Logo mis à jour."));
    // Read from the server, then compared with the controller and the card, so that the three
    // cannot disagree unnoticed.
    const QString stored = awaitTask(m_f->client->getJson<QJsonObject>(kCurrent)).value("logoKey").toString();
    QVERIFY(!stored.isEmpty());
    QCOMPARE(m_f->container->read(companySettingsControllerProvider).value()->logoKey, stored);
    QCOMPARE(logo->url(), m_f->server.baseUrl().toString() + stored);
    QTRY_COMPARE(logo->shown(), CompanyLogoCard::Shown::image);
    // The stored bytes decide which file has won. section() takes the part after the last slash:
    // "/files/a.png" gives "a.png".
    QCOMPARE(book().file(stored.section(u'/', -1))->bytes, (another ? other : file).bytes);
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kLogo, "POST");
    // Found by reading back: one upload. The same file again: two. Another file: three, namely the
    // lost one, the first file again under its key, and the new one.
    QCOMPARE(sent.size(), firstMessage.isEmpty() ? 1 : another ? 3 : 2);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // With a single upload the first is compared with itself; otherwise the second must be the
    // repeat of the first.
    QCOMPARE(
        sent.at(sent.size() > 1 ? 1 : 0).header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    // The whole body is the same, including the multipart boundary, so the repeat is the same
    // request and not one built anew.
    QCOMPARE(sent.at(sent.size() > 1 ? 1 : 0).body, sent.first().body);
    // The new file must have its own key, or the server could answer it with the result of the
    // first.
    if (another)
        QVERIFY(sent.last().header("Idempotency-Key") != sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestCompanySettingsPage::savesScreenshots()
{
    // Root and a food shop together bring up the catalogue button and its card, so the pictures
    // show the page with all its parts.
    signIn(QStringLiteral("root"), QStringLiteral("ROLE_ROOT"));
    amend({ { "sectorType", "FOOD" } });
    book().putFile(QStringLiteral("logo.png"), { pngBytes(QColor(0x00, 0x7C, 0xF0)), "image/png" });
    amend({ { "logoKey", "/files/logo.png" } });
    // Takes one picture in French and one in Arabic. A failing check returns from this function
    // only, so the remaining pictures are still attempted.
    const auto shoot = [](QWidget& window, const QString& name) {
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(saveShot(window, name + QStringLiteral("_fr.png")));
        applyUiLocale(QLocale(QLocale::Arabic));
        // Arabic turns the layout from right to left; the picture has to wait until the
        // application has followed.
        QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QVERIFY(saveShot(window, name + QStringLiteral("_ar.png")));
        // Back to French, because the tests compare French texts and the locale belongs to the
        // whole application.
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
        QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    };
    // A wide window and a narrow one, so that both arrangements of the pages are on record.
    for (const int width : { 1366, 480 }) {
        const QString suffix = QString::number(width);
        {
            CompanyPage open(*m_f, width);
            QTRY_VERIFY(open.ready());
            // Without this wait the picture could show the card before its logo has been read.
            QTRY_COMPARE(open.page->logoCard()->shown(), CompanyLogoCard::Shown::image);
            shoot(open.window.navigator, QStringLiteral("company_settings_") + suffix);
        }
        {
            Open<ProfitabilitySettingsPage> open(*m_f, width);
            QTRY_VERIFY(open.ready());
            shoot(open.window.navigator, QStringLiteral("profitability_settings_") + suffix);
        }
        {
            Open<ExternalNotificationSettingsPage> open(*m_f, width);
            QTRY_VERIFY(open.ready());
            // The users arrive after the form, and the picture should include their list.
            QTRY_VERIFY(open.child<QComboBox>("notifications_responsible")->isVisible());
            shoot(open.window.navigator, QStringLiteral("external_notifications_") + suffix);
        }
        // Lets the closed pages finish before the next width opens new ones.
        QCoreApplication::processEvents();
    }
    // The time-zone dialog, and the page scrolled to its end.
    CompanyPage open(*m_f);
    QTRY_VERIFY(open.ready());
    choose(open.page->timezoneField()->comboBox(), QStringLiteral("Autre (identifiant IANA)…"));
    // The dialog is a window of its own and is saved by itself, not as part of the navigator.
    QTRY_VERIFY(open.page->timezoneField()->otherDialog());
    QVERIFY(saveShot(
        *open.page->timezoneField()->otherDialog(), QStringLiteral("company_timezone_dialog_fr.png")));
    // Closed without a change, so that it does not cover the page or alter the zone in the last
    // picture.
    open.page->timezoneField()->otherDialog()->reject();
    auto* scroll = open.page->findChild<QScrollArea*>("company_scroll");
    // The lower part of the page lies outside the window's 768 pixels and appears only after
    // scrolling.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QVERIFY(saveShot(open.window.navigator, QStringLiteral("company_settings_end_fr.png")));
}

// With Qt Widgets in use this macro creates a QApplication, which the pages need. The moc code is
// included after it because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestCompanySettingsPage)
#include "test_company_settings_page.moc"
