// The users page, its creation dialog and the access dialog on the stand-in: what each shows for
// which rights, what a block, a creation, a save and a reset send, the field rules, the refusals
// that keep what was typed, the signed-in user's own context read again; and their screenshots.
#include "common/widgets/busy_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/ui_locale.h"
#include "core/network/dio_client.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/util/joined_fields.h"
#include "features/app_context/public/providers.h"
#include "features/company/users/presentation/access_profile_dialog.h"
#include "features/company/users/presentation/create_utilisateur_dialog.h"
#include "features/company/users/presentation/role_widgets.h"
#include "features/company/users/presentation/utilisateur_page.h"
#include "features/company/users/users_providers.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "standin/store.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// Drives the users page and its two dialogs with simulated clicks and key presses against a server
// whose answers, delays and faults each test sets, then checks both sides: the widgets, and the
// requests the server recorded. A test starts on a fresh AppFixture signed in as admin, puts its
// canned answers in place, builds an OpenPage on the fixture and waits with the QTRY macros, since
// loads and replies arrive through the event loop. Afterwards cleanup waits until the recorded
// requests are answered, leaving out those listed in m_cutShort.
const QString kSearch = QStringLiteral("/api/users/search");
// Counted by contextReads() to tell whether a change made the application ask again for the
// signed-in user's rights.
const QString kContext = QStringLiteral("/api/me/context");
const QString kRoles = QStringLiteral("/api/roles/assignable-with-permissions");

// Malformed text, or an array at the root, gives an empty object rather than an error, so a typo
// in a literal shows up later as an empty body or a failed comparison. The role list is an array
// and is therefore built without this helper.
QJsonObject parsed(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

// The permissions passed in are the only thing granted: modules and menu are empty, so a button
// seen on the page can come from nothing else in the context.
standin::Answer contextWith(const QStringList& permissions)
{
    return standin::Answer::json(200,
        QJsonObject { { "modules", QJsonArray {} }, { "menu", QJsonArray {} },
            { "permissions", QJsonArray::fromStringList(permissions) } });
}

// Replaces the field's content the way a user does: focus, select all, Backspace, then one key
// press per character. Key events, unlike setText, also make QLineEdit emit textEdited. An empty
// text simply clears the field, which is how the rows without an e-mail or a password are entered.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text) {
        // The character travels as the event's text under Qt::Key_unknown, so accents, blanks and
        // punctuation need no key code of their own. sendEvent delivers at once, so the field
        // holds the whole text when the helper returns.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
}

// Clicks 8 pixels from the left edge, halfway down, and not in the centre: a check box or radio
// button reacts on its indicator and label, and a layout may stretch the widget far beyond them.
// The button is dereferenced here, so a test must know that it exists before calling.
void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// One users page shown in a window, with the lookups the tests share. The window owns the page, so
// the plain page pointer is good for as long as the OpenPage lives. The fixture must outlive it,
// which holds because an OpenPage is local to a test function and cleanup resets the fixture only
// after that function has returned.
struct OpenPage {
    AppFixture& f;
    UtilisateurPage* page;
    NavigatorWindow window;

    // Members are initialised in the order they are declared, so page is built before window takes
    // ownership of it; moving window above page would hand over an unset pointer.
    explicit OpenPage(AppFixture& fixture, int width = 1366)
        : f(fixture)
        , page(new UtilisateurPage(*f.container))
        , window(std::unique_ptr<QWidget>(page), width)
    {
        // Gives the navigator the requested width and a height of 768, so that what fits on screen
        // is the same from one test to the next.
        window.navigator.resize(width, 768);
    }
    ListProbe probe() const { return ListProbe { *page->list() }; }
    // The rows shown and the signed-in user known (the rights follow).
    bool ready() const
    {
        // Rows and rights come from separate requests that may end in either order, so both are
        // required. A list without rows never counts as ready, hence a test serving an empty list
        // could not wait on this.
        return !page->list()->isLoading() && probe().rowCount() > 0
            && f.container->read(currentUserProvider).hasValue();
    }
    // Null when no row shows that name. The tests look the row up again for each check and do not
    // keep the widget across a reload.
    QWidget* rowOf(const QString& username) const
    {
        const int index = probe().rowOf(username);
        return index < 0 ? nullptr : probe().row(index);
    }
    // Gives an empty text when the row or its label is absent, so a QTRY_COMPARE running over a
    // reload goes on polling where a null pointer would crash.
    QString statusOf(const QString& username) const
    {
        QWidget* row = rowOf(username);
        QLabel* label = row ? row->findChild<QLabel*>("user_status_label") : nullptr;
        return label ? label->text() : QString();
    }
    // Looks the button up by object name inside the row. Null means either no such row or no such
    // button in it, which is how the tests tell an account that can be blocked (user_block) from
    // one that can be reactivated (user_reactivate).
    QToolButton* action(const QString& username, const char* name) const
    {
        QWidget* row = rowOf(username);
        return row ? row->findChild<QToolButton*>(QLatin1StringView(name)) : nullptr;
    }
    // Searches under the navigator, so it finds a dialog only if it is a descendant of it. A
    // dialog that is merely hidden is still found: waiting for a null result therefore waits until
    // the dialog is destroyed, not just closed.
    template <class D> D* dialog() const { return window.navigator.findChild<D*>(); }
    // Found by object name, because the question has no class of its own to search for.
    QDialog* confirmation() const { return window.navigator.findChild<QDialog*>("user_block_dialog"); }
    QString snackbar() const { return shownSnackbar(page); }
    // Counts what the server has received since the fixture was made, the first load included, so
    // a test compares it with a count taken earlier and not with a fixed number.
    int contextReads() const { return int(f.server.requestsTo(kContext, "GET").size()); }
};

} // namespace

// QTest runs each private slot as a test, with init before it and cleanup after it. A slot with a
// _data twin runs once per row, and each row gets its own init and cleanup, so rows share nothing
// through the fixture. A failing check returns from the slot and cleanup still runs.
class TestUsersPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set once for the whole run: the expected texts are in French, whatever the machine's
        // locale, and the title test compares colours and sizes with the theme applied here. The
        // screenshots test changes the locale and puts this one back at its end.
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        // A new fixture for each test or data row, so that recorded requests, canned answers,
        // pending faults and created accounts do not carry over and the exact counts below hold.
        m_f = std::make_unique<AppFixture>();
        m_f->signInAs(QStringLiteral("admin"), { QStringLiteral("ROLE_ADMIN") });
    }
    void cleanup()
    {
        // Every request answered, but those a reset cut short: they never will be.
        const bool settled = QTest::qWaitFor([&] {
            // Status 0 marks a request not answered yet. One cut by a fault keeps that status, so
            // a test that causes one must add its sequence to m_cutShort; otherwise this wait runs
            // to its timeout and the test fails here.
            return std::ranges::all_of(m_f->server.requests(),
                [this](const auto& r) { return r.status != 0 || m_cutShort.contains(r.sequence); });
        });
        // Everything is cleared before the result is checked, because a failing QVERIFY returns at
        // once: the next test must not inherit the old fixture, nor sequence numbers that would
        // excuse its own requests.
        m_cutShort.clear();
        // Replies already received reach their handlers while the objects they refer to still
        // exist.
        QCoreApplication::processEvents();
        m_f.reset();
        QVERIFY(settled);
    }

    void listsRolesAndStatusWithTheRightsActions();
    void withoutTheTwoRightsThereIsNoAddAndNoRowAction();
    void everyStatusShowsItsChipAndAction_data();
    void everyStatusShowsItsChipAndAction();
    void blockingAsksThenShowsBlockedOnceReloaded();
    void aChangeToOneselfReadsTheContextAgain_data();
    void aChangeToOneselfReadsTheContextAgain();
    void aRefusalIsSaidInWords();
    void namesReadAsTyped_data();
    void namesReadAsTyped();
    void aLostStatusChangeIsReadBack_data();
    void aLostStatusChangeIsReadBack();

    void theFormRulesHold_data();
    void theFormRulesHold();
    void aProfileIsChosenBeforeTheFieldRules();
    void tabFollowsTheDialogDown();
    void withoutCashierTheFirstRoleIsChosenAndItsRightsListed();
    void createsAndReloads();
    void aRefusedCreationKeepsEverythingTyped();
    void aLostAnswerCreatesOneAccount_data();
    void aLostAnswerCreatesOneAccount();
    void aFormChangedAfterALostAnswerMakesOneAccount_data();
    void aFormChangedAfterALostAnswerMakesOneAccount();
    void aReadBackOverLyingPagesGivesUpInWords_data();
    void aReadBackOverLyingPagesGivesUpInWords();
    void whileCreatingEverythingIsHeld();
    void thePasswordShowsAndHides();
    void theDialogsTitleReadsAsATitle();

    void aProfileOpensWithTheServersTicks();
    void theRolesAreOneTabStopAtTheCheckedOne();
    void allClearWithDefaultsIsCustomisedAtOnce();
    void tickingExactlyTheDefaultsIsNotCustomised();
    void aRoleChoiceReplacesTheTicks();
    void anUnknownRoleIsSavedUnchanged();
    void withoutARoleNothingSavesOrResets();
    void savingUnchangedSendsEverythingAndReloads();
    void aResetThenCancelReloadsTheList();
    void savingAndResettingHoldEachOther();
    void aFailedLoadOffersARetry();
    void aRefusedSaveKeepsTheTicks();
    void aLostAccessChangeIsReadBack_data();
    void aLostAccessChangeIsReadBack();

    void savesScreenshots();

private:
    // The page opened, its list loaded; for the dialogs, the access dialog of `username`.
    AccessProfileDialog* openAccess(OpenPage& open, const QString& username);
    // Returns once the dialog exists, which may be before its roles are loaded.
    CreateUtilisateurDialog* openCreate(OpenPage& open);
    // Must be called before the access dialog opens. The modules in the JSON decide which
    // permission boxes there are.
    void answerProfile(qint64 userId, const QByteArray& json);
    // Owned here and replaced in init; a pointer into it is of no use after cleanup.
    std::unique_ptr<AppFixture> m_f;
    // Sequence numbers of requests whose connection a fault cuts before the answer. The tests fill
    // the list, cleanup reads it and empties it.
    QList<quint64> m_cutShort;
};

// Goes from the row's button to a loaded dialog, or returns null when a wait runs out, so each
// caller checks the result. QVERIFY cannot be used inside, as it returns without a value. A test
// whose profile fails to load cannot go through here, because the role list would not appear.
AccessProfileDialog* TestUsersPage::openAccess(OpenPage& open, const QString& username)
{
    if (!QTest::qWaitFor([&] { return open.ready() && open.action(username, "user_edit_access"); }))
        return nullptr;
    click(open.action(username, "user_edit_access"));
    AccessProfileDialog* dialog = open.dialog<AccessProfileDialog>();
    // Only the loading is waited for: the dialog itself must exist as soon as the click returns,
    // so the page has to open it without blocking in a nested event loop. roleList() can still be
    // null at this point, hence the check before isVisible().
    if (!dialog
        || !QTest::qWaitFor([dialog] { return dialog->roleList() && dialog->roleList()->isVisible(); }))
        return nullptr;
    return dialog;
}

// Waits for the rights as well as the rows, since the add button shows only with the right to use
// it. Callers then wait for selectedRole() to be filled before they submit: the roles arrive
// later, and without one the submit stops before the field rules.
CreateUtilisateurDialog* TestUsersPage::openCreate(OpenPage& open)
{
    if (!QTest::qWaitFor([&] {
            auto* add = open.page->findChild<QPushButton*>("generic_list_add");
            return open.ready() && add && add->isVisible();
        }))
        return nullptr;
    click(open.page->findChild<QPushButton*>("generic_list_add"));
    // Null if the click did not build the dialog there and then, which the callers catch with
    // QVERIFY.
    return open.dialog<CreateUtilisateurDialog>();
}

void TestUsersPage::answerProfile(qint64 userId, const QByteArray& json)
{
    // Takes the place of the server's own profile for that user until removeRoute or the end of
    // the test.
    m_f->server.answerWith("GET", QStringLiteral("/api/users/%1/access-profile").arg(userId),
        standin::Answer::json(200, parsed(json)));
}

void TestUsersPage::listsRolesAndStatusWithTheRightsActions()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready());
    // The buttons are waited for on their own, since ready() promises rows and a known user, not
    // that the rows already carry their actions.
    QTRY_VERIFY(open.action(QStringLiteral("admin"), "user_edit_access"));
    QCOMPARE(open.probe().cells(open.probe().rowOf(QStringLiteral("admin"))),
        (QStringList { QStringLiteral("admin"), QStringLiteral("admin@boutique-demo.example"),
            QStringLiteral("Administrateur") }));
    // The list names a role that the access dialog does not offer among its three profiles.
    QCOMPARE(open.probe().cells(open.probe().rowOf(QStringLiteral("root"))).value(2),
        QStringLiteral("Super administrateur"));
    // A role without a French name shows its code as the server sent it, so the cell is not left
    // blank.
    QCOMPARE(open.probe().cells(open.probe().rowOf(QStringLiteral("achats"))).value(2),
        QStringLiteral("PURCHASING"));
    QCOMPARE(open.statusOf(QStringLiteral("caissier")), QStringLiteral("Actif"));
    QVERIFY(open.page->findChild<QPushButton*>("generic_list_add")->isVisible());
    // The search filters the loaded page by name.
    open.probe().type(QStringLiteral("CAISS"));
    // Typed in capitals while the account is named in small letters, so the match has to ignore
    // case. Two of the loaded records answer to it.
    QTRY_COMPARE(open.page->list()->visibleRecordCount(), 2);
}

void TestUsersPage::withoutTheTwoRightsThereIsNoAddAndNoRowAction()
{
    // USER_VIEW stands for a user who may look and nothing more: the list must still load, so what
    // is missing below is missing for want of rights and not because the page stayed empty.
    m_f->server.answerWith("GET", kContext, contextWith({ QStringLiteral("USER_VIEW") }));
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready());
    // The checks that follow look for absence, which a page not yet finished would also satisfy;
    // one more pass lets a button that is due be built first.
    QCoreApplication::processEvents();
    auto* add = open.page->findChild<QPushButton*>("generic_list_add");
    // The add button may be absent or just hidden. The row actions are held to more: no such
    // widget may exist at all.
    QVERIFY(!add || !add->isVisible());
    QVERIFY(open.page->findChildren<QWidget*>("user_row_actions").isEmpty());
    QCOMPARE(open.statusOf(QStringLiteral("admin")), QStringLiteral("Actif"));
}

void TestUsersPage::everyStatusShowsItsChipAndAction_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("action");
    QTest::newRow("active") << QStringLiteral("ACTIVE") << QStringLiteral("Actif")
                            << QStringLiteral("user_block");
    QTest::newRow("blocked") << QStringLiteral("BLOCKED") << QStringLiteral("Bloqué")
                             << QStringLiteral("user_reactivate");
    // A status the page has no chip for reads as active and offers blocking, so such an account
    // can still be shut out.
    QTest::newRow("another") << QStringLiteral("LOCKED") << QStringLiteral("Actif")
                             << QStringLiteral("user_block");
}

void TestUsersPage::everyStatusShowsItsChipAndAction()
{
    QFETCH(QString, status);
    QFETCH(QString, label);
    QFETCH(QString, action);
    // Answers the list's searches with a single account that has no e-mail and no roles, so the
    // row must also cope with those fields missing.
    m_f->server.answerWith("POST", kSearch,
        standin::Answer::json(200,
            QJsonObject { { "content",
                QJsonArray {
                    QJsonObject { { "id", 9 }, { "username", "karim" }, { "accountStatus", status } } } } }));
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready());
    QTRY_VERIFY(open.action(QStringLiteral("karim"), qPrintable(action)));
    QCOMPARE(open.statusOf(QStringLiteral("karim")), label);
    // The tooltip follows the action offered, not the status text: the LOCKED row, which offers
    // blocking, must also say so.
    QCOMPARE(open.action(QStringLiteral("karim"), qPrintable(action))->toolTip(),
        action == u"user_block" ? QStringLiteral("Bloquer l'accès") : QStringLiteral("Réactiver l'accès"));
    QCOMPARE(open.action(QStringLiteral("karim"), "user_edit_access")->toolTip(),
        QStringLiteral("Modifier l'accès"));
}

void TestUsersPage::blockingAsksThenShowsBlockedOnceReloaded()
{
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready() && open.action(QStringLiteral("caissier"), "user_block"));
    click(open.action(QStringLiteral("caissier"), "user_block"));
    QTRY_VERIFY(open.confirmation());
    QCOMPARE(open.confirmation()->windowTitle(), QStringLiteral("Bloquer l'accès de caissier ?"));
    QCOMPARE(open.confirmation()->findChild<QLabel*>("user_block_dialog_text")->text(),
        QStringLiteral("Il ne pourra plus se connecter ni utiliser sa session actuelle."));
    // The question is first declined, to show that opening it sends nothing by itself.
    click(open.confirmation()->findChild<QPushButton*>("user_block_dialog_cancel"));
    // A request sent by mistake could leave on a later pass of the event loop, so one is run
    // before its absence is checked.
    QCoreApplication::processEvents();
    QVERIFY(m_f->server.requestsTo(QStringLiteral("/api/users/2/status"), "PATCH").isEmpty());

    click(open.action(QStringLiteral("caissier"), "user_block"));
    QTRY_VERIFY(open.confirmation());
    click(open.confirmation()->findChild<QPushButton*>("user_block_dialog_confirm"));
    // The new status shows once the list has been read again after the change, hence the wait.
    QTRY_COMPARE(open.statusOf(QStringLiteral("caissier")), QStringLiteral("Bloqué"));
    QVERIFY(open.action(QStringLiteral("caissier"), "user_reactivate"));
    QCOMPARE(open.snackbar(), QStringLiteral("Accès de caissier bloqué."));

    // Reactivating asks nothing.
    click(open.action(QStringLiteral("caissier"), "user_reactivate"));
    QTRY_COMPARE(open.statusOf(QStringLiteral("caissier")), QStringLiteral("Actif"));
    QCOMPARE(open.snackbar(), QStringLiteral("Accès de caissier réactivé."));
    const QList<standin::HttpRequest> sent
        = m_f->server.requestsTo(QStringLiteral("/api/users/2/status"), "PATCH");
    // Two requests for three clicks on a row action: the declined question sent none, the
    // confirmed block one, and the reactivation one without asking.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().jsonObject(), parsed(R"({"status":"ACTIVE"})"));
}

void TestUsersPage::aChangeToOneselfReadsTheContextAgain_data()
{
    QTest::addColumn<QString>("signedIn");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<bool>("readsAgain");
    // The session holds ADMIN and the row says admin: user names are compared without regard to
    // case, so this counts as oneself.
    QTest::newRow("oneself, another case") << QStringLiteral("ADMIN") << QStringLiteral("admin") << true;
    QTest::newRow("someone else") << QStringLiteral("admin") << QStringLiteral("caissier") << false;
    // With no name stored nobody can be recognised as oneself, so the context is not read again
    // even though the account changed is the one the fixture signed in with.
    QTest::newRow("signed-in user unknown") << QString() << QStringLiteral("admin") << false;
}

void TestUsersPage::aChangeToOneselfReadsTheContextAgain()
{
    QFETCH(QString, signedIn);
    QFETCH(QString, changed);
    QFETCH(bool, readsAgain);
    // Only the stored name is replaced, and before the page opens; nobody is signed in anew.
    m_f->preferences.setString(SessionService::kUsername, signedIn);
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready() && open.action(changed, "user_block"));
    // The first read belongs to opening the page. Taking the count before it arrived would make it
    // pass for the read under test.
    QTRY_VERIFY(open.contextReads() > 0);
    const int before = open.contextReads();
    click(open.action(changed, "user_block"));
    QTRY_VERIFY(open.confirmation());
    click(open.confirmation()->findChild<QPushButton*>("user_block_dialog_confirm"));
    // The message comes once the change is done, so the count below is looked at after the change
    // and not while it is still on its way.
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Accès de %1 bloqué.").arg(changed));
    QTRY_COMPARE(open.contextReads(), before + (readsAgain ? 1 : 0));
}

void TestUsersPage::namesReadAsTyped_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("shown");
    // U+202E opens a right-to-left override that nothing closes; left in place, it would also turn
    // round the words that follow the name in the question. Only the control character goes: the
    // blank after it stays.
    QTest::newRow("an override left open")
        << QStringLiteral("Mehdi\u202e Hammami") << QStringLiteral("Mehdi Hammami");
    // Opening and closing isolates and an embedding, some of them inside a word: Ham and mami must
    // come out joined, so a control character is removed and not replaced by a blank.
    QTest::newRow("isolates and an embedding")
        << QStringLiteral("\u2066Mehdi\u2069 \u2067Ham\u2068mami\u202b") << QStringLiteral("Mehdi Hammami");
    // If a cell or the title took the name for rich text, the tags would disappear and the name
    // would turn bold.
    QTest::newRow("markup stays characters")
        << QStringLiteral("<b>Mehdi</b>") << QStringLiteral("<b>Mehdi</b>");
    // The control character comes after 10,000 letters, so it has to be found however far along it
    // is, and the letters must all come back: nothing of the name is cut off in the text itself.
    const QString word(10'000, QLatin1Char('m'));
    QTest::newRow("a word of 10,000 characters") << word + QChar(0x202e) << word;
}

// A user's name and address show as typed in the list and in the question that names them.
void TestUsersPage::namesReadAsTyped()
{
    QFETCH(QString, sent);
    QFETCH(QString, shown);
    const QString email = sent + QStringLiteral("@exemple.tn");
    m_f->server.answerWith("POST", kSearch,
        standin::Answer::json(200,
            QJsonObject { { "content",
                QJsonArray { QJsonObject { { "id", 9 }, { "username", sent }, { "email", email },
                    { "accountStatus", "ACTIVE" } } } } }));
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready());
    QCOMPARE(open.probe().cells(0).value(0), shown);
    // The expected address comes from shownField, a helper of the application, so the next line
    // looks for U+202E directly and the check does not rest on the helper alone.
    QCOMPARE(open.probe().cells(0).value(1), shownField(email));
    QVERIFY(!open.probe().cells(0).value(1).contains(QChar(0x202e)));
    // The row is found by the cleaned name, as that is the text it displays; the name as sent
    // would match no row in the cases with control characters.
    QTRY_VERIFY(open.action(shown, "user_block"));
    click(open.action(shown, "user_block"));
    QTRY_VERIFY(open.confirmation());
    QCOMPARE(open.confirmation()->windowTitle(), QStringLiteral("Bloquer l'accès de %1 ?").arg(shown));
    click(open.confirmation()->findChild<QPushButton*>("user_block_dialog_cancel"));
}

void TestUsersPage::aRefusalIsSaidInWords()
{
    const QString path = QStringLiteral("/api/users/2/status");
    // The answer carries its own wording, but a 403 must be told in the application's own
    // sentence, the one expected below.
    m_f->server.answerWith(
        "PATCH", path, standin::Answer::problem(403, "Forbidden", "Accès refusé.", "ACCESS_DENIED", path));
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready() && open.action(QStringLiteral("caissier"), "user_block"));
    // Counted after the first load, so that only a reload caused by the refusal would add to it.
    const qsizetype searches = m_f->server.requestsTo(kSearch).size();
    click(open.action(QStringLiteral("caissier"), "user_block"));
    QTRY_VERIFY(open.confirmation());
    click(open.confirmation()->findChild<QPushButton*>("user_block_dialog_confirm"));
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Vous n'avez pas l'autorisation d'effectuer cette action."));
    QCOMPARE(open.statusOf(QStringLiteral("caissier")), QStringLiteral("Actif"));
    // A refusal means that nothing changed on the server, so the list is not read again.
    QCOMPARE(m_f->server.requestsTo(kSearch).size(), searches);
}

void TestUsersPage::aLostStatusChangeIsReadBack_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown"); // the row's status at the end

    // With reset the server makes the change and then cuts the connection. The page cannot know,
    // looks the account up again, finds it blocked and reports success.
    QTest::newRow("reset, read back blocked")
        << QStringList { "PATCH /api/users/2/status reset" } << QStringLiteral("Accès de caissier bloqué.")
        << QStringLiteral("Bloqué");
    // The 502 hits the first search after the cut, so the outcome stays unknown and the message
    // says so. The fault is then used up: the next reading of the list gets through, and the row
    // says blocked although the message does not claim it.
    QTest::newRow("reset and unread: not confirmed, the list read again")
        << QStringList { "PATCH /api/users/2/status reset", "POST /api/users/search status=502" }
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse. L'enregistrement n'est pas "
                          "confirmé : réessayez, ce ne sera pas fait deux fois.")
        << QStringLiteral("Bloqué");
    // A fault given as a status answers in place of the change, so the account is still active.
    // The client cannot tell this from a 5xx sent after the work was done, hence the same caution
    // in the message.
    QTest::newRow("a 503 before the change: the row unchanged")
        << QStringList { "PATCH /api/users/2/status status=503" }
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration. L'enregistrement n'est pas "
                          "confirmé : réessayez, ce ne sera pas fait deux fois.")
        << QStringLiteral("Actif");
}

// Blocking an account whose answer is lost ends on the status the server holds.
void TestUsersPage::aLostStatusChangeIsReadBack()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready() && open.action(QStringLiteral("caissier"), "user_block"));
    // Added only once the list is loaded: a fault on the search would otherwise be spent on the
    // page's first load and not on the read-back.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    click(open.action(QStringLiteral("caissier"), "user_block"));
    QTRY_VERIFY(open.confirmation());
    click(open.confirmation()->findChild<QPushButton*>("user_block_dialog_confirm"));
    QTRY_COMPARE(open.snackbar(), message);
    QTRY_COMPARE(open.statusOf(QStringLiteral("caissier")), shown);
    const QList<standin::HttpRequest> sent
        = m_f->server.requestsTo(QStringLiteral("/api/users/2/status"), "PATCH");
    // A lost answer is settled by reading, not by sending the change a second time.
    QCOMPARE(sent.size(), 1);
    // Only the reset leaves the request without an answer; the 503 is one, and cleanup can wait
    // for it as usual.
    if (faults.first().endsWith(u"reset"))
        m_cutShort.append(sent.first().sequence);
}

void TestUsersPage::theFormRulesHold_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("errors"); // identifier, e-mail, password
    // The identifier may hold 50 characters: this one sits on the limit, and the row that adds a
    // letter to it goes one past.
    const QString fifty(50, QLatin1Char('u'));
    QTest::newRow("all good, e-mail left empty") << QStringLiteral("vendeur2") << QString()
                                                 << QStringLiteral("secret12") << QStringList { {}, {}, {} };
    // Three blanks trim to nothing, so they count as a missing identifier and not as a short one.
    QTest::newRow("identifier missing")
        << QStringLiteral("   ") << QString() << QStringLiteral("secret12")
        << QStringList { QStringLiteral("L'identifiant est obligatoire."), {}, {} };
    // 54 characters are typed and 50 remain without the blanks around them: the length is measured
    // after trimming.
    QTest::newRow("50 characters after trimming")
        << QStringLiteral("  ") + fifty + QStringLiteral("  ") << QString() << QStringLiteral("secret12")
        << QStringList { {}, {}, {} };
    QTest::newRow("51 characters") << fifty + QStringLiteral("v") << QString() << QStringLiteral("secret12")
                                   << QStringList { QStringLiteral("Maximum 50 caractères."), {}, {} };
    // An address is optional, but once given it needs a dot after the at sign.
    QTest::newRow("no dot after the at sign")
        << QStringLiteral("vendeur2") << QStringLiteral("a@b") << QStringLiteral("secret12")
        << QStringList { {}, QStringLiteral("Email invalide."), {} };
    // The shortest form accepted, one character on each side of the dot; the blanks around it are
    // trimmed before the rule is applied.
    QTest::newRow("a dot and a character after it")
        << QStringLiteral("vendeur2") << QStringLiteral(" a@b.c ") << QStringLiteral("secret12")
        << QStringList { {}, {}, {} };
    QTest::newRow("a blank inside the address")
        << QStringLiteral("vendeur2") << QStringLiteral("a b@c.d") << QStringLiteral("secret12")
        << QStringList { {}, QStringLiteral("Email invalide."), {} };
    QTest::newRow("password missing")
        << QStringLiteral("vendeur2") << QString() << QString()
        << QStringList { {}, {}, QStringLiteral("Le mot de passe initial est obligatoire.") };
    // One character below the minimum of 8, against secret12, which meets it exactly in the other
    // rows.
    QTest::newRow("7 characters") << QStringLiteral("vendeur2") << QString() << QStringLiteral("secret1")
                                  << QStringList { {}, {}, QStringLiteral("8 caractères minimum.") };
    // The password is not trimmed: eight blanks are eight characters, neither missing nor too
    // short.
    QTest::newRow("8 blanks") << QStringLiteral("vendeur2") << QString() << QStringLiteral("        ")
                              << QStringList { {}, {}, {} };
}

void TestUsersPage::theFormRulesHold()
{
    QFETCH(QString, username);
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QStringList, errors);
    // The answer is held back so that a valid form stays open and submitting while its fields and
    // its request are examined; an immediate answer could close the dialog first.
    m_f->server.holdAnswers("POST", QStringLiteral("/api/users"));
    OpenPage open(*m_f);
    CreateUtilisateurDialog* dialog = openCreate(open);
    QVERIFY(dialog);
    // The profile is checked before the fields, so submitting before one is chosen would leave the
    // errors empty whatever was typed.
    QTRY_VERIFY(!dialog->selectedRole().isEmpty());
    typeInto(dialog->usernameField()->lineEdit(), username);
    typeInto(dialog->emailField()->lineEdit(), email);
    typeInto(dialog->passwordField()->lineEdit(), password);
    click(dialog->submitButton());
    // Compared without waiting: the rules run within the click, before anything is sent.
    QCOMPARE(dialog->usernameField()->errorText(), errors[0]);
    QCOMPARE(dialog->emailField()->errorText(), errors[1]);
    QCOMPARE(dialog->passwordField()->errorText(), errors[2]);
    const bool valid = std::ranges::all_of(errors, [](const QString& e) { return e.isEmpty(); });
    // A form with an error must send nothing, while a valid one sends a single request, which the
    // server is now holding.
    QTRY_COMPARE(m_f->server.heldCount(), valid ? 1 : 0);
    if (valid) {
        const QJsonObject sent
            = m_f->server.requestsTo(QStringLiteral("/api/users"), "POST").last().jsonObject();
        QCOMPARE(sent.value("username").toString(), username.trimmed());
        QCOMPARE(sent.value("email").toString(), email.trimmed());
        QCOMPARE(sent.value("initialPassword").toString(), password); // as typed
        // No profile was touched, so this is the one the dialog chose by itself.
        QCOMPARE(sent.value("roles").toArray(), QJsonArray { "CASHIER" });
        // An empty phone is left out of the body, whereas an empty e-mail goes out as an empty
        // text.
        QVERIFY(!sent.contains("phone"));
        // The held request must be answered before cleanup. A 500 does that without creating an
        // account.
        m_f->server.releaseHeld(standin::Answer::problem(500, "Internal Server Error", "Base indisponible."));
        QTRY_VERIFY(!dialog->isSubmitting());
    }
}

// Tab goes down the dialog as it reads: the fields, the profiles, then "Annuler" and "Créer
// l'accès", each stop one the user sees; before, it went from the password to the buttons, back
// up to the profiles, then to a stop showing nothing.
void TestUsersPage::tabFollowsTheDialogDown()
{
    OpenPage open(*m_f);
    CreateUtilisateurDialog* dialog = openCreate(open);
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->selectedRole().isEmpty());
    // A widget has the keyboard focus only in the active window; without this wait focusWidget()
    // could be null and the key presses would have no target.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTRY_COMPARE(QApplication::focusWidget(), dialog->usernameField()->lineEdit());
    QList<QWidget*> stops { QApplication::focusWidget() };
    // The walk ends when the focus is back on the first field; 40 is only a bound that keeps a
    // focus chain which never returns from looping for ever.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == stops.first())
            break;
        stops.append(QApplication::focusWidget());
    }
    // The last stop before the chain wraps round is the submit button, so nothing comes after it.
    QCOMPARE(stops.last(), static_cast<QWidget*>(dialog->submitButton()));
    int lastTop = -1;
    for (QWidget* stop : std::as_const(stops)) {
        // Only fields and buttons show that they have the focus; a scroll area or a plain
        // container in the chain would be a stop the user cannot see.
        QVERIFY2(qobject_cast<QLineEdit*>(stop) || qobject_cast<QAbstractButton*>(stop),
            qPrintable(QStringLiteral("a stop on %1").arg(stop->metaObject()->className())));
        // Its middle, so the buttons of one row, of different heights, read as one line.
        const int middle = stop->mapTo(dialog, stop->rect().center()).y();
        // Four pixels of slack: after a stop with its middle at 600, one at 597 passes as the same
        // line while one at 590 is a step back up.
        QVERIFY2(
            middle >= lastTop - 4, qPrintable(QStringLiteral("%1 up the dialog").arg(stop->objectName())));
        lastTop = middle;
    }
    // The order alone would also hold if Tab skipped the profiles, so one of them must be among
    // the stops.
    QVERIFY(std::ranges::any_of(stops, [](QWidget* w) { return qobject_cast<QRadioButton*>(w) != nullptr; }));
}

void TestUsersPage::aProfileIsChosenBeforeTheFieldRules()
{
    // With the roles refused none can be chosen, which is the one way here to submit without a
    // profile.
    m_f->server.answerWith(
        "GET", kRoles, standin::Answer::problem(500, "Internal Server Error", "Base indisponible."));
    OpenPage open(*m_f);
    CreateUtilisateurDialog* dialog = openCreate(open);
    QVERIFY(dialog);
    QTRY_COMPARE(
        dialog->rolesMessage(), QStringLiteral("Impossible de charger les profils : Base indisponible."));
    click(dialog->submitButton());
    // The identifier and the password are empty too, yet the missing profile is what the user
    // hears about first.
    QCOMPARE(open.snackbar(), QStringLiteral("Choisissez un profil pour cet utilisateur."));
    QCOMPARE(dialog->usernameField()->errorText(), QString()); // the field rules did not run
}

void TestUsersPage::withoutCashierTheFirstRoleIsChosenAndItsRightsListed()
{
    // Two roles without CASHIER, the one the dialog prefers, so the choice falls to the first in
    // the server's order. This replaces the route before the dialog asks for it.
    m_f->server.answerWith("GET", kRoles,
        standin::Answer::json(200,
            QJsonDocument::fromJson(
                R"([{"name":"MANAGER","permissions":["SALE_CREATE","MARGIN_VIEW","USER_DELETE"]},
                                        {"name":"ADMIN","permissions":[]}])")
                .array()));
    OpenPage open(*m_f);
    CreateUtilisateurDialog* dialog = openCreate(open);
    QVERIFY(dialog);
    QTRY_COMPARE(dialog->selectedRole(), QStringLiteral("MANAGER"));
    const QList<QRadioButton*> radios = dialog->roleList()->buttons();
    QCOMPARE(radios.size(), 2);
    QCOMPARE(radios[0]->text(), QStringLiteral("Manager"));
    QCOMPARE(radios[1]->text(), QStringLiteral("Administrateur"));
    QVERIFY(radios[0]->isChecked());
    const auto rights = dialog->findChildren<QWidget*>("role_right");
    // The rights are listed in full whatever the role, 16 lines here; the granted property tells
    // those it gives from those it does not.
    QCOMPARE(rights.size(), 16);
    QStringList granted;
    for (QWidget* right : rights) {
        if (right->property("granted").toBool())
            granted.append(right->findChild<QLabel*>("role_right_label")->text());
    }
    // Three permission codes light three lines: USER_DELETE by itself is enough for the one about
    // managing users.
    QCOMPARE(granted,
        (QStringList { QStringLiteral("Vendre"), QStringLiteral("Voir les marges"),
            QStringLiteral("Gérer les utilisateurs") }));
    click(radios[1]);
    QCOMPARE(dialog->selectedRole(), QStringLiteral("ADMIN"));
    // ADMIN comes with an empty list, so no line may stay lit. The lines are looked up again on
    // each try and not taken from the list above, as a new choice may rebuild them.
    QTRY_VERIFY(std::ranges::none_of(dialog->findChildren<QWidget*>("role_right"),
        [](QWidget* w) { return w->property("granted").toBool(); }));
}

void TestUsersPage::createsAndReloads()
{
    OpenPage open(*m_f);
    CreateUtilisateurDialog* dialog = openCreate(open);
    QVERIFY(dialog);
    QTRY_COMPARE(QApplication::focusWidget(), dialog->usernameField()->lineEdit());
    QTRY_COMPARE(dialog->selectedRole(), QStringLiteral("CASHIER"));
    QCOMPARE(dialog->roleList()->buttons().value(2)->text(), QStringLiteral("Caissier"));
    // The blanks around the name must be gone from the request, the message and the row.
    typeInto(dialog->usernameField()->lineEdit(), QStringLiteral(" vendeur2 "));
    // Enter moves on, field after field.
    QTest::keyClick(dialog->usernameField()->lineEdit(), Qt::Key_Return);
    // The phone and the password are then reached directly, since typeInto gives the focus to the
    // field it fills.
    QCOMPARE(QApplication::focusWidget(), dialog->emailField()->lineEdit());
    typeInto(dialog->phoneField()->lineEdit(), QStringLiteral(" 71 000 000 "));
    typeInto(dialog->passwordField()->lineEdit(), QStringLiteral("vendeur-2026"));
    // Taken just before the submit, so that what is added afterwards is due to the creation.
    const qsizetype searches = m_f->server.requestsTo(kSearch).size();
    click(dialog->submitButton());
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Accès créé pour vendeur2."));
    QTRY_VERIFY(!open.dialog<CreateUtilisateurDialog>());
    const QJsonObject sent = m_f->server.requestsTo(QStringLiteral("/api/users"), "POST").last().jsonObject();
    // The whole body is compared, so a field added or dropped fails here: the e-mail is sent
    // empty, the phone is sent because it was filled, and the password is as typed.
    QCOMPARE(sent,
        parsed(R"({"username":"vendeur2","email":"","phone":"71 000 000","initialPassword":"vendeur-2026",
                   "roles":["CASHIER"]})"));
    QTRY_VERIFY(open.rowOf(QStringLiteral("vendeur2")));
    QCOMPARE(open.probe().cells(open.probe().rowOf(QStringLiteral("vendeur2"))).value(2),
        QStringLiteral("Caissier"));
    QVERIFY(m_f->server.requestsTo(kSearch).size() >= searches + 2); // the holder's and the list's
}

void TestUsersPage::aRefusedCreationKeepsEverythingTyped()
{
    OpenPage open(*m_f);
    CreateUtilisateurDialog* dialog = openCreate(open);
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->selectedRole().isEmpty());
    // A choice other than the default, so that the check after the refusal can tell a kept choice
    // from a form that was reset to CASHIER.
    click(dialog->roleList()->buttons().value(1)); // Manager
    // Capitals against the existing caissier: the server treats the two as the same name and
    // refuses.
    typeInto(dialog->usernameField()->lineEdit(), QStringLiteral("CAISSIER"));
    typeInto(dialog->emailField()->lineEdit(), QStringLiteral("c@b.tn"));
    typeInto(dialog->phoneField()->lineEdit(), QStringLiteral("71"));
    typeInto(dialog->passwordField()->lineEdit(), QStringLiteral("secret12"));
    click(dialog->submitButton());
    QTRY_COMPARE(open.snackbar(), QStringLiteral("L'identifiant CAISSIER est déjà utilisé."));
    QTRY_VERIFY(!dialog->isSubmitting());
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->usernameField()->text(), QStringLiteral("CAISSIER"));
    QCOMPARE(dialog->emailField()->text(), QStringLiteral("c@b.tn"));
    QCOMPARE(dialog->phoneField()->text(), QStringLiteral("71"));
    QCOMPARE(dialog->passwordField()->text(), QStringLiteral("secret12"));
    QCOMPARE(dialog->selectedRole(), QStringLiteral("MANAGER"));
    // The refusal must also hand the form back: fields and button, held during the request, are
    // usable again.
    QVERIFY(dialog->usernameField()->isEnabled());
    QVERIFY(dialog->submitButton()->isEnabled());
    click(dialog->cancelButton());
    QTRY_VERIFY(!open.dialog<CreateUtilisateurDialog>());
    // Nobody watches the roles once the dialog is gone: the next one asks for them again.
    QTRY_VERIFY(!m_f->container->exists(assignableRolesProvider));
    QVERIFY(openCreate(open));
    // One request for each dialog opened: the roles are not kept once the first dialog has gone.
    QTRY_COMPARE(m_f->server.requestsTo(kRoles, "GET").size(), 2);
}

// A creation whose answer is lost, or refused before it is stored: one account on the server, the
// dialog closed once it is known made and the list showing it, every attempt under one key.
void TestUsersPage::aReadBackOverLyingPagesGivesUpInWords_data()
{
    QTest::addColumn<QString>("pages");
    QTest::addColumn<int>("reads"); // the read-back's searches
    QTest::addColumn<QString>("words");
    // The search for the account stops after 50 pages whatever the server announces; without that
    // bound it would go on for as long as pages are promised.
    QTest::newRow("a million pages announced")
        << QStringLiteral("pages=endless") << 50 << QStringLiteral("Le serveur annonce plus de 50 pages");
    // The second read brings back the first page, which is recognised, so the search ends after 2
    // reads and not at the bound of 50.
    QTest::newRow("the first page again")
        << QStringLiteral("pages=repeat") << 2 << QStringLiteral("Le serveur a renvoyé une page déjà lue");
}

// A creation whose answer is lost is looked for in the list; a server lying about its pages ends the
// search after a bounded number of reads, in words, and the dialog is left freely.
void TestUsersPage::aReadBackOverLyingPagesGivesUpInWords()
{
    QFETCH(QString, pages);
    QFETCH(int, reads);
    QFETCH(QString, words);
    OpenPage open(*m_f);
    CreateUtilisateurDialog* dialog = openCreate(open);
    QVERIFY(dialog);
    QTRY_COMPARE(dialog->selectedRole(), QStringLiteral("CASHIER"));
    typeInto(dialog->usernameField()->lineEdit(), QStringLiteral("vendeur5"));
    typeInto(dialog->emailField()->lineEdit(), QStringLiteral("v5@boutique.tn"));
    typeInto(dialog->passwordField()->lineEdit(), QStringLiteral("secret12"));
    // The list must have finished its own search, or it would be counted among the read-back's and
    // could meet the fault meant for it.
    QTRY_VERIFY(open.ready());
    const qsizetype searches = m_f->server.requestsTo(kSearch).size();
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST /api/users drop")));
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST /api/users/search %1 0").arg(pages)));
    click(dialog->submitButton());
    QTRY_VERIFY(!dialog->isSubmitting());
    const QString said = shownSnackbar(dialog);
    // The message gives both the reason the search stopped and, on the next line, the fact that
    // the creation is unconfirmed: giving up must not read as a failure to create.
    QVERIFY2(said.contains(words), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("n'est pas confirmé")), qPrintable(said));
    // The count below is exact, so requests still under way have to end first.
    m_f->waitForWhatWasSent();
    QCOMPARE(m_f->server.requestsTo(kSearch).size() - searches, reads);
    QCOMPARE(dialog->usernameField()->text(), QStringLiteral("vendeur5"));
    // A dropped creation gets no answer, so cleanup must not wait for it.
    for (const standin::HttpRequest& post : m_f->server.requestsTo(QStringLiteral("/api/users"), "POST"))
        m_cutShort.append(post.sequence);
    // An unconfirmed creation does not hold the user in the dialog: cancelling works.
    click(dialog->cancelButton());
    QTRY_VERIFY(!open.dialog<CreateUtilisateurDialog>());
}

void TestUsersPage::aLostAnswerCreatesOneAccount_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("reopened"); // the dialog left after the unknown outcome and opened again
    const QString create = QStringLiteral("POST /api/users reset");
    const QString readBack = QStringLiteral("POST /api/users/search status=503");
    // One press is enough: the account was made, the read-back finds it and the dialog closes as
    // after an ordinary answer.
    QTest::newRow("answer lost: read back") << QStringList { create } << 1 << false;
    // The 503 makes the read-back fail too, so the user must press again. The second request
    // carries the first one's key, and the server recognises it and makes no second account.
    QTest::newRow("answer and read-back lost: the retry, same key")
        << QStringList { create, readBack } << 2 << false;
    // The key must outlive the dialog: the same form typed into a new one has to go under the key
    // of the attempt left unconfirmed.
    QTest::newRow("answer and read-back lost: the retry from a new dialog, same key")
        << QStringList { create, readBack } << 2 << true;
    // The faults on one path are used in turn: the first creation meets the reset, the second the
    // 409. The name is then taken by the user's own first attempt, so the list is read again and
    // the account found there counts as created.
    QTest::newRow("retry refused as taken: read again")
        << QStringList { create, readBack, QStringLiteral("POST /api/users status=409") } << 2 << false;
    // Nothing was written the first time, so the second press is the one that makes the account.
    QTest::newRow("5xx before the write: the retry creates it")
        << QStringList { QStringLiteral("POST /api/users status=503") } << 2 << false;
}

void TestUsersPage::aLostAnswerCreatesOneAccount()
{
    QFETCH(QStringList, faults);
    QFETCH(int, presses);
    QFETCH(bool, reopened);
    OpenPage open(*m_f);
    CreateUtilisateurDialog* dialog = openCreate(open);
    // Used for the first dialog and for the one opened again. The form must be the same both
    // times, as a different one would not count as a retry. It returns a bool because QVERIFY
    // cannot leave a lambda that gives a value.
    const auto fill = [](CreateUtilisateurDialog* d) {
        if (!QTest::qWaitFor([d] { return d->selectedRole() == u"CASHIER"; }))
            return false;
        typeInto(d->usernameField()->lineEdit(), QStringLiteral("vendeur4"));
        typeInto(d->emailField()->lineEdit(), QStringLiteral("v4@boutique.tn"));
        typeInto(d->passwordField()->lineEdit(), QStringLiteral("secret12"));
        return true;
    };
    QVERIFY(dialog);
    QVERIFY(fill(dialog));
    QCOMPARE(dialog->selectedRole(), QStringLiteral("CASHIER"));
    for (const QString& fault : faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    const auto posts = [this] { return m_f->server.requestsTo(QStringLiteral("/api/users"), "POST"); };
    // The first attempt a reset cuts short is known at once, so that a failed row leaves no wait behind.
    const auto press = [&](int nth) {
        // Waits for the request numbered nth to reach the server, so its sequence can be recorded
        // and the counts that follow are settled.
        click(dialog->submitButton());
        if (!QTest::qWaitFor([&] { return posts().size() == nth; }))
            return false;
        if (nth == 1 && faults.first().endsWith(u"reset"))
            m_cutShort.append(posts().first().sequence);
        return true;
    };
    // Each press but the last ends unconfirmed: with presses at 2 this runs once, with 1 not at
    // all. The dialog must stay open and keep what was typed.
    for (int nth = 1; nth < presses; ++nth) {
        QVERIFY(press(nth));
        QTRY_VERIFY(!dialog->isSubmitting());
        const QString said = shownSnackbar(dialog);
        QVERIFY2(said.contains(QStringLiteral("n'est pas confirmé : réessayez")), qPrintable(said));
        // The technical text of a network error, with its address, must not reach the user.
        QVERIFY(!said.contains(QStringLiteral("http")));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->usernameField()->text(), QStringLiteral("vendeur4"));
    }
    if (reopened) {
        click(dialog->cancelButton());
        QTRY_VERIFY(!open.dialog<CreateUtilisateurDialog>());
        dialog = openCreate(open);
        QVERIFY(dialog);
        QVERIFY(fill(dialog));
        QCOMPARE(dialog->usernameField()->text(), QStringLiteral("vendeur4"));
    }
    QVERIFY(press(presses));
    QTRY_VERIFY(!open.dialog<CreateUtilisateurDialog>());
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Accès créé pour vendeur4."));
    // Counted in the server's own store and not in the list shown, as that is where a double
    // creation would sit.
    int named = 0;
    for (const standin::User& user : m_f->server.store().users(standin::demo::companyCode.toString()))
        named += user.username == u"vendeur4";
    QCOMPARE(named, 1);
    // One request for each press: the dialog does not resend by itself. The first and the last
    // then carry the same key, which is what lets the server see them as one creation.
    QCOMPARE(posts().size(), presses);
    QVERIFY(!posts().first().header("Idempotency-Key").isEmpty());
    QCOMPARE(posts().last().header("Idempotency-Key"), posts().first().header("Idempotency-Key"));
    QTRY_VERIFY(open.rowOf(QStringLiteral("vendeur4")));
}

void TestUsersPage::aFormChangedAfterALostAnswerMakesOneAccount_data()
{
    QTest::addColumn<QStringList>("faults"); // in force from the first press
    QTest::addColumn<QString>("held"); // the one account the server ends with
    QTest::addColumn<int>("posts");
    const QStringList unread { QStringLiteral("POST /api/users reset"),
        QStringLiteral("POST /api/users/search status=503") };
    QTest::addColumn<bool>("unreadAgain"); // the list still unread on the press after the change
    // One request in all: the press after the change first reads the list, finds the account made
    // by the lost attempt and does not send the changed form.
    QTest::newRow("made by the lost attempt: shown as first sent")
        << unread << QStringLiteral("vendeur5") << 1 << false;
    // The two faults on the search are spent one per press: the first on the read-back after the
    // cut, the second on the reading that the changed form waits for. A third press is needed to
    // finish.
    QTest::newRow("the list unread again: nothing sent until it is read")
        << (unread + QStringList { QStringLiteral("POST /api/users/search status=503") })
        << QStringLiteral("vendeur5") << 1 << true;
    // The first attempt wrote nothing, the list confirms it, and so the changed form can go out as
    // a second request.
    QTest::newRow("a 5xx before the write: the changed form is made")
        << QStringList { QStringLiteral("POST /api/users status=503") } << QStringLiteral("vendeur5b") << 2
        << false;
}

// The username changed after a creation left unconfirmed used to go under a new key, making a
// second account next to the one the lost attempt made.
void TestUsersPage::aFormChangedAfterALostAnswerMakesOneAccount()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, held);
    QFETCH(int, posts);
    QFETCH(bool, unreadAgain);
    OpenPage open(*m_f);
    CreateUtilisateurDialog* dialog = openCreate(open);
    QVERIFY(dialog);
    QTRY_COMPARE(dialog->selectedRole(), QStringLiteral("CASHIER"));
    typeInto(dialog->usernameField()->lineEdit(), QStringLiteral("vendeur5"));
    typeInto(dialog->passwordField()->lineEdit(), QStringLiteral("secret12"));
    for (const QString& fault : faults)
        m_f->server.faults().add(*standin::Fault::parse(fault));
    const auto sent = [this] { return m_f->server.requestsTo(QStringLiteral("/api/users"), "POST"); };
    click(dialog->submitButton());
    QTRY_COMPARE(sent().size(), 1);
    if (faults.first().endsWith(u"reset"))
        m_cutShort.append(sent().first().sequence);
    // The username can be changed only once the attempt has ended, since the fields are disabled
    // while it runs.
    QTRY_VERIFY(!dialog->isSubmitting());
    QVERIFY(shownSnackbar(dialog).contains(QStringLiteral("n'est pas confirmé : réessayez")));
    QVERIFY(!dialog->created());

    typeInto(dialog->usernameField()->lineEdit(), QStringLiteral("vendeur5b"));
    if (unreadAgain) {
        const auto searches
            = [this] { return m_f->server.requestsTo(QStringLiteral("/api/users/search"), "POST").size(); };
        const qsizetype before = searches();
        // As long as the list cannot be read, nobody knows whether the first account exists, so
        // this press must send no creation and must leave the dialog open.
        click(dialog->submitButton());
        QTRY_VERIFY(searches() > before);
        QTRY_VERIFY(!dialog->isSubmitting());
        QVERIFY(shownSnackbar(dialog).contains(QStringLiteral("n'est pas confirmé : réessayez")));
        QVERIFY(dialog->isVisible());
        QCOMPARE(sent().size(), 1);
    }
    // The list can be read now, so this press settles the matter: it either finds the first
    // account or sends the changed form.
    click(dialog->submitButton());
    QTRY_VERIFY(!open.dialog<CreateUtilisateurDialog>());
    QStringList mine;
    // The prefix matches both vendeur5 and vendeur5b, so a second account under either name would
    // lengthen the list and fail the comparison.
    for (const standin::User& user : m_f->server.store().users(standin::demo::companyCode.toString()))
        if (user.username.startsWith(u"vendeur5"))
            mine.append(user.username);
    QCOMPARE(mine, QStringList { held });
    QCOMPARE(sent().size(), posts);
    if (posts == 1) {
        // The account exists under the name first sent, so the change typed since is not applied;
        // the message names that account and tells the user to make the changes on it.
        QTRY_VERIFY(open.snackbar().contains(QStringLiteral("faites-les sur cet utilisateur")));
        QVERIFY(open.snackbar().contains(held));
    } else {
        QTRY_COMPARE(open.snackbar(), QStringLiteral("Accès créé pour vendeur5b."));
        // A changed form is another creation and needs its own key, or the server would take it
        // for the first one.
        QVERIFY(sent().last().header("Idempotency-Key") != sent().first().header("Idempotency-Key"));
    }
    QTRY_VERIFY(open.rowOf(held));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestUsersPage::whileCreatingEverythingIsHeld()
{
    // Holding the answer freezes the dialog in the middle of its request, so its state can be
    // looked at without a race.
    m_f->server.holdAnswers("POST", QStringLiteral("/api/users"));
    OpenPage open(*m_f);
    CreateUtilisateurDialog* dialog = openCreate(open);
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->selectedRole().isEmpty());
    typeInto(dialog->usernameField()->lineEdit(), QStringLiteral("vendeur3"));
    typeInto(dialog->passwordField()->lineEdit(), QStringLiteral("secret12"));
    click(dialog->submitButton());
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    for (CustomFormTextFieldForm* field :
        { dialog->usernameField(), dialog->emailField(), dialog->phoneField(), dialog->passwordField() })
        QVERIFY(!field->isEnabled());
    QVERIFY(
        std::ranges::none_of(dialog->roleList()->buttons(), [](QRadioButton* r) { return r->isEnabled(); }));
    QVERIFY(!dialog->cancelButton()->isEnabled());
    QVERIFY(!dialog->submitButton()->isEnabled());
    QVERIFY(dialog->submitButton()->isBusy());
    // While busy the button gives up its text.
    QVERIFY(dialog->submitButton()->text().isEmpty());
    // Escape does not close it meanwhile, and a second submit sends nothing.
    QTest::keyClick(dialog, Qt::Key_Escape);
    // Called directly, because a disabled button would swallow a click and show nothing about
    // submit() itself.
    dialog->submit();
    QVERIFY(dialog->isVisible());
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/users"), "POST").size(), 1);
    // A canned answer in place of the server's own, so only the message is checked here and not
    // the list.
    m_f->server.releaseHeld(standin::Answer::json(201, parsed(R"({"id":30,"username":"vendeur3"})")));
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Accès créé pour vendeur3."));
}

void TestUsersPage::thePasswordShowsAndHides()
{
    OpenPage open(*m_f);
    CreateUtilisateurDialog* dialog = openCreate(open);
    QVERIFY(dialog);
    QLineEdit* password = dialog->passwordField()->lineEdit();
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    // The tooltip names what the next press will do, not the present state: it offers to show
    // while the text is hidden.
    QCOMPARE(dialog->passwordToggle()->toolTip(), QStringLiteral("Afficher"));
    dialog->passwordToggle()->trigger();
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    QCOMPARE(dialog->passwordToggle()->toolTip(), QStringLiteral("Masquer"));
    dialog->passwordToggle()->trigger();
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog->passwordToggle()->toolTip(), QStringLiteral("Afficher"));
}

// It was drawn in the grey of a subtitle, as if disabled.
void TestUsersPage::theDialogsTitleReadsAsATitle()
{
    OpenPage open(*m_f);
    CreateUtilisateurDialog* dialog = openCreate(open);
    QVERIFY(dialog);
    auto* title = dialog->findChild<QLabel*>(QStringLiteral("create_user_title"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Ajouter un utilisateur"));
    QTRY_VERIFY(title->isVisible());
    // The colour, size and weight come from the theme and not from literals, so a change of theme
    // does not break the test while a label that strays from it does.
    QCOMPARE(title->palette().color(QPalette::WindowText), AppTheme::colors().textPrimary);
    QCOMPARE(title->font().pixelSize(), AppTheme::sizes().dialogTitlePx);
    QVERIFY(title->font().bold());
}

void TestUsersPage::aProfileOpensWithTheServersTicks()
{
    OpenPage open(*m_f);
    AccessProfileDialog* dialog = openAccess(open, standin::demo::sellerUser.toString());
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Modifier les accès — vendeur1"));
    QCOMPARE(dialog->selectedRole(), QStringLiteral("CASHIER"));
    QVERIFY(dialog->roleList()->buttons().value(2)->isChecked());
    QStringList profiles;
    for (const QRadioButton* role : dialog->roleList()->buttons())
        profiles << role->text();
    // Only the profiles that can be given are offered: the super administrator seen in the list is
    // not among them.
    QCOMPARE(profiles, (QStringList { "Administrateur", "Manager", "Caissier" }));
    QVERIFY(dialog->permissionBox(QStringLiteral("MARGIN_VIEW"))->isChecked());
    QCOMPARE(dialog->permissionBox(QStringLiteral("MARGIN_VIEW"))->text(), QStringLiteral("Voir les marges"));
    QVERIFY(!dialog->permissionBox(QStringLiteral("SALE_CANCEL"))->isChecked());
    // The seller holds MARGIN_VIEW on top of the cashier's defaults, and one difference is enough
    // for the profile to count as customised.
    QVERIFY(dialog->isCustomised());
    QVERIFY(dialog->customisedLine()->isVisible());
    QCOMPARE(dialog->customisedLine()->text(), QStringLiteral("Profil : Personnalisé"));
    // The button names the profile chosen, so the user knows which defaults a reset would bring
    // back.
    QCOMPARE(dialog->resetButton()->label(), QStringLiteral("Réinitialiser selon Caissier"));
    const auto titles = dialog->findChildren<QLabel*>("access_profile_module_title");
    QCOMPARE(titles.first()->text(), QStringLiteral("VENTES ET CAISSE"));
}

// The profiles are one Tab stop, at the profile checked: the first Tab into them lands there,
// never on the first profile, and a profile chosen by the arrows is the stop from then on.
void TestUsersPage::theRolesAreOneTabStopAtTheCheckedOne()
{
    OpenPage open(*m_f);
    CreateUtilisateurDialog* dialog = openCreate(open);
    QVERIFY(dialog);
    QTRY_COMPARE(dialog->selectedRole(), QStringLiteral("CASHIER"));
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTRY_COMPARE(QApplication::focusWidget(), dialog->usernameField()->lineEdit());
    // Gathers the profiles met on one full turn of Tab, from the first field back to it; the bound
    // of 40 ends the walk if the focus never returns.
    QList<QRadioButton*> stops;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == dialog->usernameField()->lineEdit())
            break;
        if (auto* role = qobject_cast<QRadioButton*>(QApplication::focusWidget()))
            stops.append(role);
    }
    QCOMPARE(stops.size(), 1);
    QCOMPARE(stops.first()->objectName(), QStringLiteral("role_radio_CASHIER"));
    QVERIFY(stops.first()->isChecked());
    // Puts the focus back on the checked profile, as the walk ended on the first field. Up then
    // goes from Cashier to Manager, and moving is also choosing.
    stops.first()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(stops.first(), Qt::Key_Up);
    QTRY_COMPARE(dialog->selectedRole(), QStringLiteral("MANAGER"));
    // Exactly the checked button accepts the focus by Tab, so the stop has moved along with the
    // choice.
    for (const QRadioButton* role : dialog->findChildren<QRadioButton*>())
        QCOMPARE(bool(role->focusPolicy() & Qt::TabFocus), role->isChecked());
}

void TestUsersPage::allClearWithDefaultsIsCustomisedAtOnce()
{
    // The cashier role has default rights and this profile has none of them ticked. Fewer rights
    // than the role gives is a difference too, and it must show on opening, before a box is
    // touched.
    answerProfile(2, R"({"userId":2,"roles":["CASHIER"],"modules":[{"code":"SALES","permissions":[
        {"code":"SALE_CREATE","effective":false},{"code":"STOCK_VIEW","effective":false}]}]})");
    OpenPage open(*m_f);
    AccessProfileDialog* dialog = openAccess(open, QStringLiteral("caissier"));
    QVERIFY(dialog);
    QVERIFY(!dialog->permissionBox(QStringLiteral("SALE_CREATE"))->isChecked());
    QVERIFY(!dialog->permissionBox(QStringLiteral("STOCK_VIEW"))->isChecked());
    QVERIFY(dialog->customisedLine()->isVisible());
    // The answer gives no label for this permission, so the box falls back on its code.
    QCOMPARE(dialog->permissionBox(QStringLiteral("SALE_CREATE"))->text(), QStringLiteral("SALE_CREATE"));
}

void TestUsersPage::tickingExactlyTheDefaultsIsNotCustomised()
{
    OpenPage open(*m_f);
    AccessProfileDialog* dialog = openAccess(open, standin::demo::sellerUser.toString());
    QVERIFY(dialog);
    QVERIFY(dialog->customisedLine()->isVisible());
    // MARGIN_VIEW is the seller's one departure from the cashier's defaults, so clearing it brings
    // the ticks back to them. The state is worked out again at each click and does not remember
    // that something was changed.
    click(dialog->permissionBox(QStringLiteral("MARGIN_VIEW")));
    QVERIFY(!dialog->customisedLine()->isVisible());
    click(dialog->permissionBox(QStringLiteral("SALE_CANCEL")));
    QVERIFY(dialog->customisedLine()->isVisible());
    click(dialog->permissionBox(QStringLiteral("SALE_CANCEL")));
    QVERIFY(!dialog->customisedLine()->isVisible());
    // Ticking is local to the dialog: nothing goes to the server before a save.
    QVERIFY(!m_f->server.requestsTo(QStringLiteral("/api/users/6/access-profile"), "PUT").size());
}

void TestUsersPage::aRoleChoiceReplacesTheTicks()
{
    OpenPage open(*m_f);
    AccessProfileDialog* dialog = openAccess(open, standin::demo::sellerUser.toString());
    QVERIFY(dialog);
    // A tick made by hand that Manager does not include, so its absence below shows that the
    // choice replaces the ticks and does not add to them.
    click(dialog->permissionBox(QStringLiteral("PAYROLL_VIEW")));
    click(dialog->roleList()->buttons().value(1)); // Manager
    QCOMPARE(dialog->selectedRole(), QStringLiteral("MANAGER"));
    QVERIFY(!dialog->permissionBox(QStringLiteral("PAYROLL_VIEW"))->isChecked());
    QVERIFY(dialog->permissionBox(QStringLiteral("STOCK_ADJUST"))->isChecked());
    // The baseline moves with the choice: the ticks are now Manager's own defaults, so nothing is
    // customised.
    QVERIFY(!dialog->customisedLine()->isVisible());
    QCOMPARE(dialog->resetButton()->label(), QStringLiteral("Réinitialiser selon Manager"));
}

void TestUsersPage::anUnknownRoleIsSavedUnchanged()
{
    OpenPage open(*m_f);
    AccessProfileDialog* dialog = openAccess(open, QStringLiteral("achats"));
    QVERIFY(dialog);
    QCOMPARE(dialog->selectedRole(), QStringLiteral("PURCHASING"));
    // The role is kept although no button stands for it; none is checked, so the user is not shown
    // a profile the account does not have.
    QVERIFY(
        std::ranges::none_of(dialog->roleList()->buttons(), [](QRadioButton* r) { return r->isChecked(); }));
    QVERIFY(dialog->customisedLine()->isVisible()); // ticks against an empty baseline
    click(dialog->saveButton());
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Accès mis à jour."));
    const QJsonObject sent
        = m_f->server.requestsTo(QStringLiteral("/api/users/4/access-profile"), "PUT").last().jsonObject();
    // Saving must not swap a role the dialog cannot display for one that it can.
    QCOMPARE(sent.value("roles").toArray(), QJsonArray { "PURCHASING" });
}

void TestUsersPage::withoutARoleNothingSavesOrResets()
{
    // A profile with a right but no role: there are no defaults to go back to, and nothing to send
    // as the role.
    answerProfile(2, R"({"userId":2,"roles":[],"modules":[{"code":"SALES","permissions":[
        {"code":"SALE_CREATE","effective":true}]}]})");
    OpenPage open(*m_f);
    AccessProfileDialog* dialog = openAccess(open, QStringLiteral("caissier"));
    QVERIFY(dialog);
    QCOMPARE(dialog->resetButton()->label(), QStringLiteral("Réinitialiser selon le profil"));
    QVERIFY(!dialog->resetButton()->isEnabled());
    // The click must come to nothing: no request goes out and the dialog stays open.
    click(dialog->saveButton());
    QCoreApplication::processEvents();
    QVERIFY(m_f->server.requestsTo(QStringLiteral("/api/users/2/access-profile"), "PUT").isEmpty());
    QVERIFY(dialog->isVisible());
}

void TestUsersPage::savingUnchangedSendsEverythingAndReloads()
{
    // The account about to be edited, spelled with a capital, so that the save counts as a change
    // to oneself.
    m_f->preferences.setString(SessionService::kUsername, QStringLiteral("Vendeur1"));
    OpenPage open(*m_f);
    AccessProfileDialog* dialog = openAccess(open, standin::demo::sellerUser.toString());
    QVERIFY(dialog);
    // Read before the save, because the dialog is gone by the time the request is compared.
    const QStringList ticked = dialog->enabledPermissions();
    const qsizetype searches = m_f->server.requestsTo(kSearch).size();
    const int contexts = open.contextReads();
    click(dialog->saveButton());
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Accès mis à jour."));
    QTRY_VERIFY(!open.dialog<AccessProfileDialog>());
    const QJsonObject sent
        = m_f->server.requestsTo(QStringLiteral("/api/users/6/access-profile"), "PUT").last().jsonObject();
    QCOMPARE(sent.value("roles").toArray(), QJsonArray { "CASHIER" });
    // The full set of ticks is sent even when none was changed: a save states the whole profile,
    // not the differences.
    QCOMPARE(sent.value("enabledPermissions").toArray(), QJsonArray::fromStringList(ticked));
    QCOMPARE(ticked.size(), 5);
    QTRY_VERIFY(m_f->server.requestsTo(kSearch).size() > searches);
    QTRY_COMPARE(open.contextReads(), contexts + 1); // the signed-in user, named in another case
}

void TestUsersPage::aResetThenCancelReloadsTheList()
{
    OpenPage open(*m_f);
    AccessProfileDialog* dialog = openAccess(open, standin::demo::sellerUser.toString());
    QVERIFY(dialog);
    // An unsaved tick, there to show that the reset drops it along with the rights stored before.
    click(dialog->permissionBox(QStringLiteral("PAYROLL_VIEW")));
    click(dialog->resetButton());
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Accès réinitialisé selon le profil."));
    // Unlike a save, a reset leaves the dialog open, now showing the role's own rights.
    QVERIFY(dialog->isVisible());
    QTRY_VERIFY(dialog->permissionBox(QStringLiteral("MARGIN_VIEW")));
    QVERIFY(!dialog->permissionBox(QStringLiteral("MARGIN_VIEW"))->isChecked());
    QVERIFY(!dialog->permissionBox(QStringLiteral("PAYROLL_VIEW"))->isChecked());
    QVERIFY(!dialog->customisedLine()->isVisible());
    // The request names the user in its path and nothing else; the server works out the defaults
    // from the role it holds.
    QVERIFY(m_f->server.requestsTo(QStringLiteral("/api/users/6/access-profile/reset"), "POST")
                .last()
                .body.isEmpty());
    const qsizetype searches = m_f->server.requestsTo(kSearch).size();
    // Cancel cannot undo the reset, which the server has already made. Leaving this way must
    // therefore reload the list and report a change, as a save does.
    click(dialog->cancelButton());
    QTRY_VERIFY(!open.dialog<AccessProfileDialog>());
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Accès mis à jour."));
    QTRY_VERIFY(m_f->server.requestsTo(kSearch).size() > searches);
}

void TestUsersPage::savingAndResettingHoldEachOther()
{
    const QString profile = QStringLiteral("/api/users/6/access-profile");
    m_f->server.holdAnswers("POST", profile + QStringLiteral("/reset"));
    OpenPage open(*m_f);
    AccessProfileDialog* dialog = openAccess(open, standin::demo::sellerUser.toString());
    QVERIFY(dialog);
    click(dialog->resetButton());
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QVERIFY(dialog->resetButton()->isBusy());
    QVERIFY(!dialog->saveButton()->isEnabled());
    QVERIFY(!dialog->cancelButton()->isEnabled());
    // Called directly, since the disabled button would hide whether save() itself refuses to run
    // during a reset.
    dialog->save();
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    m_f->server.releaseHeld(standin::Answer::problem(500, "Internal Server Error", "Base indisponible."));
    // A 5xx may come after the reset: the access is read again before the save is offered.
    QTRY_COMPARE(open.snackbar(),
        QStringLiteral(
            "Base indisponible. La réinitialisation n'est pas confirmée : réessayez, ce ne sera pas "
            "fait deux fois."));
    QTRY_VERIFY(dialog->saveButton()->isEnabled());
    // The save asked for during the reset was dropped, not queued to go out afterwards.
    QVERIFY(m_f->server.requestsTo(profile, "PUT").isEmpty());

    // Now the other way round: the save is held and the reset must wait.
    m_f->server.holdAnswers("PUT", profile);
    click(dialog->saveButton());
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QVERIFY(dialog->saveButton()->isBusy());
    QVERIFY(!dialog->resetButton()->isEnabled());
    dialog->reset();
    // Still the one request of the first half, so the reset() called during the save sent nothing.
    QCOMPARE(m_f->server.requestsTo(profile + QStringLiteral("/reset"), "POST").size(), 1);
    // The boxes stay usable while saving.
    QVERIFY(dialog->permissionBox(QStringLiteral("SALE_CANCEL"))->isEnabled());
    m_f->server.releaseHeld(standin::Answer::json(200, parsed(R"({"userId":6})")));
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Accès mis à jour."));
}

void TestUsersPage::aFailedLoadOffersARetry()
{
    const QString path = QStringLiteral("/api/users/6/access-profile");
    // A 200 whose body lacks the user and the modules: success by its status, unreadable by its
    // content, and so treated as a failed load.
    m_f->server.answerWith("GET", path, standin::Answer::json(200, parsed(R"({"roles":["CASHIER"]})")));
    OpenPage open(*m_f);
    QTRY_VERIFY(open.ready() && open.action(QStringLiteral("vendeur1"), "user_edit_access"));
    // Opened by hand, because openAccess waits for the role list, which a failed load does not
    // show.
    click(open.action(QStringLiteral("vendeur1"), "user_edit_access"));
    QTRY_VERIFY(open.dialog<AccessProfileDialog>());
    AccessProfileDialog* dialog = open.dialog<AccessProfileDialog>();
    QTRY_COMPARE(dialog->messageText(),
        QStringLiteral("Impossible de charger les accès : La réponse du serveur est illisible."));
    QVERIFY(dialog->retryButton()->isVisible());
    QVERIFY(!dialog->saveButton()->isEnabled());
    // Without the canned route the server gives its own profile again, so the retry can succeed.
    m_f->server.removeRoute("GET", path);
    click(dialog->retryButton());
    QTRY_VERIFY(dialog->roleList() && dialog->roleList()->isVisible());
    QVERIFY(dialog->saveButton()->isEnabled());
    QCOMPARE(m_f->server.requestsTo(path, "GET").size(), 2);
}

void TestUsersPage::aRefusedSaveKeepsTheTicks()
{
    const QString path = QStringLiteral("/api/users/6/access-profile");
    // As for the status change, the refusal has its own text but the user reads the application's
    // sentence for a 403.
    m_f->server.answerWith("PUT", path, standin::Answer::problem(403, "Forbidden", "Non.", {}, path));
    OpenPage open(*m_f);
    AccessProfileDialog* dialog = openAccess(open, standin::demo::sellerUser.toString());
    QVERIFY(dialog);
    click(dialog->permissionBox(QStringLiteral("PAYROLL_VIEW")));
    click(dialog->saveButton());
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Vous n'avez pas l'autorisation d'effectuer cette action."));
    QVERIFY(dialog->isVisible());
    // The tick not saved is still there, so the user can try again without redoing the work.
    QVERIFY(dialog->permissionBox(QStringLiteral("PAYROLL_VIEW"))->isChecked());
    QVERIFY(dialog->saveButton()->isEnabled());
    click(dialog->cancelButton());
    QTRY_VERIFY(!open.dialog<AccessProfileDialog>());
}

void TestUsersPage::aLostAccessChangeIsReadBack_data()
{
    QTest::addColumn<QString>("action"); // "save" or "reset"
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("firstMessage"); // none: read back saved at once

    const QString cut = QStringLiteral("La connexion au serveur a été coupée avant sa réponse. ");
    const QString one = QStringLiteral("/api/users/6/access-profile");
    // An empty first message means that one press is enough: the profile read back equals the one
    // sent, so the dialog closes as saved.
    QTest::newRow("save, reset, read back saved")
        << "save" << QStringList { "PUT " + one + " reset" } << QString();
    // The 502 spoils the read-back, so the save stays unconfirmed. By the second press both faults
    // are used up and it goes through.
    QTest::newRow("save, reset and unread, pressed again")
        << "save" << QStringList { "PUT " + one + " reset", "GET " + one + " status=502" }
        << cut + "L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.";
    // The whole profile set again: the server ends holding the boxes as last ticked.
    QTest::newRow("save, reset and unread, another box ticked then pressed")
        << "saveChanged" << QStringList { "PUT " + one + " reset", "GET " + one + " status=502" }
        << cut + "L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.";
    // The reset is a whole state set again: read back done, it is said done, never "réessayez".
    QTest::newRow("reset, lost: read back reset") << "reset" << QStringList { "POST " + one + "/reset reset" }
                                                  << QStringLiteral("Accès réinitialisé selon le profil.");
    // The message says unconfirmed, yet the access is read once more, and that reading, free of
    // faults, shows the boxes as the reset left them.
    QTest::newRow("reset, lost and unread: not confirmed, the access read again")
        << "reset" << QStringList { "POST " + one + "/reset reset", "GET " + one + " status=502" }
        << cut + "La réinitialisation n'est pas confirmée : réessayez, ce ne sera pas fait deux fois.";
}

// An access change whose answer is lost ends on what the server holds: a save found saved closes
// the dialog as saved; a reset shows the access read again.
void TestUsersPage::aLostAccessChangeIsReadBack()
{
    QFETCH(QString, action);
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    OpenPage open(*m_f);
    AccessProfileDialog* dialog = openAccess(open, standin::demo::sellerUser.toString());
    QVERIFY(dialog);
    // A right the seller does not have yet: a save must make the server hold it, a reset must
    // leave it out.
    click(dialog->permissionBox(QStringLiteral("PAYROLL_VIEW")));
    for (const QString& words : faults) {
        m_f->server.faults().add(*standin::Fault::parse(words));
    }
    // Asks the server through the application's client what it holds, and not the dialog what it
    // shows. False also covers a code that is not listed. It must run only after the fault on this
    // path has been used up, or it would meet that fault itself.
    const auto heldOn = [this](const QString& code) {
        const QJsonObject held
            = awaitTask(m_f->client->getJson<QJsonObject>(QStringLiteral("/api/users/6/access-profile")));
        for (const QJsonValue& module : held.value("modules").toArray())
            for (const QJsonValue& permission : module.toObject().value("permissions").toArray())
                if (permission.toObject().value("code").toString() == code)
                    return permission.toObject().value("effective").toBool();
        return false;
    };
    const auto payrollHeld = [&heldOn] { return heldOn(QStringLiteral("PAYROLL_VIEW")); };
    if (action == u"reset") {
        click(dialog->resetButton());
        QTRY_COMPARE(shownSnackbar(dialog), firstMessage);
        // The access read again replaces the boxes, after the message on a loaded machine.
        QTRY_VERIFY(dialog->permissionBox(QStringLiteral("PAYROLL_VIEW"))
            && !dialog->permissionBox(QStringLiteral("PAYROLL_VIEW"))->isChecked());
        QVERIFY(!payrollHeld());
        // Recorded here since this branch returns before the line at the end, which looks for a
        // save.
        m_cutShort.append(
            m_f->server.requestsTo("/api/users/6/access-profile/reset", "POST").first().sequence);
        return;
    }
    click(dialog->saveButton());
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(dialog), firstMessage);
        QTRY_VERIFY(dialog->saveButton()->isEnabled());
        QVERIFY(dialog->permissionBox(QStringLiteral("PAYROLL_VIEW"))->isChecked());
        // The seller had MARGIN_VIEW from the start, so this click takes it away: the second
        // request differs from the first, and the server must end on the second.
        if (action == u"saveChanged")
            click(dialog->permissionBox(QStringLiteral("MARGIN_VIEW")));
        click(dialog->saveButton());
    }
    QTRY_COMPARE(open.snackbar(), QStringLiteral("Accès mis à jour."));
    QTRY_VERIFY(!open.dialog<AccessProfileDialog>());
    QVERIFY(payrollHeld());
    // Still held after a plain save, gone when the box was cleared between the two presses.
    QCOMPARE(heldOn(QStringLiteral("MARGIN_VIEW")), action != u"saveChanged");
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    // Only the first save was cut; a second one, if there was one, got its answer.
    m_cutShort.append(m_f->server.requestsTo("/api/users/6/access-profile", "PUT").first().sequence);
}

void TestUsersPage::savesScreenshots()
{
    // One layout pass can ask for another as sizes settle from the inner widgets outwards, so
    // three are run before a picture is taken.
    const auto settle = [] {
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    };
    // False when the picture could not be written, which makes the calling test fail.
    const auto save = [&settle](QWidget* widget, const QString& name) {
        settle();
        return widget->grab().save(QDir(testOutputDir()).filePath(name));
    };
    for (const bool arabic : { false, true }) {
        applyUiLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::French, QLocale::France));
        // Arabic mirrors the whole layout, so the pages are opened only once the direction has
        // changed.
        QTRY_COMPARE(QGuiApplication::layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
        const QString lang = arabic ? QStringLiteral("ar") : QStringLiteral("fr");
        // Both widths picture the page; the dialogs are taken at the wide one only, which makes
        // four pictures for each language.
        for (const int width : { 1366, 480 }) {
            OpenPage open(*m_f, width);
            // The list's first load, slow under the sanitizers.
            QTRY_VERIFY_WITH_TIMEOUT(
                open.ready() && open.action(QStringLiteral("admin"), "user_edit_access"), 20000);
            QVERIFY(QTest::qWaitForWindowExposed(&open.window.navigator));
            QVERIFY(save(&open.window.navigator, QStringLiteral("users_%1_%2.png").arg(lang).arg(width)));
            if (width != 1366)
                continue;
            CreateUtilisateurDialog* create = openCreate(open);
            QVERIFY(create);
            QTRY_VERIFY(!create->selectedRole().isEmpty());
            typeInto(create->usernameField()->lineEdit(), QStringLiteral("vendeur2"));
            click(create->submitButton()); // the rules' messages under their fields
            QVERIFY(save(create, QStringLiteral("users_create_%1.png").arg(lang)));
            // Closed directly, as no request is under way: the errors kept the form from being
            // sent.
            create->reject();
            QTRY_VERIFY(!open.dialog<CreateUtilisateurDialog>());
            AccessProfileDialog* access = openAccess(open, standin::demo::sellerUser.toString());
            QVERIFY(access);
            QVERIFY(save(access, QStringLiteral("users_access_%1.png").arg(lang)));
            access->reject();
            QTRY_VERIFY(!open.dialog<AccessProfileDialog>());
        }
    }
    // The texts expected elsewhere are French, so the locale set in initTestCase is restored.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

// Supplies main() with a QApplication and runs the slots. The moc output is included below because
// the class, with its Q_OBJECT, is defined in a source file and not in a header.
QTEST_MAIN(TestUsersPage)
#include "test_users_page.moc"
