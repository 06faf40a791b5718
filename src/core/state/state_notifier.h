#pragma once

#include <QObject>

#include <concepts>
#include <functional>
#include <utility>

namespace zantiro {

namespace detail {
template <class N> class NotifierElement;
}

// Signals live here because a Q_OBJECT class cannot be a template.
class StateNotifierBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~StateNotifierBase() override;

signals:
    void stateChanged();
};

// An object holding a state S that it replaces with setState. Derive the feature's notifier from it
// and give it to a StateNotifierProvider.
template <class S> class StateNotifier : public StateNotifierBase {
public:
    using StateType = S;

    explicit StateNotifier(S initial, QObject* parent = nullptr)
        : StateNotifierBase(parent)
        , m_state(std::move(initial))
    {
    }

    const S& state() const { return m_state; }

protected:
    // Listeners hear of the new state only when it differs (always, for a type without ==).
    void setState(S next)
    {
        if constexpr (std::equality_comparable<S>) {
            if (m_state == next)
                return;
        }
        const S previous = std::exchange(m_state, std::move(next));
        if (m_onChange)
            m_onChange(previous, m_state);
        emit stateChanged();
    }

    // Changes the state where it lies: for a large state of which a part changed, that a copy for
    // setState would duplicate whole. Listeners hear of it with the changed state as both previous
    // and next, so it suits those that read the state anew, not those comparing the two.
    template <class F> void changeInPlace(F&& change)
    {
        std::forward<F>(change)(m_state);
        if (m_onChange)
            m_onChange(m_state, m_state);
        emit stateChanged();
    }

private:
    template <class N> friend class detail::NotifierElement;

    S m_state;
    std::function<void(const S&, const S&)> m_onChange; // set by the provider that owns this notifier
};

} // namespace zantiro
