// The customers list against the stand-in: the first search, the counter-customer toggle, the
// outstanding column, the row actions and deletion, and a screenshot.
#include "client_fixture.h"

#include "common/widgets/page_app_bar.h"
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/clients/presentation/client_outstanding_cell.h"
#include "features/clients/presentation/client_page.h"
#include "features/clients/presentation/client_page_providers.h"
#include "features/clients/presentation/history/client_history_page.h"
#include "standin/books/client_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "support/layout_requests.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QJsonDocument>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <optional>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

// One customers list open in its own window. The window takes ownership of the page, so page is a
// plain pointer that holds for as long as window does. Members are destroyed in reverse order, so
// the probe on the page's list goes before the window.
struct OpenList {
    ClientPage* page;
    NavigatorWindow window;
    ListProbe probe;

    // Hands the new page to the other constructor because the same pointer is needed three times:
    // kept in page, given to the window as its owner, and asked for its list.
    explicit OpenList(ClientFixture& f, int width = 1280)
        : OpenList(new ClientPage(*f.container), width)
    {
    }
    OpenList(ClientPage* created, int width)
        : page(created)
        , window(std::unique_ptr<QWidget>(created), width)
        , probe { *created->list() }
    {
    }
    // Every credit status asked has its answer: no request outlives the test.
    ~OpenList()
    {
        // This runs before the members are destroyed, so page can still be searched while the
        // event loop turns. A page without cells counts as settled at once. A timeout gives only a
        // warning, as a destructor has no test step to fail.
        const bool settled = QTest::qWaitFor([this] {
            const auto cells = page->findChildren<ClientOutstandingCell*>();
            return std::none_of(
                cells.cbegin(), cells.cend(), [](const ClientOutstandingCell* c) { return c->isLoading(); });
        });
        if (!settled)
            qWarning("credit statuses still loading");
    }
    QToolButton* button(const char* name) const { return page->findChild<QToolButton*>(name); }
    // Counts only the buttons whose name starts with client_row_, so another tool button inside
    // the row would not change the totals the tests expect: 3 for an ordinary customer, 1 for a
    // counter one.
    QList<QToolButton*> actions(int row) const
    {
        QList<QToolButton*> out;
        for (QToolButton* b : probe.row(row)->findChildren<QToolButton*>()) {
            if (b->objectName().startsWith(QLatin1String("client_row_")))
                out.append(b);
        }
        return out;
    }
    // Gives null when the row has no such button, which lets a test use it to check that an action
    // is offered.
    QToolButton* action(int row, const char* name) const
    {
        return probe.row(row)->findChild<QToolButton*>(name);
    }
    // A refilled row keeps its retired cell, hidden, until the event loop deletes it.
    ClientOutstandingCell* outstanding(int row) const
    {
        for (ClientOutstandingCell* cell : probe.row(row)->findChildren<ClientOutstandingCell*>()) {
            // isHidden() looks at the cell's own state, while isVisible() would also depend on
            // whether its parents are shown.
            if (!cell->isHidden())
                return cell;
        }
        // Null has a meaning here: the row has no cell in use, as for a counter customer, whose
        // outstanding amount is a plain dash.
        return nullptr;
    }
};

// Searches the whole window and passes over a dialog that is closed but not yet deleted. Null
// therefore means that no deletion dialog is showing, and the tests wait on both outcomes.
QDialog* shownDeleteDialog(QWidget* page)
{
    for (QDialog* dialog : page->window()->findChildren<QDialog*>("client_delete_dialog")) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

// Each test opens its list as a local, so the list is gone before cleanup() destroys the fixture
// it was built on. Answers arrive through the event loop, hence the QTRY macros wherever a result
// depends on one.
class TestClientPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Done once, before any page is built, so the pages start with this theme and the French
        // locale. The deletion test later looks for the theme's colours in the icons.
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        // Qt Test calls init() before each data row as well, so a customer deleted in one row is
        // back in the new fixture for the next.
        m_f = std::make_unique<ClientFixture>();
        m_cut = 0;
    }
    // No request outlives its fixture, but those a fault cut on purpose.
    void cleanup()
    {
        // A status of 0 marks a request that has no answer yet. A request cut by a reset keeps
        // that 0, so the wait accepts up to m_cut of them: with one reset, one unanswered request
        // is fine and two are not.
        const bool settled = QTest::qWaitFor([&] {
            return std::ranges::count_if(m_f->server.requests(), [](const auto& r) { return r.status == 0; })
                <= m_cut;
        });
        // Lets what the last answers queued run while the fixture still exists.
        QCoreApplication::processEvents();
        m_f.reset();
        // Checked last because a failing QVERIFY returns at once, which would leave the fixture
        // alive if it came before the reset.
        QVERIFY(settled);
    }
    void firstLoadShowsTheCustomersWithoutCounterOnes();
    void theToggleReloadsThePageAndKeepsTheSearch();
    void aFailedCreditStatusShowsADashInItsRowOnly();
    void cancellingTheDeletionSendsNothing();
    void aRefusedDeletionShowsItsMessageAndKeepsTheRow();
    void aConfirmedDeletionRemovesTheCustomer();
    void aLostDeletionEndsOnTheCustomerGone_data();
    void aLostDeletionEndsOnTheCustomerGone();
    void theClientFileOpensAndItsClosingReloads();
    void savesAScreenshot();
    void aListLeftOpenDoesNoMoreWork();
    void namesReadAsTyped_data();
    void namesReadAsTyped();

private:
    std::unique_ptr<ClientFixture> m_f;
    qsizetype m_cut = 0; // requests a `reset` fault leaves unanswered
};

// Opening the list sends two searches, one for 5 records and one for 20, so the test looks at the
// first and the last request separately. The credit statuses are separate requests and arrive
// after the rows.
void TestClientPage::firstLoadShowsTheCustomersWithoutCounterOnes()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.probe.rowCount() > 0);
    const standin::HttpRequest first = m_f->searches().first();
    QCOMPARE(first.rawQuery, QStringLiteral("page=0&size=5")); // the controller's own page
    const standin::HttpRequest list = m_f->searches().last();
    QCOMPARE(list.rawQuery, QStringLiteral("page=0&size=20"));
    // Counter customers are left out by the search itself: the filter travels in the body instead
    // of being applied to the rows received.
    QCOMPARE(list.json(), QJsonDocument(QJsonObject { { "walkIn", false } }));

    const int walid = open.probe.rowOf(QStringLiteral("Walid Bouazizi"));
    QVERIFY(walid >= 0);
    // Cells 1 and 2 are the email and the customer type.
    QCOMPARE(open.probe.cells(walid).mid(1, 2), (QStringList { "walid.bouazizi@exemple.tn", "Particulier" }));
    QTRY_COMPARE(open.outstanding(walid)->text(), QStringLiteral("860.000 DT"));
    QCOMPARE(open.actions(walid).size(), 3);
    const int company = open.probe.rowOf(QStringLiteral("Atlas Équipements SARL"));
    QCOMPARE(open.probe.cells(company).value(2), QStringLiteral("Société"));
    // The last cell shows the active flag as "Oui" or "Non".
    QCOMPARE(open.probe.cells(open.probe.rowOf(QStringLiteral("Salma Ayari"))).last(), QStringLiteral("Non"));
    // No "active" flag reads as active.
    QCOMPARE(
        open.probe.cells(open.probe.rowOf(QStringLiteral("Yasmine Haddad"))).last(), QStringLiteral("Oui"));
    // The tooltip names what a click would do, not the present state, so it offers to show counter
    // customers while they are hidden.
    QCOMPARE(open.button("client_walk_in_toggle")->toolTip(), QStringLiteral("Afficher clients comptoir"));
}

void TestClientPage::theToggleReloadsThePageAndKeepsTheSearch()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.probe.rowCount() > 0);
    QTest::mouseClick(open.button("client_walk_in_toggle"), Qt::LeftButton);
    // Switching the toggle on drops the filter instead of sending walkIn true, so counter
    // customers join the others and do not replace them.
    QTRY_COMPARE(m_f->searches().last().json(), QJsonDocument(QJsonObject {}));
    QCOMPARE(m_f->searches().last().rawQuery, QStringLiteral("page=0&size=20"));
    QCOMPARE(open.button("client_walk_in_toggle")->toolTip(), QStringLiteral("Masquer clients comptoir"));
    QTRY_VERIFY(open.probe.rowOf(QStringLiteral("Client comptoir")) >= 0);
    const int counter = open.probe.rowOf(QStringLiteral("Client comptoir"));
    QCOMPARE(open.probe.cells(counter).value(2), QStringLiteral("Comptoir"));
    QTRY_VERIFY(!open.outstanding(counter)); // the row refilled, its old cell goes on the next turns
    QVERIFY(open.probe.cells(counter).contains(QStringLiteral("-")));
    // A counter customer can be viewed only: the edit and delete buttons are not there.
    QCOMPARE(open.actions(counter).size(), 1);
    QVERIFY(open.action(counter, "client_row_view"));

    open.probe.type(QStringLiteral("ben"));
    // The delay after typing runs on the fixture's scheduler, so the test moves that clock on by 1
    // s instead of really waiting.
    m_f->scheduler.advance(1s);
    QTRY_COMPARE(m_f->searches().last().json(), QJsonDocument(QJsonObject { { "query", "ben" } }));
    // The second click brings the filter back beside the text already typed. Both members must be
    // in the same body, or the toggle would have lost the search.
    QTest::mouseClick(open.button("client_walk_in_toggle"), Qt::LeftButton);
    QTRY_COMPARE(m_f->searches().last().json(),
        QJsonDocument(QJsonObject { { "walkIn", false }, { "query", "ben" } }));
    QCOMPARE(m_f->searches().last().rawQuery, QStringLiteral("page=0&size=20"));
    // The shared state has to agree with the last request: counter customers are hidden again.
    QVERIFY(!m_f->container->read(showWalkInClientsProvider));
}

void TestClientPage::aFailedCreditStatusShowsADashInItsRowOnly()
{
    // Set before the list opens, because the rows ask for their credit status as soon as they
    // appear. Customer 9 is Walid Bouazizi.
    m_f->server.answerWith("GET", "/api/clients/9/credit-status",
        standin::Answer::problem(500, "Internal Server Error", "Panne"));
    OpenList open(*m_f);
    QTRY_VERIFY(open.probe.rowOf(QStringLiteral("Walid Bouazizi")) >= 0);
    QTRY_COMPARE(
        open.outstanding(open.probe.rowOf(QStringLiteral("Walid Bouazizi")))->text(), QStringLiteral("-"));
    // Another customer's row shows its amount (whatever the demo debts make it), not the dash.
    QTRY_VERIFY(open.outstanding(open.probe.rowOf(QStringLiteral("Karim Mejri")))->text().endsWith(" DT"));
}

// Refuses twice, first with the cancel button and then by closing the dialog. Neither reloads the
// list, so the row number read at the start still holds for the second round.
void TestClientPage::cancellingTheDeletionSendsNothing()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.probe.rowOf(QStringLiteral("Amine Ben Salah")) >= 0);
    const int row = open.probe.rowOf(QStringLiteral("Amine Ben Salah"));
    // The deletion is the red bin beside the blue view and edit.
    QVERIFY(test::drawnIn(open.action(row, "client_row_delete")->icon(), AppTheme::colors().error));
    QVERIFY(test::drawnIn(open.action(row, "client_row_edit")->icon(), AppTheme::colors().primary));
    QTest::mouseClick(open.action(row, "client_row_delete"), Qt::LeftButton);
    QTRY_VERIFY(shownDeleteDialog(open.page));
    QTest::mouseClick(
        shownDeleteDialog(open.page)->findChild<QPushButton*>("client_delete_cancel"), Qt::LeftButton);
    QTRY_VERIFY(!shownDeleteDialog(open.page));

    QTest::mouseClick(open.action(row, "client_row_delete"), Qt::LeftButton);
    QTRY_VERIFY(shownDeleteDialog(open.page));
    shownDeleteDialog(open.page)->close(); // closed another way: no
    QTRY_VERIFY(!shownDeleteDialog(open.page));
    // Gives a request queued by the closing a turn to leave before the next line checks that none
    // did. Customer 2 is Amine Ben Salah.
    QCoreApplication::processEvents();
    QVERIFY(m_f->server.requestsTo("/api/clients/2", "DELETE").isEmpty());
}

void TestClientPage::aRefusedDeletionShowsItsMessageAndKeepsTheRow()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.probe.rowOf(QStringLiteral("Walid Bouazizi")) >= 0);
    // Counted before the click and compared once the message is up: a refused deletion must not
    // cause a new search.
    const qsizetype searches = m_f->searches().size();
    QTest::mouseClick(
        open.action(open.probe.rowOf(QStringLiteral("Walid Bouazizi")), "client_row_delete"), Qt::LeftButton);
    QTRY_VERIFY(shownDeleteDialog(open.page));
    QTest::mouseClick(
        shownDeleteDialog(open.page)->findChild<QPushButton*>("client_delete_confirm"), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.requestsTo("/api/clients/9", "DELETE").size(), 1);
    QTRY_COMPARE(shownSnackbar(open.page),
        QStringLiteral("Ce client a un encours de crédit : suppression impossible."));
    QCOMPARE(m_f->searches().size(), searches);
    QVERIFY(open.probe.rowOf(QStringLiteral("Walid Bouazizi")) >= 0);
}

void TestClientPage::aConfirmedDeletionRemovesTheCustomer()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.probe.rowOf(QStringLiteral("Amine Ben Salah")) >= 0);
    QTest::mouseClick(open.action(open.probe.rowOf(QStringLiteral("Amine Ben Salah")), "client_row_delete"),
        Qt::LeftButton);
    QTRY_VERIFY(shownDeleteDialog(open.page));
    QTest::mouseClick(
        shownDeleteDialog(open.page)->findChild<QPushButton*>("client_delete_confirm"), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Client supprimé"));
    QCOMPARE(m_f->server.requestsTo("/api/clients/2", "DELETE").last().status, 204);
    // The row leaves with the reload that follows the deletion, hence the wait. rowOf gives -1 for
    // a name that is not listed.
    QTRY_COMPARE(open.probe.rowOf(QStringLiteral("Amine Ben Salah")), -1);
    QCOMPARE(m_f->searches().last().rawQuery, QStringLiteral("page=0&size=20"));
}

void TestClientPage::aLostDeletionEndsOnTheCustomerGone_data()
{
    // A row describes one or two presses on delete. When retry is false the test stops after the
    // first message, so lastMessage and leave are not used.
    QTest::addColumn<QStringList>("faults"); // words of Fault::parse, in force from the first press
    QTest::addColumn<bool>("goneMeanwhile"); // another user deleted it after the list was read
    QTest::addColumn<QString>("firstMessage");
    QTest::addColumn<bool>("retry");
    QTest::addColumn<QString>("lastMessage");
    QTest::addColumn<bool>("leave"); // the list left and opened again before the retry

    const QString unconfirmed
        = QStringLiteral("La suppression n'est pas confirmée : réessayez, ce ne sera pas fait deux fois.");
    const QString deleted = QStringLiteral("Client supprimé");
    QTest::newRow("reset, read back gone")
        << QStringList { "DELETE /api/clients/2 reset" } << false << deleted << false << deleted << false;
    // The search meant to settle the question fails as well, so the page cannot tell what happened
    // and asks for a retry. The customer is already gone, so the second DELETE gets a 404, which
    // here counts as deleted.
    const QStringList unread { "DELETE /api/clients/2 reset", "POST /api/clients/search status=502" };
    const QString cut
        = QStringLiteral("La connexion au serveur a été coupée avant sa réponse. ") + unconfirmed;
    // This error comes before anything is deleted, so the customer is still there and the retry
    // does the real work. The fault strikes the first attempt only: the row that stays on the list
    // retries without clearing it.
    const QStringList refused { "DELETE /api/clients/2 status=503" };
    const QString failed
        = QStringLiteral("Erreur 503 simulée par le serveur de démonstration. ") + unconfirmed;
    QTest::newRow("reset and unread, the retry answered 404 ends deleted")
        << unread << false << cut << true << deleted << false;
    QTest::newRow("a 503 before the delete, then the retry")
        << refused << false << failed << true << deleted << false;
    // The list opened again still shows what the server kept.
    QTest::newRow("a 503 before the delete, the list left, then the retry")
        << refused << false << failed << true << deleted << true;
    // Compare with the retry that also meets a 404: without an earlier attempt of unknown outcome,
    // "not found" is a plain refusal and its message is shown.
    QTest::newRow("deleted meanwhile, a first attempt's 404 is refused")
        << QStringList {} << true << QStringLiteral("Client introuvable.") << false
        << QStringLiteral("Client introuvable.") << false;
}

// The customer has no read by its id: a delete whose answer is lost is settled by searching its
// id, and never ends on an error while the customer is gone.
void TestClientPage::aLostDeletionEndsOnTheCustomerGone()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, goneMeanwhile);
    QFETCH(QString, firstMessage);
    QFETCH(bool, retry);
    QFETCH(QString, lastMessage);
    QFETCH(bool, leave);
    const QString name = QStringLiteral("Amine Ben Salah");
    // Held in an optional so that the list can be closed and opened again halfway through the
    // test.
    std::optional<OpenList> opened;
    opened.emplace(*m_f);
    OpenList* open = &*opened;
    QTRY_VERIFY(open->probe.rowOf(name) >= 0);
    if (goneMeanwhile)
        m_f->server.book<standin::ClientBook>().remove(standin::demo::companyCode.toString(), 2);
    for (const QString& words : faults) {
        // Added only once the list is filled, otherwise a fault on the search would hit the
        // opening instead of the read after the delete.
        m_f->server.faults().add(*standin::Fault::parse(words));
        // Tells cleanup() how many requests will stay without an answer. A status fault does
        // answer, so it is not counted.
        m_cut += words.endsWith(QLatin1StringView(" reset")) ? 1 : 0;
    }
    const auto press = [&] {
        // The row is looked up again at each press, because the list may have been reloaded or
        // replaced since the last one.
        QTest::mouseClick(open->action(open->probe.rowOf(name), "client_row_delete"), Qt::LeftButton);
        QTRY_VERIFY(shownDeleteDialog(open->page));
        QTest::mouseClick(
            shownDeleteDialog(open->page)->findChild<QPushButton*>("client_delete_confirm"), Qt::LeftButton);
    };
    press();
    QTRY_COMPARE(m_f->server.requestsTo("/api/clients/2", "DELETE").size(), 1);
    QTRY_COMPARE(shownSnackbar(open->page), firstMessage);
    if (retry) {
        QVERIFY(open->probe.rowOf(name) >= 0); // nothing said it went
        if (leave) {
            m_f->server.faults().clear(); // the list reads again
            // Destroying the list first waits for its credit statuses, and then open must be set
            // again, as it pointed to the list just destroyed.
            opened.reset();
            opened.emplace(*m_f);
            open = &*opened;
            QTRY_VERIFY(open->probe.rowOf(name) >= 0);
        }
        press();
        // In the retry rows the first and last messages differ, so the one left from the first
        // press cannot satisfy this wait.
        QTRY_COMPARE(shownSnackbar(open->page), lastMessage);
    }
    // Holds for each row, whoever deleted the customer: the book has no customer 2 at the end.
    QVERIFY(!m_f->server.book<standin::ClientBook>().find(standin::demo::companyCode.toString(), 2));
    if (!goneMeanwhile) // a refusal leaves the list as it is
        QTRY_COMPARE(open->probe.rowOf(name), -1);
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo("/api/clients/2", "DELETE");
    // One DELETE per press: the page does not repeat a lost request on its own.
    QCOMPARE(sent.size(), retry ? 2 : 1);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // A retry must carry the key of the first attempt so that the server can recognise it as the
    // same deletion. In the row that leaves the list, this also shows that the key outlives the
    // page. With a single request the comparison holds by itself.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

void TestClientPage::theClientFileOpensAndItsClosingReloads()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.probe.rowOf(QStringLiteral("Walid Bouazizi")) >= 0);
    QTest::mouseClick(
        open.action(open.probe.rowOf(QStringLiteral("Walid Bouazizi")), "client_row_view"), Qt::LeftButton);
    // Read straight after the click without waiting, so the file has to open within the click
    // itself.
    auto* file = qobject_cast<ClientHistoryPage*>(open.window.navigator.currentPage());
    QVERIFY(file);
    QCOMPARE(file->appBar()->title(), QStringLiteral("Fiche client — Walid Bouazizi"));
    // Counted with the file already open, so the two further searches can only come from closing
    // it.
    const qsizetype searches = m_f->searches().size();
    QVERIFY(open.window.navigator.pop());
    QTRY_COMPARE(m_f->searches().size(), searches + 2); // the controller's page, then the list's
    QCOMPARE(m_f->searches().last().rawQuery, QStringLiteral("page=0&size=20"));
}

// Only the saving is checked, not the picture. The test waits for the credit amount and for the
// window to be exposed, so that the image shows a filled list.
void TestClientPage::savesAScreenshot()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.probe.rowOf(QStringLiteral("Walid Bouazizi")) >= 0);
    QTRY_COMPARE(open.outstanding(open.probe.rowOf(QStringLiteral("Walid Bouazizi")))->text(),
        QStringLiteral("860.000 DT"));
    QVERIFY(QTest::qWaitForWindowExposed(&open.window.navigator));
    QCoreApplication::processEvents();
    QVERIFY(open.window.navigator.grab().save(QDir(testOutputDir()).filePath("clients_list.png")));
}

// Once its answers are in (the credit statuses of its rows too), the list handles no more layout
// requests.
void TestClientPage::aListLeftOpenDoesNoMoreWork()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.probe.rowCount() > 0);
    // Comes after the wait for rows because all_of is true for an empty list and would pass before
    // anything was sent.
    QTRY_VERIFY(std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; }));
    // An answer sent by the server may not have reached its cell yet, so the cells are checked as
    // well before layout requests are counted.
    QTRY_VERIFY(std::ranges::none_of(open.page->findChildren<ClientOutstandingCell*>(),
        [](const ClientOutstandingCell* cell) { return cell->isLoading(); }));
    QCOMPARE(layoutRequestsOnceSettled(open.page), 0);
}

// The override disappears from the name shown, while the markup stays as typed characters instead
// of turning the text italic. The email is the same in both rows and must come out unchanged.
void TestClientPage::namesReadAsTyped_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shownEmail");
    QTest::newRow("an override left open in the first name")
        << QStringLiteral("Mehdi\u202e") << QStringLiteral("mehdi@exemple.tn")
        << QStringLiteral("Mehdi Hammami") << QStringLiteral("mehdi@exemple.tn");
    QTest::newRow("markup") << QStringLiteral("<i>Mehdi</i>") << QStringLiteral("mehdi@exemple.tn")
                            << QStringLiteral("<i>Mehdi</i> Hammami") << QStringLiteral("mehdi@exemple.tn");
}

void TestClientPage::namesReadAsTyped()
{
    QFETCH(QString, first);
    QFETCH(QString, email);
    QFETCH(QString, name);
    QFETCH(QString, shownEmail);
    // Replaces the search answer with one made-up customer. It has to be in place before the page
    // is built, since opening it sends the searches.
    m_f->server.answerWith("POST", "/api/clients/search",
        standin::Answer::json(200,
            clientPage({ QJsonObject { { "id", 41 }, { "firstName", first }, { "lastName", "Hammami" },
                { "email", email }, { "customerType", "INDIVIDUAL" } } })));
    OpenList open(*m_f);
    QTRY_VERIFY(open.probe.rowCount() > 0);
    const int row = open.probe.rowOf(name);
    // If the name is not found, the message prints the cells of row 0, which exists because the
    // test has just waited for a row.
    QVERIFY2(row >= 0, qPrintable(open.probe.cells(0).join(QStringLiteral(" | "))));
    QCOMPARE(open.probe.cells(row).value(1), shownEmail);
}

// The pages are widgets, so this test needs a full QApplication, unlike the model test.
QTEST_MAIN(TestClientPage)
#include "test_client_page.moc"
