#pragma once

#include "core/state/provider_elements.h"

#include <QHashFunctions>
#include <QStringBuilder>

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>

namespace zantiro {

namespace detail {

template <class T> inline constexpr bool isStringBuilder = false;
template <class A, class B> inline constexpr bool isStringBuilder<QStringBuilder<A, B>> = true;

// With QT_USE_QSTRINGBUILDER, `return a + b;` in a lambda returns a QStringBuilder referring to
// temporaries that are gone before it becomes a QString: refuse such a factory at compile time.
template <class Factory, class F, class... Args> Factory checkedFactory(F&& factory)
{
    static_assert(!isStringBuilder<std::remove_cvref_t<std::invoke_result_t<F&, Args...>>>,
        "the factory returns a QStringBuilder: declare its return type (-> QString)");
    return Factory(std::forward<F>(factory));
}

} // namespace detail

template <class E> class BasicProvider : public ProviderBase {
public:
    using Element = E;
    using State = typename E::State;
    using Result = typename E::Result;
    using Factory = std::function<Result(Ref&)>;

    template <class F>
    requires std::constructible_from<Factory, F>
    explicit BasicProvider(F&& factory, detail::ProviderOptions options = {})
        : ProviderBase(options)
        , m_factory(detail::checkedFactory<Factory, F, Ref&>(std::forward<F>(factory)))
    {
    }
    template <class F>
    requires std::constructible_from<Factory, F> BasicProvider(AutoDisposeTag, F&& factory)
        : BasicProvider(std::forward<F>(factory), detail::ProviderOptions { .autoDispose = true })
    {
    }
    template <class F>
    requires std::constructible_from<Factory, F> BasicProvider(UserScopedTag, F&& factory)
        : BasicProvider(std::forward<F>(factory), detail::ProviderOptions { .userScoped = true })
    {
    }
    template <class F>
    requires std::constructible_from<Factory, F> BasicProvider(AutoDisposeTag, UserScopedTag, F&& factory)
        : BasicProvider(
            std::forward<F>(factory), detail::ProviderOptions { .autoDispose = true, .userScoped = true })
    {
    }

private:
    std::unique_ptr<detail::ElementBase> createElement(ProviderContainer& container) const override
    {
        return std::make_unique<E>(container, *this, m_factory);
    }

    Factory m_factory;
};

// A value or shared object: T(Ref&).
template <class T> class Provider : public BasicProvider<detail::ValueElement<T>> {
public:
    using BasicProvider<detail::ValueElement<T>>::BasicProvider;
};

// A settable value, initially T(Ref&); notifies only when a new value differs (operator==).
template <class T> class StateProvider : public BasicProvider<detail::StateElement<T>> {
public:
    using BasicProvider<detail::StateElement<T>>::BasicProvider;
};

// A coroutine QCoro::Task<T>(Ref&); its state is AsyncValue<T>.
template <class T> class FutureProvider : public BasicProvider<detail::FutureElement<T>> {
public:
    using BasicProvider<detail::FutureElement<T>>::BasicProvider;
};

// A notifier std::unique_ptr<N>(Ref&), N deriving from StateNotifier<S>; its state is S.
template <class N> class StateNotifierProvider : public BasicProvider<detail::NotifierElement<N>> {
public:
    using BasicProvider<detail::NotifierElement<N>>::BasicProvider;
};

namespace detail {

// std::hash where the key has one, else qHash found by argument-dependent lookup.
template <class K> struct KeyHash {
    std::size_t operator()(const K& key) const
    {
        if constexpr (requires { std::hash<K> {}(key); })
            return std::hash<K> {}(key);
        else
            return qHash(key, std::size_t(0));
    }
};

} // namespace detail

// Providers of kind P keyed by a hashable, ==-comparable Arg: `family(arg)` is the provider for
// that key, the same object for equal keys, and each key gets its own instance (and disposal).
// Instances are per container. The provider and its copy of the key are freed with the key's last
// instance (in any container): call `family(arg)` again rather than keeping the reference.
template <class P, class Arg> class Family final : public detail::FamilyBase {
public:
    using Factory = std::function<typename P::Result(Ref&, const Arg&)>;

    template <class F>
    requires std::constructible_from<Factory, F>
    explicit Family(F&& factory)
        : m_factory(detail::checkedFactory<Factory, F, Ref&, const Arg&>(std::forward<F>(factory)))
    {
    }
    template <class F>
    requires std::constructible_from<Factory, F> Family(AutoDisposeTag, F&& factory)
        : Family(std::forward<F>(factory))
    {
        m_autoDispose = true;
    }
    template <class F>
    requires std::constructible_from<Factory, F> Family(UserScopedTag, F&& factory)
        : Family(std::forward<F>(factory))
    {
        m_userScoped = true;
    }
    template <class F>
    requires std::constructible_from<Factory, F> Family(AutoDisposeTag, UserScopedTag, F&& factory)
        : Family(std::forward<F>(factory))
    {
        m_autoDispose = true;
        m_userScoped = true;
    }
    Family(const Family&) = delete;
    Family& operator=(const Family&) = delete;

    const P& operator()(const Arg& arg) const
    {
        auto it = m_members.find(arg);
        if (it == m_members.end())
            it = m_members.emplace(arg, std::make_unique<Member>(arg, *this)).first;
        return it->second->provider;
    }

    // The key of one of this family's providers.
    static const Arg& argOf(const ProviderBase& member)
    {
        return *static_cast<const Arg*>(member.m_options.familyArg);
    }

private:
    struct Member {
        Member(const Arg& key, const Family& family)
            : arg(key)
            , provider([&family, this](Ref& ref) { return family.m_factory(ref, arg); },
                  detail::ProviderOptions { family.m_autoDispose, family.m_userScoped, &family, &arg })
        {
        }
        const Arg arg;
        const P provider;
        int instances = 0;
    };

    void instanceCreated(const ProviderBase& member) const override
    {
        ++m_members.at(argOf(member))->instances;
    }
    void instanceDisposed(const ProviderBase& member) const override
    {
        const auto it = m_members.find(argOf(member));
        if (--it->second->instances == 0)
            m_members.erase(it);
    }

    Factory m_factory;
    bool m_autoDispose = false;
    bool m_userScoped = false;
    mutable std::unordered_map<Arg, std::unique_ptr<Member>, detail::KeyHash<Arg>> m_members;
};

template <class T, class Arg> using ProviderFamily = Family<Provider<T>, Arg>;
template <class T, class Arg> using StateProviderFamily = Family<StateProvider<T>, Arg>;
template <class T, class Arg> using FutureProviderFamily = Family<FutureProvider<T>, Arg>;
template <class N, class Arg> using StateNotifierProviderFamily = Family<StateNotifierProvider<N>, Arg>;

} // namespace zantiro
