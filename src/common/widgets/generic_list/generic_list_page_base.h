#pragma once

#include "common/widgets/generic_list/generic_list_layouts.h"
#include "common/widgets/generic_list/generic_list_types.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace zantiro {

class AppEmptyState;
class AppErrorState;
class AppLoadingState;
class Clock;
class ElidedLabel;
class FlowLayout;
class ScheduledCall;
class Scheduler;
class SurfaceCard;

// The parameters of the list page that do not depend on the record type.
struct GenericListOptions {
    QString title;
    QString subtitle; // empty or blank for none
    QList<QWidget*> headerActions; // the page takes them
    bool hasActiveFilters = false;
    std::function<void()> onOpenFilters;
    QWidget* inlineFilters = nullptr; // the page takes it
    QList<QWidget*> filterChips; // the page takes them
    QStringList columns;
    QList<GenericListColumnPriority> columnPriorities;
    std::function<void()> onAdd;
    int reloadKey = 0;
    bool serverSearch = false;
    bool canView = false;
    bool hasActions = false;
    Scheduler* scheduler = nullptr; // null: real timers
    Clock* clock = nullptr; // null: the system clock
};

// The list screen without its record type: paging and search state, loading, header, search card,
// body and paging bar. GenericListPage<T> puts the records and the caller's functions on top.
class GenericListPageBase : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFirstPageSize = 20;
    static constexpr std::array<int, 4> kPageSizes { 5, 10, 20, 50 };

    ~GenericListPageBase() override;

    int page() const { return m_page; }
    int pageSize() const { return m_size; }
    int totalPages() const { return m_totalPages; }
    qint64 totalElements() const { return m_totalElements; }
    bool isLoading() const { return m_loading; }
    bool hasError() const { return m_error != nullptr; }
    QString query() const { return m_query; }
    GenericListLayoutMode layoutMode() const { return m_mode; }
    int visibleRecordCount() const { return int(m_visible.size()); }
    // The layout showing the records; null while the body shows a state view.
    GenericListLayoutView* shownLayout() const;

    // Another value reloads the first page, with the current size and query.
    void setReloadKey(int key);
    int reloadKey() const { return m_options.reloadKey; }

protected:
    // A loaded page, its records kept by the typed page.
    struct LoadedPage {
        virtual ~LoadedPage() = default;
        int totalPages = 0;
        qint64 totalElements = 0;
    };

    GenericListPageBase(GenericListOptions options, QWidget* parent);

    // The first load of page 0, size 20.
    void loadFirstPage();
    // The caller rebuilt the page with new parameters: redrawn with them; a new reload key reloads.
    void applyOptions(GenericListOptions options);

    virtual QCoro::Task<std::unique_ptr<LoadedPage>> requestPage(int page, int size, QString query) = 0;
    virtual void takeRecords(LoadedPage& page) = 0;
    virtual int recordCount() const = 0;
    virtual bool matchesLocally(int index, const QString& query) const = 0;
    virtual GenericListRow rowOf(int index) const = 0;

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class VisibleRows;

    QCoro::Task<> _loadPage(int page, int size);
    void startLoad(int page, int size);
    void _onSearchChanged(const QString& text);
    void _onSearchSubmitted(const QString& text);
    void _runSearchNow();
    void searchWaitEnded();
    void choosePageSize(int size);

    void buildHeader();
    void buildSearchCard();
    void buildBody();
    void buildPagingBar();
    void adoptCallerWidgets(const GenericListOptions& previous);
    // The records or the way they are drawn changed.
    void recordsChanged();
    void placeForMode();
    void redraw();
    void redrawTexts();
    void redrawBody();
    void refilter();

    GenericListOptions m_options;
    Scheduler* m_scheduler;
    Clock* m_clock;

    int m_page = 0;
    int m_size = kFirstPageSize;
    int m_totalPages = 0;
    qint64 m_totalElements = 0;
    bool m_loading = true;
    QString m_query;
    std::shared_ptr<ScheduledCall> m_debounce;
    std::optional<qint64> m_lastKeystrokeAt;
    std::exception_ptr m_error;
    quint64 m_loadGeneration = 0; // only the answer of the latest load is taken
    QList<int> m_visible; // indexes of the records shown
    GenericListLayoutMode m_mode = GenericListLayoutMode::expanded;
    quint64 m_rowsVersion = 1;
    std::array<quint64, 3> m_drawnVersion {}; // per layout mode

    QGridLayout* m_headerGrid = nullptr;
    QWidget* m_titleBlock = nullptr;
    ElidedLabel* m_title = nullptr;
    ElidedLabel* m_subtitle = nullptr;
    QWidget* m_headerActions = nullptr;
    FlowLayout* m_headerActionsFlow = nullptr;
    QPushButton* m_addButton = nullptr;

    SurfaceCard* m_searchCard = nullptr;
    QHBoxLayout* m_searchRow = nullptr;
    QLineEdit* m_search = nullptr;
    QAction* m_clearAction = nullptr;
    QScrollArea* m_inlineScroll = nullptr;
    QPushButton* m_filtersButton = nullptr;
    QWidget* m_filtersDot = nullptr;
    QWidget* m_chips = nullptr;
    FlowLayout* m_chipsFlow = nullptr;

    QProgressBar* m_progress = nullptr;
    QStackedWidget* m_bodyStack = nullptr;
    QWidget* m_veil = nullptr;
    AppLoadingState* m_loadingView = nullptr;
    AppErrorState* m_errorView = nullptr;
    AppEmptyState* m_noResultView = nullptr;
    AppEmptyState* m_noDataView = nullptr;
    std::array<GenericListLayoutView*, 3> m_layouts {};

    QHBoxLayout* m_barLayout = nullptr;
    ElidedLabel* m_totalText = nullptr;
    QComboBox* m_sizeChoice = nullptr;
    QToolButton* m_previous = nullptr;
    ElidedLabel* m_pageText = nullptr;
    QToolButton* m_next = nullptr;
};

} // namespace zantiro
