/*
 * Ties a shell widget to the user's session: the notification stream, the logout and the two
 * dialogs checked at the start. An id from the stream goes into the coalesced reload, which calls
 * back with a set of ids; the bell's list is then read again and the urgent matches are shown as
 * messages. Two container subscriptions feed the dialog checks, and a flag for each keeps its
 * dialog from being shown twice. Some of this work can end after the shell has gone, so shell and
 * stream are held by QPointer.
 */
#include "features/home/presentation/shell_session_hooks.h"

#include "common/widgets/snackbar_util.h"
#include "core/navigation/nav_service_provider.h"
#include "core/notifications/notification_sse_service.h"
#include "core/notifications/notification_stream_provider.h"
#include "core/platform/platform_providers.h"
#include "core/push/firebase_notification_service.h"
#include "core/push/push_providers.h"
#include "core/state/provider_container.h"
#include "core/ui/logout_navigation.h"
#include "features/app_context/public/providers.h"
#include "features/app_version/presentation/public/update_dialogs.h"
#include "features/app_version/public/providers.h"
#include "features/dashboard/presentation/public/major_announcement_dialog.h"
#include "features/dashboard/public/app_notification.h"
#include "features/dashboard/public/providers.h"
#include "features/home/presentation/profile_dialog.h"

#include <QTimer>

#include <optional>

namespace zantiro {

namespace {

// The bell's list read again, and the urgent ones among the announced notifications.
QCoro::Task<QList<AppNotification>> findUrgentNotifications(ProviderContainer& container, QSet<qint64> ids)
{
    // Invalidated before its future is taken; the other way round, the wait could end on the list
    // held from before the announcement.
    container.invalidate(recentNotificationsProvider);
    QCoro::Task<QList<AppNotification>> reloading = container.future(recentNotificationsProvider);
    const QList<AppNotification> notifications = co_await reloading;
    QList<AppNotification> urgent;
    for (const AppNotification& notification : notifications) {
        // Both tests must hold. With 4 and 7 announced, an urgent 9 in the list is left out, and
        // so is a 4 that is not urgent.
        if (ids.contains(notification.id) && notification.isUrgent())
            urgent.append(notification);
    }
    co_return urgent;
}

} // namespace

ShellSessionHooks::ShellSessionHooks(
    ProviderContainer& container, QWidget* shell, std::function<void(const QString& pageKey)> navigate)
    : m_container(container)
    , m_shell(shell)
    , m_navigate(std::move(navigate))
    // A flood of events reads the bell's list once every few seconds, not as fast as it answers.
    , m_notificationReloads([this](QSet<qint64> ids) { return reloadNotifications(std::move(ids)); },
          container.read(schedulerProvider), kNotificationReloadGap)
{
    connectStream();
    m_versionSubscription = m_container.listen(
        appVersionProvider,
        [this](const AsyncValue<AppVersionStatus>& value) { maybeShowMandatoryUpdateDialog(value); }, true);
    m_announcementSubscription = m_container.listen(
        featureAnnouncementsProvider,
        [this](const AsyncValue<FeatureAnnouncementListResult>& value) {
            maybeShowMajorAnnouncementDialog(value);
        },
        true);
}

ShellSessionHooks::~ShellSessionHooks()
{
    // A newer shell may already listen to the stream (this one was deleted late): leave it to that one.
    if (m_notificationStream)
        m_notificationStream->release(this);
    // Both callbacks capture this and test its flags, so they are cut off before the members are
    // destroyed.
    m_versionSubscription.close();
    m_announcementSubscription.close();
}

void ShellSessionHooks::connectStream()
{
    m_notificationStream = m_container.read(notificationStreamProvider);
    // The pointer then stays null, which the destructor and the logout step both test for.
    if (!m_notificationStream)
        return;
    // Connected before the stream is started, so an event that comes right away is not missed.
    connect(m_notificationStream, &NotificationSseService::notificationCreated, this,
        &ShellSessionHooks::onNotificationCreatedViaSse);
    m_notificationStream->connect();
}

void ShellSessionHooks::showProfileDialog()
{
    const AsyncValue<CurrentUser> user = m_container.read(currentUserProvider);
    // The namespace is spelled out because this member function hides the free function of the
    // same name.
    zantiro::showProfileDialog(m_shell, user.valueOr(CurrentUser::empty()));
}

// Not a coroutine itself: what the steps need is read here, at the call, and captured by value or
// as a pointer to the container. No step captures this, so the flow can go on once these hooks are
// deleted.
QCoro::Task<LogoutResult> ShellSessionHooks::logout()
{
    QPointer<NotificationSseService> stream = m_notificationStream;
    return LogoutFlow::run(*m_container.read(preferencesProvider), *m_container.read(secureStoreProvider),
        LogoutFlow::Steps {
            .disconnectStream =
                [stream] {
                    if (stream)
                        stream->disconnect();
                },
            .disablePushDevice
            = [push = m_container.read(
                   pushNotificationServiceProvider)] { return push->disableBeforeLogout(); },
            .mayNavigate = [shell = m_shell] { return !shell.isNull(); },
            .goToSignIn = [navigation = m_container.read(navServiceProvider)](
                              const LogoutResult& result) { showSignInAfterLogout(*navigation, result); },
            // The container outlives the shell, which may be gone by then.
            .endUserState = [container = &m_container] { container->endUserScope(); },
        });
}

void ShellSessionHooks::onNotificationCreatedViaSse(qint64 id) { m_notificationReloads.add(id); }

QCoro::Task<> ShellSessionHooks::reloadNotifications(QSet<qint64> ids)
{
    // The wait below can outlast these hooks, so after it only locals are used. The guarded copy
    // of the shell is tested again for each message.
    const QPointer<QWidget> shell = m_shell;
    try {
        QCoro::Task<QList<AppNotification>> finding = findUrgentNotifications(m_container, std::move(ids));
        const QList<AppNotification> urgent = co_await finding;
        for (const AppNotification& notification : urgent) {
            if (shell)
                SnackbarUtil::showInfo(shell, notification.message);
        }
    } catch (...) {
        // A notification that cannot be looked up only leaves the bell as it was.
    }
}

void ShellSessionHooks::maybeShowMandatoryUpdateDialog(const AsyncValue<AppVersionStatus>& value)
{
    // An error or a missing value leaves the flag unset, so a later good value is still checked. A
    // status that asks for no dialog leaves it unset as well.
    if (m_updateHandled || value.hasError() || !value.value())
        return;
    const AppVersionStatus status = *value.value();
    if (!status.requiresBlockingDialog() && !status.requiresUpdateWarningWithoutUrl())
        return;
    m_updateHandled = true;
    // The zero timer opens the dialog from the event loop, not inside the container's callback.
    // The shell is the timer's context, so the raw pointer is not used after the shell is deleted.
    // The status is copied because the reference may end with this call.
    QTimer::singleShot(0, m_shell.data(), [shell = m_shell.data(), status] {
        if (status.requiresBlockingDialog())
            showMandatoryUpdateDialog(shell, status);
        else
            showUpdateRequiredNoUrlDialog(shell);
    });
}

void ShellSessionHooks::maybeShowMajorAnnouncementDialog(
    const AsyncValue<FeatureAnnouncementListResult>& value)
{
    if (m_announcementHandled || value.hasError() || !value.value() || !value.value()->items)
        return;
    // Set before the choice, unlike the update check: the first list that has items settles the
    // matter, even when none of them is to be shown.
    m_announcementHandled = true;
    const std::optional<FeatureAnnouncement> major = selectMajorAnnouncementToShow(*value.value()->items);
    if (!major)
        return;
    // The lambda reads members, so here the hooks themselves are the timer's context.
    QTimer::singleShot(0, this, [this, announcement = *major] {
        showMajorFeatureAnnouncementDialog(m_shell, m_container, announcement, m_navigate);
    });
}

} // namespace zantiro
