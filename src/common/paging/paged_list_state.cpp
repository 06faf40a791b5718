/*
 * Drives a paged, searchable list: user actions end in load(), which starts a request through the
 * loader and hands its outcome to showPage or showFailure. Typing is debounced by a scheduled call
 * that each keystroke replaces. In server search mode the end of the pause reloads the first page;
 * otherwise queryChanged tells the local filter to run at once.
 */
#include "common/paging/paged_list_state.h"

#include "core/platform/clock.h"
#include "core/state/async_value.h"

#include <QDebug>

namespace zantiro {

PagedListState::PagedListState(Loader loader, Taker taker, QObject* parent)
    : QObject(parent)
    , m_loader(std::move(loader))
    , m_taker(std::move(taker))
{
    // Sets both pointers before any use, as searchChanged dereferences them unchecked.
    setTime(nullptr, nullptr);
}

PagedListState::~PagedListState() { cancelSearchWait(); }

void PagedListState::setTime(Scheduler* scheduler, Clock* clock)
{
    // Own timers and clock are made on first need and then kept, so a later null finds them again.
    if (!scheduler && !m_ownTimers)
        m_ownTimers = std::make_unique<TimerScheduler>();
    if (!clock && !m_ownClock)
        m_ownClock = std::make_unique<SystemClock>();
    m_scheduler = scheduler ? scheduler : m_ownTimers.get();
    m_clock = clock ? clock : m_ownClock.get();
}

bool PagedListState::isSearchWaiting() const { return m_debounce && m_debounce->isActive(); }

namespace {

// Every failure is written to the console, also one whose answer is no longer wanted.
QCoro::Task<std::unique_ptr<PagedListState::LoadedPage>> request(
    PagedListState::Loader loader, int page, int size, QString query)
{
    // The parameters are taken by value so that the coroutine's frame holds its own loader and
    // query across the wait. The co_await stays inside the try, or a failure during the wait would
    // go unlogged.
    try {
        QCoro::Task<std::unique_ptr<PagedListState::LoadedPage>> pending
            = loader(page, size, std::move(query));
        co_return co_await pending;
    } catch (...) {
        qWarning().noquote() << QStringLiteral("GenericListPage load failed: ")
                + exceptionMessage(std::current_exception());
        // Rethrown so that the failure still reaches whoever awaits the request.
        throw;
    }
}

} // namespace

void PagedListState::load(int page, int size)
{
    m_loading = true;
    m_error = nullptr;
    emit changed();
    // A newer load, or the end of this state, silences this one, whichever answer comes first.
    m_load.start(
        this, request(m_loader, page, size, m_query.trimmed()),
        [this, page](std::unique_ptr<LoadedPage> loaded) { showPage(page, std::move(loaded)); },
        [this](const std::exception_ptr& error) { showFailure(error); });
}

void PagedListState::showPage(int page, std::unique_ptr<LoadedPage> loaded)
{
    m_loading = false;
    m_totalPages = loaded->totalPages;
    m_totalElements = loaded->totalElements;
    // The page number moves only once its answer is here, and the taker gets the records before
    // changed() makes the screen redraw.
    m_page = page;
    m_taker(*loaded);
    emit changed();
}

void PagedListState::showFailure(const std::exception_ptr& error)
{
    m_loading = false;
    // Page number and counts are left as they were, beside the error.
    m_error = error;
    emit changed();
    emit loadFailed();
}

void PagedListState::reloadFirstPage()
{
    // Set before load(), whose changed() then already shows the first page as current.
    m_page = 0;
    load(0, m_size);
}

void PagedListState::previousPage()
{
    // Until an answer arrives m_page stays put: two quick calls from page 3 both ask for page 2.
    if (canGoBack())
        load(m_page - 1, m_size);
}

void PagedListState::nextPage()
{
    if (canGoForward())
        load(m_page + 1, m_size);
}

void PagedListState::choosePageSize(int size)
{
    m_size = size;
    m_page = 0;
    emit changed();
    load(0, size);
}

void PagedListState::cancelSearchWait()
{
    if (m_debounce)
        m_debounce->cancel();
}

void PagedListState::searchChanged(const QString& text)
{
    cancelSearchWait();
    m_query = text;
    const qint64 now = m_clock->now().toMSecsSinceEpoch();
    // Keystrokes at 1000 and 1030 ms are 30 apart, under 40, so the wait is 450 ms; at 1000 and
    // 1100 it is 350.
    const bool burst = m_lastKeystrokeAt && now - *m_lastKeystrokeAt < kBurstGap.count();
    m_lastKeystrokeAt = now;
    m_debounce
        = m_scheduler->schedule(burst ? kBurstSearchWait : kSearchWait, this, [this] { searchWaitEnded(); });
    if (!m_serverSearch)
        emit queryChanged();
    emit changed();
}

void PagedListState::searchWaitEnded()
{
    m_lastKeystrokeAt.reset();
    // The local filter has followed every keystroke; the loaded page stays the one shown.
    if (m_serverSearch)
        reloadFirstPage();
}

void PagedListState::searchSubmitted(const QString& text)
{
    // Unchanged text sends no queryChanged, but the search below still runs.
    if (text != m_query) {
        m_query = text;
        if (!m_serverSearch)
            emit queryChanged();
    }
    runSearchNow();
}

void PagedListState::runSearchNow()
{
    cancelSearchWait();
    // Forgetting the last keystroke keeps typing right after this search from counting as a burst.
    m_lastKeystrokeAt.reset();
    if (m_serverSearch)
        reloadFirstPage();
    else
        emit changed();
}

} // namespace zantiro
