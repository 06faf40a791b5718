/*
 * Checks that reading a server page by page ends for a known reason, however many pages are
 * announced. Server makes up the pages and logs the requests; walkPages hands their records to a
 * visitor and returns a PageWalkEnd, while findInPages looks for one record. The tests compare
 * that end, the number of requests and the French words meant for the user. Only a search that
 * came to the end of the pages may say that a record is absent.
 */
#include "common/paging/page_walk.h"
#include "support/await_task.h"

#include <QTest>

using namespace zantiro;
using namespace zantiro::test;

namespace {

struct Record {
    qint64 id = 0;
};

using Page = PaginatedResponse<Record>;

// A server whose pages hold `perPage` records each, numbered from `first(page)`, and announce
// `announced` pages; `first` gives -1 for an empty page.
struct Server {
    int announced = 1;
    int perPage = 2;
    // Page starts are 100 apart, so with two records a page the ids run 0, 1, 100, 101, 200, 201
    // and do not overlap.
    std::function<qint64(int page)> first = [](int page) { return qint64(page) * 100; };
    QList<int> asked;

    QCoro::Task<Page> read(int page)
    {
        asked.append(page);
        Page out;
        out.totalPages = announced;
        out.number = page;
        const qint64 from = first(page);
        // A negative start skips the loop and leaves the page empty, while the announced count
        // stays as it was.
        for (int i = 0; from >= 0 && i < perPage; ++i)
            out.content.append(Record { from + i });
        co_return out;
    }
};

} // namespace

// The one loop over a server's pages: it ends whatever the server announces.
class TestPageWalk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void endsAndSaysWhy_data();
    void endsAndSaysWhy();
    void aSearchThatGaveUpNeverSaysNotThere();
    void progressAndLeaving();
};

void TestPageWalk::endsAndSaysWhy_data()
{
    QTest::addColumn<int>("announced");
    QTest::addColumn<int>("emptyFrom"); // -1: never empty
    QTest::addColumn<int>("repeatFrom"); // -1: never repeated
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("timeMs");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("requests");
    // Taken from the default limits, so these rows follow a change of the default; the search test
    // below spells it out as 50.
    const int bound = PageWalkLimits {}.pages;
    QTest::newRow("the pages announced")
        << 3 << -1 << -1 << bound << 30'000 << int(PageWalkEnd::finished) << 3;
    QTest::newRow("an empty page before the last announced")
        << 1'000'000 << 2 << -1 << bound << 30'000 << int(PageWalkEnd::finished) << 3;
    QTest::newRow("a million pages, each new")
        << 1'000'000 << -1 << -1 << bound << 30'000 << int(PageWalkEnd::tooManyPages) << bound;
    // Page 1 starts at (1 - 1) % 1 * 100 = 0, the same records as page 0, so the walk ends on the
    // second request.
    QTest::newRow("the first page again")
        << 1'000'000 << -1 << 1 << bound << 30'000 << int(PageWalkEnd::repeatedPage) << 2;
    // Page 4 comes back as page 0 and not as page 3, so comparing with just the page before would
    // miss it.
    QTest::newRow("an older page again")
        << 1'000'000 << -1 << 4 << bound << 30'000 << int(PageWalkEnd::repeatedPage) << 5;
    QTest::newRow("a lower bound") << 1'000'000 << -1 << -1 << 3 << 30'000 << int(PageWalkEnd::tooManyPages)
                                   << 3;
    // A bound of no time: the first page only, then it gives up.
    QTest::newRow("out of time") << 1'000'000 << -1 << -1 << bound << 0 << int(PageWalkEnd::tooLong) << 1;
}

void TestPageWalk::endsAndSaysWhy()
{
    QFETCH(int, announced);
    QFETCH(int, emptyFrom);
    QFETCH(int, repeatFrom);
    QFETCH(int, limit);
    QFETCH(int, timeMs);
    QFETCH(int, end);
    QFETCH(int, requests);
    Server server;
    server.announced = announced;
    server.first = [=](int page) -> qint64 {
        if (emptyFrom >= 0 && page >= emptyFrom)
            return -1;
        // repeatFrom is also the divisor, so a row must not set it to 0; the rows use -1, 1 and 4.
        if (repeatFrom >= 0 && page >= repeatFrom)
            return (page - repeatFrom) % repeatFrom * 100;
        return qint64(page) * 100;
    };
    QList<qint64> seen;
    const PageWalkLimits limits { .pages = limit, .time = std::chrono::milliseconds(timeMs) };
    // The visitor returns false to go on reading, so here only the pages and the limits can end
    // the walk.
    const PageWalkEnd ended = awaitTask(walkPages<Record>([&server](int page) { return server.read(page); },
        [&seen](const Record& record) {
            seen.append(record.id);
            return false;
        },
        { .limits = limits }));
    QCOMPARE(int(ended), end);
    QCOMPARE(server.asked.size(), requests);
    // A repeated page still reaches the visitor: the row with the first page again sees 2 x 2 = 4
    // records in two requests. The empty page is the one request that brings none.
    QCOMPARE(seen.size(), requests * server.perPage - (emptyFrom >= 0 ? server.perPage : 0));
    // There are words for the user exactly when the walk gave up.
    QCOMPARE(pageWalkWords(ended, limits).isEmpty(), !gaveUp(ended));
}

void TestPageWalk::aSearchThatGaveUpNeverSaysNotThere()
{
    Server server;
    server.announced = 1'000'000;
    const auto read = [&server](int page) { return server.read(page); };
    // Found on the third page: read up to it.
    QCOMPARE(awaitTask(findInPages<Record>(read, [](const Record& r) { return r.id == 201; }))->id, 201);
    // 201 is the second record of page 2, and no page after it is asked for.
    QCOMPARE(server.asked.size(), 3);
    server.asked.clear();
    // Giving up throws an ApiError; nullopt is kept for pages that ended without the record, as in
    // the last check.
    try {
        awaitTask(findInPages<Record>(read, [](const Record& r) { return r.id == -5; }));
        QFAIL("a search past the bound said the record is not there");
    } catch (const ApiError& error) {
        QCOMPARE(error.toUserMessage(),
            QStringLiteral(
                "Le serveur annonce plus de 50 pages : la lecture s'est arrêtée là et la liste est "
                "incomplète. Affinez la recherche ou réessayez plus tard."));
    }
    QCOMPARE(server.asked.size(), 50);
    // Pages that end: not there.
    server.announced = 2;
    QCOMPARE(awaitTask(findInPages<Record>(read, [](const Record& r) { return r.id == -5; })), std::nullopt);
}

void TestPageWalk::progressAndLeaving()
{
    Server server;
    server.announced = 1'000'000;
    QStringList progress;
    int allowed = 3;
    // stillWanted turns false once three pages were asked for. It has to be asked before progress
    // is reported, or a line for page 4 would follow.
    const PageWalkEnd ended = awaitTask(walkPages<Record>([&server](int page) { return server.read(page); },
        [](const Record&) { return false; },
        { .progress = [&progress](int read,
                          int announced) { progress.append(pageWalkProgressWords(read, announced)); },
            .stillWanted = [&server, &allowed] { return server.asked.size() < allowed; } }));
    QCOMPARE(ended, PageWalkEnd::left);
    QCOMPARE(server.asked.size(), 3);
    // Nothing is reported before the first page. Progress gets the count already read and the
    // words name the next page: 2 read gives page 3. A total of 12 is written out below, the
    // million here is not.
    QCOMPARE(progress,
        (QStringList { QStringLiteral("Lecture de la page 2…"), QStringLiteral("Lecture de la page 3…") }));
    // Leaving is the caller's own choice and not giving up, so there is nothing to tell the user.
    QCOMPARE(pageWalkWords(ended), QString());
    QCOMPARE(pageWalkProgressWords(2, 12), QStringLiteral("Lecture de la page 3 sur 12…"));
}

QTEST_GUILESS_MAIN(TestPageWalk)
#include "test_page_walk.moc"
