#pragma once

// Provider runs end with their build. Every coroutine that takes a `Ref&` (a FutureProvider's
// factory, or a helper it calls with its Ref) returns an ordinary QCoro::Task, but runs under the
// promise below: each of its co_awaits is resumed through a small resumer that first asks whether
// the Ref was detached meanwhile (its build replaced or disposed, or its container destroyed). If
// it was, the coroutine frame is destroyed instead of resumed: its locals go, and not one more line
// of it runs. Whoever awaited it (the provider's own bookkeeping, or an outer run sharing the same
// Ref) is then woken with RunDisposed, which is not a std::exception.
//
// A use of a detached Ref throws RunDisposed too. A `catch (...)` that swallows it does not keep
// the run going: the run's next co_await, or its co_return, ends it the same way.

#include <QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace zantiro {

class Ref;

// Ends a provider run whose build is gone. Deliberately not a std::exception: write
// `catch (const std::exception&)` for failures, and let a `catch (...)` rethrow.
struct RunDisposed { };

namespace detail {

// Shared by a Ref and the runs using it: set once the Ref is detached.
struct RunLife {
    bool ended = false;
};

// What a guarded frame, the task standing for it and its resumers share.
struct RunFrameState {
    std::shared_ptr<const RunLife> life;
    std::coroutine_handle<> frame; // the guarded frame, until it ends
    std::coroutine_handle<> waiting; // the task standing for it, waiting for its outcome
    std::exception_ptr error;
    bool abandoned = false;

    bool ended() const { return life && life->ended; }
    // Destroys the frame without running it; gives the handle to resume next.
    std::coroutine_handle<> abandon()
    {
        abandoned = true;
        std::exchange(frame, {}).destroy();
        return next();
    }
    std::coroutine_handle<> next()
    {
        if (std::coroutine_handle<> w = std::exchange(waiting, {}))
            return w;
        return std::noop_coroutine();
    }
};

template <class T> struct RunOutcome : RunFrameState {
    std::optional<T> value;
};
template <> struct RunOutcome<void> : RunFrameState {
};

// A coroutine that, once resumed, resumes the frame or, if its run ended meanwhile, abandons it.
struct Resumer {
    struct promise_type {
        Resumer get_return_object()
        {
            return Resumer { std::coroutine_handle<promise_type>::from_promise(*this) };
        }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept { }
        void unhandled_exception() const noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

inline Resumer resumeOrAbandon(std::shared_ptr<RunFrameState> state)
{
    if (!state->frame)
        co_return;
    if (state->ended())
        state->abandon().resume();
    else
        state->frame.resume();
    co_return;
}

template <class A> decltype(auto) awaiterOf(A& awaitable)
{
    if constexpr (requires { awaitable.operator co_await(); })
        return awaitable.operator co_await();
    else if constexpr (requires { operator co_await(awaitable); })
        return operator co_await(awaitable);
    else
        return (awaitable);
}

// One co_await of a guarded frame: the awaitable as QCoro would await it, resumed through a Resumer.
template <class Inner> class GuardedAwaiter {
public:
    template <class Make>
    GuardedAwaiter(std::shared_ptr<RunFrameState> state, Make&& make)
        : m_state(std::move(state))
        , m_inner(std::forward<Make>(make)())
        , m_awaiter(awaiterOf(m_inner))
    {
    }

    bool await_ready() { return !m_state->ended() && m_awaiter.await_ready(); }

    std::coroutine_handle<> await_suspend(std::coroutine_handle<> frame)
    {
        if (m_state->ended()) {
            const std::shared_ptr<RunFrameState> state = m_state; // this awaiter goes with the frame
            return state->abandon();
        }
        Resumer resumer = resumeOrAbandon(m_state);
        using Result = decltype(m_awaiter.await_suspend(resumer.handle));
        try {
            if constexpr (std::is_void_v<Result>) {
                m_awaiter.await_suspend(resumer.handle);
                return std::noop_coroutine();
            } else if constexpr (std::is_same_v<Result, bool>) {
                if (m_awaiter.await_suspend(resumer.handle))
                    return std::noop_coroutine();
                resumer.handle.destroy();
                return frame; // ready after all: go on at once
            } else {
                return m_awaiter.await_suspend(resumer.handle);
            }
        } catch (...) {
            resumer.handle.destroy();
            throw;
        }
    }

    decltype(auto) await_resume() { return m_awaiter.await_resume(); }

private:
    std::shared_ptr<RunFrameState> m_state;
    Inner m_inner;
    decltype(awaiterOf(std::declval<Inner&>())) m_awaiter;
};

template <class T> struct OutcomeAwaiter {
    RunOutcome<T>& outcome;
    bool await_ready() const noexcept { return !outcome.frame; }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { outcome.waiting = waiting; }
    void await_resume() const noexcept { }
};

// The QCoro task a guarded coroutine returns: it stands for the frame and gives its outcome.
template <class T> QCoro::Task<T> standFor(std::shared_ptr<RunOutcome<T>> outcome)
{
    co_await OutcomeAwaiter<T> { *outcome };
    if (outcome->abandoned)
        throw RunDisposed {};
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*outcome->value);
}

std::shared_ptr<const RunLife> lifeOf(const Ref& ref);

template <class T> class RunPromiseBase {
public:
    template <class... Args> explicit RunPromiseBase(Args&... args) { (takeLife(args), ...); }

    QCoro::Task<T> start(std::coroutine_handle<> frame)
    {
        m_outcome->frame = frame;
        return standFor<T>(m_outcome);
    }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    auto final_suspend() const noexcept
    {
        struct Final {
            std::shared_ptr<RunOutcome<T>> outcome;
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<> frame) noexcept
            {
                const std::shared_ptr<RunOutcome<T>> kept = outcome; // the frame holds this awaiter
                kept->abandoned = kept->ended(); // a result reached after disposal is dropped
                kept->frame = {};
                frame.destroy();
                return kept->next();
            }
            void await_resume() const noexcept { }
        };
        return Final { m_outcome };
    }
    void unhandled_exception() { m_outcome->error = std::current_exception(); }

    template <class A> auto await_transform(A&& awaitable)
    {
        using Inner = std::remove_cvref_t<decltype(m_qcoro.await_transform(std::forward<A>(awaitable)))>;
        using Stored = std::conditional_t<
            std::is_lvalue_reference_v<decltype(m_qcoro.await_transform(std::forward<A>(awaitable)))>, Inner&,
            Inner>;
        return GuardedAwaiter<Stored>(
            m_outcome, [&]() -> Stored { return m_qcoro.await_transform(std::forward<A>(awaitable)); });
    }

protected:
    std::shared_ptr<RunOutcome<T>> m_outcome = std::make_shared<RunOutcome<T>>();

private:
    void takeLife(Ref& ref) { m_outcome->life = lifeOf(ref); }
    template <class A> void takeLife(A&) { }

    QCoro::detail::TaskPromiseBase m_qcoro; // QCoro's way of turning Qt objects into awaiters
};

template <class T> class RunPromise final : public RunPromiseBase<T> {
public:
    using RunPromiseBase<T>::RunPromiseBase;
    QCoro::Task<T> get_return_object()
    {
        return this->start(std::coroutine_handle<RunPromise>::from_promise(*this));
    }
    template <class U> void return_value(U&& value)
    {
        this->m_outcome->value.emplace(std::forward<U>(value));
    }
};

template <> class RunPromise<void> final : public RunPromiseBase<void> {
public:
    using RunPromiseBase<void>::RunPromiseBase;
    QCoro::Task<> get_return_object()
    {
        return start(std::coroutine_handle<RunPromise>::from_promise(*this));
    }
    void return_void() const noexcept { }
};

} // namespace detail

} // namespace zantiro

// A coroutine whose first parameter (after the object, for a member or a lambda) is a Ref.
template <class T, class... Rest> struct std::coroutine_traits<QCoro::Task<T>, zantiro::Ref&, Rest...> {
    using promise_type = zantiro::detail::RunPromise<T>;
};
template <class T, class Self, class... Rest>
requires(!std::is_same_v<Self, zantiro::Ref&>) struct std::coroutine_traits<QCoro::Task<T>, Self,
    zantiro::Ref&, Rest...> {
    using promise_type = zantiro::detail::RunPromise<T>;
};
