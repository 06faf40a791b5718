#pragma once

#include "common/paging/paginated_response.h"
#include "common/widgets/generic_list/generic_list_page_base.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

namespace zantiro {

// The list screen of one kind of record: the caller gives the loaders, the columns and cell values
// of a record, and the optional actions and filter controls; the page pages, searches (on the
// server when searchPage is given, else in the loaded records) and draws them by width.
template <class T> class GenericListPage final : public GenericListPageBase {
public:
    using Page = PaginatedResponse<T>;

    struct Params {
        QString title {};
        QString subtitle {};
        QList<QWidget*> headerActions {};
        bool hasActiveFilters = false;
        std::function<void()> onOpenFilters {};
        QWidget* inlineFilters = nullptr;
        QList<QWidget*> filterChips {};
        std::function<QCoro::Task<Page>(int page, int size)> fetchPage {};
        // Receives the query trimmed of blanks.
        std::function<QCoro::Task<Page>(int page, int size, QString query)> searchPage {};
        QStringList columns {};
        std::function<QList<GenericListCell>(const T&)> rowCells {};
        QList<GenericListColumnPriority> columnPriorities {};
        std::function<QString(const T&)> searchTextOf {};
        std::function<bool(const T&)> clientFilter {};
        std::function<void(const T&)> onEdit {};
        std::function<void(const T&)> onDelete {};
        std::function<void()> onAdd {};
        int reloadKey = 0;
        // A control of the caller's own for the row, or null for the edit and delete buttons.
        std::function<QWidget*(QWidget* context, const T&)> rowActionsBuilder {};
        std::function<void(const T&)> onView {};
        // Each page of records as it lands, before it is drawn: what the page learns from the list
        // (an outcome left unknown that the records now show).
        std::function<void(const QList<T>&)> onRecords {};
        Scheduler* scheduler = nullptr;
        Clock* clock = nullptr;
    };

    explicit GenericListPage(Params params, QWidget* parent = nullptr)
        : GenericListPageBase(optionsOf(params), parent)
        , m_params(std::move(params))
    {
        loadFirstPage();
    }

    // The caller rebuilt the page: the new parameters are used from now on; only a new reload key
    // starts a load.
    void setParams(Params params)
    {
        GenericListOptions options = optionsOf(params);
        m_params = std::move(params);
        applyOptions(std::move(options));
    }

    const QList<T>& items() const { return m_items; }

protected:
    QCoro::Task<std::unique_ptr<LoadedPage>> requestPage(int page, int size, QString query) override
    {
        // Copies: the page may go while the answer is awaited.
        const auto search = m_params.searchPage;
        const auto fetch = m_params.fetchPage;
        QCoro::Task<Page> pending = search ? search(page, size, query) : fetch(page, size);
        Page received = co_await pending;
        auto loaded = std::make_unique<Loaded>();
        loaded->totalPages = received.totalPages;
        loaded->totalElements = received.totalElements;
        loaded->records = std::move(received.content);
        co_return loaded;
    }

    void takeRecords(LoadedPage& page) override
    {
        m_items = std::move(static_cast<Loaded&>(page).records);
        if (m_params.onRecords)
            m_params.onRecords(m_items);
    }

    int recordCount() const override { return int(m_items.size()); }

    bool matchesLocally(int index, const QString& query) const override
    {
        const T& record = m_items.at(index);
        if (!query.isEmpty() && m_params.searchTextOf
            && !m_params.searchTextOf(record).toLower().contains(query.toLower()))
            return false;
        return !m_params.clientFilter || m_params.clientFilter(record);
    }

    GenericListRow rowOf(int index) const override
    {
        const T& record = m_items.at(index);
        GenericListRow row;
        if (m_params.rowCells)
            row.cells = m_params.rowCells(record);
        if (const auto build = m_params.rowActionsBuilder)
            row.ownActions = [build, record](QWidget* parent) { return build(parent, record); };
        row.onEdit = bound(m_params.onEdit, record);
        row.onDelete = bound(m_params.onDelete, record);
        row.onView = bound(m_params.onView, record);
        return row;
    }

private:
    struct Loaded final : LoadedPage {
        QList<T> records;
    };

    static GenericListOptions optionsOf(const Params& p)
    {
        GenericListOptions options;
        options.title = p.title;
        options.subtitle = p.subtitle;
        options.headerActions = p.headerActions;
        options.hasActiveFilters = p.hasActiveFilters;
        options.onOpenFilters = p.onOpenFilters;
        options.inlineFilters = p.inlineFilters;
        options.filterChips = p.filterChips;
        options.columns = p.columns;
        options.columnPriorities = p.columnPriorities;
        options.onAdd = p.onAdd;
        options.reloadKey = p.reloadKey;
        options.serverSearch = static_cast<bool>(p.searchPage);
        options.canView = static_cast<bool>(p.onView);
        options.hasActions = p.rowActionsBuilder || p.onEdit || p.onDelete;
        options.scheduler = p.scheduler;
        options.clock = p.clock;
        return options;
    }

    static std::function<void()> bound(const std::function<void(const T&)>& action, const T& record)
    {
        if (!action)
            return {};
        return [action, record] { action(record); };
    }

    Params m_params;
    QList<T> m_items;
};

} // namespace zantiro
