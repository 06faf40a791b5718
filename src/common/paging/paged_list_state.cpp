#include "common/paging/paged_list_state.h"

#include "core/platform/clock.h"
#include "core/state/async_value.h"

#include <QDebug>
#include <QPointer>

namespace zantiro {

namespace {

Scheduler& defaultScheduler()
{
    static TimerScheduler scheduler;
    return scheduler;
}

Clock& defaultClock()
{
    static SystemClock clock;
    return clock;
}

} // namespace

PagedListState::PagedListState(Loader loader, Taker taker, QObject* parent)
    : QObject(parent)
    , m_loader(std::move(loader))
    , m_taker(std::move(taker))
    , m_scheduler(&defaultScheduler())
    , m_clock(&defaultClock())
{
}

PagedListState::~PagedListState() { cancelSearchWait(); }

void PagedListState::setTime(Scheduler* scheduler, Clock* clock)
{
    m_scheduler = scheduler ? scheduler : &defaultScheduler();
    m_clock = clock ? clock : &defaultClock();
}

bool PagedListState::isSearchWaiting() const { return m_debounce && m_debounce->isActive(); }

void PagedListState::load(int page, int size)
{
    runLoad(page, size); // runs on by itself; it checks that the state still exists
}

QCoro::Task<> PagedListState::runLoad(int page, int size)
{
    const quint64 ticket = ++m_latestLoad;
    m_loading = true;
    m_error = nullptr;
    emit changed();

    QPointer<PagedListState> self = this;
    std::unique_ptr<LoadedPage> loaded;
    std::exception_ptr error;
    try {
        QCoro::Task<std::unique_ptr<LoadedPage>> pending = m_loader(page, size, m_query.trimmed());
        loaded = co_await pending;
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        qWarning().noquote() << QStringLiteral("GenericListPage load failed: ") + exceptionMessage(error);
    // Closed meanwhile, or a newer load started: its answer is the one to show, whichever comes first.
    if (!self || ticket != m_latestLoad)
        co_return;
    m_loading = false;
    if (error) {
        m_error = error;
        emit changed();
        emit loadFailed();
        co_return;
    }
    m_totalPages = loaded->totalPages;
    m_totalElements = loaded->totalElements;
    m_page = page;
    m_taker(*loaded);
    emit changed();
}

void PagedListState::reloadFirstPage()
{
    m_page = 0;
    load(0, m_size);
}

void PagedListState::previousPage()
{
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
    const bool burst = m_lastKeystrokeAt && now - *m_lastKeystrokeAt < kBurstGap.count();
    m_lastKeystrokeAt = now;
    m_debounce = m_scheduler->schedule(burst ? kBurstSearchWait : kSearchWait, this, [this] { searchWaitEnded(); });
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
    m_lastKeystrokeAt.reset();
    if (m_serverSearch)
        reloadFirstPage();
    else
        emit changed();
}

} // namespace zantiro
