// The payroll pages against the stand-in: the employee list (rights, type filter, deletion), the
// employee form (names, pay, type, dates kept) and the payroll dashboard; screenshots in French
// and Arabic.
#include "common/widgets/app_state_views.h"
#include "common/widgets/custom_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/payroll/presentation/controllers/employee_controller.h"
#include "features/payroll/presentation/pages/employee_form_page.h"
#include "features/payroll/presentation/pages/employee_page.h"
#include "features/payroll/presentation/pages/payroll_dashboard_page.h"
#include "standin/books/payroll_book.h"
#include "standin/demo_data.h"
#include "standin/routes/routes.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kTenant = QStringLiteral("demo");

// A user of the demo company holding only these rights.
void signInWith(AppFixture& f, const QString& username, const QStringList& permissions)
{
    // The role is derived from the user name: "paie" gives PAIE. The profile is stored under that
    // bare name, while the user and the session carry it as ROLE_PAIE.
    const QString role = username.toUpper();
    f.server.store().setRoleProfile(role, { permissions, { QStringLiteral("employees") } });
    // The id depends on how many rights are given: one right gives 91, two give 92. Two users with
    // equally many rights in one fixture would therefore share an id.
    f.server.store().addUser(standin::User { 90 + int(permissions.size()), kTenant, username,
        username + QStringLiteral("@boutique-demo.example"), QStringLiteral("x"),
        { QStringLiteral("ROLE_") + role } });
    f.signInAs(username, { QStringLiteral("ROLE_") + role });
}

// Makes formatted text comparable with plain literals: the directional isolate marks U+2066 and
// U+2069 are removed, and the narrow and ordinary no-break spaces become simple blanks. Without
// it, "1 850,000 TND" could differ from an expected text that looks the same on screen.
QString plainSpaces(QString text)
{
    text.remove(QChar(0x2066));
    text.remove(QChar(0x2069));
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

// Opens the employee page in a navigator window and finds its widgets for the tests. The window
// takes ownership of the page, so "page" is a borrowed pointer. It is declared before "window"
// because members are initialised in that order and the window is built from it.
struct OpenList {
    EmployeePage* page;
    NavigatorWindow window;

    explicit OpenList(AppFixture& f, int width = 1366)
        : page(new EmployeePage(*f.container))
        , window(std::unique_ptr<QWidget>(page), width)
    {
        window.navigator.resize(width, 768);
    }
    // True only when the list page is on top, its list exists, has finished loading and has at
    // least one row. It is false while a form covers the page, so waiting for it also waits for a
    // form to close. An empty list never counts as ready.
    bool ready() const
    {
        return window.navigator.currentPage() == page && page->list() && !page->list()->isLoading()
            && probe().rowCount() > 0;
    }
    // Dereferences the list, which may not exist before the first load; call this and the helpers
    // built on it after ready() has been true.
    ListProbe probe() const { return ListProbe { *page->list() }; }
    QStringList names() const
    {
        QStringList out;
        // The first column holds the full name, which the other helpers use to find a row.
        for (int i = 0; i < probe().rowCount(); ++i)
            out << probe().cells(i).value(0);
        return out;
    }
    QStringList cells(const QString& name) const { return probe().cells(probe().rowOf(name)); }
    // The controls of that name the row shows.
    QStringList rowControls(const QString& name) const
    {
        QWidget* row = probe().row(probe().rowOf(name));
        QStringList out;
        // Visibility is asked relative to the row, so a button hidden for lack of a right is left
        // out whether or not the window itself is on screen. The name prefix keeps the employee
        // actions only.
        for (QToolButton* b : row->findChildren<QToolButton*>())
            if (b->isVisibleTo(row) && b->objectName().startsWith(QLatin1String("employee_")))
                out << b->toolTip();
        return out;
    }
    QToolButton* rowButton(const QString& name, const char* objectName) const
    {
        QWidget* row = probe().row(probe().rowOf(name));
        for (QToolButton* b : row->findChildren<QToolButton*>(QLatin1StringView(objectName)))
            if (b->isVisibleTo(row))
                return b;
        // Null when the row shows no such button, so that callers can wait for it with
        // QTRY_VERIFY.
        return nullptr;
    }
    // Finds the first widget of that type and name that is visible within the page, passing over
    // hidden ones of the same name; null when there is none.
    template <class W> W* shown(const char* name) const
    {
        for (W* w : page->findChildren<W*>(QLatin1StringView(name)))
            if (w->isVisibleTo(page))
                return w;
        return nullptr;
    }
    QDialog* dialog(const char* name) const
    {
        // Searched under the navigator and not under the page. A dialog that is closed but not yet
        // deleted can still be found, so callers also check isVisible().
        return window.navigator.findChild<QDialog*>(QLatin1StringView(name));
    }
    // Null while the current page is not an employee form, which makes it usable as a waiting
    // condition after openForm().
    EmployeeFormPage* form() const { return qobject_cast<EmployeeFormPage*>(window.navigator.currentPage()); }
};

} // namespace

class TestPayrollPages : public QObject {
    Q_OBJECT

private slots:
    void tabReadsTheFormByRows_data();
    void tabReadsTheFormByRows();
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        // The expected texts are French, so the locale is fixed once here; a test that changes it
        // has to put French back.
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        // Tests start with the administrator's token stored; signInWith replaces that user where
        // fewer rights are wanted.
        m_f->storeDemoAdminToken();
    }
    void cleanup()
    {
        // A status of 0 marks a request not answered yet. The fixture is kept until all are
        // answered, so that none is still under way when the server goes.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        QCoreApplication::processEvents();
        m_f.reset();
        // Checked only after the reset: a failing QVERIFY returns at once and would otherwise
        // leave the fixture alive.
        QVERIFY(settled);
    }

    void firstDisplayListsTheDemoStaff();
    void rightsShapeTheList_data();
    void rightsShapeTheList();
    void theTypeFilterKeepsThatType();
    void aFailedControllerLoadSaysSo();
    void deletion_data();
    void deletion();
    void blankNamesAreRefused();
    void payAsTyped_data();
    void payAsTyped();
    void theTypeShowsTheRateAndKeepsIt();
    void anEditSendsBackWhatTheFormDoesNotShow();
    void theListEndsWithTheSession();
    void dashboardShowsTotalsAndRuns();
    void dashboardOfNothing();
    void dashboardFailuresAreShownAndRetried();
    void savesScreenshots();

private:
    // The searches in the order the server received them. Their number tells the tests whether
    // something was reloaded.
    QList<standin::HttpRequest> searches() const
    {
        return m_f->server.requestsTo("/api/employees/search", "POST");
    }
    QList<QJsonObject> employees() { return m_f->server.book<standin::PayrollBook>().employees(kTenant); }
    std::unique_ptr<AppFixture> m_f;
};

void TestPayrollPages::firstDisplayListsTheDemoStaff()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    // The controller's own page of 5, then the list's first page of 20.
    QCOMPARE(searches().size(), 2);
    QCOMPARE(searches().at(0).rawQuery, QStringLiteral("page=0&size=5"));
    QCOMPARE(searches().at(1).rawQuery, QStringLiteral("page=0&size=20"));
    QCOMPARE(open.page->list()->findChild<ElidedLabel*>("generic_list_title")->text(),
        QStringLiteral("Personnel & paie"));
    // All fourteen fit in the list's page of 20, so the rows are the whole staff.
    QCOMPARE(open.names().size(), 14);
    // The phone number is expected inside isolate marks, which keep its groups in order in a
    // right-to-left layout. The cells are compared raw so that the marks themselves are checked.
    QCOMPARE(open.cells("Karim Trabelsi"),
        (QStringList { "Karim Trabelsi", "Chef de chantier", "Employé chantier",
            QChar(0x2066) + QStringLiteral("+216 98 112 233") + QChar(0x2069), "Oui" }));
    // A position or a phone number that is missing shows as "-", not as an empty cell.
    QCOMPARE(open.cells("Youssef Khelifi"),
        (QStringList { "Youssef Khelifi", "-", "Employé chantier", "-", "Oui" }));
    QCOMPARE(open.cells("Walid Sassi").last(), QStringLiteral("Non"));
}

void TestPayrollPages::rightsShapeTheList_data()
{
    QTest::addColumn<QStringList>("permissions"); // empty: the demo administrator
    QTest::addColumn<QStringList>("rowActions");
    QTest::addColumn<bool>("canAdd");
    QTest::addColumn<bool>("dashboard");
    QTest::newRow("administrator") << QStringList {}
                                   << QStringList { "Ouvrir (avances / paies)", "Modifier", "Supprimer" }
                                   << true << true;
    QTest::newRow("view only") << QStringList { "EMPLOYEE_VIEW" }
                               << QStringList { "Ouvrir (avances / paies)" } << false << false;
    // PAYROLL_VIEW adds the dashboard button and nothing else: the row actions stay those of the
    // view-only user.
    QTest::newRow("view and payroll") << QStringList { "EMPLOYEE_VIEW", "PAYROLL_VIEW" }
                                      << QStringList { "Ouvrir (avances / paies)" } << false << true;
}

void TestPayrollPages::rightsShapeTheList()
{
    QFETCH(QStringList, permissions);
    QFETCH(QStringList, rowActions);
    QFETCH(bool, canAdd);
    QFETCH(bool, dashboard);
    if (!permissions.isEmpty())
        signInWith(*m_f, QStringLiteral("paie"), permissions);
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    // Waits until the request for the user's context has been answered. Buttons that must be
    // absent could otherwise pass the checks before the rights are known.
    QTRY_VERIFY(!m_f->server.requestsTo("/api/me/context").isEmpty()
        && m_f->server.requestsTo("/api/me/context").last().status != 0);
    QCoreApplication::processEvents();
    QTRY_COMPARE(open.rowControls("Amira Ben Salah"), rowActions);
    // An add button that was never created and one that is hidden both count as "cannot add".
    auto* add = open.page->findChild<QWidget*>("generic_list_add");
    QCOMPARE(add && add->isVisibleTo(open.page), canAdd);
    QCOMPARE(open.shown<QToolButton>("employee_payroll_dashboard") != nullptr, dashboard);
}

void TestPayrollPages::theTypeFilterKeepsThatType()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    auto* combo = open.shown<QComboBox>("employee_type_combo");
    QVERIFY(combo);
    QCOMPARE(combo->width(), 200);
    // Setting the index from code does not emit activated(), which Qt keeps for a user's choice,
    // so the signal is emitted by hand.
    combo->setCurrentIndex(2);
    emit combo->activated(2); // "Employé chantier"
    // The old rows may still be there just after the choice; waiting for the count of 7 as well as
    // for ready() makes sure the filtered answer has arrived.
    QTRY_VERIFY(open.ready() && open.names().size() == 7);
    for (const QString& name : open.names())
        QCOMPARE(open.cells(name).value(2), QStringLiteral("Employé chantier"));
    auto* chip = open.shown<QLabel>("employee_type_chip_text");
    QVERIFY(chip);
    QCOMPARE(chip->text(), QStringLiteral("Employé chantier"));
    // Removing the chip must clear the filter: all 14 names return and the chip disappears.
    QTest::mouseClick(open.shown<QToolButton>("employee_type_chip_delete"), Qt::LeftButton);
    QTRY_VERIFY(open.ready() && open.names().size() == 14);
    QVERIFY(!open.shown<QLabel>("employee_type_chip_text"));
}

void TestPayrollPages::aFailedControllerLoadSaysSo()
{
    // Put in place before the page is opened, because opening it is what starts the first search.
    m_f->server.answerWith("POST", "/api/employees/search",
        standin::Answer::problem(503, "Service Unavailable", "Serveur en maintenance."));
    OpenList open(*m_f);
    QTRY_VERIFY(open.page->errorView()->isVisibleTo(open.page));
    // The page shows the server's own explanation after "Erreur : ", not the HTTP title.
    QCOMPARE(open.page->errorView()->findChild<QLabel*>("stateTitle")->text(),
        QStringLiteral("Erreur : Serveur en maintenance."));
    // The normal routes return before the click, so the retry gets a real list.
    standin::registerPayrollRoutes(m_f->server);
    QTest::mouseClick(open.page->errorView()->retryButton(), Qt::LeftButton);
    QTRY_VERIFY(open.ready());
}

void TestPayrollPages::deletion_data()
{
    QTest::addColumn<QString>("answer"); // "cancel", "confirm" or "refused"
    QTest::newRow("cancelled") << "cancel";
    QTest::newRow("confirmed") << "confirm";
    QTest::newRow("refused by the server") << "refused";
}

void TestPayrollPages::deletion()
{
    QFETCH(QString, answer);
    // Employee 3 is Sonia Mejri, whose row is used below. Only her deletion is replaced by a
    // refusal; the searches still work.
    if (answer == QLatin1String("refused"))
        m_f->server.answerWith("DELETE", "/api/employees/3",
            standin::Answer::problem(
                409, "Conflict", "Cet employé a des paies : il ne peut pas être supprimé."));
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    QTRY_VERIFY(open.rowButton("Sonia Mejri", "employee_delete"));
    QTest::mouseClick(open.rowButton("Sonia Mejri", "employee_delete"), Qt::LeftButton);
    QDialog* dialog = nullptr;
    // The macro evaluates its expression again on each try, so the assignment inside it looks the
    // dialog up afresh until it is visible.
    QTRY_VERIFY((dialog = open.dialog("employee_delete_dialog")) && dialog->isVisible());
    QVERIFY(std::ranges::any_of(dialog->findChildren<QLabel*>(),
        [](const QLabel* l) { return l->text() == QStringLiteral("Supprimer \"Sonia Mejri\" ?"); }));
    // Taken just before the answer, so that later counts show only the reloads it caused.
    const qsizetype before = searches().size();
    if (answer == QLatin1String("cancel")) {
        QTest::mouseClick(dialog->findChild<QPushButton*>("employee_delete_dialog_cancel"), Qt::LeftButton);
        // A dismissed dialog may be hidden or already deleted; either one will do.
        QTRY_VERIFY(
            !open.dialog("employee_delete_dialog") || !open.dialog("employee_delete_dialog")->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(m_f->server.requestsTo("/api/employees/3", "DELETE").isEmpty());
        QCOMPARE(employees().size(), 14);
        return;
    }
    QTest::mouseClick(dialog->findChild<QPushButton*>("employee_delete_dialog_confirm"), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.requestsTo("/api/employees/3", "DELETE").size(), 1);
    if (answer == QLatin1String("refused")) {
        // The text of the refusal reaches the user unchanged in the snackbar.
        QTRY_COMPARE(shownSnackbar(open.page),
            QStringLiteral("Cet employé a des paies : il ne peut pas être supprimé."));
        QCOMPARE(searches().size(), before); // nothing reloaded
        QVERIFY(open.ready());
        QCOMPARE(open.names().size(), 14);
        return;
    }
    // Deleted, then the controller's page and the list's first page again.
    QTRY_VERIFY(open.ready() && open.names().size() == 13);
    QVERIFY(!open.names().contains(QStringLiteral("Sonia Mejri")));
    QCOMPARE(searches().size(), before + 2);
}

void TestPayrollPages::tabReadsTheFormByRows_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::newRow("French") << false;
    QTest::newRow("Arabic") << true;
}

// Tab goes row by row, each pair from its start to its end: Poste before Département.
void TestPayrollPages::tabReadsTheFormByRows()
{
    QFETCH(bool, arabic);
    if (arabic)
        applyUiLocale(QLocale(QLocale::Arabic));
    // Puts French back however the test ends, including a failed check that returns early; the
    // tests that follow expect French texts.
    const auto french = qScopeGuard([] { applyUiLocale(QLocale(QLocale::French, QLocale::France)); });
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    open.page->openForm(std::nullopt);
    QTRY_VERIFY(open.form());
    EmployeeFormPage* form = open.form();
    // The expected order is the same in both languages: in Arabic the layout is mirrored, but the
    // reading order of the fields is not changed.
    const QStringList keys { "firstName", "lastName", "phoneNumber", "position", "department", "salary",
        "dailyRate" };
    QStringList walked;
    QWidget* at = form->field("firstName")->lineEdit();
    // The focus chain is a ring, so the limit of 400 steps ends the walk when a field is missing.
    // The chain also includes hidden widgets, which is why dailyRate is met although a new
    // employee's form does not show it.
    for (int i = 0; i < 400 && at && walked.size() < keys.size(); ++i, at = at->nextInFocusChain())
        for (const QString& key : keys)
            if (at == form->field(key)->lineEdit() && !walked.contains(key))
                walked << key;
    QCOMPARE(walked, keys);
}

void TestPayrollPages::blankNamesAreRefused()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    open.page->openForm(std::nullopt);
    QTRY_VERIFY(open.form());
    EmployeeFormPage* form = open.form();
    QCOMPARE(form->editPage()->findChild<QLabel*>()->text().isEmpty(), false);
    // The form puts the focus in the first name by itself; typing starts only once that has
    // happened.
    QTRY_VERIFY(form->field("firstName")->lineEdit()->hasFocus());
    // Three blanks are not a name: the field must be refused just as an empty one is.
    QTest::keyClicks(form->field("firstName")->lineEdit(), "   ");
    QTest::keyClicks(form->field("lastName")->lineEdit(), "Baccouche");
    QTest::mouseClick(form->editPage()->saveButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(form->field("firstName")->errorText(), QStringLiteral("Champ requis"));
    // The error stays on the faulty field; a valid last name gets none.
    QCOMPARE(form->field("lastName")->errorText(), QString());
    QVERIFY(m_f->server.requestsTo("/api/employees", "POST").isEmpty());
}

// What the salary field takes: the shared amount rule; a text that does not read is refused
// under the field, never saved as 0.
void TestPayrollPages::payAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("setByProgram"); // as a paste the field did not clean
    QTest::addColumn<QVariant>("sent"); // invalid: refused, nothing sent
    QTest::newRow("decimal comma") << "1500,5" << false << QVariant(1500.5);
    // The blank separates a group of three digits, so "1 500" is sent as 1500.
    QTest::newRow("grouped by threes") << "1 500" << false << QVariant(1500.0);
    // An empty salary is allowed and sent as 0, unlike a text that does not read.
    QTest::newRow("empty") << "" << false << QVariant(0.0);
    // After the blank come two digits and not three, so "1 50" is refused rather than guessed to
    // be 150.
    QTest::newRow("blank not by threes") << "1 50" << true << QVariant();
    QTest::newRow("letters") << "12abc" << true << QVariant();
}

void TestPayrollPages::payAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(bool, setByProgram);
    QFETCH(QVariant, sent);
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    open.page->openForm(std::nullopt);
    QTRY_VERIFY(open.form());
    EmployeeFormPage* form = open.form();
    QTest::keyClicks(form->field("firstName")->lineEdit(), "Hela");
    QTest::keyClicks(form->field("lastName")->lineEdit(), "Baccouche");
    // Setting the text from code gets the bad content into the field whatever it does with typed
    // keys, so the check made on saving is what is tested.
    if (setByProgram)
        form->field("salary")->setText(typed);
    else
        QTest::keyClicks(form->field("salary")->lineEdit(), typed);
    QTest::mouseClick(form->editPage()->saveButton(), Qt::LeftButton);
    // An invalid QVariant marks the rows that must be refused: an error under the field and no
    // request.
    if (!sent.isValid()) {
        QCoreApplication::processEvents();
        QVERIFY2(form->field("salary")->errorText().startsWith(QStringLiteral("Montant invalide")),
            qPrintable(form->field("salary")->errorText()));
        QVERIFY(m_f->server.requestsTo("/api/employees", "POST").isEmpty());
        return;
    }
    QTRY_COMPARE(m_f->server.requestsTo("/api/employees", "POST").size(), 1);
    const QJsonObject body = m_f->server.requestsTo("/api/employees", "POST").first().json().object();
    QCOMPARE(body.value("salary").toDouble(), sent.toDouble());
    // A creation carries no id, and the rate that was never entered goes as null.
    QVERIFY(!body.contains("id"));
    QCOMPARE(body.value("dailyRate"), QJsonValue(QJsonValue::Null));
    // Saved: the form closes and the list shows the new employee.
    QTRY_VERIFY(open.ready() && open.names().contains(QStringLiteral("Hela Baccouche")));
}

void TestPayrollPages::theTypeShowsTheRateAndKeepsIt()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    open.page->openForm(std::nullopt);
    QTRY_VERIFY(open.form());
    EmployeeFormPage* form = open.form();
    // A new employee starts with the office type, for which the rate is hidden.
    QVERIFY(!form->field("dailyRate")->isVisibleTo(form));
    QCOMPARE(form->hireDateButton()->text(), QStringLiteral("Date d'embauche"));
    // In this combo index 1 is the type paid by rate and 0 is OFFICE; the filter combo of the list
    // numbers its entries differently. As there, activated() has to be emitted by hand.
    form->typeCombo()->setCurrentIndex(1);
    emit form->typeCombo()->activated(1);
    QVERIFY(form->field("dailyRate")->isVisibleTo(form));
    QVERIFY(
        form->field("salary")->findChildren<QLabel*>().first()->text().startsWith("Salaire (facultatif)"));
    QTest::keyClicks(form->field("dailyRate")->lineEdit(), "55,5");
    // Going back to the office type hides the rate but must not erase what was typed.
    form->typeCombo()->setCurrentIndex(0);
    emit form->typeCombo()->activated(0);
    QVERIFY(!form->field("dailyRate")->isVisibleTo(form));
    QTest::keyClicks(form->field("firstName")->lineEdit(), "Hela");
    QTest::keyClicks(form->field("lastName")->lineEdit(), "Baccouche");
    form->setHireDate(QDate(2026, 3, 5));
    QCOMPARE(form->hireDateButton()->text(), QStringLiteral("Embauché le : 2026-03-05"));
    QTest::mouseClick(form->editPage()->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.requestsTo("/api/employees", "POST").size(), 1);
    const QJsonObject body = m_f->server.requestsTo("/api/employees", "POST").first().json().object();
    QCOMPARE(body.value("employeeType"), QJsonValue("OFFICE"));
    // The hidden field still counts: "55,5" is sent as 55.5 along with the OFFICE type.
    QCOMPARE(body.value("dailyRate"), QJsonValue(55.5));
    QCOMPARE(body.value("hireDate"), QJsonValue("2026-03-05"));
}

void TestPayrollPages::anEditSendsBackWhatTheFormDoesNotShow()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    // A copy of the second row. The birth date and gender are set on this copy only, so if they
    // appear in the request they came through the form, which has no field for them.
    Employee karim = open.page->list()->items().at(1);
    QCOMPARE(karim.fullName(), QStringLiteral("Karim Trabelsi"));
    karim.dateOfBirth = QDateTime(QDate(1985, 11, 2), QTime(0, 0));
    karim.gender = QStringLiteral("M");
    open.page->openForm(karim);
    QTRY_VERIFY(open.form());
    EmployeeFormPage* form = open.form();
    // Stored amounts are put into the fields with three decimals: 1600 shows as "1600.000".
    QCOMPARE(form->field("salary")->text(), QStringLiteral("1600.000"));
    QCOMPARE(form->field("dailyRate")->text(), QStringLiteral("65.000"));
    QVERIFY(form->field("dailyRate")->isVisibleTo(form));
    QCOMPARE(form->hireDateButton()->text(), QStringLiteral("Embauché le : 2018-06-15"));
    // A cancelled picker keeps the date.
    QTest::mouseClick(form->hireDateButton(), Qt::LeftButton);
    QDialog* picker = nullptr;
    QTRY_VERIFY((picker = form->findChild<QDialog*>("date_pick_dialog")) && picker->isVisible());
    QCOMPARE(picker->findChild<QCalendarWidget*>()->minimumDate(), QDate(1980, 1, 1));
    QCOMPARE(picker->findChild<QCalendarWidget*>()->maximumDate(), QDate(2100, 1, 1));
    QTest::mouseClick(picker->findChild<QPushButton*>("date_pick_cancel"), Qt::LeftButton);
    QCOMPARE(form->hireDate(), QDate(2018, 6, 15));
    // Emptied first, or the new position would be typed after the old one.
    form->field("position")->lineEdit()->clear();
    QTest::keyClicks(form->field("position")->lineEdit(), "Conducteur de travaux");
    QTest::mouseClick(form->editPage()->saveButton(), Qt::LeftButton);
    // An existing employee is saved with PUT on its own address, not with the POST used for a new
    // one.
    QTRY_COMPARE(m_f->server.requestsTo("/api/employees/2", "PUT").size(), 1);
    const QJsonObject body = m_f->server.requestsTo("/api/employees/2", "PUT").first().json().object();
    QCOMPARE(body.value("id"), QJsonValue(2));
    QCOMPARE(body.value("dateOfBirth"), QJsonValue("1985-11-02"));
    QCOMPARE(body.value("gender"), QJsonValue("M"));
    QCOMPARE(body.value("position"), QJsonValue("Conducteur de travaux"));
    QCOMPARE(body.value("salary"), QJsonValue(1600.0));
    // Waits for the list to be back on top and reloaded with the new position in its second
    // column.
    QTRY_VERIFY(
        open.ready() && open.cells("Karim Trabelsi").value(1) == QStringLiteral("Conducteur de travaux"));
}

// What one user loaded is never shown to the next: the controller goes with the session.
void TestPayrollPages::theListEndsWithTheSession()
{
    // A QPointer becomes null if the controller is destroyed, so the comparison after the end of
    // the session never reads a dangling pointer.
    QPointer<EmployeeController> first = m_f->container->notifier(employeeControllerProvider);
    QTRY_VERIFY(first->state().hasValue());
    QCOMPARE(first->state().value()->content.size(), 5);
    m_f->container->endUserScope();
    EmployeeController* next = m_f->container->notifier(employeeControllerProvider);
    QVERIFY(next != first.data());
    // The new controller must start out loading; a value present at once would be the previous
    // user's.
    QVERIFY(next->state().isLoading());
    QTRY_VERIFY(next->state().hasValue());
    // One search for each controller: the second did not reuse the first one's answer.
    QCOMPARE(searches().size(), 2);
}

void TestPayrollPages::dashboardShowsTotalsAndRuns()
{
    PayrollDashboardPage page(*m_f->container);
    page.resize(1366, 768);
    page.show();
    // The totals and the runs come from two requests, so both parts are awaited.
    QTRY_VERIFY(page.totals()->isVisible() && page.runsTable()->isVisible());
    const QJsonObject summary = m_f->server.book<standin::PayrollBook>().summary(kTenant);
    QCOMPARE(page.findChild<QLabel*>("payroll_card_count_value")->text(), QStringLiteral("12"));
    QCOMPARE(page.findChild<QFrame*>("payroll_card_count")->width(), 200);
    QCOMPARE(plainSpaces(page.findChild<QLabel*>("payroll_card_net_value")->text()),
        plainSpaces(PayrollDashboardPage::money(summary.value("totalNet").toDouble())));
    const QAbstractItemModel* table = page.runsTable()->model();
    const auto cell = [table](int row, int column, int role = Qt::DisplayRole) {
        return table->index(row, column).data(role);
    };
    QCOMPARE(table->rowCount(), 12);
    QCOMPARE(cell(0, 0).toString(), QStringLiteral("Amira Ben Salah"));
    QCOMPARE(plainSpaces(cell(0, 1).toString()), QStringLiteral("01/01/2026 – 31/01/2026"));
    QCOMPARE(plainSpaces(cell(0, 2).toString()), QStringLiteral("1 850,000 TND"));
    // Paid in January, on green with its date; still a draft in March, on amber without one.
    QCOMPARE(cell(0, 5).toString(), QStringLiteral("Payée"));
    // The colour of the status chip is read from the model through a role of its own, without
    // looking at pixels.
    QCOMPARE(cell(0, 5, PayrollDashboardPage::kChipColorRole).value<QColor>(), QColor(0x2E7D32));
    QCOMPARE(plainSpaces(cell(0, 6).toString()), QStringLiteral("03/02/2026"));
    QCOMPARE(cell(11, 5).toString(), QStringLiteral("Brouillon"));
    QCOMPARE(cell(11, 5, PayrollDashboardPage::kChipColorRole).value<QColor>(), QColor(0xF9A825));
    QCOMPARE(cell(11, 6).toString(), QStringLiteral("-"));
    // Every column holds its widest text whole: as wide as the view measures it over every row.
    QTableView* view = page.runsTable();
    // sizeHintForColumn() is public in QAbstractItemView but protected in QTableView, hence the
    // call through a pointer to the base class.
    const QAbstractItemView* measuring = view;
    for (int column = 0; column < table->columnCount(); ++column)
        QVERIFY2(view->columnWidth(column) >= measuring->sizeHintForColumn(column),
            qPrintable(QString::number(column)));
}

void TestPayrollPages::dashboardOfNothing()
{
    // An empty object and an empty list are valid answers: the cards must show zeros and the table
    // a message, not an error.
    m_f->server.answerWith("GET", "/api/payroll-runs/summary", standin::Answer::json(200, QJsonObject {}));
    m_f->server.answerWith("GET", "/api/payroll-runs", standin::Answer::json(200, QJsonArray {}));
    PayrollDashboardPage page(*m_f->container);
    page.show();
    QTRY_COMPARE(page.runsMessage(), QStringLiteral("Aucune paie."));
    QTRY_VERIFY(page.totals()->isVisible());
    QCOMPARE(page.findChild<QLabel*>("payroll_card_count_value")->text(), QStringLiteral("0"));
    for (const char* card :
        { "payroll_card_gross_value", "payroll_card_net_value", "payroll_card_deduction_value" })
        QCOMPARE(plainSpaces(page.findChild<QLabel*>(QLatin1StringView(card))->text()),
            QStringLiteral("0,000 TND"));
}

void TestPayrollPages::dashboardFailuresAreShownAndRetried()
{
    // The two failures carry different messages, so each part is seen to report its own.
    m_f->server.answerWith("GET", "/api/payroll-runs/summary",
        standin::Answer::problem(500, "Internal Server Error", "Totaux indisponibles."));
    m_f->server.answerWith("GET", "/api/payroll-runs",
        standin::Answer::problem(503, "Service Unavailable", "Paies indisponibles."));
    PayrollDashboardPage page(*m_f->container);
    page.show();
    QTRY_COMPARE(page.totalsMessage(), QStringLiteral("Erreur : Totaux indisponibles."));
    QTRY_COMPARE(page.runsMessage(), QStringLiteral("Erreur : Paies indisponibles."));
    // Normal routes first, then the refresh: one click must bring back both parts.
    standin::registerPayrollRoutes(m_f->server);
    QTest::mouseClick(page.findChild<QToolButton*>("payroll_dashboard_refresh"), Qt::LeftButton);
    QTRY_VERIFY(page.totals()->isVisible() && page.runsTable()->isVisible());
    QCOMPARE(page.runsTable()->model()->rowCount(), 12);
    // Two requests for the summary: the one that failed and the one sent by the refresh.
    QCOMPARE(m_f->server.requestsTo("/api/payroll-runs/summary", "GET").size(), 2);
}

void TestPayrollPages::savesScreenshots()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.ready());
    // The window has to be exposed first, so that the pictures are taken of a window really on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&open.window.navigator));
    const auto save = [&open](const char* name) {
        // The layouts a resize or a new page asked for, then their paint.
        for (int pass = 0; pass < 3; ++pass) {
            // Layout requests are delivered explicitly and then painted. Laying out one widget can
            // ask for another layout, so a single pass may not be enough.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        // The result of saving is returned, so a picture that cannot be written fails the test.
        return open.window.navigator.grab().save(QDir(testOutputDir()).filePath(QLatin1StringView(name)));
    };
    QVERIFY(save("employees_list_fr.png"));
    open.page->openForm(open.page->list()->items().at(1));
    QTRY_VERIFY(open.form());
    QVERIFY(save("employee_form_fr.png"));
    // Back to the list, so that the dashboard opens from there and not on top of the form.
    open.window.navigator.pop();
    open.page->openDashboard();
    QTRY_VERIFY(qobject_cast<PayrollDashboardPage*>(open.window.navigator.currentPage()));
    auto* dashboard = qobject_cast<PayrollDashboardPage*>(open.window.navigator.currentPage());
    QTRY_VERIFY(dashboard->runsTable()->isVisible());
    QVERIFY(save("payroll_dashboard_fr.png"));

    // The language changes while the dashboard is open: the page must turn right to left in place,
    // and the picture waits for that direction.
    applyUiLocale(QLocale(QLocale::Arabic));
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QVERIFY(save("payroll_dashboard_ar.png"));
    open.window.navigator.pop();
    QTRY_VERIFY(open.ready());
    QVERIFY(save("employees_list_ar.png"));
    open.page->openForm(open.page->list()->items().at(1));
    QTRY_VERIFY(open.form());
    QVERIFY(save("employee_form_ar.png"));
    open.window.navigator.pop();
    // Smaller widths show how the list adapts: 900 in Arabic, then 520 in French.
    open.window.navigator.resize(900, 700);
    QVERIFY(save("employees_list_ar_medium.png"));
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
    open.window.navigator.resize(520, 700);
    QVERIFY(save("employees_list_fr_narrow.png"));
    open.window.navigator.resize(1366, 768);
}

// These tests use widgets, so they need a full QApplication, which this macro creates before
// running the slots.
QTEST_MAIN(TestPayrollPages)
#include "test_payroll_pages.moc"
