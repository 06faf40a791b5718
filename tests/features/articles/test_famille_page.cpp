// The family list and form against the stand-in: listing and searching, who may change families,
// the holder's failed load, creating with the proposed code, editing with an uploaded picture,
// the picture's preview, deleting, and screenshots of both pages.
#include "famille_fixture.h"

#include "common/widgets/custom_button.h"
#include "common/widgets/custom_form_text_field_form.h"
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/articles/presentation/detail_famille_page.h"
#include "features/articles/presentation/famille_image_preview.h"
#include "features/articles/presentation/famille_page.h"
#include "features/articles/presentation/famille_page_providers.h"
#include "features/articles/public/famille_controller.h"
#include "features/articles/public/providers.h"
#include "standin/books/article_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "standin/routes/routes.h"
#include "support/await_task.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <optional>

// Lets an Answer travel as a column of test data through QVariant. The macro specialises a Qt
// template, so it has to stand outside the namespaces and before the column is declared.
Q_DECLARE_METATYPE(zantiro::standin::Answer)

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

const QString kFamilies = QStringLiteral("/api/categories");
const QString kNextCode = QStringLiteral("/api/categories/nextCode");
const QString kUpload = QStringLiteral("/api/uploads/images/familles");

// The family list on a navigator, as the shell shows it.
struct OpenList {
    // The window owns the page; this pointer only looks at it. It must stay declared before the
    // window, because members are initialised in that order and the window is built from it.
    FamillePage* page;
    NavigatorWindow window;

    explicit OpenList(FamilleFixture& f)
        : page(new FamillePage(*f.container))
        , window(std::unique_ptr<QWidget>(page))
    {
    }
    // Needs a built list, since page->list() is dereferenced; call shows() in a wait first.
    ListProbe probe() const { return ListProbe { *page->list() }; }
    // False both while the list is not built yet and when it lacks the code, so a wait on it
    // covers the two cases.
    bool shows(const QString& code) const { return page->list() && probe().rowOf(code) >= 0; }
    QToolButton* rowAction(const QString& code, const char* name) const
    {
        // Null when the row has no such button, which is how a user without rights sees it. The
        // code must already be listed.
        return probe().row(probe().rowOf(code))->findChild<QToolButton*>(name);
    }
    DetailFamillePage* form() const
    {
        // Null while anything other than a family form is on top of the navigator.
        return qobject_cast<DetailFamillePage*>(window.navigator.currentPage());
    }
    // The list's add button once it may be pressed: the list is built when its first page is read,
    // which may come after the user's rights.
    QWidget* addButton() const
    {
        // Null until the button exists, is shown within the page and is enabled, so one wait
        // covers the three conditions.
        auto* add = page->findChild<QWidget*>("generic_list_add");
        return add && add->isVisibleTo(page) && add->isEnabled() ? add : nullptr;
    }
};

// A dialog that was closed may still be among the window's children under the same name when
// another opens, so the search goes through all of them and keeps the visible one. Null means that
// none is open.
QDialog* shownDeleteDialog(QWidget* page)
{
    for (QDialog* dialog : page->window()->findChildren<QDialog*>("famille_delete_dialog")) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Only presses the button. The outcome arrives through the event loop, so callers wait for a
// request, a message or a change of page.
void clickSave(DetailFamillePage* form) { QTest::mouseClick(form->editPage()->saveButton(), Qt::LeftButton); }

} // namespace

class TestFamillePage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        // The expected texts, such as "Oui" or "Champ requis", are French, so the locale is fixed
        // whatever the machine uses.
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        m_f = std::make_unique<FamilleFixture>();
        // Set back for each data row, since cleanup() tolerates this many unanswered requests.
        m_cut = 0;
    }
    // No request outlives its fixture, but those a fault cut on purpose.
    void cleanup()
    {
        // A request keeps status 0 until it is answered, and one cut by a reset keeps it for good.
        // With one reset in a test m_cut is 1, so the wait ends when a single 0 is left; a second
        // one means that a request is still running.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::count_if(m_f->server.requests(), [](const auto& r) { return r.status == 0; })
                <= m_cut;
        });
        // Gives replies that have already arrived their turn while the objects waiting for them
        // still exist.
        QCoreApplication::processEvents();
        m_f.reset();
        // Checked last because a failing QVERIFY returns at once: the fixture has to be gone
        // before that.
        QVERIFY(settled);
    }
    void listsActiveAndInactiveFamiliesAndSearchesOnTheServer();
    void onlyManagersMayChangeFamilies_data();
    void onlyManagersMayChangeFamilies();
    void aFailedHolderLoadShowsItsErrorUntilALoadSucceeds();
    void typingStartsWithTheLabel_data();
    void typingStartsWithTheLabel();
    void createsWithTheProposedCodeAndIdZero();
    void aCodeTypedBeforeTheAnswerStaysAndGenerateOverwritesIt();
    void aFailedNextCodeIsShownAndTheFieldStaysEmpty_data();
    void aFailedNextCodeIsShownAndTheFieldStaysEmpty();
    void blankCodeOrNameSendsNothing();
    void aNewFamilyRetypedAfterALostAnswerIsMadeOnce_data();
    void aNewFamilyRetypedAfterALostAnswerIsMadeOnce();
    void aStoredFamilyEditedAfterALostAnswerHoldsWhatWasTyped_data();
    void aStoredFamilyEditedAfterALostAnswerHoldsWhatWasTyped();
    void editsWithAnUploadedPicture();
    void aFailedOrCancelledUploadKeepsTheUrl_data();
    void aFailedOrCancelledUploadKeepsTheUrl();
    void aLostUploadPickedAgainKeepsOneImage_data();
    void aLostUploadPickedAgainKeepsOneImage();
    void thePreviewShowsItsFailureText_data();
    void thePreviewShowsItsFailureText();
    void cancellingTheDeletionSendsNothing();
    void aRefusedDeletionIsShownAndTheListStays();
    void aConfirmedDeletionReloadsTheList();
    void aLostDeletionEndsOnTheFamilyGone_data();
    void aLostDeletionEndsOnTheFamilyGone();
    void savesScreenshots();

private:
    std::unique_ptr<FamilleFixture> m_f;
    qsizetype m_cut = 0; // requests a `reset` fault leaves unanswered
};

void TestFamillePage::listsActiveAndInactiveFamiliesAndSearchesOnTheServer()
{
    // Makes the second family inactive in the server's own data, before the list opens, so the
    // first read already carries it.
    m_f->server.book<standin::ArticleBook>()
        .catalogue(standin::demo::companyCode.toString())
        .families[1]
        .active
        = false;
    OpenList open(*m_f);
    QTRY_VERIFY(open.shows(QStringLiteral("FAM001")));
    QCOMPARE(open.page->list()->items().size(), 12);
    // The cells are code, name and active state; an inactive family stays listed and reads "Non".
    QCOMPARE(open.probe().cells(open.probe().rowOf(QStringLiteral("FAM001"))),
        (QStringList { "FAM001", "Boissons", "Oui" }));
    QCOMPARE(open.probe().cells(open.probe().rowOf(QStringLiteral("FAM002"))),
        (QStringList { "FAM002", "Épicerie", "Non" }));
    // The holder's page, then the list's own, both through the paged search with an empty body.
    QCOMPARE(m_f->listLoads().size(), 2);
    QCOMPARE(m_f->listLoads().last().rawQuery, QStringLiteral("page=0&size=20"));
    QCOMPARE(m_f->listLoads().last().json(), QJsonDocument(QJsonObject {}));

    // "lait" occurs in the name "Produits laitiers", not in a code, so the result shows that names
    // are searched too.
    open.probe().type(QStringLiteral("lait"));
    // The request leaves only when the fixture's clock has moved; without this line the wait below
    // would run out.
    m_f->scheduler.advance(1s);
    QTRY_COMPARE(m_f->requests(kFamilies + QStringLiteral("/searchByCodeOrName"), "GET").size(), 1);
    // The text comes first and the page starts again at 0, in the same size as the plain listing.
    QCOMPARE(m_f->requests(kFamilies + QStringLiteral("/searchByCodeOrName")).first().rawQuery,
        QStringLiteral("value=lait&page=0&size=20"));
    QTRY_COMPARE(open.page->list()->items().size(), 1);
    QCOMPARE(open.page->list()->items().first().name, QStringLiteral("Produits laitiers"));
}

void TestFamillePage::onlyManagersMayChangeFamilies_data()
{
    QTest::addColumn<bool>("cashier");
    QTest::newRow("administrator") << false;
    QTest::newRow("cashier, who may only look products up") << true;
}

void TestFamillePage::onlyManagersMayChangeFamilies()
{
    QFETCH(bool, cashier);
    // The session has to change before the page is built, as the page reads the user's rights when
    // it opens.
    if (cashier)
        m_f->signInAs(standin::demo::cashierUser.toString(), { QStringLiteral("ROLE_CASHIER") });
    OpenList open(*m_f);
    QTRY_VERIFY(open.shows(QStringLiteral("FAM001")));
    // canManage() is also false before the rights are known. Without waiting for the answer, the
    // cashier's row would pass on that initial value and prove nothing.
    QTRY_COMPARE(m_f->requests(QStringLiteral("/api/me/context")).size(), 1);
    QTRY_VERIFY(m_f->requests(QStringLiteral("/api/me/context")).first().status != 0);
    QCoreApplication::processEvents();
    QTRY_COMPARE(open.page->canManage(), !cashier);
    auto* add = open.page->findChild<QWidget*>("generic_list_add");
    QCOMPARE(add && add->isVisibleTo(open.page), !cashier);
    // The row buttons are not merely hidden from a cashier: they are absent, and rowAction() gives
    // null.
    QCOMPARE(bool(open.rowAction(QStringLiteral("FAM001"), "generic_row_edit")), !cashier);
    QCOMPARE(bool(open.rowAction(QStringLiteral("FAM001"), "generic_row_delete")), !cashier);
}

void TestFamillePage::aFailedHolderLoadShowsItsErrorUntilALoadSucceeds()
{
    // In place before the page opens, because the holder makes its first load then.
    m_f->server.answerWith("POST", kFamilies + QStringLiteral("/search"),
        standin::Answer::problem(500, "Internal Server Error", "Panne"));
    OpenList open(*m_f);
    QTRY_COMPARE(open.page->errorText(), QStringLiteral("Erreur : Panne"));
    // The list is built only after the holder has loaded a page, so a failed load leaves the error
    // text alone on the page.
    QVERIFY(!open.page->list());

    standin::registerFamilyRoutes(m_f->server);
    // Counted after the failed attempts, so the comparison at the end sees only the loads of the
    // recovery.
    const qsizetype loads = m_f->listLoads().size();
    m_f->controller()->loadPage();
    QTRY_VERIFY(open.shows(QStringLiteral("FAM012")));
    QCOMPARE(open.page->errorText(), QString());
    QCOMPARE(m_f->listLoads().size(), loads + 2); // the holder's page, then the new list's
}

void TestFamillePage::createsWithTheProposedCodeAndIdZero()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.shows(QStringLiteral("FAM001")));
    QTRY_VERIFY(open.page->canManage());
    QTRY_VERIFY(open.addButton());
    QTest::mouseClick(open.addButton(), Qt::LeftButton);
    DetailFamillePage* form = open.form();
    QVERIFY(form);
    QCOMPARE(form->editPage()->findChild<QLabel*>("generic_edit_title")->text(),
        QStringLiteral("Ajouter une famille"));
    // A new family has the generate button; the form of a stored one gives null here.
    QVERIFY(form->generateCodeButton());
    QVERIFY(form->activeSwitch()->isChecked());
    QCOMPARE(form->activeSwitch()->text(), QStringLiteral("Actif"));
    QTRY_COMPARE(form->codeField()->text(), QStringLiteral("FAM013"));
    QVERIFY(!form->isGeneratingCode());
    // With no picture address there is nothing to show, so the preview is hidden rather than
    // empty.
    QVERIFY(form->preview()->isHidden());

    // The blanks on both sides must not reach the server: the name checked in the request is
    // "Épices".
    QTest::keyClicks(form->nameField()->lineEdit(), QStringLiteral("  Épices  "));
    const qsizetype loads = m_f->listLoads().size();
    clickSave(form);
    QTRY_COMPARE(m_f->requests(kFamilies, "POST").size(), 1);
    const QJsonObject sent = m_f->requests(kFamilies, "POST").first().jsonObject();
    // The default of -1 makes a missing id fail, where a default of 0 would let it pass.
    QCOMPARE(sent.value("id").toInteger(-1), 0);
    QCOMPARE(sent.value("code").toString(), QStringLiteral("FAM013"));
    QCOMPARE(sent.value("name").toString(), QStringLiteral("Épices"));
    QCOMPARE(sent.value("active"), QJsonValue(true));
    // isNull() is false for a missing key, so the field must be sent and hold an explicit null.
    QVERIFY(sent.value("imageUrl").isNull());

    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Enregistrement effectué avec succès"));
    QTRY_COMPARE(open.window.navigator.currentPage(), open.page);
    // The holder reloads after its write and again for the list's callback; then the list itself.
    QTRY_COMPARE(m_f->container->read(familleReloadTriggerProvider), 1);
    // Three loads for one creation: two by the holder and one by the list. Fewer would mean that
    // one of them still shows the old page.
    QTRY_COMPARE(m_f->listLoads().size(), loads + 3);
    QTRY_VERIFY(open.shows(QStringLiteral("FAM013")));
}

// Opened, new or stored, the form gives the keyboard to the label, drawn with the focus edge while
// the code at rest keeps the resting one.
void TestFamillePage::typingStartsWithTheLabel_data()
{
    QTest::addColumn<bool>("stored");
    QTest::newRow("new") << false;
    QTest::newRow("stored") << true;
}

void TestFamillePage::typingStartsWithTheLabel()
{
    QFETCH(bool, stored);
    const std::optional<Famille> famille = stored
        ? std::optional(Famille { 4, QStringLiteral("FAM004"), QStringLiteral("Boulangerie"), true, {} })
        : std::nullopt;
    // The navigator takes ownership at the push below; the plain pointer stays valid because
    // nothing closes the form in this test.
    auto* form = new DetailFamillePage(*m_f->container, famille, [] {});
    NavigatorWindow window(std::make_unique<QWidget>());
    window.navigator.push(std::unique_ptr<QWidget>(form));
    // Qt gives the keyboard focus only within an active window, so the focus check has to wait for
    // the activation.
    window.navigator.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.navigator));
    QTRY_COMPARE(QApplication::focusWidget(), form->nameField()->lineEdit());
    // The code field must be at rest when its colours are read; for a new family it waits for the
    // proposed code first.
    QTRY_VERIFY(!form->isGeneratingCode());
    const AppColors& colors = AppTheme::colors();
    const auto frameOf = [](CustomFormTextFieldForm* field) {
        return field->findChild<QWidget*>(QStringLiteral("formFieldFrame"));
    };
    // The two depths tell the frames apart: the focused one has the primary colour at 0 and at 1,
    // the resting one has its border colour at 0 and is already the plain surface at 1.
    QCOMPARE(topEdge(frameOf(form->nameField()), 0), colors.primary);
    QCOMPARE(topEdge(frameOf(form->nameField()), 1), colors.primary);
    QCOMPARE(topEdge(frameOf(form->codeField()), 0), colors.fieldBorder);
    QCOMPARE(topEdge(frameOf(form->codeField()), 1), colors.surface);
}

void TestFamillePage::aCodeTypedBeforeTheAnswerStaysAndGenerateOverwritesIt()
{
    // Held before the form is built, because the form asks for a code as it opens.
    m_f->server.holdAnswers("GET", kNextCode);
    NavigatorWindow window(std::make_unique<DetailFamillePage>(*m_f->container, std::nullopt, [] {}));
    auto* form = qobject_cast<DetailFamillePage*>(window.navigator.currentPage());
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    QVERIFY(form->isGeneratingCode());
    // The button is away while a code is on its way, which keeps a second request from being
    // started beside it.
    QVERIFY(form->generateCodeButton()->isHidden());
    // Typed while the answer is held, which is the only moment at which the two can compete.
    QTest::keyClicks(form->codeField()->lineEdit(), QStringLiteral("MANUEL"));
    // releaseHeld() returns how many answers it let go; 1 confirms that the form's request was the
    // one waiting.
    QCOMPARE(m_f->server.releaseHeld(standin::Answer::json(200, QJsonValue(QStringLiteral("FAM013")))), 1);
    QTRY_VERIFY(!form->isGeneratingCode());
    // The proposal fills an untouched field only. FAM013 has arrived by now, and the typed code is
    // still there.
    QCOMPARE(form->codeField()->text(), QStringLiteral("MANUEL"));
    QVERIFY(form->generateCodeButton()->isVisibleTo(form));
    // The widget and the values that the edit page collects are checked separately, since a field
    // could show one code while another is saved.
    QCOMPARE(form->editPage()->fieldValues().value("code").toString(), QStringLiteral("MANUEL"));

    // The holding route has to go before the usual ones are registered, so that the next request
    // is answered at once.
    m_f->server.removeRoute("GET", kNextCode);
    standin::registerFamilyRoutes(m_f->server);
    // An explicit press is a request for a new code, so this time the answer replaces what was
    // typed.
    QTest::mouseClick(form->generateCodeButton(), Qt::LeftButton);
    QTRY_COMPARE(form->codeField()->text(), QStringLiteral("FAM013"));
    QCOMPARE(form->editPage()->fieldValues().value("code").toString(), QStringLiteral("FAM013"));
    QTRY_COMPARE(shownSnackbar(form), QStringLiteral("Code généré : FAM013"));
    QTRY_VERIFY(form->nameField()->lineEdit()->hasFocus());
    // One request came from opening the form and one from the button; typing a code caused none.
    QCOMPARE(m_f->requests(kNextCode).size(), 2);
}

void TestFamillePage::aFailedNextCodeIsShownAndTheFieldStaysEmpty_data()
{
    QTest::addColumn<standin::Answer>("answer");
    QTest::addColumn<QString>("message");
    // When the server gives a detail, the user reads it as it stands.
    QTest::newRow("refused with a detail") << standin::Answer::problem(503, "Service Unavailable",
        "Numérotation indisponible") << QStringLiteral("Numérotation indisponible");
    // A success with an empty string is treated as a failure, so no blank code is put into the
    // form as if it were valid.
    QTest::newRow("an empty quoted code") << standin::Answer::json(200, QJsonValue(QString()))
                                          << QStringLiteral("Le serveur a renvoyé un code vide.");
    // This answer has a title but no detail. The title is not shown; the form falls back to its
    // own text.
    QTest::newRow("a failure without detail") << standin::Answer::json(500,
        QJsonObject { { "title", "Panne" } }) << QStringLiteral("Erreur lors de la génération du code.");
}

void TestFamillePage::aFailedNextCodeIsShownAndTheFieldStaysEmpty()
{
    QFETCH(standin::Answer, answer);
    QFETCH(QString, message);
    m_f->server.answerWith("GET", kNextCode, answer);
    NavigatorWindow window(std::make_unique<DetailFamillePage>(*m_f->container, std::nullopt, [] {}));
    auto* form = qobject_cast<DetailFamillePage*>(window.navigator.currentPage());
    QTRY_COMPARE(shownSnackbar(form), message);
    QVERIFY(!form->isGeneratingCode());
    QCOMPARE(form->codeField()->text(), QString());
    // The button is back after the failure, so the user can ask again or type a code.
    QVERIFY(form->generateCodeButton()->isVisibleTo(form));
}

void TestFamillePage::blankCodeOrNameSendsNothing()
{
    NavigatorWindow window(std::make_unique<DetailFamillePage>(*m_f->container, std::nullopt, [] {}));
    auto* form = qobject_cast<DetailFamillePage*>(window.navigator.currentPage());
    QTRY_COMPARE(form->codeField()->text(), QStringLiteral("FAM013"));
    // With the proposal selected, the typed blanks replace it. Without this line they would follow
    // FAM013 and the code would still be valid.
    form->codeField()->lineEdit()->selectAll();
    QTest::keyClicks(form->codeField()->lineEdit(), QStringLiteral("   "));
    clickSave(form);
    // Checked without waiting: the form validates during the click, before it sends anything.
    QCOMPARE(form->codeField()->errorText(), QStringLiteral("Champ requis"));
    QCOMPARE(form->nameField()->errorText(), QStringLiteral("Champ requis"));
    // A turn of the event loop gives a request that was wrongly queued its chance to show before
    // none is counted.
    QCoreApplication::processEvents();
    QVERIFY(m_f->requests(kFamilies, "POST").isEmpty());
    QCOMPARE(window.navigator.currentPage(), form);
}

void TestFamillePage::aNewFamilyRetypedAfterALostAnswerIsMadeOnce_data()
{
    QTest::addColumn<QStringList>("faults"); // words of Fault::parse, in force from the first press
    QTest::addColumn<bool>("firstCloses"); // the first press ends saved
    QTest::addColumn<bool>("retyped"); // the name changed before the second press
    QTest::addColumn<int>("posts");
    QTest::addColumn<int>("puts");

    // Both ways of learning the outcome fail: the creation gets no answer, and the search that
    // would find the family by its code gets a 502.
    const QStringList unread { "POST /api/categories reset",
        "GET /api/categories/searchByCodeOrName status=502" };
    // Reading back finds FAM013 on the server, so the first press already ends as saved, with one
    // POST and no second press.
    QTest::newRow("reset, found by reading back")
        << QStringList { "POST /api/categories reset" } << true << false << 1 << 0;
    QTest::newRow("reset and unread, the same body again") << unread << false << false << 2 << 0;
    // The creation goes again as first sent, then the name typed since as its update.
    QTest::newRow("reset and unread, then retyped") << unread << false << true << 2 << 1;
    // Here nothing was stored by the first press. The second creates the family as "Épices", then
    // its update makes it "Épices douces": two POSTs and one PUT in all.
    QTest::newRow("a 503 before the write, then retyped")
        << QStringList { "POST /api/categories status=503" } << false << true << 2 << 1;
    QTest::newRow("unread, a 409 on the retry, then retyped")
        << (unread + QStringList { "POST /api/categories status=409" }) << false << true << 2 << 1;
    // The id is 13 because the 12 demo families come before it. The lost answer of the update must
    // not lead to a second PUT.
    QTest::newRow("unread, then retyped and the update's answer lost too")
        << (unread + QStringList { "PUT /api/categories/13 reset" }) << false << true << 2 << 1;
}

// A new family whose creation stayed unconfirmed is made once, under the first press's key, and
// the name typed after goes to it as its update: the server ends holding one family, as last typed.
void TestFamillePage::aNewFamilyRetypedAfterALostAnswerIsMadeOnce()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, firstCloses);
    QFETCH(bool, retyped);
    QFETCH(int, posts);
    QFETCH(int, puts);
    OpenList open(*m_f);
    QTRY_VERIFY(open.page->canManage());
    QTRY_VERIFY(open.addButton());
    QTest::mouseClick(open.addButton(), Qt::LeftButton);
    // A saved form leaves the navigator and may be deleted during a wait; the QPointer turns null
    // then, where a plain pointer would dangle.
    const QPointer<DetailFamillePage> form = open.form();
    QVERIFY(form);
    QTRY_COMPARE(form->codeField()->text(), QStringLiteral("FAM013"));
    QTest::keyClicks(form->nameField()->lineEdit(), QStringLiteral("Épices"));
    // Added only now that the form is open and has its code, so the faults meet the save and not
    // the opening.
    for (const QString& words : faults) {
        m_f->server.faults().add(*standin::Fault::parse(words));
        // A reset request never gets a status, so cleanup() must be told to expect it.
        m_cut += words.endsWith(QLatin1StringView(" reset")) ? 1 : 0;
    }
    clickSave(form);
    if (!firstCloses) {
        // The message must invite another try, because the form cannot tell whether the family was
        // created.
        QTRY_VERIFY(shownSnackbar(open.page).contains(QStringLiteral("réessayez")));
        // The second press has to wait until the first save has ended and the form accepts one
        // again.
        QTRY_VERIFY(form && !form->editPage()->isSaving());
        if (retyped)
            QTest::keyClicks(form->nameField()->lineEdit(), QStringLiteral(" douces"));
        clickSave(form);
    }
    QTRY_COMPARE(open.window.navigator.currentPage(), open.page);
    QCOMPARE(shownSnackbar(open.page), QStringLiteral("Enregistrement effectué avec succès"));
    const QList<standin::StandinFamily> stored
        = m_f->server.book<standin::ArticleBook>().catalogue(standin::demo::companyCode.toString()).families;
    // Exactly one, whatever the number of POSTs: a second family with this code would mean that
    // the retry was taken for a new creation.
    QCOMPARE(std::ranges::count(stored, QStringLiteral("FAM013"), &standin::StandinFamily::code), 1);
    const auto made = std::ranges::find(stored, QStringLiteral("FAM013"), &standin::StandinFamily::code);
    QCOMPARE(made->name, retyped ? QStringLiteral("Épices douces") : QStringLiteral("Épices"));
    const QList<standin::HttpRequest> sent = m_f->requests(kFamilies, "POST");
    QCOMPARE(sent.size(), posts);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // The key belongs to the creation, not to the press. The server can recognise the second POST
    // as the first one only if the key is the same.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    // Holds for the retyped rows too: the second POST repeats "Épices", and "Épices douces"
    // travels in the PUT.
    QCOMPARE(sent.last().jsonObject().value("name").toString(), QStringLiteral("Épices"));
    const QList<standin::HttpRequest> updates = m_f->requests(kFamilies + QStringLiteral("/13"), "PUT");
    QCOMPARE(updates.size(), puts);
    // The update is another write with another body, so it needs a key of its own.
    if (puts)
        QVERIFY(updates.first().header("Idempotency-Key") != sent.first().header("Idempotency-Key"));
    // The creation went again byte for byte under its key; never another body under it.
    QCOMPARE(sent.last().body, sent.first().body);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestFamillePage::aStoredFamilyEditedAfterALostAnswerHoldsWhatWasTyped_data()
{
    QTest::addColumn<QStringList>("faults"); // in force from the first press
    QTest::addColumn<bool>("firstCloses");
    QTest::addColumn<QString>("change"); // before the second press: "name", "picture" or none
    QTest::addColumn<int>("puts");
    QTest::addColumn<int>("keys"); // the keys those PUTs went under

    const QString put = QStringLiteral("PUT /api/categories/3");
    const QString read = QStringLiteral("GET /api/categories/searchByCodeOrName status=500");
    // The search by code shows the new name already stored, so the single PUT is enough and the
    // form closes.
    QTest::newRow("reset, found by reading back")
        << QStringList { put + " reset" } << true << QString() << 1 << 1;
    QTest::newRow("reset and unread, the same body again")
        << QStringList { put + " reset", read } << false << QString() << 2 << 1;
    // The body first sent goes again under its key, then what was typed since as the next update.
    QTest::newRow("reset and unread, then retyped")
        << QStringList { put + " reset", read } << false << QStringLiteral("name") << 3 << 2;
    // Three PUTs under two keys: "Fromages" refused, "Fromages" again under the same key, then
    // "Fromages fins" under a new one.
    QTest::newRow("a 503 before the write, then retyped")
        << QStringList { put + " status=503" } << false << QStringLiteral("name") << 3 << 2;
    // The family read back still holds its old picture: not taken for the save of the new one.
    QTest::newRow("a 503 with a new picture, its twin of the old one not taken")
        << QStringList { put + " status=503" } << false << QStringLiteral("samePicture") << 2 << 1;
}

// A stored family whose update's answer was lost, then edited again: the server ends holding what
// was typed last, every body under its own key, and no changed body under a used key.
void TestFamillePage::aStoredFamilyEditedAfterALostAnswerHoldsWhatWasTyped()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, firstCloses);
    QFETCH(QString, change);
    QFETCH(int, puts);
    QFETCH(int, keys);
    // A copy taken before any change, so the original name is still at hand when the result is
    // compared.
    const standin::StandinFamily stored = m_f->server.book<standin::ArticleBook>()
                                              .catalogue(standin::demo::companyCode.toString())
                                              .families[2];
    QCOMPARE(stored.id, 3);
    const Famille famille { stored.id, stored.code, stored.name, stored.active, std::nullopt };
    NavigatorWindow window(std::make_unique<QWidget>());
    window.navigator.push(std::make_unique<DetailFamillePage>(*m_f->container, famille, [] {}));
    const QPointer<DetailFamillePage> form = qobject_cast<DetailFamillePage*>(window.navigator.currentPage());
    QVERIFY(form);
    // In this case only the picture changes. The name stays equal to the stored one, so a
    // comparison by name alone would wrongly find the family saved.
    const bool picture = change == u"samePicture";
    if (picture) {
        m_f->picker.next = PickedFile { QStringLiteral("lait.png"), pngBytes() };
        QTest::mouseClick(form->uploadButton(), Qt::LeftButton);
        // The upload must be over before the faults are added and the save is pressed, or the save
        // would go out without the new address.
        QTRY_COMPARE(shownSnackbar(form), QStringLiteral("Image enregistrée."));
    } else {
        // The field opens with the stored name; cleared first, it ends as "Fromages" and not as an
        // addition to the old name.
        form->nameField()->lineEdit()->clear();
        QTest::keyClicks(form->nameField()->lineEdit(), QStringLiteral("Fromages"));
    }
    for (const QString& words : faults) {
        m_f->server.faults().add(*standin::Fault::parse(words));
        m_cut += words.endsWith(QLatin1StringView(" reset")) ? 1 : 0;
    }
    clickSave(form);
    if (!firstCloses) {
        QTRY_VERIFY2(
            shownSnackbar(form).contains(QStringLiteral("réessayez")), qPrintable(shownSnackbar(form)));
        QTRY_VERIFY(form && !form->editPage()->isSaving());
        // An unconfirmed save keeps the form open, with what was typed still in it.
        QVERIFY(window.navigator.currentPage() == form);
        if (change == u"name")
            QTest::keyClicks(form->nameField()->lineEdit(), QStringLiteral(" fins"));
        clickSave(form);
    }
    // Saved, the form is popped. If it has been deleted too, the QPointer is null and still
    // differs from the page left on the navigator.
    QTRY_VERIFY(window.navigator.currentPage() != form);
    const standin::StandinFamily held = m_f->server.book<standin::ArticleBook>()
                                            .catalogue(standin::demo::companyCode.toString())
                                            .families[2];
    // With a picture the name must be untouched; otherwise it is the last text typed, " fins"
    // included when the name was changed again.
    QCOMPARE(held.name,
        picture                 ? stored.name
            : change == u"name" ? QStringLiteral("Fromages fins")
                                : QStringLiteral("Fromages"));
    QCOMPARE(held.imageUrl, picture ? QStringLiteral("/uploads/images/familles/1-lait.png") : QString());
    const QList<standin::HttpRequest> updates = m_f->requests(kFamilies + QStringLiteral("/3"), "PUT");
    QCOMPARE(updates.size(), puts);
    // Maps each key to the body it was first seen with. For the sequence K1 "Fromages", K1
    // "Fromages", K2 "Fromages fins" the loop passes and leaves two entries, which is the expected
    // number of keys.
    QHash<QByteArray, QByteArray> bodies;
    for (const standin::HttpRequest& update : updates) {
        const QByteArray key = update.header("Idempotency-Key");
        QVERIFY(!key.isEmpty());
        // A key seen before must come with the very same body; the key is printed when it does
        // not.
        QVERIFY2(!bodies.contains(key) || bodies.value(key) == update.body, key.constData());
        bodies.insert(key, update.body);
    }
    QCOMPARE(bodies.size(), keys);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestFamillePage::editsWithAnUploadedPicture()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.shows(QStringLiteral("FAM003")));
    QTRY_VERIFY(open.page->canManage());
    QTest::mouseClick(open.rowAction(QStringLiteral("FAM003"), "generic_row_edit"), Qt::LeftButton);
    DetailFamillePage* form = open.form();
    QVERIFY(form);
    QCOMPARE(form->editPage()->findChild<QLabel*>("generic_edit_title")->text(),
        QStringLiteral("Modifier la famille"));
    // A stored family keeps its code unless the user edits it, so the form offers no generated one
    // and the pointer is null.
    QVERIFY(!form->generateCodeButton());
    QCOMPARE(form->codeField()->text(), QStringLiteral("FAM003"));
    QCOMPARE(form->nameField()->text(), QStringLiteral("Produits laitiers"));
    // The address can be changed only through an upload, never typed.
    QVERIFY(form->imageUrlField()->isReadOnly());

    m_f->picker.next = PickedFile { QStringLiteral("lait.png"), pngBytes() };
    QTest::mouseClick(form->uploadButton(), Qt::LeftButton);
    // The field is read after this message, because the address is known only once the upload has
    // been answered.
    QTRY_COMPARE(shownSnackbar(form), QStringLiteral("Image enregistrée."));
    const QString stored = QStringLiteral("/uploads/images/familles/1-lait.png");
    QCOMPARE(form->imageUrlField()->text(), stored);
    QVERIFY(!form->isUploadingImage());
    QVERIFY(form->uploadButton()->isVisibleTo(form));
    // A stored path is shown through the API base URL.
    QCOMPARE(form->preview()->url(), m_f->server.baseUrl().toString() + stored);
    // The address is set at once but the picture is fetched by another request, hence the separate
    // wait.
    QTRY_VERIFY(form->preview()->hasPicture());
    QCOMPARE(form->preview()->failureText(), QString());
    QVERIFY(m_f->requests(kFamilies + QStringLiteral("/3"), "PUT").isEmpty()); // stored on save only

    QCheckBox* active = form->activeSwitch();
    QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(8, active->height() / 2)); // on its box
    QVERIFY(!active->isChecked());
    clickSave(form);
    QTRY_COMPARE(m_f->requests(kFamilies + QStringLiteral("/3"), "PUT").size(), 1);
    const QJsonObject sent = m_f->requests(kFamilies + QStringLiteral("/3"), "PUT").first().jsonObject();
    QCOMPARE(sent.value("id").toInteger(), 3);
    QCOMPARE(sent.value("code").toString(), QStringLiteral("FAM003"));
    QCOMPARE(sent.value("active"), QJsonValue(false));
    // The family keeps the path as the server gave it; the base URL is added for display only and
    // must not be stored.
    QCOMPARE(sent.value("imageUrl").toString(), stored);
    QTRY_COMPARE(open.window.navigator.currentPage(), open.page);
    QTRY_COMPARE(m_f->container->read(familleReloadTriggerProvider), 1);
    // The third cell is the active state. It turns to "Non" only when the list has read the server
    // again after the save.
    QTRY_COMPARE(
        open.probe().cells(open.probe().rowOf(QStringLiteral("FAM003"))).value(2), QStringLiteral("Non"));
}

void TestFamillePage::aFailedOrCancelledUploadKeepsTheUrl_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("readFailure");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("messageStart");
    // Closing the file dialog is not an error: an empty expected text means that no message is
    // awaited.
    QTest::newRow("cancelled") << true << QString() << false << QString();
    // The picker itself fails here, so the upload route must see no request.
    QTest::newRow("unreadable file") << false << QStringLiteral("Lecture impossible") << false
                                     << QStringLiteral("Erreur upload image: Lecture impossible");
    QTest::newRow("refused by the server")
        << false << QString() << true << QStringLiteral("Erreur upload image: Trop gros");
}

void TestFamillePage::aFailedOrCancelledUploadKeepsTheUrl()
{
    QFETCH(bool, cancelled);
    QFETCH(QString, readFailure);
    QFETCH(bool, refused);
    QFETCH(QString, messageStart);
    // For a cancelled choice the picker is left without a file, which stands for a dialog closed
    // with nothing chosen.
    if (!cancelled)
        m_f->picker.next = PickedFile { QStringLiteral("a.png"), pngBytes() };
    if (!readFailure.isEmpty())
        m_f->picker.failure = readFailure;
    if (refused)
        m_f->server.answerWith(
            "POST", kUpload, standin::Answer::problem(413, "Payload Too Large", "Trop gros"));
    // The family already has a picture, so a field that was wrongly cleared or overwritten would
    // show.
    const Famille famille { 4, QStringLiteral("FAM004"), QStringLiteral("Boulangerie"), true,
        QStringLiteral("/uploads/images/familles/ancienne.png") };
    NavigatorWindow window(std::make_unique<DetailFamillePage>(*m_f->container, famille, [] {}));
    auto* form = qobject_cast<DetailFamillePage*>(window.navigator.currentPage());
    QTRY_VERIFY(!form->preview()->isLoading()); // no answer outlives the test
    QTest::mouseClick(form->uploadButton(), Qt::LeftButton);
    // Shows that the picker was really opened; without it the cancelled row would pass even if the
    // button did nothing.
    QTRY_COMPARE(m_f->picker.asked, 1);
    if (refused)
        QTRY_COMPARE(m_f->requests(kUpload, "POST").size(), 1);
    if (!messageStart.isEmpty())
        QTRY_VERIFY2(shownSnackbar(form).startsWith(messageStart), qPrintable(shownSnackbar(form)));
    QCoreApplication::processEvents();
    // Only the refused row gets as far as the server; the other two end before anything is sent.
    QCOMPARE(m_f->requests(kUpload, "POST").size(), refused ? 1 : 0);
    QCOMPARE(form->imageUrlField()->text(), *famille.imageUrl);
    QVERIFY(!form->isUploadingImage());
    QVERIFY(form->uploadButton()->isVisibleTo(form));
}

void TestFamillePage::aLostUploadPickedAgainKeepsOneImage_data()
{
    QTest::addColumn<QString>("fault"); // on the first upload
    QTest::addColumn<bool>("sameFile"); // the file picked again
    QTest::addColumn<bool>("replace"); // another file: the answer to "La remplacer par … ?"
    QTest::addColumn<QString>("kept"); // the address the field ends with
    const QString reset = QStringLiteral("POST %1 reset").arg(kUpload);
    const QString refused = QStringLiteral("POST %1 status=503").arg(kUpload);
    QTest::newRow("reset, the same file again") << reset << true << false << QStringLiteral("1-pain.png");
    QTest::newRow("a 503 before the upload, the same file again")
        << refused << true << false << QStringLiteral("1-pain.png");
    // The first file is settled before the second goes: sent again under its key, it is the one
    // stored, and the user says which picture the family takes.
    QTest::newRow("reset, another file then, the first kept")
        << reset << false << false << QStringLiteral("1-pain.png");
    QTest::newRow("reset, another file then, replaced")
        << reset << false << true << QStringLiteral("2-croissant.png");
    QTest::newRow("a 503 before the upload, another file then, the first kept")
        << refused << false << false << QStringLiteral("1-pain.png");
}

// An upload whose answer was lost says so and keeps the old address; picking the same file again
// sends it under the same key, so the server keeps one copy and the field takes its address.
// Another file first settles the one sent under that key, never another body under it.
void TestFamillePage::aLostUploadPickedAgainKeepsOneImage()
{
    QFETCH(QString, fault);
    QFETCH(bool, sameFile);
    QFETCH(bool, replace);
    QFETCH(QString, kept);
    // The reset upload stays without a status, and cleanup() must allow for it.
    m_cut += fault.endsWith(QLatin1StringView(" reset")) ? 1 : 0;
    const Famille famille { 4, QStringLiteral("FAM004"), QStringLiteral("Boulangerie"), true,
        QStringLiteral("/uploads/images/familles/ancienne.png") };
    NavigatorWindow window(std::make_unique<DetailFamillePage>(*m_f->container, famille, [] {}));
    auto* form = qobject_cast<DetailFamillePage*>(window.navigator.currentPage());
    QTRY_VERIFY(!form->preview()->isLoading());
    // Added after the preview has finished, so that the old picture's own request is out of the
    // way.
    m_f->server.faults().add(*standin::Fault::parse(fault));
    m_f->picker.next = PickedFile { QStringLiteral("pain.png"), pngBytes() };
    QTest::mouseClick(form->uploadButton(), Qt::LeftButton);
    QTRY_VERIFY2(shownSnackbar(form).endsWith(QStringLiteral("ce ne sera pas fait deux fois.")),
        qPrintable(shownSnackbar(form)));
    QVERIFY(shownSnackbar(form).contains(QStringLiteral("L'image n'est pas confirmée")));
    // The user reads a plain sentence; exception names, addresses and paths of the interface must
    // not show through.
    for (const char* leak : { "TransportError", "http", "127.0.0.1", "/api/" })
        QVERIFY2(!shownSnackbar(form).contains(QLatin1StringView(leak)), qPrintable(shownSnackbar(form)));
    // An upload without a confirmed answer changes nothing in the form, even when the server may
    // have stored the file.
    QCOMPARE(form->imageUrlField()->text(), *famille.imageUrl);
    QTRY_VERIFY(!form->isUploadingImage());

    const QString name = sameFile ? QStringLiteral("pain.png") : QStringLiteral("croissant.png");
    QByteArray bytes = pngBytes();
    // The second file differs in its bytes as well as its name, so the two can be told apart in
    // the server's store.
    if (!sameFile)
        bytes.append("croissant");
    m_f->picker.next = PickedFile { name, bytes };
    QTest::mouseClick(form->uploadButton(), Qt::LeftButton);
    const QString folder = QStringLiteral("/uploads/images/familles/");
    if (!sameFile) {
        QString button;
        // The helper answers the question with replace, returns the text of the question and hands
        // back the button's label. The question itself says that the first picture is stored, so
        // it can come only after that upload has been settled.
        QCOMPARE(answerSecondWrite(replace, &button),
            QStringLiteral("L'image « pain.png » est enregistrée. La remplacer par « croissant.png » ?"));
        QCOMPARE(button, QStringLiteral("Remplacer")); // the button says what it does

        if (!replace)
            QTRY_COMPARE(form->imageUrlField()->text(), folder + kept);
    }
    // Keeping the first picture is left out here: that row waits for the address in the field
    // instead of this message.
    if (sameFile || replace)
        QTRY_COMPARE(shownSnackbar(form), QStringLiteral("Image enregistrée."));
    QTRY_VERIFY(!form->isUploadingImage());
    const QList<standin::HttpRequest> posts = m_f->requests(kUpload, "POST");
    // Both files appear in the count: pain.png, pain.png again, then croissant.png if it replaces
    // the first makes 3. Otherwise the second file is never sent and it stays at 2.
    QCOMPARE(posts.size(), replace ? 3 : 2);
    QVERIFY(!posts.first().header("Idempotency-Key").isEmpty());
    // The first file went twice under its key, byte for byte; another one only under a new key.
    QCOMPARE(posts.at(1).header("Idempotency-Key"), posts.first().header("Idempotency-Key"));
    QCOMPARE(posts.at(1).body, posts.first().body);
    // Another file is another upload, and under the first key the server would see a used key with
    // a changed body.
    if (replace)
        QVERIFY(posts.last().header("Idempotency-Key") != posts.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    // The address the field takes is the one the server gave the file it keeps: the first file is
    // stored once, under the first attempt's address.
    QCOMPARE(form->imageUrlField()->text(), folder + kept);
    const standin::ArticleBook& book = m_f->server.book<standin::ArticleBook>();
    // Compares the bytes behind the address in the field, so an address that points to the other
    // file would not pass.
    QCOMPARE(book.image(form->imageUrlField()->text()),
        std::optional<QByteArray>(sameFile || !replace ? pngBytes() : bytes));
    QVERIFY(book.image(folder + QStringLiteral("1-pain.png")));
    // When the first picture is kept, nothing may be stored under number 2: neither a second copy
    // of pain.png nor the file that was turned down.
    if (!replace)
        QVERIFY(!book.image(folder + QStringLiteral("2-") + name));
}

void TestFamillePage::thePreviewShowsItsFailureText_data()
{
    QTest::addColumn<QByteArray>("stored"); // empty: nothing under that path
    QTest::newRow("no picture at that path") << QByteArray();
    QTest::newRow("bytes that are no picture") << QByteArray("pas une image");
}

void TestFamillePage::thePreviewShowsItsFailureText()
{
    QFETCH(QByteArray, stored);
    QString path = QStringLiteral("/uploads/images/familles/absente.png");
    // Stored directly in the server's book, which returns the path; the name ends in .png but the
    // bytes are plain text.
    if (!stored.isEmpty())
        path = m_f->server.book<standin::ArticleBook>().storeImage(QStringLiteral("faux.png"), stored);
    // The address starts with blanks, and the preview must drop them before it adds the base URL.
    const Famille famille { 5, QStringLiteral("FAM005"), QStringLiteral("Hygiène"), true,
        QStringLiteral("  ") + path };
    NavigatorWindow window(std::make_unique<DetailFamillePage>(*m_f->container, famille, [] {}));
    auto* form = qobject_cast<DetailFamillePage*>(window.navigator.currentPage());
    QVERIFY(form->preview()->isVisibleTo(form));
    QCOMPARE(form->preview()->url(), m_f->server.baseUrl().toString() + path);
    // Both rows end in a failed load, one on a missing file and one on bytes that cannot be
    // decoded, and both show the same text.
    QTRY_VERIFY(!form->preview()->isLoading());
    QCOMPARE(form->preview()->failureText(), QStringLiteral("Aperçu image indisponible"));
    QVERIFY(!form->preview()->hasPicture());
}

void TestFamillePage::cancellingTheDeletionSendsNothing()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.shows(QStringLiteral("FAM001")));
    QTRY_VERIFY(open.page->canManage());
    QTest::mouseClick(open.rowAction(QStringLiteral("FAM001"), "generic_row_delete"), Qt::LeftButton);
    QTRY_VERIFY(shownDeleteDialog(open.page));
    QTest::mouseClick(
        shownDeleteDialog(open.page)->findChild<QPushButton*>("famille_delete_cancel"), Qt::LeftButton);
    // The first dialog has to be gone before the second is opened, or the next check would find
    // the old one.
    QTRY_VERIFY(!shownDeleteDialog(open.page));

    // The second round shows that a cancelled dialog leaves the row's button working.
    QTest::mouseClick(open.rowAction(QStringLiteral("FAM001"), "generic_row_delete"), Qt::LeftButton);
    QTRY_VERIFY(shownDeleteDialog(open.page));
    shownDeleteDialog(open.page)->close(); // closed another way: no
    QTRY_VERIFY(!shownDeleteDialog(open.page));
    // Lets a request that was wrongly queued go out before the absence of any is checked.
    QCoreApplication::processEvents();
    QVERIFY(m_f->requests(kFamilies + QStringLiteral("/1"), "DELETE").isEmpty());
}

void TestFamillePage::aRefusedDeletionIsShownAndTheListStays()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.shows(QStringLiteral("FAM001")));
    QTRY_VERIFY(open.page->canManage());
    // Both loads of the opening are over once the row is shown, so any later one would come from
    // the deletion.
    const qsizetype loads = m_f->listLoads().size();
    QTest::mouseClick(open.rowAction(QStringLiteral("FAM001"), "generic_row_delete"), Qt::LeftButton);
    QTRY_VERIFY(shownDeleteDialog(open.page));
    QTest::mouseClick(
        shownDeleteDialog(open.page)->findChild<QPushButton*>("famille_delete_confirm"), Qt::LeftButton);
    QTRY_COMPARE(m_f->requests(kFamilies + QStringLiteral("/1"), "DELETE").size(), 1);
    // The server refuses because FAM001 still has articles, and the user reads that reason rather
    // than a general error.
    QTRY_COMPARE(shownSnackbar(open.page),
        QStringLiteral("Cette famille contient des articles et ne peut pas être supprimée."));
    QCOMPARE(m_f->listLoads().size(), loads);
    // The trigger counts completed writes that the list must follow; a refused one leaves it at 0.
    QCOMPARE(m_f->container->read(familleReloadTriggerProvider), 0);
    QVERIFY(open.shows(QStringLiteral("FAM001")));
}

void TestFamillePage::aConfirmedDeletionReloadsTheList()
{
    // A family without articles is needed, since the server refuses the others. It is made before
    // the list opens, so that the list shows it from the start.
    Famille empty;
    empty.code = QStringLiteral("VIDE");
    empty.name = QStringLiteral("Sans articles");
    awaitTask(m_f->controller()->addFamille(empty, IdempotencyKey::fresh()));
    OpenList open(*m_f);
    QTRY_VERIFY(open.shows(QStringLiteral("VIDE")));
    QTRY_VERIFY(open.page->canManage());
    QTest::mouseClick(open.rowAction(QStringLiteral("VIDE"), "generic_row_delete"), Qt::LeftButton);
    QTRY_VERIFY(shownDeleteDialog(open.page));
    QTest::mouseClick(
        shownDeleteDialog(open.page)->findChild<QPushButton*>("famille_delete_confirm"), Qt::LeftButton);
    // The created family is number 13, after the 12 demo ones.
    QTRY_COMPARE(m_f->requests(kFamilies + QStringLiteral("/13"), "DELETE").size(), 1);
    QCOMPARE(m_f->requests(kFamilies + QStringLiteral("/13"), "DELETE").first().status, 204);
    QTRY_COMPARE(m_f->container->read(familleReloadTriggerProvider), 1);
    QTRY_VERIFY(!open.shows(QStringLiteral("VIDE")));
    // A deletion confirmed at the first attempt says nothing: the missing row is the answer.
    QCOMPARE(shownSnackbar(open.page), QString());
}

void TestFamillePage::aLostDeletionEndsOnTheFamilyGone_data()
{
    QTest::addColumn<QStringList>("faults"); // words of Fault::parse, in force from the first press
    QTest::addColumn<bool>("goneMeanwhile"); // another user deleted it after the list was read
    QTest::addColumn<QString>("firstMessage");
    QTest::addColumn<bool>("retry");
    QTest::addColumn<QString>("lastMessage");
    QTest::addColumn<bool>("leave"); // the list left and opened again before the retry

    const QString unconfirmed
        = QStringLiteral("La suppression n'est pas confirmée : réessayez, ce ne sera pas fait deux fois.");
    const QString deleted = QStringLiteral("Famille supprimée.");
    // The read by code no longer finds the family, so the lost answer counts as a success: no
    // message and no retry.
    QTest::newRow("reset, read back gone") << QStringList { "DELETE /api/categories/13 reset" } << false
                                           << QString() << false << QString() << false;
    // The deletion is cut and the read that would settle it fails as well, so the page cannot say
    // whether the family is gone.
    const QStringList unread { "DELETE /api/categories/13 reset",
        "GET /api/categories/searchByCodeOrName status=502" };
    const QString cut
        = QStringLiteral("La connexion au serveur a été coupée avant sa réponse. ") + unconfirmed;
    const QStringList refused { "DELETE /api/categories/13 status=503" };
    const QString failed
        = QStringLiteral("Erreur 503 simulée par le serveur de démonstration. ") + unconfirmed;
    // The first press did delete the family, so the retry meets a 404. After an unconfirmed
    // attempt this is the wanted outcome and ends as deleted.
    QTest::newRow("reset and unread, the retry answered 404 ends deleted")
        << unread << false << cut << true << deleted << false;
    QTest::newRow("a 503 before the delete, then the retry")
        << refused << false << failed << true << deleted << false;
    // The list opened again still shows what the server kept.
    QTest::newRow("a 503 before the delete, the list left, then the retry")
        << refused << false << failed << true << deleted << true;
    // The same 404 means something else here: no earlier attempt was pending, so the user is told
    // that the family was not found.
    QTest::newRow("deleted meanwhile, a first attempt's 404 is refused")
        << QStringList {} << true << QStringLiteral("Famille introuvable.") << false
        << QStringLiteral("Famille introuvable.") << false;
}

// The family has no read by its id: a delete whose answer is lost is settled by reading its code
// back, and never ends on an error while the family is gone.
void TestFamillePage::aLostDeletionEndsOnTheFamilyGone()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, goneMeanwhile);
    QFETCH(QString, firstMessage);
    QFETCH(bool, retry);
    QFETCH(QString, lastMessage);
    QFETCH(bool, leave);
    awaitTask(m_f->controller()->addFamille(
        Famille { 0, QStringLiteral("VIDE"), QStringLiteral("Sans articles"), true, std::nullopt },
        IdempotencyKey::fresh()));
    // Optional so that the list can be destroyed and built again in the middle of the test, as
    // when the user leaves the page.
    std::optional<OpenList> opened;
    opened.emplace(*m_f);
    OpenList* open = &*opened;
    QTRY_VERIFY(open->shows(QStringLiteral("VIDE")));
    QTRY_VERIFY(open->page->canManage());
    // Deleted through the controller while the list stays open: its row is still there to be
    // pressed, though the server no longer has the family.
    if (goneMeanwhile)
        awaitTask(m_f->controller()->deleteFamille(
            m_f->controller()->state().value()->page.content.last(), IdempotencyKey::fresh()));
    for (const QString& words : faults) {
        m_f->server.faults().add(*standin::Fault::parse(words));
        m_cut += words.endsWith(QLatin1StringView(" reset")) ? 1 : 0;
    }
    const QString path = kFamilies + QStringLiteral("/13");
    // This is 1 when the family was deleted meanwhile and 0 otherwise, so that only the deletions
    // made from the page are counted below.
    const qsizetype before = m_f->requests(path, "DELETE").size();
    // One full deletion from the row's button to the confirmation. It works on the list that open
    // points to at that time, so the same lambda serves before and after the list is opened again.
    const auto press = [&] {
        QTest::mouseClick(open->rowAction(QStringLiteral("VIDE"), "generic_row_delete"), Qt::LeftButton);
        QTRY_VERIFY(shownDeleteDialog(open->page));
        QTest::mouseClick(
            shownDeleteDialog(open->page)->findChild<QPushButton*>("famille_delete_confirm"), Qt::LeftButton);
    };
    press();
    QTRY_COMPARE(m_f->requests(path, "DELETE").size(), before + 1);
    QTRY_COMPARE(shownSnackbar(open->page), firstMessage);
    if (retry) {
        // An unconfirmed deletion keeps the row, which is also what makes the retry possible.
        QVERIFY(open->shows(QStringLiteral("VIDE"))); // nothing said it went
        if (leave) {
            m_f->server.faults().clear(); // the list reads again
            // The old list goes completely before the new one is built, so nothing the page itself
            // remembered can reach the retry.
            opened.reset();
            opened.emplace(*m_f);
            open = &*opened;
            QTRY_VERIFY(open->shows(QStringLiteral("VIDE")));
            QTRY_VERIFY(open->page->canManage());
        }
        press();
        QTRY_COMPARE(shownSnackbar(open->page), lastMessage);
    }
    // The server's own data decides, for every row: the family is gone whatever the messages said.
    const QList<standin::StandinFamily> stored
        = m_f->server.book<standin::ArticleBook>().catalogue(standin::demo::companyCode.toString()).families;
    QVERIFY(std::none_of(stored.cbegin(), stored.cend(), [](const auto& f) { return f.code == u"VIDE"; }));
    if (!goneMeanwhile) // a refusal leaves the list as it is
        QTRY_VERIFY(!open->shows(QStringLiteral("VIDE")));
    // Skips the deletion made through the controller, if there was one, which had its own key.
    const QList<standin::HttpRequest> sent = m_f->requests(path, "DELETE").mid(before);
    QCOMPARE(sent.size(), retry ? 2 : 1);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // The retry repeats the first key even after the list was left and opened again, so the key
    // has to be kept somewhere that outlives the page.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestFamillePage::savesScreenshots()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.shows(QStringLiteral("FAM012")));
    QTRY_VERIFY(open.page->canManage());
    // A window that is not exposed yet may be grabbed before its final layout, so the image is
    // taken after this wait and a last turn of events.
    QVERIFY(QTest::qWaitForWindowExposed(&open.window.navigator));
    QCoreApplication::processEvents();
    QVERIFY(open.window.navigator.grab().save(QDir(testOutputDir()).filePath("familles_list.png")));

    m_f->picker.next = PickedFile { QStringLiteral("boissons.png"), pngBytes() };
    QTest::mouseClick(open.rowAction(QStringLiteral("FAM001"), "generic_row_edit"), Qt::LeftButton);
    DetailFamillePage* form = open.form();
    QTest::mouseClick(form->uploadButton(), Qt::LeftButton);
    // The second image must show the uploaded picture, not a preview that is still loading.
    // Nothing is saved, so the family stays as it was.
    QTRY_VERIFY(form->preview()->hasPicture());
    QCoreApplication::processEvents();
    QVERIFY(open.window.navigator.grab().save(QDir(testOutputDir()).filePath("famille_form.png")));
}

QTEST_MAIN(TestFamillePage)
#include "test_famille_page.moc"
