#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace zantiro {

class Preferences;
class SecureStore;

// What a sign-in gives to keep.
struct SessionData {
    std::optional<QString> accessToken {};
    std::optional<qint64> companyId {};
    std::optional<QString> companyName {};
    std::optional<QStringList> roles {};
    std::optional<QString> sectorType {};
    QString tenantId {};
    std::optional<QString> tokenType {};
    QString user {}; // the signed-in user record as JSON text
    std::optional<QString> username {};
};

// The only writer of the session keys. The access token goes to the protected store; the rest are
// plain preferences. Holds no state: create one where needed.
class SessionService {
public:
    static inline const QString kTenantId = QStringLiteral("tenantId");
    static inline const QString kAccessToken = QStringLiteral("accessToken");
    static inline const QString kTokenType = QStringLiteral("tokenType");
    static inline const QString kCompanyId = QStringLiteral("companyId");
    static inline const QString kCompanyName = QStringLiteral("companyName");
    static inline const QString kUsername = QStringLiteral("username");
    static inline const QString kSectorType = QStringLiteral("sectorType");
    static inline const QString kRoles = QStringLiteral("roles");
    static inline const QString kUser = QStringLiteral("user");

    SessionService(Preferences& preferences, SecureStore& secureStore);

    // Writes every key in order, each write done before the next; a store failure stops it and
    // reaches the caller, the keys already written staying written.
    QCoro::Task<> persist(SessionData data);
    // Forgets the session; the tenant id and the till keys stay. A store failure does not stop the
    // other keys' removal; the first one reaches the caller at the end.
    QCoro::Task<> clear();
    void clearTenant();

    // Whether a sign-in may have left a session: persist() writes the user's name with every token
    // and clear() removes it. Without it the protected store is not asked at start, which would
    // load the system's key service before the sign-in page needs it.
    static bool mayHoldSession(const Preferences& preferences);

    // A key of the protected store that belongs to the signed-in user besides the access token (a
    // feature's own tokens): clear() removes it too, so the next user never finds it. Registered
    // once at start-up; adding a key twice keeps one.
    static void addUserSecretKey(const QString& key);
    static QStringList userSecretKeys();

private:
    Preferences& m_preferences;
    SecureStore& m_secureStore;
};

} // namespace zantiro
