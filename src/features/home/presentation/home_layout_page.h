#pragma once

#include "core/app/shell_page_catalog.h"
#include "core/layout/app_layout_mode.h"
#include "core/session/logout_flow.h"
#include "core/state/async_value.h"
#include "core/state/provider_base.h"
#include "features/app_context/public/app_context.h"
#include "features/home/presentation/home_shell_frame.h"

#include <QCoroTask>

#include <QWidget>

#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QStackedLayout;
QT_END_NAMESPACE

namespace zantiro {

class HomeSidebarContent;
class HomeTopAppBar;
class ProviderContainer;
class ShellPageHost;
class ShellSessionHooks;

// The screen of the signed-in user's work: a loading screen, the error card, or the frame with the
// menu from the server and one page at a time. It decides which page may be shown; the frame lays
// out the sidebar and the page area, the page host keeps the shown page, the session hooks follow
// the session. The shown page keeps its state through resizes and context reloads; only a change
// of page type replaces it.
class HomeLayoutPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDrawerWidth = HomeShellFrame::kDrawerWidth;
    static constexpr int kOverlayWidth = HomeShellFrame::kOverlayWidth;
    static constexpr int kDockedWidth = HomeShellFrame::kDockedWidth;
    static constexpr int kRailWidth = HomeShellFrame::kRailWidth;

    explicit HomeLayoutPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~HomeLayoutPage() override;

    // The page key of the current page.
    QString currentPage() const { return m_currentPage; }
    // The page whose widget is in the page area now (the fallback while the current one is refused).
    std::optional<QString> shownPage() const;
    QWidget* currentPageWidget() const;
    AppLayoutMode layoutMode() const;
    bool isSidebarExpanded() const { return m_frame->isSidebarExpanded(); }
    bool isOverlayOpen() const { return m_frame->isOverlayOpen(); }
    bool isDrawerOpen() const { return m_frame->isDrawerOpen(); }
    HomeSidebarContent* sidebar() const { return m_frame->sidebar(); }
    QWidget* sidebarPanel() const { return m_frame->sidebarPanel(); }
    HomeTopAppBar* topBar() const { return m_frame->topBar(); }
    HomeShellFrame* frame() const { return m_frame; }
    ShellSessionHooks* sessionHooks() const { return m_hooks.get(); }

    // Opens the page of the key when the rules allow it; says why not otherwise (an unregistered
    // key, a page the company or the user lacks).
    void navigateFromPageKey(const QString& key);
    void toggleExpand() { m_frame->toggleExpand(); }
    void toggleOverlay() { m_frame->toggleOverlay(); }
    void closeOverlay() { m_frame->closeOverlay(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Logs out once every guard from the `first` on lets it (the till's cart may ask first).
    void logOutFrom(int first);
    void onContextChanged(const AsyncValue<AppContext>& state);
    void showError(const std::exception_ptr& error);
    // The context the rules use now: the one shown, or none while loading or after a failure.
    AppContext shownContext() const;
    void refreshFrame();
    void refreshPageArea();
    void openPaymentReminders();
    bool canOpenPaymentReminders() const;

    ProviderContainer& m_container;
    ProviderSubscription m_contextSubscription;
    ProviderSubscription m_userSubscription;
    AsyncValue<AppContext> m_contextState;

    QStackedLayout* m_screens = nullptr;
    QWidget* m_loadingScreen = nullptr;
    QWidget* m_errorScreen = nullptr;
    ShellPageHost* m_pages = nullptr;
    HomeShellFrame* m_frame = nullptr;
    std::unique_ptr<ShellSessionHooks> m_hooks;

    const ShellPageCatalog& pages() const;

    QString m_currentPage = QStringLiteral("dashboard");
    std::optional<AppLayoutMode> m_laidOutMode;
};

} // namespace zantiro
