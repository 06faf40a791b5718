// The list page's loading, paging and search, driven as a user would, with a loader under the
// test's control and a manual clock for the search wait.
#include "common/paging/scripted_pages.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/generic_list_page.h"
#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/ui_locale.h"
#include "core/network/api_error.h"
#include "core/platform/clock.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/util/reading_order.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

#include <chrono>
#include <memory>

using namespace zantiro;
using namespace std::chrono_literals;
using zantiro::test::ScriptedPages;
using zantiro::test::slicePage;

namespace {

// One row of test data. The list page takes it as its record type and reaches its fields through
// the functions that Harness::params hands over.
struct Store {
    int id = 0;
    QString name;
    QString code;
    bool active = true;
};

// Numbers run from 1, so the record at index i carries number i + 1: index 11 is "Dépôt 12". The
// name pads its number to two digits and the code does not ("Dépôt 07", "D7"). Every fourth record
// is inactive, which makes 5 inactive ones in the first 20: 4, 8, 12, 16 and 20. Several expected
// lists below rest on these rules.
QList<Store> makeStores(int count)
{
    QList<Store> stores;
    for (int i = 1; i <= count; ++i)
        stores.append(Store { i, QStringLiteral("Dépôt %1").arg(i, 2, 10, QLatin1Char('0')),
            QStringLiteral("D%1").arg(i), i % 4 != 0 });
    return stores;
}

using StoreList = GenericListPage<Store>;

// One list page over scripted loaders, at a given width.
struct Harness {
    // Members are destroyed in reverse order, so the list page goes first, while the scheduler and
    // the loaders it was given still exist. Keep the list last.
    ManualScheduler time;
    ScriptedPages<Store> pages;
    // 42 records at the default page size of 20 make three pages, of 20, 20 and 2. Tests that need
    // another count replace this before opening the page.
    QList<Store> all = makeStores(42);
    std::unique_ptr<StoreList> list;

    // Sets exactly one of the two loaders, and that is what selects the mode: searchPage for
    // searches sent to the server, fetchPage for searches within the loaded records. The loaders
    // capture the harness, so it must stay in place for as long as the page may call them.
    StoreList::Params params(bool serverSearch)
    {
        StoreList::Params p;
        p.title = QStringLiteral("Dépôts");
        p.columns = { QStringLiteral("Nom"), QStringLiteral("Code"), QStringLiteral("Actif") };
        // The three cells follow the order of the three columns above.
        p.rowCells = [](const Store& s) {
            return QList<GenericListCell> { s.name, s.code,
                s.active ? QStringLiteral("Oui") : QStringLiteral("Non") };
        };
        // Only the name is searched in local mode; a code such as "D3" is not part of the searched
        // text.
        p.searchTextOf = [](const Store& s) { return s.name; };
        // The same manual object both schedules the search wait and tells the time, so waits run
        // out only when a test calls advance.
        p.scheduler = &time;
        p.clock = &time;
        if (serverSearch)
            p.searchPage
                = [this](int page, int size, QString query) { return pages.load(page, size, query); };
        else
            p.fetchPage = [this](int page, int size) { return pages.load(page, size); };
        return p;
    }
    // Every call answered at once from `all`; server queries keep the names containing them.
    void answerFromData()
    {
        // Once this is set, a load is answered inside the call that asks for it, so a test can
        // check the result right after a click. The function reads the records at each call, and
        // an empty query keeps them all, since every name contains the empty text.
        pages.answerAtOnce = [this](int page, int size, const QString& query) {
            QList<Store> matching;
            for (const Store& s : all) {
                if (s.name.contains(query, Qt::CaseInsensitive))
                    matching.append(s);
            }
            // Slicing comes after filtering, so the totals in the answer count the matches and not
            // the whole data set.
            return slicePage(matching, page, size);
        };
    }
    // The first load has been asked for by the time this returns. Whatever shapes that load, such
    // as the records or an immediate answer, must therefore be set up before the call. The default
    // width gives the table layout; 640 gives the medium list.
    StoreList& open(StoreList::Params p, int width = 1280)
    {
        list = std::make_unique<StoreList>(std::move(p));
        list->resize(width, 800);
        list->show();
        return *list;
    }

    // The name must be that of an elided label in the open page, as the result of the search is
    // used directly.
    QString label(const char* name) const { return list->findChild<ElidedLabel*>(name)->text(); }
    QLineEdit* search() const { return list->findChild<QLineEdit*>("generic_search_field"); }
    QToolButton* button(const char* name) const { return list->findChild<QToolButton*>(name); }
    // The body is a stack of views, and the object name of the current one tells which state the
    // page is in: loading, rows, error, no data or no result.
    QWidget* shownBody() const { return list->findChild<QStackedWidget*>()->currentWidget(); }
    // The first cell of each row shown, each row scrolled into view in turn.
    QStringList shownNames() const
    {
        QStringList names;
        // There is no layout while a state view is shown instead of rows, and the result is then
        // an empty list.
        if (GenericListLayoutView* layout = list->shownLayout()) {
            for (int i = 0; i < layout->rowCount(); ++i)
                names.append(layout->rowWidget(i)->findChild<ElidedLabel*>("generic_list_cell")->text());
        }
        return names;
    }
    // An empty text stands both for no host and for a host with no message showing, so comparing
    // with QString() checks that the user was told nothing.
    QString snackbar() const
    {
        SnackbarHost* host = SnackbarHost::of(list.get());
        return host && host->current() ? host->current()->message() : QString();
    }
    // One key press per character (QTest's own key clicks know ASCII only).
    void type(const QString& text, std::chrono::milliseconds gap = 0ms)
    {
        // The clock moves after each character, the last one included. Typing five characters with
        // a gap of 20 ms thus ends 20 ms after the last keystroke, and callers subtract that gap
        // from the wait that remains.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            // Events go straight to the field and are handled before the call returns, so focus
            // plays no part. The key itself is unknown; the field inserts the text the event
            // carries.
            QCoreApplication::sendEvent(search(), &press);
            QCoreApplication::sendEvent(search(), &release);
            time.advance(gap);
        }
    }
};

// Searches within the given view only, so a label of the same name in another view of the stack is
// not picked up.
QString stateText(QWidget* view, const char* name) { return view->findChild<QLabel*>(name)->text(); }

} // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase, and runs a
// slot once for each row of the slot with the same name and the _data suffix. Page tests build
// their own Harness each time, so what carries over between tests is application state: style,
// locale, layout direction and tooltip.
class TestGenericList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppTheme::apply(*qApp); // the list of page sizes takes its look from the application style
        // The expected texts below are French, so the locale is set before any page is built.
        applyUiLocale(QLocale(QLocale::French, QLocale::France));
    }
    void firstLoadGoesThroughTheLoaderOfItsMode_data();
    void firstLoadGoesThroughTheLoaderOfItsMode();
    void pagingBar_data();
    void pagingBar();
    void aPageChangeKeepsTheRecordsUnderTheVeil();
    void choosingAPageSizeReloadsTheFirstPage();
    void searchWaitsForAPauseInTyping_data();
    void searchWaitsForAPauseInTyping();
    void enterSearchesAtOnce();
    void theQuerySentIsTrimmed_data();
    void theQuerySentIsTrimmed();
    void clearingWaitsLikeTypingAnEmptyText();
    void localSearchFiltersTheLoadedRecordsAtOnce();
    void aFailedLoadKeepsTheRecordsAndShowsTheMessage_data();
    void aFailedLoadKeepsTheRecordsAndShowsTheMessage();
    void aNewReloadKeyReloadsTheFirstPage();
    void anAnswerForAnOlderQueryIsDropped();
    void anAnswerForAnOlderPageIsDropped();
    void emptyViews_data();
    void emptyViews();
    void aClosedPageIgnoresLateAnswersAndWaits();
    void thePageSizeListShowsEveryChoice();
    void pagingBarInEachDirection_data();
    void pagingBarInEachDirection();
    void aCellKeepsTheReadingOrderOfItsDigits_data();
    void aCellKeepsTheReadingOrderOfItsDigits();
    void aCellDrawsItsTextWholeOrCut_data();
    void aCellDrawsItsTextWholeOrCut();
    void aCutCellShowsItsWholeTextOnHover_data();
    void aCutCellShowsItsWholeTextOnHover();
    void cellsOfOneTextInOtherFontsDrawTheirOwn();
};

void TestGenericList::firstLoadGoesThroughTheLoaderOfItsMode_data()
{
    QTest::addColumn<bool>("serverSearch");
    QTest::newRow("server search") << true;
    QTest::newRow("local search") << false;
}

void TestGenericList::firstLoadGoesThroughTheLoaderOfItsMode()
{
    QFETCH(bool, serverSearch);
    Harness h;
    h.open(h.params(serverSearch));

    // Pages are counted from 0 in requests and from 1 in the text shown to the user.
    QCOMPARE(h.pages.calls.size(), 1);
    QCOMPARE(h.pages.calls[0].page, 0);
    QCOMPARE(h.pages.calls[0].size, 20);
    QCOMPARE(h.pages.calls[0].query, QString()); // server mode: the empty query; local: none sent
    // The load has not been answered yet and there are no records to keep on screen, so the
    // loading view takes the whole body.
    QCOMPARE(h.shownBody()->objectName(), QStringLiteral("generic_list_loading"));
    QCOMPARE(h.list->findChild<AppLoadingState*>()->message(), QStringLiteral("Chargement de la liste…"));
    QVERIFY(h.list->findChild<QProgressBar*>("generic_list_progress")->isVisible());

    // The first argument is the position of the call in pages.calls, not a page number. This is
    // what lets the later tests answer loads out of order.
    h.pages.answer(0, slicePage(h.all, 0, 20));
    QCOMPARE(h.shownBody()->objectName(), QStringLiteral("generic_list_expanded"));
    QCOMPARE(h.shownNames().size(), 20);
    QCOMPARE(h.shownNames().first(), QStringLiteral("Dépôt 01"));
    QCOMPARE(h.label("generic_list_total"), QStringLiteral("42 éléments au total"));
    QCOMPARE(h.label("generic_list_page_text"), QStringLiteral("Page 1 sur 3"));
    // The progress bar and the veil belong to a running load, and both must be gone once its
    // answer is in.
    QVERIFY(!h.list->findChild<QProgressBar*>("generic_list_progress")->isVisible());
    QVERIFY(!h.list->findChild<QWidget*>("generic_list_veil")->isVisible());
}

void TestGenericList::pagingBar_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("nextClicks");
    QTest::addColumn<QString>("pageText");
    QTest::addColumn<bool>("previousEnabled");
    QTest::addColumn<bool>("nextEnabled");
    // With no records there are zero pages, yet the bar still reads "Page 1 sur 1" and both arrows
    // are off.
    QTest::newRow("no pages") << 0 << 0 << "Page 1 sur 1" << false << false;
    QTest::newRow("one page") << 7 << 0 << "Page 1 sur 1" << false << false;
    QTest::newRow("first of three") << 42 << 0 << "Page 1 sur 3" << false << true;
    QTest::newRow("middle") << 42 << 1 << "Page 2 sur 3" << true << true;
    QTest::newRow("last") << 42 << 2 << "Page 3 sur 3" << true << false;
}

void TestGenericList::pagingBar()
{
    QFETCH(int, records);
    QFETCH(int, nextClicks);
    QFETCH(QString, pageText);
    QFETCH(bool, previousEnabled);
    QFETCH(bool, nextEnabled);
    Harness h;
    // Replaced before opening, because the first load is answered while the page opens.
    h.all = makeStores(records);
    h.answerFromData();
    h.open(h.params(true));
    for (int i = 0; i < nextClicks; ++i)
        QTest::mouseClick(h.button("generic_list_next"), Qt::LeftButton);

    // One load for opening and one for each click. For the "last" row that makes 3 calls, the last
    // of them for page 2, which the bar shows as "Page 3 sur 3".
    QCOMPARE(h.pages.calls.size(), 1 + nextClicks);
    QCOMPARE(h.pages.calls.last().page, nextClicks);
    QCOMPARE(h.list->page(), nextClicks);
    QCOMPARE(h.label("generic_list_page_text"), pageText);
    QCOMPARE(h.button("generic_list_previous")->isEnabled(), previousEnabled);
    QCOMPARE(h.button("generic_list_next")->isEnabled(), nextEnabled);
    QCOMPARE(h.button("generic_list_previous")->toolTip(), QStringLiteral("Page précédente"));
    QCOMPARE(h.button("generic_list_next")->toolTip(), QStringLiteral("Page suivante"));

    if (previousEnabled) {
        // Going back asks for the page again at the same size; from page 2 the request is for page
        // 1.
        QTest::mouseClick(h.button("generic_list_previous"), Qt::LeftButton);
        QCOMPARE(h.pages.calls.last().page, nextClicks - 1);
        QCOMPARE(h.pages.calls.last().size, 20);
    }
}

void TestGenericList::aPageChangeKeepsTheRecordsUnderTheVeil()
{
    Harness h;
    h.open(h.params(true));
    h.pages.answer(0, slicePage(h.all, 0, 20));
    // This load stays unanswered for now, which holds the page in the state between two pages.
    QTest::mouseClick(h.button("generic_list_next"), Qt::LeftButton);

    QVERIFY(h.list->isLoading());
    QCOMPARE(h.shownBody()->objectName(), QStringLiteral("generic_list_expanded"));
    // Unlike the first load, a page change has rows to show, so they stay in place beneath the
    // veil until the answer replaces them.
    QCOMPARE(h.shownNames().first(), QStringLiteral("Dépôt 01"));
    QVERIFY(h.list->findChild<QWidget*>("generic_list_veil")->isVisible());
    QVERIFY(h.list->findChild<QProgressBar*>("generic_list_progress")->isVisible());

    h.pages.answer(1, slicePage(h.all, 1, 20));
    // Page 1 skips the first 20 records, so it starts at number 21.
    QCOMPARE(h.shownNames().first(), QStringLiteral("Dépôt 21"));
    QVERIFY(!h.list->findChild<QWidget*>("generic_list_veil")->isVisible());
}

void TestGenericList::choosingAPageSizeReloadsTheFirstPage()
{
    Harness h;
    // 200 records give 10 pages of 20 and 4 pages of 50. Page 3 therefore exists at both sizes,
    // and the return to page 0 below can only come from a reset, not from a page number that ran
    // past the end.
    h.all = makeStores(200);
    h.answerFromData();
    h.open(h.params(true));
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(h.button("generic_list_next"), Qt::LeftButton);
    QCOMPARE(h.list->page(), 3);

    auto* sizes = h.list->findChild<QComboBox*>("generic_list_page_size");
    QCOMPARE(sizes->currentText(), QStringLiteral("20"));
    QStringList choices;
    for (int i = 0; i < sizes->count(); ++i)
        choices.append(sizes->itemText(i));
    QCOMPARE(choices, (QStringList { "5", "10", "20", "50" }));
    // End selects the last entry of the closed box, so the test needs no popup.
    QTest::keyClick(sizes, Qt::Key_End); // the user picks 50

    QCOMPARE(h.pages.calls.last().page, 0);
    QCOMPARE(h.pages.calls.last().size, 50);
    QCOMPARE(h.label("generic_list_page_text"), QStringLiteral("Page 1 sur 4"));
    QCOMPARE(h.shownNames().size(), 50);
    QTest::mouseClick(h.button("generic_list_next"), Qt::LeftButton);
    QCOMPARE(h.pages.calls.last().page, 1);
    QCOMPARE(h.pages.calls.last().size, 50); // the size stays for later loads
}

void TestGenericList::searchWaitsForAPauseInTyping_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("waitMs");
    // The wait depends on the pace of typing: keys 20 ms apart wait 450 ms after the last one,
    // keys 100 ms apart wait 350 ms.
    QTest::newRow("fast burst") << 20 << 450;
    QTest::newRow("steady typing") << 100 << 350;
}

void TestGenericList::searchWaitsForAPauseInTyping()
{
    QFETCH(int, gapMs);
    QFETCH(int, waitMs);
    Harness h;
    h.answerFromData();
    h.open(h.params(true));

    // Each keystroke must restart the wait. With gaps of 100 ms, the fifth key falls 400 ms after
    // the first and the check below comes 349 ms later. A wait counted from the first key would
    // have run out long before, at 350 ms.
    h.type(QStringLiteral("dépôt"), std::chrono::milliseconds(gapMs));
    // The last gap already ran: the wait counts from the last keystroke.
    h.time.advance(std::chrono::milliseconds(waitMs - gapMs - 1));
    // One millisecond short of the wait, the only call is still the first load. For the burst, 20
    // ms ran inside type and 429 ms here, 449 in all.
    QCOMPARE(h.pages.calls.size(), 1);
    h.time.advance(1ms);
    QCOMPARE(h.pages.calls.size(), 2);
    QCOMPARE(h.pages.calls[1].query, QStringLiteral("dépôt"));
    QCOMPARE(h.pages.calls[1].page, 0);
    // The wait fires once; time passing without new input sends nothing more.
    h.time.advance(2s);
    QCOMPARE(h.pages.calls.size(), 2);
}

void TestGenericList::enterSearchesAtOnce()
{
    Harness h;
    h.answerFromData();
    h.open(h.params(true));
    // Leaves page 0 first, so that the page 0 asked for by the search shows a reset.
    QTest::mouseClick(h.button("generic_list_next"), Qt::LeftButton);

    h.type(QStringLiteral("12"));
    // Two characters were typed but only one wait is pending: the second replaced the first.
    QCOMPARE(h.time.pendingCount(), 1);
    QTest::keyClick(h.search(), Qt::Key_Return);

    // The first load, the click on next and the search. Without Enter the search would still be
    // waiting, as the manual clock has not moved.
    QCOMPARE(h.pages.calls.size(), 3);
    QCOMPARE(h.pages.calls.last().query, QStringLiteral("12"));
    QCOMPARE(h.pages.calls.last().page, 0);
    QCOMPARE(h.time.pendingCount(), 0); // the wait is dropped
    QCOMPARE(h.shownNames(), QStringList { QStringLiteral("Dépôt 12") });
    // Well past any typing wait, to show that the search sent by Enter is not sent a second time.
    h.time.advance(1s);
    QCOMPARE(h.pages.calls.size(), 3);
}

void TestGenericList::theQuerySentIsTrimmed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::newRow("blanks") << "   "
                            << "";
    // Only the ends are trimmed; the space inside the text is part of the query.
    QTest::newRow("padded") << "  dépôt 3 "
                            << "dépôt 3";
}

void TestGenericList::theQuerySentIsTrimmed()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    Harness h;
    h.answerFromData();
    h.open(h.params(true));
    h.type(typed);
    QTest::keyClick(h.search(), Qt::Key_Return);
    QCOMPARE(h.pages.calls.last().query, sent);
    QCOMPARE(h.list->query(), typed); // the field keeps what was typed
}

void TestGenericList::clearingWaitsLikeTypingAnEmptyText()
{
    Harness h;
    h.answerFromData();
    h.open(h.params(true));
    // The clear action is a child of the search field and shows only while the field holds text.
    auto* clear = h.search()->findChild<QAction*>("generic_search_clear");
    QVERIFY(!clear->isVisible());
    h.type(QStringLiteral("07"));
    QTest::keyClick(h.search(), Qt::Key_Return);
    QVERIFY(clear->isVisible());
    QCOMPARE(clear->toolTip(), QStringLiteral("Effacer"));

    clear->trigger();
    QCOMPARE(h.search()->text(), QString());
    // The field is empty at once, but the request is not: the two calls are the first load and the
    // search sent by Enter.
    QCOMPARE(h.pages.calls.size(), 2);
    // 350 ms is enough here, although no time has passed on the manual clock since the characters
    // were typed. The longer wait of a fast burst does not apply.
    h.time.advance(350ms);
    QCOMPARE(h.pages.calls.size(), 3);
    QCOMPARE(h.pages.calls.last().query, QString());
}

void TestGenericList::localSearchFiltersTheLoadedRecordsAtOnce()
{
    Harness h;
    h.answerFromData();
    StoreList::Params p = h.params(false);
    // The client filter works together with the local search: a record must pass both to be shown.
    p.clientFilter = [](const Store& s) { return s.active; };
    h.open(std::move(p));
    QCOMPARE(h.shownNames().size(), 15); // 5 of the 20 loaded are inactive
    // The total is the one given by the loader. Records hidden by the filter still count, so it
    // stays at 42 with 15 rows shown.
    QCOMPARE(h.list->totalElements(), 42);
    QTest::mouseClick(h.button("generic_list_next"), Qt::LeftButton);

    // Page 1 holds records 21 to 40, and the search ignores case. It matches 30 to 39, and the
    // filter then takes out 32 and 36, whose numbers are multiples of 4. The clock has not moved,
    // so the rows change with the keystrokes themselves.
    h.type(QStringLiteral("DÉPÔT 3"));
    QCOMPARE(h.shownNames(),
        (QStringList { "Dépôt 30", "Dépôt 31", "Dépôt 33", "Dépôt 34", "Dépôt 35", "Dépôt 37", "Dépôt 38",
            "Dépôt 39" }));
    // Neither time passing nor Enter may reach the loader. The two calls counted below are the
    // first load and the click on next.
    h.time.advance(1s);
    QTest::keyClick(h.search(), Qt::Key_Return);
    QCOMPARE(h.pages.calls.size(), 2); // no request in local mode
    // The page shown stays the one loaded, and the bar says so.
    QCOMPARE(h.list->page(), 1);
    QCOMPARE(h.label("generic_list_page_text"), QStringLiteral("Page 2 sur 3"));

    // Added to the text already in the field, which becomes "DÉPÔT 3x" and matches no loaded name.
    h.type(QStringLiteral("x"));
    QCOMPARE(h.shownBody()->objectName(), QStringLiteral("generic_list_no_result"));
    QCOMPARE(stateText(h.shownBody(), "stateTitle"), QStringLiteral("Aucun résultat trouvé."));
}

void TestGenericList::aFailedLoadKeepsTheRecordsAndShowsTheMessage_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("snackbar");
    QTest::addColumn<QString>("message");
    // The columns hold the status of the failure, the snackbar's text and the error view's
    // message. The two texts differ: the snackbar stands alone, while the error view has a title
    // above its message.
    QTest::newRow("a bad gateway") << 502 << QStringLiteral("Impossible de charger la liste. Réessayez.")
                                   << QStringLiteral("Veuillez réessayer.");
    // A success whose body could not be read: the answer is at fault, not the connection.
    QTest::newRow("an unreadable answer")
        << 200 << QStringLiteral("La réponse du serveur est illisible. Réessayez.")
        << QStringLiteral("La réponse du serveur est illisible. Veuillez réessayer.");
}

void TestGenericList::aFailedLoadKeepsTheRecordsAndShowsTheMessage()
{
    QFETCH(int, status);
    QFETCH(QString, snackbar);
    QFETCH(QString, message);
    Harness h;
    h.open(h.params(true));
    h.pages.answer(0, slicePage(h.all, 0, 20));
    QTest::mouseClick(h.button("generic_list_next"), Qt::LeftButton);
    // Fails the second call, the one for page 1. The exception's own text, "Bad Gateway", appears
    // in none of the expected texts.
    h.pages.fail(1,
        std::make_exception_ptr(ApiError(
            std::nullopt, QStringLiteral("Bad Gateway"), status, std::nullopt, std::nullopt, std::nullopt)));

    QVERIFY(!h.list->isLoading());
    QCOMPARE(h.snackbar(), snackbar);
    // The error view replaces the rows on screen, though the page still holds the records.
    QWidget* error = h.shownBody();
    QCOMPARE(error->objectName(), QStringLiteral("generic_list_error"));
    QCOMPARE(stateText(error, "stateTitle"), QStringLiteral("Impossible de charger la liste."));
    QCOMPARE(stateText(error, "stateMessage"), message);
    // The records and counts of the last good page are still held.
    QCOMPARE(h.list->items().size(), 20);
    QCOMPARE(h.label("generic_list_total"), QStringLiteral("42 éléments au total"));
    QCOMPARE(h.label("generic_list_page_text"), QStringLiteral("Page 1 sur 3"));

    // The cast relies on the object name checked above: QCOMPARE leaves the test when it fails, so
    // this line runs only with the error view.
    QTest::mouseClick(static_cast<AppErrorState*>(error)->retryButton(), Qt::LeftButton);
    QCOMPARE(h.pages.calls.last().page, 0); // the page shown, not the one that failed
    QCOMPARE(h.pages.calls.last().size, 20);
    QCOMPARE(
        h.shownBody()->objectName(), QStringLiteral("generic_list_expanded")); // held records, under the veil
    // Call 2 is the retry, after the first load and the failed one. Its success must clear the
    // error as well as show the rows.
    h.pages.answer(2, slicePage(h.all, 0, 20));
    QVERIFY(!h.list->hasError());
    QCOMPARE(h.shownNames().size(), 20);
}

void TestGenericList::aNewReloadKeyReloadsTheFirstPage()
{
    Harness h;
    h.answerFromData();
    h.open(h.params(true));
    // Every name contains this text, so the search keeps all 42 records and there are still
    // further pages to move to.
    h.type(QStringLiteral("dépôt"));
    QTest::keyClick(h.search(), Qt::Key_Return);
    // One step up from 20 in the list of sizes. With the query and the page also moved from their
    // defaults, the reload below shows which of the three are kept.
    QTest::keyClick(h.list->findChild<QComboBox*>("generic_list_page_size"), Qt::Key_Up); // 10
    QTest::mouseClick(h.button("generic_list_next"), Qt::LeftButton);
    // The count is taken once query, size and page have been changed, so the checks below see only
    // what the new parameters and the key cause.
    const qsizetype before = h.pages.calls.size();

    StoreList::Params retitled = h.params(true);
    retitled.title = QStringLiteral("Entrepôts");
    h.list->setParams(retitled);
    QCOMPARE(h.pages.calls.size(), before); // new parameters alone load nothing
    QCOMPARE(h.label("generic_list_title"), QStringLiteral("Entrepôts"));

    // A changed key goes back from page 1 to page 0 but keeps the size of 10 and the query.
    h.list->setReloadKey(1);
    QCOMPARE(h.pages.calls.size(), before + 1);
    QCOMPARE(h.pages.calls.last().page, 0);
    QCOMPARE(h.pages.calls.last().size, 10);
    QCOMPARE(h.pages.calls.last().query, QStringLiteral("dépôt"));
    // Setting the key to the value it already has loads nothing, so a caller may repeat it freely.
    h.list->setReloadKey(1);
    QCOMPARE(h.pages.calls.size(), before + 1);
}

void TestGenericList::anAnswerForAnOlderQueryIsDropped()
{
    Harness h;
    h.open(h.params(true));
    h.pages.answer(0, slicePage(h.all, 0, 20));
    h.type(QStringLiteral("1"));
    QTest::keyClick(h.search(), Qt::Key_Return); // call 1
    // Typed after the "1" still in the field, so the second search is for "12" while the first is
    // unanswered.
    h.type(QStringLiteral("2"));
    QTest::keyClick(h.search(), Qt::Key_Return); // call 2, "12"

    PaginatedResponse<Store> twelve = slicePage(QList<Store> { h.all[11] }, 0, 20);
    // Records 10 to 19, whose names all contain "1". They differ from both the rows on screen and
    // the answer for "12", so a wrongly accepted answer would show.
    PaginatedResponse<Store> ones = slicePage(h.all.mid(9, 10), 0, 20);
    // The older answer comes first: it is not shown, and the page keeps loading.
    h.pages.answer(1, ones);
    // Dropping the older answer must not end the loading state either, since the newer call is
    // still running. The rows stay those of call 0.
    QVERIFY(h.list->isLoading());
    QCOMPARE(h.shownNames().first(), QStringLiteral("Dépôt 01"));
    h.pages.answer(2, twelve);
    QCOMPARE(h.shownNames(), QStringList { QStringLiteral("Dépôt 12") });

    // The older answer comes last: the newer one stays.
    h.type(QStringLiteral("3"));
    QTest::keyClick(h.search(), Qt::Key_Return); // call 3, "123"
    // Emptying the field and pressing Enter makes a newer search while call 3 is still open.
    h.search()->clear();
    QTest::keyClick(h.search(), Qt::Key_Return); // call 4, ""
    h.pages.answer(4, slicePage(h.all, 0, 20));
    // An empty answer for "123". Were it accepted, the 20 rows and the total of 42 would give way
    // to a view with no results.
    h.pages.answer(3, slicePage(QList<Store> {}, 0, 20));
    QCOMPARE(h.shownNames().size(), 20);
    QCOMPARE(h.label("generic_list_total"), QStringLiteral("42 éléments au total"));
    QVERIFY(!h.list->isLoading());
}

void TestGenericList::anAnswerForAnOlderPageIsDropped()
{
    Harness h;
    h.open(h.params(true));
    h.pages.answer(0, slicePage(h.all, 0, 20));
    QTest::mouseClick(h.button("generic_list_next"), Qt::LeftButton); // (1, 20)
    // Two loads are now open: call 1 for the next page and call 2 for the new size. Only the
    // latest one counts.
    QTest::keyClick(h.list->findChild<QComboBox*>("generic_list_page_size"), Qt::Key_End); // (0, 50)

    h.pages.answer(2, slicePage(h.all, 0, 50));
    // The failure comes after the newer answer has been shown. It must neither bring up the error
    // view nor raise a snackbar over good rows.
    h.pages.fail(1, std::make_exception_ptr(std::runtime_error("late"))); // neither its failure...
    QVERIFY(!h.list->hasError());
    QCOMPARE(h.snackbar(), QString());
    // All 42 records fit in one page of 50.
    QCOMPARE(h.label("generic_list_page_text"), QStringLiteral("Page 1 sur 1"));
    QCOMPARE(h.shownNames().size(), 42);
}

void TestGenericList::emptyViews_data()
{
    QTest::addColumn<bool>("hasActiveFilters");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("hasMessage");
    // With no query and no filter there is nothing the user could loosen, so this view has a title
    // but no message. The other two rows suggest changing the search or the filters.
    QTest::newRow("nothing at all") << false << ""
                                    << "generic_list_no_data"
                                    << "Aucune donnée disponible." << false;
    QTest::newRow("active filters") << true << ""
                                    << "generic_list_no_result"
                                    << "Aucun résultat trouvé." << true;
    QTest::newRow("a query") << false << "zz"
                             << "generic_list_no_result"
                             << "Aucun résultat trouvé." << true;
}

void TestGenericList::emptyViews()
{
    QFETCH(bool, hasActiveFilters);
    QFETCH(QString, query);
    QFETCH(QString, view);
    QFETCH(QString, title);
    QFETCH(bool, hasMessage);
    Harness h;
    // No records at all, so each load is answered empty and only the filter flag and the query
    // decide which view is shown.
    h.all = {};
    h.answerFromData();
    StoreList::Params p = h.params(true);
    p.hasActiveFilters = hasActiveFilters;
    h.open(std::move(p));
    if (!query.isEmpty()) {
        h.type(query);
        QTest::keyClick(h.search(), Qt::Key_Return);
    }
    QWidget* shown = h.shownBody();
    QCOMPARE(shown->objectName(), view);
    QCOMPARE(stateText(shown, "stateTitle"), title);
    // The message label exists in both views; what differs is whether it is visible.
    QCOMPARE(shown->findChild<QLabel*>("stateMessage")->isVisible(), hasMessage);
    if (hasMessage)
        QCOMPARE(stateText(shown, "stateMessage"),
            QStringLiteral("Modifiez la recherche ou les filtres sélectionnés."));
}

void TestGenericList::aClosedPageIgnoresLateAnswersAndWaits()
{
    Harness h;
    h.open(h.params(true));
    // Typed before the first load is answered, so the page is closed with both a load and a search
    // wait still open.
    h.type(QStringLiteral("a"));
    QCOMPARE(h.time.pendingCount(), 1);
    // Destroys the page while the clock and the loaders live on in the harness. The steps below
    // then run what would have called back into it.
    h.list.reset();
    h.time.advance(1s); // the wait went with the page
    QCOMPARE(h.pages.calls.size(), 1);
    // There is nothing left to compare: the test passes when the answer is delivered without
    // touching the destroyed page.
    h.pages.answer(0, slicePage(h.all, 0, 20)); // the load still running finds no page
}

// The four choices in view: no scroll arrows, no blank row.
void TestGenericList::thePageSizeListShowsEveryChoice()
{
    Harness h;
    h.answerFromData();
    h.open(h.params(true));
    // At the foot of the screen, as on a laptop, where a list kept over its box gets cut.
    h.list->move(0, h.list->screen()->availableGeometry().bottom() - h.list->frameGeometry().height());
    auto* sizes = h.list->findChild<QComboBox*>("generic_list_page_size");
    sizes->showPopup();
    QAbstractItemView* view = sizes->view();
    QWidget* popup = view->window();
    // The popup may take a few turns of the event loop to appear, so this retries instead of
    // checking once.
    QTRY_VERIFY(popup->isVisible());
    for (QWidget* part : popup->findChildren<QWidget*>()) {
        // The scroll arrows are a private class of Qt, so they are recognised by class name.
        if (part->inherits("QComboBoxPrivateScroller"))
            QVERIFY(!part->isVisible());
    }
    // A maximum of 0 means the list has nowhere to scroll: all its content fits.
    QCOMPARE(view->verticalScrollBar()->maximum(), 0);
    // The list fills its popup, within the popup's frame.
    QVERIFY2(popup->height() - view->height() <= 4,
        qPrintable(QStringLiteral("list %1 in a popup of %2").arg(view->height()).arg(popup->height())));
    // The view must hold four rows and less than half a row more. For rows of 30 pixels that
    // allows a height from 120 to 134.
    const int row = view->sizeHintForRow(0);
    QVERIFY(view->viewport()->height() >= 4 * row);
    QVERIFY2(view->viewport()->height() < 4 * row + row / 2,
        qPrintable(QStringLiteral("%1 for rows of %2").arg(view->viewport()->height()).arg(row)));
    // Rows count from 0, so row 3 is the fourth choice. A blank area at the foot of the list would
    // give an invalid index, whose row is -1.
    QCOMPARE(view->indexAt(QPoint(1, view->viewport()->height() - 2)).row(), 3); // the last row ends the list
    sizes->hidePopup();
}

void TestGenericList::pagingBarInEachDirection_data()
{
    QTest::addColumn<QLocale::Language>("language");
    QTest::addColumn<int>("width");
    QTest::newRow("French, table") << QLocale::French << 1280;
    QTest::newRow("French, medium list") << QLocale::French << 640;
    QTest::newRow("Arabic, table") << QLocale::Arabic << 1280;
    QTest::newRow("Arabic, medium list") << QLocale::Arabic << 640;
}

// The total and the page text are whole while the bar has room, and the arrows point back and on
// in the reading direction.
void TestGenericList::pagingBarInEachDirection()
{
    QFETCH(QLocale::Language, language);
    QFETCH(int, width);
    // Set before the page is built, so its texts and direction come from this locale.
    applyUiLocale(QLocale(language));
    Harness h;
    // 36 records make two pages of 20.
    h.all = makeStores(36);
    h.answerFromData();
    h.open(h.params(true), width);
    const bool rightToLeft = language == QLocale::Arabic;
    QCOMPARE(h.list->isRightToLeft(), rightToLeft);

    auto* total = h.list->findChild<ElidedLabel*>("generic_list_total");
    auto* page = h.list->findChild<ElidedLabel*>("generic_list_page_text");
    // Labels get their width from the layout; asking whether they are cut means nothing before
    // that.
    QTRY_VERIFY(total->width() > 0 && page->width() > 0);
    QVERIFY2(!total->isElided(), qPrintable(total->text()));
    QVERIFY2(!page->isElided(), qPrintable(page->text()));
    if (!rightToLeft)
        QCOMPARE(total->text(), QStringLiteral("36 éléments au total"));

    // QIcon has no equality operator, so icons are compared by their pixels at one fixed size.
    const auto image = [](const QIcon& icon) { return icon.pixmap(QSize(16, 16)).toImage(); };
    const QColor color = AppTheme::colors().textPrimary;
    // Back points to where reading starts: left in French, right in Arabic. The arrow that goes on
    // is its mirror.
    const QImage back
        = image(AppIcons::icon(rightToLeft ? AppIcon::chevronRight : AppIcon::chevronLeft, color));
    const QImage on
        = image(AppIcons::icon(rightToLeft ? AppIcon::chevronLeft : AppIcon::chevronRight, color));
    QCOMPARE(image(h.button("generic_list_previous")->icon()), back);
    QCOMPARE(image(h.button("generic_list_next")->icon()), on);
    // Previous sits on the reading side's start of the page text.
    const int previousX = h.button("generic_list_previous")->mapTo(h.list.get(), QPoint()).x();
    const int pageX = page->mapTo(h.list.get(), QPoint()).x();
    QCOMPARE(previousX < pageX, !rightToLeft);
    // The locale is not tied to the harness, so the one from initTestCase is put back.
    applyUiLocale(QLocale(QLocale::French, QLocale::France));
}

void TestGenericList::aCellKeepsTheReadingOrderOfItsDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("date-time") << "2026-12-16 12:30";
    QTest::newRow("amount") << "1 735,000 TND";
    QTest::newRow("reference") << "VT-2026-0042";
    QTest::newRow("cut name") << QString::fromUtf8("Ines Chaab…");
}

// A cell drawn right to left shows the same pixels as left to right: the parts of a date, an
// amount, a reference or a cut name keep their order.
void TestGenericList::aCellKeepsTheReadingOrderOfItsDigits()
{
    QFETCH(QString, text);
    // Draws the text in the given direction and returns only the rectangle around its dark pixels.
    // The text sits at opposite ends of the cell in the two directions, so whole images would
    // differ even with every character in order.
    const auto ink = [&](Qt::LayoutDirection direction) {
        QGuiApplication::setLayoutDirection(direction);
        ElidedLabel cell(text);
        // Whole-pixel advances: right-aligned, the text then starts on a whole pixel too and
        // shades its edges as it does on the left.
        QFont font = cell.font();
        font.setHintingPreference(QFont::PreferFullHinting);
        cell.setFont(font);
        cell.setLayoutDirection(direction);
        cell.resize(300, 30);
        const QImage image = cell.grab().toImage();
        // Starts empty and grows by each pixel that is neither transparent nor light.
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > 0 && image.pixelColor(x, y).lightness() < 160)
                    bounds |= QRect(x, y, 1, 1);
        return image.copy(bounds);
    };
    const QImage rightToLeft = ink(Qt::RightToLeft);
    const QImage leftToRight = ink(Qt::LeftToRight);
    // The direction is set on the whole application above, so it is put back before the checks,
    // which may leave the test.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QVERIFY(!leftToRight.isNull());
    QCOMPARE(rightToLeft, leftToRight);
}

void TestGenericList::aCellDrawsItsTextWholeOrCut_data()
{
    QTest::addColumn<QString>("first"); // shown, and painted, first
    QTest::addColumn<int>("firstWidth");
    QTest::addColumn<QString>("text"); // then shown in the width below
    QTest::addColumn<int>("width");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("alignment");
    const QString line = QStringLiteral("Théo: 12.0  |  Réel: 3.0  |  Écart: -9.0");
    const QString arabic = QString::fromUtf8("مستودع الجرد الكامل");
    // Every case runs in both directions, with "ltr" or "rtl" leading its row name.
    for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        const char* side = direction == Qt::LeftToRight ? "ltr" : "rtl";
        QTest::addRow("%s whole", side) << line << 400 << line << 400 << direction << int(Qt::AlignLeft);
        QTest::addRow("%s cut", side) << line << 400 << line << 120 << direction << int(Qt::AlignLeft);
        QTest::addRow("%s at the end", side)
            << line << 400 << line << 400 << direction << int(Qt::AlignRight);
        QTest::addRow("%s centred", side) << line << 400 << line << 400 << direction << int(Qt::AlignHCenter);
        QTest::addRow("%s cut at the end", side)
            << line << 400 << line << 150 << direction << int(Qt::AlignRight);
        // A new quantity after a first paint: the new text is drawn, not the one kept.
        QTest::addRow("%s a new text", side)
            << line << 400 << QStringLiteral("Théo: 12.0  |  Réel: 4.5  |  Écart: -7.5") << 400 << direction
            << int(Qt::AlignLeft);
        // Starts at a width that cuts the text, then gives it room: the ellipsis of the first
        // paint must not remain.
        QTest::addRow("%s widened whole again", side)
            << line << 100 << line << 400 << direction << int(Qt::AlignLeft);
        QTest::addRow("%s arabic", side) << arabic << 300 << arabic << 300 << direction << int(Qt::AlignLeft);
        QTest::addRow("%s arabic cut", side)
            << arabic << 300 << arabic << 70 << direction << int(Qt::AlignLeft);
    }
}

// A cell draws what a painter draws for its text cut to its width, in its direction and on its
// side, after a first paint of another text or width too.
void TestGenericList::aCellDrawsItsTextWholeOrCut()
{
    QFETCH(QString, first);
    QFETCH(int, firstWidth);
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, alignment);
    ElidedLabel cell(first);
    cell.setLayoutDirection(direction);
    cell.setAlignment(Qt::Alignment(alignment));
    // Renders without the window background, so the image holds the text on transparent pixels and
    // can be compared with one drawn by hand.
    const auto drawn = [&cell] {
        QImage image(cell.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        cell.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    cell.resize(firstWidth, 24);
    // This first paint has to happen before the text and the width change. Otherwise the cell
    // would have nothing from an earlier paint that could wrongly show up later.
    QVERIFY(!drawn().isNull());
    cell.setText(text);
    cell.resize(width, 24);
    QImage expected(cell.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image it draws on is compared.
        QPainter painter(&expected);
        painter.setLayoutDirection(direction);
        painter.setFont(cell.font());
        painter.setPen(AppTheme::colors().textPrimary);
        const QString cut = cell.fontMetrics().elidedText(text, Qt::ElideRight, width);
        // Left and right swap when the cell reads right to left: AlignLeft in such a cell gives
        // false != true, so the text is drawn on the right, and AlignRight gives true != true, so
        // on the left. AlignAbsolute then keeps the painter, which has the same direction, from
        // swapping them a second time. Centred text needs neither.
        const Qt::Alignment side = alignment == int(Qt::AlignHCenter)
            ? Qt::AlignHCenter
            : ((alignment == int(Qt::AlignRight)) != (direction == Qt::RightToLeft) ? Qt::AlignRight
                                                                                    : Qt::AlignLeft)
                | Qt::AlignAbsolute;
        painter.drawText(
            QRect(QPoint(), cell.size()), int(side | Qt::AlignVCenter), keepReadingOrder(cut, direction));
    }
    // A text exactly as wide as the cell counts as whole; only a wider one is cut.
    QCOMPARE(cell.isElided(), cell.fontMetrics().horizontalAdvance(text) > width);
    QCOMPARE(drawn(), expected);
}

void TestGenericList::aCutCellShowsItsWholeTextOnHover_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("hover"); // the tooltip's words, empty for none
    const QString name = QStringLiteral("Nova Informatique SUARL");
    QTest::newRow("cut") << name << 60 << name;
    QTest::newRow("whole") << name << 400 << QString();
    // A server's text is plain: its markup is read as written, not drawn.
    const QString markup = QStringLiteral("<b>Société & Fils</b> Tunis");
    QTest::newRow("cut markup") << markup << 60 << markup;
}

void TestGenericList::aCutCellShowsItsWholeTextOnHover()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, hover);
    // The tooltip is shared by the application, so one left from an earlier row must be gone
    // first, or the "whole" row would find it visible.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    ElidedLabel cell(text);
    cell.resize(width, 24);
    cell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cell));
    // Sent by hand in place of a resting pointer, so the test does not depend on the mouse or on
    // the hover delay.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), cell.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&cell, &help);
    if (hover.isEmpty()) {
        QVERIFY(!QToolTip::isVisible());
        return;
    }
    QTRY_VERIFY(QToolTip::isVisible());
    // Reads the tooltip as rich text and takes the words a user would see. For the markup row,
    // tags passed on as they are would vanish here and the comparison would fail; they survive
    // only if they were escaped.
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    QCOMPARE(shown.toPlainText(), hover);
    QToolTip::hideText();
}

// Cells of one text in other fonts, the lighter one painted first, in a width the lighter one
// fits and the stronger one does not: each is measured and drawn in its own font, the stronger one
// cut, neither from the shaping of the other.
void TestGenericList::cellsOfOneTextInOtherFontsDrawTheirOwn()
{
    const QString text = QStringLiteral("ART0042 • Article 42");
    ElidedLabel light(text);
    light.setTextStyle(12, QFont::Normal);
    ElidedLabel strong(text);
    strong.setTextStyle(14, QFont::DemiBold);
    // Halfway between the two text widths: with 100 and 140 pixels the cells would be 120 wide,
    // enough for the lighter font and too narrow for the stronger.
    const int width
        = (light.fontMetrics().horizontalAdvance(text) + strong.fontMetrics().horizontalAdvance(text)) / 2;
    const auto drawn = [](ElidedLabel& cell) {
        QImage image(cell.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        cell.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    // Draws the reference directly with a painter, cutting the text by the metrics of the cell's
    // own font. Both cells read left to right, so the side is fixed here.
    const auto expected = [&text, width](const ElidedLabel& cell) {
        QImage image(cell.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setFont(cell.font());
        painter.setPen(AppTheme::colors().textPrimary);
        painter.drawText(QRect(QPoint(), cell.size()),
            int(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter),
            keepReadingOrder(cell.fontMetrics().elidedText(text, Qt::ElideRight, width), Qt::LeftToRight));
        return image;
    };
    for (ElidedLabel* cell : { &light, &strong })
        cell->resize(width, 24);
    // The lighter cell is painted first on purpose: the stronger one, with the same text and
    // width, must not take over its uncut result.
    QCOMPARE(drawn(light), expected(light));
    QVERIFY(!light.isElided());
    QCOMPARE(drawn(strong), expected(strong));
    QVERIFY(strong.isElided());
}

// Supplies main with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestGenericList)
#include "test_generic_list.moc"
