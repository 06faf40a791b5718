#pragma once

#include "core/layout/app_layout_mode.h"
#include "core/state/async_value.h"
#include "core/state/provider_base.h"
#include "features/app_context/public/app_context.h"
#include "features/app_context/public/current_user.h"
#include "features/app_version/public/app_version_status.h"
#include "features/dashboard/public/feature_announcement.h"
#include "features/home/domain/layout_page_type.h"

#include <QCoroTask>

#include <QPointer>
#include <QWidget>

#include <optional>

QT_BEGIN_NAMESPACE
class QStackedLayout;
class QVariantAnimation;
QT_END_NAMESPACE

namespace zantiro {

class HomeSidebarContent;
class ResponsiveAccountMenuButton;
class HomeTopAppBar;
class ProviderContainer;

// The screen of the signed-in user's work: the top bar, the menu from the server and one page at a
// time. The shown page keeps its state through resizes and context reloads; only a change of page
// type replaces it.
class HomeLayoutPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDrawerWidth = 290;
    static constexpr int kOverlayWidth = 280;
    static constexpr int kDockedWidth = 248;
    static constexpr int kRailWidth = 72;

    explicit HomeLayoutPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~HomeLayoutPage() override;

    LayoutPageType currentPage() const { return m_currentPage; }
    // The page type whose widget is in the page area now (the fallback while the current one is refused).
    std::optional<LayoutPageType> shownPage() const { return m_shownPage; }
    QWidget* currentPageWidget() const { return m_pageWidget; }
    AppLayoutMode layoutMode() const;
    bool isSidebarExpanded() const { return m_sidebarExpanded; }
    bool isOverlayOpen() const { return m_overlayOpen; }
    bool isDrawerOpen() const { return m_drawerOpen; }
    HomeSidebarContent* sidebar() const { return m_sidebar; }
    QWidget* sidebarPanel() const { return m_sidebarPanel; }
    HomeTopAppBar* topBar() const { return m_topBar; }

    void navigateTo(LayoutPageType page);
    void navigateFromPageKey(const QString& key);
    void toggleExpand();
    void toggleOverlay();
    void closeOverlay();

    void showProfileDialog();
    // Stops the stream, unregisters the device, forgets the session and returns to the sign-in page.
    QCoro::Task<> logout();
    // The server announced a new notification: refresh the bell, tell the user when it is urgent.
    QCoro::Task<> onNotificationCreatedViaSse(qint64 id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildFrame();
    void onContextChanged(const AsyncValue<AppContext>& state);
    void showError(const std::exception_ptr& error);
    // The context the rules use now: the one shown, or none while loading or after a failure.
    AppContext shownContext() const;
    void refreshFrame();
    void refreshSidebar();
    void refreshTopBar();
    void refreshPageArea();
    void replacePage(LayoutPageType page);
    void onMenuButton();
    void onSidebarSelect(const QString& pageKey);
    void setDrawerOpen(bool open);
    void layoutBody();
    void stylePanel();
    void animateSlide();
    void openPaymentReminders();
    bool handleEscape(QObject* receiver);
    void startSessionHooks();
    void maybeShowMandatoryUpdateDialog(const AsyncValue<AppVersionStatus>& value);
    void maybeShowMajorAnnouncementDialog(const AsyncValue<FeatureAnnouncementListResult>& value);

    ProviderContainer& m_container;
    ProviderSubscription m_contextSubscription;
    ProviderSubscription m_userSubscription;
    ProviderSubscription m_versionSubscription;
    ProviderSubscription m_announcementSubscription;
    AsyncValue<AppContext> m_contextState;
    CurrentUser m_user;

    QStackedLayout* m_screens = nullptr;
    QWidget* m_loadingScreen = nullptr;
    QWidget* m_errorScreen = nullptr;
    QWidget* m_frame = nullptr;
    HomeTopAppBar* m_topBar = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_pageArea = nullptr;
    QWidget* m_scrim = nullptr;
    QWidget* m_sidebarPanel = nullptr;
    HomeSidebarContent* m_sidebar = nullptr;
    ResponsiveAccountMenuButton* m_account = nullptr;
    QPointer<QWidget> m_pageWidget;

    bool m_sidebarExpanded = true;
    bool m_overlayOpen = false;
    bool m_drawerOpen = false;
    LayoutPageType m_currentPage = LayoutPageType::dashboard;
    std::optional<LayoutPageType> m_shownPage;
    std::optional<AppLayoutMode> m_laidOutMode;
    // Once per shell: each sign-in and each start with a stored session checks again.
    bool m_updateHandled = false;
    bool m_announcementHandled = false;

    // Animated values: the docked width, and how far the sliding panel is out (0 hidden, 1 open).
    double m_dockWidth = kDockedWidth;
    double m_slide = 0;
    QVariantAnimation* m_dockAnimation = nullptr;
    QVariantAnimation* m_slideAnimation = nullptr;
};

} // namespace zantiro
