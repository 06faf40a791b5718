#include "core/navigation/nav_service.h"

#include "core/navigation/navigator.h"

#include <QLoggingCategory>
#include <QWidget>

namespace zantiro {

namespace {
Q_LOGGING_CATEGORY(lcNavigation, "zantiro.navigation")
}

void NavService::setNavigator(Navigator* navigator) { m_navigator = navigator; }

Navigator* NavService::navigator() const { return m_navigator; }

QWidget* NavService::context() const { return m_navigator ? m_navigator->window() : nullptr; }

std::unique_ptr<QWidget> NavService::createOrPlaceholder(
    const QString& name, const QVariantMap& arguments) const
{
    if (std::unique_ptr<QWidget> page = m_routes.create(name, arguments))
        return page;
    qCWarning(lcNavigation) << "no page registered for the route" << name;
    return std::make_unique<QWidget>();
}

void NavService::pushRoute(const QString& name, const QVariantMap& arguments)
{
    if (m_navigator)
        m_navigator->push(createOrPlaceholder(name, arguments), name);
}

void NavService::replaceAllWithRoute(const QString& name, const QVariantMap& arguments)
{
    if (m_navigator)
        m_navigator->replaceAll(createOrPlaceholder(name, arguments), name);
}

} // namespace zantiro
