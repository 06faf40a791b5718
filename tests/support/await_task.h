#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace zantiro::test {

namespace detail {

template <typename T>
QCoro::Task<> runCapturing(QCoro::Task<T>& task,
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>>& result, std::exception_ptr& error,
    bool& done, QEventLoop& loop)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            result = true;
        } else {
            result = co_await task;
        }
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

} // namespace detail

// Runs the event loop until the task ends and gives its result or rethrows its exception.
// (QCoro::waitFor never returns when the task throws.)
template <typename T> T awaitTask(QCoro::Task<T>&& task, int timeoutMs = 30000)
{
    QEventLoop loop;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr error;
    bool done = false;
    QCoro::Task<> runner = detail::runCapturing(task, result, error, done, loop);
    if (!done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!done)
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

} // namespace zantiro::test
