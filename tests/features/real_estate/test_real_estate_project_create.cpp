// The project wizard: its working copy and local draft, its derived texts, and the page against the
// stand-in (autosave, one save at a time, the final save with its uploads, the manager autofill),
// its characteristics step and the side cards of its first two steps.
#include "common/widgets/kit/app_stepper.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/number_field.h"
#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/platform/preferences.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/project_create/characteristics_side_cards.h"
#include "features/real_estate/presentation/project_create/employee_picker_field.h"
#include "features/real_estate/presentation/project_create/program_type_selector.h"
#include "features/real_estate/presentation/project_create/project_create_sidebar.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/presentation/project_create/project_map_preview.h"
#include "features/real_estate/presentation/project_create/real_estate_project_create_page.h"
#include "features/real_estate/state/project_create_controller.h"
#include "standin/books/real_estate_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/fake_platform.h"
#include "support/list_probe.h"
#include "support/settled.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

// The collection path. A creation posts to it exactly, an update puts to this path plus a slash
// and the id. The helpers below tell the two apart by that, so a change here moves the fault rules
// and the counts together.
const QString kProjects = QStringLiteral("/api/real-estate/projects");

// The writes of projects the stand-in received: "POST" or "PUT <id>".
QStringList projectWrites(const standin::StandinServer& server)
{
    // Requests are read in the order the log holds them, so tests can compare the whole list. The
    // id is the last path section: a PUT to the collection path plus "/42" comes out as "PUT 42".
    // A POST counts only on the exact path, which leaves out posts below a project.
    QStringList out;
    for (const auto& request : server.requests()) {
        if (request.method == "POST" && request.path == kProjects)
            out << QStringLiteral("POST");
        else if (request.method == "PUT" && request.path.startsWith(kProjects + QLatin1Char('/')))
            out << QStringLiteral("PUT ") + request.path.section(QLatin1Char('/'), -1);
    }
    return out;
}

// Goes through the whole log and overwrites `body` at each match, so the latest write wins. The
// prefix test takes creations and updates alike. With no write in the log the result is an empty
// array, and a contains() check on it fails as it should.
QByteArray lastProjectWrite(const standin::StandinServer& server)
{
    QByteArray body;
    for (const auto& request : server.requests())
        if ((request.method == "POST" || request.method == "PUT") && request.path.startsWith(kProjects))
            body = request.body;
    return body;
}

// The files the stand-in took as attachments (answered 2xx).
int attachmentsStored(const standin::StandinServer& server)
{
    // count_if returns the range's difference type, hence the cast to int for QCOMPARE. A request
    // still waiting for its answer has status 0 and is not counted, so wait for the answers before
    // relying on the number.
    return int(std::ranges::count_if(server.requests(), [](const auto& request) {
        return request.method == "POST" && request.path == QStringLiteral("/api/attachments")
            && request.status >= 200 && request.status < 300;
    }));
}

// Chooses a name in an employee picker's menu, as a click does.
void chooseEmployee(EmployeePickerField* picker, const QString& name)
{
    picker->openMenu();
    // The names may arrive after the menu opens, so the helper waits for more than one entry. A
    // check that fails here returns from this helper, not from the test that called it; the
    // caller's own comparisons then show the missing choice.
    QTRY_VERIFY(picker->list() && picker->list()->count() > 1);
    // The match must be exact and single, because the click below goes to the first item found.
    const auto items = picker->list()->findItems(name, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    // An item view takes its mouse events on the viewport, and visualItemRect() answers in
    // viewport coordinates, so both have to be used together.
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {},
        picker->list()->visualItemRect(items.first()).center());
}

// Chooses an option of a drop-down as the user does, by its shown text.
void chooseOption(QComboBox* combo, const QString& text)
{
    // findText() gives -1 for a text that is not offered. Without the check below,
    // setCurrentIndex(-1) would quietly empty the drop-down instead.
    const int index = combo->findText(text);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    // Qt sends activated() for a choice made by the user and not for setCurrentIndex() called from
    // code. It is sent by hand so that whatever listens for user choices runs.
    emit combo->activated(index);
}

// The stand-in's projects of that name.
int projectsNamed(standin::StandinServer& server, const QString& name)
{
    const QList<QJsonObject> all = server.book<standin::RealEstateBook>().all(
        standin::demo::companyCode.toString(), standin::RealEstateBook::Kind::project);
    return int(
        std::ranges::count_if(all, [&](const QJsonObject& p) { return p.value("name").toString() == name; }));
}

// The keys of the project creations sent, in order.
QList<QByteArray> createKeys(const standin::StandinServer& server)
{
    // A creation sent again appears here a second time, so the size of the list is the number of
    // attempts. Two equal entries mean that the second attempt repeats the first.
    QList<QByteArray> keys;
    for (const auto& request : server.requests())
        if (request.method == "POST" && request.path == kProjects)
            keys << request.header("Idempotency-Key");
    return keys;
}

// Every request answered but the first creation, which a cut connection leaves without a status.
bool answeredButTheFirstCreate(const standin::StandinServer& server)
{
    // The flag falls at the first creation found, so one creation is excused and a repeated one
    // has to be answered like any other request.
    bool first = true;
    for (const auto& request : server.requests()) {
        if (first && request.method == "POST" && request.path == kProjects) {
            first = false;
            continue;
        }
        // Status 0 marks a request that was received and has no answer yet.
        if (request.status == 0)
            return false;
    }
    return true;
}

// True for an empty log as well, since all_of over nothing holds. A test that waits for the answer
// to a certain request must first wait for that request to appear, or this passes before anything
// was sent.
bool allAnswered(const standin::StandinServer& server)
{
    return std::ranges::all_of(server.requests(), [](const auto& r) { return r.status != 0; });
}

// A page below the wizard, so that closing it shows something.
struct OpenWizard {
    // The window owns its navigator and the pages on it. It comes before `page` because the
    // constructor fills `page` from the wizard that it hands to the navigator.
    NavigatorWindow window;
    // Turns null by itself when the navigator deletes the wizard. Tests wait for `page.isNull()`
    // to learn that the wizard has closed, and must not use the accessors below after that.
    QPointer<RealEstateProjectCreatePage> page;

    // Without a project the wizard starts a creation; with one it opens in edit mode. The
    // fixture's container is passed by reference, so the fixture has to outlive this object:
    // cleanup() releases it after the test's locals are gone.
    explicit OpenWizard(AppFixture& f, std::optional<RealEstateProject> project = std::nullopt)
        : window(std::make_unique<QWidget>(), 1366)
    {
        // 1366 by 768 is wide enough for the side cards to stand beside the step; sidebarPlaces()
        // sets the limit at 980.
        window.navigator.resize(1366, 768);
        // The raw pointer has to be taken before the move: after push() the local unique_ptr is
        // empty.
        auto wizard = std::make_unique<RealEstateProjectCreatePage>(*f.container, std::move(project));
        page = wizard.get();
        window.navigator.push(std::move(wizard));
        // Runs the events that the push posted, so that a test finds the page laid out when the
        // constructor returns.
        QCoreApplication::processEvents();
    }
    // Both accessors go through `page` without a check, so they are valid while the wizard is
    // open. state() returns a reference, and a test that wants to keep an earlier state must copy
    // it.
    ProjectCreateController& controller() const { return *page->controller(); }
    const ProjectCreateState& state() const { return page->controller()->state(); }
    // Types with real key events instead of setText(), so the field's validator sees every
    // character and refused ones are dropped as they are for a user. The new text replaces the old
    // because all of it is selected first.
    void type(const QString& field, const QString& text) const
    {
        // Fields are found by their name in the state, such as "landArea". An unknown name fails
        // with that name in the message, before the null pointer is used.
        QLineEdit* edit = page->textBuffer(field);
        QVERIFY2(edit, qPrintable(field));
        edit->setFocus();
        // With the text selected, the first key typed overwrites it. For an empty text keyClicks()
        // would send nothing at all, hence the Backspace below, which deletes the selection.
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    }
};

} // namespace

class TestRealEstateProjectCreate : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first init(): theme and locale belong to the application, not to a
    // fixture.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    // The manual clock has to be chosen when the fixture is made. With it a 4 s autosave can be
    // checked at 3.9 s and at 4 s without waiting. The token is stored before any test opens a
    // page, so the page's first requests already find it.
    void init()
    {
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
    }
    void cleanup()
    {
        const bool settled = QTest::qWaitFor([&] { return allAnswered(m_f->server); });
        m_f.reset();
        QVERIFY(settled);
    }

    // ---- working copy ----

    void copyNeverErasesButClearingDoes()
    {
        // An empty optional handed to copyWith() means "leave as it is", not "erase". So 120.5
        // survives a copy that sets the name and passes nullopt for the area; emptying a number
        // takes cleared() with its key, and clearing `density` leaves `landArea` alone.
        const ProjectCreateState state = ProjectCreateState::initial().copyWith({ .landArea = 120.5 });
        QCOMPARE(state.copyWith({ .name = QStringLiteral("A"), .landArea = std::nullopt }).landArea, 120.5);
        QVERIFY(!state.cleared({ ProjectCreateNumber::landArea }).landArea);
        QCOMPARE(state.cleared({ ProjectCreateNumber::density }).landArea, 120.5);
    }

    // An untouched wizard already maps to a complete project: a planned status, a currency and an
    // empty name, while unfilled texts and amounts are absent rather than empty or zero.
    void initialProjectAndBudget()
    {
        const RealEstateProject project = ProjectCreateState::initial().toProject();
        QCOMPARE(project.name, QString());
        QCOMPARE(project.status, QStringLiteral("PLANNED"));
        QCOMPARE(project.currency, QStringLiteral("TND"));
        QVERIFY(!project.address && !project.manager && !project.estimatedBudget && !project.id);
        // One amount out of several is enough for a total: the unset ones add nothing, so the sum
        // is 100. Just above, with none set, the total is absent and not 0.
        QCOMPARE(
            ProjectCreateState::initial().copyWith({ .plannedConstructionBudget = 100.0 }).estimatedBudget(),
            100.0);
        // Three blanks are a name to the field but not to the check, which looks at the trimmed
        // text.
        const ProjectCreateState blank
            = ProjectCreateState::initial().copyWith({ .name = QStringLiteral("   ") });
        QVERIFY(!blank.isValid());
        QCOMPARE(blank.nameError(), QStringLiteral("Le nom du projet est requis"));
    }

    void draftRestoredWithoutStagedFiles()
    {
        // The controllers in this test share nothing but the preferences, so whatever `reopened`
        // knows must have gone through the stored draft.
        ProjectCreateController controller(m_f->preferences);
        controller.mutate([](const ProjectCreateState& s) {
            return s.copyWith({ .name = QStringLiteral("  Les Oliviers "),
                .address = QStringLiteral("   "),
                .draftProjectId = 42 });
        });
        // A staged file lives in memory only. It is added before saveDraft() to prove that the
        // draft leaves it out: the restored list below is empty.
        controller.addStagedDocuments({ PickedFile { QStringLiteral("plan.pdf"), "A" } });
        controller.saveDraft();
        // Writing the draft locally is enough to clear `dirty`; nothing has been sent to a server
        // here.
        QVERIFY(!controller.state().dirty);

        ProjectCreateController reopened(m_f->preferences);
        QVERIFY(reopened.hasDraft());
        // True means that a draft was found and taken over. The blanks around the name are gone
        // afterwards, and an address of nothing but blanks comes back empty, so text passes
        // through the draft trimmed.
        QVERIFY(reopened.restoreDraft());
        QCOMPARE(reopened.state().draftProjectId, 42);
        QCOMPARE(reopened.state().name, QStringLiteral("Les Oliviers"));
        QCOMPARE(reopened.state().address, QString());
        QVERIFY(reopened.state().stagedDocuments.isEmpty());
        QVERIFY(!reopened.state().dirty && !reopened.state().saving);

        // After discarding, a fresh controller finds nothing: restoreDraft() answers false without
        // throwing, and the state stays the initial one.
        reopened.discardDraft();
        ProjectCreateController empty(m_f->preferences);
        QVERIFY(!empty.restoreDraft());
        QCOMPARE(empty.state(), ProjectCreateState::initial());
    }

    void corruptDraftKeepsState_data()
    {
        // Three ways to hold no usable draft: text that does not parse, an array where an object
        // is needed, and a bare number. Parsing successfully is not enough for the second.
        QTest::addColumn<QString>("stored");
        QTest::newRow("not JSON") << QStringLiteral("{oops");
        QTest::newRow("an array") << QStringLiteral("[1]");
        QTest::newRow("a number") << QStringLiteral("42");
    }
    void corruptDraftKeepsState()
    {
        QFETCH(QString, stored);
        // Written straight to the preferences under the controller's own key, since saveDraft()
        // could not produce such text.
        m_f->preferences.setString(QString::fromLatin1(kProjectCreateDraftKey), stored);
        ProjectCreateController controller(m_f->preferences);
        controller.mutate(
            [](const ProjectCreateState& s) { return s.copyWith({ .name = QStringLiteral("Gardé") }); });
        // An unreadable draft throws, while a missing one merely returns false, so callers can
        // tell the two apart. The name set before is still there afterwards: a failed restore must
        // not leave the state half replaced.
        QVERIFY_THROWS_EXCEPTION(std::exception, controller.restoreDraft());
        QCOMPARE(controller.state().name, QStringLiteral("Gardé"));
    }

    void removeStagedTwice()
    {
        ProjectCreateController controller(m_f->preferences);
        const PickedFile plan { QStringLiteral("plan.pdf"), "A" };
        // The same plan is staged twice, with another file between. Removal goes by equality and
        // takes every equal entry, so one call brings three files down to one. The file passed to
        // it is a new object with the same name and content.
        controller.addStagedDocuments({ plan, PickedFile { QStringLiteral("autre.pdf"), "B" }, plan });
        controller.removeStagedDocument(PickedFile { QStringLiteral("plan.pdf"), "A" });
        QCOMPARE(controller.state().stagedDocuments.size(), 1);
        QCOMPARE(controller.state().stagedDocuments.first().name, QStringLiteral("autre.pdf"));
    }

    // A save took the state before the user typed on: the draft is written, `dirty` stays.
    void dirtyKeptWhenTypedDuringSave()
    {
        // `taken` plays the copy that a save sends out: it holds "A", while the state has moved on
        // to "AB" by the time the answer comes.
        ProjectCreateController controller(m_f->preferences);
        controller.mutate(
            [](const ProjectCreateState& s) { return s.copyWith({ .name = QStringLiteral("A") }); });
        const ProjectCreateState taken = controller.state();
        controller.mutate(
            [](const ProjectCreateState& s) { return s.copyWith({ .name = QStringLiteral("AB") }); });
        // Gives the state the id from the server, as a successful creation does. saveDraft(taken)
        // then stores the older copy; the newer text is still unsaved, so `dirty` has to stay or
        // the next autosave would not send it.
        controller.markPersisted(7);
        controller.saveDraft(taken);
        QVERIFY(controller.state().dirty);
        // Saving the current state itself leaves nothing behind, so now the flag falls.
        controller.saveDraft(controller.state());
        QVERIFY(!controller.state().dirty);
    }

    // ---- derived texts ----

    void durations_data()
    {
        // The rows sit on both sides of each change of unit: 15 days still read as days and 16 as
        // a month, 700 as months and 730 as years with one decimal. Zero and one take the
        // singular.
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("label");
        QTest::newRow("same day") << 0 << QStringLiteral("0 jour");
        QTest::newRow("1") << 1 << QStringLiteral("1 jour");
        QTest::newRow("15") << 15 << QStringLiteral("15 jours");
        QTest::newRow("16") << 16 << QStringLiteral("1 mois");
        QTest::newRow("700") << 700 << QStringLiteral("23 mois");
        QTest::newRow("730") << 730 << QStringLiteral("2.0 ans");
        // An end before the start has no label at all; the test reads the empty optional as an
        // empty string.
        QTest::newRow("reversed") << -3 << QString();
        // Across the spring clock change the day still counts whole.
        QTest::newRow("short day") << 1 << QStringLiteral("1 jour");
    }
    void durations()
    {
        QFETCH(int, days);
        QFETCH(QString, label);
        const QDateTime start(QDate(2025, 3, 29), QTime(0, 0));
        // The end is given as a date the row's number of days after the start, so the label is
        // worked out from two dates, as the wizard does with its own two.
        const std::optional<QString> shown = project_create::durationLabel(start, start.addDays(days));
        QCOMPARE(shown.value_or(QString()), label);
        // Without an end date there is nothing to measure, hence no label rather than "0 jour".
        QVERIFY(!project_create::durationLabel(start, std::nullopt));
    }

    void entriesReadAsAmounts_data()
    {
        // Each text goes through both readers. A fraction such as "1,5" is a decimal but no whole
        // number, so the second column stays empty instead of holding a rounded 1 or 2.
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("decimal");
        QTest::addColumn<std::optional<qint64>>("whole");
        QTest::newRow("comma") << QStringLiteral("1,5") << std::optional(1.5) << std::optional<qint64>();
        QTest::newRow("point") << QStringLiteral("1.5") << std::optional(1.5) << std::optional<qint64>();
        // Arabic-Indic digits with their own decimal separator read as 12.5, the same as Latin
        // ones.
        QTest::newRow("arabic-indic digits")
            << QStringLiteral("١٢٫٥") << std::optional(12.5) << std::optional<qint64>();
        QTest::newRow("arabic-indic whole")
            << QStringLiteral("٤٢") << std::optional(42.0) << std::optional<qint64>(42);
        QTest::newRow("letters") << QStringLiteral("12abc") << std::optional<double>()
                                 << std::optional<qint64>();
        QTest::newRow("inf") << QStringLiteral("inf") << std::optional<double>() << std::optional<qint64>();
        QTest::newRow("nan") << QStringLiteral("nan") << std::optional<double>() << std::optional<qint64>();
        QTest::newRow("an exponent") << QStringLiteral("1e3") << std::optional<double>()
                                     << std::optional<qint64>();
    }
    void entriesReadAsAmounts()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, decimal);
        QFETCH(std::optional<qint64>, whole);
        // The optionals are compared as a whole, so a refused text differs from one that reads as
        // 0.
        QCOMPARE(project_create::readDecimal(text), decimal);
        QCOMPARE(project_create::readInteger(text), whole);
    }

    void readers()
    {
        QCOMPARE(project_create::readDecimal(QStringLiteral("1,5")), 1.5);
        // A separator with no digit beside it is no number, and neither are blanks; both give an
        // empty optional and not 0.
        QVERIFY(!project_create::readDecimal(QStringLiteral(",")));
        QVERIFY(!project_create::readDecimal(QStringLiteral("  ")));
        // Twenty nines exceed the largest qint64, which has 19 digits. The reader gives nothing
        // rather than a clamped or wrapped count.
        QVERIFY(!project_create::readInteger(QStringLiteral("99999999999999999999")));
        // The text put back into a field uses a point and keeps one decimal for a whole amount, so
        // 12 returns as "12.0". restoreFillsTheFields() meets the same text on the page.
        QCOMPARE(project_create::decimalBufferText(12.0), QStringLiteral("12.0"));
        QCOMPARE(project_create::decimalBufferText(0.1), QStringLiteral("0.1"));
        // With no amount the line shows a dash and leaves the currency out.
        QCOMPARE(project_create::budgetLine(std::nullopt, QStringLiteral("TND")),
            QStringLiteral("Budget total estimé : —"));
    }

    void promoters()
    {
        // Names are trimmed before they are compared, so " Sahel" and "Sahel" become one
        // suggestion. The blank name of `c` and the project without an owner add nothing. Atlas
        // comes first although it was given last: the result is sorted.
        RealEstateProject a, b, c, d;
        a.ownerName = QStringLiteral(" Sahel");
        b.ownerName = QStringLiteral("Sahel");
        c.ownerName = QStringLiteral("   ");
        d.ownerName = QStringLiteral("Atlas");
        QCOMPARE(project_create::promoterSuggestions({ a, b, c, d, RealEstateProject {} }),
            (QStringList { QStringLiteral("Atlas"), QStringLiteral("Sahel") }));
    }

    // ---- the page ----

    void autosaveCreatesThenUpdates()
    {
        // No project is passed, so this is a creation: the first autosave has to create the
        // project and later ones have to update it.
        OpenWizard w(*m_f);
        w.type(QStringLiteral("name"), QStringLiteral("Les Oliviers"));
        // 3.9 s after the last key nothing may have gone; the 100 ms below complete the 4 s delay.
        // The two steps together pin the delay from both sides.
        m_f->scheduler.advance(3900ms);
        QCOMPARE(projectWrites(m_f->server), QStringList());
        m_f->scheduler.advance(100ms);
        // The clock is manual but the request travels in real time, so its arrival is awaited.
        QTRY_COMPARE(projectWrites(m_f->server).size(), 1);
        QTRY_VERIFY(allAnswered(m_f->server));
        QTRY_VERIFY(w.page->controller()->state().draftProjectId.has_value());
        const qint64 id = *w.page->controller()->state().draftProjectId;
        // The time shown comes from the fixture's clock: the 3.9 s and 0.1 s advanced above give
        // the four seconds past nine.
        QTRY_VERIFY(w.page->subtitle().contains(QStringLiteral(" · Dernière sauvegarde : 09:00:04")));
        // An autosave also leaves the draft in the preferences, not just the project on the
        // server.
        QVERIFY(m_f->preferences.getString(QString::fromLatin1(kProjectCreateDraftKey)));

        // Typing sets `dirty` again and starts a new delay. Because the id is known by now, the
        // change goes out as a PUT on that id; a second POST would make a second project.
        w.type(QStringLiteral("address"), QStringLiteral("Route de la plage"));
        m_f->scheduler.advance(4s);
        QTRY_COMPARE(projectWrites(m_f->server),
            (QStringList { QStringLiteral("POST"), QStringLiteral("PUT %1").arg(id) }));
        // Nothing changed since: nothing more is sent.
        m_f->scheduler.advance(10s);
        // The count is checked after the requests have settled, so a write that started late would
        // still be seen.
        QVERIFY(requestsSettled(*m_f));
        QCOMPARE(projectWrites(m_f->server).size(), 2);
    }

    // The first autosave's answer is lost; the user goes on typing, in the same wizard or in one
    // opened again. The next autosave sends the creation again under its key, as first sent, then
    // the new name on that one project.
    void lostFirstAnswerMakesOneProject_data()
    {
        // The fault kind is carried as an int, which Qt Test handles without further help, and
        // cast back in the test.
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("reopened");
        for (const bool reopened : { false, true }) {
            // The suffix keeps the row names distinct, as each of the three faults runs once per
            // value of `reopened`: six rows in all.
            const QString way = reopened ? QStringLiteral(", the wizard opened again") : QString();
            // Here the server did create the project and the wizard cannot know it. This is the
            // case in which a plain second creation would leave two projects.
            QTest::newRow(qPrintable(QStringLiteral("carried out, answer lost") + way))
                << int(standin::FaultKind::reset) << reopened;
            QTest::newRow(qPrintable(QStringLiteral("refused with 503 before the write") + way))
                << int(standin::FaultKind::status) << reopened;
            QTest::newRow(qPrintable(QStringLiteral("answer unreadable") + way))
                << int(standin::FaultKind::malformed) << reopened;
        }
    }
    void lostFirstAnswerMakesOneProject()
    {
        QFETCH(int, fault);
        QFETCH(bool, reopened);
        // The fault is in place before the wizard opens, so it meets the first creation. The
        // repeated one goes through, since the wizard gets its id further down.
        m_f->server.faults().add(standin::Fault {
            .method = "POST", .path = kProjects, .kind = standin::FaultKind(fault), .status = 503 });
        auto w = std::make_unique<OpenWizard>(*m_f);
        w->type(QStringLiteral("name"), QStringLiteral("Audit Residence"));
        m_f->scheduler.advance(4s);
        // Waits for the creation to show in the log first: the next helper is also true for an
        // empty log.
        QTRY_COMPARE(projectWrites(m_f->server).size(), 1);
        QTRY_VERIFY(answeredButTheFirstCreate(m_f->server));
        // The refused creation wrote nothing, so no project exists. After the cut connection and
        // the unreadable answer there is already one, under the first name.
        QCOMPARE(projectsNamed(m_f->server, QStringLiteral("Audit Residence")),
            standin::FaultKind(fault) == standin::FaultKind::status ? 0 : 1);
        // In all three cases the wizard got no id, so as far as it knows nothing has been saved.
        QVERIFY(!w->state().draftProjectId);

        if (reopened) {
            // The old wizard is destroyed before the new one is made, so whatever the second
            // remembers of the first attempt has to come from outside the page.
            w.reset();
            w = std::make_unique<OpenWizard>(*m_f);
            w->type(QStringLiteral("name"), QStringLiteral("Audit Residence B"));
        } else {
            // Adds to the end of the existing text, as someone typing on would. type() would
            // select and replace it. end(false) moves the cursor without selecting anything.
            QLineEdit* name = w->page->textBuffer(QStringLiteral("name"));
            name->setFocus();
            name->end(false);
            QTest::keyClicks(name, QStringLiteral(" B"));
        }
        // The next autosave comes 4 s after the last change or after the failed one ended,
        // whichever is later on a busy machine: the clock goes on until it has gone.
        QTRY_VERIFY_WITH_TIMEOUT((m_f->scheduler.advance(1s), w->state().draftProjectId.has_value()), 30000);
        // Three writes: the creation that failed, the same creation again, and a PUT that carries
        // the new name.
        QTRY_COMPARE(projectWrites(m_f->server).size(), 3); // created again under its key, then renamed
        QTRY_VERIFY(answeredButTheFirstCreate(m_f->server));
        const QList<QByteArray> keys = createKeys(m_f->server);
        // Exactly two creations, so the change of name was not sent as a third.
        QCOMPARE(keys.size(), 2);
        // Checked on its own because two requests without a key would also compare equal below.
        QVERIFY(!keys.first().isEmpty());
        QCOMPARE(keys.last(), keys.first());
        // The project from the lost answer must have been renamed, not joined by a second one: one
        // project bears the new name, and the old name is gone.
        QTRY_COMPARE(projectsNamed(m_f->server, QStringLiteral("Audit Residence B")), 1);
        QCOMPARE(projectsNamed(m_f->server, QStringLiteral("Audit Residence")), 0);
        QVERIFY(lastProjectWrite(m_f->server).contains("Audit Residence B"));
        QTRY_VERIFY(w->page->subtitle().contains(QStringLiteral("Dernière sauvegarde")));
        // The creation with the cut connection keeps status 0 for good. cleanup() waits until
        // every logged request is answered, so the log is emptied here or that wait would fail.
        m_f->server.clearLog();
    }

    // Typing left before its autosave went is saved first, whichever way the wizard is left.
    void leavingSavesFirst_data()
    {
        // Three ways out that start in different places: a click in the header, a key in the field
        // being edited, and a call on the navigator. All have to pass through the same saving.
        QTest::addColumn<QString>("way");
        for (const char* way : { "back arrow", "Escape", "navigator back" })
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void leavingSavesFirst()
    {
        QFETCH(QString, way);
        OpenWizard w(*m_f);
        w.type(QStringLiteral("name"), QStringLiteral("Les Oliviers"));
        // A first autosave is let through, so that the project has an id and the save on leaving
        // must be an update.
        m_f->scheduler.advance(4s);
        QTRY_VERIFY(w.state().draftProjectId.has_value());
        QTRY_VERIFY(allAnswered(m_f->server));
        const qint64 id = *w.state().draftProjectId;
        w.type(QStringLiteral("delegation"), QStringLiteral("Hammamet"));
        // Half of the 4 s delay: the delegation is typed but not yet sent, as the count of one
        // below confirms.
        m_f->scheduler.advance(2s);
        QCOMPARE(projectWrites(m_f->server).size(), 1);

        // A QPointer of its own, so the wait below can tell a deleted page from one that is merely
        // hidden.
        QPointer<RealEstateProjectCreatePage> shown = w.page;
        if (way == u"back arrow") {
            // The header is made again as the draft saves: its back comes with the new one.
            QAbstractButton* back = nullptr;
            // The assignment sits inside the condition so that each retry fetches the button
            // afresh. The extra parentheses mark it as meant.
            QTRY_VERIFY((back = Navigator::backButtonOf(w.page)));
            back->click();
        } else if (way == u"Escape") {
            // The key goes to the field where the typing happened, so Escape has to get from a
            // line edit to the wizard.
            QTest::keyClick(w.page->textBuffer(QStringLiteral("delegation")), Qt::Key_Escape);
        } else {
            w.window.navigator.maybePop();
        }
        QTRY_VERIFY_WITH_TIMEOUT(shown.isNull() || !shown->isVisible(), 5000);
        // Exactly one more write, on the same project, and it carries the delegation typed last:
        // leaving neither loses the text nor creates a second project.
        QCOMPARE(projectWrites(m_f->server),
            (QStringList { QStringLiteral("POST"), QStringLiteral("PUT %1").arg(id) }));
        QVERIFY(lastProjectWrite(m_f->server).contains("Hammamet"));
    }

    void noAutosave_data()
    {
        // Two different reasons not to autosave: a name of blanks cannot be saved at all, and an
        // existing project is written when the user asks for it.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("name");
        QTest::newRow("blank name") << false << QStringLiteral("   ");
        QTest::newRow("edit mode") << true << QStringLiteral("Renomme");
    }
    void noAutosave()
    {
        QFETCH(bool, edit);
        QFETCH(QString, name);
        RealEstateProject project;
        project.id = 1;
        project.name = QStringLiteral("Résidence Les Jasmins");
        OpenWizard w(*m_f, edit ? std::optional(project) : std::nullopt);
        w.type(QStringLiteral("name"), name);
        // One second more than the autosave delay, so a save that was merely pending would have
        // gone.
        m_f->scheduler.advance(5s);
        QVERIFY(requestsSettled(*m_f));
        QCOMPARE(projectWrites(m_f->server), QStringList());
        // The change is still recognised as unsaved; it is just not sent by itself.
        QVERIFY(w.page->controller()->state().dirty);
        // In edit mode the primary button offers to save while still on the first step, where a
        // creation would lead on to the next one.
        if (edit)
            QCOMPARE(w.page->primaryButton()->text(), QStringLiteral("Enregistrer"));
    }

    // The manual save waits for the autosave in flight, then updates the project it created.
    void manualSaveDuringHeldAutosave()
    {
        m_f->server.faults().add(standin::Fault {
            .method = "POST", .path = kProjects, .kind = standin::FaultKind::hold, .seconds = 1 });
        OpenWizard w(*m_f);
        w.type(QStringLiteral("name"), QStringLiteral("Les Oliviers"));
        m_f->scheduler.advance(4s);
        QTRY_COMPARE(m_f->server.requests().size() > 0, true);
        // Typed while the autosave's POST is held.
        w.type(QStringLiteral("delegation"), QStringLiteral("Hammamet"));
        // The click lands while the autosave is under way. Sending at once would have to be
        // another POST, as there is no id yet, so the manual save has to wait its turn.
        QTest::mouseClick(w.page->draftButton(), Qt::LeftButton);
        // The limit of 5 s leaves room for the second during which the first request is held.
        QTRY_COMPARE_WITH_TIMEOUT(projectWrites(m_f->server).size(), 2, 5000);
        QTRY_VERIFY(allAnswered(m_f->server));
        // Read after both answers are in; before that the optional may be empty, and dereferencing
        // it would be undefined.
        const qint64 id = *w.page->controller()->state().draftProjectId;
        QCOMPARE(projectWrites(m_f->server),
            (QStringList { QStringLiteral("POST"), QStringLiteral("PUT %1").arg(id) }));
        QTRY_COMPARE(shownSnackbar(w.page),
            QStringLiteral("Brouillon enregistré — visible dans la liste des projets."));
        // The autosave took the state before the delegation was typed, so its presence in the last
        // body shows that the manual save read the state when it was sent.
        QVERIFY(lastProjectWrite(m_f->server).contains("Hammamet"));
        // The flag has to fall after two saves in a row as well, or later saves would go on
        // waiting.
        QVERIFY(!w.page->controller()->state().saving);
    }

    // Text typed while the autosave's request is held goes out with the next autosave.
    void typedDuringHeldAutosaveGoesNext()
    {
        // Holds the answer so that the next text is typed between the sending of the state and the
        // taking of the reply.
        m_f->server.faults().add(standin::Fault {
            .method = "POST", .path = kProjects, .kind = standin::FaultKind::hold, .seconds = 1 });
        OpenWizard w(*m_f);
        w.type(QStringLiteral("name"), QStringLiteral("Les Oliviers"));
        m_f->scheduler.advance(4s);
        // The creation must have left before anything else is typed; otherwise the delegation
        // would travel with it and the test would show nothing.
        QTRY_VERIFY(!m_f->server.requests().isEmpty());
        w.type(QStringLiteral("delegation"), QStringLiteral("Nabeul"));
        QTRY_COMPARE_WITH_TIMEOUT(
            allAnswered(m_f->server) && w.page->controller()->state().draftProjectId.has_value(), true, 5000);
        // The answer confirms the text that was sent, not the text typed since, so the state has
        // to remain unsaved.
        QVERIFY(w.page->controller()->state().dirty);
        QVERIFY(requestsSettled(*m_f));
        // A full delay is advanced without another key press: the change made during the save is
        // enough to bring on the next autosave.
        m_f->scheduler.advance(4s);
        QTRY_COMPARE(projectWrites(m_f->server).size(), 2);
        QTRY_VERIFY(allAnswered(m_f->server));
        QVERIFY(lastProjectWrite(m_f->server).contains("Nabeul"));
    }

    void typingStartsInTheName()
    {
        OpenWizard w(*m_f);
        // QApplication::focusWidget() is null as long as no window of the application is active,
        // so the window is activated before the focus is examined.
        w.page->window()->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), w.page->textBuffer(QStringLiteral("name")));
        // The key goes to whatever holds the focus, and the second check then shows where Tab
        // leads.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.page->textBuffer(QStringLiteral("internalReference")));
    }

    void blankNameStopsNextAndSaves()
    {
        OpenWizard w(*m_f);
        // The name is still empty. The step must not change and the message must say why.
        QTest::mouseClick(w.page->primaryButton(), Qt::LeftButton);
        QCOMPARE(w.page->currentStep(), 0);
        QCOMPARE(shownSnackbar(w.page), QStringLiteral("Le nom du projet est requis"));
        // Saving as a draft is held to the same rule: with no name nothing reaches the server.
        QTest::mouseClick(w.page->draftButton(), Qt::LeftButton);
        QVERIFY(requestsSettled(*m_f));
        QCOMPARE(projectWrites(m_f->server), QStringList());

        w.type(QStringLiteral("name"), QStringLiteral("A"));
        // The dates are set in the state, without a date picker; the labels on the page have to
        // follow the state. Start and end fall on the same day.
        w.page->controller()->mutate([](const ProjectCreateState& s) {
            return s.copyWith({ .startDate = QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
                .plannedEndDate = QDateTime(QDate(2025, 3, 1), QTime(0, 0)) });
        });
        // An end equal to the start already counts as wrong, although the duration is still shown,
        // as "0 jour". Both labels are on the page at once.
        QVERIFY(w.page->dateOrderLabel()->isVisibleTo(w.page));
        QCOMPARE(w.page->durationLabel()->text(), QStringLiteral("Durée prévisionnelle : 0 jour"));
        QTest::mouseClick(w.page->primaryButton(), Qt::LeftButton);
        QCOMPARE(w.page->currentStep(), 0);
        QCOMPARE(shownSnackbar(w.page),
            QStringLiteral("La date de fin doit être postérieure à la date de début."));

        // Just the end is given. copyWith() keeps the start of 1 March 2025, so the end now lies a
        // year after it and the step can be left.
        w.page->controller()->mutate([](const ProjectCreateState& s) {
            return s.copyWith({ .plannedEndDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0)) });
        });
        QTest::mouseClick(w.page->primaryButton(), Qt::LeftButton);
        QCOMPARE(w.page->currentStep(), 1);
        // Steps that need a saved project ask for a save first.
        w.page->setCurrentStep(2);
        // Steps count from 0 in code and from 1 in object names, so step 2 is
        // "projectCreateSaveFirst3".
        QVERIFY(w.page->findChild<QWidget*>(QStringLiteral("projectCreateSaveFirst3"))->isVisibleTo(w.page));
    }

    void amounts()
    {
        OpenWizard w(*m_f);
        // Changes the currency before any amount is typed, so every amount text below has to take
        // it from the state.
        w.page->controller()->mutate(
            [](const ProjectCreateState& s) { return s.copyWith({ .currency = QStringLiteral("EUR") }); });
        w.type(QStringLiteral("plannedLandBudget"), QStringLiteral("1000,5"));
        w.type(QStringLiteral("plannedMiscBudget"), QStringLiteral("200"));
        // 1000.5 and 200 make 1200.5, which the label rounds up to 1201. The rounding is for
        // display: the state still holds 1000.5, as checked just below.
        QCOMPARE(w.page->budgetLabel()->text(), QStringLiteral("Budget total estimé : 1201 EUR"));
        QCOMPARE(w.page->numberField(QStringLiteral("plannedLandBudget"))->suffixWidget()->text(),
            QStringLiteral("EUR"));
        QCOMPARE(w.page->controller()->state().plannedLandBudget, 1000.5);
        // No letter, and no minus in an amount.
        w.type(QStringLiteral("plannedMiscBudget"), QStringLiteral("-2a00"));
        // Five keys are sent and three arrive: the minus and the letter are refused one at a time
        // and the digits around them stay, which leaves "200".
        QCOMPARE(w.page->textBuffer(QStringLiteral("plannedMiscBudget"))->text(), QStringLiteral("200"));
        // A coordinate refuses letters too. Unlike an amount it does take a minus, as the rows of
        // mapPreview_data() show.
        w.type(QStringLiteral("latitude"), QStringLiteral("3a6"));
        QCOMPARE(w.page->textBuffer(QStringLiteral("latitude"))->text(), QStringLiteral("36"));
        // An erased amount leaves the state.
        w.type(QStringLiteral("plannedLandBudget"), QString());
        QVERIFY(!w.page->controller()->state().plannedLandBudget);
        // Once the last amount is erased the total reads as a dash again, not as 0.
        w.type(QStringLiteral("plannedMiscBudget"), QString());
        QCOMPARE(w.page->budgetLabel()->text(), QStringLiteral("Budget total estimé : —"));

        // The two pictures are for looking at and nothing compares them. The folder is made first
        // because saving an image does not create it.
        QDir().mkpath(testOutputDir());
        w.window.navigator.grab().save(testOutputDir() + QStringLiteral("/project_create_step1_fr.png"));
        // Mirrors this window alone. It is destroyed with the test, so there is nothing to set
        // back.
        w.window.navigator.setLayoutDirection(Qt::RightToLeft);
        QCoreApplication::processEvents();
        w.window.navigator.grab().save(testOutputDir() + QStringLiteral("/project_create_step1_rtl.png"));
    }

    void submitUploadsAndNamesTheFailed()
    {
        OpenWizard w(*m_f);
        w.type(QStringLiteral("name"), QStringLiteral("Les Oliviers"));
        w.page->controller()->addStagedDocuments({ PickedFile { QStringLiteral("plan.pdf"), "A" },
            PickedFile { QStringLiteral("piece-refusee.pdf"), "B" },
            PickedFile { QStringLiteral("permis.pdf"), "C" } });
        // Jumps to the last step, where the primary button creates the project instead of leading
        // on.
        w.page->setCurrentStep(RealEstateProjectCreatePage::kStepCount - 1);
        QCOMPARE(w.page->primaryButton()->text(), QStringLiteral("Créer le projet"));
        QTest::mouseClick(w.page->primaryButton(), Qt::LeftButton);
        // The wizard closes although one upload failed, because the project itself was created.
        QTRY_VERIFY_WITH_TIMEOUT(w.page.isNull(), 5000);
        // Statuses are collected in the order the files were sent, which is the order they were
        // staged in: taken, refused, taken.
        QStringList uploads;
        for (const auto& request : m_f->server.requests())
            if (request.method == "POST" && request.path == QStringLiteral("/api/attachments"))
                uploads << QString::number(request.status);
        QCOMPARE(uploads.size(), 3);
        QVERIFY(uploads.at(0).startsWith(u'2') && !uploads.at(1).startsWith(u'2')
            && uploads.at(2).startsWith(u'2'));
        // The local draft is gone after the final save, failed upload or not; keeping it would
        // offer to restore a project that already exists.
        QVERIFY(!m_f->preferences.getString(QString::fromLatin1(kProjectCreateDraftKey)));
        // Asked of the navigator, since the page that started the save no longer exists. The
        // message names just the refused file, so the user knows what to add again.
        QCOMPARE(shownSnackbar(&w.window.navigator),
            QStringLiteral("Projet \"Les Oliviers\" créé, mais ces documents n'ont pas été envoyés : "
                           "piece-refusee.pdf"));
    }

    void managerAutofill()
    {
        OpenWizard w(*m_f);
        // Both fields are filled beforehand, so that an autofill from an employee without these
        // details would be noticed by the loss of the text.
        w.type(QStringLiteral("managerPhone"), QStringLiteral("+216 70 000 000"));
        w.type(QStringLiteral("managerRole"), QStringLiteral("Ancien"));
        EmployeePickerField* manager = w.page->employeePicker(QStringLiteral("manager"));
        manager->openMenu();
        QTRY_VERIFY(manager->list() && manager->list()->count() > 1);
        // The filter waits a second after the last keystroke.
        QTest::keyClicks(manager->searchBox(), QStringLiteral("youss"));
        // Right after typing the list is still whole; it shrinks when the second has passed.
        QVERIFY(manager->list()->count() > 1);
        m_f->scheduler.advance(1s);
        // "youss" in small letters finds "Youssef Khelifi", so the filter ignores case.
        QCOMPARE(manager->list()->count(), 1);
        QCOMPARE(manager->list()->item(0)->text(), QStringLiteral("Youssef Khelifi"));
        // By keys: Down from the search onto the name, Return takes it.
        manager->searchBox()->setFocus();
        // Down moves the focus from the search box into the list and selects its first row, so
        // that Return has something to take.
        QTest::keyClick(manager->searchBox(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), manager->list());
        QCOMPARE(manager->list()->currentRow(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.page->controller()->state().manager, QStringLiteral("Youssef Khelifi"));
        // Youssef has neither phone nor position: both keep their text.
        QVERIFY(requestsSettled(*m_f));
        // An empty detail on the employee must not wipe what the user typed.
        QCOMPARE(w.page->controller()->state().managerPhone, QStringLiteral("+216 70 000 000"));

        // Emptied from code, so that the next choice starts from a picker without a value. This
        // one is made with the mouse.
        manager->setValue(QString());
        manager->openMenu();
        QTRY_VERIFY(manager->list() && manager->list()->count() > 1);
        const auto items = manager->list()->findItems(QStringLiteral("Amira Ben Salah"), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        QTest::mouseClick(manager->list()->viewport(), Qt::LeftButton, {},
            manager->list()->visualItemRect(items.first()).center());
        // The role may come in after the choice itself, hence the wait. This employee has both
        // details, and both replace the text typed earlier.
        QTRY_COMPARE(w.page->controller()->state().managerRole, QStringLiteral("Comptable"));
        // Field and state are compared separately: an autofill that reached just one of them would
        // show the user something other than what is saved.
        QCOMPARE(w.page->textBuffer(QStringLiteral("managerRole"))->text(), QStringLiteral("Comptable"));
        QCOMPARE(w.page->controller()->state().managerPhone, QStringLiteral("+216 22 345 678"));

        EmployeePickerField* director = w.page->employeePicker(QStringLiteral("technicalDirector"));
        w.page->controller()->mutate([](const ProjectCreateState& s) {
            return s.copyWith({ .technicalDirector = QStringLiteral("Sonia Mejri") });
        });
        // The button to clear shows when the picker holds a value, here one that came from the
        // state and not from the menu.
        QVERIFY(director->clearButton()->isVisibleTo(w.page));
        QTest::mouseClick(director->clearButton(), Qt::LeftButton);
        // Clearing writes an empty string. It cannot pass an empty optional, which copyWith()
        // would take as "no change".
        QCOMPARE(w.page->controller()->state().technicalDirector, QString());
    }

    void restoreOfferAndUnreadableDraft()
    {
        // Stored before the wizard opens, because the wizard looks for a draft as it starts. The
        // offer appears in spite of the broken text: it rests on the draft being there, not on its
        // being readable.
        m_f->preferences.setString(QString::fromLatin1(kProjectCreateDraftKey), QStringLiteral("[oops"));
        OpenWizard w(*m_f);
        w.type(QStringLiteral("name"), QStringLiteral("Garde"));
        QTRY_COMPARE(
            shownSnackbar(w.page), QStringLiteral("Un brouillon de création de projet est disponible."));
        // Half a minute on the fixture's clock does not take the offer away. It also covers the 4
        // s autosave of the typed name, whose request must be answered before the test goes on.
        m_f->scheduler.advance(30s);
        QCOMPARE(shownSnackbar(w.page), QStringLiteral("Un brouillon de création de projet est disponible."));
        QTRY_VERIFY(allAnswered(m_f->server));
        QTest::mouseClick(SnackbarHost::of(w.page)->current()->actionButton(), Qt::LeftButton);
        // Another message has to replace the offer, which the two checks after it narrow down.
        QTRY_VERIFY(!shownSnackbar(w.page).isEmpty());
        QVERIFY(
            shownSnackbar(w.page) != QStringLiteral("Un brouillon de création de projet est disponible."));
        // What the user reads must not be the raw text of an exception.
        QVERIFY(!shownSnackbar(w.page).contains(QStringLiteral("Error")));
        QCOMPARE(w.page->controller()->state().name, QStringLiteral("Garde"));
    }

    void restoreFillsTheFields()
    {
        {
            // The inner block ends this controller before the wizard opens, so the draft in the
            // preferences is all that passes from one to the other.
            ProjectCreateController earlier(m_f->preferences);
            earlier.mutate([](const ProjectCreateState& s) {
                return s.copyWith({ .name = QStringLiteral("Les Oliviers "),
                    .city = QStringLiteral("Sousse"),
                    .plannedLandBudget = 12.0,
                    .draftProjectId = 42 });
            });
            earlier.saveDraft();
        }
        OpenWizard w(*m_f);
        QTRY_COMPARE(
            shownSnackbar(w.page), QStringLiteral("Un brouillon de création de projet est disponible."));
        // Takes up the offer through the message's own button, as the user would.
        QTest::mouseClick(SnackbarHost::of(w.page)->current()->actionButton(), Qt::LeftButton);
        // Three kinds of control have to follow the restored state: a text without its trailing
        // blank, an amount in the form of decimalBufferText(), and a drop-down.
        QCOMPARE(w.page->textBuffer(QStringLiteral("name"))->text(), QStringLiteral("Les Oliviers"));
        QCOMPARE(w.page->textBuffer(QStringLiteral("plannedLandBudget"))->text(), QStringLiteral("12.0"));
        QCOMPARE(w.page->dropdown(QStringLiteral("city"))->currentText(), QStringLiteral("Sousse"));
        // The id comes back too, so the next save updates that project instead of creating
        // another.
        QCOMPARE(w.page->controller()->state().draftProjectId, 42);
        // Restoring is no edit: the state equals the stored draft, and no autosave may start from
        // it.
        QVERIFY(!w.page->controller()->state().dirty);
    }

    // The offer to restore stayed for minutes on the pages opened after the wizard, its
    // "Restaurer" still live, over the units' "Réinitialiser".
    void theRestoreOfferEndsWithTheWizard()
    {
        {
            // Leaves a draft behind, which is what makes the wizard offer to restore.
            ProjectCreateController earlier(m_f->preferences);
            earlier.mutate(
                [](const ProjectCreateState& s) { return s.copyWith({ .name = QStringLiteral("Garde") }); });
            earlier.saveDraft();
        }
        OpenWizard w(*m_f);
        QTRY_COMPARE(
            shownSnackbar(w.page), QStringLiteral("Un brouillon de création de projet est disponible."));
        QTRY_VERIFY(allAnswered(m_f->server));
        // The new page goes on top of the wizard, which stays below it. The message has to go when
        // the wizard is covered, not just when it is deleted.
        w.window.navigator.push(std::make_unique<QLabel>(QStringLiteral("Lots")));
        // Checked without waiting: the offer may not outlast the push even for a moment.
        QCOMPARE(shownSnackbar(&w.window.navigator), QString());
    }

    void cancelAsksOnlyWhenChanged()
    {
        // Nothing was typed, so cancelling closes the wizard with no question asked.
        OpenWizard clean(*m_f);
        QTest::mouseClick(clean.page->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(clean.page.isNull());

        OpenWizard w(*m_f);
        w.type(QStringLiteral("name"), QStringLiteral("A"));
        QTest::mouseClick(w.page->cancelButton(), Qt::LeftButton);
        QDialog* dialog = nullptr;
        // The click returns with the dialog still open, so the test can go on and look for it. The
        // search starts at the navigator's window, because the dialog need not be a child of the
        // page.
        QTRY_VERIFY((dialog
            = w.window.navigator.window()->findChild<QDialog*>(QStringLiteral("projectCreateCancel"))));
        // The question may stand in the title bar or in a label, depending on how the dialog is
        // built, so both are gathered before looking for it.
        QStringList texts { dialog->windowTitle() };
        for (QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("Abandonner la création ?")));
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("projectCreateCancel_cancel")), Qt::LeftButton);
        // Pending events are run first; a wizard that closed a moment later would otherwise pass
        // the next check.
        QVERIFY(runUntilDry());
        QVERIFY(!w.page.isNull());
        QTest::mouseClick(w.page->cancelButton(), Qt::LeftButton);
        // Looked up again because the pointer still refers to the dialog that was just dismissed.
        QTRY_VERIFY((dialog
            = w.window.navigator.window()->findChild<QDialog*>(QStringLiteral("projectCreateCancel"))));
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("projectCreateCancel_confirm")), Qt::LeftButton);
        QTRY_VERIFY(w.page.isNull());
    }

    void editModeSavesWithPut()
    {
        RealEstateProject project;
        project.id = standin::RealEstateBook::kJasmins;
        project.name = QStringLiteral("Résidence Les Jasmins");
        OpenWizard w(*m_f, project);
        QCOMPARE(w.page->textBuffer(QStringLiteral("name"))->text(), QStringLiteral("Résidence Les Jasmins"));
        // A project that already exists has no draft to save, so the button is hidden.
        QVERIFY(!w.page->draftButton()->isVisibleTo(w.page));
        w.type(QStringLiteral("name"), QStringLiteral("Les Jasmins II"));
        // Clicked on the first step: in edit mode the primary button saves from there, without a
        // walk through the others.
        QTest::mouseClick(w.page->primaryButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w.page.isNull(), 5000);
        // One PUT and nothing else: neither a creation nor an autosave beside the save that was
        // asked for.
        QCOMPARE(
            projectWrites(m_f->server), QStringList { QStringLiteral("PUT %1").arg(project.id.value()) });
        QCOMPARE(shownSnackbar(&w.window.navigator), QStringLiteral("Projet \"Les Jasmins II\" mis à jour."));
    }

    // ---- characteristics ----

    void summaryFollowsTyping_data()
    {
        // A row gives the fields to fill in order, the text for each, the line of the summary to
        // read and the value it must show. Empty lists leave the step untouched.
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        const QString total = QStringLiteral("Nombre total d'unités");
        const QString apartments = QStringLiteral("plannedUnitsCount");
        const QString villas = QStringLiteral("plannedVillasCount");
        const QString offices = QStringLiteral("plannedOfficesCount");
        const QString land = QStringLiteral("landArea");
        // 10 flats and 2 villas give 12; the offices left empty add nothing.
        QTest::newRow("10 + 2 + empty") << QStringList { apartments, villas } << QStringList { "10", "2" }
                                        << total << QStringLiteral("12 unités");
        QTest::newRow("all empty") << QStringList() << QStringList() << total << QStringLiteral("—");
        // A total of 0 reads as a dash, the same as no entry. The line of a single kind differs:
        // "shops 0" below shows "0 unités", so a 0 that was entered can be told from a count left
        // open.
        QTest::newRow("all 0") << QStringList { apartments, villas, offices } << QStringList { "0", "0", "0" }
                               << total << QStringLiteral("—");
        // The unit stays in the plural for 1 as well.
        QTest::newRow("offices alone")
            << QStringList { offices } << QStringList { "1" } << total << QStringLiteral("1 unités");
        QTest::newRow("shops 0") << QStringList { QStringLiteral("plannedCommercialUnitsCount") }
                                 << QStringList { "0" } << QStringLiteral("Commerces")
                                 << QStringLiteral("0 unités");
        QTest::newRow("shops unset") << QStringList() << QStringList() << QStringLiteral("Commerces")
                                     << QStringLiteral("—");
        QTest::newRow("cellars") << QStringList { QStringLiteral("plannedCellarCount") }
                                 << QStringList { "7" } << QStringLiteral("Celliers")
                                 << QStringLiteral("7 unités");
        // Surfaces are shown as whole square metres: 1250.75 becomes 1251.
        QTest::newRow("land 1250,75") << QStringList { land } << QStringList { "1250,75" }
                                      << QStringLiteral("Surface terrain") << QStringLiteral("1251 m²");
        QTest::newRow("land half up") << QStringList { land } << QStringList { "0.5" }
                                      << QStringLiteral("Surface terrain") << QStringLiteral("1 m²");
        // 2.5 has to give 3. Rounding halves to the even number would give 2, which the row with
        // 0.5 turns up as well, but with 0 for 1.
        QTest::newRow("land 2,5") << QStringList { land } << QStringList { "2,5" }
                                  << QStringLiteral("Surface terrain") << QStringLiteral("3 m²");
        QTest::newRow("land unset") << QStringList() << QStringList() << QStringLiteral("Surface terrain")
                                    << QStringLiteral("—");
        // The same field twice: 12 is typed and then erased, and the line has to return to the
        // dash instead of keeping 12 or showing 0.
        QTest::newRow("land erased") << QStringList { land, land } << QStringList { "12", "" }
                                     << QStringLiteral("Surface terrain") << QStringLiteral("—");
        QTest::newRow("land lone comma") << QStringList { land } << QStringList { "," }
                                         << QStringLiteral("Surface terrain") << QStringLiteral("—");
        // Just under the half, so 99.49 goes down to 99.
        QTest::newRow("sellable") << QStringList { QStringLiteral("sellableSurface") }
                                  << QStringList { "99,49" } << QStringLiteral("Surface vendable")
                                  << QStringLiteral("99 m²");
    }
    void summaryFollowsTyping()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, texts);
        QFETCH(QString, line);
        QFETCH(QString, shown);
        OpenWizard w(*m_f);
        // The fields and the summary belong to the second step, so it is opened before anything is
        // typed.
        w.page->setCurrentStep(1);
        // `fields` and `texts` are read by the same index, so a row must give both lists the same
        // length.
        for (qsizetype i = 0; i < fields.size(); ++i)
            w.type(fields.at(i), texts.at(i));
        QCOMPARE(w.page->projectSummaryCard()->row(line)->value(), shown);
        QVERIFY(w.page->projectSummaryCard()->isVisibleTo(w.page));
    }

    void countsAndSurfacesInTheState()
    {
        OpenWizard w(*m_f);
        w.page->setCurrentStep(1);
        // The comma is kept out of the state: the number there is 1250.75, whatever separator was
        // typed.
        w.type(QStringLiteral("landArea"), QStringLiteral("1250,75"));
        QCOMPARE(w.state().landArea, 1250.75);
        // Counts take digits only.
        w.type(QStringLiteral("plannedParkingCount"), QStringLiteral("1a2-3,5"));
        // The letter, the minus and the comma are dropped and the digits close up. The comma does
        // not end the number: "1a2-3,5" gives 1235 and not 123.
        QCOMPARE(w.page->textBuffer(QStringLiteral("plannedParkingCount"))->text(), QStringLiteral("1235"));
        QCOMPARE(w.state().plannedParkingCount, 1235);
        w.type(QStringLiteral("maxFloors"), QStringLiteral("4"));
        QCOMPARE(w.state().maxFloors, 4);
        // "R+" is an ornament in front of the field; the state holds the bare 4.
        QCOMPARE(
            w.page->numberField(QStringLiteral("maxFloors"))->prefixWidget()->text(), QStringLiteral("R+"));
        QCOMPARE(w.page->numberField(QStringLiteral("plannedPoolsCount"))->suffixWidget()->text(),
            QStringLiteral("unités"));
        // Two decimals at most: the last key is refused, not rounded in, so 12,345 gives 12.34.
        // The field keeps the comma that was typed.
        w.type(QStringLiteral("maxHeight"), QStringLiteral("12,345"));
        QCOMPARE(w.page->textBuffer(QStringLiteral("maxHeight"))->text(), QStringLiteral("12,34"));
        QCOMPARE(w.state().maxHeight, 12.34);
        // An erased count leaves the state.
        w.type(QStringLiteral("plannedParkingCount"), QString());
        QVERIFY(!w.state().plannedParkingCount);

        // Chosen by the text shown, and that same text is what the state stores.
        chooseOption(w.page->dropdown(QStringLiteral("secondaryUsage")), QStringLiteral("Loisirs"));
        chooseOption(w.page->dropdown(QStringLiteral("energyStandard")), QStringLiteral("Non certifié"));
        QCOMPARE(w.state().secondaryUsage, QStringLiteral("Loisirs"));
        QCOMPARE(w.state().energyStandard, QStringLiteral("Non certifié"));
        // A stored option outside the list shows as none and stays stored.
        w.controller().mutate([](const ProjectCreateState& s) {
            return s.copyWith({ .finishStandard = QStringLiteral("Premium") });
        });
        // -1 is no selection. The drop-down cannot show the value, and showing none must not write
        // an empty choice back over the stored "Premium".
        QCOMPARE(w.page->dropdown(QStringLiteral("finishStandard"))->currentIndex(), -1);
        QCOMPARE(w.state().finishStandard, QStringLiteral("Premium"));

        // The first date belongs to step 1 and the second to this step; both are shown here, year
        // first.
        w.controller().mutate([](const ProjectCreateState& s) {
            return s.copyWith({ .plannedEndDate = QDateTime(QDate(2027, 6, 30), QTime(0, 0)),
                .salesLaunchDate = QDateTime(QDate(2026, 1, 15), QTime(0, 0)) });
        });
        QCOMPARE(w.page->plannedEndReminder()->text(),
            QStringLiteral("Livraison prévisionnelle déjà définie à l'étape 1 : 2027-06-30."));
        QCOMPARE(w.page->salesLaunchButton()->text(), QStringLiteral("Ouverture ventes : 2026-01-15"));

        // Nothing here holds the user back.
        QTest::mouseClick(w.page->primaryButton(), Qt::LeftButton);
        // The wizard has no name at this point. The first step would refuse to go on, while this
        // one lets the user pass.
        QCOMPARE(w.page->currentStep(), 2);
        QCOMPARE(shownSnackbar(w.page),
            QStringLiteral("Caractéristiques enregistrées. Passons maintenant au budget prévisionnel."));
        // The cards of the second step go with it; the third step has none of its own from there.
        QVERIFY(!w.page->sidebarCards(1)->isVisibleTo(w.page));
    }

    void tilesPerRow_data()
    {
        // `rows` lists the tiles in each row from the top, nine in all. The widths 419, 420, 759
        // and 760 sit on both sides of the two limits: two tiles to a row below 420, three up to
        // 759, six from 760.
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("500") << 500 << QList<int> { 3, 3, 3 };
        QTest::newRow("800") << 800 << QList<int> { 6, 3 };
        QTest::newRow("419") << 419 << QList<int> { 2, 2, 2, 2, 1 };
        QTest::newRow("420") << 420 << QList<int> { 3, 3, 3 };
        QTest::newRow("759") << 759 << QList<int> { 3, 3, 3 };
        QTest::newRow("760") << 760 << QList<int> { 6, 3 };
    }
    void tilesPerRow()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, rows);
        // On the stack, so the layout, the selector and the tiles go with it at the end of the
        // row.
        QWidget holder;
        auto* box = new QVBoxLayout(&holder);
        // Without margins the selector gets the full width of the row's number, which the limits
        // and the expected tile width depend on.
        box->setContentsMargins(0, 0, 0, 0);
        auto* selector = new ProgramTypeSelector(&holder);
        box->addWidget(selector);
        // The stretch takes up the spare height, so the tiles are not pulled apart and the
        // distance between rows can be measured.
        box->addStretch(1);
        holder.resize(width, 600);
        holder.show();
        // Counts the tiles by their top edge. A QMap is ordered by key, so its values run from the
        // top row down, as in the data. Tiles of one row must share the same `y`, or they would
        // count as several rows.
        const auto perRowNow = [selector] {
            QMap<int, int> perRow;
            for (ProgramTypeTile* tile : selector->tiles())
                ++perRow[tile->y()];
            return perRow;
        };
        // The layout settles after show(), so the arrangement is polled.
        QTRY_COMPARE(perRowNow().values(), rows);
        const QMap<int, int> perRow = perRowNow();
        const int n = rows.first();
        // Gaps of 10 between the tiles come off first and the rest is shared: at 500 with three
        // tiles (500 - 20) / 3 = 160, at 800 with six (800 - 50) / 6 = 125. At 419 with two it is
        // 204.5, hence the tolerance of one pixel.
        const double expected = double(width - (n - 1) * 10) / n;
        for (ProgramTypeTile* tile : selector->tiles())
            QVERIFY2(std::abs(tile->width() - expected) <= 1.0, qPrintable(QString::number(tile->width())));
        // Rows 10 apart.
        const QList<int> tops = perRow.keys();
        // Two neighbouring rows lie one tile height plus the gap apart.
        if (tops.size() > 1)
            QCOMPARE(tops.at(1) - tops.at(0), selector->tiles().first()->height() + 10);
    }

    void tilesAndTypeDropdownAgree()
    {
        OpenWizard w(*m_f);
        w.page->setCurrentStep(1);
        // Finds a tile by the type it stands for. The cast in the last return gives null the same
        // type as the other return, which the deduced result type requires.
        const auto tile = [&w](const QString& type) {
            for (ProgramTypeTile* tile : w.page->typeSelector()->tiles())
                if (tile->type() == type)
                    return tile;
            return static_cast<ProgramTypeTile*>(nullptr);
        };
        QTest::mouseClick(tile(QStringLiteral("Résidence touristique")), Qt::LeftButton);
        QCOMPARE(w.state().projectType, QStringLiteral("Résidence touristique"));
        // The drop-down is on the first step, out of sight now, and still has to follow the tile.
        QCOMPARE(w.page->dropdown(QStringLiteral("projectType"))->currentText(),
            QStringLiteral("Résidence touristique"));
        QVERIFY(tile(QStringLiteral("Résidence touristique"))->isSelected());
        QCOMPARE(w.page->projectSummaryCard()->row(QStringLiteral("Type"))->value(),
            QStringLiteral("Résidence touristique"));

        // Now the other way round: a choice in the drop-down moves the selection among the tiles,
        // and the former tile lets go of it.
        w.page->setCurrentStep(0);
        chooseOption(w.page->dropdown(QStringLiteral("projectType")), QStringLiteral("Lotissement"));
        QVERIFY(tile(QStringLiteral("Lotissement"))->isSelected());
        QVERIFY(!tile(QStringLiteral("Résidence touristique"))->isSelected());

        // A tap on the chosen tile writes it again: the state changes and the autosave restarts.
        w.controller().saveDraft();
        // The local save clears the flag, so that the key press below is the only thing that can
        // set it again.
        QVERIFY(!w.state().dirty);
        w.page->setCurrentStep(1);
        tile(QStringLiteral("Lotissement"))->setFocus();
        // Space does for a tile in focus what a click does.
        QTest::keyClick(tile(QStringLiteral("Lotissement")), Qt::Key_Space);
        QVERIFY(w.state().dirty);
        QCOMPARE(w.state().projectType, QStringLiteral("Lotissement"));
    }

    void notesAndAgentShared()
    {
        OpenWizard w(*m_f);
        w.page->setCurrentStep(1);
        w.page->observations()->setFocus();
        // The same notes are edited in two places, here on the second step and as notes on the
        // first. Typing in one has to reach the state and the other box.
        QTest::keyClicks(w.page->observations(), QStringLiteral("Vue mer"));
        QCOMPARE(w.state().notes, QStringLiteral("Vue mer"));
        QCOMPARE(w.page->notes()->toPlainText(), QStringLiteral("Vue mer"));

        w.page->setCurrentStep(0);
        w.page->notes()->setFocus();
        // The cursor of this box has not followed the typing in the other one, so it is put at the
        // end before the text goes on.
        w.page->notes()->moveCursor(QTextCursor::End);
        QTest::keyClicks(w.page->notes(), QStringLiteral(", R+4"));
        QCOMPARE(w.page->observations()->toPlainText(), QStringLiteral("Vue mer, R+4"));
        QCOMPARE(w.state().notes, QStringLiteral("Vue mer, R+4"));

        // Two pickers for one value in the state. The test sets it from the first, changes it from
        // the second and clears it there, and the other picker has to follow every time.
        EmployeePickerField* first = w.page->employeePicker(QStringLiteral("commercialAgent"));
        EmployeePickerField* second = w.page->employeePicker(QStringLiteral("salesCommercialAgent"));
        chooseEmployee(first, QStringLiteral("Amira Ben Salah"));
        QCOMPARE(second->value(), QStringLiteral("Amira Ben Salah"));
        w.page->setCurrentStep(1);
        // This picker is on the second step, which must be showing before the menu can be opened
        // and clicked.
        chooseEmployee(second, QStringLiteral("Youssef Khelifi"));
        QCOMPARE(first->value(), QStringLiteral("Youssef Khelifi"));
        QCOMPARE(w.state().commercialAgent, QStringLiteral("Youssef Khelifi"));
        // Clearing counts as a change like any other: it empties the state and the first picker
        // too.
        QTest::mouseClick(second->clearButton(), Qt::LeftButton);
        QCOMPARE(w.state().commercialAgent, QString());
        QCOMPARE(first->value(), QString());
    }

    // Each change of this step restarts the 4 s autosave of a saved draft.
    void characteristicsRestartAutosave()
    {
        OpenWizard w(*m_f);
        w.type(QStringLiteral("name"), QStringLiteral("Les Oliviers"));
        m_f->scheduler.advance(4s);
        QTRY_COMPARE(projectWrites(m_f->server).size(), 1);
        // Waits for the page and not just for the server: the id has arrived and the state counts
        // as saved, so the changes below start from a clean state.
        QTRY_VERIFY(allAnswered(m_f->server) && w.state().draftProjectId && !w.state().dirty);
        const qint64 id = *w.state().draftProjectId;

        w.page->setCurrentStep(1);
        // The changes come 3 s apart, each before the 4 s are up. Counted from the first one 9.9 s
        // pass without a write; the last 100 ms complete the delay after the final change.
        w.type(QStringLiteral("plannedUnitsCount"), QStringLiteral("1"));
        m_f->scheduler.advance(3s);
        // The fourth tile stands for "Villas", which the body of the request confirms below.
        QTest::mouseClick(w.page->typeSelector()->tiles().at(3), Qt::LeftButton);
        m_f->scheduler.advance(3s);
        w.type(QStringLiteral("plannedUnitsCount"), QStringLiteral("12"));
        m_f->scheduler.advance(3900ms);
        QVERIFY(requestsSettled(*m_f));
        // Still just the creation: neither the first count nor the tile went out by itself.
        QCOMPARE(projectWrites(m_f->server).size(), 1);
        m_f->scheduler.advance(100ms);
        QTRY_COMPARE(projectWrites(m_f->server),
            (QStringList { QStringLiteral("POST"), QStringLiteral("PUT %1").arg(id) }));
        // Until the page took the answer, not only the stand-in sent it: a file staged while the
        // save is in flight would go out 4 s after that answer, past the clock advanced below.
        QTRY_VERIFY(allAnswered(m_f->server) && !w.state().dirty);
        // The three changes travel in a single request with their latest values, 12 units instead
        // of the 1 typed first.
        const QJsonObject sent = QJsonDocument::fromJson(lastProjectWrite(m_f->server)).object();
        QCOMPARE(sent.value(QStringLiteral("plannedUnitsCount")).toInt(), 12);
        QCOMPARE(sent.value(QStringLiteral("projectType")).toString(), QStringLiteral("Villas"));
        // With nothing changed since, a longer wait brings no further write.
        m_f->scheduler.advance(10s);
        QVERIFY(requestsSettled(*m_f));
        QCOMPARE(projectWrites(m_f->server).size(), 2);

        // Staging a file is a change too.
        w.page->setCurrentStep(0);
        w.controller().addStagedDocuments({ PickedFile { QStringLiteral("plan.pdf"), "A" } });
        m_f->scheduler.advance(4s);
        // The count goes from two to three through the staged file alone.
        QTRY_COMPARE(projectWrites(m_f->server).size(), 3);
    }

    // Tab walks the step in reading order, from the tiles to the observations.
    void characteristicsTabOrder()
    {
        OpenWizard w(*m_f);
        // Tab moves the focus only in an active window, and focusWidget() would be null without
        // one.
        w.page->window()->activateWindow();
        w.page->setCurrentStep(1);
        ProgramTypeTile* first = w.page->typeSelector()->tiles().first();
        first->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), first);
        QStringList walked;
        // The limit of 60 key presses ends the walk if the order loops without reaching the
        // observations; the check after the loop then reports it.
        for (int i = 0; i < 60 && QApplication::focusWidget() != w.page->observations(); ++i) {
            QWidget* focus = QApplication::focusWidget();
            // The widget in focus is often an inner part: the line edit of a number field, or a
            // part of an employee picker. In those cases the name of the surrounding field is
            // taken. Tiles are named by their type.
            QString name = focus->objectName();
            if (auto* tile = qobject_cast<ProgramTypeTile*>(focus))
                name = tile->type();
            else if (focus->parentWidget() && qobject_cast<NumberField*>(focus->parentWidget()))
                name = focus->parentWidget()->objectName();
            else if (auto* picker = qobject_cast<EmployeePickerField*>(focus->parentWidget()))
                name = picker->objectName();
            // A field with several stops in a row is noted once, so the list names fields and not
            // their inner widgets.
            if (walked.isEmpty() || walked.last() != name)
                walked << name;
            // The key goes to the current holder of the focus; the next turn of the loop reads
            // where it went.
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), w.page->observations());
        // The tiles come first, then the counts, surfaces and building details, the drop-downs,
        // and the sales fields. The observations are missing from the list because the loop stops
        // on reaching them.
        const QStringList expected { QStringLiteral("Résidentiel"), QStringLiteral("Commercial"),
            QStringLiteral("Mixte"), QStringLiteral("Villas"), QStringLiteral("Bureaux"),
            QStringLiteral("Industriel"), QStringLiteral("Lotissement"),
            QStringLiteral("Résidence touristique"), QStringLiteral("Autre"),
            QStringLiteral("plannedUnitsCount"), QStringLiteral("plannedVillasCount"),
            QStringLiteral("plannedOfficesCount"), QStringLiteral("plannedCommercialUnitsCount"),
            QStringLiteral("plannedParkingCount"), QStringLiteral("plannedCellarCount"),
            QStringLiteral("plannedTechnicalRoomsCount"), QStringLiteral("plannedGreenSpacesCount"),
            QStringLiteral("plannedElevatorsCount"), QStringLiteral("plannedPoolsCount"),
            QStringLiteral("plannedBasementsCount"), QStringLiteral("landArea"),
            QStringLiteral("buildableArea"), QStringLiteral("sellableSurface"),
            QStringLiteral("commonAreaSurface"), QStringLiteral("commercialSurface"),
            QStringLiteral("landUseCoefficient"), QStringLiteral("density"), QStringLiteral("buildingCount"),
            QStringLiteral("maxFloors"), QStringLiteral("blockCount"), QStringLiteral("maxHeight"),
            QStringLiteral("energyStandard"), QStringLiteral("constructionType"),
            QStringLiteral("finishStandard"), QStringLiteral("primaryUsage"),
            QStringLiteral("secondaryUsage"), QStringLiteral("salesLaunchDate"),
            QStringLiteral("salesCommercialAgent") };
        QCOMPARE(walked, expected);
    }

    // ---- side cards of step 1 ----

    void previewFollowsStep1_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("delegation");
        QTest::addColumn<QString>("place");
        // Each part is trimmed and a blank one is left out together with its comma, so no row ends
        // in ", ". With both blank the line shows a dash.
        QTest::newRow("city, blank delegation")
            << QStringLiteral("Sousse") << QStringLiteral("   ") << QStringLiteral("Sousse");
        QTest::newRow("both blank") << QString() << QStringLiteral(" ") << QStringLiteral("—");
        QTest::newRow("both") << QStringLiteral("Nabeul") << QStringLiteral("Hammamet ")
                              << QStringLiteral("Nabeul, Hammamet");
        QTest::newRow("delegation alone")
            << QString() << QStringLiteral("Hammamet") << QStringLiteral("Hammamet");
    }
    void previewFollowsStep1()
    {
        QFETCH(QString, city);
        QFETCH(QString, delegation);
        QFETCH(QString, place);
        OpenWizard w(*m_f);
        PropertyPreviewCard* preview = w.page->previewCard();
        QVERIFY(preview->isVisibleTo(w.page));
        // A row without a city leaves the drop-down alone, since an empty text is no option to
        // choose.
        if (!city.isEmpty())
            chooseOption(w.page->dropdown(QStringLiteral("city")), city);
        w.type(QStringLiteral("delegation"), delegation);
        QCOMPARE(preview->row(QStringLiteral("Localisation"))->value(), place);

        QCOMPARE(preview->row(QStringLiteral("Projet"))->value(), QStringLiteral("—"));
        // The preview trims the name while it is being typed, before any save does.
        w.type(QStringLiteral("name"), QStringLiteral("  Les Oliviers "));
        QCOMPARE(preview->row(QStringLiteral("Projet"))->value(), QStringLiteral("Les Oliviers"));
        // With no phase chosen the badge is hidden and the status line reads as a dash.
        QVERIFY(!preview->phaseBadge()->isVisibleTo(preview));
        QCOMPARE(preview->row(QStringLiteral("Statut"))->value(), QStringLiteral("—"));
        chooseOption(w.page->dropdown(QStringLiteral("currentPhase")), QStringLiteral("Gros œuvre"));
        QVERIFY(preview->phaseBadge()->isVisibleTo(preview));
        QCOMPARE(preview->phaseBadge()->text(), QStringLiteral("Gros œuvre"));
        // Only the start is set, so the line for the delivery has to stay a dash. The card writes
        // the day first, unlike the reminder on the second step.
        w.controller().mutate([](const ProjectCreateState& s) {
            return s.copyWith({ .startDate = QDateTime(QDate(2025, 3, 1), QTime(0, 0)) });
        });
        QCOMPARE(preview->row(QStringLiteral("Début prévisionnel"))->value(), QStringLiteral("01/03/2025"));
        QCOMPARE(preview->row(QStringLiteral("Livraison prévisionnelle"))->value(), QStringLiteral("—"));
    }

    void budgetSummaryFollowsAmountsAndCurrency()
    {
        OpenWizard w(*m_f);
        BudgetSummaryCard* budget = w.page->budgetSummaryCard();
        // The hint asks for amounts, so it is there while none is entered; a single one is enough
        // to hide it.
        QVERIFY(budget->hint()->isVisibleTo(budget));
        w.type(QStringLiteral("plannedConstructionBudget"), QStringLiteral("2000000"));
        QVERIFY(!budget->hint()->isVisibleTo(budget));
        // French grouping: narrow no-break spaces between the thousands and a no-break space
        // before the currency. They are written as escapes because they look like ordinary blanks
        // in the source.
        const QString twoMillion = QStringLiteral("2\u202F000\u202F000\u00A0");
        // The amounts not entered stay dashes and do not turn into 0, although the total is
        // already known.
        QCOMPARE(budget->row(QStringLiteral("Budget terrain"))->value(), QStringLiteral("—"));
        QCOMPARE(budget->row(QStringLiteral("Frais divers"))->value(), QStringLiteral("—"));
        QCOMPARE(
            budget->row(QStringLiteral("Coût construction"))->value(), twoMillion + QStringLiteral("TND"));
        QCOMPARE(
            budget->row(QStringLiteral("Budget total estimé"))->value(), twoMillion + QStringLiteral("TND"));

        // The option shows code and name, "EUR - Euro", while the texts on the page use the code
        // alone.
        chooseOption(w.page->dropdown(QStringLiteral("currency")), QStringLiteral("EUR - Euro"));
        QCOMPARE(
            budget->row(QStringLiteral("Budget total estimé"))->value(), twoMillion + QStringLiteral("EUR"));
        // The label on the step writes the same sum without grouping, so the two texts cannot be
        // compared with one another.
        QCOMPARE(w.page->budgetLabel()->text(), QStringLiteral("Budget total estimé : 2000000 EUR"));
        QCOMPARE(w.page->numberField(QStringLiteral("plannedConstructionBudget"))->suffixWidget()->text(),
            QStringLiteral("EUR"));

        w.type(QStringLiteral("plannedLandBudget"), QStringLiteral("0,5"));
        // 0.5 is shown rounded up to 1, with the new currency.
        QCOMPARE(budget->row(QStringLiteral("Budget terrain"))->value(), QStringLiteral("1\u00A0EUR"));
        // Both amounts have to go before the hint returns.
        w.type(QStringLiteral("plannedConstructionBudget"), QString());
        w.type(QStringLiteral("plannedLandBudget"), QString());
        QVERIFY(budget->hint()->isVisibleTo(budget));
        QCOMPARE(budget->hint()->text(),
            QStringLiteral("Renseignez les 3 postes ci-contre pour estimer le budget total."));
    }

    void stagedFileIcons_data()
    {
        // The icon is chosen by the text after the last dot and compared as written. Upper-case
        // endings therefore get the general icon, "plan.pdf.zip" counts as a zip, and the name
        // "pdf" without a dot has no ending at all.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        QTest::newRow("pdf") << QStringLiteral("plan.pdf") << QStringLiteral("picture_as_pdf");
        QTest::newRow("upper-case pdf") << QStringLiteral("PLAN.PDF") << QStringLiteral("insert_drive_file");
        QTest::newRow("jpg") << QStringLiteral("vue.jpg") << QStringLiteral("image");
        QTest::newRow("jpeg") << QStringLiteral("vue.jpeg") << QStringLiteral("image");
        QTest::newRow("png") << QStringLiteral("façade.png") << QStringLiteral("image");
        QTest::newRow("upper-case jpg") << QStringLiteral("vue.JPG") << QStringLiteral("insert_drive_file");
        QTest::newRow("last dot") << QStringLiteral("plan.pdf.zip") << QStringLiteral("insert_drive_file");
        QTest::newRow("no dot") << QStringLiteral("pdf") << QStringLiteral("insert_drive_file");
    }
    void stagedFileIcons()
    {
        QFETCH(QString, name);
        QFETCH(QString, icon);
        QCOMPARE(project_create::stagedFileIcon(name), icon);
    }

    void stagedFilesThroughTheCard()
    {
        // The picker is made before the wizard and so destroyed after it. The override has to be
        // in place before the page opens, so that the page finds the fake one.
        FakeFilePicker picker;
        m_f->container->overrideWithValue(filePickerProvider, static_cast<FilePicker*>(&picker));
        const PickedFile plan { QStringLiteral("plan.pdf"), "A" };
        // One list per opening of the dialog, taken in order. The second repeats the plan and adds
        // a file whose name differs in case. After the third the choices are used up, which stands
        // for a cancelled dialog.
        picker.choices = { { plan }, { plan, PickedFile { QStringLiteral("PLAN.PDF"), "B" } },
            { PickedFile { QStringLiteral("permis.png"), "C" } } };
        OpenWizard w(*m_f);
        w.type(QStringLiteral("name"), QStringLiteral("Les Oliviers"));
        UploadDocumentsCard* card = w.page->uploadDocumentsCard();
        QVERIFY(card->rows().isEmpty());
        QTest::mouseClick(card->dropZone(), Qt::LeftButton);
        QTRY_COMPARE(card->rows().size(), 1);
        QTest::mouseClick(card->dropZone(), Qt::LeftButton);
        // The second choice adds both of its files, the repeated plan included: 1 + 2 = 3 rows.
        // Staging does not drop duplicates.
        QTRY_COMPARE(card->rows().size(), 3);
        // Both openings so far asked for a choice of several files.
        QCOMPARE(picker.askedForMany, (QList<bool> { true, true }));
        QStringList icons;
        for (QWidget* row : card->rows())
            icons << row->property("iconName").toString();
        QCOMPARE(icons,
            (QStringList { QStringLiteral("picture_as_pdf"), QStringLiteral("picture_as_pdf"),
                QStringLiteral("insert_drive_file") }));
        QVERIFY(card->findChild<QLabel*>(QStringLiteral("stagedDocumentsNote"))->isVisibleTo(card));

        // One close removes every row of that file.
        QTest::mouseClick(
            card->rows().first()->findChild<QToolButton*>(QStringLiteral("stagedDocumentRemove")),
            Qt::LeftButton);
        // Three rows become one, as both entries of "plan.pdf" go. "PLAN.PDF" is another file and
        // stays.
        QTRY_COMPARE(card->rows().size(), 1);
        QCOMPARE(w.state().stagedDocuments.size(), 1);
        QCOMPARE(w.state().stagedDocuments.first().name, QStringLiteral("PLAN.PDF"));

        // From the keyboard too.
        card->dropZone()->setFocus();
        QTest::keyClick(card->dropZone(), Qt::Key_Space);
        QTRY_COMPARE(card->rows().size(), 2);
        // A cancelled dialog adds nothing.
        QTest::mouseClick(card->dropZone(), Qt::LeftButton);
        // Runs what is pending first, so that a file added late would show in the count.
        QVERIFY(runUntilDry());
        QCOMPARE(card->rows().size(), 2);

        // The final save sends the files staged here.
        w.page->setCurrentStep(RealEstateProjectCreatePage::kStepCount - 1);
        QTest::mouseClick(w.page->primaryButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w.page.isNull(), 5000);
        // Two files were left in the card, "PLAN.PDF" and "permis.png", and both were taken. The
        // removed plan is not sent.
        QCOMPARE(attachmentsStored(m_f->server), 2);
        // With no refused upload the message is the short one, without a list of files.
        QCOMPARE(shownSnackbar(&w.window.navigator), QStringLiteral("Projet \"Les Oliviers\" créé."));
    }

    void mapPreview_data()
    {
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("coordinates");
        // Coordinates are always written with a point and six decimals, so 36.8 becomes 36.800000,
        // whichever separator was typed.
        QTest::newRow("both") << QStringLiteral("36.8") << QStringLiteral("10.18") << QString()
                              << QStringLiteral("36.800000, 10.180000");
        QTest::newRow("comma") << QStringLiteral("36,123456") << QStringLiteral("10")
                               << QStringLiteral(" Route 1 ") << QStringLiteral("36.123456, 10.000000");
        // South of the equator, west of Greenwich.
        QTest::newRow("negative") << QStringLiteral("-8,6") << QStringLiteral("-33.9") << QString()
                                  << QStringLiteral("-8.600000, -33.900000");
        // One coordinate gives no position, so the preview keeps its placeholder text. The address
        // is shown all the same.
        QTest::newRow("latitude alone") << QStringLiteral("36.8") << QString() << QStringLiteral("Route 1")
                                        << QStringLiteral("Aperçu carte à venir");
        QTest::newRow("none") << QString() << QString() << QStringLiteral("   ")
                              << QStringLiteral("Aperçu carte à venir");
    }
    void mapPreview()
    {
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(QString, address);
        QFETCH(QString, coordinates);
        OpenWizard w(*m_f);
        // An empty column still goes through type(), which then presses Backspace in an empty
        // field and changes nothing.
        w.type(QStringLiteral("latitude"), latitude);
        w.type(QStringLiteral("longitude"), longitude);
        w.type(QStringLiteral("address"), address);
        PlaceholderProjectMapPreview* preview = w.page->mapPreview();
        QCOMPARE(preview->coordinates(), coordinates);
        QCOMPARE(preview->address(), address.trimmed());
        // The line with the address is hidden when nothing is left of it after trimming, so the
        // row with three blanks shows none.
        QCOMPARE(preview->findChild<QWidget*>(QStringLiteral("mapPreviewAddress"))->isVisibleTo(preview),
            !address.trimmed().isEmpty());
    }

    // Narrow: the cards come under the step, in its scroll; a step without cards has none beside it.
    void sidebarPlaces_data()
    {
        // The four widths lie on both sides of 980, where the cards move from beside the step to
        // below it.
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1366;
        QTest::newRow("laptop") << 1100;
        QTest::newRow("narrow") << 900;
        QTest::newRow("small") << 480;
    }
    void sidebarPlaces()
    {
        QFETCH(int, width);
        OpenWizard w(*m_f);
        // Resized after opening, so the page has to rearrange itself and not just start out in the
        // right layout.
        w.window.navigator.resize(width, 768);
        QCoreApplication::processEvents();
        auto* beside = w.page->findChild<QScrollArea*>(QStringLiteral("projectCreateSidebarScroll"));
        QCOMPARE(beside->isVisibleTo(w.page), width >= 980);
        // The argument is the step that the cards belong to. Only the cards of the current step
        // may show, in either layout.
        QVERIFY(w.page->sidebarCards(0)->isVisibleTo(w.page));
        QVERIFY(!w.page->sidebarCards(1)->isVisibleTo(w.page));
        // The card's `y` counts from its parent, so the parent's own `y` is added before
        // comparing. The sum has to reach at least the height of the step, which puts the cards
        // under it.
        if (width < 980)
            QVERIFY(w.page->sidebarCards(0)->y() + w.page->sidebarCards(0)->parentWidget()->y()
                >= w.page->findChild<QWidget*>(QStringLiteral("projectCreateStep1"))->height());
        // Nothing wider than the room: no sideways scrolling.
        auto* stepScroll = w.page->findChild<QScrollArea*>(QStringLiteral("projectCreateStepScroll"));
        QTRY_COMPARE(stepScroll->horizontalScrollBar()->maximum(), 0);
        w.page->setCurrentStep(1);
        QTRY_COMPARE(stepScroll->horizontalScrollBar()->maximum(), 0);
        QVERIFY(w.page->sidebarCards(1)->isVisibleTo(w.page));
        QVERIFY(!w.page->sidebarCards(0)->isVisibleTo(w.page));
        // The documents step before a save: a short step, its cards beside it or under it.
        w.page->setCurrentStep(4);
        QCOMPARE(beside->isVisibleTo(w.page), width >= 980);
        // One stepper shows.
        const auto visibleSteppers = [&w] {
            // All steppers under the page are looked up each time, since a replaced one may still
            // exist for a while.
            const auto steppers = w.page->findChildren<AppStepper*>();
            return std::ranges::count_if(steppers, [&w](AppStepper* s) { return s->isVisibleTo(w.page); });
        };
        // Before the old ones are deleted, too.
        QCoreApplication::processEvents();
        QCOMPARE(visibleSteppers(), 1);

        // Another step opens at its top.
        w.page->setCurrentStep(0);
        // The content must be taller than the view first. Otherwise setValue(200) would be cut
        // down to 0 and the check for the top below would hold without proving anything.
        QTRY_VERIFY(stepScroll->verticalScrollBar()->maximum() > 0);
        stepScroll->verticalScrollBar()->setValue(200);
        w.page->setCurrentStep(1);
        // Read right after the change of step, without running events: the position is reset by
        // the call itself.
        QCOMPARE(stepScroll->verticalScrollBar()->value(), 0);
        QCoreApplication::processEvents();
        QDir().mkpath(testOutputDir());
        // The pictures are named by layout and not by width, one name from 980 up and one below.
        const QString size = width >= 980 ? QStringLiteral("wide") : QStringLiteral("narrow");
        w.window.navigator.grab().save(
            testOutputDir() + QStringLiteral("/project_create_step2_%1_fr.png").arg(size));
        w.window.navigator.setLayoutDirection(Qt::RightToLeft);
        QCoreApplication::processEvents();
        w.window.navigator.grab().save(
            testOutputDir() + QStringLiteral("/project_create_step2_%1_rtl.png").arg(size));
    }

    // The bottom bar's primary shows the header primary's glyph (a chevron towards the next step,
    // the check on the last), never the style's coloured arrow; the bar's other actions are
    // outlined as in the header.
    void bottomBarMatchesTheHeader_data()
    {
        // First and last step, in both reading directions: the glyph changes with the step, and a
        // chevron also has to turn with the direction.
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<int>("step");
        QTest::newRow("fr first step") << Qt::LeftToRight << 0;
        QTest::newRow("fr last step") << Qt::LeftToRight << 5;
        QTest::newRow("ar first step") << Qt::RightToLeft << 0;
        QTest::newRow("ar last step") << Qt::RightToLeft << 5;
    }
    void bottomBarMatchesTheHeader()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(int, step);
        // The direction is set on the whole application, before the wizard is built, so that its
        // icons are made for it.
        QGuiApplication::setLayoutDirection(direction);
        // Sets the direction back when the test leaves, even if a failed check returns early.
        // Otherwise the tests that follow would run mirrored.
        const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
        OpenWizard w(*m_f);
        w.page->setCurrentStep(step);
        QCoreApplication::processEvents();
        auto* bottom = w.page->findChild<QPushButton*>(QStringLiteral("projectCreatePrimary"));
        QVERIFY(bottom);
        QPushButton* top = nullptr;
        // The lambda is called again on every try. The header may be replaced meanwhile, so the
        // header and its button are looked up afresh and `top` is reset, which keeps a stale
        // pointer from surviving.
        QTRY_VERIFY([&] {
            auto* header = w.page->findChild<QWidget*>(QStringLiteral("projectCreateHeader"));
            top = nullptr;
            if (header)
                for (QPushButton* b : header->findChildren<QPushButton*>())
                    if (b->text() == bottom->text() && b->isVisible())
                        top = b;
            return top != nullptr;
        }());
        // QIcon has no comparison, so both icons are drawn at the same size and compared as
        // images.
        const QImage shown = bottom->icon().pixmap(QSize(18, 18)).toImage();
        // Two empty images would be equal, so a missing icon has to be ruled out first.
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, top->icon().pixmap(QSize(18, 18)).toImage());
        // The variant is a dynamic property of the button, so it is read as text by its name.
        for (const char* name : { "projectCreateCancel", "projectCreateDraft" })
            QCOMPARE(w.page->findChild<QPushButton*>(QLatin1StringView(name))->property("variant").toString(),
                QStringLiteral("outlined"));
    }

private:
    // Made anew by init() and released by cleanup(), so it is set while a test runs and empty in
    // between. It owns the server, the preferences, the clock and the container that all wizards
    // of a test share.
    std::unique_ptr<AppFixture> m_f;
};

// Supplies main() with the QApplication that the widgets and initTestCase() need. The include
// after it brings in the moc output, which is required because the Q_OBJECT class is declared in a
// source file.
QTEST_MAIN(TestRealEstateProjectCreate)
#include "test_real_estate_project_create.moc"
