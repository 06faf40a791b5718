/*
 * Replaces the style's tooltip timing with a scheduled call: entering the widget starts the delay,
 * and leaving, pressing or hiding cancels it and hides the tip. Each entry cancels the call before
 * it, so at most one is pending.
 */
#include "core/ui/delayed_tool_tip.h"

#include "core/platform/clock.h"
#include "core/ui/plain_texts.h"

#include <QCursor>
#include <QEvent>
#include <QToolTip>
#include <QWidget>

namespace zantiro {

DelayedToolTip::DelayedToolTip(QWidget* widget, Scheduler& scheduler, std::chrono::milliseconds delay)
    : QObject(widget)
    , m_widget(widget)
    , m_scheduler(scheduler)
    , m_delay(delay)
{
    widget->installEventFilter(this);
}

// The pending call captures this object, so it must not outlive it.
DelayedToolTip::~DelayedToolTip() { cancel(); }

void DelayedToolTip::install(QWidget* widget, Scheduler& scheduler, std::chrono::milliseconds delay)
{
    // The widget becomes the parent and deletes it, so no pointer is kept here.
    new DelayedToolTip(widget, scheduler, delay);
}

void DelayedToolTip::cancel()
{
    if (m_pending)
        m_pending->cancel();
    m_pending.reset();
}

bool DelayedToolTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        cancel();
        m_pending = m_scheduler.schedule(m_delay, this, [this] { show(); });
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        cancel();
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
    // Checked when the delay ends, as the widget's text or visibility may have changed meanwhile.
    if (m_widget->isVisible() && !m_widget->toolTip().isEmpty())
        QToolTip::showText(QCursor::pos(), plainToolTip(m_widget->toolTip()), m_widget);
}

} // namespace zantiro
