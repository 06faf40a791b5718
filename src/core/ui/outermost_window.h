#pragma once

#include <QWidget>

namespace zantiro {

// The main window under a widget, through the dialogs and sheets opened over it.
inline QWidget* outermostWindow(QWidget* widget)
{
    QWidget* window = widget->window();
    while (window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

} // namespace zantiro
