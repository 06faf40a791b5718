#pragma once

// Reactive state: providers declared as globals, instantiated per ProviderContainer. UI thread only.
//
// Kinds (each also as a Family keyed by a hashable Arg, e.g. FutureProviderFamily<T, Arg>, where
// `family(arg)` is a provider like the others; pass `autoDispose` first for the auto-disposed form,
// and `userScoped` (after `autoDispose` when both) for what belongs to the signed-in user, which
// ProviderContainer::endUserScope() ends at every logout):
//   Provider<T>               T(Ref&)                   a value or shared object; state T
//   StateProvider<T>          T(Ref&)                   a settable value; state T
//   FutureProvider<T>         QCoro::Task<T>(Ref&)      a coroutine; state AsyncValue<T>
//   StateNotifierProvider<N>  std::unique_ptr<N>(Ref&)  N derives from StateNotifier<S>; state S
// A provider's identity is its address: declare it `extern const` in the feature's providers.h and
// define it in providers.cpp.
//
// Inside a factory, Ref: watch(p) (state, and rebuild when it changes or is invalidated), read(p),
// watchFuture(p) (co_await a FutureProvider's data), notifier(p), listen(p, fn(prev, next)),
// invalidate(p), invalidateSelf(), onDispose(fn), mounted(); a gone build's run is not resumed.
// A rebuild drops the previous build's dependencies, listeners and onDispose callbacks (running the
// latter first); a FutureProvider rebuild starts a new run and keeps the previous value meanwhile.
//
// Outside (views, tests), ProviderContainer: read(p), listen(p, fn, fireImmediately) returning a
// ProviderSubscription that unsubscribes when destroyed, invalidate(p), future(p), refresh(p),
// setState(p, v), notifier(p), exists(p), endUserScope(), and before first use overrideWith(p,
// factory) and overrideWithValue(p, value).
//
// Instances are created on first use. An auto-disposed one goes on the event-loop turn after its last
// watcher, listener or awaiting future() left (unless one came back meanwhile); the rest go with the
// container. Notifications are synchronous; dependents rebuild before the call that changed them returns.

#include "core/state/async_value.h" // IWYU pragma: export
#include "core/state/provider_container.h" // IWYU pragma: export
#include "core/state/providers.h" // IWYU pragma: export
#include "core/state/ref.h" // IWYU pragma: export
#include "core/state/state_notifier.h" // IWYU pragma: export
