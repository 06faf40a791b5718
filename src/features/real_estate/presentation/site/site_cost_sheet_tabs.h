/*
 * Two tabs that list a project's site costs and open the forms that add to them. Each subscribes
 * to a list controller and rebuilds its rows from the published state. The services tab also
 * remembers which payment histories are open, so that a rebuild does not close them.
 */
#pragma once

#include "common/paging/paginated_response.h"
#include "core/state/async_value.h"
#include "core/state/provider_base.h"
#include "features/real_estate/domain/real_estate_site_costs.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace zantiro {

class ProviderContainer;
class ServiceExpenseTile;

// The sheet's services tab: "Nouvelle prestation" and one tile per expense of the list holder.
class ServiceExpensesSheetTab : public QWidget {
    Q_OBJECT

public:
    ServiceExpensesSheetTab(ProviderContainer& container, qint64 projectId, std::function<void()> onChanged,
        QWidget* parent = nullptr);
    ~ServiceExpensesSheetTab() override;

    QList<ServiceExpenseTile*> tiles() const;
    QCoro::Task<> openAddServiceExpense();

private:
    void showState(const AsyncValue<PaginatedResponse<RealEstateProjectServiceExpense>>& state);

    ProviderContainer& m_container;
    qint64 m_projectId;
    std::function<void()> m_onChanged;
    QVBoxLayout* m_list = nullptr;
    // Ids of the expenses whose history is expanded; outlives the tiles, which are replaced with
    // each new list.
    QSet<qint64> m_openHistories;
    // Declared last, so it is released before the members its callback uses.
    std::unique_ptr<ProviderSubscription> m_subscription;
};

// The sheet's site-stock tab: "Nouvelle affectation" and one row per allocation.
class StockAllocationsSheetTab : public QWidget {
    Q_OBJECT

public:
    StockAllocationsSheetTab(ProviderContainer& container, qint64 projectId, QWidget* parent = nullptr);
    ~StockAllocationsSheetTab() override;

private:
    ProviderContainer& m_container;
    qint64 m_projectId;
    QVBoxLayout* m_list = nullptr;
    std::unique_ptr<ProviderSubscription> m_subscription;
};

} // namespace zantiro
