#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zantiro {

class ProviderBase;
class ProviderContainer;
class KeepAliveLink;
class ProviderSubscription;
class Ref;

// Tag for the auto-disposed form of a provider or family: `FutureProvider<T> p(autoDispose, ...)`.
struct AutoDisposeTag {
    explicit AutoDisposeTag() = default;
};
inline constexpr AutoDisposeTag autoDispose {};

// Tag for a provider whose instance holds what the signed-in user may see (business data, lists,
// caches, the till): `StateNotifierProvider<N> p(userScoped, ...)`, or `(autoDispose, userScoped,
// ...)`. ProviderContainer::endUserScope() ends every such instance at a logout, so the next user,
// perhaps of another company, starts from a fresh one.
struct UserScopedTag {
    explicit UserScopedTag() = default;
};
inline constexpr UserScopedTag userScoped {};

namespace detail {

class ElementBase;

using ListenerFn = std::function<void(const void* previous, const void* next)>;

struct Listener {
    ElementBase* element = nullptr; // null once closed or disposed
    ListenerFn onChange;
};

// What a KeepAliveLink holds on its instance.
struct KeepAliveHold {
    ElementBase* element = nullptr; // null once released, rebuilt or disposed
};

// A Family as the container sees it: told when an instance of one of its members comes and goes,
// so a member and its key are freed with the last instance.
class FamilyBase {
public:
    virtual void instanceCreated(const ProviderBase& member) const = 0;
    virtual void instanceDisposed(const ProviderBase& member) const = 0;

protected:
    ~FamilyBase() = default;
};

struct ProviderOptions {
    bool autoDispose = false;
    bool userScoped = false; // ends with the signed-in user's session
    const FamilyBase* family = nullptr; // the Family a member provider belongs to
    const void* familyArg = nullptr; // that member's key, kept by the Family
};

} // namespace detail

// The part of every provider the container works with. A provider is an immutable description;
// its identity is its address, and each container holds at most one instance of it.
class ProviderBase {
public:
    ProviderBase(const ProviderBase&) = delete;
    ProviderBase& operator=(const ProviderBase&) = delete;
    virtual ~ProviderBase() = default;

    bool isAutoDispose() const { return m_options.autoDispose; }
    bool isUserScoped() const { return m_options.userScoped; }
    const detail::FamilyBase* family() const { return m_options.family; }

protected:
    explicit ProviderBase(detail::ProviderOptions options)
        : m_options(options)
    {
    }

private:
    friend class ProviderContainer;
    template <class P, class Arg> friend class Family;

    virtual std::unique_ptr<detail::ElementBase> createElement(ProviderContainer& container) const = 0;

    detail::ProviderOptions m_options;
};

// Owns one listener; unsubscribes when destroyed, so a widget holding it stops listening with it.
// An active subscription keeps an auto-disposed provider alive.
class ProviderSubscription {
public:
    ProviderSubscription() = default;
    ProviderSubscription(ProviderSubscription&& other) noexcept = default;
    ProviderSubscription& operator=(ProviderSubscription&& other) noexcept;
    ~ProviderSubscription();

    void close();
    bool isActive() const;

private:
    friend class ProviderContainer;
    explicit ProviderSubscription(std::weak_ptr<detail::Listener> listener)
        : m_listener(std::move(listener))
    {
    }

    std::weak_ptr<detail::Listener> m_listener;
};

// Keeps an auto-disposed instance alive without listening to it (Ref::keepAlive): while it is
// held the instance is not disposed for want of watchers. It belongs to the build that took it and
// is released with that build (rebuild or disposal), by close(), or when the handle goes.
class KeepAliveLink {
public:
    KeepAliveLink() = default;
    KeepAliveLink(KeepAliveLink&& other) noexcept = default;
    KeepAliveLink& operator=(KeepAliveLink&& other) noexcept;
    ~KeepAliveLink();

    void close();
    bool isActive() const;

private:
    friend class Ref;
    explicit KeepAliveLink(std::weak_ptr<detail::KeepAliveHold> hold)
        : m_hold(std::move(hold))
    {
    }

    std::weak_ptr<detail::KeepAliveHold> m_hold;
};

namespace detail {

// A typed callback, either fn(previous, next) or fn(next), called through pointers to the states.
template <class S, class F> ListenerFn erasedListener(F&& callback)
{
    return [callback = std::forward<F>(callback)](const void* previous, const void* next) mutable {
        const S& p = *static_cast<const S*>(previous);
        const S& n = *static_cast<const S*>(next);
        if constexpr (std::is_invocable_v<std::decay_t<F>&, const S&, const S&>)
            callback(p, n);
        else
            callback(n);
    };
}

// One provider's instance inside one container: its state (in the typed subclass), the current
// build's Ref, who watches it and who listens to it.
class ElementBase {
public:
    ElementBase(ProviderContainer& container, const ProviderBase& provider);
    ElementBase(const ElementBase&) = delete;
    ElementBase& operator=(const ElementBase&) = delete;
    virtual ~ElementBase();

protected:
    // Runs the factory for a new build; `ref` is that build's context.
    virtual void build(const std::shared_ptr<Ref>& ref) = 0;
    // True while something besides watchers needs the instance (a pending await of its future).
    virtual bool isBusy() const { return false; }
    virtual void disposed() { }

    // Marks the dependents for rebuilding, calls the listeners with *previous and *next, then lets
    // the dependents rebuild. `restarted` is false only when a FutureProvider's run delivers its result.
    void publish(const void* previous, const void* next, bool restarted);
    // To call when isBusy() may have become false.
    void releaseIfUnused();

private:
    friend class zantiro::ProviderContainer;
    friend class zantiro::Ref;
    friend class zantiro::ProviderSubscription;
    friend class zantiro::KeepAliveLink;

    ProviderContainer& m_container;
    const ProviderBase& m_provider;
    std::shared_ptr<Ref> m_ref; // the current build
    std::unordered_map<ElementBase*, bool> m_dependents; // value: watches only the future
    std::vector<std::shared_ptr<Listener>> m_listeners;
    std::vector<std::shared_ptr<KeepAliveHold>> m_keepAlives; // taken by the current build
    std::uint64_t m_generation = 0;
    std::uint64_t m_order = 0;
    bool m_dirty = false;
    bool m_building = false;
    bool m_built = false;
};

} // namespace detail

} // namespace zantiro
