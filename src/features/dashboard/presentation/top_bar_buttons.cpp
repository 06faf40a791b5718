/*
 * Runs the news button and the reminder bell of the top bar, both fed by listeners on their
 * providers. The bell keeps the last list in m_list and the ids marked on this screen in
 * m_readHere; badge and drop-down judge read state from both through isMarkedRead. A mark is shown
 * first and sent afterwards: markRead and markAllRead add ids, redraw, start a task, and take back
 * on failure just the ids they added. An open drop-down keeps the list it was given; a reload
 * reaches the badge and the next opening.
 */
#include "features/dashboard/presentation/public/top_bar_buttons.h"

#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/dashboard/presentation/notification_dropdown.h"
#include "features/dashboard/presentation/whats_new_page.h"
#include "features/dashboard/public/providers.h"

#include <QScreen>

#include <algorithm>

namespace zantiro {

FeatureAnnouncementIconButton::FeatureAnnouncementIconButton(
    ProviderContainer& container, std::function<void(const QString& pageKey)> navigate, QWidget* parent)
    : BadgeIconButton(QStringLiteral("campaign"), QStringLiteral("Quoi de neuf ?"), parent)
    , m_navigate(std::move(navigate))
{
    setObjectName(QStringLiteral("featureAnnouncementButton"));
    NavService* navigation = container.read(navServiceProvider);
    ProviderContainer* scope = &container;
    connect(this, &QToolButton::clicked, this, [this, navigation, scope] {
        // The navigator is asked for at each click, not kept, and without one the press does
        // nothing.
        if (Navigator* navigator = navigation->navigator())
            navigator->push(std::make_unique<WhatsNewPage>(*scope, m_navigate), kRoute);
    });
    // While the news reload, the last count stays; a failed load shows none.
    m_announcements = container.listen(
        featureAnnouncementsProvider,
        [this](const AsyncValue<FeatureAnnouncementListResult>& news) {
            if (news.hasError())
                setCount(0);
            else if (news.value())
                setCount(news.value()->unseenCount);
        },
        true);
}

NotificationBellButton::NotificationBellButton(ProviderContainer& container,
    std::function<void()> onOpenFinance, QWidget* parent, std::function<bool()> canOpenFinance)
    : BadgeIconButton(QStringLiteral("notifications"), QStringLiteral("Rappels"), parent)
    , m_container(container)
    , m_onOpenFinance(std::move(onOpenFinance))
    , m_canOpenFinance(std::move(canOpenFinance))
{
    setObjectName(QStringLiteral("notificationBellButton"));
    connect(this, &QToolButton::clicked, this, [this] { openDropdown(); });
    // While the list reloads, the last one stays for the badge and the next opening.
    m_notifications = container.listen(
        recentNotificationsProvider,
        [this](const AsyncValue<QList<AppNotification>>& reminders) {
            m_list = reminders.withPrevious(m_list);
            // An error is stored as it came, without the previous list: the badge falls to 0 and a
            // drop-down opened now shows the error.
            if (reminders.hasError())
                m_list = reminders;
            refreshBadge();
        },
        true);
    scheduleRefresh();
}

NotificationBellButton::~NotificationBellButton()
{
    // The pending call captures this and would arm the next one; m_refresh holds the latest, so
    // cancelling it ends the chain.
    if (m_refresh)
        m_refresh->cancel();
}

NotificationDropdown* NotificationBellButton::dropdown() const { return m_dropdown; }

bool NotificationBellButton::isMarkedRead(const AppNotification& reminder) const
{
    // The server's flag alone would not do: an open drop-down works on its own copy of the list,
    // where a reminder marked since still has read unset.
    return reminder.read || m_readHere.contains(reminder.id);
}

void NotificationBellButton::refreshBadge()
{
    // No list, because of an error or a first load, counts as 0. Of 5 reminders, 2 read on the
    // server and 1 marked here leave a badge of 2.
    const QList<AppNotification>* list = m_list.hasError() ? nullptr : m_list.value();
    setCount(list ? int(std::count_if(list->cbegin(), list->cend(),
                 [this](const AppNotification& reminder) { return !isMarkedRead(reminder); }))
                  : 0);
}

void NotificationBellButton::scheduleRefresh()
{
    // Each call is good for one run, so it arms the next itself. The reload is only requested, not
    // awaited: a slow or failed one does not stop the rhythm.
    m_refresh = m_container.read(schedulerProvider)->schedule(kRefreshEvery, this, [this] {
        m_container.invalidate(recentNotificationsProvider);
        scheduleRefresh();
    });
}

void NotificationBellButton::openDropdown()
{
    // At most one drop-down is tracked; an earlier one still open is closed before the pointer
    // moves on.
    if (m_dropdown)
        m_dropdown->close();
    m_dropdown = new NotificationDropdown(m_list,
        NotificationDropdown::Actions {
            .isRead = [this](const AppNotification& reminder) { return isMarkedRead(reminder); },
            .markRead = [this](qint64 id) { markRead(id); },
            .markAllRead = [this](const QList<qint64>& ids) { markAllRead(ids); },
            .openFinance =
                [this] {
                    if (m_onOpenFinance)
                        m_onOpenFinance();
                },
            .canOpenFinance = [this] { return m_onOpenFinance && (!m_canOpenFinance || m_canOpenFinance()); },
        },
        this);
    // Its trailing edge under the bell's, 44 below the bell's top, kept on the screen.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // For a bell 40 wide the offset is 40 - 340 = -300, which lines up the two right edges. Right
    // to left, the left edges line up instead.
    QPoint at = mapToGlobal(QPoint(rtl ? 0 : width() - NotificationDropdown::kWidth, kDropdownOffset));
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // On a screen from 0 to 1919, x stays between 0 and 1579. The inner max is for a screen
        // narrower than the drop-down: std::clamp needs an upper bound not below the lower one.
        at.setX(std::clamp(
            at.x(), area.left(), std::max(area.left(), area.right() - NotificationDropdown::kWidth)));
    }
    m_dropdown->move(at);
    m_dropdown->show();
    // The popup already has its copy of the list, so this reload does not change the rows under
    // the user's pointer.
    m_container.invalidate(recentNotificationsProvider);
}

void NotificationBellButton::redrawDropdown()
{
    refreshBadge();
    if (m_dropdown)
        m_dropdown->redraw();
}

void NotificationBellButton::unmark(const QList<qint64>& ids)
{
    // Only the local mark goes; a reminder the server reports as read still counts as read.
    for (qint64 id : ids)
        m_readHere.remove(id);
    redrawDropdown();
}

namespace {

QCoro::Task<> markOneAndReload(ProviderContainer& container, qint64 id)
{
    const std::shared_ptr<NotificationRemoteDatasource> datasource
        = container.read(notificationRemoteDatasourceProvider);
    QCoro::Task<> marking = datasource->markRead(id);
    // The mark has to finish before the reload starts, or the fresh list could still hold the
    // reminder as unread. Nothing is caught here: a failure of either step goes to the caller's
    // task.
    co_await marking;
    QCoro::Task<QList<AppNotification>> reload = container.refresh(recentNotificationsProvider);
    co_await reload;
}

QCoro::Task<> markAllAndReload(ProviderContainer& container)
{
    const std::shared_ptr<NotificationRemoteDatasource> datasource
        = container.read(notificationRemoteDatasourceProvider);
    // The call carries no ids; those collected by the drop-down serve only for the marks on this
    // screen.
    QCoro::Task<> marking = datasource->markAllRead();
    co_await marking;
    QCoro::Task<QList<AppNotification>> reload = container.refresh(recentNotificationsProvider);
    co_await reload;
}

} // namespace

void NotificationBellButton::markRead(qint64 id)
{
    // Only an id this mark added is taken back: one already marked stays marked.
    const bool added = !m_readHere.contains(id);
    m_readHere.insert(id);
    redrawDropdown();
    // Success needs no work: the id is already in the set and the reloaded list arrives through
    // the listener.
    startTask(
        this, markOneAndReload(m_container, id), [] {},
        [this, id, added](const std::exception_ptr&) {
            if (added)
                unmark({ id });
        });
}

void NotificationBellButton::markAllRead(const QList<qint64>& ids)
{
    QList<qint64> added;
    for (qint64 id : ids) {
        // Only ids new to the set are noted for taking back: with 5 already marked, ids 3, 5 and 8
        // add 3 and 8, and a failure removes just those two.
        if (!m_readHere.contains(id)) {
            m_readHere.insert(id);
            added << id;
        }
    }
    redrawDropdown();
    startTask(
        this, markAllAndReload(m_container), [] {},
        [this, added](const std::exception_ptr&) { unmark(added); });
}

} // namespace zantiro
