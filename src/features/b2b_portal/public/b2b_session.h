#pragma once

#include "core/network/write_intent.h"
#include "core/state/state_notifier.h"
#include "features/b2b_portal/public/b2b_records.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {
class ProviderContainer;
}

namespace zantiro::b2b {

enum class B2BAuthStatus { unknown, unauthenticated, authenticated };

// Who is signed in to the portal and to which suppliers the account is linked, in server order.
struct B2BSession {
    B2BAuthStatus status = B2BAuthStatus::unknown;
    std::optional<Account> account;
    QList<Membership> memberships;

    QList<Membership> activeMemberships() const;
};

class B2BSessionController final : public StateNotifier<B2BSession> {
public:
    B2BSessionController()
        : StateNotifier<B2BSession>(B2BSession {})
    {
    }

    void setAuthenticated(Account account, QList<Membership> memberships);
    void signOut();
};

// The supplier the portal works with: the session's first active link, until the user picks
// another one. Rebuilt (so recomputed) with every new session.
class SelectedSupplier final : public StateNotifier<std::optional<Membership>> {
public:
    explicit SelectedSupplier(const B2BSession& session);

    // Among the active links; the first one when none has that tenant id.
    void select(const QString& supplierTenantId);

private:
    QList<Membership> m_active;
};

// Sign-in, registration and sign-out of the portal's own account. Its state is the busy flag,
// true while a sign-in or a registration runs.
class AuthController final : public StateNotifier<bool> {
public:
    // The container that holds this controller: the session, the repository and the token storage
    // are read from it at each call.
    explicit AuthController(ProviderContainer& container)
        : StateNotifier<bool>(false)
        , m_container(container)
    {
    }

    // Stores both tokens, then opens the session. A failure is raised unchanged; nothing is written.
    QCoro::Task<> login(QString login, QString password);
    // Creates the account once, then signs in with the same credentials. A lost answer is settled
    // by signing in: the credentials taken, the account is made.
    QCoro::Task<> registerAccount(QString email, QString password);
    // Never fails: the server's sign-out may; the local one always happens.
    QCoro::Task<> logout();
    // The tokens cannot be renewed: signed out at once, the storage cleared behind.
    void onSessionExpired();

private:
    ProviderContainer& m_container;
    // Per e-mail address: the sign-up whose answer was lost, its retry under the same key.
    QHash<QString, WriteIntent> m_registrations;
};

} // namespace zantiro::b2b
