// The review of one catalogue product on the stand-in, by clicks: the sheet by status, the
// correction, approval and rejection with their conflict, the category picker and the reference
// prices with their checks.
#include "common/widgets/busy_button.h"
#include "common/widgets/choice_chip.h"
#include "common/widgets/day_field.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/feature_context.h"
#include "core/navigation/nav_service.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "features/reference_catalog/data/reference_catalog_admin_remote_datasource.h"
#include "features/reference_catalog/presentation/public/reference_catalog_admin_feature.h"
#include "features/reference_catalog/presentation/reference_catalog_admin_page.h"
#include "features/reference_catalog/presentation/reference_category_picker_dialog.h"
#include "features/reference_catalog/presentation/reference_price_add_dialog.h"
#include "features/reference_catalog/presentation/reference_price_section.h"
#include "features/reference_catalog/presentation/reference_product_detail_page.h"
#include "features/reference_catalog/presentation/reference_reject_dialog.h"
#include "features/reference_catalog/presentation/reference_review_controllers.h"
#include "features/reference_catalog/presentation/reference_status_chip.h"
#include "features/reference_catalog/providers.h"
#include "standin/books/article_book.h"
#include "standin/books/reference_catalog_book.h"
#include "standin/faults.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/dialog_probe.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

const QString kAdmin = QStringLiteral("/api/admin/reference");

// Goes through the button's mouse handling, as a user's press does, instead of calling its click()
// slot.
void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// The question asked before a second write ("secondWrite"), answered; empty when none comes.
QString answerSecondWrite(bool again)
{
    // Stays null until the question is found. The wait runs the event loop, which the pending
    // write needs to get its answer and then show the dialog.
    QDialog* shown = nullptr;
    const bool asked = QTest::qWaitFor([&] {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget);
                dialog && dialog->isVisible() && dialog->objectName() == u"secondWrite")
                shown = dialog;
        return shown != nullptr;
    });
    if (!asked)
        return {};
    // The text is read before a button is pressed, because the press may close the dialog and end
    // the life of its label.
    const QString question = shown->findChild<QLabel*>(QStringLiteral("secondWrite_text"))->text();
    QTest::mouseClick(shown->findChild<QPushButton*>(again ? QStringLiteral("secondWrite_confirm")
                                                           : QStringLiteral("secondWrite_cancel")),
        Qt::LeftButton);
    return question;
}

// Typed key by key, accents included (QTest::keyClicks takes ASCII only).
void type(QWidget* field, const QString& text)
{
    // The character travels in the text of the event under Key_unknown, so the field inserts it
    // whatever keyboard is in use. The events are sent straight to the field, which therefore
    // needs no focus.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &release);
    }
}

void retype(QLineEdit* field, const QString& text)
{
    // The old text is removed by a key press, as a user would do it. With an empty text nothing is
    // typed afterwards and the field stays empty, which the "brand emptied" row relies on.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    type(field, text);
}

// The value of the read-only row with this label, or "<none>".
QString row(const QWidget* page, const QString& label)
{
    for (const QLabel* value : page->findChildren<QLabel*>(QStringLiteral("reference_row_value")))
        if (value->accessibleName() == label)
            return value->text();
    return QStringLiteral("<none>");
}

QString chip(const QWidget* page)
{
    const auto* badge = page->findChild<ReferenceStatusChip*>(QStringLiteral("reference_status_chip"));
    return badge ? badge->text() : QStringLiteral("<none>");
}

QStringList texts(const QWidget* in, const char* name)
{
    QStringList out;
    for (const QLabel* label : in->findChildren<QLabel*>(QLatin1StringView(name)))
        out.append(label->text());
    return out;
}

QDialog* shownDialog(const QString& name)
{
    // Hidden dialogs are skipped: one that was closed may still wait for its deletion under the
    // same object name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == name)
            return d;
    return nullptr;
}

QPushButton* snackbarAction(QWidget* any)
{
    // The search starts from the window of the given widget, so any widget in it will do, and
    // hidden action buttons are passed over.
    for (QPushButton* b : any->window()->findChildren<QPushButton*>(QStringLiteral("snackbarAction")))
        if (b->isVisible())
            return b;
    return nullptr;
}

} // namespace

class TestReferenceReview : public QObject {
    Q_OBJECT

private slots:
    // Applied once before the first test. The rejection test compares a title's colour with the
    // theme's, and the screenshots are drawn with it.
    void initTestCase() { AppTheme::apply(*qApp); }
    void init()
    {
        // A new server, container and catalogue for each test and data row, with a user who has
        // the root role. Tests that change the book directly thus leave nothing behind.
        m_f = std::make_unique<AppFixture>();
        m_f->signInAs(QStringLiteral("root"), { QStringLiteral("ROLE_ROOT") });
    }
    void cleanup()
    {
        // A logged request keeps the status 0 until it is answered. Tests whose faults cut a
        // connection must empty the log before they end, or this wait would run to its limit and
        // fail them.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        // The pages go before the fixture, since they work on its container. Dialogs left open are
        // closed next, and the deferred deletions are run while the container is still there for
        // the widgets they destroy.
        m_window.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_f.reset();
        // Checked last: QVERIFY returns on failure, and an earlier check would leave the window
        // and the fixture in place for the next test.
        QVERIFY(settled);
    }

    void theListOpensTheReviewAndReadsAgainAfterIt();
    void aPendingProductShowsTheForm();
    void aCorrectionSendsWhatTheFormHolds_data();
    void aCorrectionSendsWhatTheFormHolds();
    void aLostCorrectionIsReadBack_data();
    void aLostCorrectionIsReadBack();
    void approvingShowsTheDecisionWithoutReadingAgain();
    void aLostApprovalIsSettledByTheServer_data();
    void aLostApprovalIsSettledByTheServer();
    void aRejectionSendsItsReasonAndComment_data();
    void aRejectionSendsItsReasonAndComment();
    void anotherReviewersRejectionIsNotTakenForThisOne();
    void aConflictOffersARefreshAndKeepsWhatWasTyped();
    void anUnknownStatusOffersTheForm_data();
    void anUnknownStatusOffersTheForm();
    void aRejectedProductReadsItsDecision_data();
    void aRejectedProductReadsItsDecision();
    void noContributionSummaryReadsZero();
    void aFailedLoadShowsItsWords();
    void aDecisionEndingAfterTheSheetClosedSaysNothing();

    void creatingACategory();
    void aLostCategoryAnswerMakesItOnce();
    void aCategoryChangedAfterALostAnswerSettlesTheFirst_data();
    void aCategoryChangedAfterALostAnswerSettlesTheFirst();
    void aRefusedCategoryKeepsThePickerCreating();
    void noCategoryYet();

    void priceChecks_data();
    void priceChecks();
    void aFutureDayShowsItsNote();
    void aRefusedPriceKeepsTheDialog();
    void aLostPriceAnswerAddsItOnce_data();
    void aLostPriceAnswerAddsItOnce();
    void anotherPriceAfterALostAnswerSettlesTheFirst_data();
    void anotherPriceAfterALostAnswerSettlesTheFirst();
    void aDecisionOrPriceOutlivesItsPage_data();
    void aDecisionOrPriceOutlivesItsPage();
    void aLongHistoryShowsItsFirstHundred();
    void aPriceWithoutItsDayFailsTheList();
    void cardTexts();

private:
    standin::ReferenceCatalogBook& book() { return m_f->server.book<standin::ReferenceCatalogBook>(); }
    standin::ArticleBook& articles() { return m_f->server.book<standin::ArticleBook>(); }
    // The first seeded product of that status that has a name, a contribution summary and a brand.
    standin::StandinReferenceProduct& first(const char* status)
    {
        for (standin::StandinReferenceProduct& p : book().products(articles()))
            if (p.status == QLatin1String(status) && !p.name.isEmpty() && p.hasContribution
                && !p.brand.isEmpty())
                return p;
        // qFatal ends the program, so there is no path that falls through without a value.
        qFatal("no such product");
    }
    // An approved product with a short price history.
    qint64 anApproved()
    {
        // Fewer than five prices keeps the list far below the hundred that the section asks for,
        // so an added price still has its place on the page shown.
        for (const standin::StandinReferenceProduct& p : book().products(articles()))
            if (p.status == u"APPROVED" && book().prices(articles(), p.id).size() < 5)
                return p.id;
        qFatal("no such product");
    }
    QList<standin::HttpRequest> requests(const QString& tail, QByteArrayView method = "GET")
    {
        // The tail is taken under the admin root, and reads are the default. The path of a product
        // doesn't count its /approve or /prices requests, which lets tests count reads of the
        // sheet alone.
        return m_f->server.requestsTo(kAdmin + tail, method);
    }
    // The sheet of the product, pushed above a first page, once it shows the product.
    ReferenceProductDetailPage* open(qint64 id)
    {
        // Replaces the window of an earlier call, so a page pointer from before is no longer valid
        // after a second open().
        m_window = std::make_unique<NavigatorWindow>(std::make_unique<QWidget>(), 1366);
        // The raw pointer is kept for the test, while the navigator takes ownership in the push.
        // The pointer is good until the page is popped or m_window is reset.
        auto* page = new ReferenceProductDetailPage(*m_f->container, id);
        m_window->navigator.push(std::unique_ptr<QWidget>(page));
        // The detail view exists once the product has been read. When it doesn't come in time the
        // result is null, which is why callers check the page before they use it.
        if (!QTest::qWaitFor(
                [page] { return page->findChild<QWidget*>(QStringLiteral("reference_detail_view")); }))
            return nullptr;
        return page;
    }
    static QString path(qint64 id, const QString& tail = {})
    {
        return QStringLiteral("/products/") + QString::number(id) + tail;
    }

    // Declared before m_window so that, in reverse order of destruction, the window and its pages
    // go before the container they use.
    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<NavigatorWindow> m_window;
};

// The reviewer's round from the list: a pending product corrected with a new category, approved
// and priced; the list is read again once the sheet is closed.
void TestReferenceReview::theListOpensTheReviewAndReadsAgainAfterIt()
{
    FeatureContext context(*m_f->container, m_f->navigation);
    // The feature is registered and the navigator set before openDetail() is called, which must
    // leave the sheet as the current page of this same navigator.
    registerReferenceCatalogFeature(context);
    auto* list = new ReferenceCatalogAdminPage(*m_f->container);
    NavigatorWindow window { std::unique_ptr<QWidget>(list), 1366 };
    m_f->navigation.setNavigator(&window.navigator);
    const qint64 id = first("PENDING").id;
    list->openDetail(id);
    auto* page = qobject_cast<ReferenceProductDetailPage*>(window.navigator.currentPage());
    QVERIFY(page);
    // The sheet opens before its product has been read; its save button is absent until then, so
    // the form can't be filled earlier.
    QTRY_VERIFY(page->saveButton());
    retype(page->nameField(), QStringLiteral("Thé vert à la menthe 100 g"));
    page->pickCategory();
    ReferenceCategoryPickerDialog* picker = nullptr;
    // The picker opens asynchronously and is looked for until it is there. The second pair of
    // parentheses lets the assignment stand inside the macro and keeps the pointer found.
    QTRY_VERIFY((picker = openDialogOf<ReferenceCategoryPickerDialog>()));
    click(picker->findChild<QPushButton*>("reference_category_new"));
    type(picker->codeField(), QStringLiteral("the"));
    type(picker->nameField(), QStringLiteral("Thés et infusions"));
    // Return in the name field creates the category just as the button does. The sheet then shows
    // the new category without a choice in the list.
    QTest::keyClick(picker->nameField(), Qt::Key_Return);
    QTRY_COMPARE(page->categoryField()->text(), QStringLiteral("Thés et infusions"));
    click(page->saveButton());
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Corrections enregistrées."));
    // The code was typed "the" and the server holds "THE". Reading it from the book shows that the
    // correction carried the new category and not merely the new name.
    QCOMPARE(book().byId(articles(), id)->categoryCode, QStringLiteral("THE"));
    click(page->approveButton());
    QDialog* question = nullptr;
    QTRY_VERIFY((question = shownDialog("reference_approve_question")));
    click(question->findChild<QPushButton*>("reference_approve_question_confirm"));
    // The price section appears with the approved state, so it also tells when the decision has
    // been taken in.
    QTRY_VERIFY(page->priceSection());
    QCOMPARE(row(page, "Nom"), QStringLiteral("Thé vert à la menthe 100 g"));
    QCOMPARE(row(page, "Catégorie"), QStringLiteral("Thés et infusions"));
    click(page->priceSection()->addButton());
    ReferencePriceAddDialog* add = nullptr;
    QTRY_VERIFY((add = openDialogOf<ReferencePriceAddDialog>()));
    type(add->purchaseField(), QStringLiteral("3,75"));
    QTest::keyClick(add->purchaseField(), Qt::Key_Return);
    // Exactly one card: the product was pending a moment ago and had no price, and the section
    // reads its list again after the addition.
    QTRY_COMPARE(page->priceSection()->findChildren<QWidget*>("reference_price_card").size(), 1);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Prix ajouté."));
    // The picture is for people to look at; nothing compares it.
    page->grab().save(testOutputDir() + QStringLiteral("/reference_review_approved.png"));

    // Noted before the return, as the key must grow by exactly one: the list is read again once
    // when the sheet closes, not at each of the writes made on it.
    const int reloads = list->reloadKey();
    click(page->findChild<PageAppBar*>()->backButton());
    QTRY_COMPARE(list->reloadKey(), reloads + 1);
    QCOMPARE(book().byId(articles(), id)->status, QStringLiteral("APPROVED"));
    // The navigation service outlives this local window, so its pointer is cleared before the
    // navigator is destroyed at the end of the function.
    m_f->navigation.setNavigator(nullptr);
}

void TestReferenceReview::aPendingProductShowsTheForm()
{
    // The expected values are taken from the seeded product rather than written out, so the test
    // follows the demo data.
    const standin::StandinReferenceProduct& p = first("PENDING");
    ReferenceProductDetailPage* page = open(p.id);
    QVERIFY(page);
    QCOMPARE(labelText(page, "reference_detail_barcode"), p.barcode);
    QCOMPARE(labelText(page, "reference_detail_barcode_type"), QStringLiteral("Type : EAN_13"));
    QCOMPARE(chip(page), QStringLiteral("À vérifier"));
    QVERIFY(page->nameField()->isVisible());
    QCOMPARE(page->nameField()->text(), p.name);
    QCOMPARE(page->brandField()->text(), p.brand);
    QCOMPARE(page->countryField()->text(), QStringLiteral("TN"));
    QCOMPARE(page->categoryField()->text(), p.categoryName);
    QVERIFY(page->approveButton() && page->rejectButton() && page->saveButton());
    // A pending product has no price section; prices come with the approval.
    QVERIFY(!page->priceSection());
    QCOMPARE(row(page, "Magasins ayant proposé ce produit"), QString::number(p.tenants));
    QCOMPARE(row(page, "Nombre de soumissions"), QString::number(p.tenants * 2));
    // The expected text is the moment turned to UTC, in line with the model, which gives dates
    // with an offset in UTC. A conversion to local time would show another hour on most machines.
    QCOMPARE(row(page, "Première détection"),
        QDateTime::fromString(p.createdAt, Qt::ISODate).toUTC().toString("dd/MM/yyyy HH:mm"));
    // An undecided product has no decision rows, and its name has no read-only row because it
    // stands in the editable field.
    QCOMPARE(row(page, "Décidé par"), QStringLiteral("<none>"));
    QCOMPARE(row(page, "Nom"), QStringLiteral("<none>"));
    page->grab().save(testOutputDir() + QStringLiteral("/reference_review_pending.png"));
    // The locale belongs to the whole application. Events are processed so that the change reaches
    // the page before the picture, and French is put back because the other tests compare French
    // words.
    applyUiLocale(QLocale(QLocale::Arabic, QLocale::Tunisia));
    QCoreApplication::processEvents();
    page->grab().save(testOutputDir() + QStringLiteral("/reference_review_pending_ar.png"));
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

void TestReferenceReview::aCorrectionSendsWhatTheFormHolds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("brand");
    QTest::addColumn<bool>("pick");
    QTest::addColumn<QJsonValue>("sentName");
    QTest::addColumn<QJsonValue>("sentBrand");
    // An emptied brand goes out as null, whereas the emptied name of the next row goes out as an
    // empty text.
    QTest::newRow("brand emptied, no category") << "Nom corrigé"
                                                << "" << false << QJsonValue("Nom corrigé") << QJsonValue();
    // Three spaces are trimmed to nothing and "  Marque  " style padding is removed from the
    // brand, while the fields themselves keep what was typed.
    QTest::newRow("name emptied") << "   "
                                  << " Marque  " << false << QJsonValue("") << QJsonValue("Marque");
    QTest::newRow("category picked") << " Limonade 1 L "
                                     << "Bulles" << true << QJsonValue("Limonade 1 L")
                                     << QJsonValue("Bulles");
}

void TestReferenceReview::aCorrectionSendsWhatTheFormHolds()
{
    QFETCH(QString, name);
    QFETCH(QString, brand);
    QFETCH(bool, pick);
    QFETCH(QJsonValue, sentName);
    QFETCH(QJsonValue, sentBrand);
    const qint64 id = first("PENDING").id;
    ReferenceProductDetailPage* page = open(id);
    QVERIFY(page);
    retype(page->nameField(), name);
    retype(page->brandField(), brand);
    std::optional<standin::StandinReferenceCategory> picked;
    if (pick) {
        QTest::mouseClick(page->categoryField(), Qt::LeftButton);
        QDialog* picker = nullptr;
        QTRY_VERIFY((picker = shownDialog("reference_category_picker")));
        QListWidget* list = nullptr;
        // The list widget is there once the categories have been read, so its presence is waited
        // for after the dialog's.
        QTRY_VERIFY((list = picker->findChild<QListWidget*>("reference_category_list")));
        QVERIFY(list->count() > 2);
        // The third category of the book is expected at the third place of the list, so the picker
        // must keep the server's order.
        picked = book().categories(articles()).at(2);
        // Items are painted on the viewport and aren't widgets of their own, so the click goes to
        // the viewport at the middle of the item's rectangle.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QTRY_VERIFY(!shownDialog("reference_category_picker"));
        QCOMPARE(page->categoryField()->text(), picked->name);
    }
    click(page->saveButton());
    // Checked right after the click, with no event loop run in between: the saving state must be
    // set before the answer is awaited.
    QVERIFY(page->isSaving());
    QTRY_COMPARE(requests(path(id), "PUT").size(), 1);
    const QJsonObject body = requests(path(id), "PUT").last().jsonObject();
    QCOMPARE(body.value("name"), sentName);
    // Presence is checked apart from the value, because the key must be sent even when the brand
    // is empty. The category is the opposite: without a pick its key is absent, not null.
    QVERIFY(body.contains("brandName"));
    QCOMPARE(body.value("brandName"), sentBrand.isUndefined() ? QJsonValue(QJsonValue::Null) : sentBrand);
    QCOMPARE(body.value("country"), QJsonValue("TN"));
    QCOMPARE(body.contains("referenceCategoryId"), pick);
    if (pick)
        QCOMPARE(body.value("referenceCategoryId").toInteger(), picked->id);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Corrections enregistrées."));
    QVERIFY(!page->isSaving());
    QVERIFY(page->saveButton()->isEnabled());
    // What was typed stays as typed.
    QCOMPARE(page->nameField()->text(), name);
}

void TestReferenceReview::aLostCorrectionIsReadBack_data()
{
    QTest::addColumn<QStringList>("faults"); // "%1": the product's path
    QTest::addColumn<QString>("firstMessage"); // none: found by reading the product back

    // The end of the message is the same in both failing rows; the start tells what went wrong,
    // the connection or the server's own words.
    const QString unconfirmed
        = QStringLiteral("L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.");
    // The reset cuts the connection after the server has written, so reading the product back
    // finds the correction and one press is enough.
    QTest::newRow("reset, read back corrected") << QStringList { "PUT %1 reset" } << QString();
    // The read-back fails as well, so the outcome is unknown and the user is asked to try again.
    QTest::newRow("reset and unread, pressed again")
        << QStringList { "PUT %1 reset", "GET %1 status=502" }
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse. ") + unconfirmed;
    // Here nothing was written when the 503 came. The read-back finds the old values, and it is
    // the second press that saves.
    QTest::newRow("a 503 before the write, pressed again")
        << QStringList { "PUT %1 status=503" }
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration. ") + unconfirmed;
}

// A correction whose answer is lost is read back: the server holds it and the sheet says it is
// saved, never "réessayez" over a saved state; unconfirmed, the retry saves it.
void TestReferenceReview::aLostCorrectionIsReadBack()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    const qint64 id = first("PENDING").id;
    ReferenceProductDetailPage* page = open(id);
    QVERIFY(page);
    retype(page->nameField(), QStringLiteral("Nom corrigé"));
    retype(page->brandField(), QStringLiteral("Marque corrigée"));
    // Added after the sheet has loaded; earlier, the fault on GET would strike the first read of
    // the product instead of the read-back.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words.arg(kAdmin + path(id))));
    click(page->saveButton());
    // An empty message marks the row settled by the first press. In the others the button must be
    // usable again and the typed name still in place before the second press.
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(page), firstMessage);
        QTRY_VERIFY(page->saveButton()->isEnabled());
        QCOMPARE(page->nameField()->text(), QStringLiteral("Nom corrigé"));
        click(page->saveButton());
    }
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Corrections enregistrées."));
    QVERIFY(!page->isSaving());
    const standin::StandinReferenceProduct* held = nullptr;
    for (const standin::StandinReferenceProduct& p : book().products(articles()))
        if (p.id == id)
            held = &p;
    QVERIFY(held);
    QCOMPARE(held->name, QStringLiteral("Nom corrigé"));
    QCOMPARE(held->brand, QStringLiteral("Marque corrigée"));
    QCOMPARE(page->nameField()->text(), QStringLiteral("Nom corrigé"));
    // One PUT when the read-back settles it, two when the user had to press again: the sheet
    // doesn't resend by itself.
    QCOMPARE(requests(path(id), "PUT").size(), firstMessage.isEmpty() ? 1 : 2);
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestReferenceReview::approvingShowsTheDecisionWithoutReadingAgain()
{
    const qint64 id = first("PENDING").id;
    ReferenceProductDetailPage* page = open(id);
    QVERIFY(page);
    click(page->approveButton());
    QDialog* question = nullptr;
    QTRY_VERIFY((question = shownDialog("reference_approve_question")));
    // The question is part of what is tested: it warns that the product becomes visible to other
    // stores before anything is sent.
    QCOMPARE(labelText(question, "reference_approve_question_text"),
        QStringLiteral("Elle deviendra visible pour tous les magasins alimentaires (recherche/import)."));
    click(question->findChild<QPushButton*>("reference_approve_question_confirm"));
    QTRY_COMPARE(chip(page), QStringLiteral("Approuvé"));
    QCOMPARE(requests(path(id, "/approve"), "POST").size(), 1);
    // The approval needs no data beyond the id in its path, so its body is empty.
    QVERIFY(requests(path(id, "/approve"), "POST").last().body.isEmpty());
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Référence approuvée."));
    // With the decision shown, the buttons of the form no longer exist, while the name field still
    // exists and is merely hidden.
    QVERIFY(!page->approveButton() && !page->saveButton());
    QVERIFY(!page->nameField()->isVisible());
    QCOMPARE(row(page, "Décidé par"), QStringLiteral("root"));
    QVERIFY(row(page, "Décidé le") != QStringLiteral("<none>"));
    QVERIFY(page->priceSection());
    // A product just approved has no price, and the section says so once its own read is done.
    QTRY_VERIFY(page->priceSection()->findChild<QLabel*>("reference_price_empty"));
    // One read of the product in all, the one made at opening: the decision shown comes from the
    // answer to the approval.
    QCOMPARE(requests(path(id)).size(), 1);
}

void TestReferenceReview::aLostApprovalIsSettledByTheServer_data()
{
    QTest::addColumn<QStringList>("faults"); // "%1": the product's id
    QTest::addColumn<QString>("message"); // what the sheet says once settled

    // The approval was made before the connection was cut, and the read-back finds it, so the
    // usual success words are shown.
    QTest::newRow("reset, read back approved")
        << QStringList { "POST /api/admin/reference/products/%1/approve reset" }
        << QStringLiteral("Référence approuvée.");
    // The fault on GET is spent by the read-back, so the outcome stays unconfirmed in words. The
    // sheet is then read again, that read succeeds, and the chip shows the approval all the same.
    QTest::newRow("reset and unread, the sheet read again shows it approved")
        << QStringList { "POST /api/admin/reference/products/%1/approve reset",
               "GET /api/admin/reference/products/%1 status=502" }
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse. L'enregistrement n'est pas "
                          "confirmé : réessayez, ce ne sera pas fait deux fois.");
}

// "Approuver" whose answer is lost decides once, and the sheet shows the decision the server holds.
void TestReferenceReview::aLostApprovalIsSettledByTheServer()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, message);
    const qint64 id = first("PENDING").id;
    ReferenceProductDetailPage* page = open(id);
    QVERIFY(page);
    // Put in place after open(), so that the GET fault meets the read-back and not the first load.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words.arg(id)));
    click(page->approveButton());
    QDialog* question = nullptr;
    QTRY_VERIFY((question = shownDialog("reference_approve_question")));
    click(question->findChild<QPushButton*>("reference_approve_question_confirm"));
    // The message and the chip are waited for apart, because in the second row the words come from
    // the failed read-back and the status from the later read.
    QTRY_COMPARE(shownSnackbar(page), message);
    QTRY_COMPARE(chip(page), QStringLiteral("Approuvé"));
    QVERIFY(!page->approveButton());
    // A single POST in both rows. Its key must be there even when no retry follows, since it is
    // what would let a retry be recognised as the same decision.
    QCOMPARE(requests(path(id, "/approve"), "POST").size(), 1);
    QVERIFY(!requests(path(id, "/approve"), "POST").first().header("Idempotency-Key").isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestReferenceReview::aRejectionSendsItsReasonAndComment_data()
{
    QTest::addColumn<int>("reasonIndex");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("sentReason");
    QTest::addColumn<QJsonValue>("sentComment");
    QTest::addColumn<QString>("shownReason");
    // An index of -1 leaves the reason that the dialog proposes. The blank comment is sent as
    // null, and no comment row is shown afterwards.
    QTest::newRow("preset, blank comment")
        << -1 << "   "
        << "INVALID_BARCODE" << QJsonValue(QJsonValue::Null) << "Code-barres invalide";
    // Index 2 of the list is the duplicate. The comment is trimmed to "vu deux fois" both in the
    // body and on the sheet.
    QTest::newRow("duplicate, a comment")
        << 2 << "  vu deux fois "
        << "DUPLICATE" << QJsonValue("vu deux fois") << "Doublon d'une autre fiche";
}

void TestReferenceReview::aRejectionSendsItsReasonAndComment()
{
    QFETCH(int, reasonIndex);
    QFETCH(QString, comment);
    QFETCH(QString, sentReason);
    QFETCH(QJsonValue, sentComment);
    QFETCH(QString, shownReason);
    const qint64 id = first("PENDING").id;
    ReferenceProductDetailPage* page = open(id);
    QVERIFY(page);
    click(page->rejectButton());
    ReferenceRejectDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<ReferenceRejectDialog>()));
    // The six reasons and the preset first one are fixed here because the data rows address the
    // list by position.
    QCOMPARE(dialog->reasonField()->count(), 6);
    QCOMPARE(dialog->reasonField()->currentText(), QStringLiteral("Code-barres invalide"));
    // Its title reads as a dialog's title, dark and bold, not in a subtitle's grey.
    QLabel* title = nullptr;
    // The title is found by its text, which must be that of the window title.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text() == dialog->windowTitle())
            title = label;
    QVERIFY(title);
    QCOMPARE(roleOf(title), Role::dialogTitle);
    QTRY_COMPARE(title->palette().color(QPalette::WindowText), AppTheme::colors().textPrimary);
    if (reasonIndex >= 0)
        dialog->reasonField()->setCurrentIndex(reasonIndex);
    type(dialog->commentField(), comment);
    click(dialog->rejectButton());
    QTRY_COMPARE(chip(page), QStringLiteral("Rejeté"));
    const QJsonObject body = requests(path(id, "/reject"), "POST").last().jsonObject();
    QCOMPARE(body.value("rejectionReason").toString(), sentReason);
    // The key must be sent even without a comment: a missing key would read as undefined and not
    // as the null expected below.
    QVERIFY(body.contains("rejectionComment"));
    QCOMPARE(body.value("rejectionComment"), sentComment);
    QCOMPARE(row(page, "Motif"), shownReason);
    QCOMPARE(
        row(page, "Commentaire"), sentComment.isNull() ? QStringLiteral("<none>") : sentComment.toString());
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Référence rejetée."));
    // A rejected product offers neither prices nor a second rejection.
    QVERIFY(!page->priceSection());
    QVERIFY(!page->rejectButton());
}

// A rejection left unknown is read back on its reason too: another reviewer's rejection, made
// meanwhile for another reason, is not this one.
void TestReferenceReview::anotherReviewersRejectionIsNotTakenForThisOne()
{
    standin::StandinReferenceProduct& p = first("PENDING");
    ReferenceProductDetailPage* page = open(p.id);
    QVERIFY(page);
    // Written into the book after the sheet was opened, so the page still offers its buttons while
    // the server already holds the other decision.
    p.status = QStringLiteral("REJECTED");
    p.reviewedBy = QStringLiteral("autre.relecteur");
    p.rejectionReason = QStringLiteral("DUPLICATE");
    // The 503 leaves this rejection unknown, which makes the sheet read the product back.
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST %1%2 status=503").arg(kAdmin, path(p.id, "/reject"))));
    click(page->rejectButton());
    ReferenceRejectDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<ReferenceRejectDialog>()));
    // Sent with the preset reason, INVALID_BARCODE, while the server holds DUPLICATE. The status
    // alone would match; the reason doesn't, so the rejection is reported as unconfirmed.
    click(dialog->rejectButton());
    QTRY_VERIFY2(shownSnackbar(page).endsWith(QStringLiteral("ce ne sera pas fait deux fois.")),
        qPrintable(shownSnackbar(page)));
    // Unconfirmed or not, the sheet shows what the server holds, with the other reviewer's name
    // and reason.
    QTRY_COMPARE(chip(page), QStringLiteral("Rejeté"));
    QCOMPARE(row(page, "Motif"), QStringLiteral("Doublon d'une autre fiche"));
    QCOMPARE(row(page, "Décidé par"), QStringLiteral("autre.relecteur"));
}

void TestReferenceReview::aConflictOffersARefreshAndKeepsWhatWasTyped()
{
    standin::StandinReferenceProduct& p = first("PENDING");
    ReferenceProductDetailPage* page = open(p.id);
    QVERIFY(page);
    // Typed before the other decision is made, to see whether this text outlives the conflict and
    // the refresh.
    retype(page->nameField(), QStringLiteral("Nom retouché"));
    // Another reviewer decides meanwhile.
    p.status = QStringLiteral("REJECTED");
    p.reviewedBy = QStringLiteral("autre.relecteur");
    p.rejectionReason = QStringLiteral("DUPLICATE");
    // The save meets a product that is no longer pending, and the server answers 409. This is a
    // clear refusal, so the words propose a refresh and not another try.
    click(page->saveButton());
    QTRY_COMPARE(
        shownSnackbar(page), QStringLiteral("Cette référence a déjà été traitée. Actualisez la fiche."));
    QCOMPARE(requests(path(p.id), "PUT").last().status, 409);
    QVERIFY(!page->isSaving());
    // The conflict by itself changes nothing on the sheet: the chip stays as it was until the user
    // asks for the refresh.
    QCOMPARE(chip(page), QStringLiteral("À vérifier"));
    QPushButton* refresh = snackbarAction(page);
    QVERIFY(refresh);
    QCOMPARE(refresh->text(), QStringLiteral("Actualiser"));
    click(refresh);
    QTRY_COMPARE(chip(page), QStringLiteral("Rejeté"));
    // Two reads in all: the opening and the refresh.
    QCOMPARE(requests(path(p.id)).size(), 2);
    QCOMPARE(row(page, "Décidé par"), QStringLiteral("autre.relecteur"));
    QCOMPARE(row(page, "Motif"), QStringLiteral("Doublon d'une autre fiche"));
    // The form is hidden once the product is rejected, but its field still holds the typed text,
    // ready for the reopening below.
    QCOMPARE(page->nameField()->text(), QStringLiteral("Nom retouché"));

    // The other reviewer reopens it: the form comes back with what was typed.
    p.status = QStringLiteral("PENDING");
    // Started without being awaited; the return of the save button, which exists in the pending
    // state, tells that the read has ended.
    fireAndForget(page->controller()->refresh());
    QTRY_VERIFY(page->saveButton());
    QCOMPARE(page->nameField()->text(), QStringLiteral("Nom retouché"));
    QVERIFY(page->nameField()->isVisible());
}

void TestReferenceReview::anUnknownStatusOffersTheForm_data()
{
    QTest::addColumn<QJsonValue>("status");
    QTest::newRow("unknown") << QJsonValue("ARCHIVED");
    QTest::newRow("lower case") << QJsonValue("approved");
    // Undefined stands for a member that isn't there; the test then leaves status out of the
    // answer altogether.
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
}

void TestReferenceReview::anUnknownStatusOffersTheForm()
{
    QFETCH(QJsonValue, status);
    QJsonObject answer { { "id", 77 }, { "barcode", "6190000000777" }, { "name", "Inconnu" } };
    if (!status.isUndefined())
        answer.insert("status", status);
    // The route is given for an id of the test's own, so the answer doesn't depend on the seeded
    // products.
    m_f->server.answerWith("GET", kAdmin + path(77), standin::Answer::json(200, answer));
    ReferenceProductDetailPage* page = open(77);
    QVERIFY(page);
    // Names are matched exactly, so "approved" in lower case is no approval either; in each row
    // the sheet falls back to pending and offers its form.
    QCOMPARE(chip(page), QStringLiteral("À vérifier"));
    QVERIFY(page->saveButton() && page->approveButton());
    // The answer has neither category nor barcode type: the field shows its invitation to choose,
    // and the type label isn't there at all.
    QCOMPARE(page->categoryField()->text(), QStringLiteral("Choisir…"));
    QCOMPARE(labelText(page, "reference_detail_barcode_type"), QStringLiteral("<none>"));
}

void TestReferenceReview::aRejectedProductReadsItsDecision_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("shownReason");
    QTest::addColumn<bool>("commented");
    // A reason the application doesn't know is shown as the general "Autre motif" instead of its
    // raw name.
    QTest::newRow("a reason outside the list, no comment") << "OBSOLETE_REFERENCE"
                                                           << "Autre motif" << false;
    QTest::newRow("a listed reason, a comment") << "INTERNAL_CODE"
                                                << "Code interne (pas un vrai code-barres fabricant)" << true;
}

// Two of the demo's rejected products.
void TestReferenceReview::aRejectedProductReadsItsDecision()
{
    QFETCH(QString, reason);
    QFETCH(QString, shownReason);
    QFETCH(bool, commented);
    const standin::StandinReferenceProduct* rejected = nullptr;
    // Takes the first match and keeps it, although the loop goes on to the end.
    for (const standin::StandinReferenceProduct& p : book().products(articles()))
        if (!rejected && p.status == u"REJECTED" && p.rejectionReason == reason)
            rejected = &p;
    QVERIFY(rejected);
    // Checks the demo data itself: if the seeded product gained or lost its comment, the row would
    // fail here and not on a puzzling row text below.
    QCOMPARE(!rejected->rejectionComment.isEmpty(), commented);
    ReferenceProductDetailPage* page = open(rejected->id);
    QVERIFY(page);
    QCOMPARE(chip(page), QStringLiteral("Rejeté"));
    QVERIFY(!page->saveButton() && !page->approveButton() && !page->priceSection());
    QCOMPARE(row(page, "Nom"), rejected->name);
    QCOMPARE(row(page, "Motif"), shownReason);
    // Without a comment the row is left out rather than shown empty.
    QCOMPARE(row(page, "Commentaire"), commented ? rejected->rejectionComment : QStringLiteral("<none>"));
    QCOMPARE(row(page, "Décidé par"), rejected->reviewedBy);
    QVERIFY(row(page, "Décidé le") != QStringLiteral("<none>"));
}

void TestReferenceReview::noContributionSummaryReadsZero()
{
    const standin::StandinReferenceProduct* bare = nullptr;
    for (const standin::StandinReferenceProduct& p : book().products(articles()))
        if (!p.hasContribution)
            bare = &p;
    // The demo catalogue must hold such a product, or there would be nothing to open.
    QVERIFY(bare);
    ReferenceProductDetailPage* page = open(bare->id);
    QVERIFY(page);
    // Missing counts are shown as 0, while missing dates have no row at all.
    QCOMPARE(row(page, "Magasins ayant proposé ce produit"), QStringLiteral("0"));
    QCOMPARE(row(page, "Nombre de soumissions"), QStringLiteral("0"));
    QCOMPARE(row(page, "Première détection"), QStringLiteral("<none>"));
    QCOMPARE(row(page, "Dernière détection"), QStringLiteral("<none>"));
}

void TestReferenceReview::aFailedLoadShowsItsWords()
{
    // The detail text of the problem is what the page must show, word for word.
    m_f->server.answerWith("GET", kAdmin + path(5),
        standin::Answer::problem(503, "Service Unavailable", "Le référentiel est en maintenance."));
    // Built by hand instead of through open(), which waits for a detail view that a failed load
    // doesn't bring.
    auto* page = new ReferenceProductDetailPage(*m_f->container, 5);
    NavigatorWindow window { std::unique_ptr<QWidget>(page), 1366 };
    QTRY_COMPARE(
        labelText(page, "reference_detail_error"), QStringLiteral("Le référentiel est en maintenance."));
    QVERIFY(!page->findChild<QWidget*>("reference_detail_view"));
}

void TestReferenceReview::aDecisionEndingAfterTheSheetClosedSaysNothing()
{
    const qint64 id = first("PENDING").id;
    ReferenceProductDetailPage* page = open(id);
    QVERIFY(page);
    // The answer is held on the server so that the sheet can be closed while the decision is still
    // under way.
    m_f->server.holdAnswers("POST", kAdmin + path(id, "/approve"));
    click(page->approveButton());
    QDialog* question = nullptr;
    QTRY_VERIFY((question = shownDialog("reference_approve_question")));
    click(question->findChild<QPushButton*>("reference_approve_question_confirm"));
    QTRY_COMPARE(m_f->server.heldCount(), 1);
    // The button is disabled during the decision, so a second press can't send another one.
    QVERIFY(!page->approveButton()->isEnabled());
    // The navigator outlives the popped page, so it is used below to look for a snackbar in the
    // window.
    QWidget* window = &m_window->navigator;
    m_window->navigator.pop();
    // Runs the deferred deletion now: the page has to be really gone before the answer arrives, or
    // the test would cover a page that is merely hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A conflict is released because on an open sheet it would bring up a message with its refresh
    // action.
    m_f->server.releaseHeld(standin::Answer::problem(409, "Conflict", "Déjà traitée."));
    // A status in the log shows that the server has answered, not yet that the client has read it;
    // the round trip below covers that part.
    QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
    // A later round trip on the same client: the refused answer has been read by then.
    const ReferenceProductAdminDetailModel after
        = awaitTask(m_f->container->read(referenceCatalogAdminDatasourceProvider)->getDetail(id));
    // Still pending: the held request got the prepared 409 in place of the book's own treatment,
    // so nothing was decided.
    QCOMPARE(after.status, ReferenceStatus::pending);
    QCOMPARE(shownSnackbar(window), QString());
}

void TestReferenceReview::creatingACategory()
{
    ReferenceCategoryPickerDialog dialog(*m_f->container);
    // Shown without exec(), which would block the test in a nested event loop.
    dialog.show();
    QTRY_VERIFY(dialog.findChild<QListWidget*>("reference_category_list"));
    QCOMPARE(labelText(&dialog, "reference_category_title"), QStringLiteral("Choisir une catégorie"));
    const int listed = dialog.findChild<QListWidget*>("reference_category_list")->count();
    QCOMPARE(listed, book().categories(articles()).size());
    click(dialog.findChild<QPushButton*>("reference_category_new"));
    QVERIFY(dialog.isCreating());
    QCOMPARE(labelText(&dialog, "reference_category_title"), QStringLiteral("Nouvelle catégorie"));
    type(dialog.codeField(), QStringLiteral(" soft_drinks "));
    // Letters are turned to capitals while typing, but the spaces around them stay in the field
    // and are trimmed when the category is sent.
    QCOMPARE(dialog.codeField()->text(), QStringLiteral(" SOFT_DRINKS "));
    // Pressed first with no name and then with a blank one: neither press may reach the server.
    click(dialog.createButton());
    type(dialog.nameField(), QStringLiteral("   "));
    click(dialog.createButton());
    QCOMPARE(requests("/categories", "POST").size(), 0);

    // Counted just before the creation, so that the one read that follows it can be told from
    // those made at opening.
    const int reads = requests("/categories").size();
    type(dialog.nameField(), QStringLiteral("Boissons gazeuses  "));
    click(dialog.createButton());
    QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
    // The sector isn't asked of the user; it is sent as FOOD, the same sector that the list is
    // read for.
    QCOMPARE(requests("/categories", "POST").last().jsonObject(),
        (QJsonObject { { "sector", "FOOD" }, { "code", "SOFT_DRINKS" }, { "name", "Boissons gazeuses" } }));
    QCOMPARE(requests("/categories").size(), reads + 1);
    QVERIFY(dialog.chosen());
    QCOMPARE(dialog.chosen()->code, QStringLiteral("SOFT_DRINKS"));
    QCOMPARE(dialog.chosen()->name, QStringLiteral("Boissons gazeuses"));
    // The id is given by the server, so a positive one shows that the chosen category is the
    // stored one and not merely what was typed.
    QVERIFY(dialog.chosen()->id > 0);
}

// "Créer" whose answer is lost makes the category once: the one of its code is chosen.
void TestReferenceReview::aLostCategoryAnswerMakesItOnce()
{
    ReferenceCategoryPickerDialog dialog(*m_f->container);
    dialog.show();
    QTRY_VERIFY(dialog.findChild<QListWidget*>("reference_category_list"));
    const qsizetype before = book().categories(articles()).size();
    click(dialog.findChild<QPushButton*>("reference_category_new"));
    type(dialog.codeField(), QStringLiteral("eaux"));
    type(dialog.nameField(), QStringLiteral("Eaux minérales"));
    // The reset cuts the answer after the category was made, so the book gains it although the
    // dialog gets no reply.
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("POST /api/admin/reference/categories reset")));
    click(dialog.createButton());
    QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(book().categories(articles()).size(), before + 1);
    QVERIFY(dialog.chosen());
    // The code typed as "eaux" is sent as "EAUX", and the category made is found again by that
    // code.
    QCOMPARE(dialog.chosen()->code, QStringLiteral("EAUX"));
    QVERIFY(dialog.chosen()->id > 0);
    // One POST: the lost answer is settled by reading the list, not by sending the category a
    // second time.
    QCOMPARE(requests("/categories", "POST").size(), 1);
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestReferenceReview::aCategoryChangedAfterALostAnswerSettlesTheFirst_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("code"); // typed before the second press; empty: as first typed
    QTest::addColumn<bool>("again"); // the answer to "Créer aussi … ?"
    QTest::addColumn<QStringList>("made"); // the codes the catalogue gains
    QTest::addColumn<QString>("chosen");

    // The creation succeeds but its answer is cut, and the list that would confirm it can't be
    // read: the dialog is left not knowing.
    const QStringList unread { "POST /api/admin/reference/categories reset",
        "GET /api/admin/reference/categories status=500" };
    // Nothing changed between the two presses, so no question is asked and the value of again
    // isn't used.
    QTest::newRow("lost and unread, the same again")
        << unread << QString() << false << QStringList { "EAUX" } << "EAUX";
    QTest::newRow("lost and unread, another code: the first kept")
        << unread << QStringLiteral("sodas") << false << QStringList { "EAUX" } << "EAUX";
    QTest::newRow("lost and unread, another code: both")
        << unread << QStringLiteral("sodas") << true << QStringList { "EAUX", "SODAS" } << "SODAS";
    // Here the first press made nothing. The second press first makes EAUX as it was typed at
    // first, then asks about SODAS, which is declined.
    QTest::newRow("a 503 before, another code: the first made now, kept")
        << QStringList { "POST /api/admin/reference/categories status=503" } << QStringLiteral("sodas")
        << false << QStringList { "EAUX" } << "EAUX";
}

// A category changed after its creation's answer was lost is not sent under the first one's key:
// that one goes again as it was, then the user says whether the second is made too.
void TestReferenceReview::aCategoryChangedAfterALostAnswerSettlesTheFirst()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, code);
    QFETCH(bool, again);
    QFETCH(QStringList, made);
    QFETCH(QString, chosen);
    QSet<QString> before;
    // The codes held beforehand are noted, so that what the test adds can be picked out of the
    // seeded categories.
    for (const auto& category : book().categories(articles()))
        before.insert(category.code);
    ReferenceCategoryPickerDialog dialog(*m_f->container);
    dialog.show();
    QTRY_VERIFY(dialog.findChild<QListWidget*>("reference_category_list"));
    click(dialog.findChild<QPushButton*>("reference_category_new"));
    type(dialog.codeField(), QStringLiteral("eaux"));
    type(dialog.nameField(), QStringLiteral("Eaux minérales"));
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    click(dialog.createButton());
    QTRY_VERIFY(shownSnackbar(&dialog).endsWith(QStringLiteral("ce ne sera pas fait deux fois.")));
    // The fields and the button must be free again before they are used for the second press.
    QTRY_VERIFY(!dialog.isBusy());
    if (!code.isEmpty()) {
        retype(dialog.codeField(), code);
        retype(dialog.nameField(), QStringLiteral("Sodas"));
    }
    click(dialog.createButton());
    // The question comes when the fields differ from the unconfirmed category. Its first half
    // names the one now stored, its second half the one just typed.
    if (!code.isEmpty())
        QCOMPARE(answerSecondWrite(again),
            QStringLiteral(
                "La catégorie « EAUX — Eaux minérales » est enregistrée. Créer aussi « SODAS — Sodas » ?"));
    QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
    QStringList gained;
    for (const auto& category : book().categories(articles()))
        if (!before.contains(category.code))
            gained.append(category.code);
    // Sorted so that the comparison doesn't rest on the order in which the book keeps its
    // categories.
    gained.sort();
    QCOMPARE(gained, made);
    QVERIFY(dialog.chosen());
    QCOMPARE(dialog.chosen()->code, chosen);
    const QList<standin::HttpRequest> sent = requests("/categories", "POST");
    // Three requests when both are made: the lost one, the same again, then the second category.
    // Otherwise the first two alone.
    QCOMPARE(sent.size(), again ? 3 : 2);
    // The second request is the first one over again, with its key and its body, even though the
    // fields may show other values by then.
    QCOMPARE(sent.at(1).header("Idempotency-Key"), sent.at(0).header("Idempotency-Key"));
    QCOMPARE(sent.at(1).body, sent.at(0).body);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog();
}

void TestReferenceReview::aRefusedCategoryKeepsThePickerCreating()
{
    auto* host = new QWidget;
    NavigatorWindow window { std::unique_ptr<QWidget>(host), 1000 };
    auto* dialog = new ReferenceCategoryPickerDialog(*m_f->container, host->window());
    // The dialog is on the heap and deletes itself on closing, so the last line of the test also
    // ends its life.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    // Goes straight to the creation form without waiting for the list, which this test doesn't
    // need.
    dialog->setCreating(true);
    // A code already in the book, which the server therefore refuses; unlike a lost answer, this
    // leaves nothing to confirm.
    const QString taken = book().categories(articles()).first().code;
    type(dialog->codeField(), taken);
    type(dialog->nameField(), QStringLiteral("Doublon"));
    click(dialog->createButton());
    // Busy at once after the click, with the button disabled, so a second press can't send the
    // category twice.
    QVERIFY(dialog->isBusy());
    QVERIFY(!dialog->createButton()->isEnabled());
    QTRY_COMPARE(shownSnackbar(host), QStringLiteral("Une catégorie porte déjà le code ") + taken + ".");
    // After the refusal the dialog stays open in its creating state with both texts kept, so the
    // user can change the code and try again.
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isCreating());
    QVERIFY(!dialog->isBusy());
    QVERIFY(dialog->createButton()->isEnabled());
    QCOMPARE(dialog->codeField()->text(), taken);
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("Doublon"));
    dialog->close();
}

void TestReferenceReview::noCategoryYet()
{
    // An empty list is a successful answer: the picker must show its own words for it and not an
    // error.
    m_f->server.answerWith("GET", kAdmin + "/categories", standin::Answer::json(200, QJsonArray {}));
    ReferenceCategoryPickerDialog dialog(*m_f->container);
    dialog.show();
    QTRY_COMPARE(labelText(&dialog, "reference_category_empty"),
        QStringLiteral("Aucune catégorie FOOD pour le moment."));
    QCOMPARE(requests("/categories").last().queryValue("sector"), QStringLiteral("FOOD"));
}

void TestReferenceReview::priceChecks_data()
{
    QTest::addColumn<QString>("purchase");
    QTest::addColumn<QString>("sale");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("country");
    // An empty error marks a price that must be accepted; otherwise sent and shownCountry aren't
    // used.
    QTest::addColumn<QString>("error");
    QTest::addColumn<QJsonObject>("sent");
    QTest::addColumn<QString>("shownCountry");
    const QJsonValue none(QJsonValue::Null);
    // The comma is read as a decimal point, 12,5 giving 12.5, and the sale price left empty is
    // sent as null.
    QTest::newRow("a comma, no sale") << "12,5"
                                      << ""
                                      << "TND"
                                      << "TN" << QString()
                                      << QJsonObject { { "purchasePrice", 12.5 }, { "salePrice", none },
                                             { "currency", "TND" }, { "country", "TN" } }
                                      << "Pays : TN";
    // Text that isn't a number counts as no price. With both fields unreadable the price has no
    // amount at all, hence this message.
    QTest::newRow("letters in both") << "abc"
                                     << "x,y"
                                     << "TND"
                                     << "TN"
                                     << "Au moins un des deux prix (achat ou vente) doit être renseigné."
                                     << QJsonObject {} << QString();
    QTest::newRow("no currency") << "3"
                                 << ""
                                 << "  "
                                 << "TN"
                                 << "La devise est obligatoire." << QJsonObject {} << QString();
    // One price is enough, and a point is accepted as well as a comma. " dz " is trimmed and put
    // in capitals before it is sent.
    QTest::newRow("lower case") << ""
                                << "4.2"
                                << "tnd"
                                << " dz " << QString()
                                << QJsonObject { { "purchasePrice", none }, { "salePrice", 4.2 },
                                       { "currency", "TND" }, { "country", "DZ" } }
                                << "Pays : DZ";
    // Zero and negative amounts are accepted as typed: 0 isn't taken for an empty field. An empty
    // country is sent as null and shown as valid for all countries.
    QTest::newRow("every country, zero and negative")
        << "0"
        << "-1,5"
        << "EUR"
        << "" << QString()
        << QJsonObject { { "purchasePrice", 0.0 }, { "salePrice", -1.5 }, { "currency", "EUR" },
               { "country", none } }
        << "Pays : Tous / Générique";
}

void TestReferenceReview::priceChecks()
{
    QFETCH(QString, purchase);
    QFETCH(QString, sale);
    QFETCH(QString, currency);
    QFETCH(QString, country);
    QFETCH(QString, error);
    QFETCH(QJsonObject, sent);
    QFETCH(QString, shownCountry);
    const qint64 id = anApproved();
    auto* section = new ReferencePriceSection(*m_f->container, id);
    NavigatorWindow window { std::unique_ptr<QWidget>(section), 1000 };
    // The first read has ended when there are cards or the line for an empty list; either will do,
    // as the product may have no price.
    QTRY_VERIFY(!section->findChildren<QWidget*>("reference_price_card").isEmpty()
        || section->findChild<QLabel*>("reference_price_empty"));
    click(section->addButton());
    ReferencePriceAddDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = openDialogOf<ReferencePriceAddDialog>()));
    // A new dialog starts with the dinar, Tunisia, the HT basis and today, so there is no note
    // about a future day.
    QCOMPARE(dialog->currencyField()->text(), QStringLiteral("TND"));
    QCOMPARE(dialog->countryField()->text(), QStringLiteral("TN"));
    QVERIFY(dialog->basisButton(PriceBasis::ht)->isChecked());
    QVERIFY(!dialog->showsFutureNote());
    type(dialog->purchaseField(), purchase);
    type(dialog->saleField(), sale);
    retype(dialog->currencyField(), currency);
    retype(dialog->countryField(), country);
    // The currency field turns letters to capitals as they are typed, before anything is sent.
    if (currency == u"tnd")
        QCOMPARE(dialog->currencyField()->text(), QStringLiteral("TND"));
    click(dialog->addButton());
    if (!error.isEmpty()) {
        QCOMPARE(dialog->errorText(), error);
        QVERIFY(dialog->isVisible());
        // The check is made in the dialog: a price refused here doesn't reach the server.
        QCOMPARE(requests(path(id, "/prices"), "POST").size(), 0);
        // The dialog grows for the line: its fields keep their height and the line reads whole.
        auto* line = dialog->findChild<QLabel*>(QStringLiteral("reference_price_error"));
        // The message wraps, so the height it needs depends on its width. The wait leaves the
        // layout time to settle after the line appears.
        QTRY_VERIFY(line->height() >= line->heightForWidth(line->width()));
        for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
            if (field->isVisible())
                QVERIFY2(field->height() >= field->sizeHint().height(),
                    qPrintable(QStringLiteral("%1: %2 < %3")
                                   .arg(field->objectName())
                                   .arg(field->height())
                                   .arg(field->sizeHint().height())));
        return;
    }
    QTRY_VERIFY(!openDialogOf<ReferencePriceAddDialog>());
    QTRY_COMPARE(shownSnackbar(section), QStringLiteral("Prix ajouté."));
    QJsonObject body = requests(path(id, "/prices"), "POST").last().jsonObject();
    // QJsonObject gives its keys in alphabetical order, so the list is written that way. All six
    // are present even where the value is null.
    QCOMPARE(body.keys(),
        (QStringList { "country", "currency", "effectiveFrom", "priceBasis", "purchasePrice", "salePrice" }));
    // Today comes from the application's own clock, the one the dialog uses, and not from the
    // system directly.
    QCOMPARE(body.value("effectiveFrom").toString(),
        m_f->container->read(clockProvider)->now().date().toString("yyyy-MM-dd"));
    QCOMPARE(body.value("priceBasis").toString(), QStringLiteral("HT"));
    // Numbers read back without their written form: compared as numbers.
    for (auto it = sent.begin(); it != sent.end(); ++it) {
        if (it.value().isDouble()) {
            QVERIFY2(body.value(it.key()).isDouble(), qPrintable(it.key()));
            QCOMPARE(body.value(it.key()).toDouble(), it.value().toDouble());
        } else {
            QCOMPARE(body.value(it.key()), it.value());
        }
    }
    // The list was read again: today's price comes first.
    QTRY_VERIFY(!section->findChildren<QWidget*>("reference_price_card").isEmpty());
    QWidget* card = section->findChildren<QWidget*>("reference_price_card").first();
    QVERIFY(texts(card, "reference_price_fact").contains(shownCountry));
}

void TestReferenceReview::aFutureDayShowsItsNote()
{
    const qint64 id = anApproved();
    auto* host = new QWidget;
    NavigatorWindow window { std::unique_ptr<QWidget>(host), 1000 };
    ReferencePriceAddDialog dialog(*m_f->container, id, host);
    dialog.show();
    const QDate today = m_f->container->read(clockProvider)->now().date();
    QTest::mouseClick(dialog.dateField(), Qt::LeftButton);
    DayPickerDialog* picker = nullptr;
    QTRY_VERIFY((picker = openDialogOf<DayPickerDialog>()));
    // The limits of the calendar are fixed here: a day may be chosen from the start of 2020 to the
    // start of 2100.
    QCOMPARE(picker->calendar()->minimumDate(), QDate(2020, 1, 1));
    QCOMPARE(picker->calendar()->maximumDate(), QDate(2100, 1, 1));
    QCOMPARE(picker->calendar()->selectedDate(), today);
    picker->calendar()->setSelectedDate(today.addDays(1));
    // Selecting a day in code doesn't confirm it. QCalendarWidget emits activated() on a double
    // click or Return, so the signal is emitted here by hand to close the choice.
    emit picker->calendar()->activated(today.addDays(1));
    QTRY_VERIFY(dialog.showsFutureNote());
    QCOMPARE(dialog.dateField()->text(), today.addDays(1).toString("dd/MM/yyyy"));
    // The day of a price is required, so the field offers no way to empty it.
    QVERIFY(!dialog.dateField()->clearButton());
    // The chosen day counts from its midnight, which is what makes tomorrow a future moment and
    // today a past one.
    QCOMPARE(dialog.chosen(), QDateTime(today.addDays(1), QTime(0, 0)));
    dialog.grab().save(testOutputDir() + QStringLiteral("/reference_price_add.png"));
    type(dialog.saleField(), QStringLiteral("2"));
    click(dialog.basisButton(PriceBasis::ttc));
    click(dialog.addButton());
    QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
    const QJsonObject body = requests(path(id, "/prices"), "POST").last().jsonObject();
    // The body carries the day alone, without the time held by chosen().
    QCOMPARE(body.value("effectiveFrom").toString(), today.addDays(1).toString("yyyy-MM-dd"));
    QCOMPARE(body.value("priceBasis").toString(), QStringLiteral("TTC"));

    // Today again, picked: midnight has passed, so no note.
    dialog.setDay(today);
    QVERIFY(!dialog.showsFutureNote());
}

void TestReferenceReview::aRefusedPriceKeepsTheDialog()
{
    const qint64 id = anApproved();
    // A 400 is a clear answer from the server, so the dialog shows its words and says nothing
    // about an unconfirmed price.
    m_f->server.answerWith("POST", kAdmin + path(id, "/prices"),
        standin::Answer::problem(400, "Bad Request", "Ce prix chevauche un prix existant."));
    auto* host = new QWidget;
    NavigatorWindow window { std::unique_ptr<QWidget>(host), 1000 };
    ReferencePriceAddDialog dialog(*m_f->container, id, host);
    dialog.show();
    type(dialog.purchaseField(), QStringLiteral("1,25"));
    click(dialog.addButton());
    // Looked at before the event loop runs again: both buttons are disabled while the price is on
    // its way.
    QVERIFY(dialog.isBusy());
    QVERIFY(!dialog.addButton()->isEnabled() && !dialog.cancelButton()->isEnabled());
    QTRY_COMPARE(dialog.errorText(), QStringLiteral("Ce prix chevauche un prix existant."));
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.isBusy());
    QVERIFY(dialog.addButton()->isEnabled());
    // What was typed stays as typed, comma included, so the user can correct the price and press
    // again.
    QCOMPARE(dialog.purchaseField()->text(), QStringLiteral("1,25"));
    QCOMPARE(dialog.currencyField()->text(), QStringLiteral("TND"));
    // A refusal isn't sent again by the dialog itself.
    QCOMPARE(requests(path(id, "/prices"), "POST").size(), 1);
}

void TestReferenceReview::aLostPriceAnswerAddsItOnce_data()
{
    QTest::addColumn<QStringList>("faults"); // "%1": the product's id
    QTest::addColumn<QString>("firstMessage"); // none: the first press adds it

    // Begins with the full stop that ends the first sentence, which the rows below therefore leave
    // out.
    const QString unconfirmed
        = QStringLiteral(". L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.");
    // The price was added before the cut. Reading the prices back shows one more than before, and
    // the first press is enough.
    QTest::newRow("reset, found among the prices")
        << QStringList { "POST /api/admin/reference/products/%1/prices reset" } << QString();
    // The read-back fails too, so the price is stored but unconfirmed; the retry under the same
    // key must not add it again.
    QTest::newRow("reset and unread, then the retry")
        << QStringList { "POST /api/admin/reference/products/%1/prices reset",
               "GET /api/admin/reference/products/%1/prices status=502" }
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse") + unconfirmed;
    // The 503 came before anything was added, so here it is the retry that adds the price.
    QTest::newRow("a 503 before the price, then the retry")
        << QStringList { "POST /api/admin/reference/products/%1/prices status=503" }
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration") + unconfirmed;
}

// One press of "Ajouter" adds one price, whatever the network loses; the dialog closes once the
// server holds it.
void TestReferenceReview::aLostPriceAnswerAddsItOnce()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    const qint64 id = anApproved();
    // Counted from the book, as the product may already have a few prices of its own.
    const qsizetype before = book().prices(articles(), id).size();
    auto* host = new QWidget;
    NavigatorWindow window { std::unique_ptr<QWidget>(host), 1000 };
    ReferencePriceAddDialog dialog(*m_f->container, id, host);
    dialog.show();
    // The prices listed before the press, which a read-back leaves out: held by the dialog's
    // controller, not only answered by the server.
    QTRY_VERIFY(m_f->container->notifier(referencePriceControllerProvider(id))->state().hasValue());
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words.arg(id)));
    type(dialog.purchaseField(), QStringLiteral("3,75"));
    click(dialog.addButton());
    // The dialog stays open with its message and a usable button; the same values are then sent by
    // the second press.
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(dialog.errorText(), firstMessage);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.addButton()->isEnabled());
        click(dialog.addButton());
    }
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // One more price in each row, whether one request or two were needed.
    QCOMPARE(book().prices(articles(), id).size(), before + 1);
    const QList<standin::HttpRequest> sent = requests(path(id, "/prices"), "POST");
    QCOMPARE(sent.size(), firstMessage.isEmpty() ? 1 : 2);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // With a single request this compares it with itself; with two it shows that the retry went
    // under the first key.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestReferenceReview::anotherPriceAfterALostAnswerSettlesTheFirst_data()
{
    QTest::addColumn<QStringList>("faults"); // "%1": the product's id
    QTest::addColumn<bool>("reopened"); // the dialog closed and opened again before the second press
    QTest::addColumn<QString>("second"); // the purchase price typed then; empty: as shown
    QTest::addColumn<bool>("again"); // another price: the answer to "Enregistrer aussi … ?"
    QTest::addColumn<QList<double>>("added"); // the purchase prices the product gains

    // The price is stored, its answer is cut and the list can't be read: the dialog can't know
    // that 3.75 is there.
    const QStringList unread { "POST /api/admin/reference/products/%1/prices reset",
        "GET /api/admin/reference/products/%1/prices status=500" };
    // Nothing is stored by the first press, yet the user reads the same doubt as when the answer
    // was lost.
    const QStringList refused { "POST /api/admin/reference/products/%1/prices status=503" };
    QTest::newRow("lost and unread, another price: the first kept")
        << unread << false << QStringLiteral("4") << false << QList<double> { 3.75 };
    QTest::newRow("lost and unread, another price: both")
        << unread << false << QStringLiteral("4") << true << QList<double> { 3.75, 4 };
    QTest::newRow("a 503 before the price, another price: the first made now, kept")
        << refused << false << QStringLiteral("4") << false << QList<double> { 3.75 };
    // Opened again, the dialog shows the unconfirmed price and sends it again under its key.
    QTest::newRow("lost and unread, the dialog opened again: the first as shown")
        << unread << true << QString() << false << QList<double> { 3.75 };
    QTest::newRow("lost and unread, the dialog opened again, another price: both")
        << unread << true << QStringLiteral("4") << true << QList<double> { 3.75, 4 };
}

// A price changed after its addition's answer was lost is not sent under its key, nor beside it
// before it is settled: the first goes again as it was, then the user is asked about the second.
void TestReferenceReview::anotherPriceAfterALostAnswerSettlesTheFirst()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, reopened);
    QFETCH(QString, second);
    QFETCH(bool, again);
    QFETCH(QList<double>, added);
    const qint64 id = anApproved();
    QSet<qint64> before;
    // Ids are noted rather than a count, so that the prices gained can be listed with their
    // amounts.
    for (const standin::StandinReferencePrice& price : book().prices(articles(), id))
        before.insert(price.id);
    auto* host = new QWidget;
    NavigatorWindow window { std::unique_ptr<QWidget>(host), 1000 };
    auto dialog = std::make_unique<ReferencePriceAddDialog>(*m_f->container, id, host);
    dialog->show();
    QTRY_VERIFY(m_f->container->notifier(referencePriceControllerProvider(id))->state().hasValue());
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words.arg(id)));
    type(dialog->purchaseField(), QStringLiteral("3,75"));
    click(dialog->addButton());
    QTRY_VERIFY(dialog->errorText().endsWith(QStringLiteral("ce ne sera pas fait deux fois.")));
    // The message may come before the button is free again, so both are waited for.
    QTRY_VERIFY(dialog->addButton()->isEnabled());
    if (reopened) {
        // The section keeps the product's prices watched meanwhile, as its page does.
        auto* section = new ReferencePriceSection(*m_f->container, id, host);
        // The first dialog is destroyed before the next is built. The section made just above
        // holds the product's prices in between, so this case covers a price kept while something
        // still watches it.
        dialog.reset();
        dialog = std::make_unique<ReferencePriceAddDialog>(*m_f->container, id, host);
        dialog->show();
        // Typed as 3,75, the price comes back as 3.750: it is written from the stored number, with
        // the three decimals of the dinar.
        QCOMPARE(dialog->purchaseField()->text(), QStringLiteral("3.750"));
        QVERIFY(dialog->errorText().contains(QStringLiteral("n'est pas confirmé")));
        Q_UNUSED(section);
    }
    // An empty second leaves the values as shown. The press then repeats the unconfirmed price,
    // and no question follows.
    if (!second.isEmpty())
        retype(dialog->purchaseField(), second);
    click(dialog->addButton());
    // By the time the question comes, the first price is settled; the answer decides whether 4.000
    // is added beside it.
    if (!second.isEmpty())
        QCOMPARE(answerSecondWrite(again),
            QStringLiteral(
                "Le prix d'achat 3.750 TND est enregistré. Enregistrer aussi le prix d'achat 4.000 TND ?"));
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QList<double> gained;
    for (const standin::StandinReferencePrice& price : book().prices(articles(), id))
        if (!before.contains(price.id))
            gained.append(price.purchasePrice.value_or(-1));
    std::ranges::sort(gained);
    QCOMPARE(gained, added);
    QList<standin::HttpRequest> sent = requests(path(id, "/prices"), "POST");
    QCOMPARE(sent.size(), again ? 3 : 2);
    // Whatever the field held at the second press, the request repeats the first one, key and body
    // alike.
    QCOMPARE(sent.at(1).header("Idempotency-Key"), sent.at(0).header("Idempotency-Key"));
    QCOMPARE(sent.at(1).body, sent.at(0).body);
    // The second price is another write and needs a key of its own; under the first key the server
    // could take it for a repeat.
    if (again)
        QVERIFY(sent.at(2).header("Idempotency-Key") != sent.at(0).header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog();
}

void TestReferenceReview::aDecisionOrPriceOutlivesItsPage_data()
{
    QTest::addColumn<QString>("write"); // "approval", "rejection", "price"
    QTest::newRow("approval") << "approval";
    QTest::newRow("rejection") << "rejection";
    QTest::newRow("price") << "price";
}

// An approval or a price whose answer is lost while the server works on it, its sheet or dialog
// closed with nothing left watching the product, opened again and pressed again once the server is
// done: the write lives past them and goes under its first key; the product is approved once,
// gains one price.
void TestReferenceReview::aDecisionOrPriceOutlivesItsPage()
{
    QFETCH(QString, write);
    const bool rejection = write == u"rejection";
    // A decision on the product, whichever.
    const bool approval = write != u"price";
    // A decision needs a pending product, a price an approved one.
    const qint64 id = approval ? first("PENDING").id : anApproved();
    const qsizetype pricesBefore = book().prices(articles(), id).size();
    const QString tail = !approval ? QStringLiteral("/prices")
        : rejection                ? QStringLiteral("/reject")
                                   : QStringLiteral("/approve");
    // Keeps the server from finishing the first POST until releaseWaits() is called further down,
    // so the client gives up while the write is still under way.
    m_f->server.faults().add(*standin::Fault::parse(
        QStringLiteral("POST /api/admin/reference/products/%1%2 wait=3600").arg(id).arg(tail)));
    // `again`: the dialog as it opens over the decision sent, which it shows.
    const auto approve = [&](ReferenceProductDetailPage* page, bool again) {
        if (rejection) {
            click(page->rejectButton());
            ReferenceRejectDialog* dialog = nullptr;
            QTRY_VERIFY((dialog = openDialogOf<ReferenceRejectDialog>()));
            // On the second pass the dialog must open with the reason and the comment already
            // sent; nothing is typed, so the same rejection goes out again.
            if (again) {
                QCOMPARE(dialog->reasonField()->currentText(), QStringLiteral("Doublon d'une autre fiche"));
                QCOMPARE(dialog->commentField()->toPlainText(), QStringLiteral("Fiche en double"));
            } else {
                // Not the preset reason: finding it again later shows that the dialog recalled the
                // choice and didn't just open with its default.
                dialog->reasonField()->setCurrentIndex(2);
                type(dialog->commentField(), QStringLiteral("Fiche en double"));
            }
            click(dialog->rejectButton());
            return;
        }
        click(page->approveButton());
        QDialog* question = nullptr;
        QTRY_VERIFY((question = shownDialog("reference_approve_question")));
        click(question->findChild<QPushButton*>("reference_approve_question_confirm"));
    };
    auto* host = new QWidget;
    NavigatorWindow window { std::unique_ptr<QWidget>(host), 1000 };
    std::unique_ptr<ReferencePriceAddDialog> dialog;
    if (approval) {
        ReferenceProductDetailPage* page = open(id);
        QVERIFY(page);
        approve(page, false);
        if (QTest::currentTestFailed())
            return;
        // The first press ends in doubt, and the buttons must be back before the page is closed.
        QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("pas confirmé")));
        QTRY_VERIFY(page->approveButton() && page->rejectButton());
        // Destroys the window with the sheet in it, so nothing watches the product's decision any
        // more.
        m_window.reset();
    } else {
        dialog = std::make_unique<ReferencePriceAddDialog>(*m_f->container, id, host);
        dialog->show();
        QTRY_VERIFY(m_f->container->notifier(referencePriceControllerProvider(id))->state().hasValue());
        type(dialog->purchaseField(), QStringLiteral("3,75"));
        click(dialog->addButton());
        QTRY_VERIFY(dialog->errorText().contains(QStringLiteral("pas confirmé")));
        QTRY_VERIFY(dialog->addButton()->isEnabled());
        dialog.reset();
    }
    // Pages and dialogs may leave children to be deleted later; running those deletions now ends
    // the subscriptions they hold.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Nothing holds the product's decision or prices any more.
    QTRY_VERIFY(!m_f->container->exists(approval
            ? static_cast<const ProviderBase&>(referenceProductDetailControllerProvider(id))
            : static_cast<const ProviderBase&>(referencePriceControllerProvider(id))));
    if (approval) {
        ReferenceProductDetailPage* page = open(id);
        QVERIFY(page);
        // Released after the sheet was opened again and before the second press: the sheet still
        // shows the product as pending, and the press meets a server that is done. The count of 1
        // proves that the first POST was really waiting.
        QCOMPARE(m_f->server.releaseWaits(), 1);
        approve(page, true);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(chip(page), rejection ? QStringLiteral("Rejeté") : QStringLiteral("Approuvé"));
        QTRY_COMPARE(shownSnackbar(page),
            rejection ? QStringLiteral("Référence rejetée.") : QStringLiteral("Référence approuvée."));
    } else {
        dialog = std::make_unique<ReferencePriceAddDialog>(*m_f->container, id, host);
        dialog->show();
        // The new dialog shows the unconfirmed price although the controller was released in
        // between, so it is kept somewhere that outlives the controller.
        QCOMPARE(dialog->purchaseField()->text(), QStringLiteral("3.750"));
        QTRY_VERIFY(m_f->container->notifier(referencePriceControllerProvider(id))->state().hasValue());
        QCOMPARE(m_f->server.releaseWaits(), 1);
        click(dialog->addButton());
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // Two requests, but one price more.
        QCOMPARE(book().prices(articles(), id).size(), pricesBefore + 1);
    }
    const QList<standin::HttpRequest> sent = requests(path(id, tail), "POST");
    // The first POST and its repeat. The same key on both is what ties the press on the new page
    // to the write begun on the old one.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // the connection the fault closed stays unanswered there
}

void TestReferenceReview::aLongHistoryShowsItsFirstHundred()
{
    // The first seeded product is the one with a long history; the count is checked so that the
    // limit below is really exceeded.
    const qint64 id = book().products(articles()).first().id;
    QCOMPARE(book().prices(articles(), id).size(), 130);
    auto* section = new ReferencePriceSection(*m_f->container, id);
    NavigatorWindow window { std::unique_ptr<QWidget>(section), 1000 };
    // Of the 130 prices, 100 are shown and 30 are not: the section asks for one page of 100, the
    // first being number 0.
    QTRY_COMPARE(section->findChildren<QWidget*>("reference_price_card").size(), 100);
    const standin::HttpRequest asked = requests(path(id, "/prices")).last();
    QCOMPARE(asked.queryValue("page"), QStringLiteral("0"));
    QCOMPARE(asked.queryValue("size"), QStringLiteral("100"));
}

void TestReferenceReview::aPriceWithoutItsDayFailsTheList()
{
    const qint64 id = anApproved();
    // The first price is complete and the second lacks its start day, which the model requires.
    const QJsonObject page {
        { "content",
            QJsonArray { QJsonObject { { "id", 1 }, { "purchasePrice", 1.0 }, { "currency", "TND" },
                             { "effectiveFrom", "2026-01-01" } },
                QJsonObject { { "id", 2 }, { "salePrice", 2.0 }, { "currency", "TND" } } } },
        { "totalPages", 1 }, { "totalElements", 2 }, { "number", 0 }, { "size", 100 }
    };
    m_f->server.answerWith("GET", kAdmin + path(id, "/prices"), standin::Answer::json(200, page));
    auto* section = new ReferencePriceSection(*m_f->container, id);
    NavigatorWindow window { std::unique_ptr<QWidget>(section), 1000 };
    QTRY_COMPARE(labelText(section, "reference_price_failure"),
        QStringLiteral("La réponse du serveur est illisible."));
    // One unreadable price fails the whole page, so the valid one isn't shown either and the list
    // can't pass for complete.
    QVERIFY(section->findChildren<QWidget*>("reference_price_card").isEmpty());
}

void TestReferenceReview::cardTexts()
{
    // facts() builds the lines from the model alone, so no server, section or window is needed
    // here.
    ReferenceProductPriceModel price;
    price.purchasePrice = 1.25;
    price.currency = QStringLiteral("TND");
    // Without a sale price its line is left out, while a missing country still has a line, the
    // general one. The basis is HT unless set.
    QCOMPARE(ReferencePriceSection::facts(price),
        (QStringList { "Achat : 1.250 TND", "Base : HT", "Pays : Tous / Générique" }));
    // Amounts in dinars have three decimals. 0.0625 is exact in binary and so lies right between
    // two results; it must become 0.063, where rounding half to even would give 0.062.
    price.salePrice = 0.0625;
    price.priceBasis = PriceBasis::ttc;
    price.country = QStringLiteral("TN");
    QCOMPARE(ReferencePriceSection::facts(price),
        (QStringList { "Achat : 1.250 TND", "Vente : 0.063 TND", "Base : TTC", "Pays : TN" }));
}

// These tests build widgets, so they need the full QApplication that this macro creates.
QTEST_MAIN(TestReferenceReview)
#include "test_reference_review.moc"
