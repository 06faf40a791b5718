#include "core/navigation/navigator.h"

#include <QVariant>

namespace zantiro {

namespace {
constexpr const char* kRouteProperty = "zantiroRouteName";
}

Navigator::Navigator(QWidget* parent)
    : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("rootNavigator"));
}

Navigator* Navigator::of(const QWidget* widget)
{
    for (QWidget* ancestor = widget ? widget->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(ancestor))
            return navigator;
    }
    return nullptr;
}

void Navigator::push(std::unique_ptr<QWidget> owned, const QString& routeName)
{
    Q_ASSERT(owned);
    QWidget* previous = currentWidget();
    QWidget* page = owned.release();
    page->setProperty(kRouteProperty, routeName);
    setCurrentIndex(addWidget(page));
    Q_EMIT routePushed(page, previous);
}

bool Navigator::pop()
{
    if (!canPop())
        return false;
    QWidget* page = currentWidget();
    removePage(page);
    setCurrentIndex(count() - 1);
    Q_EMIT routePopped(page, currentWidget());
    return true;
}

void Navigator::replaceAll(std::unique_ptr<QWidget> owned, const QString& routeName)
{
    Q_ASSERT(owned);
    while (count() > 0)
        removePage(widget(count() - 1));
    QWidget* page = owned.release();
    page->setProperty(kRouteProperty, routeName);
    setCurrentIndex(addWidget(page));
    Q_EMIT stackReplaced(page);
}

void Navigator::replaceTop(std::unique_ptr<QWidget> owned, const QString& routeName)
{
    Q_ASSERT(owned);
    QWidget* previous = currentWidget();
    QWidget* page = owned.release();
    page->setProperty(kRouteProperty, routeName);
    // The new page goes on first, so the one below never shows in between.
    setCurrentIndex(addWidget(page));
    if (previous)
        removePage(previous);
    Q_EMIT routePushed(page, previous);
}

void Navigator::setLeaveGuard(QWidget* page, std::function<bool()> guard)
{
    if (guard)
        m_leaveGuards.insert(page, std::move(guard));
    else
        m_leaveGuards.remove(page);
}

bool Navigator::maybePop()
{
    QWidget* page = currentWidget();
    if (!canPop())
        return false;
    // A copy: the guard may change the guards while it runs.
    const std::function<bool()> guard = m_leaveGuards.value(page);
    if (guard && !guard())
        return false;
    return pop();
}

QString Navigator::currentRouteName() const
{
    QWidget* page = currentWidget();
    return page ? page->property(kRouteProperty).toString() : QString();
}

QStringList Navigator::routeNames() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names << widget(i)->property(kRouteProperty).toString();
    return names;
}

void Navigator::removePage(QWidget* page)
{
    m_leaveGuards.remove(page);
    removeWidget(page);
    page->hide();
    page->deleteLater();
}

} // namespace zantiro
