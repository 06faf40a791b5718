#pragma once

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
// include of the feature that builds it.
class RouteRegistry {
public:
    using Factory = std::function<std::unique_ptr<QWidget>(const QVariantMap& arguments)>;

    void registerRoute(const QString& name, Factory factory);
    void unregisterRoute(const QString& name);
    bool contains(const QString& name) const { return m_factories.contains(name); }
    // A new page, or none for an unknown route.
    std::unique_ptr<QWidget> create(const QString& name, const QVariantMap& arguments = {}) const;

private:
    QHash<QString, Factory> m_factories;
};

} // namespace zantiro
