#pragma once

#include "core/async/fire_and_forget.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace zantiro {

namespace detail {

// No error handler: an error escaping the task is reported like one of a task nobody awaits.
struct ReportError {
    void operator()(const std::exception_ptr& error) const { reportUncaughtAsyncError(error); }
};

template <class T, class Then> void invokeThen(Then& then, std::optional<T>& value)
{
    if constexpr (std::is_invocable_v<Then&, T>)
        then(std::move(*value));
    else
        then();
}

// `stillWanted` is checked once the task has ended: nothing of the caller runs when it says no.
// Its frame holds the caller's lambdas.
template <class T, class Wanted, class Then, class OnError>
QCoro::Task<> continueWhile(Wanted stillWanted, QCoro::Task<T> task, Then then, OnError onError)
{
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            value.emplace(true);
        } else {
            value.emplace(co_await task);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (!stillWanted())
        co_return;
    if (error)
        onError(error);
    else if constexpr (std::is_void_v<T>)
        then();
    else
        invokeThen<T>(then, value);
}

} // namespace detail

// Starts a widget's task: when it ends, then(result) (or then()) runs only if `context` still
// exists; so does onError(std::exception_ptr) on failure. Without onError a failure is reported
// like one of fireAndForget. Errors thrown by then or onError are reported the same way.
//
//   startTask(this, m_repository->load(id), [this](Depot depot) { show(depot); },
//       [this](const std::exception_ptr& error) { showError(failureWords(error)); });
template <class T, class Then, class OnError = detail::ReportError>
void startTask(QObject* context, QCoro::Task<T> task, Then then, OnError onError = {})
{
    auto alive = [guard = QPointer<QObject>(context)] { return !guard.isNull(); };
    fireAndForget(detail::continueWhile(alive, std::move(task), std::move(then), std::move(onError)));
}

// "The latest answer wins": of the tasks started through one LatestAnswer, only the last one's
// continuation runs, and only while `context` and the LatestAnswer itself exist. Starting a new
// task or calling cancel() silences the one still running (it runs to its end, unheard).
//
//   m_search.start(this, m_repository->search(text), [this](QList<Depot> rows) { fill(rows); });
class LatestAnswer {
public:
    LatestAnswer() = default;
    ~LatestAnswer() { cancel(); }
    LatestAnswer(const LatestAnswer&) = delete;
    LatestAnswer& operator=(const LatestAnswer&) = delete;

    template <class T, class Then, class OnError = detail::ReportError>
    void start(QObject* context, QCoro::Task<T> task, Then then, OnError onError = {})
    {
        const Ticket ticket = take();
        auto wanted
            = [ticket, guard = QPointer<QObject>(context)] { return !guard.isNull() && ticket.isLatest(); };
        fireAndForget(detail::continueWhile(wanted, std::move(task), std::move(then), std::move(onError)));
    }

    // For a coroutine that awaits by itself: take a ticket before the wait, ask it after.
    class Ticket {
    public:
        bool isLatest() const { return *m_latest == m_number; }

    private:
        friend class LatestAnswer;
        Ticket(std::shared_ptr<const std::uint64_t> latest, std::uint64_t number)
            : m_latest(std::move(latest))
            , m_number(number)
        {
        }
        std::shared_ptr<const std::uint64_t> m_latest;
        std::uint64_t m_number;
    };
    Ticket take() { return Ticket(m_latest, ++*m_latest); }

    // Silences every task started so far.
    void cancel() { ++*m_latest; }

private:
    std::shared_ptr<std::uint64_t> m_latest = std::make_shared<std::uint64_t>(0);
};

} // namespace zantiro
