// The employee sheet against the stand-in: rights, the three lists, advances, contracts, their
// termination, marking runs paid, payslips, and the run generation dialog; screenshots in French
// and Arabic.
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/picker/searchable_picker.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/feature_context.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/payroll/data/models/employee_model.h"
#include "features/payroll/presentation/dialogs/advance_contract_dialogs.h"
#include "features/payroll/presentation/dialogs/generate_payroll_run_dialog.h"
#include "features/payroll/presentation/pages/employee_detail_page.h"
#include "features/payroll/presentation/pages/employee_page.h"
#include "features/payroll/presentation/pay_amount.h"
#include "features/payroll/presentation/public/payroll_feature.h"
#include "features/printing/documents/presentation/invoice_pdf_viewer_page.h"
#include "features/printing/documents/presentation/public/document_pdf_feature.h"
#include "features/real_estate/presentation/public/real_estate_feature.h"
#include "standin/books/payroll_book.h"
#include "standin/routes/routes.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;
using Kind = EmployeeDetailPage::SectionKind;
using State = EmployeeDetailPage::SectionState;

namespace {

// Tenant used for the user added below and for the direct reads and writes on the payroll book, so
// what a test changes in the book is what the sheet then reads over HTTP.
const QString kTenant = QStringLiteral("demo");
constexpr qint64 kAmira = 1; // office, one active contract, no advance
constexpr qint64 kKarim = 2; // site worker at 65 a day: an ended and an active contract, two advances

// Replaces the demo administrator with a user holding exactly the given permissions. The role
// profile goes in under the bare name, while the user and the sign-in carry it with the ROLE_
// prefix: for "paie" that is PAIE and ROLE_PAIE. Call it before the page is opened, since the page
// works out its sections from the signed-in user.
void signInWith(AppFixture& f, const QString& username, const QStringList& permissions)
{
    const QString role = username.toUpper();
    f.server.store().setRoleProfile(role, { permissions, { QStringLiteral("employees") } });
    // The id follows from the number of permissions: one gives 91, two give 92. Two users with
    // equally long lists in the same fixture would therefore share an id.
    f.server.store().addUser(standin::User { 90 + int(permissions.size()), kTenant, username,
        username + QStringLiteral("@boutique-demo.example"), QStringLiteral("x"),
        { QStringLiteral("ROLE_") + role } });
    f.signInAs(username, { QStringLiteral("ROLE_") + role });
}

// Makes displayed text comparable with the literals typed in these tests. It drops the
// bidirectional isolate marks U+2066 and U+2069 and turns the narrow and the ordinary no-break
// space into a plain space, so a grouped amount reads "1 600,000 TND". The parameter is a copy, so
// the widget's own text is untouched.
QString plain(QString text)
{
    text.remove(QChar(0x2066));
    text.remove(QChar(0x2069));
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

// A missing label gives an empty string, not a failure, so compare the result with a non-empty
// text or the check would pass on a row that lacks the label.
QString rowText(QWidget* row, const char* name)
{
    auto* label = row->findChild<QLabel*>(QLatin1StringView(name));
    return label ? plain(label->text()) : QString();
}

// Hidden chips are included and the texts do not go through plain(), so the expected words must
// match the label exactly.
QStringList chipsOf(QWidget* row)
{
    QStringList out;
    for (QLabel* chip : row->findChildren<QLabel*>("payroll_chip"))
        out << chip->text();
    return out;
}

// First descendant of that name which would show if root were shown. isVisibleTo() looks at the
// hide flags between the widget and root, so the answer does not depend on the window being on
// screen. Null means absent or hidden, and the rights tests treat both alike.
template <class W> W* shownIn(QWidget* root, const char* name)
{
    for (W* w : root->findChildren<W*>(QLatin1StringView(name)))
        if (w->isVisibleTo(root))
            return w;
    return nullptr;
}

// Here isVisible() is wanted: a dialog that was closed but not yet deleted is still a child of
// root, and must not be taken for an open one. The search is recursive, so root may be the page,
// the navigator or another dialog.
QDialog* openDialog(QWidget* root, const char* name)
{
    for (QDialog* d : root->findChildren<QDialog*>(QLatin1StringView(name)))
        if (d->isVisible())
            return d;
    return nullptr;
}

// Picks the day in the open calendar, or cancels it.
void answerPicker(QWidget* root, std::optional<QDate> day)
{
    // A failing QVERIFY leaves this helper but not the test that called it. Root must be the
    // widget the picker was opened from: the contract dialog for its start date, the page for a
    // termination.
    QDialog* picker = openDialog(root, "date_pick_dialog");
    QVERIFY(picker);
    if (!day) {
        QTest::mouseClick(picker->findChild<QPushButton*>("date_pick_cancel"), Qt::LeftButton);
        return;
    }
    // The day has to lie within the calendar's minimum and maximum, which the tests check before
    // they answer.
    picker->findChild<QCalendarWidget*>()->setSelectedDate(*day);
    QTest::mouseClick(picker->findChild<QPushButton*>("date_pick_ok"), Qt::LeftButton);
}

// Clears first, because a prefilled value would otherwise stay in front of the typed text. The
// characters arrive as key events and so meet the field's own input handling, which setText() goes
// around.
void typeInto(CustomFormTextFieldForm* field, const QString& text)
{
    field->lineEdit()->clear();
    QTest::keyClicks(field->lineEdit(), text);
}

} // namespace

class TestEmployeeSheet : public QObject {
    Q_OBJECT

private slots:
    // Declared ahead of initTestCase(), yet Qt Test still calls initTestCase() before any test, so
    // the theme and locale are in place here too.
    void generationRefusesWithATextButton();
    // Runs once for the whole class. The expected texts are French, so a test that changes the
    // locale has to put French back, as savesScreenshots() does.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // Runs before every data row, so changes to the book, canned answers and recorded requests do
    // not leak from one row to the next. The context refers to the fixture's container and
    // navigation, hence the fixture is made first and the features are registered last.
    void init()
    {
        // With the manual clock, today stays at the fixture's starting day, 1 January 2026 as the
        // expected dates show, until advanceClockTo() moves it.
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
        m_context = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
        registerPayrollFeature(*m_context);
        registerDocumentPdfFeature(*m_context);
        registerRealEstateFeature(*m_context); // the sites of a site worker's run
    }
    // The order matters: the window goes first because its page works on the container, then
    // requests still under way are waited for, then the context, and the fixture with the server
    // last.
    void cleanup()
    {
        m_window.reset();
        // A recorded request has status 0 until it is answered. Waiting here keeps the server from
        // being destroyed in the middle of a reply.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        // Lets replies that have just arrived be delivered while the container they belong to
        // still exists.
        QCoreApplication::processEvents();
        m_context.reset();
        m_f.reset();
        // Checked last on purpose: QVERIFY returns from the function on failure, and placed
        // earlier it would skip the teardown above.
        QVERIFY(settled);
    }

    void theRouteOpensTheSheetOfTheListsEmployee();
    void rights_data();
    void rights();
    void theIdentityCardsPay_data();
    void theIdentityCardsPay();
    void linesShowWhatTheServerHolds();
    void advances_data();
    void advances();
    void aContractFromItsDialog();
    void termination_data();
    void termination();
    void markingPaid_data();
    void markingPaid();
    void payslips_data();
    void payslips();
    void aFailedContractsReadSaysSoAndKeepsGenerationOff();
    void generationPeriodIsTheCurrentMonth_data();
    void generationPeriodIsTheCurrentMonth();
    void generationSendsWhatWasChosen_data();
    void generationSendsWhatWasChosen();
    void removingALineKeepsTheOthers();
    void generationNeedsAnActiveContract();
    void generationOffersOnlyPendingAdvances_data();
    void generationOffersOnlyPendingAdvances();
    void aRefusedGenerationKeepsTheLists();
    void nothingIsSaidOnceThePageIsClosed();
    void theKeyboardFollowsTheSections();
    void savesScreenshots();

private:
    // Reads the employee straight from the book, which records no HTTP request and so leaves the
    // request counts alone. The result is dereferenced unchecked: the id must exist in the demo
    // data.
    Employee employee(qint64 id) const
    {
        return EmployeeModel::fromJson(*m_f->server.book<standin::PayrollBook>().employee(kTenant, id));
    }
    // Opens the sheet without waiting for its lists. The window owns the page, so the returned
    // pointer is good until m_window is reset or the navigator drops the page. Navigation is
    // pointed at this window's navigator, where the payslip test later looks for the viewer page.
    EmployeeDetailPage* open(const Employee& e)
    {
        auto* page = new EmployeeDetailPage(*m_f->container, e);
        m_window = std::make_unique<NavigatorWindow>(std::unique_ptr<QWidget>(page), 1366);
        m_window->navigator.resize(1366, 768);
        m_f->navigation.setNavigator(&m_window->navigator);
        return page;
    }
    EmployeeDetailPage* openReady(qint64 id)
    {
        EmployeeDetailPage* page = open(employee(id));
        waitReady(page);
        return page;
    }
    // True once none of the three sections is loading. A failed section counts as ready, which the
    // failed contracts test relies on. The retry button of the runs must also exist, though it
    // need not be visible.
    static bool ready(EmployeeDetailPage* page)
    {
        return page->sectionState(Kind::advances) != State::loading
            && page->sectionState(Kind::contracts) != State::loading
            && page->sectionState(Kind::runs) != State::loading && page->retryButton(Kind::runs);
    }
    // On a timeout QTRY_VERIFY returns from this helper only, so the failure is recorded but the
    // calling test goes on with a page that is not ready.
    static void waitReady(EmployeeDetailPage* page) { QTRY_VERIFY(ready(page)); }
    // Counts the contract reads of both demo employees as a measure of how often the sheet was
    // loaded: 1 after opening, 2 after an action that reloads it. Opening the generation dialog
    // does not add to it.
    int reads() const
    {
        return int(
            m_f->server.requestsTo("/api/contracts/by-employee/" + QString::number(kKarim), "GET").size()
            + m_f->server.requestsTo("/api/contracts/by-employee/" + QString::number(kAmira), "GET").size());
    }
    // Requests that need payroll rights. Advances live under the employee's own path, so they are
    // recognised by "/advances" inside it, not by a prefix.
    QList<standin::HttpRequest> payrollRequests() const
    {
        QList<standin::HttpRequest> out;
        for (const standin::HttpRequest& r : m_f->server.requests())
            if (r.rawPath.startsWith("/api/contracts") || r.rawPath.startsWith("/api/payroll-runs")
                || r.rawPath.contains("/advances"))
                out << r;
        return out;
    }
    // Gives an empty object when nothing was posted, so a missing request shows up as a failed
    // comparison and not as a crash.
    QJsonObject lastBody(const QString& path) const
    {
        const QList<standin::HttpRequest> sent = m_f->server.requestsTo(path, "POST");
        return sent.isEmpty() ? QJsonObject() : sent.last().json().object();
    }
    // Clicking the action first reads the advances again, so the dialog appears some time after
    // the click and has to be waited for. Returns null when it has not opened within 5 seconds;
    // callers check this before using it.
    GeneratePayrollRunDialog* openGeneration(EmployeeDetailPage* page)
    {
        QTest::mouseClick(page->actionButton(Kind::runs), Qt::LeftButton);
        GeneratePayrollRunDialog* dialog = nullptr;
        // The condition also stores the dialog it found, which is why the result of the wait
        // itself can be ignored.
        const auto shown = [&] {
            dialog = qobject_cast<GeneratePayrollRunDialog*>(openDialog(page, "payroll_generate_dialog"));
            return dialog != nullptr;
        };
        (void)QTest::qWaitFor(shown, 5000);
        return dialog;
    }
    // Moves the fixture's clock to the same time of day on another day. From 1 January to 14 March
    // 2026 that is 72 days, or 6,220,800,000 ms, more than 32 bits hold. Call it before opening
    // the page or dialog whose default dates depend on it.
    void advanceClockTo(QDate day)
    {
        const QDateTime now = m_f->scheduler.now();
        m_f->scheduler.advance(std::chrono::milliseconds(now.msecsTo(QDateTime(day, now.time()))));
    }

    // Declared in order of dependency. Members are destroyed in reverse, so even without cleanup()
    // the window would go before the context, and the context before the fixture.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<FeatureContext> m_context;
    std::unique_ptr<NavigatorWindow> m_window;
};

// Goes through the list page and the registered route instead of building the sheet directly as
// open() does, so it covers the hand-over of the employee through navigation.
void TestEmployeeSheet::theRouteOpensTheSheetOfTheListsEmployee()
{
    Navigator navigator;
    m_f->navigation.setNavigator(&navigator);
    navigator.push(std::make_unique<EmployeePage>(*m_f->container));
    qobject_cast<EmployeePage*>(navigator.currentPage())->openDetail(employee(kKarim));
    auto* page = qobject_cast<EmployeeDetailPage*>(navigator.currentPage());
    QVERIFY(page);
    QCOMPARE(page->findChild<PageAppBar*>()->title(), QStringLiteral("Karim Trabelsi"));
    // The dinar is written with three decimals, so "65,000 TND" is sixty-five dinars and not
    // sixty-five thousand.
    QCOMPARE(plain(page->findChild<QLabel*>("employee_identity_pay")->text()),
        QStringLiteral("Tarif journalier : 65,000 TND"));
    QTRY_VERIFY(ready(page));
    QCOMPARE(page->rows(Kind::contracts).size(), 2);
    // This navigator is local and dies at the end of the test, before cleanup() runs. Navigation
    // has to let go of it here or it would keep a dangling pointer.
    m_f->navigation.setNavigator(nullptr);
}

// Three levels: everything, reading without acting, and the employee without any payroll. The last
// one is refused the lists altogether, not shown empty ones.
void TestEmployeeSheet::rights_data()
{
    QTest::addColumn<QStringList>("permissions"); // empty: the demo administrator
    QTest::addColumn<bool>("lists");
    QTest::addColumn<bool>("manages");
    QTest::newRow("manager") << QStringList {} << true << true;
    QTest::newRow("view only") << QStringList { "EMPLOYEE_VIEW", "PAYROLL_VIEW" } << true << false;
    QTest::newRow("no payroll") << QStringList { "EMPLOYEE_VIEW" } << false << false;
}

// Uses open() and not openReady(), because without payroll rights the three sections do not appear
// and waiting for them would time out.
void TestEmployeeSheet::rights()
{
    QFETCH(QStringList, permissions);
    QFETCH(bool, lists);
    QFETCH(bool, manages);
    if (!permissions.isEmpty())
        signInWith(*m_f, QStringLiteral("paie"), permissions);
    EmployeeDetailPage* page = open(employee(kKarim));
    // What the page shows depends on the answer to this request. Status 0 means still unanswered,
    // so both the sending and the answer are waited for, and the event loop then runs once more so
    // that the page can react.
    QTRY_VERIFY(!m_f->server.requestsTo("/api/me/context").isEmpty()
        && m_f->server.requestsTo("/api/me/context").last().status != 0);
    QCoreApplication::processEvents();
    QVERIFY(page->identityCard()->isVisibleTo(page));
    if (!lists) {
        QTRY_VERIFY(page->noAccessCard() && page->noAccessCard()->isVisibleTo(page));
        QCOMPARE(page->noAccessCard()->findChild<QLabel*>("employee_no_access_text")->text(),
            QStringLiteral("Vous n'avez pas accès aux avances, contrats et paies de cet employé."));
        // Gives a request sent by mistake the chance to be recorded before the list is checked to
        // be empty.
        QCoreApplication::processEvents();
        QVERIFY(payrollRequests().isEmpty());
        // Without rights the section is not built, so the action button is null and not merely
        // hidden.
        QVERIFY(!page->actionButton(Kind::advances));
        return;
    }
    QTRY_VERIFY(ready(page) && page->rows(Kind::runs).size() == 3);
    QVERIFY(!page->noAccessCard());
    QCOMPARE(page->rows(Kind::advances).size(), 2);
    QCOMPARE(page->rows(Kind::contracts).size(), 2);
    // The payslip belongs to reading: it is offered on every run, also to the user who may only
    // view.
    for (QWidget* run : page->rows(Kind::runs))
        QVERIFY(shownIn<QToolButton>(run, "run_payslip"));
    // Counts the ways to change something: one for each visible section action, at most 3, plus 1
    // if any contract can be terminated and 1 if any run can be paid. Karim has an active contract
    // and an unpaid run, so a manager reaches 3 + 1 + 1 = 5 and a viewer must have 0.
    const auto controls = [page] {
        int count = 0;
        for (Kind kind : { Kind::advances, Kind::contracts, Kind::runs })
            count += page->actionButton(kind) && page->actionButton(kind)->isVisibleTo(page);
        count += shownIn<QToolButton>(page, "contract_terminate") != nullptr;
        count += shownIn<QPushButton>(page, "run_pay") != nullptr;
        return count;
    };
    QCOMPARE(controls(), manages ? 5 : 0);
}

// The daily rate is shown only for a site worker who has one. Either condition missing falls back
// to the monthly salary: the office row has a rate of 40 and still shows 1 600,000 TND.
void TestEmployeeSheet::theIdentityCardsPay_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("dailyRate");
    QTest::addColumn<QString>("pay");
    QTest::newRow("site worker by the day")
        << "SITE_WORKER" << QVariant(65.0) << "Tarif journalier : 65,000 TND";
    QTest::newRow("site worker without rate")
        << "SITE_WORKER" << QVariant() << "Salaire mensuel (historique) : 1 600,000 TND";
    QTest::newRow("office with a rate")
        << "OFFICE" << QVariant(40.0) << "Salaire mensuel (historique) : 1 600,000 TND";
}

// Changes a copy of Karim and hands it to the page; the book keeps its own values. The card is
// checked after the lists have loaded, so the text must also survive the loading.
void TestEmployeeSheet::theIdentityCardsPay()
{
    QFETCH(QString, type);
    QFETCH(QVariant, dailyRate);
    QFETCH(QString, pay);
    Employee e = employee(kKarim);
    e.employeeType = type;
    // An invalid QVariant stands for "no rate" and becomes nullopt, which is not the same as a
    // rate of 0.
    e.dailyRate = dailyRate.isValid() ? std::optional<double>(dailyRate.toDouble()) : std::nullopt;
    EmployeeDetailPage* page = open(e);
    waitReady(page);
    QCOMPARE(plain(page->findChild<QLabel*>("employee_identity_pay")->text()), pay);
    QCOMPARE(page->findChild<QLabel*>("employee_identity_position")->text(),
        QStringLiteral("Poste : Chef de chantier"));
    // Compared with the model's own label, so the same line serves the site worker and the office
    // rows.
    QCOMPARE(page->findChild<QLabel*>("employee_identity_type")->text(), e.typeLabel());
}

void TestEmployeeSheet::linesShowWhatTheServerHolds()
{
    m_f->server.answerWith("GET", "/api/contracts/by-employee/1",
        standin::Answer::json(200,
            QJsonArray { QJsonObject { { "id", 7 }, { "employeeId", 1 }, { "contractType", "CDD" },
                { "startDate", "2025-02-01" }, { "endDate", "2025-06-30" }, { "baseSalary", 1200 },
                { "status", "TERMINATED" } } }));
    // Starts from a complete run of the book and changes just the id, status and site, so any
    // difference between the two rows comes from those members.
    QJsonObject paid = m_f->server.book<standin::PayrollBook>().run(kTenant, 201).value();
    QJsonObject onSite = paid;
    onSite.insert("id", 777);
    onSite.insert("status", "DRAFT");
    onSite.insert("projectName", "Résidence Les Jasmins");
    m_f->server.answerWith(
        "GET", "/api/payroll-runs/by-employee/1", standin::Answer::json(200, QJsonArray { paid, onSite }));
    EmployeeDetailPage* page = openReady(kAmira);
    QCOMPARE(page->sectionMessage(Kind::advances), QStringLiteral("Aucune avance."));
    // value(0) gives null on an empty list where at(0) would assert, so the next line can report a
    // missing row as an ordinary failure.
    QWidget* contract = page->rows(Kind::contracts).value(0);
    QVERIFY(contract);
    QCOMPARE(rowText(contract, "row_title"), QStringLiteral("CDD — 1 200,000 TND / mois"));
    QCOMPARE(rowText(contract, "row_subtitle"), QStringLiteral("Depuis le 01/02/2025 jusqu'au 30/06/2025"));
    QCOMPARE(chipsOf(contract), QStringList { "Terminé" });
    // An ended contract cannot be ended again, so its row offers no terminate button.
    QVERIFY(!shownIn<QToolButton>(contract, "contract_terminate"));
    const QList<QWidget*> runs = page->rows(Kind::runs);
    QCOMPARE(runs.size(), 2);
    // The figures agree with the subtitle below: gross 1 850,000 less deductions 194,830 leaves
    // net 1 655,170.
    QCOMPARE(
        rowText(runs.at(0), "row_title"), QStringLiteral("01/01/2026 – 31/01/2026 — Net : 1 655,170 TND"));
    QCOMPARE(rowText(runs.at(0), "row_subtitle"),
        QStringLiteral("Brut : 1 850,000 TND  ·  Retenues : 194,830 TND"));
    QCOMPARE(chipsOf(runs.at(0)), QStringList { "Payée" });
    QVERIFY(!shownIn<QPushButton>(runs.at(0), "run_pay"));
    // The site is appended to gross and deductions when the run has one. The paid run has none,
    // and its subtitle above is compared in full, so a stray separator would be caught there.
    QVERIFY(rowText(runs.at(1), "row_subtitle").endsWith(QStringLiteral("  ·  Résidence Les Jasmins")));
    QVERIFY(shownIn<QPushButton>(runs.at(1), "run_pay"));
    // A draft is recognised by its pay button and the absence of a chip; a paid run has the chip
    // and no button.
    QVERIFY(chipsOf(runs.at(1)).isEmpty());
}

// What "Nouvelle avance" sends: the shared amount rule; empty is 0, a text that does not read is
// refused by the field and nothing is sent.
void TestEmployeeSheet::advances_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("setByProgram"); // a paste the field did not clean
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QVariant>("sentAmount"); // invalid: nothing sent
    QTest::addColumn<QJsonValue>("sentReason");
    QTest::newRow("decimal comma, reason trimmed")
        << "150,5" << false << "  Loyer  " << QVariant(150.5) << QJsonValue("Loyer");
    // QJsonValue() is JSON null. A key left out reads back as undefined, which does not equal
    // null, so these rows also demand that "reason" is really present in the body.
    QTest::newRow("grouped by threes") << "1 500" << false << "" << QVariant(1500.0) << QJsonValue();
    QTest::newRow("empty is 0") << "" << false << "" << QVariant(0.0) << QJsonValue();
    QTest::newRow("a currency sign") << "25,5€" << true << "" << QVariant() << QJsonValue();
    // Blanks are accepted as thousands separators only where they part groups of three: "1 500"
    // reads as 1500, while "1 50" is refused and not taken for 150.
    QTest::newRow("a blank not by threes") << "1 50" << true << "" << QVariant() << QJsonValue();
}

// Three outcomes in one body: refused by the field, refused by the server, and saved. Just the
// last one may load the sheet again.
void TestEmployeeSheet::advances()
{
    QFETCH(QString, amount);
    QFETCH(bool, setByProgram);
    QFETCH(QString, reason);
    QFETCH(QVariant, sentAmount);
    QFETCH(QJsonValue, sentReason);
    EmployeeDetailPage* page = openReady(kKarim);
    QTest::mouseClick(page->actionButton(Kind::advances), Qt::LeftButton);
    auto* dialog = qobject_cast<AddAdvanceDialog*>(openDialog(page, "payroll_advance_dialog"));
    QVERIFY(dialog);
    // The dialog must open with the cursor in the amount, so that the user can type at once.
    QTRY_VERIFY(dialog->amountField()->lineEdit()->hasFocus());
    // setText() skips the key handling and leaves unreadable text in the field until Save examines
    // it.
    if (setByProgram)
        dialog->amountField()->setText(amount);
    else
        QTest::keyClicks(dialog->amountField()->lineEdit(), amount);
    QTest::keyClicks(dialog->reasonField()->lineEdit(), reason);
    // Taken just before saving, so that the later comparison counts the reloads caused by the save
    // alone.
    const int before = reads();
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    const QString path = QStringLiteral("/api/employees/2/advances");
    if (!sentAmount.isValid()) {
        // Runs pending events first, so that a request sent despite the error would be seen by the
        // check below.
        QCoreApplication::processEvents();
        QVERIFY(dialog->amountField()->errorText().startsWith(QStringLiteral("Montant invalide")));
        QVERIFY(dialog->isVisible());
        QVERIFY(m_f->server.requestsTo(path, "POST").isEmpty());
        return;
    }
    QTRY_COMPARE(m_f->server.requestsTo(path, "POST").size(), 1);
    QCOMPARE(lastBody(path).value("amount").toDouble(), sentAmount.toDouble());
    QCOMPARE(lastBody(path).value("reason"), sentReason);
    if (sentAmount.toDouble() == 0) {
        // The stand-in refuses it: said, and the lists stay as they were.
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Le montant de l'avance doit être positif."));
        QCOMPARE(reads(), before);
        QCOMPARE(page->rows(Kind::advances).size(), 2);
        return;
    }
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Avance enregistrée."));
    // Exactly one more read, and 2 + 1 = 3 rows. The count is part of the waited condition because
    // the page is already "ready" before the reload begins.
    QTRY_VERIFY(reads() == before + 1 && ready(page) && page->rows(Kind::advances).size() == 3);
    QCOMPARE(chipsOf(page->rows(Kind::advances).last()), QStringList { "À déduire" });
}

// Follows one contract from the dialog's defaults to the body sent. The clock is moved before the
// page opens, because the proposed start date is today's.
void TestEmployeeSheet::aContractFromItsDialog()
{
    advanceClockTo(QDate(2026, 3, 14));
    EmployeeDetailPage* page = openReady(kAmira);
    QTest::mouseClick(page->actionButton(Kind::contracts), Qt::LeftButton);
    auto* dialog = qobject_cast<AddContractDialog*>(openDialog(page, "payroll_contract_dialog"));
    QVERIFY(dialog);
    QCOMPARE(dialog->typeCombo()->currentText(), QStringLiteral("CDI"));
    QCOMPARE(plain(dialog->startButton()->text()), QStringLiteral("14/03/2026"));
    QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
    // The picker is a child of the contract dialog, so the search starts there and not at the
    // page.
    auto* calendar = openDialog(dialog, "date_pick_dialog")->findChild<QCalendarWidget*>();
    // The start can be chosen within 3650 days on either side of today, unlike a termination,
    // whose lower limit is the contract's start.
    QCOMPARE(calendar->minimumDate(), QDate(2026, 3, 14).addDays(-3650));
    QCOMPARE(calendar->maximumDate(), QDate(2026, 3, 14).addDays(3650));
    QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 14));
    answerPicker(dialog, QDate(2026, 4, 1));
    QCOMPARE(plain(dialog->startButton()->text()), QStringLiteral("01/04/2026"));
    dialog->typeCombo()->setCurrentIndex(1);
    typeInto(dialog->baseSalaryField(), QStringLiteral("1 500"));
    // A rate that does not read is refused; nothing is sent until it is mended.
    dialog->dailyRateField()->setText(QStringLiteral("12abc"));
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    QVERIFY(dialog->dailyRateField()->errorText().startsWith(QStringLiteral("Montant invalide")));
    QVERIFY(m_f->server.requestsTo("/api/contracts", "POST").isEmpty());
    // An emptied rate is sent as null, meaning no rate. This differs from the advance amount,
    // where an empty field is sent as 0.
    dialog->dailyRateField()->setText(QString());
    QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.requestsTo("/api/contracts", "POST").size(), 1);
    // The whole object is compared, so a member too many fails as well. The end date is not asked
    // for at creation and goes out as null; choosing index 1 of the combo sends "CDD".
    QCOMPARE(lastBody("/api/contracts"),
        (QJsonObject { { "employeeId", 1 }, { "contractType", "CDD" }, { "startDate", "2026-04-01" },
            { "endDate", QJsonValue() }, { "baseSalary", 1500.0 }, { "dailyRate", QJsonValue() } }));
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Contrat créé."));
    QTRY_VERIFY(ready(page) && page->rows(Kind::contracts).size() == 2);
}

// The calendar opens on the later of today and the contract's start. With today at 1 January 2026,
// a start in 2019 opens on today, and a start on 1 February 2026 opens on that day, since ending a
// contract before it began is not offered.
void TestEmployeeSheet::termination_data()
{
    QTest::addColumn<QString>("start"); // of the contract
    QTest::addColumn<QDate>("firstShown");
    QTest::addColumn<QDate>("picked"); // invalid: cancelled
    QTest::newRow("cancelled") << "2019-03-01" << QDate(2026, 1, 1) << QDate();
    QTest::newRow("picked") << "2019-03-01" << QDate(2026, 1, 1) << QDate(2026, 1, 9);
    QTest::newRow("starts next month") << "2026-02-01" << QDate(2026, 2, 1) << QDate(2026, 2, 28);
}

void TestEmployeeSheet::termination()
{
    QFETCH(QString, start);
    QFETCH(QDate, firstShown);
    QFETCH(QDate, picked);
    QJsonObject contract = m_f->server.book<standin::PayrollBook>().contractsOf(kTenant, kAmira).first();
    contract.insert("startDate", start);
    m_f->server.answerWith(
        "GET", "/api/contracts/by-employee/1", standin::Answer::json(200, QJsonArray { contract }));
    EmployeeDetailPage* page = openReady(kAmira);
    QToolButton* stop = shownIn<QToolButton>(page, "contract_terminate");
    QVERIFY(stop);
    QCOMPARE(stop->toolTip(), QStringLiteral("Terminer le contrat"));
    QTest::mouseClick(stop, Qt::LeftButton);
    auto* calendar = openDialog(page, "date_pick_dialog")->findChild<QCalendarWidget*>();
    QCOMPARE(calendar->selectedDate(), firstShown);
    QCOMPARE(calendar->minimumDate(), QDate::fromString(start, Qt::ISODate));
    // The upper limit counts from today, not from the contract's start, so it is the same for all
    // rows.
    QCOMPARE(calendar->maximumDate(), QDate(2026, 1, 1).addDays(3650));
    const QString path = QStringLiteral("/api/contracts/101/terminate");
    answerPicker(page, picked.isValid() ? std::optional<QDate>(picked) : std::nullopt);
    if (!picked.isValid()) {
        QCoreApplication::processEvents();
        QVERIFY(m_f->server.requestsTo(path, "POST").isEmpty());
        return;
    }
    QTRY_COMPARE(m_f->server.requestsTo(path, "POST").size(), 1);
    QCOMPARE(lastBody(path), (QJsonObject { { "endDate", picked.toString(Qt::ISODate) } }));
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Contrat terminé."));
    // One read from opening and one after the termination. The canned answer still lists the
    // contract as it was, so the reload is checked by its count and not by the chip.
    QTRY_COMPARE(reads(), 2);
}

void TestEmployeeSheet::markingPaid_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("cancelled") << false;
    QTest::newRow("confirmed") << true;
}

// Paying a run that deducts an advance: the advance is then "Déduite".
void TestEmployeeSheet::markingPaid()
{
    QFETCH(bool, confirm);
    standin::PayrollBook& book = m_f->server.book<standin::PayrollBook>();
    // The run is created in the book before the page opens, so the first load already lists it, as
    // the last row. It includes advance 303, Karim's pending one.
    const QJsonObject run = book.generateRun(kTenant,
                                    QJsonObject { { "employeeId", 2 }, { "projectId", QJsonValue() },
                                        { "periodStart", "2026-04-01" }, { "periodEnd", "2026-04-30" },
                                        { "paymentMethod", "CASH" }, { "advanceIds", QJsonArray { 303 } } },
                                    QJsonValue())
                                .run.value();
    EmployeeDetailPage* page = openReady(kKarim);
    QWidget* draft = page->rows(Kind::runs).last();
    // Still to be deducted although a draft already includes it: generating a run does not settle
    // the advance, paying it does.
    QCOMPARE(chipsOf(page->rows(Kind::advances).last()), QStringList { "À déduire" });
    QTest::mouseClick(shownIn<QPushButton>(draft, "run_pay"), Qt::LeftButton);
    // Looked for from the navigator down, which finds the question whichever widget inside the
    // window is its parent.
    QDialog* question = openDialog(&m_window->navigator, "run_pay_dialog");
    QVERIFY(question);
    QVERIFY(std::ranges::any_of(question->findChildren<QLabel*>(),
        [](const QLabel* l) { return l->text() == QStringLiteral("Confirmer le paiement"); }));
    // The net amount is taken from the generated run and formatted with moneyTnd(), so the text
    // does not depend on how the book calculates. Both sides go through plain() because the
    // formatted amount may hold special spaces.
    QVERIFY(std::ranges::any_of(question->findChildren<QLabel*>(), [&run](const QLabel* l) {
        return plain(l->text())
            == QStringLiteral("Marquer cette paie comme payée (net : ")
            + plain(moneyTnd(run.value("netAmount").toDouble()))
            + QStringLiteral(
                ") ? Les avances incluses seront définitivement déduites. Cette action est irréversible.");
    }));
    const QString path = QStringLiteral("/api/payroll-runs/%1/pay").arg(run.value("id").toInteger());
    if (!confirm) {
        // Declining must send nothing, since a payment cannot be taken back.
        QTest::mouseClick(question->findChild<QPushButton*>("run_pay_dialog_cancel"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(m_f->server.requestsTo(path, "POST").isEmpty());
        return;
    }
    QTest::mouseClick(question->findChild<QPushButton*>("run_pay_dialog_confirm"), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.requestsTo(path, "POST").size(), 1);
    QCOMPARE(lastBody(path), (QJsonObject { { "paymentReference", QJsonValue() } }));
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Paie marquée comme payée."));
    // reads() == 2 makes the wait last until the reload after the payment; ready() alone would
    // already hold for the lists loaded at opening.
    QTRY_VERIFY(
        ready(page) && reads() == 2 && chipsOf(page->rows(Kind::runs).last()) == QStringList { "Payée" });
    QCOMPARE(chipsOf(page->rows(Kind::advances).last()), QStringList { "Déduite" });
}

// The second row answers with status 200 but a JSON body: success of the request is not enough,
// the content must be a PDF.
void TestEmployeeSheet::payslips_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::newRow("a pdf") << true;
    QTest::newRow("a json body") << false;
}

void TestEmployeeSheet::payslips()
{
    QFETCH(bool, pdf);
    if (!pdf)
        m_f->server.answerWith("GET", "/api/payroll-runs/201/payslip.pdf",
            standin::Answer::json(200, QJsonObject { { "bytes", QJsonArray { 37, 80 } } }));
    EmployeeDetailPage* page = openReady(kAmira);
    // Amira's first run is 201, the one whose payslip path is overridden in the failing row.
    QTest::mouseClick(shownIn<QToolButton>(page->rows(Kind::runs).first(), "run_payslip"), Qt::LeftButton);
    if (!pdf) {
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Erreur PDF: Réponse PDF invalide"));
        // After an unusable answer the sheet stays the current page and no empty viewer is opened.
        QCOMPARE(m_window->navigator.currentPage(), page);
        return;
    }
    // The viewer is pushed when the download has arrived, so it has to be waited for. Its title
    // carries the first day of the run's period.
    QTRY_VERIFY(qobject_cast<InvoicePdfViewerPage*>(m_window->navigator.currentPage()));
    auto* viewer = qobject_cast<InvoicePdfViewerPage*>(m_window->navigator.currentPage());
    QCOMPARE(viewer->bar()->title(), QStringLiteral("Bulletin de paie — 01/01/2026"));
}

// The mend: a failed contracts read says so with a retry, and no run is asked for until the
// contracts are known.
void TestEmployeeSheet::aFailedContractsReadSaysSoAndKeepsGenerationOff()
{
    m_f->server.answerWith("GET", "/api/contracts/by-employee/2",
        standin::Answer::problem(503, "Service Unavailable", "Contrats indisponibles."));
    EmployeeDetailPage* page = openReady(kKarim);
    QCOMPARE(page->sectionState(Kind::contracts), State::failed);
    QCOMPARE(page->sectionMessage(Kind::contracts), QStringLiteral("Erreur : Contrats indisponibles."));
    QVERIFY(page->retryButton(Kind::contracts)->isVisibleTo(page));
    // Generation depends on the active contract. While the contracts are unknown the action is
    // disabled, so the user is not told to create a contract that may well exist.
    QVERIFY(!page->actionButton(Kind::runs)->isEnabled());
    // The sections load independently: a failure in one leaves the rows of the others in place.
    QCOMPARE(page->rows(Kind::advances).size(), 2);
    // The error of a load is shown within its section, with the retry beside it, and not in a
    // passing snackbar.
    QVERIFY(shownSnackbar(page).isEmpty());
    m_f->server.removeRoute("GET", "/api/contracts/by-employee/2");
    QTest::mouseClick(page->retryButton(Kind::contracts), Qt::LeftButton);
    QTRY_VERIFY(page->sectionState(Kind::contracts) == State::listed);
    QVERIFY(page->actionButton(Kind::runs)->isEnabled());
    QCOMPARE(m_f->server.requestsTo("/api/employees/2/advances", "GET").size(), 1); // only that section
}

// Cases where the last day is easily computed wrong: a month of 31 days, 29 days in February of
// the leap year 2028, and 31 December, where the end must stay in the same year.
void TestEmployeeSheet::generationPeriodIsTheCurrentMonth_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("mid march") << QDate(2026, 3, 14) << "01/03/2026"
                               << "31/03/2026";
    QTest::newRow("leap february") << QDate(2028, 2, 10) << "01/02/2028"
                                   << "29/02/2028";
    QTest::newRow("december") << QDate(2026, 12, 31) << "01/12/2026"
                              << "31/12/2026";
}

// "Annuler" reads as the way out, not as a second action of the same weight as "Générer".
void TestEmployeeSheet::generationRefusesWithATextButton()
{
    EmployeeDetailPage* page = openReady(kAmira);
    GeneratePayrollRunDialog* dialog = openGeneration(page);
    QVERIFY(dialog);
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("generate_cancel"));
    auto* generate = dialog->findChild<QPushButton*>(QStringLiteral("generate_accept"));
    QVERIFY(cancel && generate);
    // The buttons are told apart by how much of them has the primary colour. The bounds of 0.5 and
    // 0.2 leave a gap, so a cancel button filled like the main one cannot pass.
    const QColor primary = AppTheme::colors().primary;
    QVERIFY2(test::shareIn(generate, primary) > 0.5, "the action is filled");
    QVERIFY2(test::shareIn(cancel, primary) < 0.2, "the refusal is words on the dialog");
}

// Checks all that is proposed before the user touches anything. The clock is set first because the
// period is derived from it.
void TestEmployeeSheet::generationPeriodIsTheCurrentMonth()
{
    QFETCH(QDate, today);
    QFETCH(QString, start);
    QFETCH(QString, end);
    advanceClockTo(today);
    EmployeeDetailPage* page = openReady(kAmira);
    GeneratePayrollRunDialog* dialog = openGeneration(page);
    QVERIFY(dialog);
    QCOMPARE(dialog->width(), 480);
    QCOMPARE(plain(dialog->periodStartButton()->text()), start);
    QCOMPARE(plain(dialog->periodEndButton()->text()), end);
    QCOMPARE(dialog->methodCombo()->currentText(), QStringLiteral("Virement bancaire"));
    QCOMPARE(plain(dialog->findChild<QLabel*>("generate_contract")->text()),
        QStringLiteral("Contrat : CDI — 1 850,000 TND"));
    // Amira works in the office and has no advance, so neither the site picker nor any advance box
    // is present. Karim's row in the next test covers the opposite.
    QVERIFY(!dialog->projectPicker());
    QVERIFY(dialog->advanceBoxes().isEmpty());
}

// One dialog filled by hand, and the body the stand-in received.
void TestEmployeeSheet::generationSendsWhatWasChosen_data()
{
    QTest::addColumn<qint64>("employeeId");
    QTest::addColumn<QStringList>("lines"); // "G|label|amount" or "D|label|amount"
    QTest::addColumn<QList<int>>("ticks"); // indexes of the advance rows, in ticking order
    QTest::addColumn<bool>("pickSite");
    QTest::addColumn<QJsonObject>("expected"); // the members to compare
    // The defaults as sent: the clock stands in January 2026, so the period is that whole month.
    // Text left empty goes out as null, while lists with nothing in them go out as empty arrays.
    QTest::newRow("office, nothing chosen")
        << kAmira << QStringList {} << QList<int> {} << false
        << QJsonObject { { "employeeId", 1 }, { "projectId", QJsonValue() }, { "periodStart", "2026-01-01" },
               { "periodEnd", "2026-01-31" }, { "paymentMethod", "BANK_TRANSFER" },
               { "paymentReference", QJsonValue() }, { "notes", QJsonValue() },
               { "manualLines", QJsonArray {} }, { "advanceIds", QJsonArray {} } };
    // Four lines typed, two sent. The first is dropped for its blank label and the second for its
    // amount of 0. Labels are trimmed, and the code follows the kind of line: PRIME for a gain,
    // RETENUE for a deduction.
    QTest::newRow("lines kept and dropped")
        << kAmira << QStringList { "G|   |20", "G|Panier|0", "G| Prime de rendement |120", "D|Absence|25,5" }
        << QList<int> {} << false
        << QJsonObject { { "manualLines",
               QJsonArray { QJsonObject { { "code", "PRIME" }, { "label", "Prime de rendement" },
                                { "type", "GAIN" }, { "amount", 120.0 } },
                   QJsonObject { { "code", "RETENUE" }, { "label", "Absence" }, { "type", "DEDUCTION" },
                       { "amount", 25.5 } } } } };
    // The ids are sent in ticking order and not in row order: ticking row 1 and then row 0 gives
    // 1001, 303.
    QTest::newRow("site worker: a site and two advances, later first")
        << kKarim << QStringList {} << QList<int> { 1, 0 } << true
        << QJsonObject { { "projectId", 1 }, { "advanceIds", QJsonArray { 1001, 303 } } };
}

void TestEmployeeSheet::generationSendsWhatWasChosen()
{
    QFETCH(qint64, employeeId);
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, ticks);
    QFETCH(bool, pickSite);
    QFETCH(QJsonObject, expected);
    standin::PayrollBook& book = m_f->server.book<standin::PayrollBook>();
    // The new advance must get id 1001, because the expected body names it. It is added before the
    // page opens so that the lists include it.
    if (employeeId == kKarim) // a second pending advance, after 303
        QCOMPARE(book.addAdvance(kTenant, kKarim, 90, QJsonValue("Transport")).value("id"), QJsonValue(1001));
    EmployeeDetailPage* page = openReady(employeeId);
    GeneratePayrollRunDialog* dialog = openGeneration(page);
    QVERIFY(dialog);
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('|'));
        QTest::mouseClick(
            parts.at(0) == QLatin1String("G") ? dialog->addGainButton() : dialog->addDeductionButton(),
            Qt::LeftButton);
        // A new line is appended, so last() is the one just added. It is fetched again on each
        // turn, as adding a line can move the earlier rows in memory.
        const GeneratePayrollRunDialog::LineRow& row = dialog->lineRows().last();
        QTest::keyClicks(row.label->lineEdit(), parts.at(1));
        QTest::keyClicks(row.amount->lineEdit(), parts.at(2));
    }
    // Clicked at (8, 8), near the corner where the tick box is drawn; by default QTest clicks the
    // centre of the widget.
    for (int index : ticks)
        QTest::mouseClick(dialog->advanceBoxes().at(index), Qt::LeftButton, {}, QPoint(8, 8));
    if (pickSite) {
        QVERIFY(dialog->projectPicker());
        dialog->projectPicker()->openPopup();
        // The sites arrive from the server, so the rows are waited for. The request count below
        // shows that a single read is enough to open the list and choose from it.
        QTRY_VERIFY(dialog->projectPicker()->rowLabels().size() >= 2);
        QCOMPARE(dialog->projectPicker()->rowLabels().first(), QStringLiteral("Résidence Les Jasmins"));
        dialog->projectPicker()->chooseRow(0);
        QCOMPARE(m_f->server.requestsTo("/api/real-estate/projects", "GET").size(), 1);
    }
    QTest::mouseClick(dialog->generateButton(), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.requestsTo("/api/payroll-runs/generate", "POST").size(), 1);
    QJsonObject body = lastBody("/api/payroll-runs/generate");
    // The client does not say which contract it used; the body identifies the employee and leaves
    // the contract to the server.
    QVERIFY(!body.contains("contractId"));
    // Compares just the members a row names, so each row can state what it is about and leave the
    // rest out.
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        QCOMPARE(body.value(it.key()), it.value());
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Brouillon de paie généré."));
    QTRY_VERIFY(ready(page) && reads() == 2);
}

// Removing the first line moves the second to index 0. Label, amount and type must move together,
// otherwise the deduction would be sent as a gain or with another line's amount.
void TestEmployeeSheet::removingALineKeepsTheOthers()
{
    EmployeeDetailPage* page = openReady(kAmira);
    GeneratePayrollRunDialog* dialog = openGeneration(page);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->addGainButton(), Qt::LeftButton);
    QTest::keyClicks(dialog->lineRows().at(0).label->lineEdit(), "Panier");
    QTest::keyClicks(dialog->lineRows().at(0).amount->lineEdit(), "10");
    QTest::mouseClick(dialog->addDeductionButton(), Qt::LeftButton);
    QTest::keyClicks(dialog->lineRows().at(1).label->lineEdit(), "Absence");
    QTest::keyClicks(dialog->lineRows().at(1).amount->lineEdit(), "25,5");
    QTest::mouseClick(dialog->lineRows().at(0).remove, Qt::LeftButton);
    QCOMPARE(dialog->lineRows().size(), 1);
    QCOMPARE(dialog->lineRows().at(0).label->text(), QStringLiteral("Absence"));
    QCOMPARE(dialog->lineRows().at(0).amount->text(), QStringLiteral("25,5"));
    QCOMPARE(dialog->lineRows().at(0).type, QStringLiteral("DEDUCTION"));
    // An amount that does not read is said, and nothing is sent.
    dialog->lineRows().at(0).amount->setText(QStringLiteral("1 50"));
    QTest::mouseClick(dialog->generateButton(), Qt::LeftButton);
    QVERIFY(dialog->lineRows().at(0).amount->errorText().startsWith(QStringLiteral("Montant invalide")));
    QVERIFY(dialog->isVisible());
    QVERIFY(m_f->server.requestsTo("/api/payroll-runs/generate", "POST").isEmpty());
}

// The ended contract comes first in both answers, so the dialog must look at the status and not
// simply take the first entry.
void TestEmployeeSheet::generationNeedsAnActiveContract()
{
    QJsonObject ended = m_f->server.book<standin::PayrollBook>().contractsOf(kTenant, kAmira).first();
    ended.insert("status", "TERMINATED");
    QJsonObject active = ended;
    active.insert("status", "ACTIVE");
    active.insert("id", 501);
    active.insert("contractType", "CDD");
    QJsonObject second = active;
    second.insert("id", 502);
    second.insert("contractType", "FREELANCE");
    m_f->server.answerWith(
        "GET", "/api/contracts/by-employee/1", standin::Answer::json(200, QJsonArray { ended }));
    EmployeeDetailPage* page = openReady(kAmira);
    QTest::mouseClick(page->actionButton(Kind::runs), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Créez un contrat actif avant de générer une paie."));
    QCoreApplication::processEvents();
    QVERIFY(!openDialog(page, "payroll_generate_dialog"));
    // The one read dates from opening the sheet. Without an active contract the action stops
    // before it reads the advances again for the dialog.
    QCOMPARE(m_f->server.requestsTo("/api/employees/1/advances", "GET").size(), 1);

    // Two active ones: the first in the server's order.
    m_f->server.answerWith("GET", "/api/contracts/by-employee/1",
        standin::Answer::json(200, QJsonArray { ended, active, second }));
    page->reload();
    waitReady(page);
    GeneratePayrollRunDialog* dialog = openGeneration(page);
    QVERIFY(dialog);
    // With ended, CDD and FREELANCE in that order, the first active one is the CDD.
    QVERIFY(plain(dialog->findChild<QLabel*>("generate_contract")->text()).startsWith("Contrat : CDD — "));
}

void TestEmployeeSheet::generationOffersOnlyPendingAdvances_data()
{
    QTest::addColumn<bool>("readFails");
    QTest::newRow("deducted meanwhile") << false;
    QTest::newRow("the read fails") << true;
}

void TestEmployeeSheet::generationOffersOnlyPendingAdvances()
{
    QFETCH(bool, readFails);
    EmployeeDetailPage* page = openReady(kKarim);
    QCOMPARE(chipsOf(page->rows(Kind::advances).last()), QStringList { "À déduire" });
    // Set after the sheet has loaded, so the failure meets the read made by the click and not the
    // one made at opening.
    if (readFails) {
        m_f->server.answerWith("GET", "/api/employees/2/advances",
            standin::Answer::problem(503, "Service Unavailable", "Avances indisponibles."));
        QTest::mouseClick(page->actionButton(Kind::runs), Qt::LeftButton);
        // The server's own words are shown, and the dialog stays closed: opening it without the
        // list would hide that advances could have been deducted.
        QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Avances indisponibles."));
        QCoreApplication::processEvents();
        QVERIFY(!openDialog(page, "payroll_generate_dialog"));
        return;
    }
    // Another screen paid a run deducting it since the sheet loaded.
    standin::PayrollBook& book = m_f->server.book<standin::PayrollBook>();
    const QJsonObject run = book.generateRun(kTenant,
                                    QJsonObject { { "employeeId", 2 }, { "periodStart", "2026-04-01" },
                                        { "periodEnd", "2026-04-30" }, { "advanceIds", QJsonArray { 303 } } },
                                    QJsonValue())
                                .run.value();
    // Changed in the book directly, so the open sheet still shows the advance as pending. The
    // dialog must go by the fresh read, or the same advance could be deducted twice.
    QVERIFY(book.markPaid(kTenant, run.value("id").toInteger(), QJsonValue()));
    GeneratePayrollRunDialog* dialog = openGeneration(page);
    QVERIFY(dialog);
    QVERIFY(dialog->advanceBoxes().isEmpty());
    // With nothing to offer, the heading of the advances goes as well.
    QVERIFY(!shownIn<QLabel>(dialog, "generate_advances_title"));
}

void TestEmployeeSheet::aRefusedGenerationKeepsTheLists()
{
    m_f->server.answerWith("POST", "/api/payroll-runs/generate",
        standin::Answer::problem(409, "Conflict", "Une paie existe déjà pour cette période."));
    EmployeeDetailPage* page = openReady(kAmira);
    GeneratePayrollRunDialog* dialog = openGeneration(page);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->generateButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Une paie existe déjà pour cette période."));
    // Still the single read from opening: a refused generation changed nothing on the server, so
    // there is nothing to load again.
    QCOMPARE(reads(), 1);
    QCOMPARE(page->rows(Kind::runs).size(), 3);
}

// The answer to a save arrives when its page no longer exists. The reply must then be ignored: no
// message on the page now shown, no reload, and no access to the destroyed page.
void TestEmployeeSheet::nothingIsSaidOnceThePageIsClosed()
{
    const QString path = QStringLiteral("/api/employees/2/advances");
    EmployeeDetailPage* page = openReady(kKarim);
    // Holds back the POST alone. Reads of the same path are still answered, so the page behaves
    // normally up to the save.
    m_f->server.holdAnswers("POST", path);
    QTest::mouseClick(page->actionButton(Kind::advances), Qt::LeftButton);
    auto* dialog = qobject_cast<AddAdvanceDialog*>(openDialog(page, "payroll_advance_dialog"));
    QVERIFY(dialog);
    QTest::keyClicks(dialog->amountField()->lineEdit(), "80");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // Waits until the save has reached the server; closing the page earlier would test a request
    // that was not yet sent.
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    const qsizetype readsBefore = m_f->server.requestsTo(path, "GET").size();
    // A QPointer turns null when its object is destroyed, which tells when the page is really
    // gone; the raw pointer would give no sign.
    QPointer<EmployeeDetailPage> closed = page;
    m_window->navigator.replaceAll(std::make_unique<QWidget>());
    QTRY_VERIFY(!closed);
    // Answers with a success, the case in which an open page would show its message and reload.
    m_f->server.releaseHeld(standin::Answer::json(
        201, QJsonObject { { "id", 990 }, { "employeeId", 2 }, { "amount", 80.0 }, { "deducted", false } }));
    QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
    QCoreApplication::processEvents();
    QVERIFY(shownSnackbar(&m_window->navigator).isEmpty());
    QCOMPARE(m_f->server.requestsTo(path, "GET").size(), readsBefore);
}

// Rows and lines arrive after their page or dialog was built; Tab still reaches them in order.
void TestEmployeeSheet::theKeyboardFollowsTheSections()
{
    EmployeeDetailPage* page = openReady(kAmira);
    // Keyboard focus needs a window that is exposed and active, so the test waits for the window
    // before it sets any focus.
    QVERIFY(QTest::qWaitForWindowExposed(&m_window->navigator));
    m_window->navigator.activateWindow();
    page->actionButton(Kind::contracts)->setFocus(Qt::TabFocusReason);
    // The key goes to whichever widget has the focus at that moment, so each step starts where the
    // previous one ended. The terminate button must come between the two section actions because
    // its row lies between them on the page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("contract_terminate"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page->actionButton(Kind::runs));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("run_payslip"));

    GeneratePayrollRunDialog* dialog = openGeneration(page);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->addGainButton(), Qt::LeftButton);
    // A copy of the row's pointers, so it stays usable however the dialog stores its lines.
    const GeneratePayrollRunDialog::LineRow line = dialog->lineRows().last();
    QTRY_VERIFY(line.remove->isVisible());
    // A new line takes the focus in its label, so the user can type straight after adding it.
    QTRY_COMPARE(QApplication::focusWidget(), line.label->lineEdit());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), line.amount->lineEdit());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), line.remove);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->notesEdit());
}

// Checks that the pictures can be written, not what they look like; that is left to whoever opens
// them in the test output folder.
void TestEmployeeSheet::savesScreenshots()
{
    standin::PayrollBook& book = m_f->server.book<standin::PayrollBook>();
    book.addAdvance(kTenant, kKarim, 90, QJsonValue("Transport"));
    EmployeeDetailPage* page = openReady(kKarim);
    QVERIFY(QTest::qWaitForWindowExposed(&m_window->navigator));
    const auto save = [](QWidget* widget, const char* name) {
        // Carrying out one layout request can post another, for instance when a wrapped label
        // changes height, so events are run three times before the picture is taken.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        return widget->grab().save(QDir(testOutputDir()).filePath(QLatin1StringView(name)));
    };
    // Also used for the Arabic picture, hence nothing here depends on displayed words. A QVERIFY
    // failing inside leaves just this lambda, not the test.
    const auto fillDialog = [this, page, &save](const char* name) {
        GeneratePayrollRunDialog* dialog = openGeneration(page);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->addGainButton(), Qt::LeftButton);
        QTest::keyClicks(dialog->lineRows().last().label->lineEdit(), "Prime de chantier");
        QTest::keyClicks(dialog->lineRows().last().amount->lineEdit(), "120");
        QTest::mouseClick(dialog->addDeductionButton(), Qt::LeftButton);
        QTest::keyClicks(dialog->lineRows().last().label->lineEdit(), "Absence");
        QTest::keyClicks(dialog->lineRows().last().amount->lineEdit(), "25,5");
        // Needs at least one pending advance; Karim has 303 and the one added above.
        dialog->advanceBoxes().first()->setChecked(true);
        QVERIFY(save(dialog, name));
        // Closes without generating, so the sheet is unchanged and the same steps can be run again
        // in the other language.
        dialog->reject();
    };
    QVERIFY(save(&m_window->navigator, "employee_sheet_fr.png"));
    fillDialog("payroll_generate_dialog_fr.png");
    // The language changes while the sheet is open, so the picture shows the page switched in
    // place, not one built in Arabic.
    applyUiLocale(QLocale(QLocale::Arabic));
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QVERIFY(save(&m_window->navigator, "employee_sheet_ar.png"));
    fillDialog("payroll_generate_dialog_ar.png");
    m_window->navigator.resize(900, 700);
    QVERIFY(save(&m_window->navigator, "employee_sheet_ar_medium.png"));
    // Puts French back both for the narrow picture and for the rest of the run, as the locale is
    // set for the whole application and not by init().
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
    m_window->navigator.resize(520, 700);
    QVERIFY(save(&m_window->navigator, "employee_sheet_fr_narrow.png"));
}

// Supplies main() with the QApplication that widgets need. The test_employee_sheet.moc include has
// to stay, because a Q_OBJECT class defined in a .cpp file gets its meta-object code from there.
QTEST_MAIN(TestEmployeeSheet)
#include "common/money/money3.h"
#include "test_employee_sheet.moc"
