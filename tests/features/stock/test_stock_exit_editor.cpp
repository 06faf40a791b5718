// The stock-exit editor as the operator drives it, by keys and a scanner, on the stand-in and a
// manual clock: the scan buffer, the quick-add panel, the autosave and the one save chain, the
// checks, the read-only exits, a failed load, and the list's row buttons and exit ticket.
#include "common/scan/scan_buffer.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/app_state_views.h"
#include "common/widgets/picker/searchable_picker.h"
#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/current_user.h"
#include "features/app_context/public/providers.h"
#include "features/printing/public/printer_prefs.h"
#include "features/stock/stock_exit/presentation/quick_add_exit_panel.h"
#include "features/stock/stock_exit/presentation/stock_exit_detail_page.h"
#include "features/stock/stock_exit/presentation/stock_exit_header_card.h"
#include "features/stock/stock_exit/presentation/stock_exit_line_rows.h"
#include "features/stock/stock_exit/presentation/stock_exit_page.h"
#include "features/stock/stock_exit/providers.h"
#include "features/stock/stock_exit/stock_exit_controller.h"
#include "standin/books/article_book.h"
#include "standin/books/stock_exit_book.h"
#include "standin/demo_data.h"
#include "standin/faults.h"
#include "standin/till_demo_data.h"
#include "support/app_fixture.h"
#include "support/await_task.h"
#include "support/snackbar_probe.h"
#include "support/test_output.h"
#include "support/widget_probe.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace zantiro;
using namespace zantiro::test;
using namespace std::chrono_literals;

namespace {

const QString kTenant = standin::demo::companyCode.toString();
// Requests to this exact path are creations or, as the tests use it, the root to which an id,
// "/search", "/post" or "/cancel" is added.
const QString kBase = QStringLiteral("/api/stock-exit-orders");

// Built by hand, so that a test can set a warehouse without waiting for the picker's list to be
// fetched.
Depot centralDepot()
{
    Depot d;
    d.id = 1;
    d.name = QStringLiteral("Dépôt central Tunis");
    return d;
}

// Used to replace the current user before a page is built, so that what the page offers depends on
// the given permissions alone.
CurrentUser userWith(const QStringList& permissions)
{
    CurrentUser user;
    user.username = QStringLiteral("admin");
    user.permissions = QSet<QString>(permissions.cbegin(), permissions.cend());
    return user;
}

} // namespace

// Puts the real editor and list on a navigator in front of an in-process server, and judges them
// by three things: the widgets, the log of requests and the stored exits. Three delays run on the
// manual clock and recur throughout: 200 ms between two quick adds, 1200 ms of highlight on a new
// line and 1500 ms before an autosave. Network answers come in real time instead, so they are
// waited for. Faults are queued on the server just before the request they must hit, and the
// idempotency keys in the log show whether a retry was the same intent or a new one.
class TestStockExitEditor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTheme::apply(*qApp); }
    // An empty page is pushed first, so that the editor opened by a test has something beneath it
    // to go back to. Without it, leaving the editor would have nowhere to lead.
    void init()
    {
        m_f = std::make_unique<AppFixture>(AppFixtureOptions { .manualClock = true });
        m_f->storeDemoAdminToken();
        m_navigator = std::make_unique<Navigator>();
        m_f->navigation.setNavigator(m_navigator.get());
        m_navigator->push(std::make_unique<QWidget>());
        m_navigator->resize(1366, 768);
        m_navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    }
    // The layout direction belongs to the whole application and a failing test returns before
    // restoring it, so it is reset here for the next one. The navigator is detached from the
    // navigation before it is destroyed.
    void cleanup()
    {
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        m_f->navigation.setNavigator(nullptr);
        m_navigator.reset();
        m_f.reset();
    }

    void scanBuffer_data();
    void scanBuffer();
    void aScanAQuantityAndEnterMakeALineSavedAt1500();
    void theReasonAloneSavesNothing();
    void leavingWithAnAutosavePendingSavesFirst_data();
    void leavingWithAnAutosavePendingSavesFirst();
    void leavingWithAnAutosaveInFlightSavesWhatFollowed_data();
    void leavingWithAnAutosaveInFlightSavesWhatFollowed();
    void ctrlSDuringAHeldCreationPutsAfterIt();
    void aRefusedValidationShowsItsDetailAndARetryPuts();
    void aLostCreationLeavesOneExit_data();
    void aLostCreationLeavesOneExit();
    void aLostUpdateIsReadBack_data();
    void aLostUpdateIsReadBack();
    void aLostValidationIsSettledByTheServer_data();
    void aLostValidationIsSettledByTheServer();
    void anExitValidatedMeanwhileTurnsReadOnly();
    void aLostCancellationIsSettledByTheServer_data();
    void aLostCancellationIsSettledByTheServer();
    void readonlyExitsTakeNoShortcut_data();
    void readonlyExitsTakeNoShortcut();
    void theLinesTitlesStandOverTheirFigures_data();
    void theLinesTitlesStandOverTheirFigures();
    void theStatusChipIsWhole_data();
    void theStatusChipIsWhole();
    void aLoadedDateIsSentBackAtMidnight();
    void theDateIsPickedFromItsField_data();
    void theDateIsPickedFromItsField();
    void enterInTheQuantityStartsNoLookup();
    void quickAddClampsAndThrottles_data();
    void quickAddClampsAndThrottles();
    void quickAddBoxesReadAsAmounts_data();
    void quickAddBoxesReadAsAmounts();
    void aLoadedRepeatCountsOnce();
    void aFailedLoadOffersARetry();
    void aCompanyWithOneWarehouseLocksIt();
    void listButtonsFollowStatusAndPermission_data();
    void listButtonsFollowStatusAndPermission();
    void aTicketPrintsWithTheDefaultConfigurationWhenItsOwnFails();

private:
    // Without parameters the page starts a new exit; with an id it loads a stored one. The
    // navigator owns the page, so the returned pointer is valid only while the page is on the
    // stack: tests that leave the editor and look at it afterwards hold a QPointer.
    StockExitDetailPage* open(StockExitDetailPageParams params = {})
    {
        auto page = std::make_unique<StockExitDetailPage>(*m_f->container, std::move(params));
        StockExitDetailPage* shown = page.get();
        m_navigator->push(std::move(page), QStringLiteral("stockExitDetail"));
        return shown;
    }
    // What a scanner would type for the product. The id must exist in the demo catalogue, as the
    // result is used unchecked.
    QString reference(qint64 productId)
    {
        return m_f->server.book<standin::ArticleBook>().catalogue(kTenant).product(productId)->reference;
    }
    // Setting the warehouse does not stand for a choice by the user, so the picker's signal is
    // emitted by hand. The test of the reason alone sets the warehouse without it.
    void pickDepot(StockExitDetailPage* page)
    {
        page->headerCard()->setDepot(centralDepot());
        emit page->headerCard()->depotPicker()->picked();
    }
    // A scanner's burst on the body, then the quantity, Enter.
    bool scanAndAdd(StockExitDetailPage* page, qint64 productId, const QString& quantity)
    {
        // The burst must land on the page body, not in a field, to be taken as a scan. Focus is
        // waited for, as keys sent earlier would go astray.
        page->body()->setFocus();
        if (!QTest::qWaitFor([&] { return page->body()->hasFocus(); }))
            return false;
        QTest::keyClicks(page->body(), reference(productId));
        QTest::keyClick(page->body(), Qt::Key_Return);
        QLineEdit* qty = page->quickAdd()->quantityField();
        // The product is looked up on the server, so the quantity may be typed only once the
        // article is selected and the focus has moved; typing earlier would mix the digits with
        // the scan.
        if (!QTest::qWaitFor(
                [&] { return qty->hasFocus() && page->quickAdd()->articlePicker()->selected(); }))
            return false;
        // Success means that the panel has finished, not that a line was added. A product already
        // present keeps the number of lines unchanged and a refused quantity adds none, so a panel
        // that is no longer busy also ends the wait. Callers check the lines themselves.
        const qsizetype before = page->lines().size();
        QTest::keyClicks(qty, quantity);
        QTest::keyClick(qty, Qt::Key_Return);
        return QTest::qWaitFor([&] { return page->lines().size() != before || !page->quickAdd()->isBusy(); })
            && !page->quickAdd()->isBusy();
    }
    qsizetype posts() const { return m_f->server.requestsTo(kBase, "POST").size(); }
    // Counts the saves sent for that exit, refused ones included, as the log holds requests and
    // not their effects.
    qsizetype puts(qint64 id) const
    {
        return m_f->server.requestsTo(kBase + "/" + QString::number(id), "PUT").size();
    }
    // The first stored exit with exactly this status, or 0 when there is none.
    qint64 demoExit(const char* status)
    {
        for (const QJsonObject& exit : m_f->server.book<standin::StockExitBook>().exits(kTenant))
            if (exit.value("status").toString() == QLatin1StringView(status))
                return exit.value("id").toInteger();
        return 0;
    }
    void screenshot(QWidget* widget, const QString& name)
    {
        // A direction change lays the page out again through posted requests.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        widget->grab().save(QDir(testOutputDir()).filePath(name));
    }

    // Each entry is a method, a path pattern and what goes wrong, such as "POST
    // /api/stock-exit-orders reset". The text must parse, as the result is used unchecked. The
    // tests rely on a fault striking once, so that the retry after it gets through.
    void addFaults(const QStringList& faults)
    {
        for (const QString& words : faults)
            m_f->server.faults().add(*standin::Fault::parse(words));
    }
    qsizetype exitCount() { return m_f->server.book<standin::StockExitBook>().exits(kTenant).size(); }
    // Read from the server's book and not from the page, to tell what was stored from what is
    // shown. The exit must exist.
    QString exitStatus(qint64 id)
    {
        return m_f->server.book<standin::StockExitBook>().find(kTenant, id)->value("status").toString();
    }
    // A new exit with one line, created by its autosave.
    StockExitDetailPage* createdExit(std::function<void()> onSaved = {})
    {
        StockExitDetailPage* page = open({ .onSaved = std::move(onSaved) });
        // QTRY_VERIFY ends in a plain return when it fails, which does not compile in a function
        // returning a pointer. The lambda gives it a function returning nothing, so a failure is
        // recorded and leaves just the lambda.
        [&] { QTRY_VERIFY(page->body()->hasFocus()); }();
        pickDepot(page);
        if (!scanAndAdd(page, 5, QStringLiteral("2")))
            return nullptr;
        // Reaches the autosave delay, which sends the creation; the id appears on the page once
        // that is answered. The same step takes the clock past the quick add's pause, so callers
        // can scan again at once.
        m_f->scheduler.advance(1500ms);
        [&] { QTRY_VERIFY(page->currentId()); }();
        return page;
    }

    std::unique_ptr<AppFixture> m_f;
    std::unique_ptr<Navigator> m_navigator;
};

// Each row gives the keys of one burst with the time before each of them. The limit between two
// keys is tested on both sides: 120 ms still belongs to the burst, 121 ms does not.
void TestStockExitEditor::scanBuffer_data()
{
    QTest::addColumn<QList<int>>("gaps"); // ms before each key
    QTest::addColumn<QString>("keys"); // '\b' Backspace, '\n' Enter, '\x01' a non-printable key
    QTest::addColumn<QString>("code");
    QTest::newRow("a burst and Enter")
        << QList<int> { 0, 5, 5, 5, 5 } << QStringLiteral("1234\n") << QStringLiteral("1234");
    // The pause stands before the third key, so "1" and "2" are dropped when "3" arrives and Enter
    // hands over "34".
    QTest::newRow("121 ms starts again")
        << QList<int> { 0, 5, 121, 5, 5 } << QStringLiteral("1234\n") << QStringLiteral("34");
    QTest::newRow("120 ms keeps") << QList<int> { 0, 120, 120, 5 } << QStringLiteral("123\n")
                                  << QStringLiteral("123");
    // "1", "2", Backspace, "3": the "2" is taken back and "13" remains.
    QTest::newRow("Backspace") << QList<int> { 0, 5, 5, 5, 5 } << QStringLiteral("12\b3\n")
                               << QStringLiteral("13");
    // The literal is cut in two because a hexadecimal escape takes all the hex digits that follow:
    // written in one piece, "\x01" and "2" would become a single character.
    QTest::newRow("non-printable ignored") << QList<int> { 0, 5, 5, 5 }
                                           << QStringLiteral("1\x01"
                                                             "2\n")
                                           << QStringLiteral("12");
    QTest::newRow("Enter alone hands nothing") << QList<int> { 0 } << QStringLiteral("\n") << QString();
}

// Needs no page or server: the buffer is fed directly, with its own manual clock advanced before
// each key. Ordinary characters all go under the same key code, so it is the text of the key press
// that has to count.
void TestStockExitEditor::scanBuffer()
{
    QFETCH(QList<int>, gaps);
    QFETCH(QString, keys);
    QFETCH(QString, code);
    ManualScheduler clock;
    ScanBuffer buffer(clock);
    std::optional<QString> handed;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        clock.advance(std::chrono::milliseconds(gaps.value(i)));
        const QChar c = keys.at(i);
        if (c == QLatin1Char('\n'))
            handed = buffer.press(Qt::Key_Return, Qt::NoModifier, QString());
        else if (c == QLatin1Char('\b'))
            buffer.press(Qt::Key_Backspace, Qt::NoModifier, QString());
        else
            buffer.press(Qt::Key_A, Qt::NoModifier, QString(c));
    }
    // Nothing handed over and an empty code compare the same here, so the row for Enter alone
    // accepts either.
    QCOMPARE(handed.value_or(QString()), code);
}

// Each way out is tried twice, as the save on leaving takes two forms: an update when an autosave
// has already created the exit, a creation when nothing was sent yet.
void TestStockExitEditor::leavingWithAnAutosavePendingSavesFirst_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("saved"); // a first autosave went before the last line
    for (const char* way : { "back arrow", "Escape", "navigator back" }) {
        QTest::newRow(qPrintable(QStringLiteral("%1, a saved draft").arg(way)))
            << QString::fromLatin1(way) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, a new draft").arg(way)))
            << QString::fromLatin1(way) << false;
    }
}

// A line scanned half a second before the exit is left is on the server: the page saves first.
void TestStockExitEditor::leavingWithAnAutosavePendingSavesFirst()
{
    QFETCH(QString, way);
    QFETCH(bool, saved);
    StockExitDetailPage* page = open();
    QTRY_VERIFY(page->body()->hasFocus());
    pickDepot(page);
    QVERIFY(scanAndAdd(page, 5, QStringLiteral("3")));
    // Lets the first autosave go and be answered, so that the page has an id before the second
    // line. Otherwise both lines are still unsaved when the page is left.
    if (saved) {
        m_f->scheduler.advance(1500ms);
        QTRY_VERIFY(page->currentId());
    }
    m_f->scheduler.advance(200ms);
    QVERIFY(scanAndAdd(page, 7, QStringLiteral("2")));
    QCOMPARE(page->lines().size(), 2);
    // 500 ms after the last line the 1500 ms autosave is still pending. Whatever reaches the
    // server from here on is sent because the page is being left, since the clock is not advanced
    // again.
    m_f->scheduler.advance(500ms);
    // Becomes null when the page is destroyed, which is how the test sees that the editor has
    // really closed.
    QPointer<StockExitDetailPage> shown = page;
    if (way == u"back arrow")
        QTest::mouseClick(Navigator::backButtonOf(page), Qt::LeftButton);
    else if (way == u"Escape")
        QTest::keyClick(page->body(), Qt::Key_Escape);
    else
        m_navigator->maybePop();
    QTRY_VERIFY(!shown);
    // One creation in either case: with a saved draft it was the autosave's, and the save on
    // leaving is an update.
    QCOMPARE(posts(), 1);
    const QList<standin::HttpRequest> sent = m_f->server.requests();
    // The log is walked in order and each save overwrites the value, so what remains is the body
    // of the last one. A saved draft sends one line, then two; a new one sends both at once.
    QJsonArray lines;
    for (const standin::HttpRequest& r : sent)
        if ((r.method == "POST" && r.path == kBase) || (r.method == "PUT" && r.path.startsWith(kBase + "/")))
            lines = r.jsonObject().value("orderDetails").toArray();
    QCOMPARE(lines.size(), 2);
}

// Walks the clock right up to each limit and then over it. The highlight is still there at 1199 ms
// and gone at 1200; nothing is sent at 1499 ms and the creation leaves at 1500.
void TestStockExitEditor::aScanAQuantityAndEnterMakeALineSavedAt1500()
{
    StockExitDetailPage* page = open();
    QTRY_VERIFY(page->body()->hasFocus());
    pickDepot(page);
    QVERIFY(scanAndAdd(page, 5, QStringLiteral("3")));
    QCOMPARE(page->lines().size(), 1);
    QCOMPARE(page->lines().first().productId, 5);
    QCOMPARE(page->lines().first().quantity, 3.0);
    QVERIFY(shownSnackbar(page).endsWith(QStringLiteral(" ajouté")));
    QVERIFY(page->isHighlighted(5));
    // The focus returns to the article, ready for the next product without a click.
    QTRY_VERIFY(page->quickAdd()->articlePicker()->hasFocus());
    m_f->scheduler.advance(1199ms);
    QVERIFY(page->isHighlighted(5));
    QCOMPARE(posts(), 0);
    m_f->scheduler.advance(1ms);
    QVERIFY(!page->isHighlighted(5));
    m_f->scheduler.advance(299ms);
    QCOMPARE(posts(), 0);
    m_f->scheduler.advance(1ms);
    // The timer has fired at this point, but the request still has to reach the server through the
    // event loop, so it is waited for.
    QTRY_COMPARE(posts(), 1);
    QTRY_VERIFY(page->currentId());
    QTRY_VERIFY(page->autosaveLabel()->isVisible());
    QVERIFY(page->autosaveLabel()->text().startsWith(QStringLiteral("Brouillon enregistré ")));
    screenshot(page, QStringLiteral("stock_exit_editor_fr.png"));
    // Turned to right-to-left just for the picture and put back before the next scan.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QTRY_COMPARE(page->layoutDirection(), Qt::RightToLeft);
    screenshot(page, QStringLiteral("stock_exit_editor_ar.png"));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);

    // Gets past the pause that makes the quick add ignore an Enter following too closely on the
    // last one.
    m_f->scheduler.advance(200ms);
    QVERIFY(scanAndAdd(page, 7, QStringLiteral("2")));
    m_f->scheduler.advance(1500ms);
    // With an id known, the second autosave updates the same exit. Its body carries both lines,
    // the earlier one included, since a save sends the whole exit and not the difference.
    QTRY_COMPARE(puts(*page->currentId()), 1);
    QCOMPARE(posts(), 1);
    const QJsonArray sent = m_f->server.requestsTo(kBase + "/" + QString::number(*page->currentId()), "PUT")
                                .first()
                                .jsonObject()
                                .value("orderDetails")
                                .toArray();
    QCOMPARE(sent.size(), 2);
}

// Neither a warehouse set without the picker's signal nor a typed reason leads to a save while
// there is no line. The clock goes to 5000 ms, well past the autosave delay.
void TestStockExitEditor::theReasonAloneSavesNothing()
{
    StockExitDetailPage* page = open();
    QTRY_VERIFY(page->body()->hasFocus());
    page->headerCard()->setDepot(centralDepot());
    QTest::keyClicks(page->headerCard()->reasonField(), QStringLiteral("Casse"));
    m_f->scheduler.advance(5000ms);
    // Lets anything already on its way arrive first; a count of zero taken too early would prove
    // nothing.
    QVERIFY(m_f->waitForWhatWasSent());
    QCOMPARE(posts(), 0);
}

void TestStockExitEditor::leavingWithAnAutosaveInFlightSavesWhatFollowed_data()
{
    QTest::addColumn<QString>("way");
    for (const char* way : { "back arrow", "Escape" })
        QTest::newRow(way) << QString::fromLatin1(way);
}

// The autosave's creation still waits for its answer when a line is scanned and the exit left:
// the editor stays until it is answered, then the line goes as that exit's update.
void TestStockExitEditor::leavingWithAnAutosaveInFlightSavesWhatFollowed()
{
    QFETCH(QString, way);
    // The answer is held back for one second of real time, which the manual clock does not affect.
    // That leaves room to scan a line and leave while the creation is unanswered.
    m_f->server.faults().add(*standin::Fault::parse(QStringLiteral("POST %1 hold=1").arg(kBase)));
    StockExitDetailPage* page = open();
    QTRY_VERIFY(page->body()->hasFocus());
    pickDepot(page);
    QVERIFY(scanAndAdd(page, 5, QStringLiteral("3")));
    m_f->scheduler.advance(1500ms);
    QTRY_COMPARE(posts(), 1); // the creation, its answer held
    QVERIFY(scanAndAdd(page, 7, QStringLiteral("2")));
    m_f->scheduler.advance(500ms);
    QPointer<StockExitDetailPage> shown = page;
    if (way == u"back arrow")
        QTest::mouseClick(Navigator::backButtonOf(page), Qt::LeftButton);
    else
        QTest::keyClick(page->body(), Qt::Key_Escape);
    // Checked without waiting, right after the key or click: the page must refuse to go at once
    // while its creation is unanswered.
    QVERIFY(shown && m_navigator->currentPage() == shown); // held while its save is on its way
    QTRY_VERIFY(!shown);
    // The line scanned meanwhile must not cause a second creation. It has to wait for the id and
    // leave as an update, whose body then holds both lines.
    QCOMPARE(posts(), 1);
    QJsonArray lines;
    for (const standin::HttpRequest& r : m_f->server.requests())
        if (r.method == "PUT" && r.path.startsWith(kBase + "/"))
            lines = r.jsonObject().value("orderDetails").toArray();
    QCOMPARE(lines.size(), 2);
}

// Ctrl+S arrives while the autosave's creation is still unanswered. The save must queue behind it,
// as the page has no id to update yet and a second creation would make a second exit.
void TestStockExitEditor::ctrlSDuringAHeldCreationPutsAfterIt()
{
    bool saved = false;
    StockExitDetailPage* page = open({ .onSaved = [&saved] { saved = true; } });
    QTRY_VERIFY(page->body()->hasFocus());
    pickDepot(page);
    QVERIFY(scanAndAdd(page, 5, QStringLiteral("2")));
    m_f->server.faults().add(
        standin::Fault { .method = "POST", .path = kBase, .kind = standin::FaultKind::hold, .seconds = 1 });
    m_f->scheduler.advance(1500ms);
    QTRY_COMPARE(posts(), 1); // held by the server
    QTest::keyClick(page->body(), Qt::Key_S, Qt::ControlModifier);
    // Given 8 seconds instead of the default 5, because the held answer takes one second before
    // the update can even start.
    QTRY_VERIFY_WITH_TIMEOUT(saved, 8000);
    QCOMPARE(posts(), 1);
    // The exit just created is read as the first of the book, which the test on lost creations
    // relies on as well.
    const qint64 id
        = m_f->server.book<standin::StockExitBook>().exits(kTenant).first().value("id").toInteger();
    QCOMPARE(puts(id), 1);
}

// Asks for 100000 of a product to make the server refuse the validation for lack of stock. The
// draft was saved before that, so the page has an id and the retry must update the exit rather
// than create another.
void TestStockExitEditor::aRefusedValidationShowsItsDetailAndARetryPuts()
{
    StockExitDetailPage* page = open();
    QTRY_VERIFY(page->body()->hasFocus());
    pickDepot(page);
    QVERIFY(scanAndAdd(page, 5, QStringLiteral("100000")));
    page->body()->setFocus();
    QTest::keyClick(page->body(), Qt::Key_Return, Qt::ControlModifier);
    QTRY_VERIFY(shownSnackbar(page).startsWith(QStringLiteral("Stock insuffisant")));
    QVERIFY(page->currentId());
    const qint64 id = *page->currentId();
    QCOMPARE(posts(), 1);
    QVERIFY(m_navigator->currentPage() == page);

    m_f->scheduler.advance(200ms);
    // The same product scanned again replaces the quantity of its line. Were it added, the line
    // would hold 100001 and the second validation would be refused like the first.
    QVERIFY(scanAndAdd(page, 5, QStringLiteral("1")));
    QCOMPARE(page->lines().size(), 1);
    page->body()->setFocus();
    // The keypad's Enter has its own key code and modifier, so this second attempt also checks
    // that the shortcut takes both Enter keys.
    QTest::keyClick(page->body(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QTRY_COMPARE(m_f->server.book<standin::StockExitBook>().find(kTenant, id)->value("status").toString(),
        QStringLiteral("VALIDATED"));
    QCOMPARE(posts(), 1);
    QCOMPARE(puts(id), 1);
}

// The rows differ in what the server did before the answer was lost. After a reset or a cut answer
// the exit exists; after a 503 it does not. The page cannot tell these apart, so its retry must be
// right in both cases.
void TestStockExitEditor::aLostCreationLeavesOneExit_data()
{
    QTest::addColumn<QStringList>("faults"); // on the autosave's creation
    QTest::addColumn<bool>("foundAtOnce"); // the read-back finds it, else Ctrl+S retries
    QTest::addColumn<bool>("lineAdded"); // a line scanned before Ctrl+S

    // Two faults together: the creation's answer is lost, then the search that would have found
    // the exit fails. The page is left not knowing.
    const QStringList unread { "POST /api/stock-exit-orders reset",
        "POST /api/stock-exit-orders/search status=502" };
    QTest::newRow("reset, found among the newest")
        << QStringList { "POST /api/stock-exit-orders reset" } << true << true;
    QTest::newRow("a cut answer, found among the newest")
        << QStringList { "POST /api/stock-exit-orders malformed" } << true << true;
    QTest::newRow("reset and unread, Ctrl+S retries under the same key") << unread << false << true;
    QTest::newRow("reset and unread, Ctrl+S unchanged is given back the exit") << unread << false << false;
    QTest::newRow("a 503 before the creation, Ctrl+S retries")
        << QStringList { "POST /api/stock-exit-orders status=503" } << false << true;
    QTest::newRow("a 503 before the creation, Ctrl+S unchanged makes it")
        << QStringList { "POST /api/stock-exit-orders status=503" } << false << false;
}

// An autosave whose answer is lost creates the exit once: found by the read-back or given back to
// the retry under the same key, the first request as it was; the line added meanwhile follows as
// the exit's update, under a key of its own.
void TestStockExitEditor::aLostCreationLeavesOneExit()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, foundAtOnce);
    QFETCH(bool, lineAdded);
    // The demo data already holds exits, so the test compares with this count and not with a fixed
    // number.
    const qsizetype before = exitCount();
    bool saved = false;
    StockExitDetailPage* page = open({ .onSaved = [&saved] { saved = true; } });
    QTRY_VERIFY(page->body()->hasFocus());
    pickDepot(page);
    QVERIFY(scanAndAdd(page, 5, QStringLiteral("2")));
    addFaults(faults);
    m_f->scheduler.advance(1500ms);
    QTRY_COMPARE(posts(), 1);
    if (foundAtOnce) {
        QTRY_VERIFY(page->currentId());
    } else {
        // The read-back answered, and nothing found.
        const auto searched = [this] {
            // Looks for the search by which the page tries to find its exit, and for its answer, a
            // status of 0 being a request still open.
            const QList<standin::HttpRequest> found = m_f->server.requestsTo(kBase + "/search", "POST");
            return !found.isEmpty() && found.last().status != 0;
        };
        // Without this wait the missing id below would hold simply because the read-back had not
        // finished.
        QTRY_VERIFY(searched());
        QVERIFY(!page->currentId());
    }
    m_f->scheduler.advance(200ms);
    if (lineAdded)
        QVERIFY(scanAndAdd(page, 7, QStringLiteral("1")));
    page->body()->setFocus();
    QTest::keyClick(page->body(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(saved);
    QCOMPARE(exitCount(), before + 1);
    const QJsonObject stored = m_f->server.book<standin::StockExitBook>().exits(kTenant).first();
    QCOMPARE(stored.value("orderDetails").toArray().size(), lineAdded ? 2 : 1);
    const QList<standin::HttpRequest> created = m_f->server.requestsTo(kBase, "POST");
    // One creation when the read-back found the exit, two when Ctrl+S had to send it again. In the
    // second case the same key lets the server give back the first exit instead of making another.
    QCOMPARE(created.size(), foundAtOnce ? 1 : 2);
    QVERIFY(!created.first().header("Idempotency-Key").isEmpty());
    QCOMPARE(created.last().header("Idempotency-Key"), created.first().header("Idempotency-Key"));
    // Every creation went as first sent; the line added since as the update.
    QCOMPARE(created.last().jsonObject(), created.first().jsonObject());
    const QList<standin::HttpRequest> updates
        = m_f->server.requestsTo(kBase + "/" + stored.value("id").toVariant().toString(), "PUT");
    // With a line added the retry goes in two steps: the creation as first sent, with one line,
    // then an update with two. Putting the new line into the retried creation would send a
    // different body under a key already used. Without a line there is nothing left to update.
    QCOMPARE(updates.size(), lineAdded ? 1 : 0);
    if (lineAdded)
        QVERIFY(updates.first().header("Idempotency-Key") != created.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
}

// The expected message is made of the cause, in the server's or the connection's words, followed
// by the sentence telling the user that trying again is harmless. An empty message marks the row
// where the read-back settles the save by itself.
void TestStockExitEditor::aLostUpdateIsReadBack_data()
{
    QTest::addColumn<QStringList>("faults"); // on Ctrl+S's update
    QTest::addColumn<QString>("firstMessage"); // none: read back saved at once
    QTest::addColumn<bool>("editedMeanwhile"); // a line added before the next Ctrl+S

    const QString unconfirmed
        = QStringLiteral("L'enregistrement n'est pas confirmé : réessayez, ce ne sera pas fait deux fois.");
    const QString failed
        = QStringLiteral("Erreur 503 simulée par le serveur de démonstration. ") + unconfirmed;
    QTest::newRow("reset, read back saved")
        << QStringList { "PUT /api/stock-exit-orders/* reset" } << QString() << false;
    // The second fault hits the read-back, so the page cannot learn that the update was in fact
    // stored.
    QTest::newRow("reset and unread, Ctrl+S again under its key")
        << QStringList { "PUT /api/stock-exit-orders/* reset", "GET /api/stock-exit-orders/* status=502" }
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse. ") + unconfirmed << false;
    QTest::newRow("reset and unread, then a line added: another intent")
        << QStringList { "PUT /api/stock-exit-orders/* reset", "GET /api/stock-exit-orders/* status=502" }
        << QStringLiteral("La connexion au serveur a été coupée avant sa réponse. ") + unconfirmed << true;
    // The read-back works here, but finds the exit without the new line, so the save stays
    // unconfirmed.
    QTest::newRow("a 503 before the update, Ctrl+S again under its key")
        << QStringList { "PUT /api/stock-exit-orders/* status=503" } << failed << false;
    QTest::newRow("a 503, then a line added: another intent")
        << QStringList { "PUT /api/stock-exit-orders/* status=503" } << failed << true;
}

// A save of an exit whose answer is lost is read back: saved, the editor says so; unconfirmed,
// the same body goes again under its key, and a body changed since is another save.
void TestStockExitEditor::aLostUpdateIsReadBack()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    QFETCH(bool, editedMeanwhile);
    bool saved = false;
    // The flag is set by the page's callback. It must still be false after the failed Ctrl+S, so
    // the autosave made inside createdExit() does not count as the save that closes the editor.
    StockExitDetailPage* page = createdExit([&saved] { saved = true; });
    QVERIFY(page);
    const qint64 id = *page->currentId();
    QVERIFY(scanAndAdd(page, 7, QStringLiteral("1")));
    addFaults(faults);
    // The focus is put back on the body before each press, as the scan left it in the quick-add
    // panel.
    const auto ctrlS = [page] {
        page->body()->setFocus();
        QTest::keyClick(page->body(), Qt::Key_S, Qt::ControlModifier);
    };
    ctrlS();
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(page), firstMessage);
        QVERIFY(!saved);
        QCOMPARE(page->lines().size(), 2); // what was typed stays
        if (editedMeanwhile) {
            m_f->scheduler.advance(200ms); // past the quick add's pause
            QVERIFY(scanAndAdd(page, 9, QStringLiteral("3")));
            QCOMPARE(page->lines().size(), 3);
        }
        ctrlS();
    }
    QTRY_VERIFY(saved);
    // Looked up on the navigator and not on the page, which closes after a successful Ctrl+S.
    QCOMPARE(shownSnackbar(m_navigator.get()), QStringLiteral("Brouillon enregistré."));
    const std::optional<QJsonObject> stored = m_f->server.book<standin::StockExitBook>().find(kTenant, id);
    QVERIFY(stored);
    // Two lines, the one from createdExit() and the one scanned here, or three when another was
    // added between the two presses.
    QCOMPARE(stored->value("orderDetails").toArray().size(), editedMeanwhile ? 3 : 2);
    const QList<standin::HttpRequest> sent = m_f->server.requestsTo(kBase + "/" + QString::number(id), "PUT");
    QCOMPARE(sent.size(), firstMessage.isEmpty() ? 1 : 2);
    QVERIFY(!sent.first().header("Idempotency-Key").isEmpty());
    // Two booleans are compared: the keys must be equal when the body is unchanged and must differ
    // when a line was added. An unchanged retry may thus be answered from the first attempt, while
    // an edited one must really be carried out.
    QCOMPARE(
        sent.last().header("Idempotency-Key") == sent.first().header("Idempotency-Key"), !editedMeanwhile);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

// The last two columns tell what was validated and how many saves it took. The first press always
// sends one update before the validation, so one is the base; a retry adds a second only after a
// line was added. That second update counts even when the server refuses it.
void TestStockExitEditor::aLostValidationIsSettledByTheServer_data()
{
    QTest::addColumn<QStringList>("faults"); // on the validation
    QTest::addColumn<QString>("firstMessage"); // none: settled at the first press
    QTest::addColumn<bool>("lineAdded"); // a line scanned before the retry
    QTest::addColumn<int>("validatedLines"); // what the exit validated holds
    QTest::addColumn<int>("saves"); // the exit's PUTs, a change refused included

    // The step named, not a lost save.
    const QString unconfirmed
        = QStringLiteral(". La validation n'est pas confirmée : réessayez, ce ne sera pas fait deux fois.");
    // The validation is carried out but its answer is lost, and the read-back fails too, so the
    // page has to ask the user to retry.
    const QStringList unread { "POST /api/stock-exit-orders/*/post reset",
        "GET /api/stock-exit-orders/* status=502" };
    const QString cut = QStringLiteral("La connexion au serveur a été coupée avant sa réponse") + unconfirmed;
    const QString failed = QStringLiteral("Erreur 503 simulée par le serveur de démonstration") + unconfirmed;
    QTest::newRow("reset, read back validated")
        << QStringList { "POST /api/stock-exit-orders/*/post reset" } << QString() << false << 1 << 1;
    QTest::newRow("reset and unread, the retry replayed") << unread << cut << false << 1 << 1;
    // The exit was validated before the line: it takes no change, and the page shows it as stored.
    QTest::newRow("reset and unread, then a line added: validated as it stood")
        << unread << cut << true << 1 << 2;
    QTest::newRow("a 503 before the validation, then the retry")
        << QStringList { "POST /api/stock-exit-orders/*/post status=503" } << failed << false << 1 << 1;
    // Not validated yet: the draft takes the line, then the validation goes under its key.
    QTest::newRow("a 503 before the validation, then a line added: saved, then validated")
        << QStringList { "POST /api/stock-exit-orders/*/post status=503" } << failed << true << 2 << 2;
}

// Ctrl+Entrée whose answer is lost validates once: the retry goes under the same key, after a save
// only when the form changed since, and the page closes once the server says the exit is validated
// as the form holds it; validated as it stood before a change, the page shows it so, read-only.
void TestStockExitEditor::aLostValidationIsSettledByTheServer()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    QFETCH(bool, lineAdded);
    QFETCH(int, validatedLines);
    QFETCH(int, saves);
    bool saved = false;
    StockExitDetailPage* page = createdExit([&saved] { saved = true; });
    QVERIFY(page);
    const qint64 id = *page->currentId();
    // The page may be destroyed or may stay, according to the row. The guarded pointer allows
    // asking which without touching a deleted page.
    const QPointer<StockExitDetailPage> shown = page;
    addFaults(faults);
    page->body()->setFocus();
    QTest::keyClick(page->body(), Qt::Key_Return, Qt::ControlModifier);
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(page), firstMessage);
        QVERIFY(m_navigator->currentPage() == page);
        QVERIFY(!saved);
        if (lineAdded) {
            m_f->scheduler.advance(200ms);
            // Changes the form after the unconfirmed validation, so the retry has to save first.
            // Whether that save is accepted depends on whether the first validation had gone
            // through.
            QVERIFY(scanAndAdd(page, 7, QStringLiteral("1")));
            QCOMPARE(page->lines().size(), 2);
        }
        page->body()->setFocus();
        QTest::keyClick(page->body(), Qt::Key_Return, Qt::ControlModifier);
    }
    QTRY_VERIFY(saved);
    QCOMPARE(exitStatus(id), QStringLiteral("VALIDATED"));
    const std::optional<QJsonObject> stored = m_f->server.book<standin::StockExitBook>().find(kTenant, id);
    QCOMPARE(stored->value("orderDetails").toArray().size(), validatedLines);
    // Here the exit was validated with one line before the second was scanned. The update is
    // refused, and the page must stay open to tell the user that the later change is not stored.
    // In the other rows the form and the stored exit agree, so the page closes.
    if (lineAdded && validatedLines == 1) {
        QVERIFY(shown && m_navigator->currentPage() == shown);
        QCOMPARE(shownSnackbar(page),
            QStringLiteral(
                "Bon de sortie validé tel qu'il était enregistré ; les modifications faites depuis "
                "ne sont pas enregistrées."));
        QVERIFY(page->isReadonly());
        QCOMPARE(page->lines().size(), 1); // the exit as stored
    } else {
        QTRY_VERIFY(m_navigator->currentPage() != page);
    }
    const QList<standin::HttpRequest> posted
        = m_f->server.requestsTo(kBase + "/" + QString::number(id) + "/post");
    QCOMPARE(posted.size(), firstMessage.isEmpty() ? 1 : 2);
    // The key stays the same even when a save went between the two attempts: it is still the same
    // validation of the same exit.
    QCOMPARE(posted.last().header("Idempotency-Key"), posted.first().header("Idempotency-Key"));
    // In the row where a line was added after a reset, for example, the first press sends one
    // update and the retry a second, which is refused: 2 saves for an exit that still holds 1
    // line.
    QCOMPARE(puts(id), saves);
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

// Validated from elsewhere while the editor showed the draft: the save before the validation is
// refused, and the page shows the exit as it stands, read-only, with the server's words.
void TestStockExitEditor::anExitValidatedMeanwhileTurnsReadOnly()
{
    StockExitDetailPage* page = createdExit();
    QVERIFY(page);
    const qint64 id = *page->currentId();
    // Goes through the controller and not through the page, as a validation from another place
    // would. The page is not told, which the next check confirms.
    awaitTask(m_f->container->notifier(stockExitControllerProvider)->validate(id, IdempotencyKey::fresh()));
    QVERIFY(!page->isReadonly());
    page->body()->setFocus();
    QTest::keyClick(page->body(), Qt::Key_Return, Qt::ControlModifier);
    QTRY_COMPARE(shownSnackbar(page), QStringLiteral("Seul un brouillon peut être modifié."));
    QTRY_VERIFY(page->isReadonly());
    QVERIFY(m_navigator->currentPage() == page);
    // The one request here is the validation made above through the controller. The page sent none
    // of its own, because its save was refused first and the chain stopped there.
    QCOMPARE(m_f->server.requestsTo(kBase + "/" + QString::number(id) + "/post").size(), 1);
}

// The three rows are a cancellation done and confirmed by reading the exit, one done but
// impossible to confirm, and one that was not done at all.
void TestStockExitEditor::aLostCancellationIsSettledByTheServer_data()
{
    QTest::addColumn<QStringList>("faults"); // on the cancellation
    QTest::addColumn<QString>("firstMessage"); // none: settled at the first press

    const QString unconfirmed
        = QStringLiteral(" L'annulation n'est pas confirmée : réessayez, ce ne sera pas fait deux fois.");
    QTest::newRow("reset, read back cancelled")
        << QStringList { "POST /api/stock-exit-orders/*/cancel reset" } << QString();
    QTest::newRow("reset and unread, the retry replayed") << QStringList {
        "POST /api/stock-exit-orders/*/cancel reset", "GET /api/stock-exit-orders/* status=500"
    } << QStringLiteral("La connexion au serveur a été coupée avant sa réponse.") + unconfirmed;
    QTest::newRow("a 503 before the cancellation, then the retry")
        << QStringList { "POST /api/stock-exit-orders/*/cancel status=503" }
        << QStringLiteral("Erreur 503 simulée par le serveur de démonstration.") + unconfirmed;
}

// "Annuler" of a row whose answer is lost cancels once: the exit's status says it is done, or the
// retry goes under the same key; unsettled, the page says the cancellation is not confirmed.
void TestStockExitEditor::aLostCancellationIsSettledByTheServer()
{
    QFETCH(QStringList, faults);
    QFETCH(QString, firstMessage);
    // Starts from a demo exit and not from the editor, since the cancellation is an action of the
    // list.
    const qint64 id = demoExit("DRAFT");
    QVERIFY(id > 0);
    auto owned = std::make_unique<StockExitPage>(*m_f->container);
    StockExitPage* list = owned.get();
    m_navigator->push(std::move(owned));
    QTRY_VERIFY(!list->list()->isLoading());
    addFaults(faults);
    // The record is filled with just the id and the status and passed to the list's own method, so
    // the test does not have to find the row on screen.
    StockExit exit;
    exit.id = id;
    exit.status = QStringLiteral("DRAFT");
    // Each press opens its own question and accepts it, so the retry goes through the confirmation
    // like the first attempt. The dialog is looked up by name on each try because it may not be
    // there at once.
    const auto press = [&] {
        list->cancelStockExit(exit);
        QDialog* question = nullptr;
        QTRY_VERIFY((question = m_navigator->findChild<QDialog*>(QStringLiteral("stockExitCancelDialog"))));
        question->accept();
    };
    press();
    if (!firstMessage.isEmpty()) {
        QTRY_COMPARE(shownSnackbar(list), firstMessage);
        press();
    }
    QTRY_COMPARE(shownSnackbar(list), QStringLiteral("Bon de sortie annulé."));
    QCOMPARE(exitStatus(id), QStringLiteral("CANCELED"));
    const QList<standin::HttpRequest> sent
        = m_f->server.requestsTo(kBase + "/" + QString::number(id) + "/cancel");
    // The retry after an unconfirmed attempt is a second request with the first one's key, so the
    // exit is cancelled once whichever of the two took effect.
    QCOMPARE(sent.size(), firstMessage.isEmpty() ? 1 : 2);
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QVERIFY(m_f->server.replays().reusedPaths().isEmpty());
    m_f->server.clearLog(); // a request the fault cut stays unanswered there
}

// There are two ways to be read-only: the stored status forbids changes, or a draft is opened with
// the readonly parameter. The chip keeps showing the real status, so the second row still reads as
// a draft.
void TestStockExitEditor::readonlyExitsTakeNoShortcut_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<bool>("readonly");
    QTest::addColumn<QString>("chip");
    QTest::newRow("validated") << QByteArray("VALIDATED") << false << QStringLiteral("Validé");
    QTest::newRow("a draft opened to look") << QByteArray("DRAFT") << true << QStringLiteral("Brouillon");
}

void TestStockExitEditor::readonlyExitsTakeNoShortcut()
{
    QFETCH(QByteArray, status);
    QFETCH(bool, readonly);
    QFETCH(QString, chip);
    const qint64 id = demoExit(status.constData());
    StockExitDetailPage* page = open({ .id = id, .readonly = readonly });
    QTRY_VERIFY(!page->isLoading());
    QVERIFY(page->isReadonly());
    QCOMPARE(page->statusChip()->text(), chip);
    QVERIFY(!page->saveButton()->isEnabled());
    QVERIFY(!page->validateButton()->isEnabled());
    QVERIFY(!page->addLineButton()->isEnabled());
    // Makes sure that there is a first row before its button is read.
    QVERIFY(!page->rows().isEmpty());
    QVERIFY(!page->rows().first()->deleteButton()->isEnabled());
    const qsizetype lines = page->lines().size();
    page->body()->setFocus();
    // The shortcuts are sent to the body directly, as disabled buttons alone would not prove that
    // the keys are ignored too.
    QTest::keyClick(page->body(), Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(page->body(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(page->body(), Qt::Key_Return, Qt::ControlModifier);
    // Twice the autosave delay, so a save scheduled by mistake would have left by the time the
    // requests are counted.
    m_f->scheduler.advance(3000ms);
    QVERIFY(m_f->waitForWhatWasSent());
    QCOMPARE(page->lines().size(), lines);
    QCOMPARE(puts(id), 0);
    QCOMPARE(m_f->server.requestsTo(kBase + "/" + QString::number(id) + "/post", "POST").size(), 0);
    QVERIFY(m_navigator->currentPage() == page);
}

void TestStockExitEditor::theLinesTitlesStandOverTheirFigures_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("fr") << Qt::LeftToRight;
    QTest::newRow("ar") << Qt::RightToLeft;
}

// Measures the text as drawn, not the widgets' rectangles: a label may fill its cell while its
// text sits on the wrong side. Each title is compared with the figure of the same column in the
// first row.
void TestStockExitEditor::theLinesTitlesStandOverTheirFigures()
{
    QFETCH(Qt::LayoutDirection, direction);
    QGuiApplication::setLayoutDirection(direction);
    StockExitDetailPage* page = open({ .id = demoExit("DRAFT") });
    QTRY_VERIFY(!page->isLoading());
    QTRY_VERIFY(!page->rows().isEmpty() && page->rows().first()->isVisible());
    auto* header = page->findChild<ExitLinesHeader*>();
    QVERIFY(header);
    QTRY_VERIFY(header->isVisible());
    // A direction change or a freshly loaded row lays the page out in several rounds, each posting
    // the next. Three passes let positions settle before they are measured.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    // Direct children only, so that labels nested deeper in a cell do not shift the pairing of
    // titles and figures by index.
    const QList<QLabel*> titles = header->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    const QList<QLabel*> cells = page->rows().first()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    const QStringList named { QStringLiteral("Article"), QStringLiteral("Qté"), QStringLiteral("PU HT"),
        QStringLiteral("PU TTC"), QStringLiteral("Total TTC") };
    // The header may hold more labels than the five named, but a row must have exactly five, as
    // each index is read on both sides.
    QVERIFY(titles.size() >= named.size());
    QCOMPARE(cells.size(), named.size());
    for (qsizetype i = 0; i < named.size(); ++i) {
        QCOMPARE(titles.at(i)->text(), named.at(i));
        // The title is drawn on its column's side, within its figure's cell ("Qté" never beside
        // "Article").
        const QRect title = test::drawnText(titles.at(i));
        // Moved to global coordinates, because the header and the row are different widgets and
        // their own positions cannot be compared.
        const QRect cell(cells.at(i)->mapToGlobal(QPoint(0, 0)), cells.at(i)->size());
        const QRect figure = test::drawnText(cells.at(i));
        QVERIFY2(cell.left() - 1 <= title.left() && title.right() <= cell.right() + 1,
            qPrintable(QStringLiteral("%1 drawn %2..%3, its cell %4..%5")
                           .arg(named.at(i))
                           .arg(title.left())
                           .arg(title.right())
                           .arg(cell.left())
                           .arg(cell.right())));
        // The article column is aligned at the start of the line and the figures at its end. Left
        // to right, column 0 compares left edges and the others right edges. Right to left it is
        // the reverse: column 0 gives true == false, hence the right edge, and column 1 gives
        // false == false, hence the left. One pixel of difference is allowed for rounding.
        const bool atTheStart = i == 0;
        const bool leftEdge = atTheStart == (direction == Qt::LeftToRight);
        QVERIFY2(
            leftEdge ? qAbs(title.left() - figure.left()) <= 1 : qAbs(title.right() - figure.right()) <= 1,
            qPrintable(QStringLiteral("%1 drawn %2..%3, its figure %4..%5")
                           .arg(named.at(i))
                           .arg(title.left())
                           .arg(title.right())
                           .arg(figure.left())
                           .arg(figure.right())));
    }
}

void TestStockExitEditor::theStatusChipIsWhole_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("fr") << Qt::LeftToRight;
    QTest::newRow("ar") << Qt::RightToLeft;
}

// The title bar's "Brouillon" is a pill as high as its text, inside the bar with room above and
// below, never stretched to the bar's edges where its rounded top is lost.
void TestStockExitEditor::theStatusChipIsWhole()
{
    QFETCH(Qt::LayoutDirection, direction);
    QGuiApplication::setLayoutDirection(direction);
    StockExitDetailPage* page = open({ .id = demoExit("DRAFT") });
    QTRY_VERIFY(!page->isLoading());
    auto* chip = page->findChild<QLabel*>(QStringLiteral("stockExitStatusChip"));
    QVERIFY(chip);
    QTRY_VERIFY(chip->isVisible());
    QCOMPARE(chip->text(), QStringLiteral("Brouillon"));
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    // The bar's own rectangle and the chip's geometry are in the same coordinates, those of the
    // parent, so they can be compared directly.
    const QRect bar = chip->parentWidget()->rect();
    const QRect pill = chip->geometry();
    // Strict comparisons at the top and bottom: a chip that touches the bar's edge already fails.
    QVERIFY2(pill.top() > bar.top() && pill.bottom() < bar.bottom() && bar.contains(pill),
        qPrintable(QStringLiteral("the pill at %1..%2 in a bar %3..%4")
                       .arg(pill.top())
                       .arg(pill.bottom())
                       .arg(bar.top())
                       .arg(bar.bottom())));
    // A chip stretched by its layout would be taller than its size hint, even if it still fitted
    // in the bar.
    QCOMPARE(pill.height(), chip->sizeHint().height());
}

// The exit is put straight into the book with a time of day, 10:15, which the editor's date field
// cannot show. The field reads "2024-05-03", and saving without a change sends that day at 00:00
// and not the original time.
void TestStockExitEditor::aLoadedDateIsSentBackAtMidnight()
{
    standin::StockExitBook& book = m_f->server.book<standin::StockExitBook>();
    QJsonObject body { { "orderDate", "2024-05-03T10:15:00" }, { "warehouseId", 1 },
        { "orderDetails",
            QJsonArray { QJsonObject { { "productId", 5 }, { "quantity", 1 }, { "unitCostHt", 2 } } } } };
    const qint64 id = book.create(kTenant, body, QDate(2024, 5, 3)).value("id").toInteger();
    bool saved = false;
    StockExitDetailPage* page = open({ .id = id, .onSaved = [&saved] { saved = true; } });
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(page->headerCard()->dateField()->text(), QStringLiteral("2024-05-03"));
    // The number of a stored exit cannot be edited, whereas a new one leaves the field open, as
    // the test on a single warehouse checks.
    QVERIFY(!page->headerCard()->numberField()->isEnabled());
    page->body()->setFocus();
    QTest::keyClick(page->body(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(saved);
    const QJsonObject sent
        = m_f->server.requestsTo(kBase + "/" + QString::number(id), "PUT").first().jsonObject();
    QCOMPARE(sent.value("orderDate").toString(), QStringLiteral("2024-05-03T00:00:00.000"));
}

// An empty status stands for a new exit and a key of 0 for a mouse click, so one table covers the
// click, the two keys and the validated exit whose calendar must stay closed.
void TestStockExitEditor::theDateIsPickedFromItsField_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("key"); // 0: a click
    QTest::addColumn<bool>("opens");
    QTest::newRow("a click, fr") << QByteArray() << Qt::LeftToRight << 0 << true;
    QTest::newRow("a click, ar") << QByteArray() << Qt::RightToLeft << 0 << true;
    QTest::newRow("enter") << QByteArray() << Qt::LeftToRight << int(Qt::Key_Return) << true;
    QTest::newRow("space") << QByteArray() << Qt::LeftToRight << int(Qt::Key_Space) << true;
    QTest::newRow("a click on a validated exit") << QByteArray("VALIDATED") << Qt::LeftToRight << 0 << false;
}

void TestStockExitEditor::theDateIsPickedFromItsField()
{
    QFETCH(QByteArray, status);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, key);
    QFETCH(bool, opens);
    QGuiApplication::setLayoutDirection(direction);
    StockExitDetailPage* page = status.isEmpty() ? open() : open({ .id = demoExit(status.constData()) });
    QTRY_VERIFY(!page->isLoading());
    StockExitHeaderCard* card = page->headerCard();
    QLineEdit* date = card->dateField();
    QTRY_VERIFY(date->isVisible());
    // No bare button beside it: the field carries the calendar icon at its leading edge.
    for (const QToolButton* button : card->findChildren<QToolButton*>())
        QVERIFY2(button->text() != QStringLiteral("…"), qPrintable(button->objectName()));
    // An action added to a QLineEdit is shown as a small tool button inside it, which is why the
    // field is then searched for a QToolButton child: it gives the icon's real position.
    QCOMPARE(date->actions().size(), 1);
    QVERIFY(!date->actions().first()->icon().isNull());
    const QList<QToolButton*> icons = date->findChildren<QToolButton*>();
    QCOMPARE(icons.size(), 1);
    QTRY_VERIFY(icons.first()->isVisible());
    const QRect icon = icons.first()->geometry();
    // The leading edge is the left one for French and the right one for Arabic. The icon must lie
    // entirely in that half of the field.
    QVERIFY2(
        direction == Qt::LeftToRight ? icon.right() < date->width() / 2 : icon.left() > date->width() / 2,
        qPrintable(QStringLiteral("icon %1..%2 in a field %3 wide")
                       .arg(icon.left())
                       .arg(icon.right())
                       .arg(date->width())));
    QCOMPARE(date->height(), card->numberField()->height());

    if (key == 0) {
        // The centre of the field is clicked, away from the icon, since the whole field has to
        // open the calendar.
        QTest::mouseClick(date, Qt::LeftButton, {}, date->rect().center());
    } else {
        date->setFocus();
        QTRY_VERIFY(date->hasFocus());
        QTest::keyClick(date, Qt::Key(key));
    }
    if (opens) {
        QDialog* picker = nullptr;
        QTRY_VERIFY((picker = card->findChild<QDialog*>(QStringLiteral("stockExitDateDialog"))));
        QTRY_VERIFY(picker->isVisible());
        // Closed by rejecting it, so that no dialog is left open over the page when cleanup
        // destroys it.
        picker->reject();
    } else {
        // Gives a dialog opened by mistake the time to appear before its absence is checked.
        QCoreApplication::processEvents();
        QVERIFY(!card->findChild<QDialog*>(QStringLiteral("stockExitDateDialog")));
    }
}

// Digits followed by Enter look just like a scanner's burst. Typed in the quantity they must stay
// a quantity: no product is looked up, the article stays empty and the user is told to fill it in.
void TestStockExitEditor::enterInTheQuantityStartsNoLookup()
{
    StockExitDetailPage* page = open();
    QTRY_VERIFY(page->body()->hasFocus());
    pickDepot(page);
    QLineEdit* qty = page->quickAdd()->quantityField();
    qty->setFocus();
    qty->selectAll();
    QTest::keyClicks(qty, QStringLiteral("12"));
    // The two counts may overlap, which does no harm: the same sum is taken again after Enter and
    // only a difference matters.
    const qsizetype lookups
        = m_f->server.requestsTo("/api/products/**").size() + m_f->server.requestsTo("/api/**", "GET").size();
    QTest::keyClick(qty, Qt::Key_Return);
    QTRY_VERIFY(shownSnackbar(page).contains(QStringLiteral("Renseigne le produit")));
    QCOMPARE(
        m_f->server.requestsTo("/api/products/**").size() + m_f->server.requestsTo("/api/**", "GET").size(),
        lookups);
    QCOMPARE(page->quickAdd()->articleText(), QString());
}

// The first column is typed over the panel's quantity. Out-of-range values are brought to the
// nearest limit, 0.001 or 999999, while characters that cannot belong to an amount are refused and
// block the line.
void TestStockExitEditor::quickAddClampsAndThrottles_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("quantity"); // 0: no line added
    // A refused key leaves a quantity the user did not type: Enter adds nothing and says why.
    QTest::newRow("letters are refused: nothing added") << QStringLiteral("abc") << 0.0;
    // The character stands for the Backspace key, which QTest sends for it; the field is left
    // empty and is then read as the smallest quantity.
    QTest::newRow("emptied reads 0.001") << QStringLiteral("\b") << 0.001;
    QTest::newRow("1,5,2: the second separator is refused, nothing added") << QStringLiteral("1,5,2") << 0.0;
    QTest::newRow("1,5") << QStringLiteral("1,5") << 1.5;
    QTest::newRow("ten million: 999999") << QStringLiteral("10000000") << 999999.0;
}

void TestStockExitEditor::quickAddClampsAndThrottles()
{
    QFETCH(QString, typed);
    QFETCH(double, quantity);
    StockExitDetailPage* page = open();
    QTRY_VERIFY(page->body()->hasFocus());
    pickDepot(page);
    // True even in the rows where the quantity is refused: the helper reports that the panel has
    // finished, and the lines are checked below.
    QVERIFY(scanAndAdd(page, 5, typed));
    if (quantity == 0) {
        QVERIFY(page->lines().isEmpty());
        QVERIFY(!AmountInput::of(page->quickAdd()->quantityField())->standingRefusal().isEmpty());
        return;
    }
    QCOMPARE(page->lines().size(), 1);
    QCOMPARE(page->lines().first().quantity, quantity);

    // Enter twice within 200 ms: one line.
    m_f->scheduler.advance(100ms);
    // The last line was added at 0. Enter at 100 ms is ignored although an article is selected,
    // and Enter at 200 ms adds the second line, so the limit itself is already accepted.
    QLineEdit* qty = page->quickAdd()->quantityField();
    page->quickAdd()->primeFromScan(reference(7));
    QTRY_VERIFY(page->quickAdd()->articlePicker()->selected());
    QTest::keyClick(qty, Qt::Key_Return);
    // Any request caused by the ignored Enter is given time to finish, so an unchanged number of
    // lines is not just a line still to come.
    QVERIFY(m_f->waitForWhatWasSent());
    QCOMPARE(page->lines().size(), 1);
    m_f->scheduler.advance(100ms);
    QTest::keyClick(qty, Qt::Key_Return);
    QTRY_COMPARE(page->lines().size(), 2);
}

// Typing and pasting are refused differently: a bad paste leaves the former "7" in place as a
// whole. Arabic-Indic digits are accepted and rewritten, so "١٢٫٥" is shown as "12,5" and read as
// 12.5. In the refused rows the last column is not compared, as the reading must then be empty.
void TestStockExitEditor::quickAddBoxesReadAsAmounts_data()
{
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown"); // each box holds "7" before
    QTest::addColumn<bool>("refused");
    QTest::addColumn<double>("value");

    QTest::newRow("decimal comma") << false << QStringLiteral("2,5") << QStringLiteral("2,5") << false << 2.5;
    QTest::newRow("decimal point") << false << QStringLiteral("2.5") << QStringLiteral("2.5") << false << 2.5;
    QTest::newRow("arabic-indic digits")
        << false << QStringLiteral("١٢٫٥") << QStringLiteral("12,5") << false << 12.5;
    QTest::newRow("arabic-indic paste")
        << true << QStringLiteral("٣٠") << QStringLiteral("30") << false << 30.0;
    QTest::newRow("a paste with letters is refused whole")
        << true << QStringLiteral("12abc") << QStringLiteral("7") << true << 7.0;
    QTest::newRow("two separators pasted")
        << true << QStringLiteral("1.2.3") << QStringLiteral("7") << true << 7.0;
    QTest::newRow("inf refused") << true << QStringLiteral("inf") << QStringLiteral("7") << true << 7.0;
    QTest::newRow("nan refused") << true << QStringLiteral("nan") << QStringLiteral("7") << true << 7.0;
    QTest::newRow("no sign") << true << QStringLiteral("-5") << QStringLiteral("7") << true << 7.0;
}

void TestStockExitEditor::quickAddBoxesReadAsAmounts()
{
    QFETCH(bool, pasted);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    QFETCH(double, value);
    StockExitDetailPage* page = open();
    // The same inputs go through the three boxes the user can fill, so that they keep to one set
    // of rules.
    for (QLineEdit* field : { page->quickAdd()->quantityField(), page->quickAdd()->costHtField(),
             page->quickAdd()->costTtcField() }) {
        AmountInput* amount = AmountInput::of(field);
        QVERIFY2(amount, qPrintable(field->objectName()));
        // Each box starts from the same content with no refusal standing, and everything is
        // selected, so accepted input replaces the "7" instead of being added to it.
        field->setText(QStringLiteral("7"));
        field->setFocus();
        amount->clearRefusal();
        field->selectAll();
        if (pasted) {
            QApplication::clipboard()->setText(input);
            QTest::keySequence(field, QKeySequence::Paste);
        } else {
            // Sent as key events carrying their text, with no key code, because QTest's keyClicks
            // works on Latin-1 characters and cannot type Arabic-Indic digits.
            for (const QChar c : input)
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QCOMPARE(field->text(), shown);
        // A refusal must be present exactly when the row expects one; both sides are true or false
        // in opposition, hence the inequality.
        QVERIFY2(amount->refusal().isEmpty() != refused, qPrintable(field->objectName()));
        // A refused input reads as nothing: what the box still shows is not what was typed.
        QCOMPARE(amount->reading().value, refused ? std::nullopt : std::optional<double>(value));
    }
    // The total is computed and not typed, so it has no amount reader attached at all.
    QVERIFY(page->quickAdd()->totalHtField()->isReadOnly());
    QVERIFY(!AmountInput::of(page->quickAdd()->totalHtField()));
}

// Picks the demo draft that has three stored details, two of them for the same product. The editor
// must show two lines and two rows, as it keeps one line for a product.
void TestStockExitEditor::aLoadedRepeatCountsOnce()
{
    qint64 repeated = 0;
    for (const QJsonObject& exit : m_f->server.book<standin::StockExitBook>().exits(kTenant))
        if (exit.value("orderDetails").toArray().size() == 3 && exit.value("status").toString() == "DRAFT")
            repeated = exit.value("id").toInteger();
    QVERIFY(repeated);
    StockExitDetailPage* page = open({ .id = repeated });
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(page->lines().size(), 2);
    QCOMPARE(page->rows().size(), 2);
}

void TestStockExitEditor::aFailedLoadOffersARetry()
{
    // Fails the first read of an exit and no more, so the same request sent by the retry button
    // succeeds and the page shows its content.
    m_f->server.faults().add(standin::Fault {
        .method = "GET", .path = kBase + "/*", .kind = standin::FaultKind::status, .status = 500 });
    StockExitDetailPage* page = open({ .id = demoExit("DRAFT") });
    QTRY_VERIFY(page->loadError()->isVisible());
    QCOMPARE(page->loadError()->retryButton()->text(), QStringLiteral("Réessayer"));
    QTest::mouseClick(page->loadError()->retryButton(), Qt::LeftButton);
    QTRY_VERIFY(!page->isLoading() && page->body()->isVisible());
}

// Signs in to the demo company that has a single warehouse before the page is opened. The page
// then fills it in by itself and locks the picker, as there is nothing to choose.
void TestStockExitEditor::aCompanyWithOneWarehouseLocksIt()
{
    m_f->storeToken(m_f->server.issueToken(
        standin::demo::jewelryCompanyCode.toString(), standin::demo::jewelryCashierUser.toString()));
    StockExitDetailPage* page = open();
    QTRY_VERIFY(page->headerCard()->depot().has_value());
    QVERIFY(!page->headerCard()->depotPicker()->isEnabled());
    QVERIFY(page->headerCard()->numberField()->isEnabled());
    // Past the autosave delay: a draft must not be created just because the page filled in a
    // field.
    m_f->scheduler.advance(3000ms);
    QVERIFY(m_f->waitForWhatWasSent());
    QCOMPARE(posts(), 0); // a warehouse chosen for the user schedules nothing
}

// The four flags follow the order view, edit, print, cancel. Viewing is open to everyone, editing
// needs a draft and the right, printing needs a validated exit whatever the right, and cancelling
// needs the right and an exit not yet cancelled. The status is read in any letter case, and a
// missing one counts as a draft.
void TestStockExitEditor::listButtonsFollowStatusAndPermission_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<bool>("adjust");
    QTest::addColumn<QList<bool>>("enabled"); // view, edit, print, cancel
    QTest::newRow("draft") << QByteArray("DRAFT") << true << QList<bool> { true, true, false, true };
    QTest::newRow("draft without the right")
        << QByteArray("DRAFT") << false << QList<bool> { true, false, false, false };
    QTest::newRow("validated") << QByteArray("VALIDATED") << true << QList<bool> { true, false, true, true };
    QTest::newRow("validated in lower case")
        << QByteArray("validated") << true << QList<bool> { true, false, true, true };
    QTest::newRow("validated without the right")
        << QByteArray("VALIDATED") << false << QList<bool> { true, false, true, false };
    QTest::newRow("cancelled") << QByteArray("CANCELED") << true << QList<bool> { true, false, false, false };
    QTest::newRow("no status: a draft") << QByteArray("") << true << QList<bool> { true, true, false, true };
}

void TestStockExitEditor::listButtonsFollowStatusAndPermission()
{
    QFETCH(QByteArray, status);
    QFETCH(bool, adjust);
    QFETCH(QList<bool>, enabled);
    // Replaced before the list is built, so that its buttons and its add button see this user from
    // the start.
    m_f->container->overrideWithValue(currentUserProvider,
        userWith(adjust ? QStringList { "STOCK_ADJUST" } : QStringList { "STOCK_VIEW" }));
    StockExit exit;
    exit.id = 3;
    if (!status.isEmpty())
        exit.status = QString::fromLatin1(status);
    auto page = std::make_unique<StockExitPage>(*m_f->container);
    StockExitPage* list = page.get();
    m_navigator->push(std::move(page));
    QTRY_VERIFY(!list->list()->isLoading());
    // Gives the row's widgets a parent, so they are destroyed with it when the test ends.
    QWidget host;
    QWidget* row = list->rowActions(&host, exit);
    const QStringList names { "stockExitView", "stockExitEdit", "stockExitPrint", "stockExitCancel" };
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(row->findChild<QToolButton*>(names.at(i))->isEnabled(), enabled.at(i));
    // Cancelling, which ends the exit, is red beside the blue view.
    QVERIFY(test::drawnIn(row->findChild<QToolButton*>("stockExitCancel")->icon(), AppTheme::colors().error));
    QVERIFY(test::drawnIn(row->findChild<QToolButton*>("stockExitView")->icon(), AppTheme::colors().primary));
    auto* add = list->findChild<QPushButton*>(QStringLiteral("generic_list_add"));
    // One row of the table is enough for the pictures; the wait makes sure that the list shows
    // records and not an empty frame.
    if (QTest::currentDataTag() == QLatin1StringView("draft")) {
        QTRY_VERIFY(list->list()->visibleRecordCount() > 0);
        screenshot(list, QStringLiteral("stock_exit_list_fr.png"));
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QTRY_COMPARE(list->layoutDirection(), Qt::RightToLeft);
        screenshot(list, QStringLiteral("stock_exit_list_ar.png"));
    }
    // The add button may be missing or hidden without the right, and either is accepted.
    // isHidden() asks about the button itself, whether or not its page is on screen.
    QCOMPARE(add && !add->isHidden(), adjust);
}

// An ordinary file takes the place of the printer device, so the bytes that would be printed can
// be read back. It is created first, as a device would already exist when the ticket is sent.
void TestStockExitEditor::aTicketPrintsWithTheDefaultConfigurationWhenItsOwnFails()
{
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("receipt.bin"));
    QFile touch(device);
    QVERIFY(touch.open(QIODevice::WriteOnly));
    touch.close();
    PrinterPrefs prefs;
    prefs.mode = PrinterMode::linuxDevice;
    prefs.linuxDevice = device;
    PrinterPrefs::save(m_f->preferences, prefs);
    // Any method on any path of the print service fails, so neither the ticket's own configuration
    // nor another one can be fetched. The ticket has to come out with the settings built into the
    // application.
    m_f->server.faults().add(standin::Fault { .method = "*",
        .path = "/api/receipt-print/**",
        .kind = standin::FaultKind::status,
        .status = 500,
        .times = 0 });
    auto page = std::make_unique<StockExitPage>(*m_f->container);
    StockExitPage* list = page.get();
    m_navigator->push(std::move(page));
    StockExit exit;
    exit.id = demoExit("VALIDATED");
    exit.status = QStringLiteral("VALIDATED");
    list->printStockExitTicket(exit);
    QTRY_COMPARE(shownSnackbar(list), QStringLiteral("Ticket BS imprimé."));
    QFile printed(device);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    // Searched in the raw stream, in which printer commands stand between the texts. The title,
    // the heading and the closing words show that the ticket was printed from top to bottom and
    // not cut short.
    QVERIFY(bytes.contains("BON DE SORTIE"));
    QVERIFY(bytes.contains("Zantiro"));
    QVERIFY(bytes.contains("Merci"));
}

QTEST_MAIN(TestStockExitEditor)
#include "test_stock_exit_editor.moc"
