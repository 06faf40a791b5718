// The products list against the stand-in: what each load asks, the chips, the masked purchase
// price, the actions a user may see, and deletion.
#include "article_fixture.h"

#include "client_settled.h"
#include "standin/faults.h"

#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/articles/presentation/article_page.h"
#include "features/articles/presentation/article_page_providers.h"
#include "features/articles/presentation/detail_article_page.h"
#include "features/articles/public/famille_controller.h"
#include "features/articles/public/providers.h"
#include "standin/books/article_book.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QJsonDocument>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <optional>

using namespace zantiro;
using namespace zantiro::test;

// The _data slots store these types in test columns, which needs them known to Qt's meta-type
// system. The macro has to stand at global scope with full names, outside the anonymous namespace.
Q_DECLARE_METATYPE(zantiro::Article)
Q_DECLARE_METATYPE(zantiro::StockStatusFilter)
using namespace std::chrono_literals;

namespace {

const QString kSearch = QStringLiteral("/api/products/search");

// The members are initialised in the order they are declared, and that order matters: page is
// created first, then window takes ownership of it, then probe is bound to its list. The plain
// page pointer is valid only as long as the window keeps the page.
struct OpenList {
    ArticlePage* page;
    NavigatorWindow window;
    ListProbe probe;

    explicit OpenList(ArticleFixture& f)
        : page(new ArticlePage(*f.container))
        , window(std::unique_ptr<QWidget>(page))
        , probe { *page->list() }
    {
    }
    // Returns null when the row has no such button, which is how the tests see that an action is
    // not offered.
    QToolButton* rowButton(int row, const char* name) const
    {
        return probe.row(row)->findChild<QToolButton*>(name);
    }
};

// The search starts at the top-level window and skips hidden dialogs, so one that was closed but
// not yet deleted does not count. Null means that no dialog is shown, and the tests wait for both
// outcomes with QTRY_VERIFY.
QDialog* shownDeleteDialog(QWidget* page)
{
    for (QDialog* dialog : page->window()->findChildren<QDialog*>("article_delete_dialog")) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// The user holds exactly the permissions passed in, so a test can leave one out and see what
// disappears from the page.
CurrentUser userWith(const QStringList& permissions)
{
    CurrentUser user;
    user.username = QStringLiteral("caissier");
    user.permissions = QSet<QString>(permissions.cbegin(), permissions.cend());
    return user;
}

} // namespace

// Qt Test calls init and cleanup around each test and each data row, so every row gets its own
// fixture with its own container and server. Only the theme and the locale, set in initTestCase,
// are shared.
class TestArticlePage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init() { m_f = std::make_unique<ArticleFixture>(); }
    // The fixture may go only once nothing is running against it. Both waits store their result
    // and are verified after the reset, because a failing QVERIFY returns at once and would leave
    // the fixture alive.
    void cleanup()
    {
        const bool settled = QTest::qWaitFor([&] { return articleLoadsSettled(*m_f->container); });
        // A status of 0 marks a logged request that has had no answer yet, so this waits until the
        // server has answered everything in its log.
        const bool settled2 = QTest::qWaitFor([&] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        // Events still queued are delivered while the container and the server exist.
        QCoreApplication::processEvents();
        m_f.reset();
        QVERIFY(settled);
        QVERIFY(settled2);
    }
    void openingAsksPageZeroOfAllProducts();
    void theColumnTitlesReadAsWritten();
    void aChipAndASearchGoTogether_data();
    void aChipAndASearchGoTogether();
    void theChosenChipOutlivesThePage();
    void rowCells_data();
    void rowCells();
    void withoutProductManageNothingIsOffered();
    void aManagerAddsAndEditsInTheEditor();
    void deletion_data();
    void deletion();
    void aFailedDeletionShowsItsError();
    void aLostDeletionEndsOnTheArticleGone_data();
    void aLostDeletionEndsOnTheArticleGone();

private:
    // Covers each POST to the search path, whether it came from the list or from the controller,
    // so the tests count differences or look for a matching body.
    QList<standin::HttpRequest> searches() const { return m_f->requests(kSearch, "POST"); }
    // The list's own loads, not the controller's page of its creation.
    standin::HttpRequest lastListSearch() const { return searches().last(); }
    std::unique_ptr<ArticleFixture> m_f;
};

void TestArticlePage::openingAsksPageZeroOfAllProducts()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.probe.rowCount() > 0);
    // Looks for any matching request, not the first or last, because the controller asks for a
    // page of its own and the order of the two is not fixed. The body must be exactly the stock
    // status, with no name key.
    QTRY_VERIFY(std::ranges::any_of(searches(), [](const standin::HttpRequest& r) {
        return r.rawQuery == u"page=0&size=20"
            && r.json() == QJsonDocument(QJsonObject { { "stockStatus", "ALL" } });
    }));
    QCOMPARE(open.page->chip(StockStatusFilter::all)->text(), QStringLiteral("Tous"));
    QVERIFY(open.page->chip(StockStatusFilter::all)->isChecked());
    QCOMPARE(open.page->labelsButton()->toolTip(), QStringLiteral("Étiquettes A4"));
}

// Wide enough for every column: the last purchase price keeps its apostrophe.
void TestArticlePage::theColumnTitlesReadAsWritten()
{
    auto* page = new ArticlePage(*m_f->container);
    // The window is made wide both when it is built and through the navigator, since only visible
    // titles are counted below.
    NavigatorWindow window(std::unique_ptr<QWidget>(page), 1600);
    window.navigator.resize(1600, 768);
    QStringList titles;
    // QTRY_VERIFY runs this lambda again until it holds, so the list is cleared on each try;
    // otherwise titles from earlier tries would pile up and the count could jump past 5.
    QTRY_VERIFY([&] {
        titles.clear();
        for (ElidedLabel* title :
            page->findChildren<ElidedLabel*>(QStringLiteral("generic_list_column_title")))
            if (title->isVisible())
                titles << title->text();
        return titles.size() == 5;
    }());
    QCOMPARE(titles,
        (QStringList { QStringLiteral("Libellé"), QStringLiteral("Réf"),
            QStringLiteral("Dernier prix d’achat (HT)"), QStringLiteral("Prix de vente"),
            QStringLiteral("Quantité") }));
}

// Each row gives the text typed and the exact body expected. Blanks around a name are trimmed, so
// " Thé " is sent as "Thé", and a text of blanks alone sends no name key at all.
void TestArticlePage::aChipAndASearchGoTogether_data()
{
    QTest::addColumn<StockStatusFilter>("chip");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QJsonObject>("body");
    QTest::newRow("out of stock with a name")
        << StockStatusFilter::zero << " Thé " << QJsonObject { { "stockStatus", "ZERO" }, { "name", "Thé" } };
    QTest::newRow("blanks send no name")
        << StockStatusFilter::negative << "   " << QJsonObject { { "stockStatus", "NEGATIVE" } };
    QTest::newRow("in stock") << StockStatusFilter::positive << "Lait"
                              << QJsonObject { { "stockStatus", "POSITIVE" }, { "name", "Lait" } };
}

void TestArticlePage::aChipAndASearchGoTogether()
{
    QFETCH(StockStatusFilter, chip);
    QFETCH(QString, typed);
    QFETCH(QJsonObject, body);
    OpenList open(*m_f);
    QTRY_VERIFY(open.probe.rowCount() > 0);
    open.probe.type(typed);
    // The typed text is taken up after a delay measured by the fixture's scheduler, so the test
    // moves that clock forward instead of waiting for real.
    m_f->scheduler.advance(1s);
    // The load caused by the typing must be over before the count is taken, or it would be
    // mistaken for the chip's own request.
    QTRY_VERIFY(!open.page->list()->isLoading());
    const qsizetype before = searches().size();
    QTest::mouseClick(open.page->chip(chip), Qt::LeftButton);
    // One click makes exactly one search, and it carries both the chip and the text typed earlier,
    // starting again at page 0.
    QTRY_COMPARE(searches().size(), before + 1);
    QCOMPARE(lastListSearch().json(), QJsonDocument(body));
    QCOMPARE(lastListSearch().rawQuery, QStringLiteral("page=0&size=20"));
    QVERIFY(open.page->chip(chip)->isChecked());

    // The chip already chosen changes nothing.
    QTRY_VERIFY(!open.page->list()->isLoading());
    QTest::mouseClick(open.page->chip(chip), Qt::LeftButton);
    // That nothing happens cannot be awaited with QTRY_COMPARE, which would pass at once, so the
    // events are processed first and the count compared after.
    QCoreApplication::processEvents();
    QCOMPARE(searches().size(), before + 1);
}

void TestArticlePage::theChosenChipOutlivesThePage()
{
    // The choice is put into the container before any page exists. The page that opens next must
    // take its chip and its first search from there, which is what makes the choice survive a
    // closed page.
    m_f->container->setState(articleStockStatusProvider, StockStatusFilter::zero);
    OpenList open(*m_f);
    QTRY_VERIFY(!open.page->list()->isLoading());
    QVERIFY(open.page->chip(StockStatusFilter::zero)->isChecked());
    // The controller's own first page goes out beside the list's and may arrive after it.
    QTRY_VERIFY(std::ranges::any_of(searches(), [](const standin::HttpRequest& r) {
        return r.json() == QJsonDocument(QJsonObject { { "stockStatus", "ZERO" } });
    }));
}

// Numbers are shown with three decimals: 3.5 gives "3.500" and -2 gives "-2.000". The purchase
// price 2.0625 lies exactly halfway and goes up to "2.063".
void TestArticlePage::rowCells_data()
{
    QTest::addColumn<Article>("article");
    QTest::addColumn<bool>("marginView");
    QTest::addColumn<QStringList>("cells");
    Article full;
    full.name = QStringLiteral("Thé vert");
    full.reference = QStringLiteral("6191234");
    full.defaultPurchasePriceHt = 2.0625;
    full.sellingPriceTtc = 3.5;
    full.quantity = -2;
    Article bare;
    QTest::newRow("with margin view")
        << full << true << QStringList { "Thé vert", "6191234", "2.063", "3.500", "-2.000" };
    QTest::newRow("masked") << full << false << QStringList { "Thé vert", "6191234", "—", "3.500", "-2.000" };
    QTest::newRow("empty values, margin view") << bare << true << QStringList { "-", "-", "-", "-", "-" };
    // The mask wins over the sign for an absent value: without margin view the cell shows the long
    // dash whether or not there is a price, so the two cases look the same.
    QTest::newRow("masked even when absent") << bare << false << QStringList { "-", "-", "—", "-", "-" };
}

void TestArticlePage::rowCells()
{
    QFETCH(Article, article);
    QFETCH(bool, marginView);
    QFETCH(QStringList, cells);
    QStringList shown;
    // rowCells is called on the class with the article and the flag alone, so the texts are
    // checked without a page or a loaded list.
    for (const GenericListCell& cell : ArticlePage::rowCells(article, marginView))
        shown.append(cell.text());
    QCOMPARE(shown, cells);
}

void TestArticlePage::withoutProductManageNothingIsOffered()
{
    // The user is replaced before the page is built, so the page starts out with the reduced
    // permissions.
    m_f->container->overrideWithValue(currentUserProvider, userWith({ "PRODUCT_VIEW" }));
    OpenList open(*m_f);
    QTRY_VERIFY(open.probe.rowCount() > 0);
    // The add button still exists and is merely hidden, so it is found and asked for its
    // visibility. The row buttons are not there at all, hence the null checks that follow.
    QVERIFY(!open.page->list()->findChild<QPushButton*>("generic_list_add")->isVisible());
    QVERIFY(!open.rowButton(0, "generic_row_edit"));
    QVERIFY(!open.rowButton(0, "generic_row_delete"));
    // Column 2 is the last purchase price, which this user sees masked.
    QCOMPARE(open.probe.cells(0).value(2), QStringLiteral("—"));
}

void TestArticlePage::aManagerAddsAndEditsInTheEditor()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.probe.rowCount() > 0);
    QTRY_VERIFY(open.page->list()->findChild<QPushButton*>("generic_list_add")->isVisible());
    QVERIFY(open.probe.cells(0).value(2) != QStringLiteral("—"));
    // The editor's own loads end before it goes.
    const auto settled = [this](DetailArticlePage* editor) {
        return editor && editor->editPage() && editor->typeBox()->count() > 0
            && editor->unitBox()->count() > 0
            && !m_f->container->notifier(familleControllerProvider)->state().isLoading();
    };
    QTest::mouseClick(open.page->list()->findChild<QPushButton*>("generic_list_add"), Qt::LeftButton);
    QTRY_VERIFY(settled(qobject_cast<DetailArticlePage*>(open.window.navigator.currentPage())));
    open.window.navigator.pop();

    // The first item of the list is the one shown in row 0, so its id tells which product the edit
    // button must fetch.
    const qint64 id = *open.page->list()->items().first().id;
    QTest::mouseClick(open.rowButton(0, "generic_row_edit"), Qt::LeftButton);
    QTRY_VERIFY(settled(qobject_cast<DetailArticlePage*>(open.window.navigator.currentPage())));
    // Opening the editor on an existing article reads that article exactly once.
    QCOMPARE(m_f->requests(QStringLiteral("/api/products/%1").arg(id), "GET").size(), 1);
}

void TestArticlePage::deletion_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestArticlePage::deletion()
{
    QFETCH(bool, confirm);
    OpenList open(*m_f);
    QTRY_VERIFY(open.probe.rowCount() > 0);
    // The opening load has to be finished before the searches are counted, or it could pass for
    // the reload after the deletion.
    QTRY_VERIFY(!open.page->list()->isLoading());
    // A copy is kept because the list's items change when it loads again, and the id is still
    // needed at the end.
    const Article first = open.page->list()->items().first();
    const QString path = QStringLiteral("/api/products/%1").arg(*first.id);
    const qsizetype before = searches().size();
    QTRY_VERIFY(open.rowButton(0, "generic_row_delete"));
    QTest::mouseClick(open.rowButton(0, "generic_row_delete"), Qt::LeftButton);
    QTRY_VERIFY(shownDeleteDialog(open.page));
    QTest::mouseClick(shownDeleteDialog(open.page)->findChild<QPushButton*>(
                          confirm ? "article_delete_confirm" : "article_delete_cancel"),
        Qt::LeftButton);
    QTRY_VERIFY(!shownDeleteDialog(open.page));
    // Cancelling must leave no trace: no DELETE is sent and the list is not read again.
    if (!confirm) {
        QCoreApplication::processEvents();
        QVERIFY(m_f->requests(path, "DELETE").isEmpty());
        QCOMPARE(searches().size(), before);
        return;
    }
    QTRY_COMPARE(shownSnackbar(open.page), QStringLiteral("Article supprimé avec succès"));
    QCOMPARE(m_f->requests(path, "DELETE").last().status, 204);
    // The list takes the article away by searching again after the 204, so the test waits first
    // for a new search and then for the id to be gone from the items.
    QTRY_VERIFY(searches().size() > before);
    QTRY_VERIFY(std::ranges::none_of(
        open.page->list()->items(), [&first](const Article& a) { return a.id == first.id; }));
}

void TestArticlePage::aFailedDeletionShowsItsError()
{
    OpenList open(*m_f);
    QTRY_VERIFY(open.probe.rowCount() > 0);
    QTRY_VERIFY(!open.page->list()->isLoading());
    const qint64 id = *open.page->list()->items().first().id;
    const QString path = QStringLiteral("/api/products/%1").arg(id);
    // From here on the server answers this DELETE with a 409, so the deletion is refused and the
    // article stays.
    m_f->server.answerWith("DELETE", path,
        standin::Answer::problem(
            409, "Conflict", "Article utilisé dans des ventes : suppression impossible."));
    const qsizetype before = searches().size();
    QTRY_VERIFY(open.rowButton(0, "generic_row_delete"));
    QTest::mouseClick(open.rowButton(0, "generic_row_delete"), Qt::LeftButton);
    QTRY_VERIFY(shownDeleteDialog(open.page));
    QTest::mouseClick(
        shownDeleteDialog(open.page)->findChild<QPushButton*>("article_delete_confirm"), Qt::LeftButton);
    // One request only: a 409 is a final answer and is not sent again.
    QTRY_COMPARE(m_f->requests(path, "DELETE").size(), 1);
    // The user sees the server's own explanation from the problem answer, not just a general
    // message.
    QTRY_VERIFY(shownSnackbar(open.page).contains(QStringLiteral("suppression impossible")));
    // After a refused deletion the list has no reason to reload, so the number of searches stays
    // the same.
    QCOMPARE(searches().size(), before);
}

void TestArticlePage::aLostDeletionEndsOnTheArticleGone_data()
{
    QTest::addColumn<QStringList>("faults"); // "%1": the article's id
    QTest::addColumn<QString>("firstMessage");
    QTest::addColumn<bool>("retry");
    QTest::addColumn<bool>("leave"); // the list left and opened again before the retry

    const QString deleted = QStringLiteral("Article supprimé avec succès");
    // The connection is cut on the DELETE and the read that should settle the matter fails too, so
    // the page cannot tell whether the article is gone and asks the user to try again.
    const QStringList unread { "DELETE /api/products/%1 reset", "GET /api/products/%1 status=502" };
    const QString unreadWords = QStringLiteral("La connexion au serveur a été coupée avant sa réponse. La "
                                               "suppression n'est pas confirmée : réessayez, ce ne sera pas "
                                               "fait deux fois.");
    // Here the server refuses before deleting anything, and the read back fails as well. The
    // article still exists, so the retry has real work to do.
    const QStringList refused { "DELETE /api/products/%1 status=503", "GET /api/products/%1 status=502" };
    const QString refusedWords = QStringLiteral("Erreur 503 simulée par le serveur de démonstration. La "
                                                "suppression n'est pas confirmée : réessayez, ce ne sera pas "
                                                "fait deux fois.");
    // With the DELETE alone cut, reading the article back finds it gone. The first attempt then
    // ends in success and no retry is needed.
    QTest::newRow("reset, read back gone")
        << QStringList { "DELETE /api/products/%1 reset" } << deleted << false << false;
    QTest::newRow("reset and unread, the retry finds it gone") << unread << unreadWords << true << false;
    QTest::newRow("a 503 before the deletion, the retry deletes it")
        << refused << refusedWords << true << false;
    QTest::newRow("a 503 before the deletion, the list left, the retry deletes it")
        << refused << refusedWords << true << true;
}

// A deletion whose answer is lost never ends on an error while the article is gone, from the same
// list or one opened again.
void TestArticlePage::aLostDeletionEndsOnTheArticleGone()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    QFETCH(bool, retry);
    QFETCH(bool, leave);
    // The optional lets the test destroy the whole page and window and open new ones partway
    // through.
    std::optional<OpenList> open;
    open.emplace(*m_f);
    QTRY_VERIFY(open->probe.rowCount() > 0);
    QTRY_VERIFY(!open->page->list()->isLoading());
    const Article first = open->page->list()->items().first();
    const QString path = QStringLiteral("/api/products/%1").arg(*first.id);
    // The faults are set after the list has loaded and before the click, with the article's id put
    // in place of %1.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words.arg(*first.id)));
    // The list is captured by reference, so after the page is opened again the same lambda works
    // on the new one.
    const auto confirm = [&open] {
        QTRY_VERIFY(shownDeleteDialog(open->page));
        QTest::mouseClick(
            shownDeleteDialog(open->page)->findChild<QPushButton*>("article_delete_confirm"), Qt::LeftButton);
    };
    QTRY_VERIFY(open->rowButton(0, "generic_row_delete"));
    QTest::mouseClick(open->rowButton(0, "generic_row_delete"), Qt::LeftButton);
    confirm();
    QTRY_COMPARE(shownSnackbar(open->page), firstMessage);
    if (retry) {
        // The first dialog must be gone, or confirm would find it again and click in the wrong
        // one.
        QTRY_VERIFY(!shownDeleteDialog(open->page));
        if (leave) {
            m_f->server.faults().clear(); // the list reads again
            open.reset();
            open.emplace(*m_f);
            QTRY_VERIFY(!open->page->list()->isLoading());
        }
        // The retry goes through deleteArticle with the saved copy rather than through a row
        // button, because the article may already be gone on the server and need not have a row
        // any more.
        open->page->deleteArticle(first);
        confirm();
        QTRY_COMPARE(shownSnackbar(open->page), QStringLiteral("Article supprimé avec succès"));
    }
    QTRY_VERIFY(std::ranges::none_of(
        open->page->list()->items(), [&first](const Article& a) { return a.id == first.id; }));
    const QList<standin::HttpRequest> deletes = m_f->requests(path, "DELETE");
    // The count is exact: one DELETE for each confirmation, with no hidden resend in between.
    QCOMPARE(deletes.size(), retry ? 2 : 1);
    // Every attempt of the one deletion under its key.
    QVERIFY(!deletes.first().header("Idempotency-Key").isEmpty());
    // The first key is checked for content above, since two empty headers would also be equal. The
    // row that leaves the list shows that the key outlives the page: the deletion started from the
    // new list must still carry the key of the first attempt.
    QCOMPARE(deletes.last().header("Idempotency-Key"), deletes.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    // Without this, cleanup would wait in vain for that request's status to leave 0 and then fail
    // the test.
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

// Widgets need a full QApplication, which this macro creates before initTestCase uses qApp.
QTEST_MAIN(TestArticlePage)
#include "test_article_page.moc"
