/*
 * Keeps secrets in a map behind the asynchronous store interface; each operation calls check()
 * first, so a set failure stops reads as well as changes and leaves the map untouched.
 */
#include "core/platform/secure_store.h"

namespace zantiro {

void InMemorySecureStore::check() const
{
    switch (m_failure) {
    case Failure::none:
        return;
    case Failure::error:
        throw SecureStoreError("protected store refused the operation");
    case Failure::unavailable:
        throw SecureStoreUnavailable("no protected store on this system");
    }
}

QCoro::Task<std::optional<QString>> InMemorySecureStore::read(QString key)
{
    // Thrown inside the coroutine, a failure reaches the caller when it awaits the task.
    check();
    const auto it = m_values.constFind(key);
    co_return it == m_values.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<> InMemorySecureStore::write(QString key, QString value)
{
    check();
    m_values.insert(key, value);
    co_return;
}

QCoro::Task<> InMemorySecureStore::remove(QString key)
{
    check();
    m_values.remove(key);
    co_return;
}

} // namespace zantiro
