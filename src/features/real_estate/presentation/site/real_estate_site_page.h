#pragma once

#include "common/widgets/generic_list/generic_list_page.h"
#include "core/state/provider_base.h"
#include "core/state/providers.h"
#include "features/real_estate/domain/real_estate_site_costs.h"

#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QTabBar;

namespace zantiro {

class ProviderContainer;

// Bumped each time one of the site page's create forms closes: both of its lists reload.
extern const StateProvider<int> realEstateSiteReloadTriggerProvider;

// The site of one project chosen here: its stock allocations and its service expenses as two
// paged lists. Choosing a project re-targets the holders the project sheet uses too.
class RealEstateSitePage final : public QWidget {
    Q_OBJECT

public:
    explicit RealEstateSitePage(ProviderContainer& container, QWidget* parent = nullptr);
    ~RealEstateSitePage() override;

    QComboBox* projectPicker() const { return m_picker; }
    QTabBar* tabBar() const { return m_tabBar; }
    std::optional<qint64> selectedProject() const { return m_projectId; }
    GenericListPage<RealEstateStockAllocation>* allocations() const { return m_allocations; }
    GenericListPage<RealEstateProjectServiceExpense>* expenses() const { return m_expenses; }
    void selectProject(qint64 projectId);
    QCoro::Task<> openAddServiceExpense();
    QCoro::Task<> openAddStockAllocation();

private:
    void showProjects();
    void rebuildLists();
    GenericListPage<RealEstateStockAllocation>::Params allocationParams() const;
    GenericListPage<RealEstateProjectServiceExpense>::Params expenseParams() const;
    void bumpTrigger();

    ProviderContainer& m_container;
    std::optional<qint64> m_projectId;
    QProgressBar* m_loading = nullptr;
    QLabel* m_projectsError = nullptr;
    QComboBox* m_picker = nullptr;
    QTabBar* m_tabBar = nullptr;
    QStackedWidget* m_views = nullptr;
    QLabel* m_invitation = nullptr;
    GenericListPage<RealEstateStockAllocation>* m_allocations = nullptr;
    GenericListPage<RealEstateProjectServiceExpense>* m_expenses = nullptr;
    std::unique_ptr<ProviderSubscription> m_projects;
    std::unique_ptr<ProviderSubscription> m_trigger;
};

} // namespace zantiro
