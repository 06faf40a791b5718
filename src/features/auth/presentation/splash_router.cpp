/*
 * Boots the app inside one widget and swaps the page it shows. The constructor puts up the loading
 * view and starts _boot(), whose answer, session or no session, goes to showBooted(); that picks
 * the shell or the sign-in page and hands it to showPage(), which keeps one page in the layout at
 * a time. The logout texts given at construction are read only once the boot is over, as they
 * decide both the page and the message over it.
 */
#include "features/auth/presentation/splash_router.h"

#include "common/widgets/loading_animation.h"
#include "common/widgets/snackbar_util.h"
#include "core/app/boot_steps.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/platform/secure_store.h"
#include "core/session/session_service.h"
#include "core/state/provider_container.h"
#include "features/auth/data/session_retention.h"
#include "features/auth/presentation/auth_page.h"

#include <QBoxLayout>
#include <QStringList>
#include <QTimer>

namespace zantiro {

SplashRouter::SplashRouter(ProviderContainer& container, bool showLogoutToast, QString logoutFailure,
    QString notSaved, QWidget* parent, QString logoutNotice)
    : QWidget(parent)
    , m_container(container)
    , m_showLogoutToast(showLogoutToast)
    , m_logoutFailure(std::move(logoutFailure))
    , m_notSaved(std::move(notSaved))
    , m_logoutNotice(std::move(logoutNotice))
{
    setObjectName(QStringLiteral("splashRouter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Placed before the boot starts: a QCoro task runs at once up to its first suspension, so the
    // start-up steps may already run inside this constructor.
    showPage(new LoadingAnimation(this));
    // Any failure of the boot leads to the sign-in page.
    startTask(
        this, _boot(), [this](bool signedIn) { showBooted(signedIn); },
        [this](const std::exception_ptr&) { showBooted(false); });
}

QCoro::Task<bool> SplashRouter::_boot()
{
    Preferences& preferences = *m_container.read(preferencesProvider);
    SecureStore& secureStore = *m_container.read(secureStoreProvider);
    m_container.read(bootStepsProvider)->runAll(m_container);
    // Awaited ahead of the session check and the token read, so a forgetting that was asked for
    // comes before this boot's decision.
    co_await SessionRetention::forgetSessionIfAsked(preferences, secureStore);
    if (!SessionService::mayHoldSession(preferences))
        co_return false;
    // Presence decides, not the value: an empty stored token is a session.
    const std::optional<QString> token = co_await secureStore.read(SessionService::kAccessToken);
    // The shell's first requests carry what the boot stored (the till's device key): on disk first.
    if (token)
        preferences.writeHeld();
    co_return token.has_value();
}

void SplashRouter::showBooted(bool signedIn)
{
    // A failed logout wins over a stored token: with signedIn true and a failure text, the sign-in
    // page is still shown.
    if (signedIn && m_logoutFailure.isEmpty()) {
        std::unique_ptr<QWidget> shell
            = m_container.read(navServiceProvider)->routes().create(NavService::kHomeRoute);
        // The layout takes the released widget over as a child of this one; a route that creates
        // nothing leaves an empty page.
        showPage(shell ? shell.release() : new QWidget(this));
        return;
    }
    showPage(new AuthPage(m_container, this));
    if (!m_logoutFailure.isEmpty() || !m_notSaved.isEmpty()) {
        // Trimming drops the separator when one text is empty: "" and "B" join to " B" and show as
        // "B".
        const QString words = QStringList { m_logoutFailure, m_notSaved }.join(QLatin1Char(' ')).trimmed();
        // Deferred to the event loop, after the page is in place; with this as context, the call
        // is dropped if the router is destroyed first.
        QTimer::singleShot(0, this, [this, words] { SnackbarUtil::showError(this, words); });
    } else if (!m_logoutNotice.isEmpty())
        QTimer::singleShot(0, this, [this] { SnackbarUtil::showInfo(this, m_logoutNotice); });
    else if (m_showLogoutToast)
        QTimer::singleShot(
            0, this, [this] { SnackbarUtil::showSuccess(this, QStringLiteral("Déconnexion réussie")); });
}

void SplashRouter::showPage(QWidget* page)
{
    if (m_page) {
        layout()->removeWidget(m_page);
        // Deleted later, from the event loop, so a page whose own code led here is not destroyed
        // under it.
        m_page->deleteLater();
    }
    m_page = page;
    layout()->addWidget(page);
}

} // namespace zantiro
