/*
 * Keeps each page factory and its access rule together in one hash by route name. An unknown name
 * gives null from both lookups, and creating a page does not consult the rule: that check is left
 * to the caller.
 */
#include "core/navigation/route_registry.h"

#include "core/util/soft_assert.h"

#include <QLoggingCategory>
#include <QWidget>

namespace zantiro {

// Defined once here; the shell page registry only declares the category, so both log under it.
Q_LOGGING_CATEGORY(lcRegistries, "zantiro.registries")

bool RouteRegistry::registerRoute(const QString& name, Factory factory, RouteAccess access)
{
    if (m_routes.contains(name)) {
        softAssertFailed(lcRegistries(), QStringLiteral("the route \"%1\" is already registered").arg(name));
        return false;
    }
    m_routes.insert(name, Route { std::move(factory), std::move(access) });
    return true;
}

void RouteRegistry::unregisterRoute(const QString& name) { m_routes.remove(name); }

const RouteAccess* RouteRegistry::access(const QString& name) const
{
    const auto it = m_routes.constFind(name);
    // Points into the hash, so a later registration or removal can leave it dangling: read it at
    // once.
    return it == m_routes.cend() ? nullptr : &it->access;
}

std::unique_ptr<QWidget> RouteRegistry::create(const QString& name, const QVariantMap& arguments) const
{
    const auto it = m_routes.constFind(name);
    return it == m_routes.cend() ? nullptr : it->factory(arguments);
}

} // namespace zantiro
