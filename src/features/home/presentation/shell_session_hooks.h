#pragma once

#include "core/notifications/coalesced_reload.h"
#include "core/session/logout_flow.h"
#include "core/state/async_value.h"
#include "core/state/provider_base.h"
#include "features/app_version/public/app_version_status.h"
#include "features/dashboard/public/feature_announcement.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>

namespace zantiro {

class NotificationSseService;
class ProviderContainer;

// What happens around the user's session while a shell lives: the notification stream, the
// account menu's profile and logout, and the checks made once per shell (a required update, a
// major announcement). Dialogs and messages go over the shell's window.
class ShellSessionHooks : public QObject {
    Q_OBJECT

public:
    ShellSessionHooks(
        ProviderContainer& container, QWidget* shell, std::function<void(const QString& pageKey)> navigate);
    ~ShellSessionHooks() override;

    void showProfileDialog();
    // Stops the stream, unregisters the device, forgets the session and returns to the sign-in page
    // (unless the shell has gone meanwhile). Runs to its end even when the shell goes.
    QCoro::Task<LogoutResult> logout();
    // The server announced a new notification: refresh the bell, tell the user when it is urgent.
    // Every notification of the stream arrives here; one reload at a time serves every
    // announcement made meanwhile.
    void onNotificationCreatedViaSse(qint64 id);

    // The least wait between two reads of the bell's list while announcements keep coming.
    static constexpr std::chrono::seconds kNotificationReloadGap { 2 };

private:
    void connectStream();
    QCoro::Task<> reloadNotifications(QSet<qint64> ids);
    void maybeShowMandatoryUpdateDialog(const AsyncValue<AppVersionStatus>& value);
    void maybeShowMajorAnnouncementDialog(const AsyncValue<FeatureAnnouncementListResult>& value);

    ProviderContainer& m_container;
    QPointer<QWidget> m_shell;
    std::function<void(const QString&)> m_navigate;
    QPointer<NotificationSseService> m_notificationStream;
    CoalescedReload m_notificationReloads;
    ProviderSubscription m_versionSubscription;
    ProviderSubscription m_announcementSubscription;
    // Once per shell: each sign-in and each start with a stored session checks again.
    bool m_updateHandled = false;
    bool m_announcementHandled = false;
};

} // namespace zantiro
