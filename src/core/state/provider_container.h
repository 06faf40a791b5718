#pragma once

#include "core/state/providers.h"

#include <QCoroTask>
#include <QPointer>
#include <QTimer>

#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zantiro {

// The root scope: one instance per provider (and per family key), created on first use.
class ProviderContainer {
public:
    ProviderContainer();
    // Disposes every instance, dependents before what they depend on, else latest created first.
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    template <class P> typename P::State read(const P& provider) { return typed(provider).state(); }

    // onChange(previous, next) or onChange(next) on every change until the handle goes. With
    // fireImmediately it is called at once with the current state (as both previous and next).
    template <class P, class F>
    [[nodiscard]] ProviderSubscription listen(const P& provider, F&& onChange, bool fireImmediately = false)
    {
        auto& e = typed(provider);
        auto fn = detail::erasedListener<typename P::State>(std::forward<F>(onChange));
        ProviderSubscription subscription = subscribe(e, fn);
        if (fireImmediately) {
            const typename P::State now = e.state();
            fn(&now, &now);
        }
        return subscription;
    }

    // Rebuilds the instance now if something observes it, else on its next read.
    void invalidate(const ProviderBase& provider);
    template <class P, class Arg> void invalidate(const Family<P, Arg>& family) { invalidateFamily(&family); }

    // Awaits the current run's data, or rethrows its error. Keeps an auto-disposed provider alive
    // until the run ends.
    template <class T> QCoro::Task<T> future(const FutureProvider<T>& provider)
    {
        return typed(provider).future();
    }
    template <class T> QCoro::Task<T> refresh(const FutureProvider<T>& provider)
    {
        invalidate(provider);
        return future(provider);
    }

    template <class T> void setState(const StateProvider<T>& provider, std::type_identity_t<T> value)
    {
        typed(provider).set(std::move(value));
    }
    template <class N> N* notifier(const StateNotifierProvider<N>& provider)
    {
        return typed(provider).notifier();
    }

    bool exists(const ProviderBase& provider) const;

    // The end of the signed-in user's session (a logout, a forced re-login): every instance of a
    // provider declared userScoped, and every instance built on one, ends as if disposed (its
    // runs and queued work stop, its listeners hear no more) and the next read builds a fresh one.
    // The ended objects are freed once the widgets already queued for deletion are gone, since a
    // page still waiting for its deletion may hold one of them.
    void endUserScope();

    // Replace a provider, or a whole family, before its first use (std::logic_error after it).
    template <class P, class F>
    requires std::derived_from<P, ProviderBase>
    void overrideWith(const P& provider, F&& factory)
    {
        addOverride(&provider,
            [f = detail::checkedFactory<typename P::Factory, F, Ref&>(std::forward<F>(factory))](
                ProviderContainer& c, const ProviderBase& self) {
                return std::unique_ptr<detail::ElementBase>(
                    std::make_unique<typename P::Element>(c, self, f));
            });
    }
    template <class P, class Arg, class F> void overrideWith(const Family<P, Arg>& family, F&& factory)
    {
        using FamilyFactory = typename Family<P, Arg>::Factory;
        addOverride(static_cast<const detail::FamilyBase*>(&family),
            [f = detail::checkedFactory<FamilyFactory, F, Ref&, const Arg&>(std::forward<F>(factory))](
                ProviderContainer& c, const ProviderBase& member) {
                const Arg& arg = Family<P, Arg>::argOf(member); // held by the family, outlives any run
                auto bound = [f, &arg](Ref& ref) { return f(ref, arg); };
                return std::unique_ptr<detail::ElementBase>(
                    std::make_unique<typename P::Element>(c, member, bound));
            });
    }
    // A Provider's value, a StateProvider's initial value, a FutureProvider's data (ready at once).
    template <class P> void overrideWithValue(const P& provider, typename P::Element::Value value)
    {
        overrideWith(provider, P::Element::fromValue(std::move(value)));
    }

private:
    friend class detail::ElementBase;
    friend class Ref;
    friend class ProviderSubscription;
    friend class KeepAliveLink;
    using OverrideFn
        = std::function<std::unique_ptr<detail::ElementBase>(ProviderContainer&, const ProviderBase&)>;

    template <class P> typename P::Element& typed(const P& provider)
    {
        return static_cast<typename P::Element&>(element(provider));
    }

    detail::ElementBase& element(const ProviderBase& provider);
    std::unique_ptr<detail::ElementBase> makeElement(const ProviderBase& provider);
    ProviderSubscription subscribe(detail::ElementBase& e, detail::ListenerFn fn);
    void addOverride(const void* key, OverrideFn fn);
    void invalidateFamily(const detail::FamilyBase* family);
    void markDirty(detail::ElementBase& e);
    void markDependentsDirty(detail::ElementBase& e, bool restarted);
    void rebuild(detail::ElementBase& e);
    void detachBuild(detail::ElementBase& e);
    void flush();
    bool isObserved(const detail::ElementBase& e) const;
    // Observed, or kept alive by a link: not to be disposed.
    bool isHeld(const detail::ElementBase& e) const;
    void scheduleDisposeCheck(detail::ElementBase& e);
    void disposeUnobserved();
    void disposeElement(detail::ElementBase& e);
    // Everything disposeElement does but free the instance and tell its family.
    std::unique_ptr<detail::ElementBase> detachElement(detail::ElementBase& e);

    std::unordered_map<const ProviderBase*, std::unique_ptr<detail::ElementBase>> m_elements;
    std::unordered_map<const void*, OverrideFn> m_overrides;
    std::deque<detail::ElementBase*> m_dirty;
    std::unordered_set<detail::ElementBase*> m_disposeCandidates;
    std::vector<QPointer<QObject>> m_ended; // what each endUserScope ended, deleted later
    QTimer m_disposeTimer;
    std::uint64_t m_created = 0;
    int m_buildDepth = 0;
    bool m_flushing = false;
    bool m_destroying = false;
};

} // namespace zantiro
