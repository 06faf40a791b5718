#include "core/navigation/route_registry.h"

#include <QWidget>

namespace zantiro {

void RouteRegistry::registerRoute(const QString& name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

void RouteRegistry::unregisterRoute(const QString& name) { m_factories.remove(name); }

std::unique_ptr<QWidget> RouteRegistry::create(const QString& name, const QVariantMap& arguments) const
{
    const auto it = m_factories.constFind(name);
    return it == m_factories.cend() ? nullptr : (*it)(arguments);
}

} // namespace zantiro
