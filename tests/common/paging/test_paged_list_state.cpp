// The list screen's paging and search state without any widget: loads, paging, the search pause,
// overlapping answers and failures, driven through a scripted loader and a manual clock.
#include "common/paging/scripted_pages.h"

#include "common/paging/paged_list_state.h"
#include "core/platform/clock.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <memory>
#include <stdexcept>

using namespace zantiro;
using namespace std::chrono_literals;
using zantiro::test::ScriptedPages;
using zantiro::test::slicePage;

namespace {

// PagedListState deals in its base LoadedPage, so the records ride in this subclass and the taking
// callback casts back to reach them.
struct Loaded final : PagedListState::LoadedPage {
    QList<int> records;
};

// Gives 1 to `count` in order, so a record's value tells its place: page 1 at size 20 starts with
// 21. A count of 0 gives an empty list.
QList<int> numbers(int count)
{
    QList<int> out;
    for (int i = 1; i <= count; ++i)
        out.append(i);
    return out;
}

// The query is taken by value so that the coroutine's frame owns it while the answer is
// outstanding. `pages` is only referenced and must outlive the task. A scripted failure is thrown
// again at the co_await and leaves through this task to the state.
QCoro::Task<std::unique_ptr<PagedListState::LoadedPage>> loadFrom(
    ScriptedPages<int>& pages, int page, int size, QString query)
{
    QCoro::Task<PaginatedResponse<int>> pending = pages.load(page, size, query);
    PaginatedResponse<int> received = co_await pending;
    auto loaded = std::make_unique<Loaded>();
    loaded->totalPages = received.totalPages;
    loaded->totalElements = received.totalElements;
    loaded->records = std::move(received.content);
    co_return loaded;
}

// A state over scripted pages; `shown` holds the records it took last.
struct Harness {
    ManualScheduler time;
    ScriptedPages<int> pages;
    QList<int> shown;
    int taken = 0;
    // Declared last, so destroyed first: its callbacks capture this harness and use `pages`,
    // `shown` and `taken`, and it was given pointers to `time`.
    std::unique_ptr<PagedListState> state;

    explicit Harness(bool serverSearch = true)
    {
        // Both callbacks capture `this`, so a harness has to stay at the address where it was
        // built.
        state = std::make_unique<PagedListState>(
            [this](
                int page, int size, QString query) { return loadFrom(pages, page, size, std::move(query)); },
            [this](PagedListState::LoadedPage& page) {
                // The downcast holds because loadFrom, the one loader given to this state, makes
                // nothing but Loaded pages.
                shown = static_cast<Loaded&>(page).records;
                ++taken;
            });
        state->setServerSearch(serverSearch);
        // One manual scheduler fills both roles, so a single advance() moves everything the state
        // measures or waits for.
        state->setTime(&time, &time);
    }
    // Every call answered at once from `count` numbers; a query keeps those containing it.
    void answerFrom(int count)
    {
        // An empty query is contained in every number and keeps them all. With a count of 42, "12"
        // keeps only 12, while "4" keeps 4, 14, 24, 34, 40, 41 and 42.
        pages.answerAtOnce = [count](int page, int size, const QString& query) {
            QList<int> matching;
            for (const int n : numbers(count)) {
                if (QString::number(n).contains(query))
                    matching.append(n);
            }
            return slicePage(matching, page, size);
        };
    }
};

} // namespace

class TestPagedListState : public QObject {
    Q_OBJECT

private slots:
    void firstLoad();
    void paging_data();
    void paging();
    void aNewPageSizeStartsAgainFromTheFirstPage();
    void searchWaitsForAPause_data();
    void searchWaitsForAPause();
    void enterSearchesAtOnce();
    void localSearchOnlyAsksForAFilter();
    void onlyTheLatestAnswerIsTaken();
    void aFailureKeepsThePageAndRetriesIt();
    void aStateGoneBeforeItsAnswerTakesNothing();
};

// No automatic answer is set, so call 0 stays open until the test answers it and the loading state
// can be seen in between.
void TestPagedListState::firstLoad()
{
    Harness h;
    QSignalSpy changed(h.state.get(), &PagedListState::changed);
    h.state->loadFirstPage();
    QVERIFY(h.state->isLoading());
    QCOMPARE(h.pages.calls.size(), 1);
    QCOMPARE(h.pages.calls[0].page, 0);
    QCOMPARE(h.pages.calls[0].size, 20);
    QCOMPARE(h.pages.calls[0].query, QString());

    // 42 numbers at 20 a page make three pages of 20, 20 and 2.
    h.pages.answer(0, slicePage(numbers(42), 0, 20));
    QVERIFY(!h.state->isLoading());
    QCOMPARE(h.shown.size(), 20);
    QCOMPARE(h.state->totalElements(), 42);
    QCOMPARE(h.state->totalPages(), 3);
    QCOMPARE(h.state->page(), 0);
    QCOMPARE(changed.size(), 2); // loading, then loaded
}

void TestPagedListState::paging_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("forward");
    QTest::addColumn<int>("shownPages");
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("next");
    // With no records there is still one page to show, and neither direction is open.
    QTest::newRow("none") << 0 << 0 << 1 << false << false;
    QTest::newRow("first of three") << 42 << 0 << 3 << false << true;
    QTest::newRow("middle") << 42 << 1 << 3 << true << true;
    QTest::newRow("last") << 42 << 2 << 3 << true << false;
    // Five presses over three pages: two move, the other three must do nothing, which leaves the
    // last page shown.
    QTest::newRow("past the last") << 42 << 5 << 3 << true << false;
}

void TestPagedListState::paging()
{
    QFETCH(int, records);
    QFETCH(int, forward);
    QFETCH(int, shownPages);
    QFETCH(bool, back);
    QFETCH(bool, next);
    Harness h;
    h.answerFrom(records);
    h.state->loadFirstPage();
    // Answers come at once, so each press finds the page before it already loaded.
    for (int i = 0; i < forward; ++i)
        h.state->nextPage();
    QCOMPARE(h.state->shownPageCount(), shownPages);
    QCOMPARE(h.state->page(), qMin(forward, shownPages - 1));
    // For 42 records and 5 presses this is 1 + min(5, 2) = 3 calls: the first load and two moves.
    QCOMPARE(h.pages.calls.size(), 1 + qMin(forward, shownPages - 1)); // nothing past the last page
    QCOMPARE(h.state->canGoBack(), back);
    QCOMPARE(h.state->canGoForward(), next);
    h.state->previousPage();
    // One step back from the page reached, stopping at 0: from page 2 to 1, and from page 0 to
    // itself.
    QCOMPARE(h.state->page(), qMax(0, qMin(forward, shownPages - 1) - 1));
}

void TestPagedListState::aNewPageSizeStartsAgainFromTheFirstPage()
{
    Harness h;
    h.answerFrom(200);
    h.state->loadFirstPage();
    h.state->nextPage();
    h.state->nextPage();
    // 200 records make 10 pages at size 20, with the third one shown here. At size 50 they make 4,
    // so keeping the old index would show other records.
    h.state->choosePageSize(50);
    QCOMPARE(h.pages.calls.last().page, 0);
    QCOMPARE(h.pages.calls.last().size, 50);
    QCOMPARE(h.state->shownPageCount(), 4);
    // Leaves page 0 first, so that the reload has a page to come back from.
    h.state->nextPage();
    h.state->reloadFirstPage();
    QCOMPARE(h.pages.calls.last().page, 0);
    QCOMPARE(h.pages.calls.last().size, 50); // the size stays
}

void TestPagedListState::searchWaitsForAPause_data()
{
    QTest::addColumn<int>("gapMs");
    // Counted from the last key. Keys 20 ms apart ask for a longer pause than keys 100 ms apart.
    QTest::addColumn<int>("waitMs");
    QTest::newRow("fast burst") << 20 << 450;
    QTest::newRow("steady typing") << 100 << 350;
}

void TestPagedListState::searchWaitsForAPause()
{
    QFETCH(int, gapMs);
    QFETCH(int, waitMs);
    Harness h;
    h.answerFrom(42);
    h.state->loadFirstPage();
    h.state->nextPage();
    QString typed;
    // The text grows as "1", "12", "12 ". At 100 ms a key the last change comes 200 ms after the
    // first, and the wait counts from that last one.
    for (const QChar c : QStringLiteral("12 ")) {
        typed += c;
        h.state->searchChanged(typed);
        h.time.advance(std::chrono::milliseconds(gapMs));
    }
    QVERIFY(h.state->isSearchWaiting());
    // The loop has already let `gapMs` pass after the last key. For the fast burst, 20 + (450 - 20
    // - 1) = 449 ms, one short of the pause, so the count is still the first load and the next
    // page.
    h.time.advance(std::chrono::milliseconds(waitMs - gapMs - 1));
    QCOMPARE(h.pages.calls.size(), 2);
    h.time.advance(1ms);
    QCOMPARE(h.pages.calls.size(), 3);
    QCOMPARE(h.pages.calls.last().query, QStringLiteral("12")); // trimmed
    QCOMPARE(h.pages.calls.last().page, 0);
    QCOMPARE(h.state->query(), QStringLiteral("12 ")); // as typed
    QCOMPARE(h.shown, QList<int> { 12 });
}

void TestPagedListState::enterSearchesAtOnce()
{
    Harness h;
    h.answerFrom(42);
    h.state->loadFirstPage();
    // Starts the wait that the submit has to cancel, otherwise the same search would be sent
    // twice.
    h.state->searchChanged(QStringLiteral("3"));
    h.state->searchSubmitted(QStringLiteral("3"));
    QCOMPARE(h.pages.calls.size(), 2);
    QCOMPARE(h.pages.calls.last().query, QStringLiteral("3"));
    QVERIFY(!h.state->isSearchWaiting());
    // Longer than either pause in searchWaitsForAPause, so a wait left behind would have fired by
    // now.
    h.time.advance(1s);
    QCOMPARE(h.pages.calls.size(), 2); // the wait was dropped
}

void TestPagedListState::localSearchOnlyAsksForAFilter()
{
    // With server search off, a text only emits queryChanged; the two calls counted below are the
    // first load and the next page.
    Harness h(false);
    h.answerFrom(42);
    QSignalSpy filter(h.state.get(), &PagedListState::queryChanged);
    h.state->loadFirstPage();
    h.state->nextPage();
    h.state->searchChanged(QStringLiteral("2"));
    QCOMPARE(filter.size(), 1); // at once, for the local filter
    h.time.advance(1s);
    h.state->searchSubmitted(QStringLiteral("25"));
    QCOMPARE(filter.size(), 2);
    QCOMPARE(h.pages.calls.size(), 2); // no request
    QCOMPARE(h.state->page(), 1); // the loaded page stays the one shown
    QVERIFY(h.state->isSearching());
}

// Three loads are left open and answered out of order. Only the newest may change the state,
// whether an older one succeeds or fails, and whether it comes before or after.
void TestPagedListState::onlyTheLatestAnswerIsTaken()
{
    Harness h;
    QSignalSpy failed(h.state.get(), &PagedListState::loadFailed);
    h.state->loadFirstPage(); // call 0
    h.state->choosePageSize(5); // call 1
    h.state->choosePageSize(10); // call 2
    // Dropping this answer must not end the loading, because call 2 is still open.
    h.pages.answer(1, slicePage(numbers(42), 0, 5)); // older, first
    QVERIFY(h.state->isLoading());
    QCOMPARE(h.taken, 0);
    h.pages.answer(2, slicePage(numbers(42), 0, 10));
    h.pages.fail(0, std::make_exception_ptr(std::runtime_error("late"))); // older, last
    QCOMPARE(h.taken, 1);
    QCOMPARE(h.shown.size(), 10);
    // 42 records at 10 a page, from call 2; the 5 a page of call 1 would have given 9.
    QCOMPARE(h.state->totalPages(), 5);
    QVERIFY(!h.state->error());
    QCOMPARE(failed.size(), 0);
}

void TestPagedListState::aFailureKeepsThePageAndRetriesIt()
{
    Harness h;
    QSignalSpy failed(h.state.get(), &PagedListState::loadFailed);
    h.state->loadFirstPage();
    h.pages.answer(0, slicePage(numbers(42), 0, 20));
    h.state->nextPage();
    // The page index moves only with a page that was taken, so after this failure the state still
    // describes page 0 and its 20 records.
    h.pages.fail(1, std::make_exception_ptr(std::runtime_error("Bad Gateway")));
    QCOMPARE(failed.size(), 1);
    QVERIFY(h.state->error());
    QVERIFY(!h.state->isLoading());
    QCOMPARE(h.state->page(), 0);
    QCOMPARE(h.state->totalElements(), 42);
    QCOMPARE(h.shown.size(), 20);

    h.state->retry();
    QVERIFY(!h.state->error());
    QCOMPARE(h.pages.calls.last().page, 0); // the page shown, not the one that failed
    // Call 0 was the first load, call 1 the failed page and call 2 the retry.
    h.pages.answer(2, slicePage(numbers(42), 0, 20));
    QVERIFY(!h.state->isLoading());
    QCOMPARE(h.taken, 2);
}

void TestPagedListState::aStateGoneBeforeItsAnswerTakesNothing()
{
    Harness h;
    h.state->loadFirstPage();
    // Leaves two things pending when the state goes: the open call 0 and a search wait.
    h.state->searchChanged(QStringLiteral("4"));
    h.state.reset();
    h.time.advance(1s); // the wait went with the state
    QCOMPARE(h.pages.calls.size(), 1);
    // The call outlives the state because `pages` belongs to the harness. Its answer must not
    // reach the taking callback, which would raise `taken`.
    h.pages.answer(0, slicePage(numbers(42), 0, 20));
    QCOMPARE(h.taken, 0);
}

QTEST_GUILESS_MAIN(TestPagedListState)
#include "test_paged_list_state.moc"
