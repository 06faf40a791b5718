#pragma once

#include <QAbstractScrollArea>
#include <QRect>
#include <QScrollBar>
#include <QString>
#include <QWidget>

namespace zantiro::test {

inline QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

inline QString rectWords(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What is wrong, in words, with a floating "+" over a list scrolled to its end; empty when the
// button stands at the window's bottom corner on the end side (right in French, left in Arabic), a
// margin from the window's edges, and clear of the list's last row, itself whole in its viewport and
// in the window.
inline QString floatingButtonFault(const QWidget* button, const QWidget* lastRow, const QWidget* viewport)
{
    if (!button->isVisible())
        return QStringLiteral("the button is hidden");
    const QRect window = globalRect(button->window());
    const QRect shown = globalRect(button);
    const QRect row = globalRect(lastRow);
    if (!globalRect(viewport).contains(row) || !window.contains(row))
        return QStringLiteral("the last row %1 is not whole in its list %2 and window %3")
            .arg(rectWords(row), rectWords(globalRect(viewport)), rectWords(window));
    if (shown.intersects(row))
        return QStringLiteral("the button %1 covers the last row %2").arg(rectWords(shown), rectWords(row));
    const int least = 8;
    const bool rtl = button->isRightToLeft();
    const int endGap = rtl ? shown.left() - window.left() : window.right() - shown.right();
    const int startGap = rtl ? window.right() - shown.right() : shown.left() - window.left();
    const int bottomGap = window.bottom() - shown.bottom();
    if (endGap < least || bottomGap < least)
        return QStringLiteral("the button %1 hugs the window's edge %2")
            .arg(rectWords(shown), rectWords(window));
    if (endGap >= startGap)
        return QStringLiteral("the button %1 is not on the end side of the window %2")
            .arg(rectWords(shown), rectWords(window));
    if (bottomGap > window.height() / 4)
        return QStringLiteral("the button %1 is not at the window's foot %2")
            .arg(rectWords(shown), rectWords(window));
    return QString();
}

// Scrolled to its end, and whatever a scroll moves placed.
inline void scrollToEnd(QAbstractScrollArea* area)
{
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(bar->maximum());
}

} // namespace zantiro::test
