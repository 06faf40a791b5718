#pragma once

#include "common/paging/paginated_response.h"
#include "core/async/widget_task.h"
#include "core/state/async_value.h"
#include "core/state/providers.h"
#include "core/state/state_notifier.h"
#include "features/inventory/public/inventory.h"

#include <QCoroTask>
#include <QStringList>

#include <memory>
#include <optional>

namespace zantiro {

class SearchInventories;

// One page of a warehouse's counts, filtered by status, for the list page. Every load first goes
// back to the plain loading state; when loads overlap, only the one started last sets the state,
// so the list never shows a warehouse or a filter it no longer works on.
class InventoryListController final : public StateNotifier<AsyncValue<PaginatedResponse<Inventory>>> {
public:
    using Page = PaginatedResponse<Inventory>;
    using State = AsyncValue<Page>;

    // Starts loading page 0 of warehouse 1, every status, at once.
    explicit InventoryListController(std::shared_ptr<SearchInventories> search);

    int page() const { return m_page; }
    qint64 warehouseId() const { return m_warehouseId; }
    const std::optional<QStringList>& statuses() const { return m_statuses; }
    void setWarehouseId(qint64 warehouseId) { m_warehouseId = warehouseId; }
    // None or empty: every status.
    void setStatuses(std::optional<QStringList> statuses) { m_statuses = std::move(statuses); }

    // Page p (the current page without one); a failure is the error state, never raised.
    QCoro::Task<> loadPage(std::optional<int> p = std::nullopt);

private:
    std::shared_ptr<SearchInventories> m_search;
    int m_page = 0;
    qint64 m_warehouseId = 1;
    std::optional<QStringList> m_statuses;
    LatestAnswer m_loads;
};

// Lives while the list page watches it; ends with the user's session.
extern const StateNotifierProvider<InventoryListController> inventoryListControllerProvider;

} // namespace zantiro
