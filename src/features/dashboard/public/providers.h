#pragma once

#include "core/state/providers.h"
#include "features/dashboard/data/feature_announcement_remote_datasource.h"
#include "features/dashboard/data/notification_remote_datasource.h"
#include "features/dashboard/public/app_notification.h"
#include "features/dashboard/public/feature_announcement.h"

#include <QList>

#include <memory>

namespace zantiro {

extern const Provider<std::shared_ptr<FeatureAnnouncementRemoteDatasource>>
    featureAnnouncementRemoteDatasourceProvider;
// The news with their seen marks; read again after every mark.
extern const FutureProvider<FeatureAnnouncementListResult> featureAnnouncementsProvider;

extern const Provider<std::shared_ptr<NotificationRemoteDatasource>> notificationRemoteDatasourceProvider;
// The recent reminders; the bell, the dashboard and the shell reload them by invalidating it.
extern const FutureProvider<QList<AppNotification>> recentNotificationsProvider;

} // namespace zantiro
