/*
 * Switches the signed-in screen between loading, error and working frame as the app context
 * changes, and checks each page request against the page rules. A context change or a navigation
 * ends in refreshFrame, which hands the filtered menu to the frame and then lets refreshPageArea
 * choose the page to show. m_currentPage holds the wanted page, and it can differ briefly from the
 * shown one while a refused page is being replaced. Logging out first passes through the guards
 * found under the shell.
 */
#include "features/home/presentation/home_layout_page.h"

#include "core/navigation/access_gate.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/logout_guard.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/home/domain/page_rules.h"
#include "features/home/presentation/load_error_card.h"
#include "features/home/presentation/shell_page_host.h"
#include "features/home/presentation/shell_session_hooks.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>

namespace zantiro {

namespace {

Q_LOGGING_CATEGORY(lcShell, "zantiro.shell")

QWidget* plainTitleBar(QWidget* parent)
{
    auto* bar = new QLabel(QStringLiteral("Zantiro ERP"), parent);
    bar->setObjectName(QStringLiteral("shellPlainTitleBar"));
    bar->setFixedHeight(52);
    bar->setContentsMargins(16, 0, 16, 0); // drawn by the theme's rules for the shell
    return bar;
}

} // namespace

HomeLayoutPage::HomeLayoutPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("homeLayoutPage"));
    SnackbarHost::markAsShell(this); // a session notice stays above every page
    m_screens = new QStackedLayout(this);
    m_screens->setContentsMargins(0, 0, 0, 0);

    m_loadingScreen = new QWidget(this);
    m_loadingScreen->setObjectName(QStringLiteral("shellLoading"));
    auto* loading = new QVBoxLayout(m_loadingScreen);
    loading->addWidget(new CircularProgressIndicator(m_loadingScreen), 0, Qt::AlignCenter);
    m_screens->addWidget(m_loadingScreen);

    // The pages and the frame live inside this shell, so their callbacks never outlive it.
    m_pages = new ShellPageHost(m_container.read(navServiceProvider)->shellPages(),
        ShellPageCallbacks {
            .navigateByKey = [this](const QString& key) { navigateFromPageKey(key); },
        });
    m_hooks = std::make_unique<ShellSessionHooks>(
        m_container, this, [this](const QString& key) { navigateFromPageKey(key); });
    // The host was created without a parent; the frame adopts it by placing it in its body, so it
    // must exist before the frame does.
    m_frame = new HomeShellFrame(m_container, m_pages,
        HomeShellFrame::Actions {
            .navigate = [this](const QString& key) { navigateFromPageKey(key); },
            .reload = [this] { m_container.invalidate(appContextProvider); },
            .openReminders = [this] { openPaymentReminders(); },
            .canOpenReminders = [this] { return canOpenPaymentReminders(); },
            .showProfile = [this] { m_hooks->showProfileDialog(); },
            .logout = [this] { logOutFrom(0); },
        },
        this);
    m_screens->addWidget(m_frame);

    // The listeners start after the frame and the screens exist, because their callbacks use both.
    m_userSubscription = m_container.listen(
        currentUserProvider,
        [this](
            const AsyncValue<CurrentUser>& state) { m_frame->setUser(state.valueOr(CurrentUser::empty())); },
        true);
    m_contextSubscription = m_container.listen(
        appContextProvider, [this](const AsyncValue<AppContext>& state) { onContextChanged(state); }, true);
    m_container.read(navServiceProvider)->shellHooks().attachTo(this, m_container);
}

// Asks the guards one after another. When letGo returns false the loop stops, and the callback
// that guard received resumes with the next one: if guard 0 of three holds the logout back, its
// callback calls logOutFrom(1), so guard 0 isn't asked twice. The list is fetched again at each
// resumption, so the index relies on the guards keeping their order.
void HomeLayoutPage::logOutFrom(int first)
{
    const QList<LogoutGuard*> guards = LogoutGuard::of(this);
    for (int i = first; i < guards.size(); ++i) {
        // The callback may come after the shell is gone; the guarded pointer then turns it into a
        // no-op.
        QPointer<HomeLayoutPage> self = this;
        if (!guards.at(i)->letGo([self, next = i + 1] {
                if (self)
                    self->logOutFrom(next);
            }))
            return;
    }
    // The logout runs to its end even if the shell goes meanwhile.
    fireAndForget(m_hooks->logout());
}

// Stops the hooks and both listeners while the frame still exists. The child widgets are deleted
// later, by the QWidget destructor, and no callback may reach them during that time.
HomeLayoutPage::~HomeLayoutPage()
{
    m_hooks.reset();
    m_contextSubscription.close();
    m_userSubscription.close();
}

std::optional<QString> HomeLayoutPage::shownPage() const { return m_pages->shownPage(); }

QWidget* HomeLayoutPage::currentPageWidget() const { return m_pages->currentPageWidget(); }

AppLayoutMode HomeLayoutPage::layoutMode() const { return AppLayoutSpec::modeForWidth(width()); }

AppContext HomeLayoutPage::shownContext() const
{
    // The error is tested first, so a failed state counts as empty even if it still carries a
    // value. With the empty context, the rules have no menu or permissions from an earlier load to
    // go by.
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
    // Only a state without a value brings up the loading screen; a reload that still carries one
    // keeps the frame and its page in view.
    if (!state.hasValue()) {
        m_screens->setCurrentWidget(m_loadingScreen);
        return;
    }
    m_screens->setCurrentWidget(m_frame);
    refreshFrame();
}

void HomeLayoutPage::showError(const std::exception_ptr& error)
{
    // Each failure builds a new card for its own error. The old screen is deleted later, not at
    // once, because the failure may follow a click on the retry button inside it, whose handler
    // could still be running.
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
    // Centred between stretches, not by alignment: an aligned card would be as wide as its hint but
    // as tall as it would be at the full width, so a wrapped detail would squeeze the button.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(new LoadErrorCard(
        error, [this] { m_container.invalidate(appContextProvider); }, centre));
    row->addStretch(1);
    centreLayout->addLayout(row);
    centreLayout->addStretch(1);
    scroll->setWidget(centre);
    column->addWidget(scroll, 1);
    m_screens->addWidget(m_errorScreen);
    m_screens->setCurrentWidget(m_errorScreen);
}

void HomeLayoutPage::refreshFrame()
{
    // Behind the loading or error screen there is nothing to lay out; onContextChanged calls this
    // again once the frame is in front.
    if (m_screens->currentWidget() != m_frame)
        return;
    const AppLayoutMode mode = layoutMode();
    m_laidOutMode = mode;
    const AppContext context = shownContext();
    m_frame->setContent(
        mode, PageRules::filterMenuByPermission(context.menu, pages(), context), m_currentPage);
    refreshPageArea();
}

void HomeLayoutPage::refreshPageArea()
{
    const AppContext context = shownContext();
    // The wanted page is tested again on each refresh, since a new context may have removed it
    // from the menu or withdrawn its permission.
    if (PageRules::canShowPage(pages(), m_currentPage, context)) {
        m_pages->show(m_currentPage);
        return;
    }
    const QString fallback = PageRules::fallbackPage(pages(), context);
    m_pages->show(fallback);
    // The fallback shows at once, but m_currentPage follows in the next turn of the event loop, so
    // refreshFrame isn't re-entered from within itself. The second pass then selects the right
    // menu entry. It ends even when the dashboard itself is refused: the fallback is the dashboard
    // again, equals m_currentPage, and the timer returns. With this as its context, the timer dies
    // with the shell.
    QTimer::singleShot(0, this, [this, fallback] {
        if (m_currentPage == fallback)
            return;
        m_currentPage = fallback;
        refreshFrame();
    });
}

const ShellPageCatalog& HomeLayoutPage::pages() const
{
    return m_container.read(navServiceProvider)->shellPages().catalog();
}

void HomeLayoutPage::navigateFromPageKey(const QString& key)
{
    // Tested before the rules, which would refuse an unregistered key too but with the message
    // meant for a missing right.
    if (!pages().find(key)) {
        // A menu or a link names a page this build lacks: the page stays, the user learns why.
        qCWarning(lcShell).noquote() << "no page is registered under the key" << key;
        SnackbarUtil::showInfo(this,
            QStringLiteral("Cette page n'existe pas dans cette version de l'application : mettez "
                           "l'application à jour ou signalez-le à votre administrateur."));
        return;
    }
    if (!PageRules::canShowPage(pages(), key, shownContext())) {
        SnackbarUtil::showInfo(this, accessRefusalWords(AccessRefusal::page));
        return;
    }
    // Set before refreshFrame, which reads it for both the menu selection and the page area. A
    // refused key never gets this far, so the current page stays.
    m_currentPage = key;
    m_frame->closeOverlay();
    refreshFrame();
}

namespace {

// The finance page on its schedule tab, the due-date reminders.
// The finance feature's page of the due-date reminders.
const QString kRemindersRoute = QStringLiteral("paymentReminders");

} // namespace

void HomeLayoutPage::openPaymentReminders()
{
    m_container.read(navServiceProvider)->pushRoute(kRemindersRoute);
}

bool HomeLayoutPage::canOpenPaymentReminders() const
{
    return m_container.read(navServiceProvider)->canOpenRoute(kRemindersRoute);
}

void HomeLayoutPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rebuilds only when the width crosses into another layout mode; within a mode the frame
    // places its own children. m_laidOutMode is empty until the first layout, so earlier resizes
    // do nothing here.
    if (m_laidOutMode && *m_laidOutMode != layoutMode())
        refreshFrame();
}

} // namespace zantiro
