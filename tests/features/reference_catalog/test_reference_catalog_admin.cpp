// The root user's catalogue against the stand-in: the admin requests, the list page by clicks,
// the bootstrap and import dialogs.
#include "common/widgets/choice_chip.h"
#include "core/async/fire_and_forget.h"
#include "core/network/api_error.h"
#include "core/session/session_service.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/util/json_read.h"
#include "features/app_context/public/current_user.h"
#include "features/reference_catalog/data/reference_catalog_admin_remote_datasource.h"
#include "features/reference_catalog/presentation/reference_bootstrap_dialog.h"
#include "features/reference_catalog/presentation/reference_bulk_controllers.h"
#include "features/reference_catalog/presentation/reference_catalog_admin_page.h"
#include "features/reference_catalog/presentation/reference_import_dialog.h"
#include "features/reference_catalog/providers.h"
#include "features/reference_catalog/public/reference_catalog_feature.h"
#include "standin/books/article_book.h"
#include "standin/books/reference_catalog_book.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/list_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;

namespace {

// The press is a mouse event at the button's centre, so a disabled button ignores it, as it would
// for a user.
void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Keys come back in the order they stood in the request, repeats included, so a comparison with a
// list checks the order as well as the names.
QStringList queryKeys(const standin::HttpRequest& request)
{
    QStringList keys;
    for (const auto& [key, value] : request.queryItems)
        keys.append(key);
    return keys;
}

// The list is built anew from the server's log on each call, which lets QTRY macros poll it.
// Callers use last() on it, so at least one search must have gone out before.
QList<standin::HttpRequest> searches(standin::StandinServer& server)
{
    return server.requestsTo(QStringLiteral("/api/admin/reference/products"), "GET");
}

// The first widget with that object name not hidden inside its window, or null. findChild would
// also return hidden ones, and isVisibleTo holds even while the window itself is not on screen.
// The QTRY macros poll it until it stops being null.
template <class W> W* shown(const QWidget* in, const char* name)
{
    for (W* w : in->findChildren<W*>(QLatin1StringView(name)))
        if (w->isVisibleTo(in->window()))
            return w;
    return nullptr;
}

// Tick boxes not hidden inside their window, so a row without a usable box contributes nothing.
// Called with one row it tells whether that row can be ticked, called with the page it gathers the
// boxes of the whole list.
QList<QCheckBox*> shownTicks(const QWidget* in)
{
    QList<QCheckBox*> out;
    for (QCheckBox* box : in->findChildren<QCheckBox*>(QStringLiteral("referenceRowTick")))
        if (box->isVisibleTo(in->window()))
            out.append(box);
    return out;
}

// Hidden labels count too. Comparing the result with a one-item list therefore also checks that
// just one label bears the name.
QStringList texts(const QWidget* in, const char* name)
{
    QStringList out;
    for (const QLabel* label : in->findChildren<QLabel*>(QLatin1StringView(name)))
        out.append(label->text());
    return out;
}

// The dialog a page opened, once its deferred deletes are done.
template <class D> D* openDialog()
{
    // A dialog is a window of its own even when it has a parent, so it is looked up among the
    // application's top-level widgets. Null means none is visible, which the tests also use to
    // wait for a dialog to close.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<D*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

} // namespace

class TestReferenceCatalogAdmin : public QObject {
    Q_OBJECT

private slots:
    // The theme belongs to the application, not to a fixture, so once before the first test is
    // enough.
    void initTestCase() { AppTheme::apply(*qApp); }
    void init()
    {
        m_f = std::make_unique<AppFixture>();
        m_f->signInAs(QStringLiteral("root"), { QStringLiteral("ROLE_ROOT") });
    }
    void cleanup()
    {
        // A status of 0 marks a request not answered yet. The wait lets late answers arrive while
        // the container and the server still exist; it gives up after qWaitFor's default limit,
        // and the outcome is kept for the check below.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        // Widgets dropped with deleteLater are destroyed here, while the fixture they refer to is
        // still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_f.reset();
        // Checked last because a failing QVERIFY returns at once: placed earlier it would skip the
        // reset and leave the old fixture in place.
        QVERIFY(settled);
    }

    void searchSendsItsParametersInOrder();
    void refusedAnswersAndShapes();
    void aHeldImportEndsAtItsOwnLimit();
    // A slot ending in _data fills the table for the slot of the same name, which Qt Test then
    // runs once per row, with init() and cleanup() around each row.
    void onlyTheRoleOpensTheAdminRoutes_data();
    void onlyTheRoleOpensTheAdminRoutes();
    void importAndBootstrapOnTheStandIn();

    void thePageOpensOnPendingAndSelectsApproved();
    void theImportDialogKeepsOrClearsTheSelection();

    void bootstrapHeadlinesAndResult();
    void aFailedRunRetriesThroughAPreview();
    void aLostBootstrapAddsOnce_data();
    void aLostBootstrapAddsOnce();
    void aLostImportCreatesOnce_data();
    void aLostImportCreatesOnce();
    void aRunOutlivesItsDialog_data();
    void aRunOutlivesItsDialog();
    void importTexts();

private:
    // Read from the current fixture's container on each call, so the reference must not be kept
    // beyond the test.
    ReferenceCatalogAdminRemoteDatasource& admin()
    {
        return *m_f->container->read(referenceCatalogAdminDatasourceProvider);
    }
    std::unique_ptr<AppFixture> m_f;
};

void TestReferenceCatalogAdmin::searchSendsItsParametersInOrder()
{
    const PaginatedResponse<ReferenceProductAdminModel> all
        = awaitTask(admin().searchProducts(0, 50, std::nullopt, QString()));
    QCOMPARE(all.totalElements, 45);
    QCOMPARE(queryKeys(searches(m_f->server).last()), (QStringList { "sector", "page", "size" }));

    const auto approved
        = awaitTask(admin().searchProducts(0, 20, ReferenceStatus::approved, QStringLiteral("chocolat")));
    // A copy, because searches() returns its list by value and a reference into it would dangle
    // after this statement.
    const standin::HttpRequest last = searches(m_f->server).last();
    QCOMPARE(queryKeys(last), (QStringList { "status", "sector", "name", "page", "size" }));
    QCOMPARE(last.queryValue("status"), QStringLiteral("APPROVED"));
    QCOMPARE(last.queryValue("sector"), QStringLiteral("FOOD"));
    // The name filter is compared without case: "chocolat" is asked for and rows spelt "Chocolat"
    // count as matches.
    QVERIFY(std::ranges::all_of(approved.content, [](const auto& row) {
        return row.status == ReferenceStatus::approved && row.name.contains(u"Chocolat", Qt::CaseInsensitive);
    }));
    // all_of is true for an empty list, so without this line a search that found nothing would
    // pass.
    QVERIFY(!approved.content.isEmpty());
}

void TestReferenceCatalogAdmin::refusedAnswersAndShapes()
{
    // A 204 is a success in HTTP terms but brings no product back. approve() has to report it as
    // an ApiError carrying that status instead of returning as if it had worked.
    m_f->server.answerWith("POST", "/api/admin/reference/products/5/approve", standin::Answer::empty(204));
    const std::optional<ApiError> refused = apiErrorOf(admin().approve(5, IdempotencyKey::fresh()));
    QVERIFY(refused);
    QCOMPARE(refused->status().value_or(0), 204);

    // An object where the list of categories belongs must surface as a JsonTypeError, not be taken
    // for an empty list. awaitTask throws it on to the caller.
    m_f->server.answerWith(
        "GET", "/api/admin/reference/categories", standin::Answer::json(200, QJsonObject {}));
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, awaitTask(admin().listCategories()));
}

void TestReferenceCatalogAdmin::aHeldImportEndsAtItsOwnLimit()
{
    // The server takes the request but withholds its answer until releaseHeld(), so only the
    // client's own limit can end the call.
    m_f->server.holdAnswers("POST", "/api/admin/reference/products/import");
    // A data source of the test's own, with the import limit cut to 300 ms so that the test does
    // not sit through the usual one. The other limits are not named and keep their defaults.
    ReferenceCatalogAdminRemoteDatasource shortLimits(
        *m_f->client, { .import = std::chrono::milliseconds(300) });
    const std::optional<ApiError> error = apiErrorOf(shortLimits.importCatalog(
        { ReferenceImportScope::all, std::nullopt, false }, IdempotencyKey::fresh()));
    QVERIFY(error);
    // The error comes from the client's clock, not from an HTTP answer, so it is told by its code.
    QCOMPARE(error->code().value_or(QString()), QStringLiteral("receiveTimeout"));
    // The held request must still get a status, or cleanup() would wait for it and fail the test.
    m_f->server.releaseHeld(standin::Answer::empty(204));
}

void TestReferenceCatalogAdmin::onlyTheRoleOpensTheAdminRoutes_data()
{
    QTest::addColumn<QString>("tenant");
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("status");
    // The second row has the right name with the wrong role, the third the right name with the
    // role: together they show that the role opens the routes and the name does not.
    QTest::newRow("demo admin") << "demo"
                                << "admin" << 403;
    QTest::newRow("named root, an administrator") << "autre"
                                                  << "root" << 403;
    QTest::newRow("role root") << "demo"
                               << "root" << 200;
}

void TestReferenceCatalogAdmin::onlyTheRoleOpensTheAdminRoutes()
{
    QFETCH(QString, tenant);
    QFETCH(QString, user);
    QFETCH(int, status);
    // Another company's administrator who happens to be called root.
    standin::User named;
    named.id = 90;
    named.tenant = QStringLiteral("autre");
    named.username = QStringLiteral("root");
    named.roles = { QStringLiteral("ROLE_ADMIN") };
    // Added for each row, though only the second signs in as this user. It must be in the store
    // before a token is issued for it.
    m_f->server.store().addUser(named);
    // Replaces the session init() opened. The tenant in the preferences is changed along with the
    // token, so the two agree.
    m_f->storeToken(m_f->server.issueToken(tenant, user));
    m_f->preferences.setString(SessionService::kTenantId, tenant);
    // The preview only reads, so the role can be tried without changing the catalogue.
    const std::optional<ApiError> error = apiErrorOf(admin().previewBootstrap());
    // No error counts as 200. An error without a status becomes 0, which matches no row, so a
    // broken connection cannot pass for a refusal.
    QCOMPARE(error ? error->status().value_or(0) : 200, status);
    CurrentUser byName;
    byName.username = user;
    QVERIFY(!ReferenceCatalogFeature::isVisibleFor(byName));
    // The role is recognised whatever its case and the blanks around it: " role_root " counts as
    // ROLE_ROOT. Just above, the same user without roles sees nothing, even when called root.
    byName.roles = { QStringLiteral(" role_root ") };
    QVERIFY(ReferenceCatalogFeature::isVisibleFor(byName));
}

void TestReferenceCatalogAdmin::importAndBootstrapOnTheStandIn()
{
    // An approved product the company lacks, one it has, and one without a name.
    standin::ArticleBook& articles = m_f->server.book<standin::ArticleBook>();
    standin::ReferenceCatalogBook& book = m_f->server.book<standin::ReferenceCatalogBook>();
    qint64 fresh = 0, known = 0, nameless = 0;
    for (const standin::StandinReferenceProduct& p : book.products(articles)) {
        if (p.status != u"APPROVED")
            continue;
        // The company has a product when its catalogue holds one with the same barcode. The test
        // for a missing name comes first in the chain below, so that a nameless product is never
        // picked as the one to create.
        const bool has = articles.catalogue("demo").productByReference(p.barcode) != nullptr;
        if (p.name.isEmpty())
            nameless = p.id;
        else if (has && !known)
            known = p.id;
        else if (!has && !fresh)
            fresh = p.id;
    }
    QVERIFY(fresh && known && nameless);
    // The order of the ids matters: the nameless product is third, and items[2] below is read as
    // its outcome.
    const ReferenceImportResultModel result = awaitTask(admin().importCatalog(
        { ReferenceImportScope::selected, QList<qint64> { fresh, known, nameless }, true },
        IdempotencyKey::fresh()));
    // One product for each outcome: the one the company lacks is created, the one it has is
    // skipped, the nameless one fails. The counts add up to the three ids sent.
    QCOMPARE(result.created, 1);
    QCOMPARE(result.skipped, 1);
    QCOMPARE(result.failed, 1);
    QCOMPARE(result.items.size(), 3);
    QCOMPARE(result.items[2].result, ReferenceImportOutcome::failed);
    QVERIFY(!result.items[2].reason.value_or(QString()).isEmpty());
    QVERIFY(articles.catalogue("demo").productByReference(book.byId(articles, fresh)->barcode));

    const ReferenceBootstrapPreviewModel preview = awaitTask(admin().previewBootstrap());
    QVERIFY(preview.unknownReferences > 0);
    // With products already known under each of the three statuses, the preview has to tell these
    // apart from the unknown ones.
    QVERIFY(preview.alreadyApproved > 0 && preview.alreadyPending > 0 && preview.alreadyRejected > 0);
    const ReferenceBootstrapResultModel run = awaitTask(admin().executeBootstrap(IdempotencyKey::fresh()));
    // The run must create exactly what the preview announced, and a second preview then has
    // nothing left to add.
    QCOMPARE(run.created, preview.unknownReferences);
    QCOMPARE(awaitTask(admin().previewBootstrap()).unknownReferences, 0);
}

void TestReferenceCatalogAdmin::thePageOpensOnPendingAndSelectsApproved()
{
    auto* page = new ReferenceCatalogAdminPage(*m_f->container);
    // The window takes over the page, so the raw pointer stays usable only as long as the window
    // lives.
    NavigatorWindow window { std::unique_ptr<QWidget>(page), 1366 };
    ListProbe list { *page->list() };
    // Both halves are needed: a list that has not begun to load is not loading either, and only a
    // row proves that the first answer came in.
    QTRY_VERIFY(!page->list()->isLoading() && list.rowCount() > 0);
    // Nothing has been clicked yet, so this is the page's own starting filter. The request, the
    // chip and the drop-down must agree on it.
    QCOMPARE(searches(m_f->server).last().queryValue("status"), QStringLiteral("PENDING"));
    QVERIFY(page->chip(ReferenceStatus::pending)->isChecked());
    QCOMPARE(page->statusDropDown()->currentText(), QStringLiteral("À vérifier"));
    QVERIFY(!page->selectionButton());

    click(page->chip(ReferenceStatus::approved));
    // The new search is awaited before the end of loading. The other way round, the check could
    // pass on the previous list before the click has taken effect.
    QTRY_COMPARE(searches(m_f->server).last().queryValue("status"), QStringLiteral("APPROVED"));
    QTRY_VERIFY(!page->list()->isLoading());
    QVERIFY(page->selectionButton());
    QCOMPARE(page->selectionButton()->toolTip(), QStringLiteral("Sélectionner des produits"));
    click(page->selectionButton());
    // The number of ticked rows is part of the button's text, and at 0 there is nothing to import,
    // so it is disabled.
    QCOMPARE(page->importSelectedButton()->text(), QStringLiteral("Importer (0)"));
    QVERIFY(!page->importSelectedButton()->isEnabled());
    QTRY_VERIFY(!shownTicks(page).isEmpty());
    // Calls the box's own click(), which needs no mouse position and so does not depend on the row
    // being scrolled into view.
    shownTicks(page).first()->click();
    QCOMPARE(page->importSelectedButton()->text(), QStringLiteral("Importer (1)"));
    QVERIFY(page->importSelectedButton()->isEnabled());

    // Every status, still selecting: only approved rows have a box.
    click(page->chip(std::nullopt));
    QTRY_VERIFY(!searches(m_f->server).last().hasQueryItem("status"));
    QTRY_VERIFY(!page->list()->isLoading());
    // Changing the filter does not end the selection, although the button that starts one is no
    // longer offered.
    QVERIFY(page->selectionMode());
    QVERIFY(!page->selectionButton());
    int boxes = 0;
    // Adds 1 for a row with at least one box and 0 otherwise, so this counts rows, not boxes.
    for (int i = 0; i < list.rowCount(); ++i)
        boxes += !shownTicks(list.row(i)).isEmpty();
    const auto approved = std::ranges::count_if(
        page->list()->items(), [](const auto& row) { return row.status == ReferenceStatus::approved; });
    // More than none and fewer than all rows: the list must mix approved and other products, or
    // the comparison with the approved count would prove little.
    QVERIFY(boxes > 0);
    QVERIFY(boxes < list.rowCount());
    QCOMPARE(qsizetype(boxes), qsizetype(approved));
}

void TestReferenceCatalogAdmin::theImportDialogKeepsOrClearsTheSelection()
{
    auto* page = new ReferenceCatalogAdminPage(*m_f->container);
    NavigatorWindow window { std::unique_ptr<QWidget>(page), 1366 };
    // Set through the page's methods, as the clicks are covered by
    // thePageOpensOnPendingAndSelectsApproved(). Only approved rows offer the boxes needed next.
    page->setStatus(ReferenceStatus::approved);
    page->toggleSelectionMode();
    QTRY_VERIFY(shownTicks(page).size() >= 2);
    const QList<QCheckBox*> boxes = shownTicks(page);
    boxes[0]->click();
    boxes[1]->click();
    QCOMPARE(page->selectedIds().size(), 2);

    click(page->importSelectedButton());
    QTRY_VERIFY(openDialog<ReferenceImportDialog>());
    ReferenceImportDialog* dialog = openDialog<ReferenceImportDialog>();
    QTRY_COMPARE(
        texts(dialog, "reference_import_question"), QStringList { "Importer 2 produits sélectionnés ?" });
    click(dialog->findChild<QPushButton*>("reference_dialog_cancel"));
    // Cancelling must leave both the ticked ids and the selection mode as they were, so the user
    // can go on from there.
    QTRY_VERIFY(!openDialog<ReferenceImportDialog>());
    QCOMPARE(page->selectedIds().size(), 2);
    QVERIFY(page->selectionMode());

    // Taken after the cancelled dialog, so that the difference at the end counts only the reload
    // due to the finished import.
    const int before = page->reloadKey();
    click(page->importSelectedButton());
    QTRY_VERIFY(openDialog<ReferenceImportDialog>());
    // Looked up again: the pointer from the first opening belongs to a dialog that is closed and
    // may be deleted.
    dialog = openDialog<ReferenceImportDialog>();
    QTRY_VERIFY(dialog->findChild<QPushButton*>("reference_import_run"));
    click(dialog->findChild<QPushButton*>("reference_import_run"));
    QTRY_VERIFY(!texts(dialog, "reference_result_heading").isEmpty());
    // The ids in the body come from the page's selection, which the cancelled dialog must have
    // left at two.
    const QJsonObject body
        = m_f->server.requestsTo("/api/admin/reference/products/import").last().jsonObject();
    QCOMPARE(body.value("referenceProductIds").toArray().size(), 2);
    QTRY_VERIFY(shown<QPushButton>(dialog, "reference_dialog_close"));
    click(shown<QPushButton>(dialog, "reference_dialog_close"));
    // Closing after a result is what clears the selection, ends the mode and reloads the list,
    // once. The page reacts a little after the click, hence the wait.
    QTRY_VERIFY(page->selectedIds().isEmpty());
    QVERIFY(!page->selectionMode());
    QCOMPARE(page->reloadKey(), before + 1);
}

void TestReferenceCatalogAdmin::bootstrapHeadlinesAndResult()
{
    // One product takes the singular, two the plural, and zero a sentence of its own, since there
    // is nothing to add.
    QCOMPARE(ReferenceBootstrapDialog::headline(1),
        QStringLiteral("1 produit sera ajouté directement au référentiel global, déjà approuvé."));
    QCOMPARE(ReferenceBootstrapDialog::headline(2),
        QStringLiteral("2 produits seront ajoutés directement au référentiel global, déjà approuvés."));
    QVERIFY(ReferenceBootstrapDialog::headline(0).startsWith(u"Aucun nouveau produit à ajouter"));

    // No company name known: "la société courante"; nothing new: "Initialiser" off.
    m_f->signInAs(QStringLiteral("root"), { QStringLiteral("ROLE_ROOT") }, QString());
    m_f->server.answerWith("GET", "/api/admin/reference/bootstrap-from-current-tenant/preview",
        standin::Answer::json(200, QJsonObject { { "unknownReferences", 0 }, { "tenantProducts", 4 } }));
    m_f->server.answerWith("POST", "/api/admin/reference/bootstrap-from-current-tenant",
        standin::Answer::json(200,
            QJsonObject { { "created", 0 }, { "skippedApproved", 2 }, { "skippedPending", 1 },
                { "skippedRejected", 4 } }));
    ReferenceBootstrapDialog dialog(*m_f->container);
    dialog.show();
    QTRY_VERIFY(dialog.findChild<QPushButton*>("reference_bootstrap_run"));
    QVERIFY(!dialog.findChild<QPushButton*>("reference_bootstrap_run")->isEnabled());
    QTRY_COMPARE(texts(&dialog, "reference_dialog_company"), QStringList { "Depuis : la société courante" });
    // The button is off with nothing to add, so the run is started on the controller to reach the
    // result view. It is not awaited here: the QTRY checks below keep the event loop turning while
    // it works.
    fireAndForget(dialog.controller()->execute());
    QTRY_VERIFY(dialog.findChild<QLabel*>("reference_result_heading"));
    QCOMPARE(
        texts(&dialog, "reference_result_heading"), QStringList { "Initialisation terminée — rien à créer" });
    const QStringList lines = texts(&dialog, "reference_result_text");
    // The three skipped counts are shown as one sum: 2 approved + 1 pending + 4 rejected = 7. The
    // failures line is left out, as the answer reports none.
    QVERIFY(lines.contains(QStringLiteral("Ignorés (déjà connus) : 7")));
    QVERIFY(!std::ranges::any_of(lines, [](const QString& l) { return l.startsWith(u"Échecs"); }));
    click(dialog.findChild<QPushButton*>("reference_dialog_close"));
    // A run that created nothing closes as Rejected, where importTexts() expects Accepted after 3
    // products were created.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestReferenceCatalogAdmin::aFailedRunRetriesThroughAPreview()
{
    // A 500 does not tell whether the server did the work, so the dialog adds its "not confirmed,
    // try again" sentence to the server's own message.
    m_f->server.answerWith("POST", "/api/admin/reference/bootstrap-from-current-tenant",
        standin::Answer::problem(500, "Internal Server Error", "Le référentiel est indisponible."));
    ReferenceBootstrapDialog dialog(*m_f->container);
    dialog.show();
    QTRY_VERIFY(dialog.findChild<QPushButton*>("reference_bootstrap_run"));
    // The button can be there before it is enabled, so the two are awaited in turn.
    QTRY_VERIFY(dialog.findChild<QPushButton*>("reference_bootstrap_run")->isEnabled());
    click(dialog.findChild<QPushButton*>("reference_bootstrap_run"));
    QTRY_VERIFY(shown<QPushButton>(&dialog, "reference_dialog_retry"));
    QCOMPARE(texts(&dialog, "reference_dialog_error"),
        QStringList { "Le référentiel est indisponible. L'initialisation n'est pas confirmée : réessayez, ce "
                      "ne sera pas fait deux fois." });
    QVERIFY(shown<QPushButton>(&dialog, "reference_dialog_close"));
    // Both counts are taken before the retry, so the checks below see only what the retry itself
    // sends.
    const int posts
        = m_f->server.requestsTo("/api/admin/reference/bootstrap-from-current-tenant", "POST").size();
    const int previews
        = m_f->server.requestsTo("/api/admin/reference/bootstrap-from-current-tenant/preview").size();
    click(shown<QPushButton>(&dialog, "reference_dialog_retry"));
    QTRY_COMPARE(m_f->server.requestsTo("/api/admin/reference/bootstrap-from-current-tenant/preview").size(),
        previews + 1);
    QTRY_VERIFY(shown<QPushButton>(&dialog, "reference_bootstrap_run"));
    // The retry reads the preview again and brings the run button back, but posts nothing: a new
    // run takes another press.
    QCOMPARE(
        m_f->server.requestsTo("/api/admin/reference/bootstrap-from-current-tenant", "POST").size(), posts);
}

void TestReferenceCatalogAdmin::aLostBootstrapAddsOnce_data()
{
    QTest::addColumn<QStringList>("faults"); // in force once the preview is shown
    QTest::addColumn<QString>("message"); // none: found done at once
    QTest::addColumn<QString>("ends"); // "found", "nothing left" (the preview read again), "result"
    QTest::addColumn<bool>("sameKey");

    const QString unconfirmed
        = QStringLiteral("L'initialisation n'est pas confirmée : réessayez, ce ne sera pas fait deux fois.");
    const QString run = QStringLiteral("POST /api/admin/reference/bootstrap-from-current-tenant");
    // The server did the work and only its answer was lost. The dialog reads the preview, finds
    // nothing left to add and shows the run as done, without an error.
    QTest::newRow("reset, the preview read again finds it done")
        << QStringList { run + " reset" } << QString() << "found" << true;
    // Here the preview after the lost answer fails as well, so the dialog cannot tell and shows
    // the error. The retry then reads the preview successfully and finds nothing left.
    QTest::newRow("reset and the preview unread, the retry reads it done")
        << QStringList { run + " reset",
               "GET /api/admin/reference/bootstrap-from-current-tenant/preview status=502" }
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse. ") + unconfirmed
        << "nothing left" << true;
    // The refusal comes before the work, so the products are still to be added and the second
    // press really runs, under the first key.
    QTest::newRow("a 503 before the run, then the retry")
        << QStringList { run + " status=503" }
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration. ") + unconfirmed << "result"
        << true;
    // A 409 is a definite refusal: the message lacks the "not confirmed" sentence, and the next
    // press is a new run with a key of its own.
    QTest::newRow("refused as done, the preview read again, another press")
        << QStringList { run + " status=409" }
        << QStringLiteral("Erreur 409 simulée par le serveur de démonstration.") << "result" << false;
}

// "Initialiser" adds the company's products to the catalogue once, whatever answer is lost.
void TestReferenceCatalogAdmin::aLostBootstrapAddsOnce()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, message);
    QFETCH(QString, ends);
    QFETCH(bool, sameKey);
    standin::ArticleBook& articles = m_f->server.book<standin::ArticleBook>();
    standin::ReferenceCatalogBook& book = m_f->server.book<standin::ReferenceCatalogBook>();
    const qsizetype before = book.products(articles).size();
    ReferenceBootstrapDialog dialog(*m_f->container);
    dialog.show();
    QTRY_VERIFY(dialog.findChild<QPushButton*>("reference_bootstrap_run"));
    // Read before the run, because a preview taken afterwards would find nothing left to count.
    const qint64 toAdd = dialog.controller()->state().preview->unknownReferences;
    QVERIFY(toAdd > 0);
    // Added only after the opening preview was answered, so that a fault on the preview hits the
    // read that follows the lost run. parse() is dereferenced unchecked: the words in the table
    // must be valid.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    click(dialog.findChild<QPushButton*>("reference_bootstrap_run"));
    // An empty message means the dialog is expected to show no error, so there is no retry to
    // press.
    if (!message.isEmpty()) {
        QTRY_VERIFY(shown<QPushButton>(&dialog, "reference_dialog_retry"));
        QCOMPARE(texts(&dialog, "reference_dialog_error"), QStringList { message });
        click(shown<QPushButton>(&dialog, "reference_dialog_retry"));
        QTRY_VERIFY(shown<QPushButton>(&dialog, "reference_bootstrap_run"));
    }
    if (ends == u"nothing left") {
        QCOMPARE(texts(&dialog, "reference_bootstrap_headline"),
            QStringList { ReferenceBootstrapDialog::headline(0) });
        QVERIFY(!shown<QPushButton>(&dialog, "reference_bootstrap_run")->isEnabled());
    } else if (ends == u"result") {
        // Second press. The count shown must be the one from the first preview, which shows that
        // the failed attempt added nothing.
        click(shown<QPushButton>(&dialog, "reference_bootstrap_run"));
        QTRY_COMPARE(texts(&dialog, "reference_result_heading"), QStringList { "Initialisation terminée" });
        QVERIFY(texts(&dialog, "reference_result_text")
                    .contains(QStringLiteral("Créés (approuvés) : %1").arg(toAdd)));
    } else {
        // The counts went with the lost answer, so the dialog says that the products are there
        // instead of how many were created.
        QTRY_COMPARE(texts(&dialog, "reference_result_heading"), QStringList { "Initialisation terminée" });
        QCOMPARE(texts(&dialog, "reference_result_found"),
            QStringList { "Le référentiel contient désormais les produits de cette société." });
    }
    // Exactly one run's worth of products, whichever way the row went.
    QCOMPARE(book.products(articles).size(), before + toAdd);
    QCOMPARE(awaitTask(admin().previewBootstrap()).unknownReferences, 0);
    const QList<standin::HttpRequest> runs
        = m_f->server.requestsTo("/api/admin/reference/bootstrap-from-current-tenant", "POST");
    // In the rows that end with "found" or "nothing left" there is a single run, so first and last
    // are the same request and the keys agree of themselves. The comparison has weight in the
    // "result" rows.
    QCOMPARE(runs.last().header("Idempotency-Key") == runs.first().header("Idempotency-Key"), sameKey);
    // cleanup() waits for each logged request to have a status, so this one would make it fail.
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestReferenceCatalogAdmin::aLostImportCreatesOnce_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("changed"); // the reference prices asked for before the retry

    const QString unconfirmed
        = QStringLiteral("L'import n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.");
    const QString lost
        = QStringLiteral("La connexion au serveur a été coupée avant sa réponse. ") + unconfirmed;
    const QString refused
        = QStringLiteral("Erreur 503 simulée par le serveur de démonstration. ") + unconfirmed;
    // After a reset the server may already have imported, after a 503 it has not. The dialog
    // cannot tell them apart and promises the same in both cases: trying again does not do it
    // twice.
    QTest::newRow("reset, the retry under the same key")
        << "POST /api/admin/reference/products/import reset" << lost << false;
    QTest::newRow("a 503 before the import, then the retry")
        << "POST /api/admin/reference/products/import status=503" << refused << false;
    // The import changed is not sent under the first one's key: that one goes again as it was, and
    // its result is what the dialog shows.
    QTest::newRow("reset, the prices asked for, then the retry")
        << "POST /api/admin/reference/products/import reset" << lost << true;
    QTest::newRow("a 503 before the import, the prices asked for, then the retry")
        << "POST /api/admin/reference/products/import status=503" << refused << true;
}

// An import whose answer is lost creates its products once, and the retry shows what it did.
void TestReferenceCatalogAdmin::aLostImportCreatesOnce()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(bool, changed);
    standin::ArticleBook& articles = m_f->server.book<standin::ArticleBook>();
    standin::ReferenceCatalogBook& book = m_f->server.book<standin::ReferenceCatalogBook>();
    // The first approved product with a name that the company lacks: one whose import must create
    // exactly one article.
    qint64 fresh = 0;
    for (const standin::StandinReferenceProduct& p : book.products(articles))
        if (!fresh && p.status == u"APPROVED" && !p.name.isEmpty()
            && !articles.catalogue("demo").productByReference(p.barcode))
            fresh = p.id;
    QVERIFY(fresh);
    const QString barcode = book.byId(articles, fresh)->barcode;
    const qsizetype before = articles.catalogue("demo").products.size();
    ReferenceImportDialog dialog(*m_f->container, ReferenceImportScope::selected, QList<qint64> { fresh });
    dialog.show();
    QTRY_VERIFY(dialog.findChild<QPushButton*>("reference_import_run"));
    // Set once the dialog is ready, just before the press, so that the first import meets the
    // fault.
    m_f->server.faults().add(*standin::Fault::parse(fault));
    click(dialog.findChild<QPushButton*>("reference_import_run"));
    QTRY_VERIFY(shown<QPushButton>(&dialog, "reference_dialog_retry"));
    QCOMPARE(texts(&dialog, "reference_dialog_error"), QStringList { message });
    // The retry only brings the form back. Nothing is sent until the run button is pressed again,
    // which the count of two requests below confirms.
    click(shown<QPushButton>(&dialog, "reference_dialog_retry"));
    QTRY_VERIFY(shown<QPushButton>(&dialog, "reference_import_run"));
    // Ticking the prices changes what the form asks for while the first import is still
    // unconfirmed.
    if (changed)
        click(shown<QCheckBox>(&dialog, "reference_import_prices"));
    click(shown<QPushButton>(&dialog, "reference_import_run"));
    QTRY_COMPARE(texts(&dialog, "reference_result_heading"), QStringList { "Import terminé" });
    // One more article, although two requests went out.
    QCOMPARE(articles.catalogue("demo").products.size(), before + 1);
    QVERIFY(articles.catalogue("demo").productByReference(barcode));
    const QList<standin::HttpRequest> runs
        = m_f->server.requestsTo("/api/admin/reference/products/import", "POST");
    QCOMPARE(runs.size(), 2);
    // The same key lets the server recognise the second request as the first one sent again. Under
    // a new key, an import whose answer was lost would count as another import.
    QCOMPARE(runs.last().header("Idempotency-Key"), runs.first().header("Idempotency-Key"));
    // With the prices ticked in between, equal bodies show that the change was not sent: the first
    // request is repeated as it was.
    QCOMPARE(runs.last().body, runs.first().body);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestReferenceCatalogAdmin::aRunOutlivesItsDialog_data()
{
    QTest::addColumn<QString>("run"); // "bootstrap", "import"
    QTest::newRow("bootstrap") << "bootstrap";
    QTest::newRow("import") << "import";
}

// A bootstrap or an import whose answer is lost while the server works on it, its dialog closed and
// opened again, run again once the server is done: the run lives past its dialog and goes under
// its first key, so the server does it once and the dialog shows what it did.
void TestReferenceCatalogAdmin::aRunOutlivesItsDialog()
{
    QFETCH(QString, run);
    const bool bootstrap = run == u"bootstrap";
    standin::ArticleBook& articles = m_f->server.book<standin::ArticleBook>();
    standin::ReferenceCatalogBook& book = m_f->server.book<standin::ReferenceCatalogBook>();
    qint64 fresh = 0;
    for (const standin::StandinReferenceProduct& p : book.products(articles))
        if (!fresh && p.status == u"APPROVED" && !p.name.isEmpty()
            && !articles.catalogue("demo").productByReference(p.barcode))
            fresh = p.id;
    QVERIFY(fresh);
    const qsizetype referencesBefore = book.products(articles).size();
    const qsizetype productsBefore = articles.catalogue("demo").products.size();
    const QString path = bootstrap ? QStringLiteral("/api/admin/reference/bootstrap-from-current-tenant")
                                   : QStringLiteral("/api/admin/reference/products/import");
    const char* button = bootstrap ? "reference_bootstrap_run" : "reference_import_run";
    // Hides the template of the same name within this test. It builds whichever dialog the row is
    // about, without showing it, so that the same steps can run before and after the reopening.
    const auto openDialog = [&]() -> std::unique_ptr<QDialog> {
        if (bootstrap)
            return std::make_unique<ReferenceBootstrapDialog>(*m_f->container);
        return std::make_unique<ReferenceImportDialog>(
            *m_f->container, ReferenceImportScope::selected, QList<qint64> { fresh });
    };
    std::unique_ptr<QDialog> dialog = openDialog();
    dialog->show();
    QTRY_VERIFY(shown<QPushButton>(dialog.get(), button));
    qint64 toAdd = 0;
    if (bootstrap)
        toAdd = static_cast<ReferenceBootstrapDialog*>(dialog.get())
                    ->controller()
                    ->state()
                    .preview->unknownReferences;
    // The request stays at work on the server until releaseWaits() below, while the dialog already
    // learns that its answer is lost. The test does not sit through the wait named here.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST %1 wait=3600").arg(path)));
    click(shown<QPushButton>(dialog.get(), button));
    QTRY_VERIFY(shown<QPushButton>(dialog.get(), "reference_dialog_retry"));
    // The part both messages share: "confirmée" after the bootstrap and "confirmé" after the
    // import both contain it.
    QVERIFY(texts(dialog.get(), "reference_dialog_error")
                .join(QString())
                .contains(QStringLiteral("pas confirmé")));

    dialog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Its holder goes with it.
    QTRY_VERIFY(!m_f->container->exists(bootstrap
            ? static_cast<const ProviderBase&>(referenceBootstrapControllerProvider)
            : static_cast<const ProviderBase&>(referenceImportControllerProvider)));
    dialog = openDialog();
    dialog->show();
    // The first run is still waiting on the server, so the new preview still finds products to add
    // and the button is enabled.
    QTRY_VERIFY(
        shown<QPushButton>(dialog.get(), button) && shown<QPushButton>(dialog.get(), button)->isEnabled());
    // The server finishes the first run only now. Released before the dialog was opened again, the
    // preview would have nothing left and the button would be off. The 1 confirms that just the
    // one request was waiting.
    QCOMPARE(m_f->server.releaseWaits(), 1);
    click(shown<QPushButton>(dialog.get(), button));
    QTRY_COMPARE(texts(dialog.get(), "reference_result_heading"),
        QStringList {
            bootstrap ? QStringLiteral("Initialisation terminée") : QStringLiteral("Import terminé") });
    if (bootstrap) {
        QVERIFY(toAdd > 0);
        QCOMPARE(book.products(articles).size(), referencesBefore + toAdd);
        // The second request gets the result of the first run, with its full count, and not a run
        // that found nothing to create.
        QVERIFY(texts(dialog.get(), "reference_result_text")
                    .contains(QStringLiteral("Créés (approuvés) : %1").arg(toAdd)));
    } else {
        QCOMPARE(articles.catalogue("demo").products.size(), productsBefore + 1);
    }
    const QList<standin::HttpRequest> runs = m_f->server.requestsTo(path, "POST");
    // One request from each dialog. The equal keys below show that the key was kept beyond the
    // first dialog.
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs.last().header("Idempotency-Key"), runs.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // the connection the fault closed stays unanswered there
}

void TestReferenceCatalogAdmin::importTexts()
{
    QCOMPARE(ReferenceImportDialog::question(ReferenceImportScope::selected, 1),
        QStringLiteral("Importer 1 produit sélectionné ?"));
    // The failures come first, then the products created: (1, 3) is one failure beside three
    // created, hence "partially". With no failure, the second number decides between a plain end
    // and "nothing to create".
    QCOMPARE(ReferenceImportDialog::resultHeading(1, 0), QStringLiteral("Import terminé avec des échecs"));
    QCOMPARE(ReferenceImportDialog::resultHeading(1, 3), QStringLiteral("Import partiellement terminé"));
    QCOMPARE(ReferenceImportDialog::resultHeading(0, 2), QStringLiteral("Import terminé"));
    QCOMPARE(ReferenceImportDialog::resultHeading(0, 0), QStringLiteral("Import terminé — rien à créer"));

    // ALL: the limit note, the failures' caption, "→ Échec — reason"; a failure kept the box.
    ReferenceImportDialog dialog(*m_f->container, ReferenceImportScope::all, std::nullopt);
    dialog.show();
    QTRY_VERIFY(dialog.findChild<QCheckBox*>("reference_import_prices"));
    QVERIFY(dialog.findChild<QLabel*>("reference_import_limit"));
    // The company name comes from the session init() opened; bootstrapHeadlinesAndResult() covers
    // the case without one.
    QTRY_COMPARE(texts(&dialog, "reference_dialog_company"), QStringList { "Importer dans : Boutique Démo" });
    m_f->server.answerWith("POST", "/api/admin/reference/products/import",
        standin::Answer::problem(503, "Service Unavailable", "Import impossible pour le moment."));
    // Ticked before the run that fails, to see whether the choice survives the error and the
    // return to the form.
    click(dialog.findChild<QCheckBox*>("reference_import_prices"));
    click(dialog.findChild<QPushButton*>("reference_import_run"));
    QTRY_VERIFY(shown<QPushButton>(&dialog, "reference_dialog_retry"));
    QCOMPARE(texts(&dialog, "reference_dialog_error"),
        QStringList { "Import impossible pour le moment. L'import n'est pas confirmé : réessayez, ce ne sera "
                      "pas fait deux fois." });
    click(shown<QPushButton>(&dialog, "reference_dialog_retry"));
    QTRY_VERIFY(shown<QCheckBox>(&dialog, "reference_import_prices"));
    QVERIFY(shown<QCheckBox>(&dialog, "reference_import_prices")->isChecked());

    // Takes the place of the 503 set for the same route, so it must come before the second press.
    m_f->server.answerWith("POST", "/api/admin/reference/products/import",
        standin::Answer::json(200,
            QJsonObject { { "scope", "ALL" }, { "created", 3 }, { "failed", 1 },
                { "items",
                    QJsonArray { QJsonObject { { "referenceProductId", 8 }, { "barcode", "6190001" },
                        { "result", "FAILED" }, { "reason", "Nom manquant" } } } } }));
    click(shown<QPushButton>(&dialog, "reference_import_run"));
    QTRY_VERIFY(dialog.findChild<QLabel*>("reference_import_items_caption"));
    QCOMPARE(texts(&dialog, "reference_import_items_caption"), QStringList { "Détail des échecs :" });
    // The line is put together from the item's barcode, the word for its result and the reason the
    // server gave.
    QCOMPARE(texts(&dialog, "reference_import_item"), QStringList { "6190001 → Échec — Nom manquant" });
    QCOMPARE(texts(&dialog, "reference_result_heading"), QStringList { "Import partiellement terminé" });
    // Beyond the box still looking ticked, the choice must reach the server in the last request
    // sent.
    QVERIFY(m_f->server.requestsTo("/api/admin/reference/products/import")
                .last()
                .jsonObject()
                .value("includeReferencePrices")
                .toBool());
    click(shown<QPushButton>(&dialog, "reference_dialog_close"));
    // Accepted although one product failed: three were created.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// Supplies main() with an application object and runs the slots above. The moc file is included
// below because a class with Q_OBJECT defined in a .cpp needs its generated code in the same
// source.
QTEST_MAIN(TestReferenceCatalogAdmin)
#include "test_reference_catalog_admin.moc"
