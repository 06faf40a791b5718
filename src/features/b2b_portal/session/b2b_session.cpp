/*
 * Publishes who is signed in to the portal and runs the coroutines that change it. Signing in asks
 * the server, stores the tokens and only then publishes the session; registration settles the
 * account first, then goes through the same login(). Sign-out and expiry both end by publishing an
 * empty, unauthenticated session. The selected supplier is drawn from the active links of the
 * session it was built with.
 */
#include "features/b2b_portal/public/b2b_session.h"

#include "core/async/fire_and_forget.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "features/b2b_portal/data/auth_repository.h"
#include "features/b2b_portal/data/token_storage.h"
#include "features/b2b_portal/domain/portal_write.h"
#include "features/b2b_portal/public/providers.h"

#include <QDebug>

namespace zantiro::b2b {

// The order of memberships is kept, and it decides the default supplier: with A pending, B active
// and C active the result is B and C, and B is selected first.
QList<Membership> B2BSession::activeMemberships() const
{
    QList<Membership> active;
    for (const Membership& membership : memberships) {
        if (membership.linkStatus == LinkStatus::active)
            active.append(membership);
    }
    return active;
}

void B2BSessionController::setAuthenticated(Account account, QList<Membership> memberships)
{
    setState(B2BSession { B2BAuthStatus::authenticated, std::move(account), std::move(memberships) });
}

void B2BSessionController::signOut() { setState(B2BSession { B2BAuthStatus::unauthenticated, {}, {} }); }

namespace {

std::optional<Membership> firstOf(const QList<Membership>& list)
{
    // first() needs a non-empty list, so an account with no active link gives none.
    return list.isEmpty() ? std::nullopt : std::optional<Membership>(list.first());
}

} // namespace

// The active links are computed twice because the base class is built before m_active and cannot
// read it.
SelectedSupplier::SelectedSupplier(const B2BSession& session)
    : StateNotifier<std::optional<Membership>>(firstOf(session.activeMemberships()))
    , m_active(session.activeMemberships())
{
}

void SelectedSupplier::select(const QString& supplierTenantId)
{
    for (const Membership& membership : m_active) {
        if (membership.supplierTenantId == supplierTenantId) {
            setState(membership);
            return;
        }
    }
    // An unmatched id does not keep the current choice: with A and B active and B selected,
    // select("C") goes back to A.
    setState(firstOf(m_active));
}

QCoro::Task<> AuthController::login(QString login, QString password)
{
    setState(true);
    // Local shared pointers keep the repository and the storage alive across the suspensions
    // below.
    const std::shared_ptr<AuthRepository> repository = m_container.read(authRepositoryProvider);
    const std::shared_ptr<TokenStorage> storage = m_container.read(tokenStorageProvider);
    Session session;
    try {
        session = co_await repository->login(std::move(login), std::move(password));
        // Saved before the session is published, so a storage failure is raised with the session
        // unchanged.
        co_await storage->save(session.accessToken, session.refreshToken);
    } catch (...) {
        setState(false);
        throw;
    }
    m_container.notifier(b2bSessionProvider)
        ->setAuthenticated(std::move(session.account), std::move(session.memberships));
    setState(false);
}

QCoro::Task<> AuthController::registerAccount(QString email, QString password)
{
    setState(true);
    const std::shared_ptr<AuthRepository> repository = m_container.read(authRepositoryProvider);
    QCoro::Task<WriteResult<void>> writing = writeOnce(
        m_registrations[email.trimmed().toLower()],
        [=](IdempotencyKey key) {
            return judgedWrite([=] { return repository->registerAccount(email, password, key); });
        },
        [=]() -> QCoro::Task<bool> {
            // Refused as unknown credentials: not made. Any other failure leaves it unknown.
            try {
                // This sign-in only proves that the credentials work: its tokens are dropped, and
                // login() below obtains the ones that are stored.
                QCoro::Task<Session> signingIn = repository->login(email, password);
                co_await signingIn;
            } catch (const ApiException& refused) {
                if (refused.status() == 400 || refused.status() == 401)
                    co_return false;
                throw;
            }
            co_return true;
        },
        ReadAfterDone::whenRetried);
    const WriteResult<void> result = co_await writing;
    setState(false);
    if (result.earlierIsSaved())
        // The account went with the password first sent, and there is no route to change it.
        throw ApiException(409, QStringLiteral("ACCOUNT_CREATED_AS_FIRST_SENT"),
            QStringLiteral("Votre compte est créé avec le mot de passe saisi la première fois ; le mot de "
                           "passe changé depuis n'est pas enregistré. Connectez-vous avec le premier."));
    if (!result.isSaved() && !result.found)
        std::rethrow_exception(portalFailure(result.failure));
    try {
        // login() raises and lowers the busy flag itself. An ApiException is reworded with its
        // status and code kept; any other exception passes unchanged.
        co_await login(email, password);
    } catch (const ApiException& failure) {
        // The account exists: its sign-in failing must not read as a failed registration.
        throw ApiException(failure.status(), failure.error(),
            QStringLiteral("Votre compte est créé, mais la connexion n'a pas abouti : %1 Connectez-vous "
                           "depuis l'écran de connexion.")
                .arg(failure.message()));
    }
}

QCoro::Task<> AuthController::logout()
{
    const std::shared_ptr<AuthRepository> repository = m_container.read(authRepositoryProvider);
    const std::shared_ptr<TokenStorage> storage = m_container.read(tokenStorageProvider);
    try {
        // The refresh token has to be read before clear() removes it. The server call and the
        // clearing have separate try blocks, so a failure of the first does not skip the second.
        const std::optional<QString> refreshToken = co_await storage->refreshToken();
        co_await repository->logout(refreshToken);
    } catch (const std::exception& error) {
        // The local sign-out happens whatever the server or the store said.
        qWarning() << "portal: sign-out not confirmed by the server:" << error.what();
    }
    try {
        co_await storage->clear();
    } catch (const std::exception& error) {
        qWarning() << "portal: stored tokens not cleared:" << error.what();
    }
    m_container.notifier(b2bSessionProvider)->signOut();
}

void AuthController::onSessionExpired()
{
    // Not awaited, as this is no coroutine: signOut() does not wait for the storage.
    fireAndForget(m_container.read(tokenStorageProvider)->clear());
    m_container.notifier(b2bSessionProvider)->signOut();
}

} // namespace zantiro::b2b
