#pragma once

#include "core/layout/app_layout_mode.h"
#include "features/app_context/public/app_menu_item.h"
#include "features/app_context/public/current_user.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QVariantAnimation;
QT_END_NAMESPACE

namespace zantiro {

class HomeSidebarContent;
class HomeTopAppBar;
class ProviderContainer;
class ResponsiveAccountMenuButton;
class ShellPageHost;

// The shell's frame: the top bar over a body where the sidebar docks beside the page area, slides
// over it or opens as a drawer, by layout mode. It owns the sidebar flags and their animations;
// what is shown in the page area and where a chosen destination leads is the shell's.
class HomeShellFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDrawerWidth = 290;
    static constexpr int kOverlayWidth = 280;
    static constexpr int kDockedWidth = 248;
    static constexpr int kRailWidth = 72;

    struct Actions {
        // A destination chosen in the sidebar or announced in the top bar.
        std::function<void(const QString& pageKey)> navigate;
        std::function<void()> reload;
        std::function<void()> openReminders;
        std::function<bool()> canOpenReminders;
        std::function<void()> showProfile;
        std::function<void()> logout;
    };

    HomeShellFrame(
        ProviderContainer& container, ShellPageHost* pages, Actions actions, QWidget* parent = nullptr);
    ~HomeShellFrame() override;

    // The layout mode of the shell's width, the menu already filtered and the page shown now. A new
    // mode starts where the flags say, without sliding there.
    void setContent(AppLayoutMode mode, const QList<AppMenuItem>& menu, const QString& selectedPageKey);
    AppLayoutMode layoutMode() const { return m_mode; }
    void setUser(const CurrentUser& user);

    bool isSidebarExpanded() const { return m_sidebarExpanded; }
    bool isOverlayOpen() const { return m_overlayOpen; }
    bool isDrawerOpen() const { return m_drawerOpen; }
    void toggleExpand();
    void toggleOverlay();
    void closeOverlay();
    void setDrawerOpen(bool open);

    HomeSidebarContent* sidebar() const { return m_sidebar; }
    QWidget* sidebarPanel() const { return m_sidebarPanel; }
    HomeTopAppBar* topBar() const { return m_topBar; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshTopBar();
    void refreshSidebar();
    void onMenuButton();
    void onSidebarSelect(const QString& pageKey);
    void layoutBody();
    void stylePanel();
    void animateSlide();
    bool handleEscape(QObject* receiver);

    ProviderContainer& m_container;
    Actions m_actions;
    HomeTopAppBar* m_topBar = nullptr;
    ResponsiveAccountMenuButton* m_account = nullptr;
    QWidget* m_body = nullptr;
    ShellPageHost* m_pages = nullptr;
    QWidget* m_scrim = nullptr;
    QWidget* m_sidebarPanel = nullptr;
    HomeSidebarContent* m_sidebar = nullptr;

    AppLayoutMode m_mode = AppLayoutMode::expanded;
    std::optional<AppLayoutMode> m_laidOutMode;
    CurrentUser m_user;
    QList<AppMenuItem> m_menu;
    QString m_selectedPageKey;
    bool m_sidebarExpanded = true;
    bool m_overlayOpen = false;
    bool m_drawerOpen = false;

    // Animated values: the docked width, and how far the sliding panel is out (0 hidden, 1 open).
    double m_dockWidth = kDockedWidth;
    double m_slide = 0;
    QVariantAnimation* m_dockAnimation = nullptr;
    QVariantAnimation* m_slideAnimation = nullptr;
};

} // namespace zantiro
