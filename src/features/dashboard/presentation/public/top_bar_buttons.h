#pragma once

#include "core/state/provider_base.h"
#include "features/dashboard/presentation/badge_icon_button.h"

#include <functional>

namespace zantiro {

class ProviderContainer;

// The top bar's "what's new" button, its badge the count of unseen news; it hands the announced
// page's key to navigate.
class FeatureAnnouncementIconButton : public BadgeIconButton {
    Q_OBJECT

public:
    static inline const QString kRoute = QStringLiteral("featureAnnouncements");

    FeatureAnnouncementIconButton(ProviderContainer& container,
        std::function<void(const QString& pageKey)> navigate, QWidget* parent = nullptr);

private:
    std::function<void(const QString&)> m_navigate;
    ProviderSubscription m_announcements;
};

// The reminder bell, its badge the count of unread reminders; onOpenFinance opens the due-date
// reminders.
class NotificationBellButton : public BadgeIconButton {
    Q_OBJECT

public:
    static inline const QString kRoute = QStringLiteral("notifications");

    NotificationBellButton(
        ProviderContainer& container, std::function<void()> onOpenFinance, QWidget* parent = nullptr);

private:
    std::function<void()> m_onOpenFinance;
    ProviderSubscription m_notifications;
};

} // namespace zantiro
