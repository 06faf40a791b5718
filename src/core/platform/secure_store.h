#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <optional>
#include <stdexcept>

namespace zantiro {

// A failure of the protected key store (access denied, an entry that cannot be removed...).
class SecureStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The protected key store cannot be reached at all: no session bus, no key service, no backend
// on this system. Shown to the user as AppLocalizations::secureStoreUnavailable, not as a plain
// failure of what was being done.
class SecureStoreUnavailable : public SecureStoreError {
public:
    using SecureStoreError::SecureStoreError;
};

// The protected key-value store for secrets (the access token, the portal's tokens).
// read() gives nothing for an absent key; an empty stored value is present and empty.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

// The operating system's credential store through qtkeychain, without its insecure fallback.
class KeychainSecureStore : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("Zantiro"));
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};

// Kept in memory, for tests and headless runs; can be told to fail.
class InMemorySecureStore : public SecureStore {
public:
    enum class Failure { none, error, unavailable };

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // setFailing(true) gives a SecureStoreError; setFailure(unavailable) a SecureStoreUnavailable.
    void setFailing(bool failing) { m_failure = failing ? Failure::error : Failure::none; }
    void setFailure(Failure failure) { m_failure = failure; }
    bool containsKey(const QString& key) const { return m_values.contains(key); }

private:
    void check() const;

    QHash<QString, QString> m_values;
    Failure m_failure = Failure::none;
};

} // namespace zantiro
