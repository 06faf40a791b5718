// The system's key store through qtkeychain: alone in its file and compiled alone, so that what
// links the in-memory store or the errors does not need qtkeychain (the Windows check links only
// what needs Qt base).
#include "core/platform/secure_store.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

namespace zantiro {

namespace {

// Stored with a prefix so that an empty secret is still distinguishable from none.
const QString kValuePrefix = QStringLiteral("v:");

template <typename Job> QCoro::Task<> runJob(Job& job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    // Some backends finish inside start(): note it, so we never wait for a signal already sent.
    bool finished = false;
    const QMetaObject::Connection c
        = QObject::connect(&job, &QKeychain::Job::finished, &job, [&finished] { finished = true; });
    job.start();
    if (!finished)
        co_await qCoro(&job, &QKeychain::Job::finished);
    QObject::disconnect(c);
}

[[noreturn]] void fail(const QKeychain::Job& job)
{
    const std::string reason = job.errorString().toStdString();
    switch (job.error()) {
    // A refusal by the user or the system: the store is there.
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::CouldNotDeleteEntry:
        throw SecureStoreError(reason);
    // Without a session bus or a key service the backends answer OtherError ("Cannot autolaunch
    // D-Bus...", "org.freedesktop.secrets was not provided..."): nothing can be stored.
    default:
        throw SecureStoreUnavailable(reason);
    }
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service)
    : m_service(std::move(service))
{
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    co_await runJob(job);
    if (job.error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job.error() != QKeychain::NoError)
        fail(job);
    const QString stored = job.textData();
    co_return stored.startsWith(kValuePrefix) ? stored.mid(kValuePrefix.size()) : stored;
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(kValuePrefix + value);
    co_await runJob(job);
    if (job.error() != QKeychain::NoError)
        fail(job);
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    co_await runJob(job);
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        fail(job);
}

} // namespace zantiro
