/*
 * Passes a feature's registrations on to the navigation registries and remembers what it added, so
 * that the destructor can take it all out again. Boot steps go to the container's shared list
 * instead and are not tracked here.
 */
#include "core/navigation/feature_context.h"

#include "core/navigation/nav_service.h"
#include "core/state/provider_container.h"

namespace zantiro {

// Both are kept by reference and the destructor still uses the navigation, so they must outlive
// this context.
FeatureContext::FeatureContext(ProviderContainer& container, NavService& navigation)
    : m_container(container)
    , m_navigation(navigation)
{
}

FeatureContext::~FeatureContext()
{
    // The stored callback captures this context, so it must be dropped before the context is gone.
    if (m_leftForFirstUse)
        m_navigation.registerOnFirstUse({});
    for (const QString& name : std::as_const(m_routes))
        m_navigation.routes().unregisterRoute(name);
    for (const QString& pageKey : std::as_const(m_shellPages))
        m_navigation.shellPages().unregisterPage(pageKey);
    for (const QString& name : std::as_const(m_shellHooks))
        m_navigation.shellHooks().unregisterHook(name);
    if (m_setsGate)
        m_navigation.setAccessGate(nullptr);
}

void FeatureContext::addRoute(const QString& name, RouteRegistry::Factory factory, RouteAccess access)
{
    // A name refused stays the first registrant's: this context must not remove it.
    if (m_navigation.routes().registerRoute(name, std::move(factory), std::move(access)))
        m_routes.append(name);
}

void FeatureContext::setAccessGate(std::unique_ptr<AccessGate> gate)
{
    m_navigation.setAccessGate(std::move(gate));
    m_setsGate = true;
}

void FeatureContext::registerOnFirstUse(std::function<void(FeatureContext&)> registrations)
{
    // Stays set even after the registrations have run; the destructor then merely clears an empty
    // callback.
    m_leftForFirstUse = true;
    m_navigation.registerOnFirstUse(
        [this, registrations = std::move(registrations)] { registrations(*this); });
}

void FeatureContext::addShellPage(
    const QString& pageKey, ShellPageInfo info, ShellPageRegistry::Factory factory)
{
    // Noted only when the registry accepts the key, as with routes: the destructor must not
    // unregister a page that this context did not add.
    if (m_navigation.shellPages().registerPage(pageKey, std::move(info), std::move(factory)))
        m_shellPages.append(pageKey);
}

void FeatureContext::addShellHook(const QString& name, ShellHookRegistry::Hook hook)
{
    m_navigation.shellHooks().registerHook(name, std::move(hook));
    m_shellHooks.append(name);
}

void FeatureContext::addBootStep(const QString& name, BootSteps::Step step)
{
    m_container.read(bootStepsProvider)->add(name, std::move(step));
}

} // namespace zantiro
