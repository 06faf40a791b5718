#pragma once

#include "core/state/provider_base.h"
#include "core/state/provider_run.h"

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zantiro {

template <class T> class FutureProvider;
template <class N> class StateNotifierProvider;
template <class P, class Arg> class Family;

// What a factory gets: access to other providers for one build of its provider. Dependencies,
// listeners and onDispose callbacks belong to that build and are dropped when it is replaced
// (rebuild) or the instance is disposed. After that the Ref is detached: any use throws
// RunDisposed, and a coroutine taking this Ref is ended at its next resumption (provider_run.h).
// So a run never needs to re-read anything after a co_await "in case it was disposed".
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref();

    // The provider's state; this provider rebuilds when it changes or is invalidated.
    template <class P> typename P::State watch(const P& provider)
    {
        return stateOf(provider, dependOn(provider, false));
    }
    // The provider's state, without a dependency.
    template <class P> typename P::State read(const P& provider) { return stateOf(provider, peek(provider)); }
    // Awaits the current run's data (rethrows its error). This provider rebuilds when that provider
    // starts a new run, not when the awaited run ends.
    template <class T> QCoro::Task<T> watchFuture(const FutureProvider<T>& provider)
    {
        return static_cast<typename FutureProvider<T>::Element&>(dependOn(provider, true)).future();
    }
    template <class N> N* notifier(const StateNotifierProvider<N>& provider)
    {
        return static_cast<typename StateNotifierProvider<N>::Element&>(peek(provider)).notifier();
    }
    // onChange(previous, next) or onChange(next), for as long as this build lives.
    template <class P, class F> void listen(const P& provider, F&& onChange, bool fireImmediately = false)
    {
        auto fn = detail::erasedListener<typename P::State>(std::forward<F>(onChange));
        detail::ElementBase& e = subscribe(provider, fn);
        if (fireImmediately) {
            const typename P::State now = stateOf(provider, e);
            fn(&now, &now);
        }
    }

    void invalidate(const ProviderBase& provider);
    template <class P, class Arg> void invalidate(const Family<P, Arg>& family) { invalidateFamily(&family); }
    void invalidateSelf();
    void onDispose(std::function<void()> callback);
    // Keeps this auto-disposed instance alive, with or without watchers, until the link is closed
    // or this build ends (a rebuild or the instance's disposal releases it).
    [[nodiscard]] KeepAliveLink keepAlive();

    // False once this build was superseded or its instance disposed. A run need not check it after
    // an await: a detached run is not resumed.
    bool mounted() const;
    ProviderContainer& container() const;

private:
    friend class ProviderContainer;
    friend std::shared_ptr<const detail::RunLife> detail::lifeOf(const Ref& ref);

    Ref(ProviderContainer& container, detail::ElementBase& element);

    template <class P> static const typename P::State& stateOf(const P&, detail::ElementBase& e)
    {
        return static_cast<typename P::Element&>(e).state();
    }
    detail::ElementBase& self() const;
    detail::ElementBase& dependOn(const ProviderBase& provider, bool futureOnly);
    detail::ElementBase& peek(const ProviderBase& provider);
    detail::ElementBase& subscribe(const ProviderBase& provider, detail::ListenerFn fn);
    void invalidateFamily(const detail::FamilyBase* family);

    ProviderContainer& m_container;
    detail::ElementBase* m_element; // null once detached
    std::uint64_t m_generation;
    std::vector<detail::ElementBase*> m_watched;
    std::vector<ProviderSubscription> m_subscriptions;
    std::vector<std::function<void()>> m_onDispose;
    std::shared_ptr<detail::RunLife> m_life = std::make_shared<detail::RunLife>();
};

} // namespace zantiro
