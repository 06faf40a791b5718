#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace zantiro {

// Where the main window first stands: 1280 x 800 where the screen's free area has room for it and
// its frame, else as much of that area as there is; centred in it. The minimum size is 1024 x 700,
// never more than that area leaves, so a 1366 x 768 laptop and a 1024 x 600 netbook show the
// whole window, title bar and bottom edge included.
struct WindowPlacement {
    QRect geometry; // of the window's contents, as QWidget::setGeometry takes it
    QSize minimumSize;
};

WindowPlacement placeWindow(const QRect& available, const QMargins& frame);

// Places a top-level window that way on its screen, with the frame it has now (none before it is
// first shown; call again once shown to count the real one).
void fitWindowToScreen(QWidget& window);

// Fits the window again when its frame reaches out of the screen's free area.
void keepWindowOnScreen(QWidget& window);

} // namespace zantiro
