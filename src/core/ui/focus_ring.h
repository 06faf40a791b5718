#pragma once

#include <QColor>
#include <QRectF>
#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QApplication;
class QPainter;
class QWidget;
QT_END_NAMESPACE

namespace zantiro {

// The ring a self-drawn control paints while it has the keyboard focus, in the theme's primary
// colour (or the one given), just inside `rect`, as wide as the border the theme's rules give a
// focused control (AppSizes::focusRingWidth).
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius);
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color);

// Every widget the keyboard reaches shows it: one that draws no mark of its own (a tool button, a
// row's "⋮", a check box, a painted chip, a tab bar, a list, a tile) gets the ring laid over it
// while it holds the focus, unless a click gave it or its window came to the front before the
// keyboard moved in it; fields, the theme's push buttons and a list's rows keep their own.
// Installed with the app's behaviour.
void installFocusMarks(QApplication& app);
// A control that paints its own ring (paintFocusRing) says so, and gets none laid over it.
void markOwnFocus(QWidget* widget);

} // namespace zantiro
