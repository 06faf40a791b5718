#pragma once

#include "common/paging/paged_list_state.h"
#include "common/widgets/generic_list/generic_list_layouts.h"
#include "common/widgets/generic_list/generic_list_types.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QProgressBar;
class QStackedWidget;

namespace zantiro {

class AppEmptyState;
class AppErrorState;
class AppLoadingState;
class Clock;
class GenericListHeader;
class GenericListPagingBar;
class GenericListSearchCard;
class Scheduler;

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

// The list screen without its record type: the widgets over the paging and search state (header,
// search card, body and paging bar). GenericListPage<T> puts the records and the caller's
// functions on top.
class GenericListPageBase : public QWidget {
    Q_OBJECT

public:
    ~GenericListPageBase() override;

    int page() const { return m_state.page(); }
    int pageSize() const { return m_state.pageSize(); }
    int totalPages() const { return m_state.totalPages(); }
    qint64 totalElements() const { return m_state.totalElements(); }
    bool isLoading() const { return m_state.isLoading(); }
    bool hasError() const { return m_state.error() != nullptr; }
    QString query() const { return m_state.query(); }
    GenericListLayoutMode layoutMode() const { return m_mode; }
    int visibleRecordCount() const { return int(m_visible.size()); }
    // The layout showing the records; null while the body shows a state view.
    GenericListLayoutView* shownLayout() const;

    // The keyboard on the rows' first stop (the first row's "⋮"), or, with no row shown, on what
    // the body shows instead (a retry), else the search field: for a page that made its list anew
    // while the keyboard was in the old one.
    void takeKeyboard();

    // Another value reloads the first page, with the current size and query.
    void setReloadKey(int key);
    int reloadKey() const { return m_options.reloadKey; }

protected:
    using LoadedPage = PagedListState::LoadedPage;

    GenericListPageBase(GenericListOptions options, QWidget* parent);

    // The first load of page 0, size 20.
    void loadFirstPage();
    // The caller rebuilt the page with new parameters: redrawn with them; a new reload key reloads.
    void applyOptions(GenericListOptions options);

    virtual QCoro::Task<std::unique_ptr<LoadedPage>> requestPage(int page, int size, QString query) = 0;
    virtual void takeRecords(LoadedPage& page) = 0;
    virtual int recordCount() const = 0;
    // An empty query matches every record.
    virtual bool matchesLocally(int index, const QString& query) const = 0;
    virtual GenericListRow rowOf(int index) const = 0;

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class VisibleRows;

    QWidget* buildBody();
    void adoptCallerWidgets(const GenericListOptions& previous);
    // The records or the way they are drawn changed.
    void recordsChanged();
    void placeForMode();
    void redraw();
    void redrawTexts();
    void redrawBody();
    void showBody(QWidget* shown);
    // The first stop of the first row (its "⋮"), null with no row shown.
    QWidget* firstRowStop() const;
    void refilter();
    GenericListLayoutView* layoutFor(GenericListLayoutMode mode);

    GenericListOptions m_options;
    PagedListState m_state;
    std::unique_ptr<VisibleRows> m_rows;
    QList<int> m_visible; // indexes of the records shown
    GenericListLayoutMode m_mode = GenericListLayoutMode::expanded;
    quint64 m_rowsVersion = 1;
    std::array<quint64, 3> m_drawnVersion {}; // per layout mode

    GenericListHeader* m_header = nullptr;
    GenericListSearchCard* m_searchCard = nullptr;
    QProgressBar* m_progress = nullptr;
    QStackedWidget* m_bodyStack = nullptr;
    // The keyboard given to the list while it loaded: it goes to what the body shows once loaded.
    bool m_keyboardWaits = false;
    QWidget* m_veil = nullptr;
    AppLoadingState* m_loadingView = nullptr;
    AppErrorState* m_errorView = nullptr;
    AppEmptyState* m_noResultView = nullptr;
    AppEmptyState* m_noDataView = nullptr;
    std::array<GenericListLayoutView*, 3> m_layouts {};
    GenericListPagingBar* m_pagingBar = nullptr;
};

} // namespace zantiro
