// The project wizard: its working copy and local draft, its derived texts, and the page against the
// stand-in (autosave, one save at a time, the final save with its uploads, the manager autofill).
#include "common/widgets/number_field.h"
#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/navigator.h"
#include "core/platform/preferences.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/project_create/employee_picker_field.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/presentation/project_create/real_estate_project_create_page.h"
#include "features/real_estate/state/project_create_controller.h"
#include "standin/books/real_estate_book.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

const QString kProjects = QStringLiteral("/api/real-estate/projects");

// The writes of projects the stand-in received: "POST" or "PUT <id>".
QStringList projectWrites(const standin::StandinServer& server)
{
    QStringList out;
    for (const auto& request : server.requests()) {
        if (request.method == "POST" && request.path == kProjects)
            out << QStringLiteral("POST");
        else if (request.method == "PUT" && request.path.startsWith(kProjects + QLatin1Char('/')))
            out << QStringLiteral("PUT ") + request.path.section(QLatin1Char('/'), -1);
    }
    return out;
}

QByteArray lastProjectWrite(const standin::StandinServer& server)
{
    QByteArray body;
    for (const auto& request : server.requests())
        if ((request.method == "POST" || request.method == "PUT") && request.path.startsWith(kProjects))
            body = request.body;
    return body;
}

bool allAnswered(const standin::StandinServer& server)
{
    return std::ranges::all_of(server.requests(), [](const auto& r) { return r.status != 0; });
}

// A page below the wizard, so that closing it shows something.
struct OpenWizard {
    NavigatorWindow window;
    QPointer<RealEstateProjectCreatePage> page;

    explicit OpenWizard(AppFixture& f, std::optional<RealEstateProject> project = std::nullopt)
        : window(std::make_unique<QWidget>(), 1366)
    {
        window.navigator.resize(1366, 768);
        auto wizard = std::make_unique<RealEstateProjectCreatePage>(*f.container, std::move(project));
        page = wizard.get();
        window.navigator.push(std::move(wizard));
        QCoreApplication::processEvents();
    }
    void type(const QString& field, const QString& text) const
    {
        QLineEdit* edit = page->textBuffer(field);
        edit->setFocus();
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
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
    }
    void cleanup()
    {
        QTRY_VERIFY(allAnswered(m_f->server));
        m_f.reset();
    }

    // ---- working copy ----

    void copyNeverErasesButClearingDoes()
    {
        const ProjectCreateState state = ProjectCreateState::initial().copyWith({ .landArea = 120.5 });
        QCOMPARE(state.copyWith({ .name = QStringLiteral("A"), .landArea = std::nullopt }).landArea, 120.5);
        QVERIFY(!state.cleared({ ProjectCreateNumber::landArea }).landArea);
        QCOMPARE(state.cleared({ ProjectCreateNumber::density }).landArea, 120.5);
    }

    void initialProjectAndBudget()
    {
        const RealEstateProject project = ProjectCreateState::initial().toProject();
        QCOMPARE(project.name, QString());
        QCOMPARE(project.status, QStringLiteral("PLANNED"));
        QCOMPARE(project.currency, QStringLiteral("TND"));
        QVERIFY(!project.address && !project.manager && !project.estimatedBudget && !project.id);
        QCOMPARE(
            ProjectCreateState::initial().copyWith({ .plannedConstructionBudget = 100.0 }).estimatedBudget(),
            100.0);
        const ProjectCreateState blank
            = ProjectCreateState::initial().copyWith({ .name = QStringLiteral("   ") });
        QVERIFY(!blank.isValid());
        QCOMPARE(blank.nameError(), QStringLiteral("Le nom du projet est requis"));
    }

    void draftRestoredWithoutStagedFiles()
    {
        ProjectCreateController controller(m_f->preferences);
        controller.mutate([](const ProjectCreateState& s) {
            return s.copyWith({ .name = QStringLiteral("  Les Oliviers "),
                .address = QStringLiteral("   "),
                .draftProjectId = 42 });
        });
        controller.addStagedDocuments({ PickedFile { QStringLiteral("plan.pdf"), "A" } });
        controller.saveDraft();
        QVERIFY(!controller.state().dirty);

        ProjectCreateController reopened(m_f->preferences);
        QVERIFY(reopened.hasDraft());
        QVERIFY(reopened.restoreDraft());
        QCOMPARE(reopened.state().draftProjectId, 42);
        QCOMPARE(reopened.state().name, QStringLiteral("Les Oliviers"));
        QCOMPARE(reopened.state().address, QString());
        QVERIFY(reopened.state().stagedDocuments.isEmpty());
        QVERIFY(!reopened.state().dirty && !reopened.state().saving);

        reopened.discardDraft();
        ProjectCreateController empty(m_f->preferences);
        QVERIFY(!empty.restoreDraft());
        QCOMPARE(empty.state(), ProjectCreateState::initial());
    }

    void corruptDraftKeepsState_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not JSON") << QStringLiteral("{oops");
        QTest::newRow("an array") << QStringLiteral("[1]");
        QTest::newRow("a number") << QStringLiteral("42");
    }
    void corruptDraftKeepsState()
    {
        QFETCH(QString, stored);
        m_f->preferences.setString(QString::fromLatin1(kProjectCreateDraftKey), stored);
        ProjectCreateController controller(m_f->preferences);
        controller.mutate(
            [](const ProjectCreateState& s) { return s.copyWith({ .name = QStringLiteral("Gardé") }); });
        QVERIFY_THROWS_EXCEPTION(std::exception, controller.restoreDraft());
        QCOMPARE(controller.state().name, QStringLiteral("Gardé"));
    }

    void removeStagedTwice()
    {
        ProjectCreateController controller(m_f->preferences);
        const PickedFile plan { QStringLiteral("plan.pdf"), "A" };
        controller.addStagedDocuments({ plan, PickedFile { QStringLiteral("autre.pdf"), "B" }, plan });
        controller.removeStagedDocument(PickedFile { QStringLiteral("plan.pdf"), "A" });
        QCOMPARE(controller.state().stagedDocuments.size(), 1);
        QCOMPARE(controller.state().stagedDocuments.first().name, QStringLiteral("autre.pdf"));
    }

    // A save took the state before the user typed on: the draft is written, `dirty` stays.
    void dirtyKeptWhenTypedDuringSave()
    {
        ProjectCreateController controller(m_f->preferences);
        controller.mutate(
            [](const ProjectCreateState& s) { return s.copyWith({ .name = QStringLiteral("A") }); });
        const ProjectCreateState taken = controller.state();
        controller.mutate(
            [](const ProjectCreateState& s) { return s.copyWith({ .name = QStringLiteral("AB") }); });
        controller.markPersisted(7);
        controller.saveDraft(taken);
        QVERIFY(controller.state().dirty);
        controller.saveDraft(controller.state());
        QVERIFY(!controller.state().dirty);
    }

    // ---- derived texts ----

    void durations_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("label");
        QTest::newRow("same day") << 0 << QStringLiteral("0 jour");
        QTest::newRow("1") << 1 << QStringLiteral("1 jour");
        QTest::newRow("15") << 15 << QStringLiteral("15 jours");
        QTest::newRow("16") << 16 << QStringLiteral("1 mois");
        QTest::newRow("700") << 700 << QStringLiteral("23 mois");
        QTest::newRow("730") << 730 << QStringLiteral("2.0 ans");
        QTest::newRow("reversed") << -3 << QString();
        // Across the spring clock change the day still counts whole.
        QTest::newRow("short day") << 1 << QStringLiteral("1 jour");
    }
    void durations()
    {
        QFETCH(int, days);
        QFETCH(QString, label);
        const QDateTime start(QDate(2025, 3, 29), QTime(0, 0));
        const std::optional<QString> shown = project_create::durationLabel(start, start.addDays(days));
        QCOMPARE(shown.value_or(QString()), label);
        QVERIFY(!project_create::durationLabel(start, std::nullopt));
    }

    void readers()
    {
        QCOMPARE(project_create::readDecimal(QStringLiteral("1,5")), 1.5);
        QVERIFY(!project_create::readDecimal(QStringLiteral(",")));
        QVERIFY(!project_create::readDecimal(QStringLiteral("  ")));
        QVERIFY(!project_create::readInteger(QStringLiteral("99999999999999999999")));
        QCOMPARE(project_create::decimalBufferText(12.0), QStringLiteral("12.0"));
        QCOMPARE(project_create::decimalBufferText(0.1), QStringLiteral("0.1"));
        QCOMPARE(project_create::budgetLine(std::nullopt, QStringLiteral("TND")),
            QStringLiteral("Budget total estimé : —"));
    }

    void promoters()
    {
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
        OpenWizard w(*m_f);
        w.type(QStringLiteral("name"), QStringLiteral("Les Oliviers"));
        m_f->scheduler.advance(3900ms);
        QCOMPARE(projectWrites(m_f->server), QStringList());
        m_f->scheduler.advance(100ms);
        QTRY_COMPARE(projectWrites(m_f->server).size(), 1);
        QTRY_VERIFY(allAnswered(m_f->server));
        QTRY_VERIFY(w.page->controller()->state().draftProjectId.has_value());
        const qint64 id = *w.page->controller()->state().draftProjectId;
        QTRY_VERIFY(w.page->subtitle().contains(QStringLiteral(" · Dernière sauvegarde : 09:00:04")));
        QVERIFY(m_f->preferences.getString(QString::fromLatin1(kProjectCreateDraftKey)));

        w.type(QStringLiteral("address"), QStringLiteral("Route de la plage"));
        m_f->scheduler.advance(4s);
        QTRY_COMPARE(projectWrites(m_f->server),
            (QStringList { QStringLiteral("POST"), QStringLiteral("PUT %1").arg(id) }));
        // Nothing changed since: nothing more is sent.
        m_f->scheduler.advance(10s);
        QTest::qWait(50);
        QCOMPARE(projectWrites(m_f->server).size(), 2);
    }

    void noAutosave_data()
    {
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
        m_f->scheduler.advance(5s);
        QTest::qWait(50);
        QCOMPARE(projectWrites(m_f->server), QStringList());
        QVERIFY(w.page->controller()->state().dirty);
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
        QTest::mouseClick(w.page->draftButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(projectWrites(m_f->server).size(), 2, 5000);
        QTRY_VERIFY(allAnswered(m_f->server));
        const qint64 id = *w.page->controller()->state().draftProjectId;
        QCOMPARE(projectWrites(m_f->server),
            (QStringList { QStringLiteral("POST"), QStringLiteral("PUT %1").arg(id) }));
        QTRY_COMPARE(shownSnackbar(w.page),
            QStringLiteral("Brouillon enregistré — visible dans la liste des projets."));
        QVERIFY(lastProjectWrite(m_f->server).contains("Hammamet"));
        QVERIFY(!w.page->controller()->state().saving);
    }

    // Text typed while the autosave's request is held goes out with the next autosave.
    void typedDuringHeldAutosaveGoesNext()
    {
        m_f->server.faults().add(standin::Fault {
            .method = "POST", .path = kProjects, .kind = standin::FaultKind::hold, .seconds = 1 });
        OpenWizard w(*m_f);
        w.type(QStringLiteral("name"), QStringLiteral("Les Oliviers"));
        m_f->scheduler.advance(4s);
        QTRY_VERIFY(!m_f->server.requests().isEmpty());
        w.type(QStringLiteral("delegation"), QStringLiteral("Nabeul"));
        QTRY_COMPARE_WITH_TIMEOUT(
            allAnswered(m_f->server) && w.page->controller()->state().draftProjectId.has_value(), true, 5000);
        QVERIFY(w.page->controller()->state().dirty);
        QTest::qWait(50);
        m_f->scheduler.advance(4s);
        QTRY_COMPARE(projectWrites(m_f->server).size(), 2);
        QTRY_VERIFY(allAnswered(m_f->server));
        QVERIFY(lastProjectWrite(m_f->server).contains("Nabeul"));
    }

    void typingStartsInTheName()
    {
        OpenWizard w(*m_f);
        w.page->window()->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), w.page->textBuffer(QStringLiteral("name")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.page->textBuffer(QStringLiteral("internalReference")));
    }

    void blankNameStopsNextAndSaves()
    {
        OpenWizard w(*m_f);
        QTest::mouseClick(w.page->primaryButton(), Qt::LeftButton);
        QCOMPARE(w.page->currentStep(), 0);
        QCOMPARE(shownSnackbar(w.page), QStringLiteral("Le nom du projet est requis"));
        QTest::mouseClick(w.page->draftButton(), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(projectWrites(m_f->server), QStringList());

        w.type(QStringLiteral("name"), QStringLiteral("A"));
        w.page->controller()->mutate([](const ProjectCreateState& s) {
            return s.copyWith({ .startDate = QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
                .plannedEndDate = QDateTime(QDate(2025, 3, 1), QTime(0, 0)) });
        });
        QVERIFY(w.page->dateOrderLabel()->isVisibleTo(w.page));
        QCOMPARE(w.page->durationLabel()->text(), QStringLiteral("Durée prévisionnelle : 0 jour"));
        QTest::mouseClick(w.page->primaryButton(), Qt::LeftButton);
        QCOMPARE(w.page->currentStep(), 0);
        QCOMPARE(shownSnackbar(w.page),
            QStringLiteral("La date de fin doit être postérieure à la date de début."));

        w.page->controller()->mutate([](const ProjectCreateState& s) {
            return s.copyWith({ .plannedEndDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0)) });
        });
        QTest::mouseClick(w.page->primaryButton(), Qt::LeftButton);
        QCOMPARE(w.page->currentStep(), 1);
        // Steps that need a saved project ask for a save first.
        w.page->setCurrentStep(2);
        QVERIFY(w.page->findChild<QWidget*>(QStringLiteral("projectCreateSaveFirst3"))->isVisibleTo(w.page));
    }

    void amounts()
    {
        OpenWizard w(*m_f);
        w.page->controller()->mutate(
            [](const ProjectCreateState& s) { return s.copyWith({ .currency = QStringLiteral("EUR") }); });
        w.type(QStringLiteral("plannedLandBudget"), QStringLiteral("1000,5"));
        w.type(QStringLiteral("plannedMiscBudget"), QStringLiteral("200"));
        QCOMPARE(w.page->budgetLabel()->text(), QStringLiteral("Budget total estimé : 1201 EUR"));
        QCOMPARE(w.page->numberField(QStringLiteral("plannedLandBudget"))->suffixWidget()->text(),
            QStringLiteral("EUR"));
        QCOMPARE(w.page->controller()->state().plannedLandBudget, 1000.5);
        // No letter, no minus.
        w.type(QStringLiteral("latitude"), QStringLiteral("-3a6"));
        QCOMPARE(w.page->textBuffer(QStringLiteral("latitude"))->text(), QStringLiteral("36"));
        // An erased amount leaves the state.
        w.type(QStringLiteral("plannedLandBudget"), QString());
        QVERIFY(!w.page->controller()->state().plannedLandBudget);
        w.type(QStringLiteral("plannedMiscBudget"), QString());
        QCOMPARE(w.page->budgetLabel()->text(), QStringLiteral("Budget total estimé : —"));

        QDir().mkpath(testOutputDir());
        w.window.navigator.grab().save(testOutputDir() + QStringLiteral("/project_create_step1_fr.png"));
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
        w.page->setCurrentStep(RealEstateProjectCreatePage::kStepCount - 1);
        QCOMPARE(w.page->primaryButton()->text(), QStringLiteral("Créer le projet"));
        QTest::mouseClick(w.page->primaryButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w.page.isNull(), 5000);
        QStringList uploads;
        for (const auto& request : m_f->server.requests())
            if (request.method == "POST" && request.path == QStringLiteral("/api/attachments"))
                uploads << QString::number(request.status);
        QCOMPARE(uploads.size(), 3);
        QVERIFY(uploads.at(0).startsWith(u'2') && !uploads.at(1).startsWith(u'2')
            && uploads.at(2).startsWith(u'2'));
        QVERIFY(!m_f->preferences.getString(QString::fromLatin1(kProjectCreateDraftKey)));
        QCOMPARE(shownSnackbar(&w.window.navigator),
            QStringLiteral("Projet \"Les Oliviers\" créé, mais ces documents n'ont pas été envoyés : "
                           "piece-refusee.pdf"));
    }

    void managerAutofill()
    {
        OpenWizard w(*m_f);
        w.type(QStringLiteral("managerPhone"), QStringLiteral("+216 70 000 000"));
        w.type(QStringLiteral("managerRole"), QStringLiteral("Ancien"));
        EmployeePickerField* manager = w.page->employeePicker(QStringLiteral("manager"));
        manager->openMenu();
        QTRY_VERIFY(manager->list() && manager->list()->count() > 1);
        // The filter waits a second after the last keystroke.
        QTest::keyClicks(manager->searchBox(), QStringLiteral("youss"));
        QVERIFY(manager->list()->count() > 1);
        m_f->scheduler.advance(1s);
        QCOMPARE(manager->list()->count(), 1);
        QCOMPARE(manager->list()->item(0)->text(), QStringLiteral("Youssef Khelifi"));
        QTest::mouseClick(manager->list()->viewport(), Qt::LeftButton, {},
            manager->list()->visualItemRect(manager->list()->item(0)).center());
        QCOMPARE(w.page->controller()->state().manager, QStringLiteral("Youssef Khelifi"));
        // Youssef has neither phone nor position: both keep their text.
        QTest::qWait(300);
        QCOMPARE(w.page->controller()->state().managerPhone, QStringLiteral("+216 70 000 000"));

        manager->setValue(QString());
        manager->openMenu();
        QTRY_VERIFY(manager->list() && manager->list()->count() > 1);
        const auto items = manager->list()->findItems(QStringLiteral("Amira Ben Salah"), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        QTest::mouseClick(manager->list()->viewport(), Qt::LeftButton, {},
            manager->list()->visualItemRect(items.first()).center());
        QTRY_COMPARE(w.page->controller()->state().managerRole, QStringLiteral("Comptable"));
        QCOMPARE(w.page->textBuffer(QStringLiteral("managerRole"))->text(), QStringLiteral("Comptable"));
        QCOMPARE(w.page->controller()->state().managerPhone, QStringLiteral("+216 22 345 678"));

        EmployeePickerField* director = w.page->employeePicker(QStringLiteral("technicalDirector"));
        w.page->controller()->mutate([](const ProjectCreateState& s) {
            return s.copyWith({ .technicalDirector = QStringLiteral("Sonia Mejri") });
        });
        QVERIFY(director->clearButton()->isVisibleTo(w.page));
        QTest::mouseClick(director->clearButton(), Qt::LeftButton);
        QCOMPARE(w.page->controller()->state().technicalDirector, QString());
    }

    void restoreOfferAndUnreadableDraft()
    {
        m_f->preferences.setString(QString::fromLatin1(kProjectCreateDraftKey), QStringLiteral("[oops"));
        OpenWizard w(*m_f);
        w.type(QStringLiteral("name"), QStringLiteral("Garde"));
        QTRY_COMPARE(
            shownSnackbar(w.page), QStringLiteral("Un brouillon de création de projet est disponible."));
        m_f->scheduler.advance(30s);
        QCOMPARE(shownSnackbar(w.page), QStringLiteral("Un brouillon de création de projet est disponible."));
        QTRY_VERIFY(allAnswered(m_f->server));
        QTest::mouseClick(SnackbarHost::of(w.page)->current()->actionButton(), Qt::LeftButton);
        QTRY_VERIFY(!shownSnackbar(w.page).isEmpty());
        QVERIFY(
            shownSnackbar(w.page) != QStringLiteral("Un brouillon de création de projet est disponible."));
        QVERIFY(!shownSnackbar(w.page).contains(QStringLiteral("Error")));
        QCOMPARE(w.page->controller()->state().name, QStringLiteral("Garde"));
    }

    void restoreFillsTheFields()
    {
        {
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
        QTest::mouseClick(SnackbarHost::of(w.page)->current()->actionButton(), Qt::LeftButton);
        QCOMPARE(w.page->textBuffer(QStringLiteral("name"))->text(), QStringLiteral("Les Oliviers"));
        QCOMPARE(w.page->textBuffer(QStringLiteral("plannedLandBudget"))->text(), QStringLiteral("12.0"));
        QCOMPARE(w.page->dropdown(QStringLiteral("city"))->currentText(), QStringLiteral("Sousse"));
        QCOMPARE(w.page->controller()->state().draftProjectId, 42);
        QVERIFY(!w.page->controller()->state().dirty);
    }

    void cancelAsksOnlyWhenChanged()
    {
        OpenWizard clean(*m_f);
        QTest::mouseClick(clean.page->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(clean.page.isNull());

        OpenWizard w(*m_f);
        w.type(QStringLiteral("name"), QStringLiteral("A"));
        QTest::mouseClick(w.page->cancelButton(), Qt::LeftButton);
        QDialog* dialog = nullptr;
        QTRY_VERIFY((dialog
            = w.window.navigator.window()->findChild<QDialog*>(QStringLiteral("projectCreateCancel"))));
        QStringList texts { dialog->windowTitle() };
        for (QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("Abandonner la création ?")));
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("projectCreateCancel_cancel")), Qt::LeftButton);
        QTest::qWait(20);
        QVERIFY(!w.page.isNull());
        QTest::mouseClick(w.page->cancelButton(), Qt::LeftButton);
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
        QVERIFY(!w.page->draftButton()->isVisibleTo(w.page));
        w.type(QStringLiteral("name"), QStringLiteral("Les Jasmins II"));
        QTest::mouseClick(w.page->primaryButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w.page.isNull(), 5000);
        QCOMPARE(
            projectWrites(m_f->server), QStringList { QStringLiteral("PUT %1").arg(project.id.value()) });
        QCOMPARE(shownSnackbar(&w.window.navigator), QStringLiteral("Projet \"Les Jasmins II\" mis à jour."));
    }

private:
    std::unique_ptr<AppFixture> m_f;
};

QTEST_MAIN(TestRealEstateProjectCreate)
#include "test_real_estate_project_create.moc"
