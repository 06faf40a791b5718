#pragma once

#include "core/state/provider_base.h"
#include "features/app_context/public/current_user.h"
#include "features/app_version/presentation/public/support_contact_service.h"
#include "features/app_version/presentation/public/update_dialogs.h"
#include "features/app_version/public/app_version_status.h"

#include <QWidget>

#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
class QToolButton;
QT_END_NAMESPACE

namespace zantiro {

class ElidedTextLabel;
class ProviderContainer;
class Scheduler;

// The foot of the sidebar: the running version and its update state from the version check, the
// update download when the server gave a safe link, and the support contact. In the rail, only
// the state's icon, its tooltip giving version and state. Nothing while the check runs or failed.
class AppVersionFooter : public QWidget {
    Q_OBJECT

public:
    AppVersionFooter(
        ProviderContainer& container, bool collapsible, bool expanded, QWidget* parent = nullptr);
    // Test seams: what the update button runs and how the support link is opened.
    AppVersionFooter(ProviderContainer& container, bool collapsible, bool expanded, AppUpdateAction update,
        SupportContactService support, QWidget* parent = nullptr);

    bool isCollapsed() const { return m_collapsed; }

private:
    void buildCollapsed(Scheduler& tipDelays);
    void buildFull();
    void refresh();
    void showCheckFailure();
    void startUpdate();
    void contactSupport();

    AppUpdateAction m_update;
    SupportContactService m_support;
    const bool m_collapsed;
    std::optional<AppVersionStatus> m_status;
    QString m_checkFailure; // the words of the last failed check, when no status is known
    CurrentUser m_user;
    bool m_downloading = false;
    double m_progress = 0;

    QLabel* m_icon = nullptr;
    ElidedTextLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QToolButton* m_whatsApp = nullptr;
    QPushButton* m_updateButton = nullptr;
    ProviderSubscription m_statusSubscription;
    ProviderSubscription m_userSubscription;
};

} // namespace zantiro
