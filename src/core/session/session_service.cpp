/*
 * Writes and erases the signed-in user's session across two stores. persist() puts the access
 * token in the secure store and the other fields in the preferences; clear() empties both, along
 * with the secret keys registered through addUserSecretKey(). That key list is shared by the whole
 * process, while an instance holds only references to its stores.
 */
#include "core/session/session_service.h"

#include "core/platform/preferences.h"
#include "core/platform/secure_store.h"

#include <exception>

namespace zantiro {

SessionService::SessionService(Preferences& preferences, SecureStore& secureStore)
    : m_preferences(preferences)
    , m_secureStore(secureStore)
{
}

QCoro::Task<> SessionService::persist(SessionData data)
{
    m_preferences.setString(kTenantId, data.tenantId);
    co_await m_secureStore.write(kAccessToken, data.accessToken.value_or(QString()));
    // A token never stays in the plain preferences, even one left there by an older version.
    m_preferences.remove(kAccessToken);
    m_preferences.setString(kTokenType, data.tokenType.value_or(QStringLiteral("Bearer")));
    // An absent id removes the key, so the previous session's company cannot linger; the other
    // absent fields are overwritten with a default instead.
    if (data.companyId)
        m_preferences.setInt(kCompanyId, *data.companyId);
    else
        m_preferences.remove(kCompanyId);
    m_preferences.setString(kCompanyName, data.companyName.value_or(QString()));
    m_preferences.setString(kUsername, data.username.value_or(QString()));
    // Stored in upper case: "jewelry" becomes "JEWELRY", and an absent sector becomes "RETAIL".
    m_preferences.setString(kSectorType, data.sectorType.value_or(QStringLiteral("RETAIL")).toUpper());
    m_preferences.setStringList(kRoles, data.roles.value_or(QStringList()));
    m_preferences.setString(kUser, data.user);
}

QCoro::Task<> SessionService::clear()
{
    // Every key is tried even when one fails, so as little as possible of the session stays; the
    // first failure then reaches the caller.
    std::exception_ptr failure;
    // The loop runs over its own copy of the keys, so one registered during an await does not
    // disturb it.
    for (const QString& key : QStringList { kAccessToken } + userSecretKeys()) {
        try {
            co_await m_secureStore.remove(key);
        } catch (const std::exception&) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    // The access token is removed here too, in case a plain copy was left in the preferences.
    for (const QString& key :
        { kAccessToken, kTokenType, kCompanyId, kCompanyName, kUsername, kSectorType, kRoles, kUser }) {
        try {
            m_preferences.remove(key);
        } catch (const PreferencesError&) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    // Rethrown with its original type, which LogoutFlow uses to choose the user's message.
    if (failure)
        std::rethrow_exception(failure);
}

namespace {

QStringList& registeredSecretKeys()
{
    // Created on first use, so a key can be registered however early the call comes.
    static QStringList keys;
    return keys;
}

} // namespace

void SessionService::addUserSecretKey(const QString& key)
{
    if (!registeredSecretKeys().contains(key))
        registeredSecretKeys().append(key);
}

QStringList SessionService::userSecretKeys() { return registeredSecretKeys(); }

void SessionService::clearTenant() { m_preferences.remove(kTenantId); }

bool SessionService::mayHoldSession(const Preferences& preferences)
{
    // Tests for the key and not its text, since persist() writes it even when the sign-in gave no
    // name.
    return preferences.contains(kUsername);
}

} // namespace zantiro
