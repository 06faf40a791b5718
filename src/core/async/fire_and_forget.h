#pragma once

#include <QCoroTask>

#include <exception>
#include <functional>
#include <utility>

namespace zantiro {

// Called with an error that escaped a task nobody awaits. Start-up installs the one that records a
// crash in the performance log; after it, the error is always printed (the hook never "handles" it).
using UncaughtAsyncErrorHook = std::function<void(const std::exception_ptr& error)>;

// Installs the hook and gives back the one it replaces (none at first).
UncaughtAsyncErrorHook setUncaughtAsyncErrorHook(UncaughtAsyncErrorHook hook);
// Runs the hook, then prints the error's type and text.
void reportUncaughtAsyncError(const std::exception_ptr& error);

namespace detail {
template <class T> QCoro::Task<> runDetached(QCoro::Task<T> task)
{
    try {
        co_await task;
    } catch (...) {
        reportUncaughtAsyncError(std::current_exception());
    }
}
} // namespace detail

// Lets a started task run on with nobody awaiting it; an error escaping it is reported, never lost.
template <class T> void fireAndForget(QCoro::Task<T> task) { detail::runDetached(std::move(task)); }

} // namespace zantiro
