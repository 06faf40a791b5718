// The project sheet's reads: the overview's six answers, the instalments and the latest
// activities, each kept only while it is the latest asked.
#include "features/real_estate/presentation/pages/real_estate_project_detail_page.h"

#include "common/attachments/attachment_providers.h"
#include "common/attachments/attachment_remote_datasource.h"
#include "common/widgets/refresh_action.h"
#include "common/widgets/snackbar_util.h"
#include "core/state/provider_container.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/controllers/real_estate_project_documents_controller.h"
#include "features/real_estate/presentation/pages/project_budget_tab.h"
#include "features/real_estate/presentation/pages/project_history_tabs.h"
#include "features/real_estate/presentation/sales/sales_desk_tabs.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QPointer>
#include <QToolButton>

#include <memory>
#include <utility>

namespace zantiro {

namespace {

// The six answers of one overview load, as they come.
struct JointOverview {
    // In each field an empty optional means "not answered yet". An empty list is an answer like
    // another.
    std::optional<RealEstateProjectOverview> overview;
    std::optional<QList<RealEstateSalesEvolutionPoint>> sales;
    std::optional<QList<RealEstateFinancialEvolutionPoint>> financial;
    std::optional<QList<RealEstateActivity>> activity;
    std::optional<RealEstateProjectAlerts> alerts;
    std::optional<QList<Attachment>> documents;
    // Set by the first failure, after which the other handlers of the same load do nothing.
    bool failed = false;

    // Tests for presence, not content: a project with no sales and no documents still completes.
    bool complete() const { return overview && sales && financial && activity && alerts && documents; }
    // Reads all six optionals unchecked, so it may be called only once complete() is true.
    ProjectOverviewBundle bundle() const
    {
        // The values fill the bundle by position and must follow the order of its members.
        return { *overview, *sales, *financial, *activity, *alerts, *documents };
    }
};

} // namespace

// The state, the error and the bundle are set before the three redraws, which read them. With the
// bundle gone, the banner's surface falls back to "-" and the budget tab loses its figures.
void RealEstateProjectDetailPage::failOverview(const std::exception_ptr& error)
{
    m_overviewState = ProjectOverviewInputs::State::failed;
    m_overviewError = SnackbarUtil::extractMessage(error);
    m_lastBundle.reset();
    showBanner();
    showOverview();
    showBudgetOverview();
}

// Without a bundle the tab is given nothing and an empty series, so that figures of an earlier
// load don't outlive a failure.
void RealEstateProjectDetailPage::showBudgetOverview()
{
    if (!m_budgetTab)
        return;
    if (m_lastBundle)
        m_budgetTab->setOverview(m_lastBundle->overview, m_lastBundle->financialEvolution);
    else
        m_budgetTab->setOverview(std::nullopt, {});
}

// Six reads at once; the first failure ends the load, and the answers still coming are dropped.
void RealEstateProjectDetailPage::loadOverviewData()
{
    if (!m_project.id)
        return;
    const qint64 p = *m_project.id;
    // Taking a ticket makes those of earlier loads stale, so a slow answer to an older load cannot
    // overwrite a newer one.
    const LatestAnswer::Ticket ticket = m_overviewLoads.take();
    // m_lastBundle is kept here: the banner and the budget tab go on showing the earlier figures
    // while the overview shows its progress.
    m_overviewState = ProjectOverviewInputs::State::loading;
    showOverview();
    RealEstateProjectController* projects = m_container.notifier(realEstateProjectControllerProvider);
    const std::shared_ptr<AttachmentRemoteDatasource> attachments
        = m_container.read(attachmentRemoteDatasourceProvider);
    // Shared by the handlers of all six reads, which may answer in any order; it lives until the
    // last of them is gone.
    auto joint = std::make_shared<JointOverview>();
    const auto wanted = [ticket, joint] { return ticket.isLatest() && !joint->failed; };
    // Runs after each answer that lands, but publishes only when the sixth is there, so the page
    // never shows a mix of two loads.
    const auto done = [this, joint] {
        if (!joint->complete())
            return;
        m_lastBundle = joint->bundle();
        m_overviewState = ProjectOverviewInputs::State::loaded;
        showBanner();
        showOverview();
        showBudgetOverview();
    };
    // If two reads of one load fail, the second finds the flag set and failOverview() runs once.
    const auto failed = [this, wanted, joint](const std::exception_ptr& error) {
        if (!wanted())
            return;
        joint->failed = true;
        failOverview(error);
    };
    // Makes the handler for one field. The member is a plain pointer into the joint object, valid
    // because the copy of "wanted" in the same handler keeps that object alive.
    const auto land = [wanted, done](auto member) {
        return [wanted, done, member](auto value) {
            if (!wanted())
                return;
            *member = std::move(value);
            done();
        };
    };
    startTask(this, projects->getOverview(p), land(&joint->overview), failed);
    startTask(this, projects->getSalesEvolution(p), land(&joint->sales), failed);
    startTask(this, projects->getFinancialEvolution(p), land(&joint->financial), failed);
    startTask(this, projects->getRecentActivity(p, 15), land(&joint->activity), failed);
    startTask(this, projects->getAlerts(p), land(&joint->alerts), failed);
    startTask(this, attachments->findByEntity(RealEstateProjectDocumentsController::kEntityType, p),
        land(&joint->documents), failed);
}

// Has no ticket, unlike the other loads: after the constructor's call, the payments tab's refresh
// starts another only when the schedule is not loading.
void RealEstateProjectDetailPage::loadSchedule()
{
    if (!m_project.id)
        return;
    m_schedule = AsyncValue<QList<RealEstatePaymentSchedule>>::loading();
    const auto showSchedule = [this] {
        if (m_paymentsTab)
            m_paymentsTab->showSchedule(m_schedule);
    };
    // Shows the loading state before the read starts; the answer or the error then replaces it
    // through the same helper.
    showSchedule();
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    startTask(
        this, repository->getScheduleByProject(*m_project.id),
        [this, showSchedule](QList<RealEstatePaymentSchedule> items) {
            m_schedule = AsyncValue<QList<RealEstatePaymentSchedule>>::data(std::move(items));
            showSchedule();
        },
        [this, showSchedule](const std::exception_ptr& error) {
            m_schedule = AsyncValue<QList<RealEstatePaymentSchedule>>::failure(error);
            showSchedule();
        });
}

// One read feeds both activity views. It asks for 200 entries where the overview asks for 15.
void RealEstateProjectDetailPage::loadHistory()
{
    if (!m_project.id)
        return;
    // These tickets are counted apart from the overview's, so a refresh of one does not discard
    // the other's answer.
    const LatestAnswer::Ticket ticket = m_historyLoads.take();
    m_history = AsyncValue<QList<RealEstateActivity>>::loading();
    showHistory();
    RealEstateProjectController* projects = m_container.notifier(realEstateProjectControllerProvider);
    startTask(
        this, projects->getRecentActivity(*m_project.id, 200),
        [this, ticket](QList<RealEstateActivity> items) {
            if (!ticket.isLatest())
                return;
            m_history = AsyncValue<QList<RealEstateActivity>>::data(std::move(items));
            showHistory();
        },
        [this, ticket](const std::exception_ptr& error) {
            if (!ticket.isLatest())
                return;
            m_history = AsyncValue<QList<RealEstateActivity>>::failure(error);
            showHistory();
        });
}

void RealEstateProjectDetailPage::showHistory()
{
    // Either view may still be null, since the constructor creates them one after the other.
    for (ProjectActivityView* view : { m_historyTab, m_activitiesTab })
        if (view)
            view->setHistory(m_history);
}

// Restarts the overview reads and reloads the unit list. Only the unit reload is awaited, so it
// alone decides when the button comes back.
QCoro::Task<> RealEstateProjectDetailPage::refreshOverview()
{
    if (m_refreshing)
        co_return;
    QPointer<RealEstateProjectDetailPage> self = this;
    m_refreshing = true;
    m_refreshButton->setEnabled(false);
    loadOverviewData();
    if (QPointer<RealEstateUnitController> units = m_units) {
        QCoro::Task<> reload = units->loadPage();
        co_await reload;
    }
    // The page may have been destroyed during the reload, and its button with it.
    if (!self)
        co_return;
    m_refreshing = false;
    m_refreshButton->setEnabled(true);
}

} // namespace zantiro
