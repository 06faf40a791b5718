#include "features/dashboard/presentation/public/top_bar_buttons.h"

#include "core/navigation/nav_service.h"

namespace zantiro {

FeatureAnnouncementIconButton::FeatureAnnouncementIconButton(
    std::function<void(const QString& pageKey)> navigate, QWidget* parent)
    : BadgeIconButton(QStringLiteral("campaign"), QStringLiteral("Quoi de neuf ?"), parent)
    , m_navigate(std::move(navigate))
{
    setObjectName(QStringLiteral("featureAnnouncementButton"));
    connect(this, &QToolButton::clicked, this, [] { NavService::instance().pushRoute(kRoute); });
}

NotificationBellButton::NotificationBellButton(std::function<void()> onOpenFinance, QWidget* parent)
    : BadgeIconButton(QStringLiteral("notifications"), QStringLiteral("Rappels"), parent)
    , m_onOpenFinance(std::move(onOpenFinance))
{
    setObjectName(QStringLiteral("notificationBellButton"));
    connect(this, &QToolButton::clicked, this, [] { NavService::instance().pushRoute(kRoute); });
}

} // namespace zantiro
