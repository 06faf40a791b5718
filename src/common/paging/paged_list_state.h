#pragma once

#include "core/async/widget_task.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <array>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace zantiro {

class Clock;
class ScheduledCall;
class Scheduler;
class SystemClock;
class TimerScheduler;

// The paging and search state of a list screen, without its widgets: the page shown and its
// counts, the loading flag and the last failure, the query and the pause after typing. Pages come
// from the loader; when loads overlap, only the answer of the latest one is taken.
class PagedListState : public QObject {
    Q_OBJECT

public:
    static constexpr int kFirstPageSize = 20;
    static constexpr std::array<int, 4> kPageSizes { 5, 10, 20, 50 };
    static constexpr std::chrono::milliseconds kSearchWait { 350 };
    // Keystrokes closer than kBurstGap make a longer pause.
    static constexpr std::chrono::milliseconds kBurstSearchWait { 450 };
    static constexpr std::chrono::milliseconds kBurstGap { 40 };

    // A loaded page; its records stay with the owner of the loader.
    struct LoadedPage {
        virtual ~LoadedPage() = default;
        int totalPages = 0;
        qint64 totalElements = 0;
    };
    // Receives the query trimmed of blanks.
    using Loader = std::function<QCoro::Task<std::unique_ptr<LoadedPage>>(int page, int size, QString query)>;
    // Takes the records of the page that is now shown.
    using Taker = std::function<void(LoadedPage&)>;

    // Real timers and the system clock of its own until setTime gives others.
    PagedListState(Loader loader, Taker taker, QObject* parent = nullptr);
    ~PagedListState() override;

    void setServerSearch(bool serverSearch) { m_serverSearch = serverSearch; }
    bool isServerSearch() const { return m_serverSearch; }
    // Not owned; null: real timers, the system clock.
    void setTime(Scheduler* scheduler, Clock* clock);

    int page() const { return m_page; }
    int pageSize() const { return m_size; }
    int totalPages() const { return m_totalPages; }
    qint64 totalElements() const { return m_totalElements; }
    // The page count the bar shows: never below one.
    int shownPageCount() const { return qMax(1, m_totalPages); }
    bool isLoading() const { return m_loading; }
    std::exception_ptr error() const { return m_error; }
    QString query() const { return m_query; }
    // A query of blanks counts as none.
    bool isSearching() const { return !m_query.trimmed().isEmpty(); }
    bool isSearchWaiting() const;
    bool canGoBack() const { return m_page >= 1; }
    bool canGoForward() const { return m_page < m_totalPages - 1; }

    // Loads one page, with the current query in server search mode.
    void load(int page, int size);
    void loadFirstPage() { load(0, kFirstPageSize); }
    void reloadFirstPage();
    void retry() { load(m_page, m_size); }
    void previousPage();
    void nextPage();
    void choosePageSize(int size);

    // Each change of the search text: the local filter follows at once, the search waits for a
    // pause in typing.
    void searchChanged(const QString& text);
    // Enter in the search field.
    void searchSubmitted(const QString& text);
    void runSearchNow();

signals:
    // Anything the screen shows changed.
    void changed();
    // The query changed: the local filter has to run again.
    void queryChanged();
    // A load failed; the state holds the error.
    void loadFailed();

private:
    void showPage(int page, std::unique_ptr<LoadedPage> loaded);
    void showFailure(const std::exception_ptr& error);
    void searchWaitEnded();
    void cancelSearchWait();

    Loader m_loader;
    Taker m_taker;
    std::unique_ptr<TimerScheduler> m_ownTimers;
    std::unique_ptr<SystemClock> m_ownClock;
    Scheduler* m_scheduler = nullptr;
    Clock* m_clock = nullptr;
    bool m_serverSearch = false;

    int m_page = 0;
    int m_size = kFirstPageSize;
    int m_totalPages = 0;
    qint64 m_totalElements = 0;
    bool m_loading = true;
    QString m_query;
    std::shared_ptr<ScheduledCall> m_debounce;
    std::optional<qint64> m_lastKeystrokeAt;
    std::exception_ptr m_error;
    LatestAnswer m_load; // only the answer of the latest load is taken, and only while this lives
};

} // namespace zantiro
