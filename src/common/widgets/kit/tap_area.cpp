/*
 * Turns a frame into something to press: mouse and keyboard both end in the one stored action, and
 * without it events get the plain frame's handling.
 */
#include "common/widgets/kit/tap_area.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace zantiro {

TapArea::TapArea(std::function<void()> onTap, QWidget* parent)
    : QFrame(parent)
{
    setOnTap(std::move(onTap));
}

void TapArea::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TapArea::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // A press dragged out and released elsewhere does not count.
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
}

void TapArea::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The keypad's Enter carries KeypadModifier, so it is ignored here.
    if (m_onTap && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        m_onTap();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace zantiro
