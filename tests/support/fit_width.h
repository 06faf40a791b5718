#pragma once

#include <QWidget>

namespace zantiro::test {

// Resizes `top` by what `area` inside it lacks or has too much; true once `area` is `width` wide.
// Polled with QTRY_VERIFY, since the layouts settle between the tries.
inline bool fitWidth(QWidget* top, QWidget* area, int width)
{
    if (area->width() == width)
        return true;
    top->resize(top->width() + width - area->width(), top->height());
    return false;
}

} // namespace zantiro::test
