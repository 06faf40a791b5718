/*
 * Wires two server reads, the product news and the user's recent reminders, into the provider
 * graph. Each read has a plain provider that builds a datasource over the shared network client,
 * and an auto-dispose future provider that watches it and awaits a single call. Nothing is caught
 * on the way, so a failed call ends its run with the exception.
 */
#include "features/dashboard/public/providers.h"

#include "core/app/installed_version.h"
#include "core/network/dio_client_provider.h"

namespace zantiro {

const Provider<std::shared_ptr<FeatureAnnouncementRemoteDatasource>>
    featureAnnouncementRemoteDatasourceProvider([](Ref& ref) {
        return std::make_shared<FeatureAnnouncementRemoteDatasource>(
            *ref.watch(dioClientProvider), installedAppVersion());
    });

const FutureProvider<FeatureAnnouncementListResult> featureAnnouncementsProvider(
    autoDispose, [](Ref& ref) -> QCoro::Task<FeatureAnnouncementListResult> {
        // Held by this run, so a rebuilt datasource provider cannot free it meanwhile.
        const std::shared_ptr<FeatureAnnouncementRemoteDatasource> datasource
            = ref.watch(featureAnnouncementRemoteDatasourceProvider);
        QCoro::Task<FeatureAnnouncementListResult> pending = datasource->list();
        FeatureAnnouncementListResult result = co_await pending;
        co_return result;
    });

const Provider<std::shared_ptr<NotificationRemoteDatasource>> notificationRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<NotificationRemoteDatasource>(*ref.watch(dioClientProvider)); });

const FutureProvider<QList<AppNotification>> recentNotificationsProvider(
    autoDispose, [](Ref& ref) -> QCoro::Task<QList<AppNotification>> {
        // The local shared pointer keeps the datasource alive across the await, as for the news
        // above.
        const std::shared_ptr<NotificationRemoteDatasource> datasource
            = ref.watch(notificationRemoteDatasourceProvider);
        QCoro::Task<QList<AppNotification>> pending = datasource->listRecent();
        QList<AppNotification> notifications = co_await pending;
        co_return notifications;
    });

} // namespace zantiro
