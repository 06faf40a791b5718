#include "core/navigation/route_registry.h"

#include <QWidget>

namespace zantiro {

void RouteRegistry::registerRoute(const QString& name, Factory factory, RouteAccess access)
{
    m_routes.insert(name, Route { std::move(factory), std::move(access) });
}

void RouteRegistry::unregisterRoute(const QString& name) { m_routes.remove(name); }

const RouteAccess* RouteRegistry::access(const QString& name) const
{
    const auto it = m_routes.constFind(name);
    return it == m_routes.cend() ? nullptr : &it->access;
}

std::unique_ptr<QWidget> RouteRegistry::create(const QString& name, const QVariantMap& arguments) const
{
    const auto it = m_routes.constFind(name);
    return it == m_routes.cend() ? nullptr : it->factory(arguments);
}

} // namespace zantiro
