#include "features/home/presentation/home_layout_page.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/plain_title_page.h"
#include "common/widgets/snackbar_util.h"
#include "core/navigation/nav_service.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/network/dio_client_provider.h"
#include "core/notifications/notification_sse_service.h"
#include "core/platform/platform_providers.h"
#include "core/push/firebase_notification_service.h"
#include "core/push/push_providers.h"
#include "core/session/session_service.h"
#include "features/app_context/providers.h"
#include "features/app_version/presentation/update_dialogs.h"
#include "features/app_version/providers.h"
#include "features/dashboard/domain/app_notification.h"
#include "features/dashboard/presentation/major_announcement_dialog.h"
#include "features/dashboard/providers.h"
#include "features/home/domain/page_rules.h"
#include "features/home/presentation/home_sidebar_content.h"
#include "features/home/presentation/home_top_app_bar.h"
#include "features/home/presentation/load_error_card.h"
#include "features/home/presentation/profile_dialog.h"
#include "features/home/presentation/responsive_account_menu_button.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyle>
#include <QTimer>
#include <QVariantAnimation>

namespace zantiro {

namespace {

constexpr int kSlideMs = 220;
constexpr int kFadeMs = 180;

QVariantAnimation* makeAnimation(QObject* parent, std::function<void(double)> onValue)
{
    auto* animation = new QVariantAnimation(parent);
    animation->setDuration(kSlideMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(animation, &QVariantAnimation::valueChanged, parent,
        [onValue = std::move(onValue)](const QVariant& value) { onValue(value.toDouble()); });
    return animation;
}

// The shell whose callback the notification stream holds now.
const HomeLayoutPage*& streamOwner()
{
    static const HomeLayoutPage* owner = nullptr;
    return owner;
}

QWidget* plainTitleBar(QWidget* parent)
{
    auto* bar = new QLabel(QStringLiteral("Zantiro ERP"), parent);
    bar->setObjectName(QStringLiteral("shellPlainTitleBar"));
    bar->setFixedHeight(52);
    bar->setContentsMargins(16, 0, 16, 0);
    bar->setStyleSheet(QStringLiteral("background: white; font-weight: 700; font-size: 16px; color: %1;"
                                      "border-bottom: 1px solid %2;")
                           .arg(AppTheme::colors().topBarText.name(), AppTheme::colors().shellBorder.name()));
    return bar;
}

} // namespace

HomeLayoutPage::HomeLayoutPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("homeLayoutPage"));
    m_screens = new QStackedLayout(this);
    m_screens->setContentsMargins(0, 0, 0, 0);

    m_loadingScreen = new QWidget(this);
    m_loadingScreen->setObjectName(QStringLiteral("shellLoading"));
    auto* loading = new QVBoxLayout(m_loadingScreen);
    loading->addWidget(new CircularProgressIndicator(m_loadingScreen), 0, Qt::AlignCenter);
    m_screens->addWidget(m_loadingScreen);

    buildFrame();

    m_dockAnimation = makeAnimation(this, [this](double value) {
        m_dockWidth = value;
        layoutBody();
    });
    m_slideAnimation = makeAnimation(this, [this](double value) {
        m_slide = value;
        layoutBody();
    });

    qApp->installEventFilter(this);

    m_userSubscription = m_container.listen(
        currentUserProvider,
        [this](const AsyncValue<CurrentUser>& state) {
            m_user = state.valueOr(CurrentUser::empty());
            refreshTopBar();
        },
        true);
    m_contextSubscription = m_container.listen(
        appContextProvider, [this](const AsyncValue<AppContext>& state) { onContextChanged(state); }, true);
    startSessionHooks();
}

HomeLayoutPage::~HomeLayoutPage()
{
    qApp->removeEventFilter(this);
    // A newer shell may already hold the stream (this one was deleted late): leave it to that one.
    NotificationSseService* stream = NotificationSseService::instance();
    if (stream && streamOwner() == this) {
        stream->onNotificationCreated = nullptr;
        stream->disconnect();
        streamOwner() = nullptr;
    }
    m_contextSubscription.close();
    m_userSubscription.close();
    m_versionSubscription.close();
    m_announcementSubscription.close();
}

void HomeLayoutPage::startSessionHooks()
{
    if (NotificationSseService* stream = NotificationSseService::instance()) {
        streamOwner() = this;
        QPointer self = this;
        stream->onNotificationCreated = [self](qint64 id) {
            if (self)
                self->onNotificationCreatedViaSse(id);
        };
        stream->connect();
    }
    m_versionSubscription = m_container.listen(
        appVersionProvider,
        [this](const AsyncValue<AppVersionStatus>& value) { maybeShowMandatoryUpdateDialog(value); }, true);
    m_announcementSubscription = m_container.listen(
        featureAnnouncementsProvider,
        [this](const AsyncValue<FeatureAnnouncementListResult>& value) { maybeShowMajorAnnouncementDialog(value); },
        true);
}

void HomeLayoutPage::showProfileDialog()
{
    const AsyncValue<CurrentUser> user = m_container.read(currentUserProvider);
    zantiro::showProfileDialog(this, user.valueOr(CurrentUser::empty()));
}

QCoro::Task<> HomeLayoutPage::logout()
{
    QPointer self = this;
    ProviderContainer& container = m_container;
    if (NotificationSseService* stream = NotificationSseService::instance())
        stream->disconnect();
    try {
        QCoro::Task<> unregister = container.read(pushNotificationServiceProvider)->disableBeforeLogout();
        co_await unregister;
    } catch (...) {
        // The device registration never holds a logout back.
    }
    SessionService session(*container.read(preferencesProvider), *container.read(secureStoreProvider));
    QCoro::Task<> clearing = session.clear();
    co_await clearing;
    if (!self)
        co_return;
    NavService::instance().replaceAllWithRoute(NavService::kSplashRoute, { { NavService::kShowLogoutToast, true } });
}

QCoro::Task<> HomeLayoutPage::onNotificationCreatedViaSse(qint64 id)
{
    QPointer self = this;
    ProviderContainer& container = m_container;
    try {
        container.invalidate(recentNotificationsProvider);
        QCoro::Task<QList<AppNotification>> reloading = container.future(recentNotificationsProvider);
        const QList<AppNotification> notifications = co_await reloading;
        for (const AppNotification& notification : notifications) {
            if (notification.id != id)
                continue;
            if (notification.isUrgent() && self)
                SnackbarUtil::showInfo(self, notification.message);
            break;
        }
    } catch (...) {
        // A notification that cannot be looked up only leaves the bell as it was.
    }
}

void HomeLayoutPage::maybeShowMandatoryUpdateDialog(const AsyncValue<AppVersionStatus>& value)
{
    if (m_updateHandled || value.hasError() || !value.value())
        return;
    const AppVersionStatus status = *value.value();
    if (!status.requiresBlockingDialog() && !status.requiresUpdateWarningWithoutUrl())
        return;
    m_updateHandled = true;
    QPointer self = this;
    QTimer::singleShot(0, this, [self, status] {
        if (!self)
            return;
        if (status.requiresBlockingDialog())
            showMandatoryUpdateDialog(self, status);
        else
            showUpdateRequiredNoUrlDialog(self);
    });
}

void HomeLayoutPage::maybeShowMajorAnnouncementDialog(const AsyncValue<FeatureAnnouncementListResult>& value)
{
    if (m_announcementHandled || value.hasError() || !value.value() || !value.value()->items)
        return;
    m_announcementHandled = true;
    const std::optional<FeatureAnnouncement> major = selectMajorAnnouncementToShow(*value.value()->items);
    if (!major)
        return;
    QPointer self = this;
    QTimer::singleShot(0, this, [self, announcement = *major] {
        if (!self)
            return;
        showMajorFeatureAnnouncementDialog(self, self->m_container, announcement,
            [self](const QString& key) {
                if (self)
                    self->navigateFromPageKey(key);
            });
    });
}

void HomeLayoutPage::buildFrame()
{
    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("shellFrame"));
    m_frame->setAttribute(Qt::WA_StyledBackground);
    m_frame->setStyleSheet(
        QStringLiteral("#shellFrame { background: %1; }").arg(AppTheme::colors().shellBackground.name()));
    auto* column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_topBar = new HomeTopAppBar(
        HomeTopAppBar::Actions {
            .onMenu = [this] { onMenuButton(); },
            .onReload = [this] { m_container.invalidate(appContextProvider); },
            .navigate = [this](const QString& key) { navigateFromPageKey(key); },
            .openReminders = [this] { openPaymentReminders(); },
        },
        m_frame);
    column->addWidget(m_topBar);
    m_account = new ResponsiveAccountMenuButton(ResponsiveAccountMenuButton::Config {
        .onProfile = [this] { showProfileDialog(); },
        .onLogout = [this] { logout(); },
        .profileLabel = QStringLiteral("Mon Profil"),
        .logoutLabel = QStringLiteral("Déconnexion"),
        .username = QString(),
        .companyName = QString(),
    });
    m_topBar->setAccountButton(m_account);

    // The body places its children itself: the sidebar docks, slides over the page or is a drawer.
    m_body = new QWidget(m_frame);
    m_body->setObjectName(QStringLiteral("shellBody"));
    m_body->installEventFilter(this);
    column->addWidget(m_body, 1);

    m_pageArea = new QWidget(m_body);
    m_pageArea->setObjectName(QStringLiteral("shellPageArea"));
    auto* pageLayout = new QVBoxLayout(m_pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    m_scrim = new QWidget(m_body);
    m_scrim->setObjectName(QStringLiteral("shellScrim"));
    m_scrim->setAttribute(Qt::WA_StyledBackground);
    m_scrim->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 71);"));
    m_scrim->installEventFilter(this);
    m_scrim->hide();

    m_sidebarPanel = new QWidget(m_body);
    m_sidebarPanel->setObjectName(QStringLiteral("shellSidebarPanel"));
    m_sidebarPanel->setAttribute(Qt::WA_StyledBackground);
    auto* panelLayout = new QVBoxLayout(m_sidebarPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_sidebar = new HomeSidebarContent(m_container, m_sidebarPanel);
    panelLayout->addWidget(m_sidebar);

    m_screens->addWidget(m_frame);
}

AppLayoutMode HomeLayoutPage::layoutMode() const
{
    return AppLayoutSpec::modeForWidth(width());
}

AppContext HomeLayoutPage::shownContext() const
{
    if (m_contextState.hasError() || !m_contextState.value())
        return AppContext::empty();
    return *m_contextState.value();
}

void HomeLayoutPage::onContextChanged(const AsyncValue<AppContext>& state)
{
    m_contextState = state;
    if (state.hasError()) {
        showError(state.error());
        return;
    }
    if (!state.hasValue()) {
        m_screens->setCurrentWidget(m_loadingScreen);
        return;
    }
    m_screens->setCurrentWidget(m_frame);
    refreshFrame();
}

void HomeLayoutPage::showError(const std::exception_ptr& error)
{
    if (m_errorScreen) {
        m_screens->removeWidget(m_errorScreen);
        m_errorScreen->deleteLater();
    }
    m_errorScreen = new QWidget(this);
    m_errorScreen->setObjectName(QStringLiteral("shellLoadError"));
    auto* column = new QVBoxLayout(m_errorScreen);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(plainTitleBar(m_errorScreen));
    auto* scroll = new QScrollArea(m_errorScreen);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* centre = new QWidget(scroll);
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->addStretch(1);
    centreLayout->addWidget(
        new LoadErrorCard(error, [this] { m_container.invalidate(appContextProvider); }, centre), 0, Qt::AlignCenter);
    centreLayout->addStretch(1);
    scroll->setWidget(centre);
    column->addWidget(scroll, 1);
    m_screens->addWidget(m_errorScreen);
    m_screens->setCurrentWidget(m_errorScreen);
}

void HomeLayoutPage::refreshFrame()
{
    if (m_screens->currentWidget() != m_frame)
        return;
    const AppLayoutMode mode = layoutMode();
    if (m_laidOutMode != mode) {
        // A new layout starts where its flags say, without sliding there.
        m_dockAnimation->stop();
        m_slideAnimation->stop();
        m_dockWidth = m_sidebarExpanded ? kDockedWidth : kRailWidth;
        m_slide = mode == AppLayoutMode::medium ? (m_overlayOpen ? 1 : 0) : (m_drawerOpen ? 1 : 0);
        m_laidOutMode = mode;
        stylePanel();
    }
    refreshTopBar();
    refreshSidebar();
    refreshPageArea();
    layoutBody();
}

void HomeLayoutPage::stylePanel()
{
    // Docked, a light border parts the menu from the page; sliding or in a drawer it lies over it.
    const QString edge = layoutDirection() == Qt::RightToLeft ? QStringLiteral("left") : QStringLiteral("right");
    const QString color = layoutMode() == AppLayoutMode::expanded ? AppTheme::colors().shellBorder.name()
                                                                  : QStringLiteral("#CBD5E1");
    m_sidebarPanel->setStyleSheet(
        QStringLiteral("#shellSidebarPanel { background: white; border-%1: 1px solid %2; }").arg(edge, color));
}

void HomeLayoutPage::refreshTopBar()
{
    m_account->setUser(m_user.username, m_user.companyName);
    m_account->setCompact(layoutMode() == AppLayoutMode::compact);
    m_topBar->setState(HomeTopAppBarState {
        .companyName = m_user.companyName,
        .canManageSettings = m_user.canManageSettings(),
        .mode = layoutMode(),
        .sidebarExpanded = m_sidebarExpanded,
        .overlayOpen = m_overlayOpen,
    });
}

void HomeLayoutPage::refreshSidebar()
{
    const AppContext context = shownContext();
    const AppLayoutMode mode = layoutMode();
    const bool collapsible = mode != AppLayoutMode::compact;
    const bool expanded = mode == AppLayoutMode::expanded ? m_sidebarExpanded : true;
    m_sidebar->build(PageRules::filterMenuByPermission(context.menu, context),
        [this](const QString& key) { onSidebarSelect(key); }, LayoutPageTypes::name(m_currentPage), collapsible,
        expanded);
}

void HomeLayoutPage::refreshPageArea()
{
    const AppContext context = shownContext();
    if (PageRules::canShowPage(m_currentPage, context)) {
        replacePage(m_currentPage);
        return;
    }
    const LayoutPageType fallback = PageRules::fallbackPage(context);
    replacePage(fallback);
    QPointer self = this;
    QTimer::singleShot(0, this, [self, fallback] {
        if (!self || self->m_currentPage == fallback)
            return;
        self->m_currentPage = fallback;
        self->refreshFrame();
    });
}

void HomeLayoutPage::replacePage(LayoutPageType page)
{
    if (m_shownPage == page && m_pageWidget)
        return;
    const ShellPageCallbacks callbacks {
        .navigateByKey = [self = QPointer(this)](const QString& key) {
            if (self)
                self->navigateFromPageKey(key);
        },
        .openPaymentReminders = [self = QPointer(this)] {
            if (self)
                self->openPaymentReminders();
        },
    };
    std::unique_ptr<QWidget> built = NavService::instance().shellPages().create(LayoutPageTypes::name(page), callbacks);
    QWidget* widget = built ? built.release() : new PlainTitlePage(LayoutPageTypes::title(page));
    widget->setProperty("pageType", LayoutPageTypes::name(page));

    if (m_pageWidget) {
        m_pageArea->layout()->removeWidget(m_pageWidget);
        m_pageWidget->hide();
        m_pageWidget->deleteLater();
    }
    m_pageWidget = widget;
    m_shownPage = page;
    widget->setParent(m_pageArea);
    m_pageArea->layout()->addWidget(widget);
    widget->show();
    if (isVisible()) {
        // A short fade for the new page; the effect goes once done, so it costs nothing afterwards.
        auto* effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
        auto* fade = new QPropertyAnimation(effect, "opacity", effect);
        fade->setDuration(kFadeMs);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        QPointer target = widget;
        connect(fade, &QPropertyAnimation::finished, widget, [target] {
            if (target)
                target->setGraphicsEffect(nullptr);
        });
        fade->start();
    }
}

void HomeLayoutPage::navigateTo(LayoutPageType page)
{
    if (!PageRules::canShowPage(page, shownContext())) {
        SnackbarUtil::showInfo(this, QStringLiteral("Module non activé pour cette société"));
        return;
    }
    m_currentPage = page;
    if (m_overlayOpen) {
        m_overlayOpen = false;
        animateSlide();
    }
    refreshFrame();
}

void HomeLayoutPage::navigateFromPageKey(const QString& key)
{
    navigateTo(PageRules::pageFromKey(key));
}

void HomeLayoutPage::toggleExpand()
{
    m_sidebarExpanded = !m_sidebarExpanded;
    if (isVisible() && layoutMode() == AppLayoutMode::expanded) {
        m_dockAnimation->stop();
        m_dockAnimation->setStartValue(m_dockWidth);
        m_dockAnimation->setEndValue(double(m_sidebarExpanded ? kDockedWidth : kRailWidth));
        m_dockAnimation->start();
    } else {
        m_dockWidth = m_sidebarExpanded ? kDockedWidth : kRailWidth;
    }
    refreshFrame();
}

void HomeLayoutPage::toggleOverlay()
{
    m_overlayOpen = !m_overlayOpen;
    animateSlide();
    refreshFrame();
}

void HomeLayoutPage::closeOverlay()
{
    if (!m_overlayOpen)
        return;
    m_overlayOpen = false;
    animateSlide();
    refreshFrame();
}

void HomeLayoutPage::setDrawerOpen(bool open)
{
    if (m_drawerOpen == open)
        return;
    m_drawerOpen = open;
    animateSlide();
    layoutBody();
}

void HomeLayoutPage::animateSlide()
{
    const AppLayoutMode mode = layoutMode();
    const bool open = mode == AppLayoutMode::medium ? m_overlayOpen : mode == AppLayoutMode::compact && m_drawerOpen;
    const double target = open ? 1 : 0;
    m_slideAnimation->stop();
    if (!isVisible() || mode == AppLayoutMode::expanded) {
        m_slide = target;
        return;
    }
    m_slideAnimation->setStartValue(m_slide);
    m_slideAnimation->setEndValue(target);
    m_slideAnimation->start();
}

void HomeLayoutPage::onMenuButton()
{
    switch (layoutMode()) {
    case AppLayoutMode::compact:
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

void HomeLayoutPage::onSidebarSelect(const QString& pageKey)
{
    switch (layoutMode()) {
    case AppLayoutMode::compact:
        setDrawerOpen(false);
        navigateFromPageKey(pageKey);
        break;
    case AppLayoutMode::medium:
        navigateFromPageKey(pageKey);
        closeOverlay();
        break;
    case AppLayoutMode::expanded:
        navigateFromPageKey(pageKey);
        break;
    }
}

void HomeLayoutPage::layoutBody()
{
    if (!m_body)
        return;
    const QRect area = m_body->rect();
    const AppLayoutMode mode = layoutMode();
    // Worked out from the leading edge; right to left, the menu sits on the right.
    const auto place = [this, &area](QWidget* widget, int x, int width) {
        widget->setGeometry(QStyle::visualRect(layoutDirection(), area, QRect(x, 0, width, area.height())));
    };
    if (mode == AppLayoutMode::expanded) {
        const int side = qRound(m_dockWidth);
        place(m_sidebarPanel, 0, side);
        m_sidebarPanel->show();
        place(m_pageArea, side, qMax(0, area.width() - side));
        m_scrim->hide();
        return;
    }
    const int panelWidth = mode == AppLayoutMode::medium ? kOverlayWidth : kDrawerWidth;
    m_pageArea->setGeometry(area);
    place(m_sidebarPanel, qRound(-panelWidth * (1 - m_slide)), panelWidth);
    m_sidebarPanel->setVisible(m_slide > 0);
    m_scrim->setGeometry(area);
    m_scrim->setVisible(m_slide > 0);
    m_scrim->raise();
    m_sidebarPanel->raise();
}

void HomeLayoutPage::openPaymentReminders()
{
    NavService::instance().pushRoute(QStringLiteral("finance"), { { QStringLiteral("tabIndex"), 6 } });
}

void HomeLayoutPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange && m_sidebarPanel) {
        stylePanel();
        layoutBody();
    }
}

void HomeLayoutPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_laidOutMode && *m_laidOutMode != layoutMode())
        refreshFrame();
}

bool HomeLayoutPage::handleEscape(QObject* receiver)
{
    const int w = width();
    if (w < AppLayoutSpec::kCompactBelow || w >= AppLayoutSpec::kMediumBelow || !m_overlayOpen)
        return false;
    // Keys meant for another window (a dialog over the shell) are not the shell's.
    auto* target = qobject_cast<QWidget*>(receiver);
    if (!target || target->window() != window() || !isVisible())
        return false;
    closeOverlay();
    return true;
}

bool HomeLayoutPage::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && handleEscape(watched))
            return true;
        break;
    case QEvent::Resize:
        if (watched == m_body)
            layoutBody();
        break;

    case QEvent::MouseButtonPress:
        if (watched == m_scrim) {
            if (layoutMode() == AppLayoutMode::compact)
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
