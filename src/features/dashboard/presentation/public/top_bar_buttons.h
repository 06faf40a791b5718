#pragma once

#include "core/state/async_value.h"
#include "core/state/provider_base.h"
#include "features/dashboard/presentation/badge_icon_button.h"
#include "features/dashboard/public/app_notification.h"

#include <QList>
#include <QPointer>
#include <QSet>

#include <chrono>
#include <memory>

#include <functional>

namespace zantiro {

class NotificationDropdown;
class ProviderContainer;
class ScheduledCall;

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

// The reminder bell, its badge the count of unread reminders. A press opens the list it holds
// then and reads the list again; the list is also read again every 300 s. A reminder about a
// supplier payment leads to onOpenFinance (the finance page on its payment schedule).
class NotificationBellButton : public BadgeIconButton {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kRefreshEvery { 300 };
    // The drop-down's top edge below the bell's.
    static constexpr int kDropdownOffset = 44;

    // canOpenFinance: whether the user may open it, so its link shows; none: always.
    NotificationBellButton(ProviderContainer& container, std::function<void()> onOpenFinance,
        QWidget* parent = nullptr, std::function<bool()> canOpenFinance = {});
    ~NotificationBellButton() override;

    // The open drop-down, or none.
    NotificationDropdown* dropdown() const;
    bool isMarkedRead(const AppNotification& reminder) const;

private:
    void openDropdown();
    void scheduleRefresh();
    void refreshBadge();
    void markRead(qint64 id);
    void markAllRead(const QList<qint64>& ids);
    void unmark(const QList<qint64>& ids);
    void redrawDropdown();

    ProviderContainer& m_container;
    std::function<void()> m_onOpenFinance;
    std::function<bool()> m_canOpenFinance;
    ProviderSubscription m_notifications;
    AsyncValue<QList<AppNotification>> m_list;
    // Marked read on this screen; kept after the server confirms.
    QSet<qint64> m_readHere;
    std::shared_ptr<ScheduledCall> m_refresh;
    QPointer<NotificationDropdown> m_dropdown;
};

} // namespace zantiro
