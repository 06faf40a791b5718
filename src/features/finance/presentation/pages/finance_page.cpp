/*
 * Builds the finance section's title bar, navigation and stack of tabs, and decides which finance
 * reads run and when. A choice in the navigation goes through selectTab to showTab, which builds
 * the tab on first use, and then to reloadTab, which runs the refreshes the user's permissions
 * allow. The first load is queued by the constructor and takes one set of flags for all slices.
 * Both paths share m_refreshing, which drives the two progress indicators and keeps reloadTab from
 * starting a second run. The stack and the navigation must exist before showTab is called.
 */
#include "features/finance/presentation/pages/finance_page.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/adaptive_section_navigation.h"
#include "common/widgets/page_app_bar.h"
#include "core/async/widget_task.h"
#include "core/layout/app_layout_mode.h"
#include "core/navigation/shown_again.h"
#include "core/theme/theme_roles.h"
#include "features/app_context/public/providers.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/presentation/finance_ui.h"
#include "features/finance/presentation/overview/finance_dashboard_tab.h"
#include "features/finance/presentation/tabs/finance_cash_tab.h"
#include "features/finance/presentation/tabs/finance_contributions_tab.h"
#include "features/finance/presentation/tabs/finance_control_tab.h"
#include "features/finance/presentation/tabs/finance_distributions_tab.h"
#include "features/finance/presentation/tabs/finance_partners_tab.h"
#include "features/finance/providers/finance_providers.h"
#include "features/purchase/purchase_payment_reminder/presentation/public/purchase_payment_reminder_tab.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace zantiro {

namespace {

// An entry's position is the tab's index: refreshesOf, buildTab and kScheduleTab count on this
// order, and kTabCount must equal the number of entries. Moving or adding a tab means changing
// them together.
constexpr std::array kTabs { std::pair { "Vue d’ensemble", "dashboard" }, std::pair { "Associés", "groups" },
    std::pair { "Répartition bénéfices", "pie_chart_outline" }, std::pair { "Apports", "credit_card" },
    std::pair { "Trésorerie", "account_balance_wallet" }, std::pair { "Contrôle", "checklist" },
    std::pair { "Échéancier", "calendar_today" } };

using finance_ui::kFinanceView;
// Guards the contributions and withdrawals as well as the partners.
constexpr const char* kPartnersView = "PARTNER_FINANCE_VIEW";
constexpr const char* kDistributionsView = "PROFIT_DISTRIBUTION_VIEW";
constexpr const char* kCashView = "CASH_MOVEMENT_VIEW";
constexpr const char* kExpensesView = "EXPENSE_VIEW";

using Refresh = QCoro::Task<> (FinanceController::*)();

// A tab's refreshes with the permission each needs, in order.
std::vector<std::pair<Refresh, const char*>> refreshesOf(int tab)
{
    switch (tab) {
    case 0:
        return { { &FinanceController::refreshDashboard, kFinanceView } };
    case 1:
        return { { &FinanceController::refreshPartners, kPartnersView },
            { &FinanceController::refreshDashboard, kFinanceView } };
    case 2:
        return { { &FinanceController::refreshDistributions, kDistributionsView },
            { &FinanceController::refreshDashboard, kFinanceView } };
    case 3:
        return { { &FinanceController::refreshContributions, kPartnersView },
            { &FinanceController::refreshDashboard, kFinanceView } };
    case 4:
        return { { &FinanceController::refreshCash, kCashView } };
    // The longest list: a user who holds only CASH_MOVEMENT_VIEW keeps refreshCash alone out of
    // these five.
    case 5:
        return { { &FinanceController::refreshDashboard, kFinanceView },
            { &FinanceController::refreshCash, kCashView },
            { &FinanceController::refreshContributions, kPartnersView },
            { &FinanceController::refreshWithdrawals, kPartnersView },
            { &FinanceController::refreshDistributions, kDistributionsView } };
    // The schedule (index 6) ends here, as no refresh of this controller belongs to it; reloadTab
    // then runs an empty list.
    default:
        return {};
    }
}

// One after the other, while the holder lives.
QCoro::Task<> runInOrder(QPointer<FinanceController> controller, std::vector<Refresh> refreshes)
{
    // Both parameters are taken by value so that they live in the coroutine's frame across each
    // suspension. An exception from one refresh leaves the loop, so the ones after it do not run.
    for (const Refresh refresh : refreshes) {
        // Tested before each refresh because the controller may be destroyed while the previous
        // one is awaited.
        if (!controller)
            co_return;
        QCoro::Task<> running = ((*controller).*refresh)();
        co_await running;
    }
}

} // namespace

// An index out of range is brought to the nearest tab: -1 opens tab 0 and 9 opens tab 6.
FinancePage::FinancePage(ProviderContainer& container, int initialTabIndex, bool pushed, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_initial(std::clamp(initialTabIndex, 0, kTabCount - 1))
    , m_current(m_initial)
{
    setObjectName(QStringLiteral("finance_page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The slot keeps its 18 by 18 place in the title bar while the spinner is hidden, so nothing
    // shifts when a load starts or ends.
    auto* slot = new QWidget;
    slot->setFixedSize(18, 18);
    auto* slotLayout = new QVBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    m_spinner = new CircularProgressIndicator(slot);
    m_spinner->setObjectName(QStringLiteral("finance_title_indicator"));
    m_spinner->setFixedSize(18, 18);
    m_spinner->hide();
    slotLayout->addWidget(m_spinner);
    m_appBar = new PageAppBar(QStringLiteral("Finance"), { slot }, pushed, this);
    m_appBar->setObjectName(QStringLiteral("finance_title_bar"));
    column->addWidget(m_appBar);

    QList<AdaptiveSectionDestination> destinations;
    for (const auto& [label, icon] : kTabs)
        destinations.append({ QString::fromUtf8(label), QString::fromLatin1(icon) });
    m_navigationHolder = new QWidget(this);
    m_navigationHolder->setObjectName(QStringLiteral("finance_section_navigation"));
    auto* holderLayout = new QVBoxLayout(m_navigationHolder);
    holderLayout->setContentsMargins(12, 4, 12, 4);
    m_navigation = new AdaptiveSectionNavigation(
        destinations, m_initial, [this](int index) { selectTab(index); },
        AppLayoutSpec::modeForWidth(width()), QStringLiteral("Section Finance"), m_navigationHolder);
    holderLayout->addWidget(m_navigation);
    column->addWidget(m_navigationHolder);

    m_body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(m_body);
    bodyLayout->addWidget(m_stack);
    // m_tabs and the stack share their indices from here on: a null entry in the first stands for
    // an empty box in the second.
    for (int i = 0; i < kTabCount; ++i) {
        m_tabs.append(nullptr);
        m_stack->addWidget(new QWidget(m_stack)); // an empty box until the tab is first shown
    }
    // The bar is in no layout, so that it takes no height from the tabs; eventFilter gives it its
    // geometry. The range 0 to 0 makes it a busy bar without a percentage.
    m_bar = new QProgressBar(m_body);
    m_bar->setObjectName(QStringLiteral("finance_progress"));
    m_bar->setRange(0, 0);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(2);
    m_bar->hide();
    // Installed once m_bar exists, because the filter moves it.
    m_body->installEventFilter(this);
    column->addWidget(m_body, 1);
    showTab(m_initial);

    // The permissions the tabs and loads read stay known while the page is up.
    m_user = m_container.listen(currentUserProvider, [](const AsyncValue<CurrentUser>&) {});
    // Back from a pushed page (an expense's sheet), the figures are read again.
    whenShownAgain(this, [this] { fireAndForget(controller().loadAll(loadFlags())); });
    // A zero timer fires when control is back in the event loop, after the constructor has
    // returned. With the page as its context it is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { runInitialLoad(); });
}

FinancePage::~FinancePage() = default;

QStringList FinancePage::tabLabels()
{
    QStringList labels;
    for (const auto& tab : kTabs)
        labels.append(QString::fromUtf8(tab.first));
    return labels;
}

void FinancePage::selectTab(int index)
{
    if (index < 0 || index >= kTabCount)
        return;
    // Shown before the comparison below: choosing the current tab again still sets the stack and
    // the navigation, but reads nothing.
    showTab(index);
    if (index == m_current)
        return;
    m_current = index;
    reloadTab(index);
}

void FinancePage::showTab(int index)
{
    if (!m_tabs.at(index)) {
        QWidget* box = m_stack->widget(index);
        m_tabs[index] = buildTab(index);
        // The new tab goes in at the box's index and pushes the box one place on; taking the box
        // out brings the later tabs back to their own indices. For tab 2 the stack briefly holds
        // eight widgets, with the box at 3. removeWidget does not delete, hence the deleteLater.
        m_stack->insertWidget(index, m_tabs.at(index));
        m_stack->removeWidget(box);
        box->deleteLater();
    }
    m_stack->setCurrentIndex(index);
    m_navigation->setSelectedIndex(index);
}

QWidget* FinancePage::buildTab(int index)
{
    switch (index) {
    case 0:
        return new FinanceDashboardTab(m_container, m_stack);
    case 1:
        return new FinancePartnersTab(m_container, m_stack);
    case 2:
        return new FinanceDistributionsTab(m_container, m_stack);
    case 3:
        return new FinanceContributionsTab(m_container, m_stack);
    case 4:
        return new FinanceCashTab(m_container, m_stack);
    case 5:
        return new FinanceControlTab(m_container, m_stack);
    case kScheduleTab:
        return new PurchasePaymentReminderTab(m_container, m_stack);
    default: {
        // The tabs still to come show their title meanwhile.
        auto* titled = new QLabel(QString::fromUtf8(kTabs.at(index).first), m_stack);
        titled->setObjectName(QStringLiteral("finance_tab_title"));
        titled->setAlignment(Qt::AlignCenter);
        setRole(titled, Role::sectionTitle);
        return titled;
    }
    }
}

// While the user has no value, the question is put to CurrentUser::empty().
bool FinancePage::has(const char* permission) const
{
    return m_container.read(currentUserProvider)
        .valueOr(CurrentUser::empty())
        .hasPermission(QString::fromLatin1(permission));
}

FinanceController& FinancePage::controller() const
{
    return *m_container.notifier(financeControllerProvider);
}

FinanceController::LoadFlags FinancePage::loadFlags() const
{
    return { .canViewCash = has(kCashView),
        .canViewDistributions = has(kDistributionsView),
        .canViewExpenses = has(kExpensesView),
        .canViewFinance = has(kFinanceView),
        .canViewPartners = has(kPartnersView) };
}

void FinancePage::runInitialLoad()
{
    if (m_initialLoadDone)
        return;
    // Marked as done without a load, so the other slices are first read when selectTab moves to a
    // tab that needs them.
    if (m_initial == kScheduleTab) {
        m_initialLoadDone = true;
        return;
    }
    setRefreshing(true);
    startTask(
        this, controller().loadAll(loadFlags()),
        [this] {
            // The user may have moved on while the load ran, so the index is taken from the stack
            // and names the tab on screen.
            m_current = m_stack->currentIndex();
            m_initialLoadDone = true;
            setRefreshing(false);
        },
        [this](const std::exception_ptr& error) {
            setRefreshing(false);
            reportUncaughtAsyncError(error);
        });
}

void FinancePage::reloadTab(int index)
{
    if (m_refreshing)
        return;
    // Permissions are read at each reload, so a change of user counts from the next move. On tab
    // 1, a user with only the finance view right gets refreshDashboard and not refreshPartners.
    std::vector<Refresh> permitted;
    for (const auto& [refresh, permission] : refreshesOf(index))
        if (has(permission))
            permitted.push_back(refresh);
    setRefreshing(true);
    startTask(
        this, runInOrder(&controller(), std::move(permitted)), [this] { setRefreshing(false); },
        [this](const std::exception_ptr& error) {
            // Cleared on failure too, otherwise reloadTab would turn away each later move.
            setRefreshing(false);
            reportUncaughtAsyncError(error);
        });
}

void FinancePage::setRefreshing(bool refreshing)
{
    m_refreshing = refreshing;
    m_spinner->setVisible(refreshing);
    m_bar->setVisible(refreshing);
    // The bar and the stack are siblings that overlap, so the bar has to be on top to be seen.
    if (refreshing)
        m_bar->raise();
}

void FinancePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The mode follows the page's own new width, not the window's.
    m_navigation->setLayoutMode(AppLayoutSpec::modeForWidth(event->size().width()));
}

bool FinancePage::eventFilter(QObject* watched, QEvent* event)
{
    // The bar lies over the top edge of the tabs, as wide as they are.
    if (watched == m_body && event->type() == QEvent::Resize)
        m_bar->setGeometry(0, 0, m_body->width(), 2);
    return QWidget::eventFilter(watched, event);
}

} // namespace zantiro
