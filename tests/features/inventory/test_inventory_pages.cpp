// The stock-count pages as staff drive them, by keys, a reader and clicks, on the stand-in and a
// manual clock: the count sheet (status rules, scanning, the quick pick, lines, status changes),
// the quick pick alone, and the list page (filter, pager, creation); screenshots in French and
// Arabic, wide and narrow.
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/picker/pick_sheet.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/articles/public/providers.h"
#include "features/inventory/controllers/inventory_detail_controller.h"
#include "features/inventory/domain/inventory_use_cases.h"
#include "features/inventory/presentation/inventory_detail_page.h"
#include "features/inventory/presentation/inventory_line_tile.h"
#include "features/inventory/presentation/inventory_list_page.h"
#include "features/inventory/presentation/inventory_quick_pick.h"
#include "features/inventory/presentation/status_chip.h"
#include "features/inventory/providers.h"
#include "features/inventory/public/inventory_routes.h"
#include "features/inventory/public/inventory_use_cases.h"
#include "features/inventory/public/providers.h"
#include "standin/books/article_book.h"
#include "standin/books/inventory_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "standin/routes/routes.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/floating_probe.h"
#include "support/list_probe.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

// The pick sheet's cross, which closes it without a pick.
QToolButton* closeButtonOf(PickSheet* pick)
{
    // The cross is found by its object name, so the lookup gives null once that name changes, and
    // the click that uses it then has no widget to land on.
    return pick->findChild<QToolButton*>(QStringLiteral("pickClose"));
}

// A tap on the pick sheet's row.
void tapRow(PickSheet* pick, int row)
{
    // visualRect gives the row's place in viewport coordinates, which is why the click goes to the
    // viewport and not to the view. The row has to exist in the model and be laid out on screen,
    // so callers wait for the rows before they tap.
    QListView* view = pick->resultsView();
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
}

const QString kTenant = standin::demo::companyCode.toString();

// The answer of a count with one line, whose figures agree with each other: 12 counted against 5
// expected gives a difference of 7. The status goes in as given, so a test can serve a text the
// app doesn't know. The date carries a time of day because the sheet is expected to show the day
// alone.
QJsonObject countJson(const QString& status)
{
    return { { "id", 5 }, { "code", "INV-00005" }, { "inventoryDate", "2026-03-05T10:00:00" },
        { "status", status }, { "warehouseId", 1 },
        { "lines",
            QJsonArray { QJsonObject { { "id", 1 }, { "productId", 7 }, { "productCode", "ART0007" },
                { "productName", "Farine" }, { "theoreticalQty", 5 }, { "realQty", 12 },
                { "differenceQty", 7 } } } } };
}

// A navigator as the window, a first page under the one tested.
struct Window {
    // Borrowed: the fixture has to outlive the window, since the destructor still reaches into it.
    // Tests keep the window as a local, so it is gone before cleanup() drops the fixture.
    AppFixture& f;
    NavigatorWindow window { std::make_unique<QWidget>(), 1366 };

    explicit Window(AppFixture& fixture)
        : f(fixture)
    {
        // The app's navigation gets this navigator for as long as the window lives. The destructor
        // takes it back, because the fixture would otherwise keep a pointer to a navigator already
        // destroyed.
        f.navigation.setNavigator(&window.navigator);
        window.navigator.resize(1366, 768);
    }
    ~Window() { f.navigation.setNavigator(nullptr); }

    // The navigator takes ownership of the page, so the raw pointer is read before the move:
    // afterwards the unique_ptr is empty. The pointer returned is for use while the page is on the
    // stack; a test that pops the sheet and needs one again calls this again and takes the new
    // pointer.
    InventoryDetailPage* openSheet(qint64 id)
    {
        auto page = std::make_unique<InventoryDetailPage>(*f.container, id);
        InventoryDetailPage* sheet = page.get();
        window.navigator.push(std::move(page), InventoryRoutes::kDetail);
        return sheet;
    }
    InventoryListPage* openList()
    {
        auto page = std::make_unique<InventoryListPage>(*f.container);
        InventoryListPage* list = page.get();
        window.navigator.push(std::move(page));
        return list;
    }
    // The window as it shows, with a sheet over it when one is given.
    bool save(const char* name, QWidget* over = nullptr)
    {
        // A layout that settles can post new layout requests to the widgets inside it, so one
        // round may photograph a half-arranged window. Each round delivers the pending requests
        // first, then the events that follow from them; three rounds are a fixed number, not a
        // wait for quiet.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        QImage shot = window.navigator.grab().toImage();
        // Grabbing the navigator draws its own widget tree, and a dialog is a window of its own
        // that is not in it. So the sheet is painted on afterwards, over a veil of black at 71 of
        // 255, about 28 %.
        if (over) {
            QPainter painter(&shot);
            painter.fillRect(shot.rect(), QColor(0, 0, 0, 71));
            // The position in the picture is the difference of the two corners: a sheet at (500,
            // 200) over a navigator at (100, 50) is drawn at (400, 150).
            painter.drawPixmap(
                over->geometry().topLeft() - window.navigator.geometry().topLeft(), over->grab());
        }
        // The result tells whether the file was written, and that is what the callers verify. The
        // picture's content is compared with nothing.
        return shot.save(QDir(testOutputDir()).filePath(QLatin1StringView(name)));
    }
};

// The usual wait after opening a sheet: the count is on screen and no loading is under way. Both
// halves matter, since the content may stay visible while a reload runs, and a test that types at
// that moment would race with the answer.
bool shown(InventoryDetailPage* sheet)
{
    return sheet->content()->isVisible() && !sheet->progress()->isVisible();
}

// Searches the top-level windows, as the confirmation dialogs have no accessor on the page.
// Visibility is part of the match because a dialog already answered can exist a little longer
// while hidden. Null means not there yet or gone, so tests can wait for either with QTRY_VERIFY.
QDialog* dialogNamed(const QString& name)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(top);
            dialog && dialog->objectName() == name && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Reads the accessible name of each row, which carries the title with the status at its end, so
// the status filter can be checked without looking into the labels.
QStringList rowTitles(InventoryListPage* list)
{
    QStringList titles;
    for (TapArea* row : list->rows())
        titles << row->accessibleName();
    return titles;
}

} // namespace

class TestInventoryPages : public QObject {
    Q_OBJECT

private slots:
    // Runs once for the whole class, so the theme, the locale and the layout direction are shared
    // by the tests. A test that changes the locale or the direction puts it back at its end, as
    // the others compare French texts.
    void initTestCase()
    {
        AppTheme::apply(*qApp);
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void init()
    {
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        provideCountableProductSearch(*m_f->container); // as the product feature does in the app
        m_f->storeDemoAdminToken();
    }
    void cleanup()
    {
        // Open dialogs are dismissed first, while the fixture that their callers work with still
        // exists. It also keeps a dialog left by one test from being found by name in the next.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
                dialog->reject();
        // A status of 0 in the log is a request not answered yet. Destroying the server under such
        // a request would leave the app's side of it pending, so the wait comes before the reset.
        // A request cut by a fault keeps its 0, which is why the tests that cut one clear the log
        // at their end.
        const bool settled = QTest::qWaitFor([this] {
            return std::ranges::all_of(m_f->server.requests(), [](const auto& r) { return r.status != 0; });
        });
        QCoreApplication::processEvents();
        m_f.reset();
        // Checked last on purpose: a failing QVERIFY returns from the function at once, and placed
        // earlier it would skip the reset and leave the old fixture to the next test.
        QVERIFY(settled);
    }

    void theSheetFollowsTheStatus_data();
    void theSheetFollowsTheStatus();
    void aFailedReloadKeepsTheCountShown();
    void aScan_data();
    void aScan();
    void aRefusedScanKeepsTheSheetAndTheText();
    void aLostScanAnswerCountsOnce_data();
    void aLostScanAnswerCountsOnce();
    void aLostCreationOpensTheCountItMade_data();
    void aLostCreationOpensTheCountItMade();
    void aReaderOnAButtonScansToo();
    void aPauseInTypingOpensOneQuickPick();
    void thePickCountsTheChosenArticle();
    void theQuickPickAlone();
    void aLineSavesOrDeletes();
    void aLostLineChangeIsDoneOnce_data();
    void aLostLineChangeIsDoneOnce();
    void everyLineShowsWhatTheServerHolds();
    void aScanInALongCountShowsItsLine_data();
    void aScanInALongCountShowsItsLine();
    void aCountTypedFarDownStaysOnItsLineAcrossScrolls();
    void tabGoesThroughTheLinesBeyondTheFirstScreen();
    void scansFarApartEachShowTheirLineWithItsCount();
    void statusChangesAskFirst();
    void aRefusedValidationSaysWhy();
    void aLostStatusChangeIsSettledByTheCount_data();
    void aLostStatusChangeIsSettledByTheCount();
    void aCountAfterALostValidationIsNeverClaimed_data();
    void aCountAfterALostValidationIsNeverClaimed();
    void theListFiltersAndPages();
    void theNewButtonLeavesTheLastRowClear_data();
    void theNewButtonLeavesTheLastRowClear();
    void anEmptyWarehouseAndARefusedCreation();
    void aNewCountOpensItsSheet();
    void savesScreenshots();

private:
    // A count of the first `lines` demo articles, in their order.
    qint64 longCount(qint64 lines)
    {
        QList<qint64> products;
        for (qint64 product = 1; product <= lines; ++product)
            products.append(product);
        // Line n of the sheet, counted from 0, is then article n + 1: tile 249 is article 250. The
        // tests with far-away lines depend on this order.
        return newCount(products);
    }
    static QScrollArea* linesArea(InventoryDetailPage* sheet)
    {
        return sheet->findChild<QScrollArea*>(QStringLiteral("inventoryDetailLines"));
    }
    qint64 newCount(const QList<qint64>& productIds = { 1, 2 })
    {
        // Made through the app's own use case but not through a page, in warehouse 1, which is the
        // warehouse the list opens on by default. A fresh key each time makes each call a new
        // count and not a replay of the one before.
        return awaitTask(
            m_f->container->read(createInventoryUC)->call(1, productIds, IdempotencyKey::fresh()))
            .id;
    }
    QString reference(qint64 productId)
    {
        return m_f->server.book<standin::ArticleBook>().catalogue(kTenant).product(productId)->reference;
    }
    QString name(qint64 productId)
    {
        return m_f->server.book<standin::ArticleBook>().catalogue(kTenant).product(productId)->name;
    }
    QList<standin::HttpRequest> linePosts(qint64 id)
    {
        // Scans and quantities typed on a line go to the same path and are told apart by their
        // body: incrementBy for a scan, realQty for a typed quantity. Deletions have a path of
        // their own and are not in this list. clearLog() sets the number back to zero.
        return m_f->server.requestsTo(QStringLiteral("/api/inventory/%1/lines").arg(id), "POST");
    }
    int countReads(qint64 id)
    {
        // Counts the reads of the count itself. Tests take the number once the sheet is shown and
        // compare it after an action, to prove that the action did not read the count again.
        return int(m_f->server.requestsTo(QStringLiteral("/api/inventory/%1").arg(id), "GET").size());
    }
    // Each line as the sheet shows it: its title and its quantities.
    static QStringList shownTexts(InventoryDetailPage* sheet)
    {
        // Built to be compared with heldTexts(): the two lists are equal only with the same lines,
        // in the same order, with the same figures. One comparison thus covers the line that
        // changed and the ones that should not have.
        QStringList texts;
        for (InventoryLineTile* tile : sheet->tiles())
            texts << tile->titleText() + QStringLiteral(" / ") + tile->subtitleText();
        return texts;
    }
    // Each line of the count as the stand-in holds it, written as the sheet writes it.
    QStringList heldTexts(qint64 id)
    {
        // Repeats the sheet's wording down to the double spaces around the bars, as in "ART0007 •
        // Farine / Théo: 5.0  |  Réel: 12.0  |  Écart: 7.0". The difference is computed here from
        // the two quantities, so the sheet's own figure is checked against it.
        QStringList texts;
        for (const standin::StandinInventoryLine& line :
            m_f->server.book<standin::InventoryBook>().inventory(kTenant, id)->lines)
            texts << line.productCode + QStringLiteral(" • ") + line.productName + QStringLiteral(" / Théo: ")
                    + InventoryLineTile::quantityText(line.theoreticalQty) + QStringLiteral("  |  Réel: ")
                    + InventoryLineTile::quantityText(line.realQty) + QStringLiteral("  |  Écart: ")
                    + InventoryLineTile::quantityText(line.realQty - line.theoreticalQty);
        return texts;
    }

    // Null outside init() and cleanup(). Qt Test calls a _data function before init(), so the data
    // tables can't use the server and carry placeholders, such as "#7" or "%1", that the test
    // fills in.
    std::unique_ptr<AppFixture> m_f;
};

void TestInventoryPages::theSheetFollowsTheStatus_data()
{
    // A status decides three things here: whether the count can be changed, whether it can be
    // started and whether it can go back to draft. A draft can be started, a count in progress can
    // go back, and the two closed statuses allow none of it.
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("canStart");
    QTest::addColumn<bool>("canGoBack");
    QTest::newRow("DRAFT") << "DRAFT" << true << true << false;
    QTest::newRow("IN_PROGRESS") << "IN_PROGRESS" << true << false << true;
    QTest::newRow("VALIDATED") << "VALIDATED" << false << false << false;
    QTest::newRow("CANCELLED") << "CANCELLED" << false << false << false;
    // The actions compare the exact text.
    QTest::newRow("draft") << "draft" << false << false << false;
}

void TestInventoryPages::theSheetFollowsTheStatus()
{
    QFETCH(QString, status);
    QFETCH(bool, editable);
    QFETCH(bool, canStart);
    QFETCH(bool, canGoBack);
    m_f->server.answerWith("GET", "/api/inventory/5", standin::Answer::json(200, countJson(status)));
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(5);
    QTRY_VERIFY(shown(sheet));
    QCOMPARE(sheet->bar()->title(), QStringLiteral("INV-00005 • ") + status);
    QCOMPARE(sheet->warehouseLabel()->text(), QStringLiteral("Dépôt #1"));
    QCOMPARE(sheet->dateLabel()->text(), QStringLiteral("Date: 2026-03-05"));
    QCOMPARE(sheet->statusChip()->text(), status);
    QCOMPARE(sheet->scanBar()->isVisible(), editable);
    QCOMPARE(sheet->tiles().size(), 1);
    InventoryLineTile* tile = sheet->tiles().first();
    QCOMPARE(tile->titleText(), QStringLiteral("ART0007 • Farine"));
    QCOMPARE(tile->subtitleText(), QStringLiteral("Théo: 5.0  |  Réel: 12.0  |  Écart: 7.0"));
    // In a closed count the tile has no quantity field at all, the accessor gives null. That is
    // why the checks on the field and its delete button are inside the condition.
    QCOMPARE(tile->quantityField() != nullptr, editable);
    if (editable) {
        QCOMPARE(tile->quantityField()->text(), QStringLiteral("12.0"));
        QVERIFY(tile->quantityField()->isVisible() && tile->deleteButton()->isVisible());
        QVERIFY(sheet->scanField()->hasFocus());
    }
    // The menu button shows only when one of its actions does, so a closed count doesn't offer an
    // empty menu.
    QCOMPARE(sheet->moreButton()->isVisible(), canStart || canGoBack);
    QCOMPARE(sheet->startAction()->isVisible(), canStart);
    QCOMPARE(sheet->backToDraftAction()->isVisible(), canGoBack);
    // Validate and cancel stay visible at each status and are merely disabled once the count is
    // closed; their tooltips are the same either way.
    QVERIFY(sheet->validateButton()->isVisible() && sheet->cancelButton()->isVisible());
    QCOMPARE(sheet->validateButton()->isEnabled(), editable);
    QCOMPARE(sheet->cancelButton()->isEnabled(), editable);
    QCOMPARE(sheet->validateButton()->toolTip(), QStringLiteral("Clôturer et verrouiller cet inventaire"));
    QCOMPARE(sheet->cancelButton()->toolTip(), QStringLiteral("Annuler et verrouiller cet inventaire"));
}

// The count shown, then a reload failing: the sheet keeps the count and says the failure beside
// it, where it used to become an error with only a back arrow.
void TestInventoryPages::aFailedReloadKeepsTheCountShown()
{
    m_f->server.answerWith("GET", "/api/inventory/5", standin::Answer::json(200, countJson("IN_PROGRESS")));
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(5);
    QTRY_VERIFY(shown(sheet));
    // Set after the first load on purpose: it replaces the answer given above for the same path,
    // and set earlier it would fail the opening instead of the reload.
    m_f->server.answerWith("GET", "/api/inventory/5",
        standin::Answer::problem(500, "Internal Server Error", "Serveur en maintenance.", "DOWN"));
    // The load is started without waiting for it, as a reload in the app runs beside the page. Its
    // end is seen through the snackbar, and what follows checks that the count stayed in place
    // behind it.
    fireAndForget(m_f->container->notifier(inventoryDetailControllerProvider)->load());
    QTRY_VERIFY(shownSnackbar(sheet).startsWith(QStringLiteral("Erreur: Serveur en maintenance.")));
    QVERIFY(shown(sheet));
    QCOMPARE(sheet->tiles().size(), 1);
    QVERIFY(sheet->validateButton()->isVisible());
    QCOMPARE(sheet->bar()->title(), QStringLiteral("INV-00005 • IN_PROGRESS"));
}

void TestInventoryPages::aScan_data()
{
    // The two marks, "#7" and "@7", stand for texts of the catalogue, which doesn't exist yet
    // while the table is built. An empty message means that the row does not check the snackbar,
    // not that none is shown.
    QTest::addColumn<QString>("scan"); // "#7": the demo barcode of article 7
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QJsonObject>("sent"); // empty: nothing sent
    QTest::addColumn<bool>("picker");
    QTest::addColumn<QString>("message"); // "@7": "Ajouté: '" + the name of article 7 + "'"
    QTest::addColumn<QString>("scanAfter");
    const QJsonObject none;
    QTest::newRow("an id and 2") << "123"
                                 << "2" << QJsonObject { { "productId", 123 }, { "incrementBy", 2 } } << false
                                 << ""
                                 << "";
    QTest::newRow("a barcode counts its article")
        << "#7"
        << "1" << QJsonObject { { "productId", 7 }, { "incrementBy", 1 } } << false << "@7"
        << "";
    // The number is above 9223372036854775807, the largest 64-bit signed integer, so it can't be
    // read as a product id. It is then treated as a text to search, like letters, and stays in the
    // field.
    QTest::newRow("twenty digits go to the picker") << "12345678901234567890"
                                                    << "1" << none << true << ""
                                                    << "12345678901234567890";
    QTest::newRow("letters go to the picker") << "abc"
                                              << "1" << none << true << ""
                                              << "abc";
    QTest::newRow("nothing to scan") << ""
                                     << "1" << none << false << "Saisir une référence/nom ou un ID produit."
                                     << "";
    // The comma is accepted as the decimal sign, and the request carries the number 1.5, not the
    // text that was typed.
    QTest::newRow("a decimal comma") << "123"
                                     << "1,5" << QJsonObject { { "productId", 123 }, { "incrementBy", 1.5 } }
                                     << false << ""
                                     << "";
    QTest::newRow("an empty quantity counts one")
        << "123"
        << "" << QJsonObject { { "productId", 123 }, { "incrementBy", 1 } } << false << ""
        << "";
    // A negative quantity is let through, so a reader can take back what was counted too much.
    QTest::newRow("a correction") << "123"
                                  << "-2" << QJsonObject { { "productId", 123 }, { "incrementBy", -2 } }
                                  << false << ""
                                  << "";
    // The quantity is refused before anything is sent, and the scanned text stays, so that only
    // the quantity has to be corrected.
    QTest::newRow("letters as quantity") << "123"
                                         << "abc" << none << false << "Quantité invalide"
                                         << "123";
}

void TestInventoryPages::aScan()
{
    QFETCH(QString, scan);
    QFETCH(QString, quantity);
    QFETCH(QJsonObject, sent);
    QFETCH(bool, picker);
    QFETCH(QString, message);
    QFETCH(QString, scanAfter);
    // The marks become the real barcode and name here, where init() has already built the server.
    if (scan == "#7")
        scan = reference(7);
    if (message == "@7")
        message = QStringLiteral("Ajouté: '") + name(7) + QLatin1Char('\'');
    const qint64 id = newCount();
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    // Taken after the sheet is shown, so the reading that opened it is already in the number.
    const int reads = countReads(id);
    sheet->quantityField()->setText(quantity);
    // Keys as a reader types them, then Enter before the pause that opens the picker.
    QTest::keyClicks(sheet->scanField(), scan);
    QTest::keyClick(sheet->scanField(), Qt::Key_Return);
    // In the rows that send, the request is checked first, then the emptied field, which shows
    // that the answer has arrived. Only then do the number of reads and the lines mean something,
    // because they describe the sheet after the answer.
    if (!sent.isEmpty()) {
        QTRY_COMPARE(linePosts(id).size(), 1);
        QCOMPARE(linePosts(id).first().jsonObject(), sent);
        QTRY_COMPARE(sheet->scanField()->text(), scanAfter);
        // The increment's answer is the line as the server holds it: nothing else is read.
        QCOMPARE(countReads(id), reads);
        QCOMPARE(shownTexts(sheet), heldTexts(id));
    }
    // Twice the typing pause goes by, so a timer left running by the typed keys would have fired
    // by now. In the rows where Enter counted or refused the scan, this proves that no quick pick
    // comes up afterwards.
    m_f->scheduler.advance(InventoryDetailPage::kScanDebounce * 2);
    QCoreApplication::processEvents();
    QCOMPARE(sheet->quickPick() != nullptr, picker);
    if (picker)
        QCOMPARE(sheet->quickPick()->searchField()->text(), scan);
    if (!message.isEmpty())
        QTRY_COMPARE(shownSnackbar(sheet), message);
    QCOMPARE(sheet->scanField()->text(), scanAfter);
    // The quantity stays as typed after a scan, whether it was sent or not, so the next scan uses
    // it again unless it is changed.
    QCOMPARE(sheet->quantityField()->text(), quantity);
    // Last, once the clock has moved and the events are through, so a request sent late would be
    // seen too.
    if (sent.isEmpty())
        QVERIFY(linePosts(id).isEmpty());
}

void TestInventoryPages::aRefusedScanKeepsTheSheetAndTheText()
{
    const qint64 id = newCount();
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    // The refusal must come without a second reading of the count: the number of reads is the same
    // after it, the two lines are still there, and the text stays to be corrected.
    const int reads = countReads(id);
    QTest::keyClicks(sheet->scanField(), QStringLiteral("999999"));
    QTest::keyClick(sheet->scanField(), Qt::Key_Return);
    QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Article introuvable : 999999."));
    QCOMPARE(sheet->scanField()->text(), QStringLiteral("999999"));
    QCOMPARE(countReads(id), reads);
    QCOMPARE(sheet->tiles().size(), 2);
    QVERIFY(shown(sheet));
}

void TestInventoryPages::aLostScanAnswerCountsOnce_data()
{
    // A fault is written as a method, a path and what happens: "reset" cuts the connection,
    // "status=502" answers with that error, and a number at the end repeats it. A reset row relies
    // on the write being stored before the cut, since the scan is then found in the count.
    QTest::addColumn<QStringList>("faults"); // "%1": the count's id
    QTest::addColumn<QString>("firstMessage"); // none: the scan is found at once
    QTest::addColumn<bool>("reopened"); // the sheet left, opened again and the scan typed again

    QTest::newRow("reset, found in the count")
        << QStringList { "POST /api/inventory/%1/lines reset" } << QString() << false;
    // The read-back failing, the count read again shows the scan: counted, never "réessayez"
    // beside the quantity it shows.
    QTest::newRow("reset and unread, the count read again shows it")
        << QStringList { "POST /api/inventory/%1/lines reset", "GET /api/inventory/%1 status=502" }
        << QString() << false;
    // With two failing reads, both the read-back and the reading after it fail, so the sheet can't
    // tell and says so. The server has the scan already; the second POST under the same key must
    // leave it at one count.
    QTest::newRow("reset and unread twice, Enter again counts once")
        << QStringList { "POST /api/inventory/%1/lines reset", "GET /api/inventory/%1 status=502 2" }
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse. L'enregistrement n'est pas "
                          "confirmé : réessayez, ce ne sera pas fait deux fois.")
        << false;
    // Here nothing was stored, so the retry is the one that counts. The sheet is closed in
    // between, which means that the key has to outlive the page: the scan typed on the new sheet
    // still goes under the first key.
    QTest::newRow("a 503 before the scan, the sheet opened again, Enter counts once")
        << QStringList { "POST /api/inventory/%1/lines status=503" }
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration. L'enregistrement n'est pas "
                          "confirmé : réessayez, ce ne sera pas fait deux fois.")
        << true;
}

// A scan whose answer is lost counts once: found by reading the count, or retried by Enter under
// the same key, and the code leaves the field once the server holds it.
void TestInventoryPages::aLostScanAnswerCountsOnce()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    QFETCH(bool, reopened);
    const qint64 id = newCount();
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    // Added once the sheet is shown. Added before, a fault on the count's GET would be spent on
    // the opening and not on the read-back it is meant for.
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words.arg(id)));
    // 2,5 makes a double count easy to see: the line holds 2.5 when the scan counted once and
    // would hold 5 if the retry had added to it.
    sheet->quantityField()->setText(QStringLiteral("2,5"));
    QTest::keyClicks(sheet->scanField(), QStringLiteral("1"));
    QTest::keyClick(sheet->scanField(), Qt::Key_Return);
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(sheet), firstMessage);
        QCOMPARE(sheet->scanField()->text(), QStringLiteral("1"));
        if (reopened) {
            open.window.navigator.pop();
            sheet = open.openSheet(id);
            QTRY_VERIFY(shown(sheet));
            // The new sheet starts with its own fields, so the quantity is typed again as well as
            // the code: the retry has to be the same scan to be taken for the first one.
            sheet->quantityField()->setText(QStringLiteral("2,5"));
            QTest::keyClicks(sheet->scanField(), QStringLiteral("1"));
        }
        QTest::keyClick(sheet->scanField(), Qt::Key_Return);
    }
    // The field is emptied once the scan is known to be on the server, so this wait is also the
    // end of the read-back or of the retry. The checks below depend on it.
    QTRY_COMPARE(sheet->scanField()->text(), QString());
    // Read through the use case, apart from what the sheet keeps, so the quantity is the server's
    // word. By then the faults on the GET have been used up.
    const Inventory held = awaitTask(m_f->container->read(getInventoryUC)->call(id));
    const auto line = std::find_if(
        held.lines.cbegin(), held.lines.cend(), [](const InventoryLine& l) { return l.productId == 1; });
    QVERIFY(line != held.lines.cend());
    QCOMPARE(line->realQty, 2.5);
    QTRY_COMPARE(shownTexts(sheet), heldTexts(id));
    const QList<standin::HttpRequest> sent = linePosts(id);
    // One POST when the count settled the doubt, two when Enter was pressed again. With a single
    // request the first and the last are the same, so the comparison of the keys only says
    // something in the rows with a retry.
    QCOMPARE(sent.size(), firstMessage.isEmpty() ? 1 : 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestInventoryPages::aLostCreationOpensTheCountItMade_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("firstMessage"); // none: the count is found at once

    // The end shared by the messages; what comes before it tells the cause, a cut connection or an
    // error of the server.
    const QString unsure = QStringLiteral(
        "La création de l'inventaire n'est pas confirmée : réessayez, ce ne sera pas fait deux fois.");
    QTest::newRow("reset, found among the drafts")
        << QStringList { "POST /api/inventory reset" } << QString();
    // Both tries to find the new draft fail, so the page can't know that the count exists. The
    // retry under the same key is then given that count and makes no other.
    QTest::newRow("reset and the drafts unread, the retry given back the count")
        << QStringList { "POST /api/inventory reset", "GET /api/inventory status=500 2" }
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse. ") + unsure;
    QTest::newRow("a 503 before the creation, the retry makes it")
        << QStringList { "POST /api/inventory status=503" }
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration. ") + unsure;
}

// "Nouveau" whose answer is lost opens the count the server made, and makes no second one: found
// among the warehouse's drafts, or given back to the retry under the same key.
void TestInventoryPages::aLostCreationOpensTheCountItMade()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    // Set before the page is built, as the list takes its warehouse from this preference.
    // Warehouse 28 starts with two counts, which the wait below relies on.
    m_f->preferences.setInt(QStringLiteral("currentWarehouseId"), 28);
    Window open(*m_f);
    InventoryListPage* list = open.openList();
    QTRY_COMPARE(list->rows().size(), 2);
    // The number of counts before the click, asked before the faults are added so that this search
    // doesn't use one up.
    const qsizetype before
        = awaitTask(m_f->container->read(searchInventoriesUC)->call(0, std::nullopt, 28)).totalElements;
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words));
    QTest::mouseClick(list->newButton(), Qt::LeftButton);
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(list), firstMessage);
        QCOMPARE(open.window.navigator.currentPage(), list);
        // The second click needs the button enabled again, since a click on a disabled button does
        // nothing and the test would wait in vain for the sheet.
        QTRY_VERIFY(list->newButton()->isEnabled());
        QTest::mouseClick(list->newButton(), Qt::LeftButton);
    }
    QTRY_VERIFY(qobject_cast<InventoryDetailPage*>(open.window.navigator.currentPage()));
    auto* sheet = qobject_cast<InventoryDetailPage*>(open.window.navigator.currentPage());
    const PaginatedResponse<Inventory> after
        = awaitTask(m_f->container->read(searchInventoriesUC)->call(0, std::nullopt, 28));
    // One more count than before, where a second creation would give two more. The new count comes
    // first in the search, so its id tells that the sheet opened is the one just made and not an
    // older draft.
    QCOMPARE(after.totalElements, before + 1);
    QCOMPARE(sheet->inventoryId(), after.content.first().id);
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo("/api/inventory", "POST");
    QCOMPARE(sent.size(), firstMessage.isEmpty() ? 1 : 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    // A retry of the same request under its own key doesn't show up in this list: it is empty in
    // the rows with two POSTs as well.
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestInventoryPages::aReaderOnAButtonScansToo()
{
    const qint64 id = newCount();
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    // A reader types wherever the focus is, here on a button, where letters would be lost and
    // Enter could press it. The line counted and the quick pick staying closed prove that the
    // sheet took the whole code as a scan.
    sheet->searchButton()->setFocus();
    QTRY_VERIFY(sheet->searchButton()->hasFocus());
    QTest::keyClicks(sheet->searchButton(), reference(2));
    QTest::keyClick(sheet->searchButton(), Qt::Key_Return);
    QTRY_COMPARE(linePosts(id).size(), 1);
    QCOMPARE(linePosts(id).first().jsonObject(), (QJsonObject { { "productId", 2 }, { "incrementBy", 1 } }));
    // The count was made of articles 1 and 2 in this order, so the second tile is article 2,
    // counted once with the default quantity.
    QTRY_COMPARE(sheet->tiles().at(1)->line().realQty, 1.0);
    QVERIFY(!sheet->quickPick());
}

void TestInventoryPages::aPauseInTypingOpensOneQuickPick()
{
    const qint64 id = newCount();
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    QTest::keyClicks(sheet->scanField(), QStringLiteral("Far"));
    // 100 ms is less than the typing pause, so the first three letters open nothing. A whole pause
    // after the last letter opens the quick pick with the full word, "Farine", as its search.
    m_f->scheduler.advance(100ms);
    QVERIFY(!sheet->quickPick());
    QTest::keyClicks(sheet->scanField(), QStringLiteral("ine"));
    m_f->scheduler.advance(InventoryDetailPage::kScanDebounce);
    QTRY_VERIFY(sheet->quickPick());
    PickSheet* pick = sheet->quickPick();
    QCOMPARE(pick->searchField()->text(), QStringLiteral("Farine"));
    QTRY_VERIFY(pick->searchField()->hasFocus());
    // One at a time, whatever asks for another.
    sheet->searchProducts();
    sheet->scan();
    QCOMPARE(sheet->quickPick(), pick);
    // The page's accessor gives one pointer and could hide a second sheet, so the open pick sheets
    // are counted among the windows too. A sheet already closed but not yet destroyed is left out
    // by the visibility test.
    int open_ = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        open_ += qobject_cast<PickSheet*>(top) && top->isVisible() ? 1 : 0;
    QCOMPARE(open_, 1);
    // Closing without a choice sends nothing and gives the focus back to the scan field, so that
    // the reader can go on at once.
    QTest::mouseClick(closeButtonOf(pick), Qt::LeftButton);
    QTRY_VERIFY(!sheet->quickPick());
    QTRY_VERIFY(sheet->scanField()->hasFocus());
    QVERIFY(linePosts(id).isEmpty());
    // "Chercher" with an empty field opens it with an empty search.
    sheet->scanField()->clear();
    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    QTRY_VERIFY(sheet->quickPick());
    QCOMPARE(sheet->quickPick()->searchField()->text(), QString());
}

void TestInventoryPages::thePickCountsTheChosenArticle()
{
    const qint64 id = newCount();
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    // The quantity beside the scan field also applies to an article chosen in the quick pick: the
    // request below carries incrementBy 3.
    sheet->quantityField()->setText(QStringLiteral("3"));
    QTest::keyClicks(sheet->scanField(), QStringLiteral("moyen"));
    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    QTRY_VERIFY(sheet->quickPick());
    PickSheet* pick = sheet->quickPick();
    // The quick pick waits for its own pause before it searches, even for the text it was opened
    // with. Without this advance no request would go out and the rows would never come.
    m_f->scheduler.advance(InventoryQuickPick::kDebounce);
    // Ten rows is the page size the request asks for, not the number of articles that match.
    QTRY_COMPARE(pick->rows().size(), 10);
    QCOMPARE(m_f->server.lastRequest().queryItems,
        (QList<QPair<QString, QString>> { { "value", "moyen" }, { "page", "0" }, { "size", "10" } }));
    // The items are in the order of the rows, and the first one is highlighted, so this is the
    // article that Enter will take.
    const CountableProduct first = pick->items<CountableProduct>().first();
    QVERIFY(first.name.endsWith(QStringLiteral(" moyen")));
    QTest::keyClick(pick->searchField(), Qt::Key_Return);
    QTRY_COMPARE(linePosts(id).size(), 1);
    QCOMPARE(linePosts(id).first().jsonObject(),
        (QJsonObject { { "productId", *first.id }, { "incrementBy", 3 } }));
    QTRY_VERIFY(!sheet->quickPick());
    QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Ajouté: '") + first.name + QLatin1Char('\''));
    QCOMPARE(sheet->scanField()->text(), QString());
    // The chosen article was not in the count of articles 1 and 2, so it comes as a third line.
    QTRY_COMPARE(sheet->tiles().size(), 3);

    // Two taps in quick succession: only the first counts.
    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    QTRY_VERIFY(sheet->quickPick());
    pick = sheet->quickPick();
    m_f->scheduler.advance(InventoryQuickPick::kDebounce);
    // The scan field was emptied by the first pick, so this search has no text and still brings
    // articles. Two rows are needed for the two taps.
    QTRY_VERIFY(pick->rows().size() >= 2);
    const CountableProduct tapped = pick->items<CountableProduct>().at(1);
    tapRow(pick, 1);
    tapRow(pick, 0);
    QTRY_VERIFY(!sheet->quickPick());
    // Compared once the sheet is closed: the first pick of this test made one request and the two
    // taps made one more. The last request names the row tapped first.
    QCOMPARE(linePosts(id).size(), 2);
    QCOMPARE(linePosts(id).last().jsonObject()["productId"].toInteger(), *tapped.id);

    // A refused pick says why and says nothing of an addition.
    m_f->server.answerWith("POST", QStringLiteral("/api/inventory/%1/lines").arg(id),
        standin::Answer::problem(
            409, "Conflict", "Inventaire clôturé (VALIDATED) : il n'est plus modifiable."));
    // After a refusal the text searched stays in the scan field, as the check at the end shows,
    // unlike after a pick that was counted.
    sheet->scanField()->setText(QStringLiteral("Far"));
    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    QTRY_VERIFY(sheet->quickPick());
    pick = sheet->quickPick();
    m_f->scheduler.advance(InventoryQuickPick::kDebounce);
    QTRY_VERIFY(!pick->rows().isEmpty());
    QTest::keyClick(pick->searchField(), Qt::Key_Return);
    QTRY_VERIFY(!sheet->quickPick());
    QTRY_COMPARE(
        shownSnackbar(sheet), QStringLiteral("Inventaire clôturé (VALIDATED) : il n'est plus modifiable."));
    QCOMPARE(sheet->scanField()->text(), QStringLiteral("Far"));
}

void TestInventoryPages::theQuickPickAlone()
{
    Window open(*m_f);
    // The search and the pick are simple coroutines that note what they are asked, so the quick
    // pick is tested without the server or the sheet. They hold these lists by reference, and the
    // lists have to stay in scope while the sheet works.
    QStringList searched;
    QList<CountableProduct> answer;
    for (int i = 0; i < 3; ++i) {
        CountableProduct a;
        a.id = i + 1;
        a.name = QStringLiteral("Article %1").arg(i + 1);
        // Only the first article has a price, to show both forms of the figure: 12.5 is written
        // "12.500" and a missing price "0.000".
        if (i == 0)
            a.sellingPriceTtc = 12.5;
        answer.append(a);
    }
    QList<qint64> picked;
    auto search = [&searched, &answer](QString query) -> QCoro::Task<QList<CountableProduct>> {
        searched << query;
        co_return query.isEmpty() ? QList<CountableProduct> {} : answer;
    };
    auto pick = [&picked](CountableProduct article) -> QCoro::Task<> {
        picked << *article.id;
        co_return;
    };
    PickSheet* sheet
        = InventoryQuickPick::create(QString(), search, pick, m_f->scheduler, &open.window.navigator);
    // The sheet destroys itself when it closes, which makes the plain pointer invalid after the
    // pick. The QPointer turns null at that moment, so the last wait can ask whether it has gone.
    QPointer<PickSheet> alive = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    QTRY_VERIFY(sheet->searchField()->hasFocus());
    QCOMPARE(sheet->searchField()->placeholderText(),
        QStringLiteral("Référence / Nom / Code-barres (Entrée=ajout)"));
    m_f->scheduler.advance(InventoryQuickPick::kDebounce);
    QTRY_COMPARE(searched, QStringList { QString() });
    // Enter without results does nothing.
    QTest::keyClick(sheet->searchField(), Qt::Key_Return);
    QVERIFY(picked.isEmpty());
    QVERIFY(sheet->isVisible());
    // Three letters within 160 ms: one search, with the three.
    for (const char* letter : { "a", "b", "c" }) {
        QTest::keyClicks(sheet->searchField(), QString::fromLatin1(letter));
        // The three letters come 50 ms apart, each before the pause of the previous one has run
        // out, so each starts the wait again. The list of searches holds the empty one and "abc",
        // with no "a" or "ab" between.
        m_f->scheduler.advance(50ms);
    }
    m_f->scheduler.advance(InventoryQuickPick::kDebounce);
    QTRY_COMPARE(searched, (QStringList { QString(), QStringLiteral("abc") }));
    QTRY_COMPARE(sheet->rows().size(), 3);
    QStringList names;
    QStringList prices;
    for (const PickSheet::Row& row : sheet->rows()) {
        names << row.label;
        prices << row.figure;
    }
    QCOMPARE(names, (QStringList { "Article 1", "Article 2", "Article 3" }));
    QCOMPARE(prices, (QStringList { "12.500", "0.000", "0.000" }));
    // The first row is the one Enter takes; the arrows move it, and Enter takes the one reached.
    QCOMPARE(sheet->highlight(), 0);
    QTest::keyClick(sheet->searchField(), Qt::Key_Down);
    // Sent to whatever has the focus, because the first arrow key may have moved it from the
    // search field to the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(sheet->highlight(), 2);
    QVERIFY(picked.isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!alive || !alive->isVisible());
    // Two steps down from row 0 reach row 2, and the articles were numbered from 1, so the id
    // picked is 3.
    QCOMPARE(picked, QList<qint64> { 3 });
}

void TestInventoryPages::aLineSavesOrDeletes()
{
    const qint64 id = newCount({ 1, 2 });
    // Gives article 1 a counted quantity before the sheet opens, so that the first field starts at
    // 12.0 and not at zero.
    awaitTask(m_f->container->read(upsertLineUC)->call(id, 1, std::nullopt, 12.0, IdempotencyKey::fresh()));
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    InventoryLineTile* first = sheet->tiles().at(0);
    InventoryLineTile* second = sheet->tiles().at(1);
    QCOMPARE(first->quantityField()->text(), QStringLiteral("12.0"));
    // The quantity set above was itself a POST on the lines of this count. Without clearing the
    // log, the numbers of requests below would be one too high.
    m_f->server.clearLog();

    // Typing replaces a selection; without it the new figure would be added to the "12.0" already
    // in the field.
    first->quantityField()->selectAll();
    QTest::keyClicks(first->quantityField(), QStringLiteral("12,5"));
    QTest::keyClick(first->quantityField(), Qt::Key_Return);
    QTRY_COMPARE(linePosts(id).size(), 1);
    QCOMPARE(linePosts(id).last().jsonObject(), (QJsonObject { { "productId", 1 }, { "realQty", 12.5 } }));
    QTRY_COMPARE(first->line().realQty, 12.5);
    // The field is rewritten from the saved line, so the comma typed comes back as a point, in the
    // form the sheet gives its quantities.
    QCOMPARE(first->quantityField()->text(), QStringLiteral("12.5"));
    QVERIFY(first->subtitleText().contains(QStringLiteral("Réel: 12.5")));

    // Nothing typed: said, and nothing sent.
    first->quantityField()->clear();
    QTest::mouseClick(first->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Quantité invalide"));
    // Still the one request from the save before: an empty quantity is not taken for zero, which
    // would overwrite the count of the line.
    QCOMPARE(linePosts(id).size(), 1);

    // What is typed on a line and not saved stays while another line changes.
    QTest::keyClicks(first->quantityField(), QStringLiteral("8"));
    // This "2" is the code of article 2, not a quantity. The scan changes the second line while
    // the first holds an unsaved "8", which must survive the refresh of the sheet.
    QTest::keyClicks(sheet->scanField(), QStringLiteral("2"));
    QTest::keyClick(sheet->scanField(), Qt::Key_Return);
    QTRY_COMPARE(second->line().realQty, 1.0);
    QCOMPARE(first->quantityField()->text(), QStringLiteral("8"));

    // The delete icon asks nothing; the line goes once the server deleted it.
    QTest::mouseClick(second->deleteButton(), Qt::LeftButton);
    QTRY_COMPARE(sheet->tiles().size(), 1);
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/inventory/%1/lines/2").arg(id), "DELETE").size(), 1);
    // The same tile object as before, not one built anew, so the line that stays keeps its field
    // and what is typed in it.
    QCOMPARE(sheet->tiles().first(), first);
}

void TestInventoryPages::aLostLineChangeIsDoneOnce_data()
{
    QTest::addColumn<bool>("deleting"); // else the quantity 7,5 typed on the line and saved
    QTest::addColumn<QStringList>("faults"); // "%1": the count's id
    QTest::addColumn<QString>("firstMessage"); // none: settled at once by reading the count
    QTest::addColumn<QString>("retyped"); // another quantity typed before the retry; none: the same

    const QString failed = QStringLiteral("Erreur 503 simulée par le serveur de démonstration. ");
    const QString saveUnsure
        = QStringLiteral("L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.");
    const QString deleteUnsure
        = QStringLiteral("La suppression n'est pas confirmée : réessayez, ce ne sera pas fait deux fois.");
    QTest::newRow("quantity, reset, found in the count")
        << false << QStringList { "POST /api/inventory/%1/lines reset" } << QString() << QString();
    QTest::newRow("quantity, reset and unread, settled by the count read again")
        << false << QStringList { "POST /api/inventory/%1/lines reset", "GET /api/inventory/%1 status=502" }
        << QString() << QString();
    QTest::newRow("quantity, a 503 before the write, then the retry")
        << false << QStringList { "POST /api/inventory/%1/lines status=503" } << failed + saveUnsure
        << QString();
    // The quantity is the line's whole count: another one typed is another save, which the line holds.
    QTest::newRow("quantity, a 503 before the write, then another quantity")
        << false << QStringList { "POST /api/inventory/%1/lines status=503" } << failed + saveUnsure
        << QStringLiteral("8");
    QTest::newRow("deletion, reset, found gone")
        << true << QStringList { "DELETE /api/inventory/%1/lines/2 reset" } << QString() << QString();
    QTest::newRow("deletion, reset and unread, settled by the count read again")
        << true
        << QStringList { "DELETE /api/inventory/%1/lines/2 reset", "GET /api/inventory/%1 status=502" }
        << QString() << QString();
    QTest::newRow("deletion, a 503 before the write, then the retry")
        << true << QStringList { "DELETE /api/inventory/%1/lines/2 status=503" } << failed + deleteUnsure
        << QString();
}

// A line's quantity or deletion whose answer is lost is done once: found by reading the count,
// or retried under the same key; the quantity typed stays in its field until the server holds it,
// and another quantity typed meanwhile is the one the line ends with.
void TestInventoryPages::aLostLineChangeIsDoneOnce()
{
    QFETCH(bool, deleting);
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    QFETCH(QString, retyped);
    const qint64 id = newCount({ 1, 2 });
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    InventoryLineTile* tile = sheet->tiles().at(1);
    QCOMPARE(tile->line().productId, 2);
    // Clears the requests made while opening, then the faults are added, so the first GET they hit
    // is the read-back after the change and not the sheet's own load.
    m_f->server.clearLog();
    for (const QString& words : faults)
        m_f->server.faults().add(*standin::Fault::parse(words.arg(id)));
    // The same gesture serves the first try and the retry. It acts on the tile taken at the start,
    // so it also needs that tile to have survived the failure.
    const auto press = [&] {
        if (deleting)
            QTest::mouseClick(tile->deleteButton(), Qt::LeftButton);
        else
            QTest::keyClick(tile->quantityField(), Qt::Key_Return);
    };
    if (!deleting) {
        tile->quantityField()->selectAll();
        QTest::keyClicks(tile->quantityField(), QStringLiteral("7,5"));
    }
    press();
    const QString path = deleting ? QStringLiteral("/api/inventory/%1/lines/2").arg(id)
                                  : QStringLiteral("/api/inventory/%1/lines").arg(id);
    const QByteArray method = deleting ? "DELETE" : "POST";
    QTRY_COMPARE(m_f->server.requestsTo(path, method).size(), 1);
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(sheet), firstMessage);
        // An unsettled deletion must not remove the line: both lines are there, and the second is
        // still the same object, ready for the retry.
        QTRY_VERIFY(sheet->tiles().size() == 2 && sheet->tiles().at(1) == tile);
        if (!deleting) // what was typed is still there, whatever the server holds
            QVERIFY(tile->quantityField()->text() == QStringLiteral("7,5")
                || tile->quantityField()->text() == QStringLiteral("7.5"));
        if (!retyped.isEmpty()) {
            tile->quantityField()->selectAll();
            QTest::keyClicks(tile->quantityField(), retyped);
        }
        press();
        QTRY_COMPARE(m_f->server.requestsTo(path, method).size(), 2);
    }
    // 7.5 when the same quantity was sent twice, 8 when another was typed. A quantity sets the
    // line's count and isn't added to it, so the last one saved is the result, whatever the first
    // did.
    const double counted = retyped.isEmpty() ? 7.5 : retyped.toDouble();
    if (deleting)
        QTRY_COMPARE(sheet->tiles().size(), 1);
    else
        QTRY_COMPARE(tile->line().realQty, counted);
    QTRY_COMPARE(shownTexts(sheet), heldTexts(id));
    const QList<standin::StandinInventoryLine>& held
        = m_f->server.book<standin::InventoryBook>().inventory(kTenant, id)->lines;
    QCOMPARE(held.size(), deleting ? 1 : 2);
    if (!deleting)
        QCOMPARE(held.at(1).realQty, counted);
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(path, method);
    QCOMPARE(sent.size(), firstMessage.isEmpty() ? 1 : 2);
    // Checked on its own, because two missing keys would be equal and would pass the comparison
    // that follows.
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // The key belongs to the change and not to the button: the same quantity or deletion again
    // keeps its key, while 8 after 7,5 is another change and must have a new one.
    QCOMPARE(
        sent.last().header("Idempotency-Key") == sent.first().header("Idempotency-Key"), retyped.isEmpty());
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

// After each change the sheet's lines read as the server's: the line changed, and only it, anew;
// a line added last; a deleted one gone; a whole read brings what another device counted.
void TestInventoryPages::everyLineShowsWhatTheServerHolds()
{
    const qint64 id = newCount({ 1, 2, 3 });
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    // The tile objects as first built. Comparing against this list later shows that the lines were
    // updated in place: a rebuilt tile would lose the focus and any text not yet saved.
    const QList<InventoryLineTile*> tiles = sheet->tiles();
    QCOMPARE(shownTexts(sheet), heldTexts(id));

    sheet->quantityField()->setText(QStringLiteral("4"));
    QTest::keyClicks(sheet->scanField(), QStringLiteral("2"));
    QTest::keyClick(sheet->scanField(), Qt::Key_Return);
    QTRY_VERIFY(tiles.at(1)->subtitleText().contains(QStringLiteral("Réel: 4.0")));
    QCOMPARE(shownTexts(sheet), heldTexts(id));
    QCOMPARE(sheet->tiles(), tiles);

    tiles.at(2)->quantityField()->selectAll();
    QTest::keyClicks(tiles.at(2)->quantityField(), QStringLiteral("7,5"));
    QTest::keyClick(tiles.at(2)->quantityField(), Qt::Key_Return);
    QTRY_VERIFY(tiles.at(2)->subtitleText().contains(QStringLiteral("Réel: 7.5")));
    QCOMPARE(shownTexts(sheet), heldTexts(id));

    // The quantity field still says 4, so article 9 joins the count with 4. It was not in the
    // count, so the line is new, and its place is the last on the sheet and on the server alike.
    QTest::keyClicks(sheet->scanField(), QStringLiteral("9"));
    QTest::keyClick(sheet->scanField(), Qt::Key_Return);
    QTRY_COMPARE(sheet->tiles().size(), 4);
    QCOMPARE(sheet->tiles().last()->line().productId, 9);
    QCOMPARE(shownTexts(sheet), heldTexts(id));

    QTest::mouseClick(tiles.at(0)->deleteButton(), Qt::LeftButton);
    QTRY_COMPARE(sheet->tiles().size(), 3);
    QCOMPARE(shownTexts(sheet), heldTexts(id));

    // Another device counts a line meanwhile; starting the count reads it whole.
    m_f->server.book<standin::InventoryBook>().inventory(kTenant, id)->lines[0].realQty = 11;
    QVERIFY(shownTexts(sheet) != heldTexts(id));
    sheet->startAction()->trigger();
    QTRY_VERIFY(dialogNamed("inventoryStartDialog"));
    QTest::mouseClick(
        dialogNamed("inventoryStartDialog")->findChild<QPushButton*>("inventoryStartDialog_confirm"),
        Qt::LeftButton);
    QTRY_COMPARE(sheet->statusChip()->text(), QStringLiteral("IN_PROGRESS"));
    QCOMPARE(shownTexts(sheet), heldTexts(id));
    QVERIFY(sheet->tiles().first()->subtitleText().contains(QStringLiteral("Réel: 11.0")));
}

void TestInventoryPages::aScanInALongCountShowsItsLine_data()
{
    QTest::addColumn<int>("line"); // in a count of 200, tiles in blocks of 64
    QTest::newRow("the first") << 0;
    QTest::newRow("the last of a block") << int(InventoryDetailPage::kTilesPerBlock - 1);
    QTest::newRow("in the third block") << 150;
    QTest::newRow("the last") << 199;
}

// A scan far down a long count shows its line's new figures, brought into view, and the others
// as they were.
void TestInventoryPages::aScanInALongCountShowsItsLine()
{
    QFETCH(int, line);
    QList<qint64> products;
    for (qint64 product = 1; product <= 200; ++product)
        products.append(product);
    const qint64 id = newCount(products);
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    QCOMPARE(sheet->tiles().size(), 200);
    const QList<InventoryLineTile*> tiles = sheet->tiles();
    InventoryLineTile* counted = tiles.at(line);
    const qint64 product = counted->line().productId;
    // Two scans of the same line, 3 and then 2,5, so the second total of 5.5 shows that a scan
    // adds to what is there. The second also finds the line in view already.
    for (const double total : { 3.0, 5.5 }) {
        sheet->quantityField()->setText(total == 3.0 ? QStringLiteral("3") : QStringLiteral("2,5"));
        QTest::keyClicks(sheet->scanField(), QString::number(product));
        QTest::keyClick(sheet->scanField(), Qt::Key_Return);
        QTRY_COMPARE(counted->line().realQty, total);
        QCOMPARE(counted->quantityField()->text(), InventoryLineTile::quantityText(total));
        QVERIFY(counted->subtitleText().contains(
            QStringLiteral("Réel: ") + InventoryLineTile::quantityText(total)));
        QCOMPARE(shownTexts(sheet), heldTexts(id));
        // The same objects in the same order: counting one line among 200 rebuilds no tile.
        QCOMPARE(sheet->tiles(), tiles);
        // The visible region is empty while the tile is scrolled out of the area. The scroll may
        // come a little after the figures, hence the wait.
        QTRY_VERIFY(!counted->visibleRegion().isEmpty());
    }
}

// A quantity typed far down and not saved yet stays on its line, and on no other, while the sheet
// scrolls away and back; Enter then saves it for that line's article.
void TestInventoryPages::aCountTypedFarDownStaysOnItsLineAcrossScrolls()
{
    const qint64 id = longCount(200);
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    QScrollArea* lines = linesArea(sheet);
    InventoryLineTile* far = sheet->tiles().at(150);
    const qint64 product = far->line().productId;
    // Brought into view before it is given the focus, as a user would have to do before clicking
    // in the field.
    lines->ensureWidgetVisible(far, 0, 0);
    QTRY_VERIFY(!far->visibleRegion().isEmpty());
    far->quantityField()->setFocus(Qt::MouseFocusReason);
    far->quantityField()->selectAll();
    QTest::keyClicks(far->quantityField(), QStringLiteral("7,5"));
    m_f->server.clearLog();

    // Goes to the top, to the very end and back, checking each time that the sheet has really
    // moved. If the area didn't scroll, the comparison of the fields would prove nothing.
    lines->verticalScrollBar()->setValue(0);
    QTRY_VERIFY(far->visibleRegion().isEmpty());
    QVERIFY(!sheet->tiles().first()->visibleRegion().isEmpty());
    lines->verticalScrollBar()->setValue(lines->verticalScrollBar()->maximum());
    QTRY_VERIFY(!sheet->tiles().last()->visibleRegion().isEmpty());
    lines->ensureWidgetVisible(far, 0, 0);
    QTRY_VERIFY(!far->visibleRegion().isEmpty());
    // The text is still "7,5" with its comma, so it is what was typed and not a saved value
    // written again. The other 199 fields show "0.0", so the text was not carried to another line
    // by the scrolling.
    for (InventoryLineTile* tile : sheet->tiles())
        QCOMPARE(tile->quantityField()->text(), tile == far ? QStringLiteral("7,5") : QStringLiteral("0.0"));
    QVERIFY(linePosts(id).isEmpty());

    QTest::keyClick(far->quantityField(), Qt::Key_Return);
    QTRY_COMPARE(linePosts(id).size(), 1);
    QCOMPARE(
        linePosts(id).last().jsonObject(), (QJsonObject { { "productId", product }, { "realQty", 7.5 } }));
    QTRY_COMPARE(far->line().realQty, 7.5);
    QCOMPARE(far->quantityField()->text(), QStringLiteral("7.5"));
    QCOMPARE(shownTexts(sheet), heldTexts(id));
}

// Tab goes from each line's quantity to its save and delete icons, then to the next line, past the
// lines of the first screen, each brought into view as it takes the focus; Shift+Tab comes back.
void TestInventoryPages::tabGoesThroughTheLinesBeyondTheFirstScreen()
{
    const qint64 id = longCount(40);
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    // The expected path of the focus, three stops for each line: 40 lines give 120 stops, where
    // stop 3 × n is the quantity of line n.
    QList<QWidget*> order;
    for (InventoryLineTile* tile : sheet->tiles())
        order << tile->quantityField() << tile->saveButton() << tile->deleteButton();
    // Makes sure that the count is longer than the screen. Were the last line already visible, Tab
    // would never have to bring one into view.
    QVERIFY(sheet->tiles().last()->visibleRegion().isEmpty());
    order.first()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(order.first()->hasFocus());
    for (qsizetype i = 1; i < order.size(); ++i) {
        // Each key goes to the widget that has the focus at that moment, as on a real keyboard.
        // The wait after it stops the test at the first stop out of order, instead of at the end.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), order.at(i));
        QTRY_VERIFY(!order.at(i)->visibleRegion().isEmpty());
    }
    // Tab ends on the last stop, 119, so the way back starts with the one before it, 118, and ends
    // on the first quantity.
    for (qsizetype i = order.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::focusWidget(), order.at(i));
        QTRY_VERIFY(!order.at(i)->visibleRegion().isEmpty());
    }
    // 238 moves through the quantities and their buttons and not one save: leaving a field does
    // not send what it holds.
    QVERIFY(linePosts(id).isEmpty());
}

// Scans of lines far apart in a long count: each scanned line comes into view with its new count,
// and a line counted before, scrolled away and brought back, still shows its own.
void TestInventoryPages::scansFarApartEachShowTheirLineWithItsCount()
{
    const qint64 id = longCount(300);
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    QCOMPARE(sheet->tiles().size(), 300);
    const auto scan = [&](int line, const QString& quantity) {
        sheet->quantityField()->setText(quantity);
        QTest::keyClicks(sheet->scanField(), QString::number(sheet->tiles().at(line)->line().productId));
        QTest::keyClick(sheet->scanField(), Qt::Key_Return);
    };
    struct Step {
        int line;
        QString quantity;
        double total; // what the line holds after the scan
    };
    const QList<Step> steps { { 279, QStringLiteral("2"), 2.0 }, { 2, QStringLiteral("1"), 1.0 },
        { 150, QStringLiteral("4"), 4.0 }, { 279, QStringLiteral("1,5"), 3.5 },
        { 2, QStringLiteral("1"), 2.0 } };
    for (const Step& step : steps) {
        InventoryLineTile* tile = sheet->tiles().at(step.line);
        scan(step.line, step.quantity);
        QTRY_COMPARE(tile->line().realQty, step.total);
        QTRY_VERIFY(!tile->visibleRegion().isEmpty());
        QCOMPARE(tile->quantityField()->text(), InventoryLineTile::quantityText(step.total));
        QVERIFY(tile->subtitleText().contains(
            QStringLiteral("Réel: ") + InventoryLineTile::quantityText(step.total)));
        QCOMPARE(shownTexts(sheet), heldTexts(id));
        // A line more than 20 away from the one scanned must be out of view, which proves that the
        // sheet went to the scanned line and that the lines are not all on screen. The scanned
        // line itself is at distance 0 and is passed over.
        for (const Step& other : steps)
            if (qAbs(other.line - step.line) > 20)
                QVERIFY(sheet->tiles().at(other.line)->visibleRegion().isEmpty());
    }
}

void TestInventoryPages::statusChangesAskFirst()
{
    const qint64 id = newCount();
    const QString validate = QStringLiteral("/api/inventory/%1/validate").arg(id);
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));

    // "Lancer (EN COURS)", then back to draft, each asked first.
    sheet->startAction()->trigger();
    QTRY_VERIFY(dialogNamed("inventoryStartDialog"));
    QCOMPARE(dialogNamed("inventoryStartDialog")->windowTitle(), QStringLiteral("Lancer l’inventaire ?"));
    QCOMPARE(dialogNamed("inventoryStartDialog")->findChild<QLabel*>("inventoryStartDialog_text")->text(),
        QStringLiteral("L’inventaire passera en statut EN COURS."));
    QTest::mouseClick(
        dialogNamed("inventoryStartDialog")->findChild<QPushButton*>("inventoryStartDialog_confirm"),
        Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Inventaire lancé (EN COURS)."));
    QCOMPARE(sheet->statusChip()->text(), QStringLiteral("IN_PROGRESS"));
    QVERIFY(sheet->backToDraftAction()->isVisible() && !sheet->startAction()->isVisible());
    // Asked through the page's own method and not the menu entry; the dialog that opens and its
    // confirmation are the same steps as for the start.
    sheet->askBackToDraft();
    QTRY_VERIFY(dialogNamed("inventoryDraftDialog"));
    QCOMPARE(
        dialogNamed("inventoryDraftDialog")->findChild<QPushButton*>("inventoryDraftDialog_cancel")->text(),
        QStringLiteral("Fermer"));
    QTest::mouseClick(
        dialogNamed("inventoryDraftDialog")->findChild<QPushButton*>("inventoryDraftDialog_confirm"),
        Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Revenu en brouillon."));
    QTRY_COMPARE(sheet->statusChip()->text(), QStringLiteral("DRAFT"));

    // "Valider" dismissed: nothing is sent.
    QTest::mouseClick(sheet->validateButton(), Qt::LeftButton);
    QTRY_VERIFY(dialogNamed("inventoryValidateDialog"));
    QDialog* asked = dialogNamed("inventoryValidateDialog");
    QCOMPARE(asked->windowTitle(), QStringLiteral("Valider l’inventaire ?"));
    QCOMPARE(asked->findChild<QLabel*>("inventoryValidateDialog_text")->text(),
        QStringLiteral("Après validation, il ne sera plus modifiable."));
    // Escape dismisses the dialog like its close button. The events are processed once more before
    // the log is read, so that a request sent by mistake would have started by then.
    QTest::keyClick(asked, Qt::Key_Escape);
    QTRY_VERIFY(!dialogNamed("inventoryValidateDialog"));
    QCoreApplication::processEvents();
    QVERIFY(m_f->server.requestsTo(validate, "POST").isEmpty());

    // Confirmed: validated, and the sheet only shows.
    QTest::mouseClick(sheet->validateButton(), Qt::LeftButton);
    QTRY_VERIFY(dialogNamed("inventoryValidateDialog"));
    QTest::mouseClick(
        dialogNamed("inventoryValidateDialog")->findChild<QPushButton*>("inventoryValidateDialog_confirm"),
        Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(sheet), QStringLiteral("Inventaire validé ✅"));
    QCOMPARE(m_f->server.requestsTo(validate, "POST").size(), 1);
    // The number is padded with zeros to five digits: count 1 is titled "INV-00001 • VALIDATED".
    QCOMPARE(sheet->bar()->title(), QStringLiteral("INV-%1 • VALIDATED").arg(id, 5, 10, QLatin1Char('0')));
    QVERIFY(!sheet->scanBar()->isVisible());
    QVERIFY(!sheet->validateButton()->isEnabled() && !sheet->cancelButton()->isEnabled());
    QVERIFY(!sheet->moreButton()->isVisible());
    // The tiles had a quantity field while the count was a draft; after validation they have none,
    // so the sheet's lines changed their form without being opened again.
    QVERIFY(!sheet->tiles().first()->quantityField());
}

void TestInventoryPages::aRefusedValidationSaysWhy()
{
    const qint64 id = newCount();
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    // Someone else closed it meanwhile.
    m_f->server.answerWith("POST", QStringLiteral("/api/inventory/%1/validate").arg(id),
        standin::Answer::problem(
            409, "Conflict", "Changement de statut impossible : l'inventaire est CANCELLED."));
    // The refusal is said, but the count isn't read again: the number of reads stays, and the
    // sheet keeps the draft and its enabled button as they were before the question.
    const int reads = countReads(id);
    sheet->askValidate();
    QTRY_VERIFY(dialogNamed("inventoryValidateDialog"));
    QTest::mouseClick(
        dialogNamed("inventoryValidateDialog")->findChild<QPushButton*>("inventoryValidateDialog_confirm"),
        Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(sheet),
        QStringLiteral("Changement de statut impossible : l'inventaire est CANCELLED."));
    QCOMPARE(countReads(id), reads);
    QCOMPARE(sheet->statusChip()->text(), QStringLiteral("DRAFT"));
    QVERIFY(sheet->validateButton()->isEnabled());
}

void TestInventoryPages::aLostStatusChangeIsSettledByTheCount_data()
{
    QTest::addColumn<QString>("step"); // "start" or "validate"
    QTest::addColumn<QStringList>("faults"); // "%1": the count's id, "%2": the step's path
    QTest::addColumn<QString>("firstMessage"); // none: settled at the first press
    QTest::addColumn<bool>("retried"); // the same step pressed again after the message

    const QString retry = QStringLiteral(" : réessayez, ce ne sera pas fait deux fois.");
    const QString cut = QStringLiteral("La connexion au serveur a été coupée avant sa réponse. ");
    const QString failed = QStringLiteral("Erreur 503 simulée par le serveur de démonstration. ");
    // The four cases are built for each of the two steps, eight rows in all, since both have to
    // settle a lost answer in the same way. The step's name goes in front of each row's name to
    // keep the rows apart.
    for (const char* step : { "start", "validate" }) {
        const QString unconfirmed = QLatin1StringView(step) == "start"
            ? QStringLiteral("Le lancement n'est pas confirmé") + retry
            : QStringLiteral("La validation n'est pas confirmée") + retry;
        const auto row = [step](const char* name) -> QTestData& {
            return QTest::newRow(
                qPrintable(QStringLiteral("%1, %2").arg(QLatin1StringView(step), QLatin1StringView(name))));
        };
        row("reset, the count read back at its new status")
            << QString::fromLatin1(step) << QStringList { "POST %2 reset" } << QString() << false;
        row("reset and the read-back failing, the count read after it settles it")
            << QString::fromLatin1(step)
            << QStringList { "POST %2 reset", "GET /api/inventory/%1 status=500" } << QString() << false;
        row("reset and every reading failing: said unconfirmed")
            << QString::fromLatin1(step)
            << QStringList { "POST %2 reset", "GET /api/inventory/%1 status=500 2" } << cut + unconfirmed
            << false;
        row("a 503 before the step, then the retry under its key")
            << QString::fromLatin1(step) << QStringList { "POST %2 status=503" } << failed + unconfirmed
            << true;
    }
}

// "Lancer" and "Valider" whose answer is lost end as the server holds them: the count read again at
// the status asked for is the step done, whether by the read-back or by the reading after it;
// unsettled, the sheet says so and the retry goes under the same key.
void TestInventoryPages::aLostStatusChangeIsSettledByTheCount()
{
    QFETCH(QString, step);
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    QFETCH(bool, retried);
    const qint64 id = newCount();
    const bool starting = step == u"start";
    const QString path = QStringLiteral("/api/inventory/%1/%2").arg(id).arg(starting ? "start" : "validate");
    const QString target = starting ? QStringLiteral("IN_PROGRESS") : QStringLiteral("VALIDATED");
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    // The marks are replaced by name and not with arg(), which fills the lowest mark present: in
    // "POST %2 reset" a first arg(id) would put the count's id where the path belongs.
    for (const QString& words : faults)
        m_f->server.faults().add(
            *standin::Fault::parse(QString(words)
                                       .replace(QStringLiteral("%1"), QString::number(id))
                                       .replace(QStringLiteral("%2"), path)));
    const char* dialog = starting ? "inventoryStartDialog" : "inventoryValidateDialog";
    const auto press = [&] {
        if (starting)
            sheet->startAction()->trigger();
        else
            sheet->askValidate();
        QTRY_VERIFY(dialogNamed(dialog));
        QTest::mouseClick(
            dialogNamed(dialog)->findChild<QPushButton*>(QStringLiteral("%1_confirm").arg(dialog)),
            Qt::LeftButton);
    };
    press();
    const QString done
        = starting ? QStringLiteral("Inventaire lancé (EN COURS).") : QStringLiteral("Inventaire validé ✅");
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(sheet), firstMessage);
        if (retried) {
            // The sheet may be loading again after the failure, and the step can be asked for only
            // once the count is back on screen.
            QTRY_VERIFY(shown(sheet));
            QCOMPARE(sheet->statusChip()->text(), QStringLiteral("DRAFT")); // the server holds it so
            press();
        }
    }
    if (firstMessage.isEmpty() || retried) {
        QTRY_COMPARE(shownSnackbar(sheet), done);
        QTRY_COMPARE(sheet->statusChip()->text(), target);
    }
    // True in each row, also in the one that ends unconfirmed: what the sheet could find out
    // differs, what the server did doesn't.
    QCOMPARE(m_f->server.book<standin::InventoryBook>().inventory(kTenant, id)->status, target);
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(path, "POST");
    QCOMPARE(sent.size(), retried ? 2 : 1);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

void TestInventoryPages::aCountAfterALostValidationIsNeverClaimed_data()
{
    QTest::addColumn<bool>("scanning"); // a scan after the lost validation, else a quantity typed
    QTest::newRow("a scan") << true;
    QTest::newRow("a quantity typed on a line") << false;
}

// "Valider" whose answer is lost and every reading failing, then a scan or a quantity typed: the
// change is not sent (the count may be validated) and the sheet says so; "Valider" again ends on the
// count as the server holds it, validated, with the words that the change is not on it, never
// "Inventaire validé ✅" alone.
void TestInventoryPages::aCountAfterALostValidationIsNeverClaimed()
{
    QFETCH(bool, scanning);
    const qint64 id = newCount();
    const QString path = QStringLiteral("/api/inventory/%1/validate").arg(id);
    Window open(*m_f);
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    const QStringList before = heldTexts(id);
    m_f->server.faults().add(*standin::Fault::parse("POST " + path + " reset"));
    // Two failing reads, the read-back and the reading after it, leave the validation in doubt.
    // The reading that belongs to the second try then works again.
    m_f->server.faults().add(
        *standin::Fault::parse(QStringLiteral("GET /api/inventory/%1 status=500 2").arg(id)));
    const auto validate = [&] {
        sheet->askValidate();
        QTRY_VERIFY(dialogNamed("inventoryValidateDialog"));
        QTest::mouseClick(dialogNamed("inventoryValidateDialog")
                              ->findChild<QPushButton*>("inventoryValidateDialog_confirm"),
            Qt::LeftButton);
    };
    validate();
    QTRY_VERIFY(shownSnackbar(sheet).contains(QStringLiteral("La validation n'est pas confirmée")));
    // The count has to be on screen again with its lines, despite the failed readings, or there
    // would be nothing to scan into.
    QTRY_VERIFY(shown(sheet) && !sheet->tiles().isEmpty());
    if (scanning) {
        QTest::keyClicks(sheet->scanField(), reference(1));
        QTest::keyClick(sheet->scanField(), Qt::Key_Return);
    } else {
        QLineEdit* quantity = sheet->tiles().first()->quantityField();
        QVERIFY(quantity);
        quantity->setText(QStringLiteral("7"));
        QTest::keyClick(quantity, Qt::Key_Return);
    }
    QTRY_VERIFY(
        shownSnackbar(sheet).startsWith(QStringLiteral("La validation précédente n'est pas confirmée")));
    // The change is held back and not sent on the chance that it fits: a count that may be closed
    // would refuse it, or take it without anyone knowing which came first.
    QVERIFY(linePosts(id).isEmpty());
    validate();
    // The words keep the two facts apart: the count is validated, and what was changed since is
    // not in it. The exact comparison rules out the plain message of success.
    QTRY_COMPARE(shownSnackbar(sheet),
        QStringLiteral(
            "Inventaire validé tel qu'il était enregistré ; les modifications faites depuis ne sont "
            "pas enregistrées."));
    QTRY_COMPARE(sheet->statusChip()->text(), QStringLiteral("VALIDATED"));
    QCOMPARE(m_f->server.book<standin::InventoryBook>().inventory(kTenant, id)->status,
        QStringLiteral("VALIDATED"));
    QCOMPARE(heldTexts(id), before);
    QCOMPARE(shownTexts(sheet), heldTexts(id)); // the count as stored
    QVERIFY(linePosts(id).isEmpty());
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(path, "POST");
    // Both validations were sent under one key, so the second is a repeat of the first and gives
    // back its result, where a new request would find the count already closed.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog();
}

void TestInventoryPages::theNewButtonLeavesTheLastRowClear_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("fr") << Qt::LeftToRight;
    QTest::newRow("ar") << Qt::RightToLeft;
}

// Scrolled to its end beside the open sidebar, the list leaves room under its last row: the
// floating "Nouvel inventaire", at the window's end corner above the pager, covers neither its
// chevron nor its texts.
void TestInventoryPages::theNewButtonLeavesTheLastRowClear()
{
    QFETCH(Qt::LayoutDirection, direction);
    // The direction belongs to the whole application, so it is set before the window is built and
    // put back at the end for the tests that follow.
    QGuiApplication::setLayoutDirection(direction);
    Window open(*m_f);
    // Leaves 1118 of the 1366 pixels for the list, as when the sidebar stands beside it; the wider
    // window would make more room around the button than staff really have.
    open.window.navigator.resize(1366 - 248, 768);
    InventoryListPage* list = open.openList();
    QTRY_COMPARE(list->rows().size(), 20);
    auto* scroll = list->findChild<QScrollArea*>(QStringLiteral("inventoryListScroll"));
    QVERIFY(scroll);
    // The bar has no range until the rows are laid out. Scrolling earlier would leave the list at
    // its top, and the last row would not be near the button at all.
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    TapArea* last = list->rows().last();
    // The probe gives back a text that says what is wrong, and an empty one when nothing is
    // covered, so a failure shows its reason in the test's output. It is asked again until the
    // scroll and the layout have settled.
    QTRY_COMPARE(floatingButtonFault(list->newButton(), last, scroll->viewport()), QString());
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestInventoryPages::theListFiltersAndPages()
{
    Window open(*m_f);
    InventoryListPage* list = open.openList();
    QTRY_COMPARE(list->rows().size(), 20);
    QCOMPARE(list->warehouseId(), 1);
    // The demo data has 25 counts in this warehouse: 20 on the first page and 5 on the second.
    QCOMPARE(list->pageLabel()->text(), QStringLiteral("Page 1/2"));
    QVERIFY(!list->previousButton()->isEnabled() && list->nextButton()->isEnabled());
    QCOMPARE(list->rows().first()->findChild<ElidedLabel*>("inventoryRowTitle")->text(),
        QStringLiteral("INV-09001 • DRAFT"));
    QCOMPARE(list->rows().first()->findChild<ElidedLabel*>("inventoryRowSubtitle")->text(),
        QStringLiteral("2026-03-02  • Dépôt #1"));
    QStringList chips;
    for (StatusChip* chip : list->chips())
        chips << chip->text();
    QCOMPARE(chips, InventoryListPage::kStatuses);

    QTest::mouseClick(list->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(list->pageLabel()->text(), QStringLiteral("Page 2/2"));
    QCOMPARE(list->rows().size(), 5);
    QVERIFY(list->previousButton()->isEnabled() && !list->nextButton()->isEnabled());

    // VALIDATED, then DRAFT: one parameter each, in that order, from page 0.
    QTest::mouseClick(list->chips().at(2), Qt::LeftButton);
    QTest::mouseClick(list->chips().at(0), Qt::LeftButton);
    QTRY_VERIFY(!list->progress()->isVisible() && list->pager()->isVisible());
    QCOMPARE(list->selectedStatuses(), (QStringList { "VALIDATED", "DRAFT" }));
    // The first four parameters are there in each request, with the page as the second; the
    // statuses come after them, from index 4. Without a filter the request therefore has four
    // parameters in all.
    const QList<QPair<QString, QString>> asked = m_f->server.lastRequest().queryItems;
    QCOMPARE(asked.mid(1, 1), (QList<QPair<QString, QString>> { { "page", "0" } }));
    QCOMPARE(asked.mid(4),
        (QList<QPair<QString, QString>> { { "statuses", "VALIDATED" }, { "statuses", "DRAFT" } }));
    QVERIFY(list->chips().at(0)->isChecked() && list->chips().at(2)->isChecked());
    QCOMPARE(list->rows().size(), 19);
    for (const QString& title : rowTitles(list))
        QVERIFY(title.endsWith(" • VALIDATED") || title.endsWith(" • DRAFT"));
    // Both off again: every status.
    QTest::mouseClick(list->chips().at(2), Qt::LeftButton);
    QTest::mouseClick(list->chips().at(0), Qt::LeftButton);
    QTRY_COMPARE(list->rows().size(), 20);
    QCOMPARE(m_f->server.lastRequest().queryItems.size(), 4);

    // A row opens its sheet; the refresh asks the same page again.
    QTest::mouseClick(list->rows().at(3), Qt::LeftButton);
    auto* sheet = qobject_cast<InventoryDetailPage*>(open.window.navigator.currentPage());
    QVERIFY(sheet);
    // The rows are in the order of the demo ids, so the fourth row opens the first id plus 3.
    QCOMPARE(sheet->inventoryId(), standin::InventoryBook::kFirstDemoId + 3);
    open.window.navigator.pop();
    // Taken after coming back from the sheet, so a single new request can only be the refresh. It
    // has four parameters, since no status is selected any more.
    const qsizetype reads = m_f->server.requestsTo("/api/inventory", "GET").size();
    QTest::mouseClick(list->refreshButton(), Qt::LeftButton);
    QTRY_COMPARE(m_f->server.requestsTo("/api/inventory", "GET").size(), reads + 1);
    QCOMPARE(m_f->server.requestsTo("/api/inventory", "GET").last().queryItems.size(), 4);
    QTRY_VERIFY(!list->progress()->isVisible());
}

void TestInventoryPages::anEmptyWarehouseAndARefusedCreation()
{
    // A warehouse without counts: the pager stays, with "Page 1/0" and both arrows disabled, and
    // the list is not taken for one that failed.
    m_f->preferences.setInt(QStringLiteral("currentWarehouseId"), 5);
    m_f->server.answerWith("POST", "/api/inventory",
        standin::Answer::problem(409, "Conflict", "Un inventaire est déjà en cours pour ce dépôt."));
    Window open(*m_f);
    InventoryListPage* list = open.openList();
    QTRY_VERIFY(list->pager()->isVisible());
    QCOMPARE(list->warehouseId(), 5);
    QVERIFY(list->rows().isEmpty());
    QCOMPARE(list->pageLabel()->text(), QStringLiteral("Page 1/0"));
    QVERIFY(!list->previousButton()->isEnabled() && !list->nextButton()->isEnabled());

    QTest::mouseClick(list->newButton(), Qt::LeftButton);
    QTRY_COMPARE(shownSnackbar(list),
        QStringLiteral("Erreur création: Un inventaire est déjà en cours pour ce dépôt."));
    QCOMPARE(open.window.navigator.currentPage(), list);
    QCOMPARE(m_f->server.requestsTo("/api/inventory", "POST").last().jsonObject(),
        (QJsonObject { { "warehouseId", 5 } }));
    // After the refusal the button can be used again; left disabled, it would force the user to
    // leave the page to try once more.
    QVERIFY(list->newButton()->isEnabled());

    // A failed list says so in place of the list; a chip tries again.
    m_f->server.answerWith(
        "GET", "/api/inventory", standin::Answer::problem(503, "Indisponible", "Serveur en maintenance."));
    QTest::mouseClick(list->refreshButton(), Qt::LeftButton);
    QTRY_VERIFY(list->errorLabel()->isVisible());
    QCOMPARE(list->errorLabel()->text(), QStringLiteral("Erreur: Serveur en maintenance."));
    QVERIFY(!list->pager()->isVisible());
    standin::registerInventoryRoutes(m_f->server);
    QTest::mouseClick(list->chips().at(1), Qt::LeftButton);
    QTRY_VERIFY(list->pager()->isVisible());
}

void TestInventoryPages::aNewCountOpensItsSheet()
{
    m_f->preferences.setInt(QStringLiteral("currentWarehouseId"), 28);
    Window open(*m_f);
    InventoryListPage* list = open.openList();
    QTRY_COMPARE(list->rows().size(), 2);
    // The last eleven characters are exactly "• Dépôt #28", so the date in front, which depends on
    // the demo data, isn't compared.
    QCOMPARE(list->rows().first()->findChild<ElidedLabel*>("inventoryRowSubtitle")->text().right(11),
        QStringLiteral("• Dépôt #28"));
    QTest::mouseClick(list->newButton(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<InventoryDetailPage*>(open.window.navigator.currentPage()));
    auto* sheet = qobject_cast<InventoryDetailPage*>(open.window.navigator.currentPage());
    // The demo counts have ids of their own, so the first count made in this test is number 1.
    QCOMPARE(sheet->inventoryId(), 1);
    QTRY_VERIFY(shown(sheet));
    QCOMPARE(sheet->warehouseLabel()->text(), QStringLiteral("Dépôt #28"));
    QCOMPARE(sheet->tiles().size(), 300);
    // A line far down comes into view once counted.
    InventoryLineTile* far = sheet->tiles().at(249);
    QVERIFY(far->visibleRegion().isEmpty());
    QTest::keyClicks(sheet->scanField(), QStringLiteral("250"));
    QTest::keyClick(sheet->scanField(), Qt::Key_Return);
    QTRY_COMPARE(far->line().realQty, 1.0);
    QTRY_VERIFY(!far->visibleRegion().isEmpty());
    // The list is read again only on demand.
    open.window.navigator.pop();
    // The server has a third count by now, but coming back does not reload the list: it shows the
    // two rows it had until the refresh button is used.
    QCOMPARE(list->rows().size(), 2);
}

void TestInventoryPages::savesScreenshots()
{
    // Six lines, one of them with a quantity of its own, so the pictures show figures other than
    // zero. The count is made before the list opens so that it is in the list's picture too.
    const qint64 id = newCount({ 1, 2, 3, 4, 5, 6 });
    awaitTask(m_f->container->read(upsertLineUC)->call(id, 2, 3.0, std::nullopt, IdempotencyKey::fresh()));
    Window open(*m_f);
    InventoryListPage* list = open.openList();
    QTRY_COMPARE(list->rows().size(), 20);
    QVERIFY(open.save("inventory_list_fr.png"));
    InventoryDetailPage* sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    QVERIFY(open.save("inventory_sheet_fr.png"));
    sheet->scanField()->setText(QStringLiteral("moyen"));
    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    QTRY_VERIFY(sheet->quickPick());
    m_f->scheduler.advance(InventoryQuickPick::kDebounce);
    QTRY_COMPARE(sheet->quickPick()->rows().size(), 10);
    // The quick pick is given as the second argument because it is a window of its own: without it
    // the picture would show only the sheet behind.
    QVERIFY(open.save("inventory_quick_pick_fr.png", sheet->quickPick()));
    QTest::mouseClick(closeButtonOf(sheet->quickPick()), Qt::LeftButton);
    QTRY_VERIFY(!sheet->quickPick());

    // The language changes while the pages are open, so the Arabic pictures show the same sheet
    // and list turned round in place and not built anew. The direction is waited for before the
    // first of them.
    applyUiLocale(QLocale(QLocale::Arabic));
    QTRY_COMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QVERIFY(open.save("inventory_sheet_ar.png"));
    // The narrow size stays for the next pictures, until the window is made wide again, so the
    // order of these steps decides which size and language each file shows.
    open.window.navigator.resize(520, 740);
    QVERIFY(open.save("inventory_sheet_ar_narrow.png"));
    QTest::mouseClick(sheet->searchButton(), Qt::LeftButton);
    QTRY_VERIFY(sheet->quickPick());
    m_f->scheduler.advance(InventoryQuickPick::kDebounce);
    QTRY_COMPARE(sheet->quickPick()->rows().size(), 10);
    QVERIFY(open.save("inventory_quick_pick_ar_narrow.png", sheet->quickPick()));
    QTest::mouseClick(closeButtonOf(sheet->quickPick()), Qt::LeftButton);
    QTRY_VERIFY(!sheet->quickPick());
    // Uncovers the list opened at the start, still alive under the sheet, for its Arabic pictures.
    // The sheet's pointer isn't used again until a new one is opened.
    open.window.navigator.pop();
    QVERIFY(open.save("inventory_list_ar_narrow.png"));
    open.window.navigator.resize(1366, 768);
    QVERIFY(open.save("inventory_list_ar.png"));
    // French again before the last pictures, which are narrow, and for whatever runs afterwards in
    // the same process.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
    open.window.navigator.resize(520, 740);
    QVERIFY(open.save("inventory_list_fr_narrow.png"));
    sheet = open.openSheet(id);
    QTRY_VERIFY(shown(sheet));
    QVERIFY(open.save("inventory_sheet_fr_narrow.png"));
}

// Makes the main function with the application object and runs the slots in the order of their
// declaration. The moc file has to be included here, because the class with Q_OBJECT is defined in
// this source and not in a header.
QTEST_MAIN(TestInventoryPages)
#include "test_inventory_pages.moc"
