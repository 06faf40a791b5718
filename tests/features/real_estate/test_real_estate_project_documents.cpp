// The project wizard's last two steps: the documents step against the stand-in (paging, filters,
// uploads with their category dialog, duplicates, a refused file, versions, renaming, deleting),
// the checks of the validation step with their score and summaries, and the final button.
#include "common/attachments/attachment_providers.h"
#include "common/attachments/attachment_remote_datasource.h"
#include "common/widgets/attachments/upload_dropzone.h"
#include "common/widgets/kit/accent_edge.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/snackbar.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/file_picker.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/domain/real_estate_project_budget_line.h"
#include "features/real_estate/domain/real_estate_project_phase.h"
#include "features/real_estate/presentation/project_create/category_picker_dialog.h"
#include "features/real_estate/presentation/project_create/documents_step.h"
#include "features/real_estate/presentation/project_create/planning_alerts.h"
#include "features/real_estate/presentation/project_create/project_documents.h"
#include "features/real_estate/presentation/project_create/real_estate_project_create_page.h"
#include "features/real_estate/presentation/project_create/validation_checks.h"
#include "features/real_estate/presentation/project_create/validation_step.h"
#include "features/real_estate/state/project_create_controller.h"
#include "standin/books/real_estate_book.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/dialog_probe.h"
#include "support/fake_platform.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace zantiro;
using namespace zantiro::test;
using namespace zantiro::project_create;

namespace {

// The path is matched exactly by requestsTo, so counting POSTs here leaves out the longer paths
// built from it: "/id" for a rename or a deletion, "/id/versions" for versions and their history.
const QString kAttachments = QStringLiteral("/api/attachments");
// The fixed "now" that document ages are measured from, so the boundary cases in documentStatuses
// do not depend on the day the tests run.
const QDateTime kNow(QDate(2026, 1, 1), QTime(9, 0));

// Builds a document in memory only, for the functions tested apart from the page. Its size is left
// alone, so a test that weighs documents sets it itself. Without addedAt a document has no age to
// judge.
Attachment doc(const QString& name, std::optional<QString> category = std::nullopt, int version = 1,
    std::optional<QDateTime> addedAt = std::nullopt)
{
    Attachment a;
    a.fileName = name;
    a.category = std::move(category);
    a.version = version;
    a.addedAt = std::move(addedAt);
    return a;
}

// Without a parent the result is a top line; with one it is a child whose amount counts against
// that parent. Ids must be unique within a test, as the parent link is made by id alone.
RealEstateProjectBudgetLine line(qint64 id, double planned, std::optional<qint64> parent = std::nullopt)
{
    RealEstateProjectBudgetLine l;
    l.id = id;
    l.projectId = 1;
    l.plannedAmount = planned;
    l.parentLineId = parent;
    return l;
}

// The end is at midnight, as day() gives it, so a phase that ends on the delivery day compares
// equal to that date and not some hours after it.
RealEstateProjectPhase phaseEnding(QDate day)
{
    RealEstateProjectPhase p;
    p.id = 1;
    p.label = QStringLiteral("Gros œuvre");
    p.endDate = QDateTime(day, QTime(0, 0));
    return p;
}

QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

// What one row of the checks table starts from.
struct Inputs {
    // The name is filled in from the start, so the name check passes unless a row blanks it.
    // Everything else stays as a new project has it.
    ProjectCreateState state = ProjectCreateState::initial().copyWith({ .name = QStringLiteral("Les Pins") });
    QList<RealEstateProjectBudgetLine> lines;
    QList<RealEstateProjectPhase> phases;
    QList<Attachment> documents;
};

// Every message shown, in order: a snack bar replaces the one before it.
class SnackbarLog : public QObject {
public:
    // Installed on the application, the filter sees the events of every widget, so the bar is
    // caught whatever its parent is. Create the log before the action under test: a bar shown
    // earlier is not in it. Qt drops the filter when the log is destroyed.
    SnackbarLog() { qApp->installEventFilter(this); }
    QStringList messages;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The text is read at the moment the bar is shown, because the next message may replace
        // the bar before a test gets to look at it.
        if (event->type() == QEvent::Show)
            if (auto* bar = qobject_cast<Snackbar*>(watched))
                messages << bar->message();
        // False lets the event go on to its widget; true would swallow it.
        return false;
    }
};

// Visibility is part of the match, since a closed dialog can stay among the top-level widgets
// until it is deleted. Null means none is open yet or none is left, so callers poll it both to
// wait for a dialog and to wait for its end.
QDialog* shownDialogNamed(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == name)
            return d;
    return nullptr;
}

// Counts what arrived, whatever became of it: a refused request counts, and so does one whose
// answer was cut. That is what lets tests prove that nothing was sent, or that a retry was a
// second request.
int requestsTo(const standin::StandinServer& server, QByteArrayView method, const QString& path)
{
    return int(std::ranges::count_if(
        server.requests(), [&](const auto& r) { return r.method == method && r.path == path; }));
}

} // namespace

class TestRealEstateProjectDocuments : public QObject {
    Q_OBJECT

private slots:
    // Done once for the whole run: the expected texts are French literals, so the locale has to be
    // set before any widget or message is made.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
        // A new picker value clears the choices left by the previous test, since the member
        // outlives each test.
        m_picker = FakeFilePicker();
        // The container gets the address of the member, not a copy, so m_picker has to live as
        // long as the container does. The override is in place before any page is built, so no
        // real file dialog opens.
        m_f->container->overrideWithValue(filePickerProvider, static_cast<FilePicker*>(&m_picker));
    }
    void cleanup()
    {
        // The window goes first: its page was built on a reference to the fixture's container and
        // must not outlive it.
        m_window.reset();
        // Status 0 marks a request not answered yet. Waiting for all of them keeps the fixture
        // from being torn down under a running request. A test that cuts an answer has to clear
        // the server's log itself, or this wait runs to its time limit and the test fails.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        m_f.reset();
        // Checked only after the reset, because QVERIFY returns from the function on failure and
        // would leave the old fixture standing.
        QVERIFY(settled);
    }

    // ---- checks ----

    void checks_data()
    {
        // The row number picks the inputs in the switch of checks(), and the check number picks
        // which result is looked at, so two rows can share the same inputs, as rows 2 and 9 do.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("check"); // 1 to 13 from the start; 16 and 17 the last two
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("leadsTo"); // a step index, -1 for none

        const QString attention = ValidationCheck::kAttention;
        const QString valid = ValidationCheck::kValid;
        // The gap to the estimate is tolerated up to and including 5 %: lines of 1,000,000 and
        // 50,000 against 1,000,000 are exactly 5 % over and still valid, while 1,060,000 is 6 %
        // over and asks for attention.
        QTest::newRow("5 % over the estimate") << 0 << 9 << valid << QString() << -1;
        QTest::newRow("6 % over the estimate") << 1 << 9 << attention << QString() << 2;
        QTest::newRow("no line: none created") << 2 << 8 << attention << QString() << 2;
        // Without lines the comparison stays valid; the missing lines are reported once, by check
        // 8, and not a second time as a gap to the estimate.
        QTest::newRow("no line: nothing to compare") << 2 << 9 << valid << QString() << -1;
        QTest::newRow("three lines over")
            << 3 << 10 << attention << QStringLiteral("Dépassement budgétaire sur 3 postes") << 2;
        QTest::newRow("one line over")
            << 4 << 10 << attention << QStringLiteral("Dépassement budgétaire sur 1 poste") << 2;
        QTest::newRow("a child over is not a top line")
            << 5 << 10 << valid << QStringLiteral("Postes dans les limites de leur budget") << -1;
        QTest::newRow("first planning alert only")
            << 6 << 12 << attention
            << QStringLiteral("Le permis de construire est obtenu après le début du chantier.") << 3;
        QTest::newRow("phase ends on delivery day")
            << 7 << 17 << valid << QStringLiteral("Phases cohérentes avec la date de livraison") << -1;
        QTest::newRow("phase ends after delivery")
            << 8 << 17 << attention
            << QStringLiteral("Une phase de chantier se termine après la date de livraison prévisionnelle")
            << 3;
        // Row 9 has no case in the switch, so it runs on the untouched starting inputs: a name,
        // and no lines, phases or documents.
        QTest::newRow("no document") << 9 << 16 << ValidationCheck::kInfo
                                     << QStringLiteral("Au moins un document ajouté") << -1;
        QTest::newRow("blank name blocks") << 10 << 1 << ValidationCheck::kBlocking << QString() << 0;
        // The end has to be later than the start; the same day for both is already blocking, not
        // just an end before it.
        QTest::newRow("end on the start blocks") << 11 << 4 << ValidationCheck::kBlocking << QString() << 0;
        QTest::newRow("no site phase") << 9 << 13 << ValidationCheck::kInfo << QString() << -1;
    }
    void checks()
    {
        QFETCH(int, row);
        QFETCH(int, check);
        QFETCH(QString, level);
        QFETCH(QString, label);
        QFETCH(int, leadsTo);
        Inputs in;
        // Captures the inputs by reference, so calling it changes the state the current row is
        // about to be checked with.
        const auto estimate
            = [&in](double amount) { in.state = in.state.copyWith({ .plannedConstructionBudget = amount }); };
        switch (row) {
        case 0:
            estimate(1'000'000);
            // The two top lines add up to 1,050,000, so this also shows that the lines are summed
            // and not compared one by one.
            in.lines = { line(1, 1'000'000), line(2, 50'000) };
            break;
        case 1:
            estimate(1'000'000);
            in.lines = { line(1, 1'060'000) };
            break;
        case 2:
            estimate(1'000'000);
            break;
        case 3:
            in.lines = { line(1, 100), line(2, 100), line(3, 100), line(4, 100), line(11, 150, 1),
                line(12, 150, 2), line(13, 150, 3), line(14, 50, 4) };
            break;
        case 4:
            in.lines = { line(1, 100), line(2, 100), line(11, 150, 1) };
            break;
        case 5:
            in.lines = { line(1, 1000), line(2, 100, 1), line(3, 150, 2) };
            break;
        case 6:
            // The permit of 1 April comes after the start of 1 March, and the handover of 1 June
            // comes before the planned end of 30 June.
            in.state = in.state.copyWith({ .startDate = day(2026, 3, 1),
                .plannedEndDate = day(2027, 6, 30),
                .buildingPermitDate = day(2026, 4, 1),
                .keyHandoverDate = day(2027, 6, 1) });
            // Makes sure there really are two alerts to choose from; with a single one, the row
            // could not show that only the first reaches the label.
            QCOMPARE(planningAlerts(in.state).size(), 2);
            break;
        case 7:
            in.state = in.state.copyWith({ .plannedEndDate = day(2027, 6, 30) });
            in.phases = { phaseEnding(QDate(2027, 6, 30)) };
            break;
        case 8:
            in.state = in.state.copyWith({ .plannedEndDate = day(2027, 6, 30) });
            in.phases = { phaseEnding(QDate(2027, 7, 1)) };
            break;
        case 10:
            // Three spaces count as no name at all, so the check must look at the trimmed text.
            in.state.name = QStringLiteral("   ");
            break;
        case 11:
            in.state = in.state.copyWith({ .startDate = day(2026, 3, 1), .plannedEndDate = day(2026, 3, 1) });
            break;
        default:
            break;
        }
        // Stays -1 unless an action calls back with a step, which matches the -1 that rows without
        // an action expect.
        int leadTo = -1;
        const QList<ValidationCheck> checks = computeValidationChecks(
            in.state, in.lines, in.phases, in.documents, [&leadTo](int step) { leadTo = step; });
        // The first 13 checks have fixed places, so check 9 is at index 8. The rows for missing
        // documents after them vary in number, so the last two are counted from the end: in a list
        // of 18, check 16 is at index 16 and check 17 at index 17.
        const int index = check <= 13 ? check - 1 : int(checks.size()) - (check == 16 ? 2 : 1);
        const ValidationCheck& c = checks.at(index);
        QCOMPARE(c.status, level);
        // An empty label in the table means the row does not care about the text, not that the
        // text should be empty.
        if (!label.isEmpty())
            QCOMPARE(c.label, label);
        // The button's text and its action must come and go together: one without the other would
        // give a dead button or an action nobody can reach.
        QCOMPARE(c.actionLabel.has_value(), leadsTo >= 0);
        QCOMPARE(bool(c.onAction), leadsTo >= 0);
        // Runs the action as a click would, so the step it leads to is compared and not merely its
        // presence.
        if (c.onAction)
            c.onAction();
        QCOMPARE(leadTo, leadsTo);
    }

    // The length of the list depends on the documents: 13 leading checks, then one row if the
    // required set is complete or one row per missing document, then two closing checks. The file
    // names mix case, accents and separators on purpose, and one file may satisfy several
    // requirements.
    void checksInOrderWithTheMissingDocuments()
    {
        // Six of the seven: one row says what lacks, and the sections read it.
        const QList<Attachment> documents { doc(QStringLiteral("PERMIS_signé.pdf")),
            doc(QStringLiteral("plan_archi-et-plan de masse.dwg")), doc(QStringLiteral("Etude geotech.pdf")),
            doc(QStringLiteral("grille_prix + contrat_type + Attestation Decennale 2024.pdf")) };
        // Without the fourth file, the price grid, the contract and the insurance are all lacking,
        // since that one file covered the three of them.
        QList<Attachment> three = documents.mid(0, 3);
        const ProjectCreateState state
            = ProjectCreateState::initial().copyWith({ .name = QStringLiteral("A") });
        // The empty callback is accepted here: these calls look at labels and levels, and no
        // action is run.
        const QList<ValidationCheck> all = computeValidationChecks(state, {}, {}, documents, {});
        // 13 leading checks, one row for the complete set and two closing ones make 16.
        QCOMPARE(all.size(), 16);
        QCOMPARE(all.at(13).label, QStringLiteral("Documents obligatoires complets"));
        QCOMPARE(all.at(13).status, ValidationCheck::kValid);
        const QList<ValidationCheck> some = computeValidationChecks(state, {}, {}, three, {});
        // The single "complete" row gives way to three rows, one per missing document: 13 + 3 + 2
        // = 18.
        QCOMPARE(some.size(), 18);
        QStringList missing;
        // Step 4 is the documents step. Filtering on its attention level leaves out the "at least
        // one document" row, which is valid here.
        for (const ValidationCheck& c : some)
            if (c.stepIndex == 4 && c.status == ValidationCheck::kAttention)
                missing << c.label;
        QCOMPARE(missing,
            (QStringList { QStringLiteral("Grille de prix manquant"), QStringLiteral("Contrat type manquant"),
                QStringLiteral("Assurance décennale manquant") }));
        QCOMPARE(some.last().stepIndex, 5);
        QCOMPARE(some.at(some.size() - 2).label, QStringLiteral("Au moins un document ajouté"));

        // The soil study leaves and one file brings the three that lacked, so three documents
        // remain and one requirement is open.
        three.removeLast();
        three.append(doc(QStringLiteral("grille_prix + contrat_type + decennale.xlsx")));
        const QList<ValidationCheck> one = computeValidationChecks(state, {}, {}, three, {});
        // One missing document takes one row, just as a complete set does, so the length is 16
        // again. The length alone cannot tell the two cases apart; the summary below can.
        QCOMPARE(one.size(), 16);
        // The number of documents is passed in separately, as the checks do not carry it. The
        // sentence has to agree with both numbers: three added in the plural, one missing in the
        // singular.
        QCOMPARE(validationCategorySummary(4, one, 3),
            QStringLiteral("3 documents ajoutés, 1 document obligatoire manquant."));
        // Only the signed permit is left, which satisfies one of the seven requirements. Now the
        // first half is singular and the second plural.
        const QList<ValidationCheck> two = computeValidationChecks(state, {}, {}, { documents.first() }, {});
        QCOMPARE(validationCategorySummary(4, two, 1),
            QStringLiteral("1 document ajouté, 6 documents obligatoires manquants."));
    }

    // Each row reads one section's summary from the same checks. Section 0 has blocking points and
    // section 1 only points of attention, and each lists the labels concerned, joined by commas;
    // section 5 keeps the same sentence whatever the checks say.
    void summaries_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blocking labels")
            << 0 << QStringLiteral("Nom du projet renseigné, Dates clés cohérentes");
        QTest::newRow("attention labels")
            << 1
            << QStringLiteral("Type de programme sélectionné, Composition du projet "
                              "renseignée.");
        QTest::newRow("fixed sentence")
            << 5
            << QStringLiteral("Vérification croisée des données entre les différentes "
                              "sections.");
    }
    void summaries()
    {
        QFETCH(int, section);
        QFETCH(QString, expected);
        // No name is given, and the end on 1 February comes before the start on 1 March. Those are
        // the two blocking points the first row expects in section 0.
        const ProjectCreateState state = ProjectCreateState::initial().copyWith(
            { .startDate = day(2026, 3, 1), .plannedEndDate = day(2026, 2, 1) });
        QCOMPARE(
            validationCategorySummary(section, computeValidationChecks(state, {}, {}, {}, {}), 0), expected);
    }

    // The score is the share of checks that pass, as a rounded percentage; valid and info pass,
    // attention and blocking do not. The worst level is ranked apart from the score: valid, info,
    // attention, blocking.
    void score_data()
    {
        QTest::addColumn<QStringList>("levels");
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("worst");
        const QString v = ValidationCheck::kValid;
        const QString i = ValidationCheck::kInfo;
        const QString a = ValidationCheck::kAttention;
        const QString b = ValidationCheck::kBlocking;
        // Ten valid and two info pass; four attention and one blocking do not. That is 12 of 17,
        // or 70.6, rounded to 71.
        QStringList twelveOfSeventeen;
        for (int n = 0; n < 10; ++n)
            twelveOfSeventeen << v;
        twelveOfSeventeen << i << i << a << a << a << a << b;
        QTest::newRow("12 of 17") << twelveOfSeventeen << 71 << b;
        // An empty list must not divide by zero: the score is 0, while the worst level stays valid
        // because nothing speaks against it.
        QTest::newRow("none") << QStringList() << 0 << v;
        // Info counts as passed, so the score is full, yet it still ranks below valid and becomes
        // the worst level.
        QTest::newRow("info passes") << QStringList { i, v } << 100 << i;
        QTest::newRow("half rounds up") << QStringList { v, a, v, a, v, a, v, a } << 50 << a;
        // One of eight is 12.5 %, exactly on the half, and has to come out as 13.
        QTest::newRow("one of eight") << QStringList { v, a, a, a, a, a, a, a } << 13 << a;
    }
    void score()
    {
        QFETCH(QStringList, levels);
        QFETCH(int, score);
        QFETCH(QString, worst);
        QList<ValidationCheck> checks;
        for (const QString& level : levels) {
            // Only the level is set, as neither function needs a label or an action to give its
            // result.
            ValidationCheck c;
            c.status = level;
            checks << c;
        }
        QCOMPARE(validationScore(checks), score);
        QCOMPARE(worstStatus(checks), worst);
    }

    // A month is counted as 30 days. From 1 January to 3 March 2026 is 61 days, so two months and
    // one day, not two calendar months and two days.
    void durations_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("text");
        QTest::newRow("two months and a day")
            << day(2026, 1, 1) << day(2026, 3, 3) << QStringLiteral("2 mois et 1 jours");
        // Only whole days count: 23 hours on the same date give zero.
        QTest::newRow("under a day") << day(2026, 1, 1) << QDateTime(QDate(2026, 1, 1), QTime(23, 0))
                                     << QStringLiteral("0 mois et 0 jours");
        // Five days backwards are rounded down to -1 month, and the remainder is then positive:
        // -30 + 25 = -5. The text is what the division gives, with no special wording for reversed
        // dates.
        QTest::newRow("end before start")
            << day(2026, 1, 6) << day(2026, 1, 1) << QStringLiteral("-1 mois et 25 jours");
    }
    void durations()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, text);
        QCOMPARE(plannedDurationText(start, end), text);
        // Without an end there is no duration to write, which is an empty result and not a text
        // with zeros.
        QVERIFY(!plannedDurationText(start, std::nullopt));
    }

    // ---- documents, apart from the page ----

    void documentStatuses_data()
    {
        // The age is given in seconds before kNow, so a row can sit just inside a limit. Above
        // version 1 a document counts as updated for seven days; a first version counts as new for
        // a while and then becomes plainly active.
        QTest::addColumn<int>("version");
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("status");
        constexpr qint64 dayS = 86'400;
        QTest::newRow("version 2, 7 days") << 2 << 7 * dayS << QStringLiteral("Mis à jour");
        QTest::newRow("version 2, 8 days") << 2 << 8 * dayS << QStringLiteral("Actif");
        // Eight days less one hour is cut to seven whole days, so the document still counts as
        // updated. Rounding to the nearest day would give eight and fail this row.
        QTest::newRow("version 2, 7 days 23 h") << 2 << 8 * dayS - 3600 << QStringLiteral("Mis à jour");
        QTest::newRow("first version today") << 1 << qint64(60) << QStringLiteral("Nouveau");
        QTest::newRow("first version, 30 days") << 1 << 30 * dayS << QStringLiteral("Actif");
    }
    void documentStatuses()
    {
        QFETCH(int, version);
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, status);
        QCOMPARE(documentStatus(
                     doc(QStringLiteral("a.pdf"), std::nullopt, version, kNow.addSecs(-secondsAgo)), kNow),
            status);
        // Without a date neither "new" nor "updated" can be claimed, whatever the version, so the
        // status falls back to active.
        QCOMPARE(documentStatus(doc(QStringLiteral("a.pdf"), std::nullopt, version), kNow),
            QStringLiteral("Actif"));
    }

    // Two decisions follow each other when a new version is picked: a refusal for a file that
    // cannot be taken at all, and only then a question if its format differs from the document's.
    // Each row fills at most one of the two; both empty means the file goes straight on.
    void newVersionQuestions_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("question");
        QTest::newRow("pdf given dwg")
            << QStringLiteral("plan.pdf") << QStringLiteral("plan.dwg") << QString()
            << QStringLiteral("Le nouveau fichier a un format différent (.dwg) du document original (.pdf). "
                              "Continuer ?");
        // Extensions are compared without regard to case, so PDF and pdf are the same format.
        QTest::newRow("same extension, other case")
            << QStringLiteral("plan.PDF") << QStringLiteral("plan-v2.pdf") << QString() << QString();
        // A document without an extension has no format to differ from, so nothing is asked.
        QTest::newRow("document without extension")
            << QStringLiteral("notice") << QStringLiteral("notice.pdf") << QString() << QString();
        QTest::newRow("refused extension") << QStringLiteral("plan.pdf") << QStringLiteral("plan.exe")
                                           << QStringLiteral("Format non autorisé : .exe. Formats acceptés : "
                                                             "PDF, DOCX, XLSX, DWG, JPG, JPEG, PNG, ZIP.")
                                           << QString();
    }
    void newVersionQuestions()
    {
        QFETCH(QString, document);
        QFETCH(QString, file);
        QFETCH(QString, refusal);
        QFETCH(QString, question);
        // Ten bytes are far below the size limit, so only the extension can cause a refusal here.
        QCOMPARE(newVersionRefusal(file, 10).value_or(QString()), refusal);
        if (refusal.isEmpty())
            QCOMPARE(versionMismatchQuestion(document, file).value_or(QString()), question);
        // The limit itself is allowed: a file of exactly kMaxDocumentBytes passes and one byte
        // more is refused.
        QCOMPARE(newVersionRefusal(QStringLiteral("a.pdf"), kMaxDocumentBytes + 1),
            QStringLiteral("Fichier trop volumineux : dépasse 50 Mo."));
        QVERIFY(!newVersionRefusal(QStringLiteral("a.pdf"), kMaxDocumentBytes));
    }

    void requiredAndWeights()
    {
        // The soil study is filed as LEGAL on purpose: a required document is recognised by its
        // file name, and its category must not stand in the way.
        QList<Attachment> docs { doc(QStringLiteral("Attestation Decennale 2024.pdf")),
            doc(QStringLiteral("Etude geotech.pdf"), QStringLiteral("LEGAL")) };
        // 1,048,576 and 524,288 bytes make 1,572,864, which is 1.5 when one Mo is taken as
        // 1,048,576 bytes.
        docs[0].fileSize = 1'048'576;
        docs[1].fileSize = 524'288;
        QStringList present;
        for (const RequiredDocument& r : requiredDocuments())
            if (hasRequiredDoc(docs, r.keywords))
                present << r.label;
        // The order is that of the list of requirements, not of the documents: the soil study
        // comes first although it was added second.
        QCOMPARE(present,
            (QStringList { QStringLiteral("Étude géotechnique"), QStringLiteral("Assurance décennale") }));
        QCOMPARE(totalWeightText(docs), QStringLiteral("1.5 Mo"));
        QCOMPARE(totalWeightText({}), QStringLiteral("0.0 Mo"));
        // Zero takes the singular, as French does. The three texts are joined to be compared at
        // once.
        QCOMPARE(documentCountText(0) + documentCountText(1) + documentCountText(2),
            QStringLiteral("0 document1 document2 documents"));
    }

    // ---- category dialog ----

    void categoryDialog_data()
    {
        // "choose" is a category as displayed, while "result" is the code handed back. An empty
        // choice leaves the drop-down untouched, and an empty result stands for no answer, as
        // after cancelling or dismissing.
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("choose");
        QTest::addColumn<QString>("close"); // "add", "cancel" or "escape"
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("result");
        QTest::newRow("one file, untouched")
            << 1 << QString() << QStringLiteral("add") << QStringLiteral("Catégorie de ce document")
            << QStringLiteral("OTHER");
        QTest::newRow("three files, technical")
            << 3 << QStringLiteral("Technique") << QStringLiteral("add")
            << QStringLiteral("Catégorie de ces 3 documents") << QStringLiteral("TECHNICAL");
        QTest::newRow("legal then cancel") << 1 << QStringLiteral("Juridique") << QStringLiteral("cancel")
                                           << QStringLiteral("Catégorie de ce document") << QString();
        QTest::newRow("dismissed") << 2 << QStringLiteral("Photos") << QStringLiteral("escape")
                                   << QStringLiteral("Catégorie de ces 2 documents") << QString();
    }
    void categoryDialog()
    {
        QFETCH(int, files);
        QFETCH(QString, choose);
        QFETCH(QString, close);
        QFETCH(QString, title);
        QFETCH(QString, result);
        QWidget host;
        host.resize(600, 400);
        host.show();
        // Cancelling also calls back, with no category. The flag tells that answer apart from no
        // callback at all. Callback and test share these two locals, so the test waits for the
        // answer before it ends.
        bool answered = false;
        std::optional<QString> answer;
        CategoryPickerDialog* dialog
            = CategoryPickerDialog::ask(&host, files, [&](std::optional<QString> code) {
                  answered = true;
                  answer = code;
              });
        QCOMPARE(dialog->windowTitle(), title);
        QCOMPARE(dialog->categories()->currentText(), QStringLiteral("Autres"));
        QCOMPARE(dialog->categories()->count(), 7);
        // Focus arrives through the event loop once the dialog is active, so it is waited for and
        // not compared at once.
        QTRY_VERIFY(dialog->categories()->hasFocus());
        // findText gives -1 for a label that is not in the list, which would clear the selection,
        // so the labels in the table must match the displayed ones exactly.
        if (!choose.isEmpty())
            dialog->categories()->setCurrentIndex(dialog->categories()->findText(choose));
        if (close == QStringLiteral("add"))
            QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
        else if (close == QStringLiteral("cancel"))
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(answered);
        // An absent category is turned into an empty string to match the table; an empty code and
        // no code are not told apart here.
        QCOMPARE(answer.value_or(QString()), result);
    }

    // ---- the documents step on the stand-in ----

    void pagesOfEight();
    void filterChangeGoesBackToTheFirstPage();
    void deleteOnTheLastPageShowsTheNewLast();
    void duplicateIsRefusedWithoutARequest();
    void refusedFileLetsTheBatchGoOn();
    void aLostUploadAnswerListsTheFileOnce_data();
    void aLostUploadAnswerListsTheFileOnce();
    void categoriesAndRequiredDocuments();
    void renameKeepsTheDialogOnAnEmptyName();
    void aLostRenameOrDeletionIsReadBack_data();
    void aLostRenameOrDeletionIsReadBack();
    void newVersionAndHistory();
    void noDraftNoUpload();

    // ---- the validation step ----
    void blockingPointDisablesTheFinalButtons_data();
    void checksReadTheSavedProjectsLists();
    void blockingPointDisablesTheFinalButtons();

private:
    RealEstateProjectCreatePage* openProject(qint64 id, int step);
    Attachment upload(qint64 project, const QString& name, std::optional<QString> category = std::nullopt);
    // Goes through m_page, so it can be used only once a test has opened the wizard.
    DocumentsStep* docs() const { return m_page->documentsStep(); }
    void act(const QString& fileName, const QString& action);
    QList<Attachment> held() const;
    void pick(QList<PickedFile> files, const QString& category);
    // The window in French, then right to left, for a look.
    void shoot(const QString& name);

    // Declared before the window so that it is destroyed after it, should cleanup() not have run.
    // The order matters because the page refers to the fixture's container.
    std::unique_ptr<AppFixture> m_f;
    FakeFilePicker m_picker;
    std::unique_ptr<NavigatorWindow> m_window;
    // The navigator owns the page; this pointer only watches it and becomes null when the window
    // is destroyed.
    QPointer<RealEstateProjectCreatePage> m_page;
};

// Loads the saved project, puts it in a wizard in a real navigator window and moves to the given
// step, counted from 0: 4 is the documents step, 5 the validation. It returns once the documents
// holder has finished loading this project, so documents uploaded beforehand are already in.
RealEstateProjectCreatePage* TestRealEstateProjectDocuments::openProject(qint64 id, int step)
{
    RealEstateProjectController* projects = m_f->container->notifier(realEstateProjectControllerProvider);
    const RealEstateProject project = awaitTask(projects->findById(id));
    m_window = std::make_unique<NavigatorWindow>(std::make_unique<QWidget>(), 1366);
    m_window->navigator.resize(1366, 768);
    auto wizard = std::make_unique<RealEstateProjectCreatePage>(*m_f->container, project);
    // The address is taken before the push, which moves the ownership to the navigator and leaves
    // the local pointer empty.
    m_page = wizard.get();
    m_window->navigator.push(std::move(wizard));
    m_page->setCurrentStep(step);
    auto* holder = m_f->container->notifier(realEstateProjectDocumentsControllerProvider);
    // QTRY_VERIFY leaves by a plain return, which a function returning a page would not compile
    // with, hence the lambda. A timeout is recorded as a failure, but only the lambda is left and
    // the page is still returned. Both conditions are needed, as the holder may be idle on another
    // project.
    [&] { QTRY_VERIFY(holder->projectId() == id && !holder->state().isLoading()); }();
    return m_page;
}

// Sends the file through the data source, past the page and its holder, so it belongs before
// openProject(), which then loads it. Each call has a fresh key, so two uploads are never taken
// for a repeat of one. These POSTs are in the server's log too, and a test that counts them has to
// allow for that.
Attachment TestRealEstateProjectDocuments::upload(
    qint64 project, const QString& name, std::optional<QString> category)
{
    auto source = m_f->container->read(attachmentRemoteDatasourceProvider);
    return awaitTask(source->upload(QStringLiteral("REAL_ESTATE_PROJECT"), project,
        PickedFile { name, QByteArray(100, 'x') }, std::move(category), IdempotencyKey::fresh()));
}

// The whole list the holder has, not just the page or the filter the step shows. It is also empty
// while there is no value, for instance during a load, so tests wait for a size and do not read it
// once.
QList<Attachment> TestRealEstateProjectDocuments::held() const
{
    auto* holder = m_f->container->notifier(realEstateProjectDocumentsControllerProvider);
    return holder->state().valueOr({});
}

// Triggers an entry of the file's own menu without opening it. The entries are found by object
// name: "edit", "delete", "version" and "history" are used here. A failed check only leaves this
// helper, so the calling test goes on with the failure recorded.
void TestRealEstateProjectDocuments::act(const QString& fileName, const QString& action)
{
    QToolButton* button = docs()->actionsButton(fileName);
    QVERIFY2(button, qPrintable(fileName));
    QCOMPARE(button->toolTip(), QStringLiteral("Actions"));
    QAction* item = button->menu()->findChild<QAction*>(action);
    QVERIFY(item);
    item->trigger();
}

// Nothing is compared here; the pictures are for the eye. The window is put back to left to right
// at the end, so the checks that follow run in the usual layout.
void TestRealEstateProjectDocuments::shoot(const QString& name)
{
    QDir().mkpath(testOutputDir());
    // Lets pending layout and paint events run, so the picture shows the current state and not the
    // one before.
    QCoreApplication::processEvents();
    m_window->navigator.grab().save(testOutputDir() + QStringLiteral("/%1_fr.png").arg(name));
    m_window->navigator.setLayoutDirection(Qt::RightToLeft);
    QCoreApplication::processEvents();
    m_window->navigator.grab().save(testOutputDir() + QStringLiteral("/%1_rtl.png").arg(name));
    m_window->navigator.setLayoutDirection(Qt::LeftToRight);
}

// Goes the way a user does: the dropzone opens the fake picker, the category dialog asks, and its
// button starts the uploads. It returns right after that click, with the uploads still running, so
// callers wait for the closing message or for the list.
void TestRealEstateProjectDocuments::pick(QList<PickedFile> files, const QString& category)
{
    m_picker.choices = { files };
    docs()->dropzone()->choose();
    CategoryPickerDialog* dialog = nullptr;
    // The assignment is inside the polled condition, so the dialog that ends the wait is the one
    // used afterwards.
    QTRY_VERIFY((dialog = openDialogOf<CategoryPickerDialog>()) != nullptr);
    dialog->categories()->setCurrentIndex(dialog->categories()->findText(category));
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
}

void TestRealEstateProjectDocuments::pagesOfEight()
{
    // 17 documents at eight a page make pages of 8, 8 and 1. The numbers are padded to two digits,
    // so the order of the names is also the order of the uploads.
    for (int i = 1; i <= 17; ++i)
        upload(
            standin::RealEstateBook::kCarthage, QStringLiteral("doc-%1.pdf").arg(i, 2, 10, QLatin1Char('0')));
    openProject(standin::RealEstateBook::kCarthage, 4);
    QTRY_COMPARE(docs()->shownNames().size(), 8);
    QCOMPARE(docs()->listMode(), QStringLiteral("table"));
    QCOMPARE(docs()->rangeLabel()->text(), QStringLiteral("Affichage de 1 à 8 sur 17 documents"));
    QVERIFY(!docs()->previousButton()->isEnabled());
    QTest::mouseClick(docs()->nextButton(), Qt::LeftButton);
    // No waiting is needed after a click on "next": the pages are cut from the list already held
    // and change at once.
    QCOMPARE(docs()->shownNames().size(), 8);
    QCOMPARE(docs()->shownNames().first(), QStringLiteral("doc-09.pdf"));
    QTest::mouseClick(docs()->nextButton(), Qt::LeftButton);
    QCOMPARE(docs()->shownNames(), QStringList { QStringLiteral("doc-17.pdf") });
    QCOMPARE(docs()->rangeLabel()->text(), QStringLiteral("Affichage de 17 à 17 sur 17 documents"));
    QCOMPARE(docs()->pageLabel()->text(), QStringLiteral("3 / 3"));
    QVERIFY(!docs()->nextButton()->isEnabled());
    QVERIFY(docs()->previousButton()->isEnabled());
    // Pages are counted from 0. The pictures are taken on the full first page, then the step goes
    // back to the last one, so that the narrow layout has a page other than the first to keep.
    docs()->setPage(0);
    shoot(QStringLiteral("project_create_documents_wide"));
    docs()->grab().save(testOutputDir() + QStringLiteral("/project_create_documents_step.png"));
    docs()->setPage(2);

    // Narrow: cards instead of the table, the same page.
    m_window->navigator.resize(700, 768);
    QTRY_COMPARE(docs()->listMode(), QStringLiteral("cards"));
    QCOMPARE(docs()->shownNames(), QStringList { QStringLiteral("doc-17.pdf") });
    shoot(QStringLiteral("project_create_documents_narrow"));
}

// 17 PDF files and one picture give three pages, and the PDF filter alone still gives three. The
// third page would therefore remain valid, so ending on the first proves a real reset and not a
// page pulled back into range.
void TestRealEstateProjectDocuments::filterChangeGoesBackToTheFirstPage()
{
    for (int i = 1; i <= 17; ++i)
        upload(standin::RealEstateBook::kCarthage, QStringLiteral("doc-%1.pdf").arg(i));
    upload(standin::RealEstateBook::kCarthage, QStringLiteral("photo.png"), QStringLiteral("PHOTOS"));
    openProject(standin::RealEstateBook::kCarthage, 4);
    QTRY_COMPARE(docs()->page().pageCount, 3);
    docs()->setPage(2);
    QCOMPARE(docs()->shownPage(), 2);
    QComboBox* type = docs()->typeCombo();
    const int pdf = type->findText(QStringLiteral("PDF"));
    type->setCurrentIndex(pdf);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test sends the signal itself.
    emit type->activated(pdf);
    QCOMPARE(docs()->storedPage(), 0);
    QCOMPARE(docs()->page().pageCount, 3);
    QCOMPARE(docs()->pageLabel()->text(), QStringLiteral("1 / 3"));

    // The search too, typed in its field, and nothing found says so without paging.
    docs()->setPage(1);
    // The PDF filter is still on, and the only name with "photo" in it is a PNG file, so the two
    // filters together leave nothing.
    QTest::keyClicks(docs()->searchField(), QStringLiteral("PHOTO"));
    QCOMPARE(docs()->storedPage(), 0);
    QCOMPARE(docs()->listMode(), QStringLiteral("empty"));
    QVERIFY(!docs()->paginationRow()->isVisibleTo(docs()));
}

// With the 17th document gone only two pages remain, so the wanted page 2 no longer exists. The
// step shows page 1 in its place but keeps the wanted number, which is why shownPage and
// storedPage differ here.
void TestRealEstateProjectDocuments::deleteOnTheLastPageShowsTheNewLast()
{
    for (int i = 1; i <= 17; ++i)
        upload(
            standin::RealEstateBook::kCarthage, QStringLiteral("doc-%1.pdf").arg(i, 2, 10, QLatin1Char('0')));
    openProject(standin::RealEstateBook::kCarthage, 4);
    QTRY_COMPARE(docs()->page().pageCount, 3);
    docs()->setPage(2);
    act(QStringLiteral("doc-17.pdf"), QStringLiteral("delete"));
    QDialog* confirm = nullptr;
    QTRY_VERIFY((confirm = shownDialogNamed(QStringLiteral("deleteDocument"))) != nullptr);
    QCOMPARE(confirm->findChild<QLabel*>(QStringLiteral("deleteDocument_text"))->text(),
        QStringLiteral("Supprimer le document \"doc-17.pdf\" ?"));
    QTest::mouseClick(
        confirm->findChild<QPushButton*>(QStringLiteral("deleteDocument_confirm")), Qt::LeftButton);
    QTRY_COMPARE(held().size(), 16);
    QTRY_COMPARE(docs()->shownPage(), 1);
    QCOMPARE(docs()->storedPage(), 2);
    QCOMPARE(docs()->pageLabel()->text(), QStringLiteral("2 / 2"));
    QCOMPARE(docs()->shownNames().last(), QStringLiteral("doc-16.pdf"));

    // A refused delete says why and leaves the list as the holder has it.
    m_f->server.answerWith("DELETE", kAttachments + QStringLiteral("/%1").arg(held().first().id),
        standin::Answer::problem(
            409, QStringLiteral("Conflict"), QStringLiteral("Document verrouillé par un contrat.")));
    // The action is called on the step directly, because the first held document need not be on
    // the page now shown and might have no button there.
    docs()->onDocumentAction(QStringLiteral("delete"), held().first());
    QTRY_VERIFY((confirm = shownDialogNamed(QStringLiteral("deleteDocument"))) != nullptr);
    QTest::mouseClick(
        confirm->findChild<QPushButton*>(QStringLiteral("deleteDocument_confirm")), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(docs()), QStringLiteral("Document verrouillé par un contrat."));
    // The document stays in the list, since the server still has it.
    QCOMPARE(held().size(), 16);
}

void TestRealEstateProjectDocuments::duplicateIsRefusedWithoutARequest()
{
    upload(standin::RealEstateBook::kCarthage, QStringLiteral("plan_masse.pdf"));
    openProject(standin::RealEstateBook::kCarthage, 4);
    QTRY_COMPARE(docs()->shownNames().size(), 1);
    // The helper's own upload is already in the log, so the count is compared with this starting
    // value and not with zero.
    const int before = requestsTo(m_f->server, "POST", kAttachments);
    SnackbarLog log;
    // The name differs from the held one only in case, which is enough to make it a duplicate.
    pick({ PickedFile { QStringLiteral("Plan_Masse.PDF"), "x" } }, QStringLiteral("Technique"));
    // The closing message comes even when every file of the batch was held back, so it marks the
    // end of the batch and not a successful upload. The request count below tells the two apart.
    QTRY_VERIFY(log.messages.contains(QStringLiteral("Documents ajoutés.")));
    QCOMPARE(log.messages.first(),
        QStringLiteral(
            "Document dupliqué : un document nommé \"Plan_Masse.PDF\" existe déjà. Utilisez \"Nouvelle "
            "version\" sur ce document, ou renommez le fichier avant de l'ajouter."));
    QCOMPARE(requestsTo(m_f->server, "POST", kAttachments), before);

    // The dropzone's own refusals, each in words; the accepted file still goes through the dialog.
    log.messages.clear();
    pick(
        { PickedFile { QStringLiteral("virus.exe"), "x" }, PickedFile { QStringLiteral("Plan 2.dwg"), "y" } },
        QStringLiteral("Technique"));
    QTRY_VERIFY(log.messages.contains(QStringLiteral("Documents ajoutés.")));
    QCOMPARE(log.messages.first(),
        QStringLiteral(
            "Format non autorisé : \"virus.exe\" (.exe). Formats acceptés : PDF, DOCX, XLSX, DWG, JPG, "
            "JPEG, PNG, ZIP."));
    QTRY_COMPARE(held().size(), 2);
    // The dialog shows "Technique", but the document carries the code.
    QCOMPARE(held().last().category, QStringLiteral("TECHNICAL"));
}

// One refused file must not stop the ones after it: three POSTs are sent, and the first and the
// third documents are listed. The refusal is named in a message of its own before the closing one.
void TestRealEstateProjectDocuments::refusedFileLetsTheBatchGoOn()
{
    openProject(standin::RealEstateBook::kCarthage, 4);
    QCOMPARE(docs()->listMode(), QStringLiteral("empty"));
    SnackbarLog log;
    pick({ PickedFile { QStringLiteral("a.pdf"), "a" }, PickedFile { QStringLiteral("refus.pdf"), "r" },
             PickedFile { QStringLiteral("c.pdf"), "c" } },
        QStringLiteral("Technique"));
    QTRY_VERIFY(log.messages.contains(QStringLiteral("Documents ajoutés.")));
    // The whole log is compared, so a message too many or in another order fails as well. Reading
    // only the bar on screen would miss the refusal, which the closing message replaces.
    QCOMPARE(log.messages,
        (QStringList { QStringLiteral("Le document « refus.pdf » a été refusé par le serveur."),
            QStringLiteral("Documents ajoutés.") }));
    QCOMPARE(requestsTo(m_f->server, "POST", kAttachments), 3);
    QTRY_COMPARE(docs()->shownNames(), (QStringList { QStringLiteral("a.pdf"), QStringLiteral("c.pdf") }));
    for (const Attachment& a : held())
        QCOMPARE(a.category, QStringLiteral("TECHNICAL"));
}

void TestRealEstateProjectDocuments::aLostUploadAnswerListsTheFileOnce_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("carried out, answer lost: read back") << int(standin::FaultKind::reset);
    QTest::newRow("refused with 503 before the write: picked again, sent once")
        << int(standin::FaultKind::status);
}

// A document whose answer is lost is listed once: read back, or sent again under its key when the
// same file is picked again.
void TestRealEstateProjectDocuments::aLostUploadAnswerListsTheFileOnce()
{
    QFETCH(int, fault);
    openProject(standin::RealEstateBook::kCarthage, 4);
    QCOMPARE(docs()->listMode(), QStringLiteral("empty"));
    // Both kinds use the same fault entry; the status only matters to the one that answers with
    // it. It strikes the first POST, and the one sent again afterwards goes through.
    m_f->server.faults().add(standin::Fault {
        .method = "POST", .path = kAttachments, .kind = standin::FaultKind(fault), .status = 503 });
    SnackbarLog log;
    const PickedFile plan { QStringLiteral("Plan masse.pdf"), "plan" };
    pick({ plan }, QStringLiteral("Technique"));
    QTRY_VERIFY(log.messages.contains(QStringLiteral("Documents ajoutés.")));
    // After a 503 the step cannot tell whether the file was stored, so it says so and waits for
    // the user to pick it again. After a cut answer the list read back already shows the file, and
    // no second request is needed.
    if (fault == int(standin::FaultKind::status)) {
        QVERIFY(std::ranges::any_of(
            log.messages, [](const QString& m) { return m.contains(QStringLiteral("n'est pas confirmé")); }));
        // The first category dialog has to be gone, or pick() would find it again and click in the
        // wrong one.
        QTRY_VERIFY(!openDialogOf<CategoryPickerDialog>());
        pick({ plan }, QStringLiteral("Technique"));
        QTRY_COMPARE(requestsTo(m_f->server, "POST", kAttachments), 2);
        const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kAttachments, "POST");
        // The same key marks the second request as a repeat of the first, so the server can
        // recognise it even if the first had been carried out after all.
        QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    }
    QTRY_COMPARE(docs()->shownNames(), QStringList { QStringLiteral("Plan masse.pdf") });
    QCOMPARE(held().size(), 1);
    // A cut request never gets a status.
    m_f->server.clearLog();
}

void TestRealEstateProjectDocuments::categoriesAndRequiredDocuments()
{
    upload(standin::RealEstateBook::kCarthage, QStringLiteral("Attestation Decennale 2024.pdf"),
        QStringLiteral("LEGAL"));
    upload(
        standin::RealEstateBook::kCarthage, QStringLiteral("Etude geotech.pdf"), QStringLiteral("TECHNICAL"));
    // Uploaded without a category, this file has to be counted under "Autres" along with documents
    // filed there explicitly.
    upload(standin::RealEstateBook::kCarthage, QStringLiteral("sans categorie.pdf"));
    openProject(standin::RealEstateBook::kCarthage, 4);
    QTRY_COMPARE(docs()->shownNames().size(), 3);
    // Reads the number as the card displays it, so the wording is checked together with the count.
    auto count = [this](const QString& code) {
        return docs()
            ->categoryCard(code)
            ->findChild<QLabel*>(QStringLiteral("documentCategoryCount"))
            ->text();
    };
    QCOMPARE(count(QStringLiteral("OTHER")), QStringLiteral("1 document"));
    QCOMPARE(count(QStringLiteral("LEGAL")), QStringLiteral("1 document"));
    QCOMPARE(count(QStringLiteral("PHOTOS")), QStringLiteral("0 document"));
    QList<std::pair<QString, bool>> present;
    for (const auto& [label, ok] : docs()->requiredLines())
        if (ok)
            present.append({ label, ok });
    QCOMPARE(present.size(), 2);
    QCOMPARE(present.at(0).first, QStringLiteral("Étude géotechnique"));
    QCOMPARE(present.at(1).first, QStringLiteral("Assurance décennale"));
    QVERIFY(docs()->summaryLines().contains(QStringLiteral("Nombre de documents: 3")));
    QVERIFY(docs()->summaryLines().contains(QStringLiteral("Autres: 1")));
    // Three files of 100 bytes each are far below a tenth of a Mo, so the weight rounds down to
    // 0.0.
    QVERIFY(docs()->summaryLines().contains(QStringLiteral("Poids total: 0.0 Mo")));

    // A tap on "Autres" lists the document without category, its drop-down follows; again: all.
    QTest::mouseClick(docs()->categoryCard(QStringLiteral("OTHER")), Qt::LeftButton);
    QCOMPARE(docs()->shownNames(), QStringList { QStringLiteral("sans categorie.pdf") });
    QCOMPARE(docs()->categoryCombo()->currentText(), QStringLiteral("Autres"));
    QVERIFY(docs()->categoryCard(QStringLiteral("OTHER"))->property("selected").toBool());
    // The picked card alone is edged in its category's colour.
    QVERIFY(AccentEdge::of(docs()->categoryCard(QStringLiteral("OTHER"))));
    QVERIFY(AccentEdge::of(docs()->categoryCard(QStringLiteral("OTHER")))->color().isValid());
    QVERIFY(!AccentEdge::of(docs()->categoryCard(QStringLiteral("LEGAL"))));
    // The same card works as a switch: the second tap takes the filter off, and with it the
    // coloured edge and the choice in the drop-down.
    QTest::mouseClick(docs()->categoryCard(QStringLiteral("OTHER")), Qt::LeftButton);
    QCOMPARE(docs()->shownNames().size(), 3);
    QVERIFY(!AccentEdge::of(docs()->categoryCard(QStringLiteral("OTHER"))));
    QCOMPARE(docs()->categoryCombo()->currentText(), QStringLiteral("Toutes catégories"));
}

void TestRealEstateProjectDocuments::renameKeepsTheDialogOnAnEmptyName()
{
    upload(standin::RealEstateBook::kCarthage, QStringLiteral("plan.pdf"));
    openProject(standin::RealEstateBook::kCarthage, 4);
    QTRY_COMPARE(docs()->shownNames().size(), 1);
    act(QStringLiteral("plan.pdf"), QStringLiteral("edit"));
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = shownDialogNamed(QStringLiteral("editDocumentDialog"))) != nullptr);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("documentNameField"));
    auto* category = dialog->findChild<QComboBox*>(QStringLiteral("documentCategoryField"));
    QCOMPARE(name->text(), QStringLiteral("plan.pdf"));
    QCOMPARE(category->currentText(), QStringLiteral("Autres"));
    QTRY_VERIFY(name->hasFocus());
    // Spaces only count as empty, so the name is refused before anything is sent. The message can
    // be read at once for that reason, without waiting for a server.
    name->setText(QStringLiteral("   "));
    auto* save = dialog->findChild<QPushButton*>(QStringLiteral("editDocumentSave"));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(shownSnackbar(docs()), QStringLiteral("Le nom du document ne peut pas être vide."));
    // The dialog stays open with the entry in place, so the user can correct the name instead of
    // starting again.
    QVERIFY(dialog->isVisible());
    QCOMPARE(requestsTo(m_f->server, "PUT", kAttachments + QStringLiteral("/%1").arg(held().first().id)), 0);

    // The spaces around the name are left out when it is saved, as the list shows it without them.
    name->setText(QStringLiteral("  Plan de masse.pdf "));
    category->setCurrentIndex(category->findText(QStringLiteral("Technique")));
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_COMPARE(docs()->shownNames(), QStringList { QStringLiteral("Plan de masse.pdf") });
    QCOMPARE(held().first().category, QStringLiteral("TECHNICAL"));
    QTRY_COMPARE(shownSnackbar(docs()), QStringLiteral("Document mis à jour."));
}

// A rename's or a deletion's answer is lost: the project's list, read back, says it is done and the
// step shows it; unsettled, the step says so and the same change again goes under the first key.
void TestRealEstateProjectDocuments::aLostRenameOrDeletionIsReadBack_data()
{
    QTest::addColumn<QString>("write"); // rename, delete
    QTest::addColumn<QString>("fault"); // reset, status (503)
    QTest::newRow("rename, carried out, answer lost") << "rename"
                                                      << "reset";
    QTest::newRow("rename, refused by a 5xx before the write, saved again") << "rename"
                                                                            << "status";
    QTest::newRow("delete, carried out, answer lost") << "delete"
                                                      << "reset";
    QTest::newRow("delete, refused by a 5xx before the write, deleted again") << "delete"
                                                                              << "status";
}

// Each write is made once with its answer spoilt. With the cut answer the change was carried out
// and reading the list settles it; with the 503 it was not, and the test makes the same change a
// second time.
void TestRealEstateProjectDocuments::aLostRenameOrDeletionIsReadBack()
{
    QFETCH(QString, write);
    QFETCH(QString, fault);
    const bool renaming = write == u"rename";
    upload(standin::RealEstateBook::kCarthage, QStringLiteral("plan.pdf"));
    openProject(standin::RealEstateBook::kCarthage, 4);
    QTRY_COMPARE(docs()->shownNames().size(), 1);
    // The path is fixed beforehand, because after a deletion the list no longer has the document
    // to take the id from.
    const QString target = kAttachments + QStringLiteral("/%1").arg(held().first().id);
    const QByteArray method = renaming ? "PUT" : "DELETE";
    // Makes the whole change through the menu and its dialog, and can be run twice. It reports by
    // a bool: QTRY_VERIFY would leave with a plain return, which does not fit a lambda that
    // returns a value.
    const auto change = [&] {
        act(QStringLiteral("plan.pdf"),
            write == u"rename" ? QStringLiteral("edit") : QStringLiteral("delete"));
        QDialog* dialog = nullptr;
        if (!QTest::qWaitFor([&] {
                return (dialog = shownDialogNamed(renaming ? QStringLiteral("editDocumentDialog")
                                                           : QStringLiteral("deleteDocument")))
                    != nullptr;
            }))
            return false;
        if (renaming) {
            dialog->findChild<QLineEdit*>(QStringLiteral("documentNameField"))
                ->setText(QStringLiteral("Plan de masse.pdf"));
            QTest::mouseClick(
                dialog->findChild<QPushButton*>(QStringLiteral("editDocumentSave")), Qt::LeftButton);
        } else {
            QTest::mouseClick(
                dialog->findChild<QPushButton*>(QStringLiteral("deleteDocument_confirm")), Qt::LeftButton);
        }
        return true;
    };
    // The fault is tied to this method and this one document, so the GET that reads the list back
    // is not touched by it.
    m_f->server.faults().add(standin::Fault { .method = method,
        .path = target,
        .kind = fault == u"reset" ? standin::FaultKind::reset : standin::FaultKind::status,
        .status = 503 });
    QVERIFY(change());
    QTRY_COMPARE(requestsTo(m_f->server, method, target), 1);
    // Kept from the first attempt, to be compared with the key of the second.
    const QByteArray key = m_f->server.requestsTo(target, method).first().header("Idempotency-Key");
    QVERIFY(!key.isEmpty());
    if (fault == u"status") {
        QTRY_VERIFY(shownSnackbar(docs()).contains(QStringLiteral("n'est pas confirmée")));
        QTRY_COMPARE(docs()->shownNames(), QStringList { QStringLiteral("plan.pdf") });
        // Waits until the reading back is over, so the second change starts from a settled list
        // and not in the middle of a reload.
        QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
        QVERIFY(change());
        QTRY_COMPARE(requestsTo(m_f->server, method, target), 2);
        // A second attempt at the same change keeps its first key; a new key would make it a
        // separate write in the eyes of the server.
        QCOMPARE(m_f->server.requestsTo(target, method).last().header("Idempotency-Key"), key);
    }
    if (renaming) {
        QTRY_COMPARE(docs()->shownNames(), QStringList { QStringLiteral("Plan de masse.pdf") });
        QTRY_COMPARE(shownSnackbar(docs()), QStringLiteral("Document mis à jour."));
    } else {
        QTRY_VERIFY(docs()->shownNames().isEmpty());
        QTRY_VERIFY(held().isEmpty());
    }
    // The cut request never gets a status: the others are waited for, then the log forgotten.
    QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(),
        [](const auto& r) { return r.status != 0 || r.method == "PUT" || r.method == "DELETE"; }));
    // The log is emptied so that cleanup() does not wait for the cut request.
    m_f->server.clearLog();
}

void TestRealEstateProjectDocuments::newVersionAndHistory()
{
    upload(standin::RealEstateBook::kCarthage, QStringLiteral("plan.pdf"));
    upload(standin::RealEstateBook::kCarthage, QStringLiteral("notice"));
    openProject(standin::RealEstateBook::kCarthage, 4);
    QTRY_COMPARE(docs()->shownNames().size(), 2);
    // The ids are taken now, while the list is in upload order with the plan first. The name
    // changes with the new version, so looking the plan up by its old name would fail later.
    const QString versionsOfPlan = kAttachments + QStringLiteral("/%1/versions").arg(held().first().id);
    const QString versionsOfNotice = kAttachments + QStringLiteral("/%1/versions").arg(held().last().id);

    // Another format asks first; "Annuler" sends nothing.
    m_picker.choices = { { PickedFile { QStringLiteral("plan.dwg"), "d" } } };
    act(QStringLiteral("plan.pdf"), QStringLiteral("version"));
    QDialog* ask = nullptr;
    QTRY_VERIFY((ask = shownDialogNamed(QStringLiteral("versionMismatch"))) != nullptr);
    QCOMPARE(ask->windowTitle(), QStringLiteral("Version incohérente"));
    QTest::mouseClick(ask->findChild<QPushButton*>(QStringLiteral("versionMismatch_cancel")), Qt::LeftButton);
    QTRY_VERIFY(!shownDialogNamed(QStringLiteral("versionMismatch")));
    // The question comes before the upload, so cancelling must leave no trace on the server.
    QCOMPARE(requestsTo(m_f->server, "POST", versionsOfPlan), 0);

    // The same format goes at once.
    m_picker.choices = { { PickedFile { QStringLiteral("plan-v2.pdf"), "v2" } } };
    act(QStringLiteral("plan.pdf"), QStringLiteral("version"));
    QTRY_COMPARE(shownSnackbar(docs()), QStringLiteral("Nouvelle version ajoutée."));
    QCOMPARE(requestsTo(m_f->server, "POST", versionsOfPlan), 1);
    QVERIFY(!shownDialogNamed(QStringLiteral("versionMismatch")));
    // A document named without extension takes any accepted one without asking.
    m_picker.choices = { { PickedFile { QStringLiteral("notice.pdf"), "n" } } };
    act(QStringLiteral("notice"), QStringLiteral("version"));
    QTRY_COMPARE(requestsTo(m_f->server, "POST", versionsOfNotice), 1);
    QVERIFY(!shownDialogNamed(QStringLiteral("versionMismatch")));

    // The document takes over the name of its newest file, so from here on its menu is found under
    // "plan-v2.pdf".
    QTRY_VERIFY(docs()->shownNames().contains(QStringLiteral("plan-v2.pdf")));
    act(QStringLiteral("plan-v2.pdf"), QStringLiteral("history"));
    QDialog* history = nullptr;
    QTRY_VERIFY((history = shownDialogNamed(QStringLiteral("versionHistoryDialog"))) != nullptr);
    QCOMPARE(history->windowTitle(), QStringLiteral("Historique des versions"));
    // Two versions, the original and the one just added, and only one of them is marked as the
    // latest.
    QCOMPARE(history->findChildren<QWidget*>(QStringLiteral("versionLine")).size(), 2);
    QCOMPARE(history->findChildren<QLabel*>(QStringLiteral("versionLatest")).size(), 1);
    QTest::mouseClick(
        history->findChild<QPushButton*>(QStringLiteral("versionHistoryClose")), Qt::LeftButton);
    QTRY_VERIFY(!shownDialogNamed(QStringLiteral("versionHistoryDialog")));

    // A failed history says it in words and opens nothing. The list is read once the holder holds
    // it again: the notice's new version reloads it, and a busy machine may still be reading.
    const auto isV2 = [](const Attachment& a) { return a.fileName == QStringLiteral("plan-v2.pdf"); };
    QTRY_VERIFY(std::ranges::any_of(held(), isV2));
    // held() returns by value, so the list is kept in a variable: an iterator into the temporary
    // would be dangling by the next statement.
    const QList<Attachment> now = held();
    const auto v2 = std::ranges::find_if(now, isV2);
    QVERIFY(v2 != now.end());
    m_f->server.answerWith("GET", kAttachments + QStringLiteral("/%1/versions").arg(v2->id),
        standin::Answer::problem(
            404, QStringLiteral("Not Found"), QStringLiteral("Pièce jointe introuvable")));
    act(QStringLiteral("plan-v2.pdf"), QStringLiteral("history"));
    QTRY_COMPARE(shownSnackbar(docs()), QStringLiteral("Pièce jointe introuvable"));
    QVERIFY(!shownDialogNamed(QStringLiteral("versionHistoryDialog")));
}

// Documents belong to a saved project, so a new wizard has nothing to attach them to. Both last
// steps show a panel asking to save first, and the list is not even requested until a draft
// exists.
void TestRealEstateProjectDocuments::noDraftNoUpload()
{
    m_window = std::make_unique<NavigatorWindow>(std::make_unique<QWidget>(), 1366);
    auto wizard = std::make_unique<RealEstateProjectCreatePage>(*m_f->container, std::nullopt);
    m_page = wizard.get();
    m_window->navigator.push(std::move(wizard));
    m_page->setCurrentStep(4);
    // isVisibleTo asks whether the panel would be visible with the page, so the result does not
    // depend on the window being on screen.
    QVERIFY(docs()->saveFirstPanel()->isVisibleTo(m_page));
    QVERIFY(!docs()->content()->isVisibleTo(m_page));
    QCOMPARE(requestsTo(m_f->server, "GET", kAttachments), 0);
    m_page->setCurrentStep(5);
    QVERIFY(m_page->validationStep()->saveFirstPanel()->isVisibleTo(m_page));

    // Saving the draft opens both steps on the new project.
    m_page->controller()->mutate([](ProjectCreateState s) {
        s.name = QStringLiteral("Les Pins");
        return s;
    });
    // Saving the draft gives the project its id, and that id is what both steps wait for.
    QTest::mouseClick(m_page->draftButton(), Qt::LeftButton);
    QTRY_VERIFY(m_page->controller()->state().draftProjectId.has_value());
    QTRY_VERIFY(m_page->validationStep()->content()->isVisibleTo(m_page));
    m_page->setCurrentStep(4);
    QVERIFY(docs()->content()->isVisibleTo(m_page));
    // The list is asked for once the project exists, although two steps depend on it.
    QTRY_COMPARE(requestsTo(m_f->server, "GET", kAttachments), 1);
}

void TestRealEstateProjectDocuments::blockingPointDisablesTheFinalButtons_data()
{
    QTest::addColumn<bool>("edit");
    QTest::newRow("create") << false;
    QTest::newRow("edit") << true;
}

// The same name is blanked in a new project and in an existing one. The difference lies in the
// page's main button: a blocking point disables it while creating, but in an existing project it
// stays enabled.
void TestRealEstateProjectDocuments::blockingPointDisablesTheFinalButtons()
{
    QFETCH(bool, edit);
    if (edit) {
        openProject(standin::RealEstateBook::kCarthage, 5);
    } else {
        // A new project must be saved as a draft first, otherwise the validation step shows only
        // its panel and no checks.
        m_window = std::make_unique<NavigatorWindow>(std::make_unique<QWidget>(), 1366);
        auto wizard = std::make_unique<RealEstateProjectCreatePage>(*m_f->container, std::nullopt);
        m_page = wizard.get();
        m_window->navigator.push(std::move(wizard));
        m_page->controller()->mutate([](ProjectCreateState s) {
            s.name = QStringLiteral("Les Pins");
            return s;
        });
        QTest::mouseClick(m_page->draftButton(), Qt::LeftButton);
        QTRY_VERIFY(m_page->controller()->state().draftProjectId.has_value());
        // The id can arrive while the save is still marked as running, so its end is waited for
        // before the buttons are judged.
        QTRY_VERIFY(!m_page->controller()->state().saving);
        m_page->setCurrentStep(5);
    }
    ValidationStep* step = m_page->validationStep();
    QTRY_VERIFY(step->content()->isVisibleTo(m_page));
    // The starting point has to be free of blocking points, or the change below would prove
    // nothing.
    QVERIFY(!step->hasBlocking());
    QVERIFY(m_page->primaryButton()->isEnabled());
    QVERIFY(step->createButton()->isEnabled());
    QCOMPARE(step->readyTitle()->text(), QStringLiteral("Prêt à créer le projet ?"));
    QVERIFY(step->scoreInOneRow());

    m_page->controller()->mutate([](ProjectCreateState s) {
        s.name = QStringLiteral("  ");
        return s;
    });
    // Nothing is waited for: the checks are worked out again as soon as the state changes, without
    // a request.
    QVERIFY(step->hasBlocking());
    QCOMPARE(step->verdictLabel()->text(), QStringLiteral("Le projet ne peut pas être créé."));
    QCOMPARE(step->readyTitle()->text(), QStringLiteral("Le projet ne peut pas être créé"));
    QVERIFY(!step->createButton()->isEnabled());
    QCOMPARE(m_page->primaryButton()->isEnabled(), edit);
    QCOMPARE(step->counterTexts().last(), QStringLiteral("Point bloquant"));
    QCOMPARE(step->sectionChips().first(), QStringLiteral("Bloquant"));
    QVERIFY(step->pointsHeading()->text().startsWith(QStringLiteral("Points d'attention (")));
    if (!edit) {
        shoot(QStringLiteral("project_create_validation_blocked"));
        step->grab().save(testOutputDir() + QStringLiteral("/project_create_validation_step.png"));
        step->sideColumn()->grab().save(
            testOutputDir() + QStringLiteral("/project_create_validation_cards.png"));
    }

    // The first point is the name: its button leads to step 1.
    QPushButton* fix = step->pointButtons().first();
    QCOMPARE(fix->text(), QStringLiteral("Renseigner le nom"));
    QTest::mouseClick(fix, Qt::LeftButton);
    QCOMPARE(m_page->currentStep(), 0);
    // The name is still blank, yet the button works again: the blocking point holds back the final
    // step, not moving between the steps.
    QVERIFY(m_page->primaryButton()->isEnabled());
}

// The budget-line holder is shared through the container and keeps the last project it was given.
// The step has to move it to its own project, or the checks would judge another project's lines.
void TestRealEstateProjectDocuments::checksReadTheSavedProjectsLists()
{
    // Another page left the budget-line holder on a project with lines.
    auto* lines = m_f->container->notifier(realEstateBudgetLineControllerProvider);
    lines->setProject(standin::RealEstateBook::kJasmins);
    // Waits until the other project really has lines in the holder; with an empty list, leftover
    // data could not be told from the right one.
    QTRY_VERIFY(lines->state().value() && !lines->state().value()->content.isEmpty());
    openProject(standin::RealEstateBook::kCarthage, 5);
    QTRY_COMPARE(lines->projectId(), standin::RealEstateBook::kCarthage);
    QTRY_VERIFY(lines->state().value() && !lines->state().isLoading());
    const QList<ValidationCheck>& checks = m_page->validationStep()->checks();
    // Index 7 is check 8. The project opened here has no lines, so attention is right; the lines
    // left by the other project would have made it valid.
    QCOMPARE(checks.at(7).label, QStringLiteral("Postes budgétaires créés"));
    QCOMPARE(checks.at(7).status, ValidationCheck::kAttention);
}

QTEST_MAIN(TestRealEstateProjectDocuments)
#include "test_real_estate_project_documents.moc"
