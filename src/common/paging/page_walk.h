#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/api_error.h"

#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace zantiro {

// How far a walk over a list's pages goes before it gives up: a server's count of pages is only
// its word, and a lying or broken one would keep it asking for ever.
struct PageWalkLimits {
    int pages = 50;
    std::chrono::milliseconds time = std::chrono::seconds(30);
};

enum class PageWalkEnd {
    finished, // the last page was read, or an empty one
    found, // the visitor took a record
    tooManyPages,
    tooLong,
    repeatedPage, // a page held only records already read
    left, // the one who asked no longer wants it
};

struct PageWalkOptions {
    PageWalkLimits limits {};
    // After each page: the pages read and the count the server announces.
    std::function<void(int read, int announced)> progress {};
    // Asked before and after each page: false ends the walk (the page was left).
    std::function<bool()> stillWanted {};
};

// Whether the walk stopped before it could say a record is not there.
inline bool gaveUp(PageWalkEnd end)
{
    return end == PageWalkEnd::tooManyPages || end == PageWalkEnd::tooLong
        || end == PageWalkEnd::repeatedPage;
}

// What made a walk give up, in words for the page; empty when it did not.
QString pageWalkWords(PageWalkEnd end, const PageWalkLimits& limits = {});
// The failure of a search that gave up, in those words: the record may be on a page not read.
ApiError pageWalkError(PageWalkEnd end, const PageWalkLimits& limits = {});
// "Lecture de la page 3 sur 12…", the page count said only when it is believable.
QString pageWalkProgressWords(int read, int announced, const PageWalkLimits& limits = {});

namespace paging {

template <class T> std::optional<qint64> recordId(const T& record)
{
    if constexpr (requires { record.id.has_value(); })
        return record.id ? std::optional<qint64>(qint64(*record.id)) : std::nullopt;
    else
        return qint64(record.id);
}

} // namespace paging

// Reads the pages of a list from the first, `read(page)` giving each, and hands every record to
// `visit`, which returns true to take it (the walk then ends as found). Ends on the last page the
// server announces, on an empty page, on a page of records already read, past the limits, or when
// the asker left. The one loop over pages of the app: a page count is never trusted alone.
template <class T>
QCoro::Task<PageWalkEnd> walkPages(std::function<QCoro::Task<PaginatedResponse<T>>(int page)> read,
    std::function<bool(const T&)> visit, PageWalkOptions options = {})
{
    QElapsedTimer clock;
    clock.start();
    QSet<qint64> seen;
    const auto wanted = [&options] { return !options.stillWanted || options.stillWanted(); };
    for (int page = 0;; ++page) {
        if (!wanted())
            co_return PageWalkEnd::left;
        if (page >= options.limits.pages)
            co_return PageWalkEnd::tooManyPages;
        if (page > 0 && clock.elapsed() >= options.limits.time.count())
            co_return PageWalkEnd::tooLong;
        QCoro::Task<PaginatedResponse<T>> reading = read(page);
        const PaginatedResponse<T> found = co_await reading;
        if (!wanted())
            co_return PageWalkEnd::left;
        bool fresh = false;
        for (const T& record : found.content) {
            if (visit(record))
                co_return PageWalkEnd::found;
            const std::optional<qint64> id = paging::recordId(record);
            if (!id || !seen.contains(*id)) {
                fresh = true;
                if (id)
                    seen.insert(*id);
            }
        }
        if (options.progress)
            options.progress(page + 1, found.totalPages);
        // The server's count of pages says when they end (it may hold fewer per page than asked).
        if (found.content.isEmpty() || page + 1 >= found.totalPages)
            co_return PageWalkEnd::finished;
        if (!fresh)
            co_return PageWalkEnd::repeatedPage;
    }
}

// The first record `match` takes, read page after page; none when the pages ended without it.
// Throws pageWalkError when the walk gave up, so that "not there" is never said of a record on a
// page not read.
template <class T>
QCoro::Task<std::optional<T>> findInPages(std::function<QCoro::Task<PaginatedResponse<T>>(int page)> read,
    std::function<bool(const T&)> match, PageWalkOptions options = {})
{
    std::optional<T> found;
    // Named: GCC 12 destroys temporaries of a co_await expression twice.
    QCoro::Task<PageWalkEnd> walking = walkPages<T>(
        std::move(read),
        [&found, &match](const T& record) {
            if (!match(record))
                return false;
            found = record;
            return true;
        },
        options);
    const PageWalkEnd end = co_await walking;
    if (gaveUp(end))
        throw pageWalkError(end, options.limits);
    co_return found;
}

} // namespace zantiro
