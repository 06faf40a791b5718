#pragma once

// The typed instances behind each provider kind. Internal: use the kinds in providers.h.

#include "core/state/async_value.h"
#include "core/state/provider_base.h"
#include "core/state/ref.h"
#include "core/state/state_notifier.h"

#include <QCoroTask>

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zantiro::detail {

template <class T> bool sameValue(const T& a, const T& b)
{
    if constexpr (std::equality_comparable<T>)
        return a == b;
    else
        return false;
}

// Provider<T>: a value computed by the factory. A rebuild notifies only when the value changed
// (always, for a type without ==).
template <class T> class ValueElement final : public ElementBase {
public:
    using State = T;
    using Result = T;
    using Value = T;
    using Factory = std::function<T(Ref&)>;

    ValueElement(ProviderContainer& container, const ProviderBase& provider, Factory factory)
        : ElementBase(container, provider)
        , m_factory(std::move(factory))
    {
    }
    static Factory fromValue(T value)
    {
        return [value = std::move(value)](Ref&) { return value; };
    }
    const T& state() const { return *m_value; }

private:
    void build(const std::shared_ptr<Ref>& ref) override
    {
        T next = m_factory(*ref);
        if (!m_value) {
            m_value = std::move(next);
            return;
        }
        if (sameValue(*m_value, next))
            return;
        const T previous = std::exchange(*m_value, std::move(next));
        publish(&previous, &*m_value, true);
    }

    Factory m_factory;
    std::optional<T> m_value;
};

// StateProvider<T>: the factory gives the initial value; set() replaces it when it differs.
template <class T> class StateElement final : public ElementBase {
public:
    using State = T;
    using Result = T;
    using Value = T;
    using Factory = std::function<T(Ref&)>;

    StateElement(ProviderContainer& container, const ProviderBase& provider, Factory factory)
        : ElementBase(container, provider)
        , m_factory(std::move(factory))
    {
    }
    static Factory fromValue(T value)
    {
        return [value = std::move(value)](Ref&) { return value; };
    }
    const T& state() const { return *m_value; }
    void set(T next)
    {
        if (*m_value == next)
            return;
        const T previous = std::exchange(*m_value, std::move(next));
        publish(&previous, &*m_value, true);
    }

private:
    void build(const std::shared_ptr<Ref>& ref) override
    {
        T initial = m_factory(*ref);
        if (!m_value) {
            m_value = std::move(initial);
            return;
        }
        set(std::move(initial)); // a rebuild starts again from the factory's value
    }

    Factory m_factory;
    std::optional<T> m_value;
};

// Coroutines waiting for a FutureProvider's next settled state.
class Waiters {
public:
    bool ready() const { return m_ready; }
    bool hasWaiting() const { return !m_waiting.empty(); }
    void add(std::coroutine_handle<> waiting) { m_waiting.push_back(waiting); }
    // Resumes the waiting coroutines on the next event-loop turn, outside the container's bookkeeping.
    void setReady();

private:
    bool m_ready = false;
    std::vector<std::coroutine_handle<>> m_waiting;
};

struct WaitersAwaiter {
    Waiters& waiters;
    bool await_ready() const noexcept { return waiters.ready(); }
    void await_suspend(std::coroutine_handle<> waiting) { waiters.add(waiting); }
    void await_resume() const noexcept { }
};

template <class T> struct Settlement : Waiters {
    AsyncValue<T> result;
};

template <class T> QCoro::Task<T> awaitSettlement(std::shared_ptr<Settlement<T>> settlement)
{
    co_await WaitersAwaiter { *settlement };
    if (settlement->result.hasError())
        std::rethrow_exception(settlement->result.error());
    co_return *settlement->result.value();
}

// FutureProvider<T>: each build starts a run of the coroutine factory; only the latest run may
// settle the state, an earlier one is dropped with its result or exception.
template <class T> class FutureElement final : public ElementBase {
public:
    using State = AsyncValue<T>;
    using Result = QCoro::Task<T>;
    using Value = T;
    using Factory = std::function<QCoro::Task<T>(Ref&)>;

    FutureElement(ProviderContainer& container, const ProviderBase& provider, Factory factory)
        : ElementBase(container, provider)
        , m_factory(std::make_shared<Factory>(std::move(factory)))
    {
    }
    static Factory fromValue(T value)
    {
        return [value = std::move(value)](Ref&) -> QCoro::Task<T> { co_return value; };
    }
    const AsyncValue<T>& state() const { return m_state; }
    QCoro::Task<T> future() { return awaitSettlement(m_settlement); }

private:
    void build(const std::shared_ptr<Ref>& ref) override
    {
        if (m_settlement->ready())
            m_settlement = std::make_shared<Settlement<T>>();
        const AsyncValue<T> previous = m_state;
        m_state = AsyncValue<T>::loading().withPrevious(previous);
        m_inBuild = true;
        run(this, m_factory, ref); // not kept: the run goes on by itself
        m_inBuild = false;
        publish(&previous, &m_state, true);
    }

    // The factory and the Ref are held until the run ends, since the coroutine refers to both.
    static QCoro::Task<> run(FutureElement* self, std::shared_ptr<Factory> factory, std::shared_ptr<Ref> ref)
    {
        std::optional<T> value;
        std::exception_ptr error;
        try {
            // A named task: GCC 12 mishandles temporaries inside a co_await expression.
            QCoro::Task<T> pending = (*factory)(*ref);
            value.emplace(co_await pending);
        } catch (...) {
            error = std::current_exception();
        }
        if (!ref->mounted()) // a newer run started (the generation moved on) or the instance is gone
            co_return;
        self->settle(std::move(value), error);
    }

    void settle(std::optional<T> value, std::exception_ptr error)
    {
        const AsyncValue<T> previous = m_state;
        m_state = value ? AsyncValue<T>::data(std::move(*value))
                        : AsyncValue<T>::failure(error).withPrevious(previous);
        m_settlement->result = m_state;
        m_settlement->setReady();
        if (m_inBuild) // finished at once: build() publishes the one change
            return;
        publish(&previous, &m_state, false);
        releaseIfUnused();
    }

    bool isBusy() const override { return !m_settlement->ready() && m_settlement->hasWaiting(); }

    void disposed() override
    {
        if (m_settlement->ready())
            return;
        m_settlement->result = AsyncValue<T>::failure(
            std::make_exception_ptr(std::logic_error("provider disposed before its value was ready")));
        m_settlement->setReady();
    }

    std::shared_ptr<Factory> m_factory;
    AsyncValue<T> m_state;
    std::shared_ptr<Settlement<T>> m_settlement = std::make_shared<Settlement<T>>();
    bool m_inBuild = false;
};

// StateNotifierProvider<N>: owns the notifier the factory made; its state is the notifier's.
template <class N> class NotifierElement final : public ElementBase {
public:
    using State = typename N::StateType;
    using Result = std::unique_ptr<N>;
    using Factory = std::function<std::unique_ptr<N>(Ref&)>;

    NotifierElement(ProviderContainer& container, const ProviderBase& provider, Factory factory)
        : ElementBase(container, provider)
        , m_factory(std::move(factory))
    {
    }
    const State& state() const { return m_notifier->state(); }
    N* notifier() const { return m_notifier.get(); }

private:
    void build(const std::shared_ptr<Ref>& ref) override
    {
        std::unique_ptr<N> fresh = m_factory(*ref);
        if (!fresh)
            throw std::logic_error("StateNotifierProvider factory returned no notifier");
        fresh->m_onChange
            = [this](const State& previous, const State& next) { publish(&previous, &next, true); };
        const std::shared_ptr<Ref> oldRef = std::exchange(m_notifierRef, ref);
        const std::unique_ptr<N> old = std::exchange(m_notifier, std::move(fresh));
        if (!old)
            return;
        old->m_onChange = nullptr;
        if (!sameValue(old->state(), m_notifier->state()))
            publish(&old->state(), &m_notifier->state(), true);
    }

    // A notifier whose work is still running when its instance ends tells nobody any more.
    void disposed() override
    {
        if (m_notifier)
            m_notifier->m_onChange = nullptr;
    }

    Factory m_factory;
    std::shared_ptr<Ref> m_notifierRef; // declared first: a notifier may keep its Ref for its whole life
    std::unique_ptr<N> m_notifier;
};

} // namespace zantiro::detail
