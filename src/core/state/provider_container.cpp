/*
 * Runs a graph of lazily created provider instances. A read builds an instance on first use or
 * when it is stale, and the factory records through its Ref what it watches. A published change
 * marks the dependents, tells the listeners, then rebuilds the marked instances that something
 * observes; the others wait for their next read. Auto-disposed instances that nothing holds are
 * collected on a later event-loop turn. Marks and disposal candidates are queued as raw pointers,
 * so an instance leaves both queues before it is freed.
 */
#include "core/state/provider_container.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

namespace zantiro {

namespace {
Q_LOGGING_CATEGORY(lcState, "zantiro.state")

// Instances ended with the signed-in user, kept until their deferred deletion.
struct EndedInstances final : QObject {
    std::vector<std::unique_ptr<detail::ElementBase>> elements;
};
}

namespace detail {

ElementBase::ElementBase(ProviderContainer& container, const ProviderBase& provider)
    : m_container(container)
    , m_provider(provider)
{
}

ElementBase::~ElementBase() = default;

void ElementBase::publish(const void* previous, const void* next, bool restarted)
{
    // The new state is in place: from here a listener may read it, and a provider may watch it.
    struct Restore {
        // dependOn() refuses a dependency whose m_building is set, so a state published in the
        // middle of a build needs the flag lowered. The destructor puts the old value back even
        // when a listener throws.
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore { m_building, std::exchange(m_building, false) };
    // Dependents are marked first, so a listener reading one of them gets it rebuilt.
    m_container.markDependentsDirty(*this, restarted);
    const auto listeners = m_listeners; // a callback may close its own or another subscription
    for (const auto& listener : listeners) {
        // A listener closed earlier in this loop is still in the copy, but its element is null and
        // it is skipped.
        if (listener->element == this)
            listener->onChange(previous, next);
    }
    m_container.flush(); // a no-op inside a build: the build flushes when it ends
}

std::shared_ptr<const RunLife> lifeOf(const Ref& ref) { return ref.m_life; }

void ElementBase::releaseIfUnused() { m_container.scheduleDisposeCheck(*this); }

void Waiters::setReady()
{
    m_ready = true;
    if (m_waiting.empty())
        return;
    // Taking the list out first means a later call cannot resume the same handle twice.
    auto waiting = std::exchange(m_waiting, {});
    auto resumeAll = [waiting] {
        for (auto handle : waiting)
            handle.resume();
    };
    // Posting to the event loop keeps the coroutines from running inside the caller. The lambda
    // owns its copy of the handles, so it does not need this object to survive until then.
    if (QCoreApplication* app = QCoreApplication::instance())
        QTimer::singleShot(0, app, resumeAll);
    else
        resumeAll();
}

} // namespace detail

// ---- ProviderSubscription

ProviderSubscription& ProviderSubscription::operator=(ProviderSubscription&& other) noexcept
{
    // Without this test a self-move would close the very subscription it should keep.
    if (this != &other) {
        close();
        m_listener = std::move(other.m_listener);
    }
    return *this;
}

ProviderSubscription::~ProviderSubscription() { close(); }

void ProviderSubscription::close()
{
    // The handle is emptied first, so a second close does nothing. The local shared_ptr keeps the
    // listener and its callback alive while the element's list drops them.
    const std::shared_ptr<detail::Listener> listener = std::exchange(m_listener, {}).lock();
    if (!listener || !listener->element)
        return;
    detail::ElementBase* e = std::exchange(listener->element, nullptr);
    std::erase(e->m_listeners, listener);
    e->m_container.scheduleDisposeCheck(*e);
}

bool ProviderSubscription::isActive() const
{
    const auto listener = m_listener.lock();
    return listener && listener->element;
}

// ---- KeepAliveLink

KeepAliveLink& KeepAliveLink::operator=(KeepAliveLink&& other) noexcept
{
    if (this != &other) {
        close();
        m_hold = std::move(other.m_hold);
    }
    return *this;
}

KeepAliveLink::~KeepAliveLink() { close(); }

void KeepAliveLink::close()
{
    // Once the build that took the link has ended, the hold is gone or its element is null, so an
    // old link cannot release what a newer build holds.
    const std::shared_ptr<detail::KeepAliveHold> hold = std::exchange(m_hold, {}).lock();
    if (!hold || !hold->element)
        return;
    detail::ElementBase* e = std::exchange(hold->element, nullptr);
    std::erase(e->m_keepAlives, hold);
    e->m_container.scheduleDisposeCheck(*e);
}

bool KeepAliveLink::isActive() const
{
    const auto hold = m_hold.lock();
    return hold && hold->element;
}

// ---- Ref

Ref::Ref(ProviderContainer& container, detail::ElementBase& element)
    : m_container(container)
    , m_element(&element)
    , m_generation(element.m_generation)
{
}

Ref::~Ref() = default;

detail::ElementBase& Ref::self() const
{
    // Work that goes on after its build ended, such as a resumed coroutine, is stopped here by the
    // exception.
    if (!m_element)
        throw RunDisposed {};
    return *m_element;
}

bool Ref::mounted() const { return m_element && m_element->m_generation == m_generation; }

ProviderContainer& Ref::container() const
{
    self();
    return m_container;
}

detail::ElementBase& Ref::dependOn(const ProviderBase& provider, bool futureOnly)
{
    detail::ElementBase& me = self();
    detail::ElementBase& dependency = m_container.element(provider);
    // This catches a cycle met during a rebuild. In a first build element() throws by itself,
    // because m_built is still false.
    if (&dependency == &me || dependency.m_building)
        throw std::logic_error("provider dependency cycle");
    // A link stays future-only while each watch of it is: watching the future and then the state
    // gives true && false, so false, and every publish then marks this instance. m_watched gets
    // the dependency once, however often it is watched.
    auto [it, added] = dependency.m_dependents.try_emplace(&me, futureOnly);
    if (added)
        m_watched.push_back(&dependency);
    else
        it->second = it->second && futureOnly;
    return dependency;
}

// Records no dependency, so a later change of the provider does not rebuild the caller, and the
// read does not keep an auto-disposed instance alive.
detail::ElementBase& Ref::peek(const ProviderBase& provider)
{
    self();
    return m_container.element(provider);
}

detail::ElementBase& Ref::subscribe(const ProviderBase& provider, detail::ListenerFn fn)
{
    self();
    detail::ElementBase& e = m_container.element(provider);
    // Stored in the Ref, so detachBuild() closes the subscription together with this build.
    m_subscriptions.push_back(m_container.subscribe(e, std::move(fn)));
    return e;
}

void Ref::invalidate(const ProviderBase& provider)
{
    self();
    m_container.invalidate(provider);
}

void Ref::invalidateFamily(const detail::FamilyBase* family)
{
    self();
    m_container.invalidateFamily(family);
}

void Ref::invalidateSelf()
{
    // Inside a build the mark is queued and flush() returns at once; the flush that ends the
    // outermost build then deals with it.
    m_container.markDirty(self());
    m_container.flush();
}

void Ref::onDispose(std::function<void()> callback)
{
    self();
    m_onDispose.push_back(std::move(callback));
}

KeepAliveLink Ref::keepAlive()
{
    detail::ElementBase& e = self();
    auto hold = std::make_shared<detail::KeepAliveHold>();
    hold->element = &e;
    // The element owns the hold and the link has a weak reference, so either may go first.
    e.m_keepAlives.push_back(hold);
    return KeepAliveLink(hold);
}

// ---- ProviderContainer

ProviderContainer::ProviderContainer()
{
    // A zero interval puts disposal off to the next event-loop turn, so an instance dropped by one
    // watcher and taken up by another in the same turn survives.
    m_disposeTimer.setSingleShot(true);
    m_disposeTimer.setInterval(0);
    QObject::connect(&m_disposeTimer, &QTimer::timeout, &m_disposeTimer, [this] { disposeUnobserved(); });
}

ProviderContainer::~ProviderContainer()
{
    m_disposeTimer.stop();
    // Ended instances refer to this container, so batches still waiting for deletion go now. The
    // QPointer is null for a batch already deleted, and deleting null does nothing.
    for (const QPointer<QObject>& ended : std::exchange(m_ended, {}))
        delete ended.data();
    // From here element() throws, and flush() and scheduleDisposeCheck() do nothing, so a dispose
    // callback cannot create or rebuild instances while the map is emptied.
    m_destroying = true;
    while (!m_elements.empty()) {
        // Dependents go before what they watch; among the rest, the latest created goes first.
        auto rank
            = [](const detail::ElementBase* e) { return std::pair(e->m_dependents.empty(), e->m_order); };
        // The flag compares before the order: an unwatched instance of order 1, (true, 1), beats a
        // watched one of order 5, (false, 5). The search restarts after each disposal because that
        // may leave others unwatched.
        detail::ElementBase* next = nullptr;
        for (const auto& [provider, e] : m_elements) {
            if (!next || rank(e.get()) > rank(next))
                next = e.get();
        }
        disposeElement(*next);
    }
}

bool ProviderContainer::exists(const ProviderBase& provider) const { return m_elements.contains(&provider); }

detail::ElementBase& ProviderContainer::element(const ProviderBase& provider)
{
    if (m_destroying)
        throw std::logic_error("ProviderContainer used while it is being destroyed");
    if (auto it = m_elements.find(&provider); it != m_elements.end()) {
        detail::ElementBase& e = *it->second;
        if (!e.m_built)
            throw std::logic_error("provider dependency cycle");
        // An instance marked during its own build is returned as it is, since rebuilding it here
        // would nest the build in itself.
        if (e.m_dirty && !e.m_building)
            rebuild(e);
        return e;
    }
    // Entered in the map before it is built, so a factory that reaches itself finds the unfinished
    // entry instead of creating a second one. The reference is to the pointed-to object and stays
    // valid when nested builds grow the map.
    detail::ElementBase& e = *m_elements.emplace(&provider, makeElement(provider)).first->second;
    if (const detail::FamilyBase* family = provider.family())
        family->instanceCreated(provider);
    try {
        rebuild(e);
    } catch (...) {
        disposeElement(e); // a factory that threw leaves no instance: the next read tries again
        throw;
    }
    // Numbered after the build, so what the factory created on the way has a lower number: if A's
    // build creates B, B gets 1 and A gets 2.
    e.m_order = ++m_created;
    scheduleDisposeCheck(e); // read once and never watched: gone on the next turn
    return e;
}

std::unique_ptr<detail::ElementBase> ProviderContainer::makeElement(const ProviderBase& provider)
{
    // An override of the provider itself wins over one of its family.
    auto it = m_overrides.find(&provider);
    if (it == m_overrides.end() && provider.family())
        it = m_overrides.find(provider.family());
    return it != m_overrides.end() ? it->second(*this, provider) : provider.createElement(*this);
}

void ProviderContainer::addOverride(const void* key, OverrideFn fn)
{
    const bool used = std::any_of(m_elements.begin(), m_elements.end(),
        [key](const auto& entry) { return entry.first == key || entry.first->family() == key; });
    if (used)
        throw std::logic_error("provider overridden after its first use");
    m_overrides[key] = std::move(fn);
}

ProviderSubscription ProviderContainer::subscribe(detail::ElementBase& e, detail::ListenerFn fn)
{
    auto listener = std::make_shared<detail::Listener>();
    listener->element = &e;
    listener->onChange = std::move(fn);
    e.m_listeners.push_back(listener);
    return ProviderSubscription(listener);
}

void ProviderContainer::invalidate(const ProviderBase& provider)
{
    if (auto it = m_elements.find(&provider); it != m_elements.end()) {
        markDirty(*it->second);
        flush();
    }
}

void ProviderContainer::invalidateFamily(const detail::FamilyBase* family)
{
    // The flush waits until the loop is over, because a rebuild may add instances to the map being
    // walked.
    for (const auto& [provider, e] : m_elements) {
        if (provider->family() == family)
            markDirty(*e);
    }
    flush();
}

void ProviderContainer::markDirty(detail::ElementBase& e)
{
    // The flag can outlast the queue entry: flush() drops an unobserved instance from the queue
    // but leaves it dirty, so marking it again adds nothing.
    if (e.m_dirty)
        return;
    e.m_dirty = true;
    m_dirty.push_back(&e);
}

void ProviderContainer::markDependentsDirty(detail::ElementBase& e, bool restarted)
{
    // When a run merely delivers its result, those that watch only the future are left alone: the
    // future they await is the one being completed.
    for (const auto& [dependent, futureOnly] : e.m_dependents) {
        // A dependent still building has just read the new state.
        if ((restarted || !futureOnly) && !dependent->m_building)
            markDirty(*dependent);
    }
}

void ProviderContainer::rebuild(detail::ElementBase& e)
{
    // Cleared before the build, so a mark made while the factory runs is not lost.
    e.m_dirty = false;
    detachBuild(e);
    ++e.m_generation;
    e.m_ref = std::shared_ptr<Ref>(new Ref(*this, e));
    // A depth and not a flag, because a factory may build what it reads; flush() stays off until
    // the outermost build ends.
    ++m_buildDepth;
    e.m_building = true;
    try {
        e.build(e.m_ref);
    } catch (...) {
        --m_buildDepth;
        e.m_building = false;
        e.m_dirty = true; // its old state stays; the next read tries again
        throw;
    }
    --m_buildDepth;
    e.m_building = false;
    e.m_built = true;
    flush(); // what changed while building
}

void ProviderContainer::detachBuild(detail::ElementBase& e)
{
    // Moved to a local, so the element has no current build while the callbacks below run, yet the
    // Ref lives until the end.
    const std::shared_ptr<Ref> ref = std::move(e.m_ref);
    if (!ref)
        return;
    // Cut off first: from here the old Ref's mounted() is false and its calls that need the
    // instance throw.
    ref->m_element = nullptr;
    ref->m_life->ended = true;
    // The checks are only scheduled, so a dependency the next build watches again is found held
    // and kept.
    for (detail::ElementBase* dependency : std::exchange(ref->m_watched, {})) {
        dependency->m_dependents.erase(&e);
        scheduleDisposeCheck(*dependency);
    }
    ref->m_subscriptions.clear();
    // The links belong to the build that took them; a new build takes its own.
    if (!e.m_keepAlives.empty()) {
        for (const auto& hold : std::exchange(e.m_keepAlives, {}))
            hold->element = nullptr;
        scheduleDisposeCheck(e);
    }
    // A failing callback is logged and the others still run; the detach has to finish, also when
    // it is called from the container's destructor.
    for (const auto& callback : std::exchange(ref->m_onDispose, {})) {
        try {
            callback();
        } catch (const std::exception& error) {
            qCWarning(lcState) << "onDispose callback failed:" << error.what();
        } catch (...) {
            qCWarning(lcState) << "onDispose callback failed";
        }
    }
}

void ProviderContainer::flush()
{
    // A nested call can return because the running loop also takes entries added meanwhile.
    if (m_flushing || m_buildDepth > 0 || m_destroying)
        return;
    m_flushing = true;
    try {
        while (!m_dirty.empty()) {
            // An entry may be out of date: with C queued before B, if C's build reads B, element()
            // rebuilds B there, and B's own entry is then skipped because its flag is clear.
            detail::ElementBase* e = m_dirty.front();
            m_dirty.pop_front();
            // Unobserved ones stay dirty and rebuild on their next read.
            if (e->m_dirty && isObserved(*e))
                rebuild(*e);
        }
    } catch (...) {
        m_flushing = false;
        throw;
    }
    m_flushing = false;
}

bool ProviderContainer::isObserved(const detail::ElementBase& e) const
{
    return !e.m_dependents.empty() || !e.m_listeners.empty() || e.isBusy();
}

bool ProviderContainer::isHeld(const detail::ElementBase& e) const
{
    // A link prevents disposal but does not count as observing, so an instance held by links alone
    // is not rebuilt until it is read.
    return isObserved(e) || !e.m_keepAlives.empty();
}

void ProviderContainer::scheduleDisposeCheck(detail::ElementBase& e)
{
    if (m_destroying || !e.m_provider.isAutoDispose() || isHeld(e))
        return;
    m_disposeCandidates.insert(&e);
    if (!m_disposeTimer.isActive())
        m_disposeTimer.start();
}

void ProviderContainer::disposeUnobserved()
{
    // Disposing one may leave its own dependencies unwatched: they go in the same turn.
    while (!m_disposeCandidates.empty()) {
        // Taken afresh from the set each time, since a disposal may add or remove candidates.
        detail::ElementBase* e = *m_disposeCandidates.begin();
        m_disposeCandidates.erase(m_disposeCandidates.begin());
        if (!isHeld(*e))
            disposeElement(*e);
    }
}

void ProviderContainer::disposeElement(detail::ElementBase& e)
{
    // Fetched first because the element is destroyed on the next line. The family is told last, as
    // the element still refers to the provider until then.
    const ProviderBase& provider = e.m_provider;
    detachElement(e).reset();
    if (const detail::FamilyBase* family = provider.family())
        family->instanceDisposed(provider); // may free the provider and its key
}

std::unique_ptr<detail::ElementBase> ProviderContainer::detachElement(detail::ElementBase& e)
{
    m_disposeCandidates.erase(&e);
    std::erase(m_dirty, &e);
    detachBuild(e);
    for (const auto& listener : std::exchange(e.m_listeners, {}))
        listener->element = nullptr;
    e.disposed();
    m_disposeCandidates.erase(&e); // an onDispose callback may have touched it
    // extract() hands over ownership without destroying the instance: disposeElement() frees it at
    // once, endUserScope() keeps it for later.
    auto node = m_elements.extract(&e.m_provider);
    return std::move(node.mapped());
}

void ProviderContainer::endUserScope()
{
    if (m_buildDepth > 0)
        throw std::logic_error("endUserScope called while a provider builds");
    // The scoped instances and, depth first, what watches them: dependents end before what they
    // watch, as at the container's end.
    std::vector<detail::ElementBase*> ending;
    std::unordered_set<detail::ElementBase*> seen;
    std::function<void(detail::ElementBase*)> collect = [&](detail::ElementBase* e) {
        if (!seen.insert(e).second)
            return;
        // With A scoped, B watching A and C watching B, the order becomes C, B, A. The seen set
        // lists an instance reached by two paths once.
        for (const auto& [dependent, futureOnly] : e->m_dependents)
            collect(dependent);
        ending.push_back(e);
    };
    for (const auto& [provider, e] : m_elements) {
        if (provider->isUserScoped())
            collect(e.get());
    }
    if (ending.empty())
        return;
    auto* ended = new EndedInstances;
    // Detaching starts after the collection is complete, because it changes both the map and the
    // dependents walked above.
    for (detail::ElementBase* e : ending) {
        const ProviderBase& provider = e->m_provider;
        ended->elements.push_back(detachElement(*e));
        if (const detail::FamilyBase* family = provider.family())
            family->instanceDisposed(provider);
    }
    // A deferred deletion runs after those asked before it, such as the pages a logout has just
    // taken off the screen.
    std::erase_if(m_ended, [](const QPointer<QObject>& batch) { return batch.isNull(); });
    // Remembered so that the container's destructor can delete the batch if its deferred deletion
    // has not run by then.
    m_ended.emplace_back(ended);
    ended->deleteLater();
}

} // namespace zantiro
