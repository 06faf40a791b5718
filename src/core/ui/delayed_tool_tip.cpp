#include "core/ui/delayed_tool_tip.h"

#include <QCursor>
#include <QEvent>
#include <QToolTip>
#include <QWidget>

namespace zantiro {

DelayedToolTip::DelayedToolTip(QWidget* widget, std::chrono::milliseconds delay)
    : QObject(widget)
    , m_widget(widget)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delay);
    connect(&m_timer, &QTimer::timeout, this, &DelayedToolTip::show);
    widget->installEventFilter(this);
}

void DelayedToolTip::install(QWidget* widget, std::chrono::milliseconds delay)
{
    new DelayedToolTip(widget, delay);
}

bool DelayedToolTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        m_timer.start();
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        m_timer.stop();
        QToolTip::hideText();
        break;
    case QEvent::ToolTip:
        // The style's own, later, tooltip is not wanted.
        return true;
    default:
        break;
    }
    return false;
}

void DelayedToolTip::show()
{
    if (m_widget->isVisible() && !m_widget->toolTip().isEmpty())
        QToolTip::showText(QCursor::pos(), m_widget->toolTip(), m_widget);
}

} // namespace zantiro
