#pragma once

#include "core/async/widget_task.h"
#include "core/state/async_value.h"
#include "core/state/provider_base.h"
#include "features/real_estate/domain/real_estate_sale.h"
#include "features/real_estate/presentation/pages/project_overview_tab.h"
#include "features/real_estate/public/real_estate_project.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollArea;
class QToolButton;

namespace zantiro {

class AttachmentsSection;
class EntityHeader;
class EntityTabScaffold;
class ProjectActivityView;
class ProjectBudgetTab;
class ProviderContainer;
class RealEstateUnitController;
class SalesPaymentsTab;
class TabSelection;

// One project's sheet: header, four key facts, eleven tabs (the overview first) and the quick
// actions. It loads the overview, the instalments and the latest activities at once, then points
// the per-project lists at its project once it has been shown.
class RealEstateProjectDetailPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTabCount = 11;
    static constexpr int kBudgetTab = 1;
    static constexpr int kUnitsTab = 2;
    static constexpr int kPaymentsTab = 5;
    static constexpr int kStockTab = 6;
    static constexpr int kServicesTab = 7;
    static constexpr int kDocumentsTab = 8;
    static constexpr int kHistoryTab = 9;
    static constexpr int kActivitiesTab = 10;

    RealEstateProjectDetailPage(ProviderContainer& container, RealEstateProject project,
        std::optional<int> initialTab = std::nullopt, QWidget* parent = nullptr);
    ~RealEstateProjectDetailPage() override;

    const RealEstateProject& project() const { return m_project; }
    TabSelection* tabs() const { return m_tabs; }
    QStringList tabTitles() const;
    EntityHeader* header() const { return m_header; }
    QWidget* overviewTab() const { return m_overviewTab; }
    AttachmentsSection* documentsSection() const { return m_documents; }
    ProjectBudgetTab* budgetTab() const { return m_budgetTab; }
    ProjectActivityView* historyTab() const { return m_historyTab; }
    ProjectActivityView* activitiesTab() const { return m_activitiesTab; }
    // The last overview received, kept while a new one loads; none after a failed load.
    const std::optional<ProjectOverviewBundle>& lastOverview() const { return m_lastBundle; }
    ProjectOverviewInputs::State overviewState() const { return m_overviewState; }
    const AsyncValue<QList<RealEstatePaymentSchedule>>& schedule() const { return m_schedule; }
    const AsyncValue<QList<RealEstateActivity>>& history() const { return m_history; }
    // The banner's value under that label.
    QString bannerValue(const QString& label) const;

    void goToTab(int index);
    // Overview, then the unit list again; a press while it runs is ignored.
    QCoro::Task<> refreshOverview();
    void openEditProject();
    QCoro::Task<> readProjectAgain();
    QCoro::Task<> openAddUnit();
    QCoro::Task<> uploadDocument();
    void loadOverviewData();
    // The latest 200 activities again, for the history and activities tabs at once.
    void loadHistory();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadSchedule();
    void showHistory();
    void showBudgetOverview();
    QWidget* buildSalesTab(int index);
    void pointListsAtProject();
    EntityHeader* buildHeader();
    void showHeader();
    void showBanner();
    void showOverview();
    QWidget* buildQuickActions();
    std::optional<QList<RealEstateUnit>> loadedUnits() const;
    void failOverview(const std::exception_ptr& error);

    ProviderContainer& m_container;
    RealEstateProject m_project;
    TabSelection* m_tabs;
    EntityTabScaffold* m_scaffold = nullptr;
    EntityHeader* m_header = nullptr;
    QWidget* m_bannerBox = nullptr;
    QWidget* m_banner = nullptr;
    QWidget* m_overviewTab = nullptr;
    QScrollArea* m_overviewScroll = nullptr;
    QToolButton* m_refreshButton = nullptr;
    AttachmentsSection* m_documents = nullptr;
    ProjectBudgetTab* m_budgetTab = nullptr;
    ProjectActivityView* m_historyTab = nullptr;
    ProjectActivityView* m_activitiesTab = nullptr;
    SalesPaymentsTab* m_paymentsTab = nullptr;
    QPointer<RealEstateUnitController> m_units;

    ProjectOverviewInputs::State m_overviewState = ProjectOverviewInputs::State::loading;
    QString m_overviewError;
    std::optional<ProjectOverviewBundle> m_lastBundle;
    LatestAnswer m_overviewLoads;
    LatestAnswer m_historyLoads;
    AsyncValue<QList<RealEstatePaymentSchedule>> m_schedule;
    AsyncValue<QList<RealEstateActivity>> m_history;
    bool m_shownOnce = false;
    bool m_refreshing = false;
    bool m_uploading = false;
    bool m_documentsSeen = false;
    ProviderSubscription m_unitSubscription;
};

} // namespace zantiro
