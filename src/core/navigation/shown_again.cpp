/*
 * Runs an action when a pop reveals the page that is, or holds, a given widget. A watch parented
 * to the widget, and so ending with it, listens to the routePopped signal of the nearest navigator
 * above.
 */
#include "core/navigation/shown_again.h"

#include "core/navigation/navigator.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace zantiro {

namespace {

class ShownAgainWatch final : public QObject {
public:
    ShownAgainWatch(QWidget* widget, std::function<void()> action, bool once)
        : QObject(widget)
        , m_widget(widget)
        , m_action(std::move(action))
        , m_once(once)
    {
        // With no navigator among its parents yet, the widget is watched for its Show event, when
        // it may have been put in one.
        if (!watch())
            widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter goes only once a navigator is found, so a show outside one keeps the wait
        // going.
        if (watched == m_widget && event->type() == QEvent::Show && watch())
            m_widget->removeEventFilter(this);
        return false;
    }

private:
    bool watch()
    {
        Navigator* navigator = Navigator::of(m_widget);
        if (!navigator)
            return false;
        m_connection = connect(navigator, &Navigator::routePopped, this, [this](QWidget*, QWidget* revealed) {
            // Popping C from A, B, C reveals B: watches on B or on widgets inside it run, those on
            // A do not.
            if (!revealed || (revealed != m_widget && !revealed->isAncestorOf(m_widget)))
                return;
            if (!m_once) {
                m_action();
                return;
            }
            // Held in a local and disconnected before the call: the action may pop another page
            // without running twice, or delete the widget, and this watch with it, while it runs.
            const std::function<void()> action = std::move(m_action);
            deleteLater();
            disconnect(m_connection);
            action();
        });
        return true;
    }

    QWidget* m_widget;
    std::function<void()> m_action;
    bool m_once;
    QMetaObject::Connection m_connection;
};

} // namespace

void whenShownAgain(QWidget* widget, std::function<void()> action)
{
    if (widget && action)
        new ShownAgainWatch(widget, std::move(action), false);
}

void onceShownAgain(QWidget* widget, std::function<void()> action)
{
    if (widget && action)
        new ShownAgainWatch(widget, std::move(action), true);
}

} // namespace zantiro
