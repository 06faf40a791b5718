#pragma once

#include "features/dashboard/presentation/badge_icon_button.h"

#include <functional>

namespace zantiro {

// The top bar's "what's new" button; it hands the announced page's key to navigate.
class FeatureAnnouncementIconButton : public BadgeIconButton {
    Q_OBJECT

public:
    static inline const QString kRoute = QStringLiteral("featureAnnouncements");

    explicit FeatureAnnouncementIconButton(
        std::function<void(const QString& pageKey)> navigate, QWidget* parent = nullptr);

private:
    std::function<void(const QString&)> m_navigate;
};

// The reminder bell; onOpenFinance opens the due-date reminders.
class NotificationBellButton : public BadgeIconButton {
    Q_OBJECT

public:
    static inline const QString kRoute = QStringLiteral("notifications");

    explicit NotificationBellButton(std::function<void()> onOpenFinance, QWidget* parent = nullptr);

private:
    std::function<void()> m_onOpenFinance;
};

} // namespace zantiro
