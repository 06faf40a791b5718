#include "features/dashboard/presentation/public/top_bar_buttons.h"

#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/state/provider_container.h"
#include "features/dashboard/public/providers.h"

#include <algorithm>

namespace zantiro {

FeatureAnnouncementIconButton::FeatureAnnouncementIconButton(
    ProviderContainer& container, std::function<void(const QString& pageKey)> navigate, QWidget* parent)
    : BadgeIconButton(QStringLiteral("campaign"), QStringLiteral("Quoi de neuf ?"), parent)
    , m_navigate(std::move(navigate))
{
    setObjectName(QStringLiteral("featureAnnouncementButton"));
    NavService* navigation = container.read(navServiceProvider);
    connect(this, &QToolButton::clicked, this, [navigation] { navigation->pushRoute(kRoute); });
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

NotificationBellButton::NotificationBellButton(
    ProviderContainer& container, std::function<void()> onOpenFinance, QWidget* parent)
    : BadgeIconButton(QStringLiteral("notifications"), QStringLiteral("Rappels"), parent)
    , m_onOpenFinance(std::move(onOpenFinance))
{
    setObjectName(QStringLiteral("notificationBellButton"));
    NavService* navigation = container.read(navServiceProvider);
    connect(this, &QToolButton::clicked, this, [navigation] { navigation->pushRoute(kRoute); });
    m_notifications = container.listen(
        recentNotificationsProvider,
        [this](const AsyncValue<QList<AppNotification>>& reminders) {
            if (reminders.hasError()) {
                setCount(0);
            } else if (const QList<AppNotification>* list = reminders.value()) {
                setCount(int(std::count_if(list->cbegin(), list->cend(),
                    [](const AppNotification& reminder) { return !reminder.read; })));
            }
        },
        true);
}

} // namespace zantiro
