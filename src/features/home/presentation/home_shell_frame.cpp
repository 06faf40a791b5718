/*
 * Lays out the signed-in screen: the top bar, the page area and a sidebar that docks, slides over
 * the page or acts as a drawer, depending on the mode. The owner passes mode, menu and selected
 * key to setContent, and clicks go back to it through the actions. Toggles change a flag and then
 * animate m_dockWidth or m_slide, the two numbers from which layoutBody places everything. The
 * three open flags are kept apart, so each mode finds its own state again after a resize.
 */
#include "features/home/presentation/home_shell_frame.h"

#include "core/theme/app_theme.h"
#include "core/theme/motion.h"
#include "features/home/presentation/home_sidebar_content.h"
#include "features/home/presentation/home_top_app_bar.h"
#include "features/home/presentation/responsive_account_menu_button.h"
#include "features/home/presentation/shell_page_host.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QVariantAnimation>

namespace zantiro {

namespace {

constexpr std::chrono::milliseconds kSlide { 220 };

// The animation belongs to the parent, which is also the context of the connection, so no value is
// delivered once the parent is gone. Start and end values are left to the caller.
QVariantAnimation* makeAnimation(QObject* parent, std::function<void(double)> onValue)
{
    auto* animation = new QVariantAnimation(parent);
    animation->setDuration(int(transitionDuration(kSlide).count()));
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(animation, &QVariantAnimation::valueChanged, parent,
        [onValue = std::move(onValue)](const QVariant& value) { onValue(value.toDouble()); });
    return animation;
}

} // namespace

HomeShellFrame::HomeShellFrame(
    ProviderContainer& container, ShellPageHost* pages, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_actions(std::move(actions))
    , m_pages(pages)
{
    setObjectName(QStringLiteral("shellFrame"));
    setAttribute(Qt::WA_StyledBackground); // the theme's rules for the shell draw it
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_topBar = new HomeTopAppBar(container,
        HomeTopAppBar::Actions {
            .onMenu = [this] { onMenuButton(); },
            .onReload = m_actions.reload,
            .navigate = m_actions.navigate,
            .openReminders = m_actions.openReminders,
            .canOpenReminders = m_actions.canOpenReminders,
        },
        this);
    column->addWidget(m_topBar);
    m_account = new ResponsiveAccountMenuButton(ResponsiveAccountMenuButton::Config {
        .onProfile = m_actions.showProfile,
        .onLogout = m_actions.logout,
        .profileLabel = QStringLiteral("Mon Profil"),
        .logoutLabel = QStringLiteral("Déconnexion"),
        .username = QString(),
        .companyName = QString(),
    });
    m_topBar->setAccountButton(m_account);

    // The body places its children itself: the sidebar docks, slides over the page or is a drawer.
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("shellBody"));
    m_body->installEventFilter(this);
    column->addWidget(m_body, 1);
    // Takes over the page host from the caller; from here on the body owns it and layoutBody sets
    // its geometry.
    pages->setParent(m_body);

    m_scrim = new QWidget(m_body);
    m_scrim->setObjectName(QStringLiteral("shellScrim"));
    m_scrim->setAttribute(Qt::WA_StyledBackground);
    m_scrim->installEventFilter(this);
    m_scrim->hide();

    m_sidebarPanel = new QWidget(m_body);
    m_sidebarPanel->setObjectName(QStringLiteral("shellSidebarPanel"));
    m_sidebarPanel->setAttribute(Qt::WA_StyledBackground);
    auto* panelLayout = new QVBoxLayout(m_sidebarPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_sidebar = new HomeSidebarContent(m_container, m_sidebarPanel);
    panelLayout->addWidget(m_sidebar);

    // Each step stores the new number and places the children again, so the page area narrows or
    // widens along with the docked sidebar.
    m_dockAnimation = makeAnimation(this, [this](double value) {
        m_dockWidth = value;
        layoutBody();
    });
    m_slideAnimation = makeAnimation(this, [this](double value) {
        m_slide = value;
        layoutBody();
    });
    // Escape must work whichever widget has the focus, so the filter covers the whole application.
    // It therefore also sees events of unrelated objects, and eventFilter has to check the
    // receiver. A resize of the body can arrive through both filters, which is harmless as long as
    // layoutBody gives the same result when repeated.
    qApp->installEventFilter(this);
}

HomeShellFrame::~HomeShellFrame() { qApp->removeEventFilter(this); }

void HomeShellFrame::setContent(
    AppLayoutMode mode, const QList<AppMenuItem>& menu, const QString& selectedPageKey)
{
    m_mode = mode;
    // A change of mode jumps to the end state instead of animating, as the old numbers mean
    // nothing in the new layout. Going from medium with the overlay open to compact with the
    // drawer closed sets m_slide from 1 to 0. Within the same mode a running animation goes on
    // undisturbed.
    if (m_laidOutMode != mode) {
        m_dockAnimation->stop();
        m_slideAnimation->stop();
        m_dockWidth = m_sidebarExpanded ? kDockedWidth : kRailWidth;
        m_slide = mode == AppLayoutMode::medium ? (m_overlayOpen ? 1 : 0) : (m_drawerOpen ? 1 : 0);
        m_laidOutMode = mode;
        stylePanel();
    }
    // Kept so that refreshSidebar can rebuild the menu after a toggle, without asking the owner
    // for it again.
    m_menu = menu;
    m_selectedPageKey = selectedPageKey;
    refreshTopBar();
    refreshSidebar();
    layoutBody();
}

void HomeShellFrame::setUser(const CurrentUser& user)
{
    m_user = user;
    refreshTopBar();
}

void HomeShellFrame::refreshTopBar()
{
    m_account->setUser(m_user.username, m_user.companyName);
    m_account->setCompact(m_mode == AppLayoutMode::compact);
    m_topBar->setState(HomeTopAppBarState {
        .companyName = m_user.companyName,
        .canManageSettings = m_user.canManageSettings(),
        .mode = m_mode,
        .sidebarExpanded = m_sidebarExpanded,
        .overlayOpen = m_overlayOpen,
    });
}

void HomeShellFrame::refreshSidebar()
{
    const bool collapsible = m_mode != AppLayoutMode::compact;
    // The narrow rail exists only in the expanded mode; an overlay or drawer shows the full
    // entries even if the docked sidebar was collapsed.
    const bool expanded = m_mode == AppLayoutMode::expanded ? m_sidebarExpanded : true;
    m_sidebar->build(
        m_menu, [this](const QString& key) { onSidebarSelect(key); }, m_selectedPageKey, collapsible,
        expanded);
}

void HomeShellFrame::stylePanel()
{
    // Docked, a light border parts the menu from the page; sliding or in a drawer it lies over it.
    // The border is on the page's side, also right to left.
    const bool docked = m_mode == AppLayoutMode::expanded;
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    if (m_sidebarPanel->property("docked").toBool() == docked
        && m_sidebarPanel->property("mirrored").toBool() == mirrored)
        return;
    m_sidebarPanel->setProperty("docked", docked);
    m_sidebarPanel->setProperty("mirrored", mirrored);
    // Qt doesn't re-evaluate style sheet rules when a dynamic property changes, so the panel has
    // to be polished again. The test above avoids that cost when nothing differs.
    AppTheme::repolish(m_sidebarPanel);
}

void HomeShellFrame::toggleExpand()
{
    m_sidebarExpanded = !m_sidebarExpanded;
    // Starts from the current width, so a second click halfway turns the movement around without a
    // jump. When hidden or in another mode, the width is simply set for the next time it is
    // needed.
    if (isVisible() && m_mode == AppLayoutMode::expanded) {
        m_dockAnimation->stop();
        m_dockAnimation->setStartValue(m_dockWidth);
        // QVariantAnimation interpolates between two values of the same type, so the integer width
        // is made a double.
        m_dockAnimation->setEndValue(double(m_sidebarExpanded ? kDockedWidth : kRailWidth));
        m_dockAnimation->start();
    } else {
        m_dockWidth = m_sidebarExpanded ? kDockedWidth : kRailWidth;
    }
    refreshTopBar();
    refreshSidebar();
    layoutBody();
}

void HomeShellFrame::toggleOverlay()
{
    // Flipped before animateSlide, which reads its target from the flag.
    m_overlayOpen = !m_overlayOpen;
    animateSlide();
    refreshTopBar();
    layoutBody();
}

void HomeShellFrame::closeOverlay()
{
    if (m_overlayOpen)
        toggleOverlay();
}

void HomeShellFrame::setDrawerOpen(bool open)
{
    if (m_drawerOpen == open)
        return;
    m_drawerOpen = open;
    animateSlide();
    layoutBody();
}

void HomeShellFrame::animateSlide()
{
    // The overlay flag counts in medium, the drawer flag in compact; in expanded the result is
    // false and the target 0.
    const bool open
        = m_mode == AppLayoutMode::medium ? m_overlayOpen : m_mode == AppLayoutMode::compact && m_drawerOpen;
    const double target = open ? 1 : 0;
    m_slideAnimation->stop();
    if (!isVisible() || m_mode == AppLayoutMode::expanded) {
        // Sets the end position without placing anything; the callers run layoutBody right after.
        m_slide = target;
        return;
    }
    m_slideAnimation->setStartValue(m_slide);
    m_slideAnimation->setEndValue(target);
    m_slideAnimation->start();
}

void HomeShellFrame::onMenuButton()
{
    switch (m_mode) {
    case AppLayoutMode::compact:
        // The button only opens the drawer; choosing a page or pressing on the scrim closes it.
        setDrawerOpen(true);
        break;
    case AppLayoutMode::medium:
        toggleOverlay();
        break;
    case AppLayoutMode::expanded:
        toggleExpand();
        break;
    }
}

void HomeShellFrame::onSidebarSelect(const QString& pageKey)
{
    switch (m_mode) {
    case AppLayoutMode::compact:
        setDrawerOpen(false);
        m_actions.navigate(pageKey);
        break;
    case AppLayoutMode::medium:
        m_actions.navigate(pageKey);
        // A successful navigation may already have closed the overlay, and then this does nothing.
        // It matters for a refused page, where the overlay should close as well.
        closeOverlay();
        break;
    case AppLayoutMode::expanded:
        m_actions.navigate(pageKey);
        break;
    }
}

void HomeShellFrame::layoutBody()
{
    const QRect area = m_body->rect();
    // Worked out from the leading edge; right to left, the menu sits on the right.
    const auto place = [this, &area](QWidget* widget, int x, int width) {
        // visualRect mirrors the rectangle within the area when the layout runs right to left: in
        // an area 1000 wide, a panel 300 wide at x 0 lands at x 700.
        widget->setGeometry(QStyle::visualRect(layoutDirection(), area, QRect(x, 0, width, area.height())));
    };
    if (m_mode == AppLayoutMode::expanded) {
        const int side = qRound(m_dockWidth);
        place(m_sidebarPanel, 0, side);
        m_sidebarPanel->show();
        // The page gets what the sidebar leaves, and never a negative width in a very narrow
        // window.
        place(m_pages, side, qMax(0, area.width() - side));
        m_scrim->hide();
        return;
    }
    const int panelWidth = m_mode == AppLayoutMode::medium ? kOverlayWidth : kDrawerWidth;
    m_pages->setGeometry(area);
    // At m_slide 0 the panel lies just outside the leading edge, at 1 fully inside. A panel 300
    // wide at 0.25 starts at -225, so 75 pixels show.
    place(m_sidebarPanel, qRound(-panelWidth * (1 - m_slide)), panelWidth);
    m_sidebarPanel->setVisible(m_slide > 0);
    m_scrim->setGeometry(area);
    m_scrim->setVisible(m_slide > 0);
    // The order matters: the scrim goes above the page, then the panel above the scrim. The other
    // way round, the scrim would take the clicks meant for the menu.
    m_scrim->raise();
    m_sidebarPanel->raise();
}

void HomeShellFrame::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event can arrive while the constructor is still running, hence the test for the panel.
    // The border side, the top bar and the positions all depend on the direction.
    if (event->type() == QEvent::LayoutDirectionChange && m_sidebarPanel) {
        stylePanel();
        refreshTopBar();
        layoutBody();
    }
}

bool HomeShellFrame::handleEscape(QObject* receiver)
{
    if (m_mode != AppLayoutMode::medium || !m_overlayOpen)
        return false;
    // Keys meant for another window (a dialog over the shell) are not the shell's.
    auto* target = qobject_cast<QWidget*>(receiver);
    // A key press can reach the application filter first with the native window object as
    // receiver. That isn't a QWidget, so it passes through, and the overlay closes when the press
    // reaches a widget of this window.
    if (!target || target->window() != window() || !isVisible())
        return false;
    closeOverlay();
    return true;
}

bool HomeShellFrame::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Consumes Escape only when it closed the overlay; otherwise the key goes on to its
        // receiver.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && handleEscape(watched))
            return true;
        break;
    case QEvent::Resize:
        if (watched == m_body)
            layoutBody();
        break;
    case QEvent::MouseButtonPress:
        // The press closes the menu and stops here, so it has no effect on the page beneath.
        if (watched == m_scrim) {
            if (m_mode == AppLayoutMode::compact)
                setDrawerOpen(false);
            else
                closeOverlay();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zantiro
