#pragma once

#include "core/state/provider_base.h"
#include "features/app_context/public/current_user.h"
#include "features/app_version/presentation/public/support_contact_service.h"
#include "features/app_version/public/windows_update_service.h"
#include "features/help/data/performance_log_access_service.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
class QProgressBar;
QT_END_NAMESPACE

namespace zantiro {

class BusyButton;
class ProviderContainer;

// The help page: practical notes on printing labels, the support contact, a manual update of the
// Windows application, a reload of the server menu, and the performance log for technical support.
// Its texts are French in every interface language.
class NotesPratiquesPage : public QWidget {
    Q_OBJECT

public:
    static constexpr char kPageKey[] = "helpNotes";

    // The update's download of the page's URL: updateWindowsApp (the URL rule first) by default.
    using FetchInstaller = std::function<QCoro::Task<WindowsUpdateResult>(
        WindowsUpdateService& service, QString url, std::function<void(double)> onProgress)>;

    // What tests replace; each left empty takes the system's.
    struct Seams {
        FetchInstaller fetch;
        WindowsUpdateOptions update; // without a scheduler: the container's
        QString installerUrl; // empty: helpInstallerUrl()
        PerformanceLogAccessService::Sources logs; // the folder opener is the container's
        SupportContactService support;
    };

    explicit NotesPratiquesPage(ProviderContainer& container, QWidget* parent = nullptr);
    NotesPratiquesPage(ProviderContainer& container, Seams seams, QWidget* parent = nullptr);
    ~NotesPratiquesPage() override;

Q_SIGNALS:
    // Each new text of the status line, as it is written.
    void statusChanged(const QString& status);

private:
    void buildSupportCard(QLayout* column);
    void buildNotes(QLayout* column);
    void buildUpdate(QLayout* column);
    void buildMenuReload(QLayout* column);
    void buildLogActions(QLayout* column);
    void redraw();
    void setStatus(const QString& text);
    void onLaunchStatus(const QString& line);
    void failed(const std::exception_ptr& error);

    void startUpdate();
    void relaunch();
    void reloadMenu();
    void openLogsFolder();
    void copyLog();
    void contactSupport();

    ProviderContainer& m_container;
    FetchInstaller m_fetch;
    // Shared with a running update, which may outlive the page: the installer still starts.
    std::shared_ptr<WindowsUpdateService> m_updater;
    QString m_installerUrl;
    PerformanceLogAccessService m_logs;
    SupportContactService m_support;

    bool m_updating = false;
    bool m_launching = false;
    double m_progress = 0;
    QString m_status;
    std::optional<QString> m_installerPath; // downloaded on this page
    CurrentUser m_user = CurrentUser::empty();
    ProviderSubscription m_userSubscription;

    BusyButton* m_contact = nullptr;
    BusyButton* m_update = nullptr;
    QProgressBar* m_progressBar = nullptr;
    BusyButton* m_relaunch = nullptr;
    QLabel* m_statusLine = nullptr;
    BusyButton* m_reload = nullptr;
    BusyButton* m_copy = nullptr;
};

} // namespace zantiro
