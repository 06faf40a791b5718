// The prospect form with its requirement card and activities, the activity dialog and tile, and
// the matching units page, against the stand-in.
#include "common/widgets/app_state_views.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/tab_selection.h"
#include "common/widgets/picker/searchable_picker_base.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/navigator.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/data/real_estate_prospect_models.h"
#include "features/real_estate/presentation/pages/real_estate_project_detail_page.h"
#include "features/real_estate/presentation/prospects/prospect_requirement_card.h"
#include "features/real_estate/presentation/prospects/real_estate_matching_units_page.h"
#include "features/real_estate/presentation/prospects/real_estate_prospect_form_page.h"
#include "features/real_estate/presentation/public/real_estate_feature.h"
#include "features/real_estate/presentation/widgets/prospect_activity_widgets.h"
#include "features/real_estate/public/real_estate_routes.h"
#include "standin/books/real_estate_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/list_probe.h"
#include "support/settled.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace zantiro;
using namespace zantiro::test;
using Kind = standin::RealEstateBook::Kind;
using standin::Answer;

namespace {

const QString kApi = QStringLiteral("/api/real-estate");
// Built from kApi when the program starts, so it has to stay below it: constants of one source
// file are set up in the order they are written.
const QString kProspects = kApi + QStringLiteral("/prospects");

// Finds a dialog by its object name among the top-level widgets. One that was closed but not yet
// deleted is skipped by the visibility check. The result is null until the dialog appears, so the
// tests call this inside a waiting check.
QDialog* openDialog(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == name)
            return d;
    return nullptr;
}

// Searches the whole window, because the message bar need not be a child of the widget passed in.
// Hidden buttons are skipped, so a button left from an earlier message isn't taken for a current
// one. Null means that the message offers no action.
QPushButton* snackbarAction(QWidget* anyWidget)
{
    for (QPushButton* b : anyWidget->window()->findChildren<QPushButton*>(QStringLiteral("snackbarAction")))
        if (b->isVisible())
            return b;
    return nullptr;
}

// The title is always "Conflict", whatever the status. The tests that use it compare the detail
// and let the code decide how the form reacts.
Answer problemAnswer(int status, const QString& detail, const QString& code)
{
    return Answer::problem(status, QStringLiteral("Conflict"), detail, code, QString());
}

} // namespace

class TestRealEstateProspectForm : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. The messages and dates compared below are French, so the locale
    // has to be set before a page is built.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init();
    void cleanup();

    // The prospect record.
    void typingStartsWithTheName_data();
    void typingStartsWithTheName();
    void theBodySent_data();
    void theBodySent();
    void aBlankNameSendsNothing();
    void theRouteOpensTheForm_data();
    void theRouteOpensTheForm();
    void conflicts_data();
    void conflicts();
    void aPhoneAnotherProspectHoldsIsRefused();
    void aLostSaveIsStoredOnce_data();
    void aLostSaveIsStoredOnce();

    // The requirement card.
    void requirementChecks_data();
    void requirementChecks();
    void storedDecimalsShowRoundedAndStay();
    void aPastPurchaseDateWarnsAndSaves();
    void aFailedLoadOffersNoSave();
    void aConflictsRefreshShowsTheServersValues();
    void anArchivedProspectReadsOnly();

    // Activities.
    void theActivityWritten_data();
    void theActivityWritten();
    void addingFromTheFormPostsAndReloads();
    void cancellingAsksFirst_data();
    void cancellingAsksFirst();
    void aLostActivityOrRequirementWriteIsStoredOnce_data();
    void aLostActivityOrRequirementWriteIsStoredOnce();
    void tiles_data();
    void tiles();

    // Matching units.
    void matching_data();
    void matching();
    void aFailedMatchingSaysWhyInWords();
    void oneReservationDialogAtATime();
    void aPageClosedUnderItsReservationDialogSendsNothing();
    void viewOpensTheUnitsTabAndRefreshesOnReturn();

    void screenshots();

private:
    QString tenant() const { return standin::demo::companyCode.toString(); }
    // Reads the book at the time of the call, so after a save it gives the new content. The tests
    // rely on two places: index 0 has no requirement, index 1 has a requirement and one activity.
    // An index outside the list isn't allowed.
    QJsonObject storedProspect(int index) const
    {
        return m_f->server.book<standin::RealEstateBook>().all(tenant(), Kind::prospect).at(index);
    }
    RealEstateProspect prospect(int index) const
    {
        return RealEstateProspectModel::fromJson(storedProspect(index));
    }
    // With id 2 and part "requirement" this gives /api/real-estate/prospects/2/requirement.
    // Without a part no slash is added at the end, which matters because requests are looked up by
    // path.
    QString path(qint64 id, const QString& part = {}) const
    {
        return kProspects + QStringLiteral("/%1").arg(id)
            + (part.isEmpty() ? QString() : QStringLiteral("/") + part);
    }
    // Counts the logged requests with this path and method. Tests often take the count before an
    // action and expect exactly one more after it, so that a page reading twice is noticed too.
    int requestsTo(const QString& to, QByteArrayView method) const
    {
        return int(m_f->server.requestsTo(to, method).size());
    }
    // There must be at least one such request, since last() on an empty list isn't allowed.
    // Callers wait for the count before they ask for the body.
    QJsonObject lastBody(const QString& to, QByteArrayView method) const
    {
        return m_f->server.requestsTo(to, method).last().jsonObject();
    }
    // The page on a navigator above a first page, so that closing it shows that page again.
    template <class Page> Page* push(std::unique_ptr<Page> page)
    {
        // Taken before the page is handed to the navigator, which owns it from then on. The
        // pointer is good until the page is closed or the window is replaced.
        Page* raw = page.get();
        // Assigning a new window destroys the one before with its pages. aLostSaveIsStoredOnce
        // counts on this to leave a form and open it again within one test.
        m_window = std::make_unique<NavigatorWindow>(std::make_unique<QWidget>(), 1366);
        m_window->navigator.resize(1366, 768);
        // The navigation must know the new navigator before a page is shown, since the earlier one
        // has just been destroyed with its window and the pages open others through it.
        m_f->navigation.setNavigator(&m_window->navigator);
        m_window->navigator.push(std::move(page));
        return raw;
    }
    // No record opens the form for a new prospect, a record opens it for editing. The record is
    // moved in, so it need not be one the server holds in the same state.
    RealEstateProspectFormPage* openForm(std::optional<RealEstateProspect> edited)
    {
        return push(std::make_unique<RealEstateProspectFormPage>(*m_f->container, std::move(edited)));
    }
    ProspectRequirementCard* openCard(int index)
    {
        RealEstateProspectFormPage* page = openForm(prospect(index));
        ProspectRequirementCard* card = page->requirementCard();
        // QTRY_COMPARE leaves the enclosing function with a plain return when it fails, which
        // doesn't compile in a function that returns a pointer. The lambda gives it a void
        // function to leave. After a failure the card is still returned, not loaded.
        [&] { QTRY_COMPARE(card->loadState(), ProspectRequirementCard::Load::loaded); }();
        return card;
    }
    // push() puts the tested page above a blank first one, so a count of 1 means that the page has
    // closed itself.
    bool onFirstPage() const
    {
        return m_window->navigator.currentPage() != nullptr && m_window->navigator.count() == 1;
    }

    // The context and the pages refer to things the fixture owns, so the fixture is declared first
    // and destroyed last. cleanup() takes them down in the same order by hand.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<FeatureContext> m_context;
    std::unique_ptr<NavigatorWindow> m_window;
};

void TestRealEstateProspectForm::init()
{
    // With a manual clock, time stands still until a test advances it, so dates such as "tomorrow
    // at 09:00" can be compared exactly.
    m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
    m_f->storeDemoAdminToken();
    m_context = std::make_unique<FeatureContext>(*m_f->container, m_f->navigation);
    // Registers the feature on the fixture's navigation. theRouteOpensTheForm opens the form by
    // its route and depends on this.
    registerRealEstateFeature(*m_context);
}

// Takes everything down step by step: answers first, then dialogs, pages, the feature context and
// the fixture. Each step needs what the later ones destroy.
void TestRealEstateProspectForm::cleanup()
{
    // Some tests hold answers back and never release them. Such a request keeps status 0, and the
    // wait below would run to its time limit.
    m_f->server.releaseHeld(Answer::json(200, QJsonArray {}));
    // The result is only stored here. QVERIFY returns from the function when it fails, which would
    // skip the rest and leave windows open for the next test, so the check is the last line.
    const bool settled = QTest::qWaitFor([&] {
        return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
    });
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) && w->isVisible())
            w->close();
    // Cut loose before the window goes, so that the navigation never holds a pointer to a
    // destroyed navigator.
    m_f->navigation.setNavigator(nullptr);
    m_window.reset();
    // Objects given to deleteLater() wait for the event loop. They are deleted now, while the
    // container and the server they may refer to still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_context.reset();
    m_f.reset();
    QVERIFY(settled);
}

// --- The prospect record -------------------------------------------------------------------------

// New or edited, the form gives the keyboard to "Nom complet", drawn with the focus edge, while the
// other fields keep the resting one.
void TestRealEstateProspectForm::typingStartsWithTheName_data()
{
    QTest::addColumn<bool>("edited");
    QTest::newRow("new") << false;
    QTest::newRow("edited") << true;
}

void TestRealEstateProspectForm::typingStartsWithTheName()
{
    QFETCH(bool, edited);
    RealEstateProspectFormPage* page = openForm(edited ? std::optional(prospect(1)) : std::nullopt);
    // QApplication::focusWidget() gives a widget only while one of the application's windows is
    // active, so the window is activated and waited for before the focus is checked.
    m_window->navigator.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window->navigator));
    auto* name = page->findChild<QLineEdit*>(QStringLiteral("prospect_full_name"));
    QTRY_COMPARE(QApplication::focusWidget(), name);
    const AppColors& colors = AppTheme::colors();
    // The edge is sampled at 0 and at 1. With focus both show the dark colour; at rest the second
    // already shows the surface, as the loop below checks. One sample alone would miss a change in
    // thickness.
    QCOMPARE(topEdge(name, 0), colors.primaryDark);
    QCOMPARE(topEdge(name, 1), colors.primaryDark);
    for (const char* other : { "prospect_phone", "prospect_source", "prospect_assigned_to" }) {
        auto* field = page->findChild<QLineEdit*>(QString::fromLatin1(other));
        QVERIFY(field);
        QCOMPARE(topEdge(field, 0), colors.primary);
        QCOMPARE(topEdge(field, 1), colors.surface);
    }
}

// Covers what goes into the body for a new and an edited prospect, and what becomes of the stored
// project while the project list is late, failed or cleared by the user.
void TestRealEstateProspectForm::theBodySent_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("projects"); // "ok", "held", "failed"
    QTest::addColumn<bool>("clearProject");
    QTest::addColumn<QJsonObject>("expected"); // the members to find in the body; "id" checked when editing

    // Fields holding only blanks must be sent as null, not as empty text, and a new prospect
    // starts as NEW. The name typed with spaces around it goes out trimmed.
    const QJsonObject blanks { { "fullName", "Rim Gharbi" }, { "phone", QJsonValue::Null },
        { "email", QJsonValue::Null }, { "source", QJsonValue::Null }, { "assignedTo", QJsonValue::Null },
        { "notes", QJsonValue::Null }, { "status", "NEW" }, { "interestedProjectId", QJsonValue::Null },
        { "nextFollowUpDate", QJsonValue::Null } };
    QTest::newRow("new: blanks to null, trimmed name, NEW") << false << "ok" << false << blanks;
    // The form must carry along what the given record holds. Status and follow-up date are set on
    // that record in the test, so they can't have come from the server's copy.
    const QJsonObject kept { { "status", "CONTACTED" }, { "interestedProjectId", 1 },
        { "nextFollowUpDate", "2026-03-14" }, { "fullName", "Sana Ben Salah" } };
    QTest::newRow("edit: status, project and date kept") << true << "ok" << false << kept;
    // The list that would name the project hasn't arrived, yet its id must still be sent. Sending
    // null here would unlink the prospect from its project just because a list was slow. The next
    // row asks the same when the list fails.
    QTest::newRow("edit: projects held, the stored project sent")
        << true << "held" << false << QJsonObject { { "interestedProjectId", 1 } };
    QTest::newRow("edit: projects failed, the stored project sent")
        << true << "failed" << false << QJsonObject { { "interestedProjectId", 1 } };
    // Clearing by hand is the one case in which a stored project is sent as null.
    QTest::newRow("edit: project cleared")
        << true << "ok" << true << QJsonObject { { "interestedProjectId", QJsonValue::Null } };
}

void TestRealEstateProspectForm::theBodySent()
{
    QFETCH(bool, edit);
    QFETCH(QString, projects);
    QFETCH(bool, clearProject);
    QFETCH(QJsonObject, expected);
    const QString projectsPath = kApi + QStringLiteral("/projects");
    // Set up before the form opens, because opening it is what asks for the projects.
    if (projects == u"held")
        m_f->server.holdAnswers("GET", projectsPath);
    else if (projects == u"failed")
        m_f->server.answerWith("GET", projectsPath,
            Answer::problem(500, QStringLiteral("Error"), QStringLiteral("Panne"), {}, {}));
    std::optional<RealEstateProspect> edited;
    if (edit) {
        // Changed in memory only; the server still holds the prospect as it was. The values
        // expected in the body can therefore only come from the record passed to the form.
        edited = prospect(1);
        edited->status = QStringLiteral("CONTACTED");
        edited->nextFollowUpDate = QDateTime(QDate(2026, 3, 14), QTime(0, 0));
    }
    RealEstateProspectFormPage* page = openForm(edited);
    // The list never arrives in the held and failed rows, so it can only be waited for here. The
    // row that clears the project needs the list loaded first.
    if (projects == u"ok")
        QTRY_VERIFY(page->projects()->projects().has_value());
    if (!edit) {
        page->fullNameField()->setText(QStringLiteral("  Rim Gharbi  "));
        for (QLineEdit* blank :
            { page->phoneField(), page->emailField(), page->sourceField(), page->assignedToField() })
            blank->setText(QStringLiteral("   "));
        page->notesField()->setPlainText(QStringLiteral(" \n "));
    }
    if (clearProject)
        page->projectField()->picker()->clearButton()->click();
    const QString target = edit ? path(*edited->id) : kProspects;
    const QByteArray method = edit ? "PUT" : "POST";
    // submit() goes on after this call returns, so the request is waited for before its body is
    // read.
    fireAndForget(page->submit());
    QTRY_COMPARE(requestsTo(target, method), 1);
    const QJsonObject body = lastBody(target, method);
    // Only the members listed in the row are compared. A key missing from the body gives an
    // undefined value, which differs from null, so the rows expecting null also prove that the
    // member was sent.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(body.value(it.key()), it.value());
    // The id is part of the body when editing and left out when creating, where the server has
    // still to give one.
    QCOMPARE(body.contains(QStringLiteral("id")), edit);
    QTRY_VERIFY(onFirstPage());
}

// A name of blanks counts as empty. The form refuses before it sends anything, says why, and stays
// open.
void TestRealEstateProspectForm::aBlankNameSendsNothing()
{
    RealEstateProspectFormPage* page = openForm(std::nullopt);
    page->fullNameField()->setText(QStringLiteral("   "));
    // Typed only to be found again below: a refused save must not cost the user what the other
    // fields hold.
    page->phoneField()->setText(QStringLiteral("+216 20 000 000"));
    fireAndForget(page->submit());
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Indiquez le nom du prospect."));
    QCOMPARE(requestsTo(kProspects, "POST"), 0);
    QCOMPARE(page->phoneField()->text(), QStringLiteral("+216 20 000 000"));
    QVERIFY(!onFirstPage());
}

void TestRealEstateProspectForm::theRouteOpensTheForm_data()
{
    QTest::addColumn<QString>("argument"); // "none", "active", "archived"
    QTest::newRow("new") << "none";
    QTest::newRow("edit") << "active";
    QTest::newRow("edit, archived") << "archived";
}

// As the pipeline opens it: the archive flag travels with the prospect.
void TestRealEstateProspectForm::theRouteOpensTheForm()
{
    QFETCH(QString, argument);
    // Adds a page under the form, so the navigator counts 2 before the route is opened and 3 with
    // it. Going back must then give 2 again.
    push(std::make_unique<QWidget>());
    QVariantMap arguments;
    if (argument != u"none") {
        RealEstateProspect edited = prospect(1);
        // The archive flag is put into the page's own JSON form, toPageJson, which carries it from
        // one page to the next.
        edited.active = argument == u"active";
        arguments.insert(QStringLiteral("prospect"), RealEstateProspectModel::toPageJson(edited));
    }
    m_f->navigation.pushRoute(QString::fromLatin1(kRealEstateProspectFormRoute), arguments);
    auto* page = qobject_cast<RealEstateProspectFormPage*>(m_window->navigator.currentPage());
    QVERIFY(page);
    QCOMPARE(page->isEdit(), argument != u"none");
    // The requirement belongs to a stored prospect, so a new one has no card. The next check is
    // narrower: adding an activity needs a prospect that is both stored and active.
    QCOMPARE(page->requirementCard() != nullptr, page->isEdit());
    QCOMPARE(page->addActivityButton() != nullptr, argument == u"active");
    if (page->requirementCard())
        QCOMPARE(page->requirementCard()->isReadOnly(), argument == u"archived");
    // The first button of the header is the way back; one click must remove the form and nothing
    // below it.
    page->header()->buttons().first()->click();
    QTRY_COMPARE(m_window->navigator.count(), 2);
}

// Every row answers 409. The two APP_ codes are refusals the user can act on in the form, so the
// server's text is shown alone. Another code, or none, means that the record has changed, and
// "Actualiser" is offered.
void TestRealEstateProspectForm::conflicts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("conflict"); // "Actualiser" offered, and it closes the form
    QTest::newRow("phone taken") << "APP_3434" << false;
    QTest::newRow("other business refusal") << "APP_3435" << false;
    QTest::newRow("another code") << "CONFLICT" << true;
    QTest::newRow("no code") << "" << true;
}

void TestRealEstateProspectForm::conflicts()
{
    QFETCH(QString, code);
    QFETCH(bool, conflict);
    const RealEstateProspect edited = prospect(1);
    const QString detail = QStringLiteral("Refus du serveur.");
    m_f->server.answerWith("PUT", path(*edited.id), problemAnswer(409, detail, code));
    RealEstateProspectFormPage* page = openForm(edited);
    page->sourceField()->setText(QStringLiteral("Salon de l'habitat"));
    fireAndForget(page->submit());
    QTRY_VERIFY(!shownSnackbar(page).isEmpty());
    QTRY_VERIFY(!page->isSaving());
    // Read only after the message is shown and the save has ended, so that a null result means "no
    // action offered" and not "not there yet".
    QPushButton* action = snackbarAction(page);
    QCOMPARE(action != nullptr, conflict);
    QVERIFY(!onFirstPage());
    // Whatever the kind of refusal, the text typed stays in the form. Only a click on "Actualiser"
    // gives it up.
    QCOMPARE(page->sourceField()->text(), QStringLiteral("Salon de l'habitat"));
    if (!conflict) {
        QCOMPARE(shownSnackbar(page), detail);
        return;
    }
    QCOMPARE(action->text(), QStringLiteral("Actualiser"));
    // Refreshing closes the form, since what it holds was based on the older record.
    action->click();
    QTRY_VERIFY(onFirstPage());
}

// The stand-in's own refusal, as the server words it.
void TestRealEstateProspectForm::aPhoneAnotherProspectHoldsIsRefused()
{
    const QString taken = storedProspect(0).value(QStringLiteral("phone")).toString();
    RealEstateProspectFormPage* page = openForm(prospect(1));
    page->phoneField()->setText(taken);
    fireAndForget(page->submit());
    QTRY_COMPARE(
        shownSnackbar(page), QStringLiteral("Ce numéro de téléphone est déjà celui d'un autre prospect."));
    // A number already taken is a refusal to correct, not a conflict to refresh, so no action is
    // offered and the form stays open.
    QVERIFY(!snackbarAction(page));
    QVERIFY(!onFirstPage());
    QCOMPARE(
        storedProspect(1).value(QStringLiteral("phone")).toString(), prospect(1).phone.value_or(QString()));
}

// A save whose answer was lost is settled by reading the prospect (or the prospects) back, or by the
// user's retry under the same key: one prospect, as typed, either way.
void TestRealEstateProspectForm::aLostSaveIsStoredOnce_data()
{
    // With "reset" the write is stored but its answer is cut off; with "status" the server answers
    // 503 before it stores anything. readBackFails then also takes away the form's way of finding
    // out which of the two happened.
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("fault"); // on the save
    QTest::addColumn<bool>("readBackFails");
    QTest::addColumn<bool>("retyped"); // the source changed before the retry
    QTest::addColumn<bool>("reopened"); // the form left and opened again before the retry
    QTest::newRow("new: answer lost, read back") << false << "reset" << false << false << false;
    QTest::newRow("new: answer and read-back lost, retried") << false << "reset" << true << false << false;
    QTest::newRow("new: 5xx before the write, retried") << false << "status" << false << false << false;
    QTest::newRow("edit: answer lost, read back") << true << "reset" << false << false << false;
    // The creation goes again as first sent, then the source typed since as the prospect's update.
    QTest::newRow("new: answer and read-back lost, retyped") << false << "reset" << true << true << false;
    QTest::newRow("new: 5xx before the write, retyped") << false << "status" << false << true << false;
    // The change typed since is another intent: under the first key the server gives the first back.
    QTest::newRow("edit: answer and read-back lost, retyped") << true << "reset" << true << true << false;
    // The save outlives its form: opened again, the form shows what went and sends it under its key.
    QTest::newRow("new: answer and read-back lost, the form left and opened again")
        << false << "reset" << true << false << true;
    QTest::newRow("edit: answer and read-back lost, the form left and opened again")
        << true << "reset" << true << false << true;
}

void TestRealEstateProspectForm::aLostSaveIsStoredOnce()
{
    QFETCH(bool, edit);
    QFETCH(QString, fault);
    QFETCH(bool, readBackFails);
    QFETCH(bool, retyped);
    QFETCH(bool, reopened);
    const std::optional<RealEstateProspect> edited = edit ? std::optional(prospect(1)) : std::nullopt;
    RealEstateProspectFormPage* page = openForm(edited);
    // The project list is waited for first, so that its request isn't mixed with those the test is
    // about to disturb.
    QTRY_VERIFY(page->projects()->projects().has_value());
    if (!edit)
        page->fullNameField()->setText(QStringLiteral("Rim Gharbi"));
    page->sourceField()->setText(QStringLiteral("Salon de l'habitat"));
    // The prospects' holder, and its first read, are there before the faults are armed.
    QVERIFY(m_f->container->notifier(realEstateProspectControllerProvider));
    QTRY_VERIFY(requestsTo(kProspects, "GET") > 0);
    // No read may still be under way when the faults are added, or it could meet the fault meant
    // for the read-back after the save.
    QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
    // The retry further down goes through, so the test counts on this fault hitting only the first
    // save. The status 503 matters only for the "status" kind.
    m_f->server.faults().add(standin::Fault { .method = edit ? "PUT" : "POST",
        .path = edit ? path(*edited->id) : kProspects,
        .kind = fault == u"reset" ? standin::FaultKind::reset : standin::FaultKind::status,
        .status = 503 });
    // The place to look differs: a changed prospect is read back by its id, while a new one has no
    // id yet and must be looked for in the list.
    if (readBackFails)
        m_f->server.faults().add(standin::Fault { .method = "GET",
            .path = edit ? path(*edited->id) : kProspects,
            .kind = standin::FaultKind::status });
    // Counted before the save, so that a creation can be shown to add exactly one prospect even
    // though it may have been sent twice.
    const int before = int(m_f->server.book<standin::RealEstateBook>().all(tenant(), Kind::prospect).size());
    fireAndForget(page->submit());
    // In these cases the outcome is unknown to the form and the user has to act. In the others the
    // read-back finds the stored prospect and the form closes without a second send.
    if (readBackFails || fault == u"status") {
        // Not known to be stored: the form stays and says so; its button sends the same intent.
        QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("n'est pas confirmé")));
        QTRY_VERIFY(!page->isSaving());
        QVERIFY(!onFirstPage());
        // A write whose answer was cut never gets a status, so only the reads are waited for.
        // Waiting for every request would never end here.
        QTRY_VERIFY(std::ranges::all_of(
            m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method != "GET"; }));
        if (retyped)
            page->sourceField()->setText(QStringLiteral("Salon du meuble"));
        if (reopened) {
            // The form is opened with the record as it was before the save. Showing the source
            // typed earlier proves that the unsettled save was kept outside the form that was
            // destroyed.
            page = openForm(edited);
            QCOMPARE(page->sourceField()->text(), QStringLiteral("Salon de l'habitat"));
            if (!edit)
                QCOMPARE(page->fullNameField()->text(), QStringLiteral("Rim Gharbi"));
            QTRY_VERIFY(page->projects()->projects().has_value());
        }
        fireAndForget(page->submit());
    }
    QTRY_VERIFY(onFirstPage());
    const QList<QJsonObject> stored
        = m_f->server.book<standin::RealEstateBook>().all(tenant(), Kind::prospect);
    QCOMPARE(int(stored.size()), edit ? before : before + 1);
    // A new prospect is looked for at the end of the book; an edited one keeps its place.
    const QJsonObject saved = edit ? storedProspect(1) : stored.last();
    QCOMPARE(saved.value(QStringLiteral("source")).toString(),
        retyped ? QStringLiteral("Salon du meuble") : QStringLiteral("Salon de l'habitat"));
    // Changing the source before the retry makes a second intent. A creation is then sent twice
    // with the same key and first content, followed by one update with the new source. An edit is
    // sent as two updates.
    if (retyped) {
        const QList<standin::HttpRequest> posts = m_f->server.requestsTo(kProspects, "POST");
        const QList<standin::HttpRequest> puts = m_f->server.requestsTo(
            path(edit ? *edited->id : saved.value(QStringLiteral("id")).toInteger()), "PUT");
        // For a creation 2 posts and 1 put, for an edit no post and 2 puts.
        QCOMPARE(posts.size(), edit ? 0 : 2);
        QCOMPARE(puts.size(), edit ? 2 : 1);
        if (!edit) {
            QCOMPARE(posts.last().header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
            QCOMPARE(
                posts.last().jsonObject().value("source").toString(), QStringLiteral("Salon de l'habitat"));
        }
        // The new source must travel under a key of its own. Under the first key the server would
        // treat it as a repeat and hand back the first result, and the later text would be lost.
        const QByteArray firstKey = (edit ? puts : posts).first().header("Idempotency-Key");
        QVERIFY(puts.last().header("Idempotency-Key") != firstKey);
    }
    // Reopening changes nothing in what the user wants, so the second send must repeat the first
    // key. That lets the server recognise a write it has already stored.
    if (reopened) {
        const QList<standin::HttpRequest> sent
            = m_f->server.requestsTo(edit ? path(*edited->id) : kProspects, edit ? "PUT" : "POST");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
        QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    }
    if (!edit)
        QCOMPARE(saved.value(QStringLiteral("fullName")).toString(), QStringLiteral("Rim Gharbi"));
    // The cut request never gets a status: the others are waited for, then the log forgotten.
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method != "GET"; }));
    m_f->server.clearLog();
}

// --- The requirement card ------------------------------------------------------------------------

void TestRealEstateProspectForm::requirementChecks_data()
{
    // The checks run in a fixed order and stop at the first that fails: budget signs, budget
    // bounds, surfaces, rooms, floors, down payment. Most failing rows also break a later rule, so
    // the message shown proves the order as well.
    QTest::addColumn<QStringList>("typed"); // key=text pairs
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QJsonObject>("sent");

    // Shortens the rows. The message goes through fromUtf8 because of its accents, and leaving out
    // the last argument gives an empty object, as in the rows where nothing is sent.
    const auto row = [](const char* name, QStringList typed, const char* message, QJsonObject sent = {}) {
        QTest::newRow(name) << typed << QString::fromUtf8(message) << sent;
    };
    // A minimum of -1 with a maximum of -5 breaks three rules: both signs and the order of the
    // bounds. Only the message for the minimum may appear.
    row("budget min negative", { "budgetMin=-1", "budgetMax=-5", "surfaceMin=9", "surfaceMax=1" },
        "Le budget minimum ne peut pas être négatif.");
    row("budget max negative", { "budgetMax=-5", "surfaceMin=9", "surfaceMax=1" },
        "Le budget maximum ne peut pas être négatif.");
    row("budgets crossed", { "budgetMin=300000", "budgetMax=200000", "surfaceMin=9", "surfaceMax=1" },
        "Le budget minimum ne peut pas dépasser le budget maximum.");
    row("surfaces crossed", { "surfaceMin=90", "surfaceMax=80", "roomsMin=4", "roomsMax=2" },
        "La surface minimum ne peut pas dépasser la surface maximum.");
    row("rooms crossed", { "roomsMin=4", "roomsMax=2", "floorMin=3", "floorMax=1" },
        "Le nombre de pièces minimum ne peut pas dépasser le maximum.");
    row("floors crossed", { "floorMin=3", "floorMax=1", "downPayment=-1" },
        "L'étage minimum ne peut pas dépasser l'étage maximum.");
    row("down payment negative", { "downPayment=-1" }, "L'acompte disponible ne peut pas être négatif.");
    // A minimum equal to its maximum is a valid range. An exact 250000 for both budgets must be
    // saved.
    row("equal bounds pass",
        { "budgetMin=250000", "budgetMax=250000", "surfaceMin=80", "surfaceMax=80", "roomsMin=3",
            "roomsMax=3", "floorMin=2", "floorMax=2" },
        "",
        { { "budgetMin", 250000 }, { "budgetMax", 250000 }, { "surfaceMin", 80 }, { "surfaceMax", 80 },
            { "roomsMin", 3 }, { "roomsMax", 3 }, { "floorMin", 2 }, { "floorMax", 2 } });
    // Floors may be negative, unlike budgets and the down payment, and 0 is a floor of its own and
    // not an empty field.
    row("a basement passes", { "floorMin=-1", "floorMax=0" }, "", { { "floorMin", -1 }, { "floorMax", 0 } });
    // Typed numbers may have a decimal comma and spaces between thousands: "72,5" is sent as 72.5
    // and "1 250 000" as 1250000.
    row("a decimal comma", { "surfaceMin=72,5", "budgetMax=1 250 000" }, "",
        { { "surfaceMin", 72.5 }, { "budgetMax", 1250000 } });
    // Text that isn't a number is sent as null and doesn't stop the save. Rooms are whole, so 2.5
    // isn't cut to 2 but counts as no value.
    row("half a room and letters are none", { "roomsMin=2.5", "budgetMin=abc", "floorMax=x" }, "",
        { { "roomsMin", QJsonValue::Null }, { "budgetMin", QJsonValue::Null },
            { "floorMax", QJsonValue::Null } });
}

void TestRealEstateProspectForm::requirementChecks()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(QJsonObject, sent);
    ProspectRequirementCard* card = openCard(0);
    QVERIFY(!card->hasRequirement());
    // isVisibleTo(card) asks whether the button would show if the card did, so the answer doesn't
    // depend on the window being on screen. Matching makes sense only once there is a requirement
    // to match.
    QVERIFY(!card->matchingButton()->isVisibleTo(card));
    for (const QString& pair : typed) {
        // The pair is split at its first equals sign: "budgetMax=1 250 000" gives the field's key
        // and the text to type.
        const qsizetype at = pair.indexOf(QLatin1Char('='));
        card->numberField(pair.left(at))->setText(pair.mid(at + 1));
    }
    const QString target = path(*prospect(0).id, QStringLiteral("requirement"));
    fireAndForget(card->save());
    // A refused requirement must leave no trace on the server and keep every typed text in its
    // field, including the one that was refused.
    if (!message.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(card), message);
        QCOMPARE(requestsTo(target, "PUT"), 0);
        for (const QString& pair : typed) {
            const qsizetype at = pair.indexOf(QLatin1Char('='));
            QCOMPARE(card->numberField(pair.left(at))->text(), pair.mid(at + 1));
        }
        return;
    }
    QTRY_COMPARE(requestsTo(target, "PUT"), 1);
    const QJsonObject body = lastBody(target, "PUT");
    for (auto it = sent.begin(); it != sent.end(); ++it)
        QCOMPARE(body.value(it.key()), it.value());
    // The save replaces the stored requirement as a whole, so members the user never touched must
    // be in the body too, even without a value.
    for (const char* every :
        { "preferredProjectId", "preferredUnitType", "preferredOrientation", "financingMode",
            "availableDownPayment", "desiredPurchaseDate", "notes", "wantsParking", "wantsCellar" })
        QVERIFY2(body.contains(QLatin1String(every)), every);
    QTRY_COMPARE(shownSnackbar(card), QStringLiteral("Besoin immobilier enregistré."));
    // The first save turns the card from "no requirement" into one that has it, and the way to the
    // matching units appears without the form being opened again.
    QVERIFY(card->hasRequirement());
    QVERIFY(card->matchingButton()->isVisibleTo(card));
}

// 72.5 shows as 73 and an untouched field sends 72.5; the stored project goes back even before the
// project list has arrived.
void TestRealEstateProspectForm::storedDecimalsShowRoundedAndStay()
{
    // Keeps the project list away for the whole test, so the project sent below can only be the
    // stored one. cleanup() releases the answer.
    m_f->server.holdAnswers("GET", kApi + QStringLiteral("/projects"));
    RealEstateProspectFormPage* page = openForm(prospect(1));
    ProspectRequirementCard* card = page->requirementCard();
    QTRY_COMPARE(card->loadState(), ProspectRequirementCard::Load::loaded);
    // The fields show whole numbers: 72.5 appears as 73 and 350000.75 as 350001. Reading the shown
    // text back on saving would store the rounded values.
    QCOMPARE(card->numberField(QStringLiteral("surfaceMin"))->text(), QStringLiteral("73"));
    QCOMPARE(card->numberField(QStringLiteral("budgetMax"))->text(), QStringLiteral("350001"));
    // One field is changed and the others are left alone. The changed one sends what was typed,
    // 140.25, and the untouched ones send their stored decimals.
    card->numberField(QStringLiteral("surfaceMax"))->setText(QStringLiteral("140,25"));
    const QString target = path(*prospect(1).id, QStringLiteral("requirement"));
    fireAndForget(card->save());
    QTRY_COMPARE(requestsTo(target, "PUT"), 1);
    const QJsonObject body = lastBody(target, "PUT");
    QCOMPARE(body.value("surfaceMin"), QJsonValue(72.5));
    QCOMPARE(body.value("budgetMax"), QJsonValue(350000.75));
    QCOMPARE(body.value("surfaceMax"), QJsonValue(140.25));
    QCOMPARE(body.value("preferredProjectId"), QJsonValue(1));
    QCOMPARE(body.value("preferredUnitType"), QJsonValue("APARTMENT"));
    QCOMPARE(body.value("financingMode"), QJsonValue("BANK_LOAN"));
    QCOMPARE(body.value("wantsParking"), QJsonValue(true));
    // Once saved, the typed decimal is shown rounded like the others, 140 for 140.25, while the
    // server holds the exact value.
    QTRY_COMPARE(card->numberField(QStringLiteral("surfaceMax"))->text(), QStringLiteral("140"));
}

// A purchase date in the past is odd but allowed: the card warns and the save still goes out with
// that date.
void TestRealEstateProspectForm::aPastPurchaseDateWarnsAndSaves()
{
    ProspectRequirementCard* card = openCard(0);
    QVERIFY(!card->pastDateWarning()->isVisibleTo(card));
    // The manual clock stands on 1 January 2026.
    card->setDesiredPurchaseDate(QDate(2025, 12, 31));
    QVERIFY(card->pastDateWarning()->isVisibleTo(card));
    QCOMPARE(card->dateButton()->text(), QStringLiteral("Achat souhaité : 31/12/2025"));
    const QString target = path(*prospect(0).id, QStringLiteral("requirement"));
    fireAndForget(card->save());
    QTRY_COMPARE(requestsTo(target, "PUT"), 1);
    QCOMPARE(lastBody(target, "PUT").value("desiredPurchaseDate"), QJsonValue("2025-12-31"));
    // The current day is not past. With the clock on 1 January, the 31 December before it warns
    // and 1 January does not.
    card->setDesiredPurchaseDate(QDate(2026, 1, 1));
    QVERIFY(!card->pastDateWarning()->isVisibleTo(card));
}

// Saving after a failed load would replace the stored requirement with empty fields.
void TestRealEstateProspectForm::aFailedLoadOffersNoSave()
{
    const RealEstateProspect sana = prospect(1);
    const QString target = path(*sana.id, QStringLiteral("requirement"));
    m_f->server.faults().add(
        standin::Fault { .method = "GET", .path = target, .kind = standin::FaultKind::status });
    RealEstateProspectFormPage* page = openForm(sana);
    ProspectRequirementCard* card = page->requirementCard();
    QTRY_COMPARE(card->loadState(), ProspectRequirementCard::Load::failed);
    QVERIFY(card->errorState()->isVisibleTo(card));
    // Either way of withholding the button will do, hidden or disabled. What matters is that the
    // user can't press it.
    QVERIFY(!card->saveButton()->isVisibleTo(card) || !card->saveButton()->isEnabled());
    // Calls save() directly, past the button, because the card itself must refuse while it doesn't
    // know what is stored.
    fireAndForget(card->save());
    QCOMPARE(requestsTo(target, "PUT"), 0);
    // The fault was spent on the first read, so trying again succeeds, fills the fields with the
    // stored values and gives the save button back.
    card->errorState()->retryButton()->click();
    QTRY_COMPARE(card->loadState(), ProspectRequirementCard::Load::loaded);
    QCOMPARE(card->numberField(QStringLiteral("surfaceMin"))->text(), QStringLiteral("73"));
    QVERIFY(card->saveButton()->isEnabled());
}

void TestRealEstateProspectForm::aConflictsRefreshShowsTheServersValues()
{
    ProspectRequirementCard* card = openCard(1);
    const QString target = path(*prospect(1).id, QStringLiteral("requirement"));
    m_f->server.faults().add(standin::Fault {
        .method = "PUT", .path = target, .kind = standin::FaultKind::status, .status = 409 });
    card->numberField(QStringLiteral("budgetMax"))->setText(QStringLiteral("400000"));
    fireAndForget(card->save());
    QPushButton* action = nullptr;
    QTRY_VERIFY((action = snackbarAction(card)));
    QCOMPARE(action->text(), QStringLiteral("Actualiser"));
    // After the conflict the field still shows what the user typed. It is replaced only when the
    // user asks for it by clicking the action.
    QCOMPARE(card->numberField(QStringLiteral("budgetMax"))->text(), QStringLiteral("400000"));
    // Counted before the click, so that the refresh can be shown to read the requirement exactly
    // once more.
    const int reads = requestsTo(target, "GET");
    action->click();
    QTRY_COMPARE(requestsTo(target, "GET"), reads + 1);
    // The server's 350000.75, shown rounded, has taken the place of the 400000 that was typed.
    QTRY_COMPARE(card->numberField(QStringLiteral("budgetMax"))->text(), QStringLiteral("350001"));
}

void TestRealEstateProspectForm::anArchivedProspectReadsOnly()
{
    RealEstateProspect archived = prospect(1);
    archived.active = false;
    RealEstateProspectFormPage* page = openForm(archived);
    ProspectRequirementCard* card = page->requirementCard();
    QTRY_COMPARE(card->loadState(), ProspectRequirementCard::Load::loaded);
    QVERIFY(!card->saveButton()->isVisibleTo(card));
    // The fields are disabled as a group and carry a graphics effect, so the requirement can still
    // be read but not changed.
    QVERIFY(!card->groups()->isEnabled());
    QVERIFY(card->groups()->graphicsEffect());
    QVERIFY(page->addActivityButton() == nullptr);
    // Looking for matching units changes nothing, so it stays open to an archived prospect.
    // click() does nothing on a disabled button, so the page appearing also proves that this one
    // is enabled.
    card->matchingButton()->click();
    QTRY_VERIFY(qobject_cast<RealEstateMatchingUnitsPage*>(m_window->navigator.currentPage()));
}

// --- Activities ----------------------------------------------------------------------------------

void TestRealEstateProspectForm::theActivityWritten_data()
{
    // An activity is written with one of its two times and the other as null: the schedule when it
    // is planned, the time it happened when it is completed.
    QTest::addColumn<QString>("action"); // "untouched", "picked", "done", "edit"
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("occurredAt");
    QTest::addColumn<QString>("scheduledAt");
    // The manual clock stands on 1 January 2026 at 09:00.
    QTest::newRow("untouched new") << "untouched"
                                   << "CALL"
                                   << "PLANNED"
                                   << ""
                                   << "2026-01-02T09:00:00.000";
    QTest::newRow("a picked day") << "picked"
                                  << "CALL"
                                  << "PLANNED"
                                  << ""
                                  << "2026-02-10T09:00:00.000";
    QTest::newRow("already done: now at the switch") << "done"
                                                     << "CALL"
                                                     << "COMPLETED"
                                                     << "2026-01-01T09:30:00.000"
                                                     << "";
    QTest::newRow("edit") << "edit"
                          << "VISIT"
                          << "PLANNED"
                          << ""
                          << "2026-01-05T10:00:00.000";
}

void TestRealEstateProspectForm::theActivityWritten()
{
    QFETCH(QString, action);
    QFETCH(QString, type);
    QFETCH(QString, status);
    QFETCH(QString, occurredAt);
    QFETCH(QString, scheduledAt);
    std::optional<RealEstateProspectActivity> existing;
    if (action == u"edit") {
        // The activity has both times, and no status is given, so the record's default applies.
        // The row expects PLANNED with only the schedule written: the time in occurredAt must not
        // go along with a planned activity.
        existing = RealEstateProspectActivity { .id = 7,
            .type = QStringLiteral("VISIT"),
            .subject = QStringLiteral("Visite"),
            .description = std::nullopt,
            .occurredAt = QDateTime(QDate(2025, 12, 1), QTime(8, 0)),
            .scheduledAt = QDateTime(QDate(2026, 1, 5), QTime(10, 0)),
            .createdBy = std::nullopt,
            .createdAt = std::nullopt };
    }
    // The dialog is tested on its own, without a page or a request; it needs only the scheduler,
    // for its clock. When editing, the type is fixed and the "done" choice isn't there.
    ActivityFormDialog dialog(3, existing, m_f->scheduler);
    QCOMPARE(dialog.typeCombo()->isEnabled(), action != u"edit");
    QCOMPARE(dialog.doneSegment() != nullptr, action != u"edit");
    // Picking a day changes the date alone: 10 February keeps the 09:00 the dialog started with.
    if (action == u"picked")
        dialog.takeDay(QDate(2026, 2, 10));
    if (action == u"done") {
        // Half an hour passes between opening the dialog and the click. The time written is 09:30,
        // so it is taken at the click and not when the dialog was opened.
        m_f->scheduler.advance(std::chrono::minutes(30));
        dialog.doneSegment()->click();
        QCOMPARE(dialog.dateButton()->text(), QStringLiteral("Réalisée le 01/01/2026"));
    }
    const QJsonObject json = RealEstateProspectActivityModel::toJson(dialog.activity());
    QCOMPARE(json.value("type").toString(), type);
    QCOMPARE(json.value("status").toString(), status);
    QCOMPARE(json.value("occurredAt").toString(), occurredAt);
    QCOMPARE(json.value("scheduledAt").toString(), scheduledAt);
    // toString() gives empty text for null as well as for an empty string, so the comparisons
    // above can't tell them apart. This one makes sure that the unused time is really null.
    QCOMPARE(json.value("occurredAt").isNull(), occurredAt.isEmpty());
    QCOMPARE(json.value("scheduledAt").isNull(), scheduledAt.isEmpty());
    if (action == u"untouched") {
        QVERIFY(json.value("subject").isNull());
        QVERIFY(json.value("description").isNull());
    }
}

void TestRealEstateProspectForm::addingFromTheFormPostsAndReloads()
{
    const RealEstateProspect sana = prospect(1);
    RealEstateProspectFormPage* page = openForm(sana);
    const QString activities = path(*sana.id, QStringLiteral("activities"));
    // The notice begins with "Chargement" while the list is being read. An empty notice after that
    // means that there are activities to show and no error.
    QTRY_VERIFY(!page->activitiesNotice().startsWith(QStringLiteral("Chargement")));
    QCOMPARE(page->activitiesNotice(), QString());
    QTRY_COMPARE(page->activitiesList()->findChildren<ProspectActivityTile*>().size(), 1);
    const int reads = requestsTo(activities, "GET");
    page->addActivityButton()->click();
    ActivityFormDialog* dialog = nullptr;
    QTRY_VERIFY(
        (dialog = qobject_cast<ActivityFormDialog*>(openDialog(QStringLiteral("activityFormDialog")))));
    // The page is busy as soon as the dialog is open, not only while sending. The add button and
    // the tiles' buttons are off, so no second activity action can start beneath it.
    QVERIFY(page->isActivityBusy());
    QVERIFY(!page->addActivityButton()->isEnabled());
    QVERIFY(
        !page->activitiesList()->findChild<QToolButton*>(QStringLiteral("activity_tile_edit"))->isEnabled());
    dialog->subjectField()->setText(QStringLiteral("  Envoyer la brochure  "));
    dialog->saveButton()->click();
    QTRY_COMPARE(requestsTo(activities, "POST"), 1);
    // The subject is sent without the spaces typed around it.
    QCOMPARE(lastBody(activities, "POST").value("subject"), QJsonValue("Envoyer la brochure"));
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Activité ajoutée."));
    // The list is read again after the save, so the second tile comes from what the server stored
    // and not from what was typed.
    QTRY_COMPARE(requestsTo(activities, "GET"), reads + 1);
    QTRY_COMPARE(page->activitiesList()->findChildren<ProspectActivityTile*>().size(), 2);
    QTRY_VERIFY(!page->isActivityBusy());
    QVERIFY(page->addActivityButton()->isEnabled());
}

void TestRealEstateProspectForm::cancellingAsksFirst_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("Non sends nothing") << false;
    QTest::newRow("yes cancels") << true;
}

// Cancelling an activity goes through a question. The page counts as busy while the question is
// open and must be free again after either answer.
void TestRealEstateProspectForm::cancellingAsksFirst()
{
    QFETCH(bool, confirm);
    const RealEstateProspect sana = prospect(1);
    RealEstateProspectFormPage* page = openForm(sana);
    QToolButton* cancel = nullptr;
    QTRY_VERIFY(
        (cancel = page->activitiesList()->findChild<QToolButton*>(QStringLiteral("activity_tile_cancel"))));
    cancel->click();
    QDialog* question = nullptr;
    QTRY_VERIFY((question = openDialog(QStringLiteral("cancelActivityConfirmation"))));
    QVERIFY(page->isActivityBusy());
    // The button whose name ends in _cancel is the one that says "Non": it dismisses the question
    // and leaves the activity alone. The one ending in _confirm cancels the activity.
    auto* no = question->findChild<QPushButton*>(QStringLiteral("cancelActivityConfirmation_cancel"));
    QCOMPARE(no->text(), QStringLiteral("Non"));
    (confirm ? question->findChild<QPushButton*>(QStringLiteral("cancelActivityConfirmation_confirm")) : no)
        ->click();
    // Both answers free the page, so this is waited for before the paths part. For "Non" it also
    // means that the action is over when the requests are counted.
    QTRY_VERIFY(!page->isActivityBusy());
    const QString target = path(*sana.id, QStringLiteral("activities/%1/cancel").arg(*sana.id * 1000 + 1));
    if (!confirm) {
        QCOMPARE(requestsTo(target, "POST"), 0);
        QVERIFY(shownSnackbar(page).isEmpty());
        return;
    }
    QTRY_COMPARE(requestsTo(target, "POST"), 1);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Activité annulée."));
    // Cancelled, it offers no action any more.
    QTRY_VERIFY(!page->activitiesList()->findChild<QToolButton*>(QStringLiteral("activity_tile_cancel")));
}

// An activity's or the requirement's write loses its answer: read back, the page shows it saved;
// unsettled, it says so, and the same write asked again goes under the first key: one record.
void TestRealEstateProspectForm::aLostActivityOrRequirementWriteIsStoredOnce_data()
{
    // Each of the three writes is tried with both faults. With "reset" the server has stored it
    // and the page finds out by reading; with "status" nothing was stored and the user does the
    // same thing again.
    QTest::addColumn<QString>("write"); // add, cancel, requirement
    QTest::addColumn<QString>("fault"); // reset, status (503)
    QTest::newRow("activity added, answer lost") << "add"
                                                 << "reset";
    QTest::newRow("activity added, refused by a 5xx before the write, saved again") << "add"
                                                                                    << "status";
    QTest::newRow("activity cancelled, answer lost") << "cancel"
                                                     << "reset";
    QTest::newRow("activity cancelled, refused by a 5xx before the write, cancelled again") << "cancel"
                                                                                            << "status";
    QTest::newRow("requirement saved, answer lost") << "requirement"
                                                    << "reset";
    QTest::newRow("requirement saved, refused by a 5xx before the write, saved again") << "requirement"
                                                                                       << "status";
}

void TestRealEstateProspectForm::aLostActivityOrRequirementWriteIsStoredOnce()
{
    QFETCH(QString, write);
    QFETCH(QString, fault);
    const RealEstateProspect sana = prospect(1);
    const qint64 id = *sana.id;
    // Reads the book anew at each call, so the same helper serves for the state before, between
    // and after the writes. The prospect must exist, as the result of find() is used at once.
    const auto activitiesStored = [&] {
        return m_f->server.book<standin::RealEstateBook>()
            .find(tenant(), Kind::prospect, id)
            ->value(QStringLiteral("activities"))
            .toArray();
    };
    const qint64 first = id * 1000 + 1;
    const QString target = write == u"add" ? path(id, QStringLiteral("activities"))
        : write == u"cancel"               ? path(id, QStringLiteral("activities/%1/cancel").arg(first))
                                           : path(id, QStringLiteral("requirement"));
    const QByteArray method = write == u"requirement" ? "PUT" : "POST";
    RealEstateProspectFormPage* page = openForm(sana);
    ProspectRequirementCard* card = page->requirementCard();
    // Card and activities are both loaded before the fault is added, so that the page is at rest
    // and only the write and what follows it are tested.
    QTRY_COMPARE(card->loadState(), ProspectRequirementCard::Load::loaded);
    QTRY_COMPARE(page->activitiesList()->findChildren<ProspectActivityTile*>().size(), 1);
    const qsizetype before = activitiesStored().size();
    // Does the chosen action the way a user would, and can be run twice. It returns false if a
    // button or dialog doesn't appear. The QTRY macros can't be used here, as they return without
    // a value, hence qWaitFor and the QVERIFY around each call.
    const auto act = [&] {
        if (write == u"requirement") {
            card->numberField(QStringLiteral("surfaceMin"))->setText(QStringLiteral("90"));
            fireAndForget(card->save());
            return true;
        }
        if (write == u"cancel") {
            auto* cancel
                = page->activitiesList()->findChild<QToolButton*>(QStringLiteral("activity_tile_cancel"));
            // A tile offers no cancel button once its activity is cancelled, so a missing button
            // means that the action can't be done.
            if (!cancel)
                return false;
            cancel->click();
            QDialog* question = nullptr;
            if (!QTest::qWaitFor(
                    [&] { return (question = openDialog(QStringLiteral("cancelActivityConfirmation"))); }))
                return false;
            question->findChild<QPushButton*>(QStringLiteral("cancelActivityConfirmation_confirm"))->click();
            return true;
        }
        page->addActivityButton()->click();
        ActivityFormDialog* dialog = nullptr;
        if (!QTest::qWaitFor([&] {
                return (dialog
                    = qobject_cast<ActivityFormDialog*>(openDialog(QStringLiteral("activityFormDialog"))));
            }))
            return false;
        dialog->subjectField()->setText(QStringLiteral("Envoyer la brochure"));
        dialog->saveButton()->click();
        return true;
    };
    m_f->server.faults().add(standin::Fault { .method = method,
        .path = target,
        .kind = fault == u"reset" ? standin::FaultKind::reset : standin::FaultKind::status,
        .status = 503 });
    QVERIFY(act());
    QTRY_COMPARE(requestsTo(target, method), 1);
    // Kept from the first send, to be compared with the key of the second one.
    const QByteArray key = m_f->server.requestsTo(target, method).first().header("Idempotency-Key");
    QVERIFY(!key.isEmpty());
    const QString saved = write == u"add" ? QStringLiteral("Activité ajoutée.")
        : write == u"cancel"              ? QStringLiteral("Activité annulée.")
                                          : QStringLiteral("Besoin immobilier enregistré.");
    // After a 503 nothing was stored, which the unchanged number of activities shows. Doing the
    // same action again makes a second request, and it must go under the first key so that one
    // intent can't be stored twice.
    if (fault == u"status") {
        QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("n'est pas confirmé")));
        // The action can be repeated only when both the activities and the card are free; a click
        // before that would meet disabled buttons.
        QTRY_VERIFY(!page->isActivityBusy() && !card->isSaving());
        QCOMPARE(activitiesStored().size(), before);
        QVERIFY(act());
        QTRY_COMPARE(requestsTo(target, method), 2);
        QCOMPARE(m_f->server.requestsTo(target, method).last().header("Idempotency-Key"), key);
    }
    QTRY_COMPARE(shownSnackbar(page), saved);
    QTRY_VERIFY(!page->isActivityBusy() && !card->isSaving());
    // The page and the book must agree: one more activity in the book and a second tile, or the
    // activity marked CANCELED and no cancel button left, or the surface of 90 both stored and
    // shown.
    if (write == u"add") {
        QCOMPARE(activitiesStored().size(), before + 1);
        QTRY_COMPARE(page->activitiesList()->findChildren<ProspectActivityTile*>().size(), 2);
    } else if (write == u"cancel") {
        QCOMPARE(activitiesStored().first().toObject().value(QStringLiteral("status")).toString(),
            QStringLiteral("CANCELED"));
        QTRY_VERIFY(!page->activitiesList()->findChild<QToolButton*>(QStringLiteral("activity_tile_cancel")));
    } else {
        QCOMPARE(m_f->server.book<standin::RealEstateBook>()
                     .find(tenant(), Kind::prospect, id)
                     ->value(QStringLiteral("requirement"))
                     .toObject()
                     .value(QStringLiteral("surfaceMin"))
                     .toDouble(),
            90.0);
        QCOMPARE(card->numberField(QStringLiteral("surfaceMin"))->text(), QStringLiteral("90"));
    }
    // The cut request never gets a status: the others are waited for, then the log forgotten.
    QTRY_VERIFY(std::ranges::all_of(
        m_f->server.requests(), [](const auto& r) { return r.status != 0 || r.method != "GET"; }));
    m_f->server.clearLog();
}

// The date shown depends on the status: the schedule for a planned activity, the time it happened
// for a completed one, the time it was written for a cancelled one. Buttons appear only on a
// planned activity that may be changed.
void TestRealEstateProspectForm::tiles_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("withSchedule");
    QTest::addColumn<bool>("withOccurred");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("buttons"); // 0 none, 1 enabled, 2 disabled
    QTest::newRow("planned: its schedule")
        << "PLANNED" << true << true << false << false << "05/01/2026" << 1;
    // A planned activity without a schedule shows a dash, even though a time it happened is set.
    // The tile doesn't fall back to another date.
    QTest::newRow("planned without schedule") << "PLANNED" << false << true << false << false << "-" << 1;
    QTest::newRow("planned, read-only") << "PLANNED" << true << false << true << false << "05/01/2026" << 0;
    // Busy and read-only differ: a busy page keeps the buttons and disables them, while a
    // read-only one has none.
    QTest::newRow("planned, busy") << "PLANNED" << true << false << false << true << "05/01/2026" << 2;
    QTest::newRow("completed: when it happened")
        << "COMPLETED" << true << true << false << false << "20/12/2025" << 0;
    QTest::newRow("cancelled: when it was written")
        << "CANCELED" << true << false << false << false << "15/12/2025" << 0;
}

void TestRealEstateProspectForm::tiles()
{
    QFETCH(QString, status);
    QFETCH(bool, withSchedule);
    QFETCH(bool, withOccurred);
    QFETCH(bool, readOnly);
    QFETCH(bool, busy);
    QFETCH(QString, date);
    QFETCH(int, buttons);
    // The writing date is always set to 15 December, so a row expecting another date proves that
    // the tile chose a different member.
    RealEstateProspectActivity activity { .id = 1,
        .type = QStringLiteral("CALL"),
        .subject = std::nullopt,
        .description = std::nullopt,
        .occurredAt = std::nullopt,
        .scheduledAt = std::nullopt,
        .status = status,
        .createdBy = QStringLiteral("Ines Karoui"),
        .createdAt = QDateTime(QDate(2025, 12, 15), QTime(8, 0)) };
    if (withSchedule)
        activity.scheduledAt = QDateTime(QDate(2026, 1, 5), QTime(10, 0));
    if (withOccurred)
        activity.occurredAt = QDateTime(QDate(2025, 12, 20), QTime(11, 0));
    int edits = 0;
    // Only the edit callback is given, since the test clicks no other button. The tile stands
    // alone, without a page or a server.
    ProspectActivityTile tile(activity, readOnly, busy, false, { .onEdit = [&edits] { ++edits; } });
    QCOMPARE(ProspectActivityTile::dateText(activity), date);
    QCOMPARE(tile.findChild<QLabel*>(QStringLiteral("activity_tile_date"))->text(),
        date + QStringLiteral(" · Ines Karoui"));
    QCOMPARE(tile.editButton() != nullptr, buttons != 0);
    QCOMPARE(tile.completeButton() != nullptr, buttons != 0);
    QCOMPARE(tile.cancelButton() != nullptr, buttons != 0);
    // Without buttons there is nothing to click, and the pointers used below would be null.
    if (buttons == 0)
        return;
    for (QToolButton* b : { tile.editButton(), tile.completeButton(), tile.cancelButton() })
        QCOMPARE(b->isEnabled(), buttons == 1);
    // Clicking a disabled button does nothing in Qt, so the callback runs once when the buttons
    // are enabled and not at all when the tile is busy.
    tile.editButton()->click();
    QCOMPARE(edits, buttons == 1 ? 1 : 0);
}

// --- Matching units ------------------------------------------------------------------------------

void TestRealEstateProspectForm::matching_data()
{
    QTest::addColumn<int>("prospectIndex");
    QTest::addColumn<bool>("own"); // the stand-in's own answer, else `answer`
    QTest::addColumn<QJsonArray>("answer");
    QTest::addColumn<QString>("title"); // of the guided state; empty: the list
    QTest::addColumn<int>("exact");
    QTest::addColumn<int>("partial");
    QTest::addColumn<bool>("banner");

    // Builds one match as the server would send it. Passing nullptr leaves "matchCategory" out
    // altogether, which is how the row of units outside the criteria tests a match without a
    // category.
    const auto match = [](qint64 id, const char* category) {
        QJsonObject json { { "unit",
                               QJsonObject { { "id", id }, { "projectId", 1 }, { "unitType", "PARKING" },
                                   { "status", "AVAILABLE" } } },
            { "projectName", "Résidence Les Jasmins" } };
        if (category)
            json.insert("matchCategory", QString::fromLatin1(category));
        return json;
    };
    // The first prospect has no requirement, so the page explains that instead of showing an empty
    // list.
    QTest::newRow("no requirement") << 0 << true << QJsonArray {} << "Aucun besoin enregistré" << 0 << 0
                                    << false;
    QTest::newRow("exact and partial") << 1 << true << QJsonArray {} << "" << 6 << 5 << false;
    // Units outside the criteria and units without a category are not shown. As the server did
    // send matches, the guided state stays away: no title, no units and no banner.
    QTest::newRow("only outside the criteria")
        << 1 << false << QJsonArray { match(900, "OUTSIDE_CRITERIA"), match(901, nullptr) } << "" << 0 << 0
        << false;
    // The banner appears when there are partial matches and not a single exact one. With 6 exact
    // and 5 partial, two rows above, it stays hidden.
    QTest::newRow("only partial") << 1 << false << QJsonArray { match(900, "PARTIAL"), match(901, "PARTIAL") }
                                  << "" << 0 << 2 << true;
    QTest::newRow("nothing") << 1 << false << QJsonArray {} << "Aucune unité disponible ne correspond" << 0
                             << 0 << false;
}

void TestRealEstateProspectForm::matching()
{
    QFETCH(int, prospectIndex);
    QFETCH(bool, own);
    QFETCH(QJsonArray, answer);
    QFETCH(QString, title);
    QFETCH(int, exact);
    QFETCH(int, partial);
    QFETCH(bool, banner);
    const RealEstateProspect wanted = prospect(prospectIndex);
    // Prepared before the page is pushed, because opening the page is what sends the request.
    if (!own)
        m_f->server.answerWith(
            "GET", path(*wanted.id, QStringLiteral("matching-units")), Answer::json(200, answer));
    auto* page = push(std::make_unique<RealEstateMatchingUnitsPage>(*m_f->container, wanted));
    QTRY_VERIFY(page->loadState() != RealEstateMatchingUnitsPage::Load::loading);
    QCOMPARE(page->guidedTitle(), title);
    if (!title.isEmpty()) {
        QCOMPARE(page->loadState(),
            own ? RealEstateMatchingUnitsPage::Load::noRequirement
                : RealEstateMatchingUnitsPage::Load::loaded);
        QVERIFY(page->reserveButtons().isEmpty());
        return;
    }
    QCOMPARE(page->exactCount(), exact);
    QCOMPARE(page->partialCount(), partial);
    QCOMPARE(page->bannerShown(), banner);
    // Every shown unit can be reserved, so the buttons must add up to the exact and partial
    // matches, for instance 6 + 5 = 11.
    QCOMPARE(page->reserveButtons().size(), exact + partial);
    for (const RealEstateUnitMatch& shown : page->shownMatches())
        QVERIFY(shown.matchCategory == u"EXACT" || shown.matchCategory == u"PARTIAL");
    // Exact matches come before partial ones.
    if (exact > 0)
        QCOMPARE(page->shownMatches().first().matchCategory, QStringLiteral("EXACT"));
}

// A failed load keeps a fixed title that says what went wrong for the user and puts the server's
// own detail below it, not the bare status or its English title.
void TestRealEstateProspectForm::aFailedMatchingSaysWhyInWords()
{
    const RealEstateProspect wanted = prospect(1);
    m_f->server.answerWith("GET", path(*wanted.id, QStringLiteral("matching-units")),
        Answer::problem(
            500, QStringLiteral("Internal Server Error"), QStringLiteral("Moteur de rapprochement arrêté.")));
    auto* page = push(std::make_unique<RealEstateMatchingUnitsPage>(*m_f->container, wanted));
    QTRY_COMPARE(page->loadState(), RealEstateMatchingUnitsPage::Load::failed);
    QCOMPARE(page->guidedTitle(), QStringLiteral("Impossible de charger les unités compatibles."));
    QCOMPARE(page->guidedText(), QStringLiteral("Moteur de rapprochement arrêté."));
}

void TestRealEstateProspectForm::oneReservationDialogAtATime()
{
    auto* page = push(std::make_unique<RealEstateMatchingUnitsPage>(*m_f->container, prospect(1)));
    QTRY_COMPARE(page->loadState(), RealEstateMatchingUnitsPage::Load::loaded);
    // The test opens the dialog for the first unit and tries the last, so it needs two different
    // ones.
    QVERIFY(page->reserveButtons().size() >= 2);
    const int reads = requestsTo(path(*prospect(1).id, QStringLiteral("matching-units")), "GET");
    page->reserveButtons().first()->click();
    QDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialog(QStringLiteral("reservation_dialog"))));
    // While a reservation is open every reserve button is off, including those of other units.
    for (QPushButton* reserve : page->reserveButtons())
        QVERIFY(!reserve->isEnabled());
    // Asks for another unit directly, past the disabled buttons. The page must drop this request
    // and not keep it for later: the last check finds no second dialog after the first is
    // dismissed.
    fireAndForget(page->reserveUnit(page->shownMatches().last()));
    dialog->reject();
    QTRY_VERIFY(!page->unitUnderReservation());
    for (QPushButton* reserve : page->reserveButtons())
        QVERIFY(reserve->isEnabled());
    // Dismissing the dialog reserves nothing, so there is no post. The matching units aren't read
    // again either, because nothing has changed.
    QCOMPARE(requestsTo(kApi + QStringLiteral("/reservations"), "POST"), 0);
    QCOMPARE(requestsTo(path(*prospect(1).id, QStringLiteral("matching-units")), "GET"), reads);
    QVERIFY(!openDialog(QStringLiteral("reservation_dialog")));
}

void TestRealEstateProspectForm::aPageClosedUnderItsReservationDialogSendsNothing()
{
    auto* page = push(std::make_unique<RealEstateMatchingUnitsPage>(*m_f->container, prospect(1)));
    QTRY_COMPARE(page->loadState(), RealEstateMatchingUnitsPage::Load::loaded);
    const QString matching = path(*prospect(1).id, QStringLiteral("matching-units"));
    const int reads = requestsTo(matching, "GET");
    page->reserveButtons().first()->click();
    QTRY_VERIFY(openDialog(QStringLiteral("reservation_dialog")));
    // The dialog goes with the page: its wait ends while the page is being destroyed.
    m_f->navigation.setNavigator(nullptr);
    // Destroys the page while its dialog is still open. From here on the page pointer is no longer
    // valid, so the checks below use only the server and the list of open windows.
    m_window.reset();
    // Waits until no request is under way, so that the counts below also cover anything the
    // closing page might have sent.
    QVERIFY(requestsSettled(*m_f));
    QVERIFY(!openDialog(QStringLiteral("reservation_dialog")));
    QCOMPARE(requestsTo(kApi + QStringLiteral("/reservations"), "POST"), 0);
    QCOMPARE(requestsTo(matching, "GET"), reads);
}

void TestRealEstateProspectForm::viewOpensTheUnitsTabAndRefreshesOnReturn()
{
    auto* page = push(std::make_unique<RealEstateMatchingUnitsPage>(*m_f->container, prospect(1)));
    QTRY_COMPARE(page->loadState(), RealEstateMatchingUnitsPage::Load::loaded);
    const QString matching = path(*prospect(1).id, QStringLiteral("matching-units"));
    const int reads = requestsTo(matching, "GET");
    page->viewButtons().first()->click();
    RealEstateProjectDetailPage* sheet = nullptr;
    QTRY_VERIFY((sheet = qobject_cast<RealEstateProjectDetailPage*>(m_window->navigator.currentPage())));
    // The sheet must belong to the project of the unit that was clicked and open on its units, so
    // that the user doesn't have to look for the tab.
    QCOMPARE(sheet->project().id, page->shownMatches().first().unit.projectId);
    QCOMPARE(sheet->tabs()->index(), RealEstateProjectDetailPage::kUnitsTab);
    // Coming back reads the matches once more, because a unit's state may have changed on the
    // sheet. F5 then adds one further read, hence reads + 2 in the end.
    m_window->navigator.maybePop();
    QTRY_COMPARE(requestsTo(matching, "GET"), reads + 1);
    QTRY_COMPARE(page->loadState(), RealEstateMatchingUnitsPage::Load::loaded);
    QTest::keyClick(page, Qt::Key_F5);
    QTRY_COMPARE(requestsTo(matching, "GET"), reads + 2);
}

// Saves pictures of the pages in the test output folder. Nothing compares them; the test only
// fails when a page doesn't load or a file can't be written.
void TestRealEstateProspectForm::screenshots()
{
    const auto save = [](QWidget* widget, const char* name) {
        // Pending layout requests are handled before the picture is taken, otherwise it could show
        // widgets at their old places, above all after the change of language.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        return widget->grab().save(QDir(testOutputDir()).filePath(QLatin1StringView(name)));
    };
    RealEstateProspectFormPage* page = openForm(prospect(1));
    QTRY_COMPARE(page->requirementCard()->loadState(), ProspectRequirementCard::Load::loaded);
    QTRY_VERIFY(!page->activitiesList()->findChildren<ProspectActivityTile*>().isEmpty());
    QVERIFY(save(&m_window->navigator, "real_estate_prospect_form_fr.png"));
    QVERIFY(save(page->requirementCard(), "real_estate_prospect_requirement_fr.png"));
    QVERIFY(save(page->activitiesList()->parentWidget(), "real_estate_prospect_activities_fr.png"));
    // The language changes while the form is open, so the picture shows the same page turned to
    // right-to-left and not one built that way.
    applyUiLocale(QLocale(QLocale::Arabic));
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QVERIFY(save(&m_window->navigator, "real_estate_prospect_form_ar.png"));
    // Back to French before the next page is built, as its picture is meant to be in French.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
    auto* matching = push(std::make_unique<RealEstateMatchingUnitsPage>(*m_f->container, prospect(1)));
    QTRY_COMPARE(matching->loadState(), RealEstateMatchingUnitsPage::Load::loaded);
    QVERIFY(save(&m_window->navigator, "real_estate_matching_units_fr.png"));
}

// Creates the application object with the widgets support these tests need and runs the class. The
// .moc file is included below because the class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_MAIN(TestRealEstateProspectForm)
#include "test_real_estate_prospect_form.moc"
