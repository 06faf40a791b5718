#pragma once

#include "core/navigation/access_gate.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace zantiro {

// Page factories by route name, filled by the features, so that code opening a page needs no
// include of the feature that builds it; each with what reaching it takes.
class RouteRegistry {
public:
    using Factory = std::function<std::unique_ptr<QWidget>(const QVariantMap& arguments)>;

    // False, and the first registration kept, for a name already registered: a programming fault,
    // logged.
    bool registerRoute(const QString& name, Factory factory, RouteAccess access = RouteAccess::anyone());
    void unregisterRoute(const QString& name);
    bool contains(const QString& name) const { return m_routes.contains(name); }
    QStringList names() const { return m_routes.keys(); }
    // What reaching the route takes; none for an unknown route.
    const RouteAccess* access(const QString& name) const;
    // A new page, or none for an unknown route.
    std::unique_ptr<QWidget> create(const QString& name, const QVariantMap& arguments = {}) const;

private:
    struct Route {
        Factory factory;
        RouteAccess access;
    };
    QHash<QString, Route> m_routes;
};

} // namespace zantiro
