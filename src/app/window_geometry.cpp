/*
 * Computes where the main window stands and applies it. The arithmetic is kept apart from the
 * widgets: one function works on plain rectangles, the others read the screen and frame and pass
 * them in.
 */
#include "app/window_geometry.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zantiro {

namespace {

constexpr QSize kPreferred(1280, 800);
constexpr QSize kMinimum(1024, 700);

} // namespace

WindowPlacement placeWindow(const QRect& available, const QMargins& frame)
{
    // At least 1 x 1, even if the frame is larger than the area.
    const QSize room = available.marginsRemoved(frame).size().expandedTo(QSize(1, 1));
    const QSize size = kPreferred.boundedTo(room);
    const QSize frameSize = size.grownBy(frame);
    // With 1366 x 768 free from 0,0 and a 30 pixel title bar, the contents get 1280 x 738 and
    // start at 43,30.
    const QPoint frameTopLeft(available.left() + (available.width() - frameSize.width()) / 2,
        available.top() + (available.height() - frameSize.height()) / 2);
    const QPoint topLeft(std::max(frameTopLeft.x(), available.left()) + frame.left(),
        std::max(frameTopLeft.y(), available.top()) + frame.top());
    return WindowPlacement { QRect(topLeft, size), kMinimum.boundedTo(room) };
}

void fitWindowToScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(),
        frame.right() - inside.right(), frame.bottom() - inside.bottom());
    const WindowPlacement placement = placeWindow(screen->availableGeometry(), margins);
    // The minimum goes first: Qt holds setGeometry to the minimum in force, and an earlier, larger
    // one would stretch the new size.
    window.setMinimumSize(placement.minimumSize);
    window.setGeometry(placement.geometry);
}

void keepWindowOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (screen && !screen->availableGeometry().contains(window.frameGeometry()))
        fitWindowToScreen(window);
}

} // namespace zantiro
