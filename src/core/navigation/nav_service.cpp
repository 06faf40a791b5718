/*
 * Resolves route names to pages and hands them to the navigator. A push first goes through the
 * access gate, which tells the user of a refusal; a name not found in the registry triggers the
 * registrations left for first use before the lookup goes on. The gate and those registrations are
 * both optional.
 */
#include "core/navigation/nav_service.h"

#include "core/navigation/navigator.h"

#include <QLoggingCategory>
#include <QWidget>

#include <utility>

namespace zantiro {

namespace {
Q_LOGGING_CATEGORY(lcNavigation, "zantiro.navigation")
}

void NavService::setNavigator(Navigator* navigator) { m_navigator = navigator; }

Navigator* NavService::navigator() const { return m_navigator; }

QWidget* NavService::context() const { return m_navigator ? m_navigator->window() : nullptr; }

// Runs the postponed registrations at most once per callback set; false means there were none to
// run.
bool NavService::completeRegistrations() const
{
    if (!m_later)
        return false;
    // Taken first: the registrations ask for the registries themselves.
    const std::function<void()> later = std::exchange(m_later, {});
    later();
    return true;
}

std::unique_ptr<QWidget> NavService::createOrPlaceholder(
    const QString& name, const QVariantMap& arguments) const
{
    if (!m_routes.contains(name))
        completeRegistrations();
    if (std::unique_ptr<QWidget> page = m_routes.create(name, arguments))
        return page;
    qCWarning(lcNavigation) << "no page registered for the route" << name;
    // An empty widget rather than null, so the navigator gets a page to show even for an unknown
    // name.
    return std::make_unique<QWidget>();
}

void NavService::setAccessGate(std::unique_ptr<AccessGate> gate) { m_gate = std::move(gate); }

// With no gate set, the answer is yes; the same holds for permissions and routes.
bool NavService::canOpenPage(const QString& pageKey) const { return !m_gate || m_gate->canOpenPage(pageKey); }

bool NavService::hasPermission(const QString& code) const { return !m_gate || m_gate->hasPermission(code); }

AccessRefusal NavService::refusalOf(const QString& name, const QVariantMap& arguments) const
{
    if (!m_gate)
        return AccessRefusal::none;
    // Must come before the access lookup, or a route still waiting for its registration would be
    // refused as unknown.
    if (!m_routes.contains(name))
        completeRegistrations();
    const RouteAccess* access = m_routes.access(name);
    // An unknown route leads nowhere a user may be sent.
    return access ? accessRefusal(*m_gate, *access, arguments) : AccessRefusal::page;
}

bool NavService::canOpenRoute(const QString& name, const QVariantMap& arguments) const
{
    return refusalOf(name, arguments) == AccessRefusal::none;
}

bool NavService::pushRoute(const QString& name, const QVariantMap& arguments)
{
    if (const AccessRefusal refusal = refusalOf(name, arguments); refusal != AccessRefusal::none) {
        qCInfo(lcNavigation) << "refused the route" << name;
        // The gate exists here: without one, refusalOf returns none and this branch is not
        // entered.
        m_gate->tellRefusal(refusal);
        return false;
    }
    // False also covers a missing navigator, in which case the user is told nothing.
    if (!m_navigator)
        return false;
    m_navigator->push(createOrPlaceholder(name, arguments), name);
    return true;
}

void NavService::replaceAllWithRoute(const QString& name, const QVariantMap& arguments)
{
    // Does not ask the gate, unlike pushRoute, and does nothing without a navigator.
    if (m_navigator)
        m_navigator->replaceAll(createOrPlaceholder(name, arguments), name);
}

} // namespace zantiro
